#pragma once
// The news list control. It draws the rows of a ListMultipleModel as cells
// (no widget per row, so 100,000 rows cost no more to show than ten), scrolls
// them with a scroll bar and turns mouse and key input on a row's parts into
// the list's events, which carry the row's key. The model holds everything in
// twips; this widget converts with its logical dots per inch.
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "controls/newslist/ItemList.h"
#include "controls/newslist/ItemListLayout.h"
#include "controls/newslist/ListMultipleModel.h"
#include "feed/NewsListView.h"

class QScrollBar;

namespace zp {

class ListMultiple : public QWidget, public NewsListView, private ListMultipleModel::Observer {
  Q_OBJECT

 public:
  explicit ListMultiple(QWidget* parent = nullptr);
  ~ListMultiple() override;

  // The list's full interface: Add with its result, Item, key-addressed row
  // properties, colours, MultiSelect, Enabled, SelectedIndex, adjustScrollBar,
  // Resize. Changes made through it show on this widget.
  ListMultipleModel& model() { return model_; }
  const ListMultipleModel& model() const { return model_; }

  // NewsListView. Add takes picMain as a 1-based index into pictures().
  void Clear() override { model_.Clear(); }
  void Add(const std::string& strCaption, const std::string& strSubCaption,
           const std::string& strDescription, bool blnChecked, const std::string& strTag,
           int picMain, const std::string& strKey) override;
  void beginFill(std::size_t rows) override { model_.beginFill(rows); }
  void addRow(NewsListRow&& row) override;
  void setStarred(const std::string& strKey, bool starred) override;
  void endFill() override { model_.endFill(); }
  void setCaptionFont(const std::string& strKey, bool bold, int pointSize) override;
  void setCaptionColor(const std::string& strKey, uint32_t color) override;

  int Count() const { return model_.Count(); }
  std::optional<ItemList> Item(int lngIndex) { return model_.Item(lngIndex); }
  int SelectedIndex() const { return model_.SelectedIndex(); }
  void setSelectedIndex(int value) { model_.setSelectedIndex(value); }

  // The colour set, 0x00BBGGRR; a write positions the rows. Enabled lives on
  // model() only, apart from QWidget's own enabled state, which stays on.
  uint32_t BackColor() const { return model_.Color(ListColor::BackColor); }
  void setBackColor(uint32_t value) { model_.setColor(ListColor::BackColor, value); }
  uint32_t BackColorOver() const { return model_.Color(ListColor::BackColorOver); }
  void setBackColorOver(uint32_t value) { model_.setColor(ListColor::BackColorOver, value); }
  uint32_t BackColorSelected() const { return model_.Color(ListColor::BackColorSelected); }
  void setBackColorSelected(uint32_t value) {
    model_.setColor(ListColor::BackColorSelected, value);
  }
  uint32_t ForeColor() const { return model_.Color(ListColor::ForeColor); }
  void setForeColor(uint32_t value) { model_.setColor(ListColor::ForeColor, value); }
  uint32_t ForeColorOver() const { return model_.Color(ListColor::ForeColorOver); }
  void setForeColorOver(uint32_t value) { model_.setColor(ListColor::ForeColorOver, value); }
  uint32_t ForeColorSelected() const { return model_.Color(ListColor::ForeColorSelected); }
  void setForeColorSelected(uint32_t value) {
    model_.setColor(ListColor::ForeColorSelected, value);
  }
  uint32_t ForeColorCaption() const { return model_.Color(ListColor::ForeColorCaption); }
  void setForeColorCaption(uint32_t value) { model_.setColor(ListColor::ForeColorCaption, value); }
  uint32_t ForeColorCaptionOver() const { return model_.Color(ListColor::ForeColorCaptionOver); }
  void setForeColorCaptionOver(uint32_t value) {
    model_.setColor(ListColor::ForeColorCaptionOver, value);
  }
  uint32_t ForeColorCaptionSelected() const {
    return model_.Color(ListColor::ForeColorCaptionSelected);
  }
  void setForeColorCaptionSelected(uint32_t value) {
    model_.setColor(ListColor::ForeColorCaptionSelected, value);
  }
  bool MultiSelect() const { return model_.MultiSelect(); }
  void setMultiSelect(bool value) { model_.setMultiSelect(value); }

