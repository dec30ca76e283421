#pragma once
// The common body of the item property dialogs: a fixed tool window with a
// frame of labelled text boxes and the Accept and Cancel buttons, its texts
// taken from the language catalogue. What tells one dialog from another is a
// PropertyDialogDesign plus the fields its class binds to the boxes.
//
// Use: create the dialog, set its fields, run it modal (exec or showModal),
// then read blnCancel and the fields; they stay readable after the window has
// closed. Opening copies the fields into the boxes, applies the catalogue texts
// and sets blnCancel; only a valid accept copies the boxes back.
#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zp {

class colLanguage;

// A place and a size in twips. Places of labels and boxes are inside the frame.
struct PropertyPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// One element of the label array Label1 and the text box it names.
struct PropertyRow {
  const char* boxName = "";  // object name of the box, e.g. "txtName"
  const char* caption = "";  // the label's built-in text
  PropertyPlace label;
  PropertyPlace box;
  int missingMessage = -1;  // index into messages shown when the box is empty; -1: may be empty
  bool masked = false;      // the box shows its characters masked
  bool address = false;     // the accepted text goes through withAddressScheme
};

// What one dialog looks like. Its catalogue ids follow the controls: 1 the
// window caption, 2 the frame, then one per row label, then the Accept and the
// Cancel button, then one per message.
struct PropertyDialogDesign {
  const char* section = "";  // catalogue section: the dialog's class name
  const char* caption = "";  // window caption
  int width = 0;             // the window's fixed size, twips
  int height = 0;
  PropertyPlace frame;
  const char* frameFontFamily = nullptr;  // the frame caption's own font; nullptr: the dialog's
  std::vector<PropertyRow> rows;          // rows[0] is the name
  PropertyPlace accept;
  PropertyPlace cancel;
  std::vector<const char*> messages;  // built-in message texts
};

class PropertyDialog : public QDialog {
  Q_OBJECT

 public:
  // Receives the text of each message that acceptData shows. The default shows
  // a modal QMessageBox with only an OK button and the application's display
  // name as title; a test may replace it to answer without a window.
  using MessageSink = std::function<void(const QString& text)>;

  std::string strName;    // the item's title
  bool blnCancel = true;  // true unless the user accepted valid input
  MessageSink messageSink;

  // Makes owner the dialog's parent, runs it modal and returns when it has
  // closed: QDialog::Accepted after a valid accept, QDialog::Rejected otherwise.
  int showModal(QWidget* owner);

  // Applies the catalogue texts of the design's section to the window and its
  // controls; an entry the language file lacks keeps the current caption.
  void loadTexts();

  // Trims every box and writes the trimmed text back; when a required box is
  // empty shows its message and leaves the dialog open with nothing copied;
  // otherwise, once readyToAccept agrees, copies the boxes into the fields,
  // clears blnCancel and closes.
  void acceptData();

 protected:
  // design must list at least the name row. The catalogue must outlive the dialog.
  PropertyDialog(PropertyDialogDesign design, QWidget* owner, colLanguage& catalogue);

  // Binds row (from 1; row 0 is strName) to field, which must outlive the
  // dialog: a member of the derived class.
  void bindField(size_t row, std::string& field);

  void showEvent(QShowEvent* event) override;

  // Asked once every required box is filled, before anything is copied:
  // false keeps the dialog open, for a dialog that checks its input first
  // and then calls finishAccept.
  virtual bool readyToAccept() { return true; }
  // Copies the boxes into the fields, clears blnCancel and closes.
  void finishAccept();
  void showText(const QString& text) {
    if (messageSink) messageSink(text);
  }
  QLineEdit* box(size_t row) const { return boxes_.at(row); }
  QPushButton* acceptButton() const { return cmdAccept_; }
  QPushButton* cancelButton() const { return cmdCancel_; }
  QGroupBox* frame() const { return fraProperties_; }
  QRect toPixels(const PropertyPlace& twips) const;

 private:
  void buildControls();
  // The window's Load: fields into boxes, catalogue texts, blnCancel set.
  void load();
  void showMessage(size_t index);

  PropertyDialogDesign design_;
  colLanguage& catalogue_;
  std::vector<std::string*> fields_;  // one per row
  QGroupBox* fraProperties_ = nullptr;
  std::vector<QLabel*> labels_;
  std::vector<QLineEdit*> boxes_;
  QPushButton* cmdAccept_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace zp