  // The pictures that rows' IconMain indexes point into (index 1 is the first).
  void setPictures(const QList<QIcon>& pictures);
  const QList<QIcon>& pictures() const { return pictures_; }
  // The check images of checked and unchecked rows; a null icon draws nothing.
  // A write positions the rows.
  QIcon IconChecked() const { return iconChecked_; }
  void setIconChecked(const QIcon& icon);
  QIcon IconUnChecked() const { return iconUnChecked_; }
  void setIconUnChecked(const QIcon& icon);

  // How a sub-caption reads on screen (the window shows dates in the user's
  // own form); the row keeps the text it was given. None shows it as given.
  using SubCaptionText = std::function<QString(const std::string&)>;
  void setSubCaptionText(SubCaptionText shown);
  // The sub-caption of the row at index as it is drawn: its channel's name,
  // when it has one, and its date.
  QString shownSubCaption(std::size_t index) const;

  // Where the rows' thumbnails come from: the picture of an address at a size
  // in device pixels, or nullptr for none yet, asked while a row that has one
  // is painted. None: no row shows a thumbnail.
  using ThumbnailSource = std::function<const QImage*(const std::string& address, QSize size)>;
  void setThumbnails(ThumbnailSource source);

  // Rows drawn by the last paint; shows that a paint touches only rows in view.
  int lastPaintedRows() const { return lastPaintedRows_; }
  QScrollBar* scrollBar() const { return scrollBar_; }
  // The row that keys act on: the selected one, else the one last pressed; -1: none.
  int currentRow() const;
  // Where the row at index is drawn, in this widget's pixels.
  QRect rowGeometry(int index) const;

 signals:
  // x and y are twips from the top-left of the row part under the pointer.
  // Button: 1 left, 2 right, 4 middle; Shift: 1 shift, 2 control, 4 alt.
  void Check(const QString& strKey);
  void Click(const QString& strKey);
  void DblClick(const QString& strKey);
  void KeyDown(const QString& strKey, int KeyCode, int Shift);
  void MouseDown(const QString& strKey, int Button, int Shift, float x, float y);
  void MouseMove(const QString& strKey, int Button, int Shift, float x, float y);
  void MouseUp(const QString& strKey, int Button, int Shift, float x, float y);
  void GotFocus();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // A date text in the user's form, kept for the rows that share it.
  QString shownDate(const std::string& text) const;
  struct Hit {
    int row = -1;
    RowPart part = RowPart::None;
    double x = 0, y = 0;  // twips within the part
  };

  void listRepaint() override;
  void rowRepaint(std::size_t index) override;
  void scrollBarChanged() override;
  void rowsCleared() override;
  void viewChanged() override;

  Hit hitAt(const QPointF& pos) const;
  Hit hitOnPart(int row, RowPart part, const QPointF& pos) const;
  ItemListArrangement arrangementOf(std::size_t index) const;
  double subCaptionWidth(std::size_t index) const;
  QFont captionFont(const CaptionFont& font) const;
  QFont subCaptionFont() const;
  QRect rowRect(std::size_t index) const;
  QRect partRect(const QRect& row, const ItemListRect& part) const;
  void paintRow(QPainter& painter, std::size_t index);
  // The frame that shows which row the keys act on while the list has the focus.
  void paintFocusFrame(QPainter& painter, const QRect& row) const;
  // The text in the painter's font as fitTextLines lays it out in box, in at
  // most maxLines lines; 0 for as many as the box holds (one at least).
  static void drawLines(QPainter& painter, const QRect& box, std::string_view text, int maxLines);
  void syncScrollBar();
  double toTwipsX(double px) const;
  double toTwipsY(double px) const;
  int toPixelsX(double twips) const;
  int toPixelsY(double twips) const;

  ListMultipleModel model_;
  QScrollBar* scrollBar_;
  QList<QIcon> pictures_;
  QIcon iconChecked_, iconUnChecked_;
  int focusRow_ = -1;  // the row keys go to: the last one pressed
  Hit capture_;        // the part that took the press, while buttons are down
  int lastPaintedRows_ = 0;
  SubCaptionText subCaptionText_;
  ThumbnailSource thumbnails_;
  // Sub-captions as shown, by the text given: turning a date into the user's
  // form costs far more than a look-up, and a paint asks for every row in view.
  mutable std::unordered_map<std::string, QString> shownSubCaptions_;
};

}  // namespace zp
