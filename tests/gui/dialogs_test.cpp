// The item property dialogs run modal on the offscreen platform: each test
// arms a zero timer that acts on the open dialog (types, presses keys, clicks)
// and closes it itself if the dialog is still open afterwards, so a fault shows
// as a failed check rather than a hung test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/Colors.h"
#include "language/colLanguage.h"
#include "mainwindow/frmUpdateFolder.h"
#include "mainwindow/frmUpdatePageWeb.h"
#include "mainwindow/frmUpdateRSS.h"
#include "support/TestSupport.h"

// Readable failure output for texts of the window.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace zp {
namespace {

using test::TempDir;
using test::writeFile;

// exec's result when the dialog was still open after the test's actions.
constexpr int kLeftOpen = 42;

// The zero timer fires only once exec's own event loop runs, so act finds the dialog shown and
// modal. The reference captures stay valid because exec blocks until the lambda has run. If act
// accepts or rejects, exec returns that code. Otherwise done(kLeftOpen) ends the loop, so a dialog
// that refused its input still returns.
int runModal(QDialog& dialog, const std::function<void()>& act) {
  QTimer::singleShot(0, &dialog, [&] {
    act();
    if (dialog.isVisible()) dialog.done(kLeftOpen);
  });
  return dialog.exec();
}

// Sends only a press, synchronously, so it is handled before this returns. A key the target leaves
// unhandled goes on to its parent widgets, which is how Escape and Return reach the dialog from
// inside a box.
void pressKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

// The controls of a dialog by name; checked for presence before a test acts.
struct Controls {
  // Any member is null when the dialog has no control of that name. Each test asserts the members
  // it uses.
  QLineEdit* txtName;
  QLineEdit* txtURL;  // nullptr in the folder dialog
  QLineEdit* txtUser;
  QLineEdit* txtPassword;
  QPushButton* cmdAccept;
  QPushButton* cmdCancel;
};

// findChild searches recursively, so boxes that sit inside the properties frame are found too.
Controls controlsOf(QDialog& dialog) {
  return {dialog.findChild<QLineEdit*>("txtName"),     dialog.findChild<QLineEdit*>("txtURL"),
          dialog.findChild<QLineEdit*>("txtUser"),     dialog.findChild<QLineEdit*>("txtPassword"),
          dialog.findChild<QPushButton*>("cmdAccept"), dialog.findChild<QPushButton*>("cmdCancel")};
}

// Texts with accents must go through fromUtf8 to compare equal to the dialogs' texts.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Both address dialogs, made afresh for each case.
struct AddressDialogKind {
  const char* name;
  // Builds a new dialog on the given catalogue, so no case sees the state of a previous one.
  std::function<std::unique_ptr<AddressPropertyDialog>(colLanguage&)> make;
  // The channel dialog accepts an empty name, so the name-missing cases are skipped for it.
  const char* nameMissing;  // nullptr: the name may stay empty
  // The expected message when the address is empty or only blanks.
  const char* addressMissing;
};

std::vector<AddressDialogKind> addressDialogs() {
  return {
      {"frmUpdateRSS", [](colLanguage& c) { return std::make_unique<frmUpdateRSS>(nullptr, c); },
       nullptr, "Introduzca la dirección del canal"},
      {"frmUpdatePageWeb",
       [](colLanguage& c) { return std::make_unique<frmUpdatePageWeb>(nullptr, c); },
       "Introduzca el nombre de la página", "Introduzca la dirección de la página"},
  };
}

// Values put into the fields before showing. Tests use them to see whether opening copies them
// into the boxes, and whether a refused or cancelled accept leaves them untouched.
void handIn(AddressPropertyDialog& dialog) {
  dialog.strName = "Old name";
  dialog.strURL = "http://old/feed";
  dialog.strUser = "olduser";
  dialog.strPassword = "oldpass";
}

// AddressWithControl is an address that still holds a control character after trimming.
enum class Outcome { Accepted, NameMissing, AddressMissing, AddressWithControl };

struct AcceptCase {
  const char* label;
  const char* name;
  const char* url;
  const char* user;
  const char* password;
  Outcome outcome;
  // When accepted: the fields. Otherwise: the boxes left in the open dialog.
  const char* wantName;
  const char* wantURL;
  const char* wantUser;
  const char* wantPassword;
};

const AcceptCase kAcceptCases[] = {
    {"name of blanks only is empty", "   ", "server/feed.xml", "u", "p", Outcome::NameMissing, "",
     "server/feed.xml", "u", "p"},
    {"name is checked before address", "", "", "", "", Outcome::NameMissing, "", "", "", ""},
    {"address of blanks only is empty", "News", " \t ", "", "", Outcome::AddressMissing, "News", "",
     "", ""},
    {"tab inside the address", "News", "https://h/a\tb", "", "", Outcome::AddressWithControl,
     "News", "https://h/a\tb", "", ""},
    {"blanks trimmed, scheme added", "  News  ", " server/feed.xml ", " bob ", " secret ",
     Outcome::Accepted, "News", "http://server/feed.xml", "bob", "secret"},
    {"scheme in capitals kept", "N", "HTTP://s/a", "", "", Outcome::Accepted, "N", "HTTP://s/a", "",
     ""},
    {"scheme in mixed case kept", "N", "Http://s/a", "", "", Outcome::Accepted, "N", "Http://s/a",
     "", ""},
    {"https kept", "N", "https://h/f", "", "", Outcome::Accepted, "N", "https://h/f", "", ""},
    {"file kept", "N", "file:///tmp/f.xml", "", "", Outcome::Accepted, "N", "file:///tmp/f.xml", "",
     ""},
    {"file in capitals kept", "N", "FILE:///tmp/f.xml", "", "", Outcome::Accepted, "N",
     "FILE:///tmp/f.xml", "", ""},
    {"word starting like a scheme gets one", "N", "httpserver/feed.xml", "", "", Outcome::Accepted,
     "N", "http://httpserver/feed.xml", "", ""},
};

TEST(AddressDialogs, AcceptChecksTrimsAndCompletesTheAddress) {
  for (const AddressDialogKind& kind : addressDialogs()) {
    for (const AcceptCase& c : kAcceptCases) {
      if (c.outcome == Outcome::NameMissing && !kind.nameMissing) continue;
      SCOPED_TRACE(std::string(kind.name) + ": " + c.label);
      // A default catalogue gives the built-in Spanish texts that the expected messages use.
      colLanguage catalogue;
      auto dialog = kind.make(catalogue);
      std::vector<QString> messages;
      // With a sink set, refusal messages are collected here instead of being shown in a message
      // box, so no second modal loop opens.
      dialog->messageSink = [&](const QString& text) { messages.push_back(text); };
      handIn(*dialog);
      Controls ui = controlsOf(*dialog);
      // An ASSERT failing here stops the whole test, not just this case.
      ASSERT_TRUE(ui.txtName && ui.txtURL && ui.txtUser && ui.txtPassword && ui.cmdAccept);

      // All four boxes are set before the single click, and the click runs the accept check
      // synchronously.
      int result = runModal(*dialog, [&] {
        ui.txtName->setText(q(c.name));
        ui.txtURL->setText(q(c.url));
        ui.txtUser->setText(q(c.user));
        ui.txtPassword->setText(q(c.password));
        ui.cmdAccept->click();
      });

      // On acceptance, no message was given, blnCancel is false, and the fields hold the trimmed
      // and completed values.
      if (c.outcome == Outcome::Accepted) {
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(dialog->blnCancel);
        EXPECT_EQ(dialog->strName, c.wantName);
        EXPECT_EQ(dialog->strURL, c.wantURL);
        EXPECT_EQ(dialog->strUser, c.wantUser);
        EXPECT_EQ(dialog->strPassword, c.wantPassword);
        // The trimmed text was written back into the boxes, the address as typed.
        EXPECT_EQ(ui.txtName->text(), q(c.wantName));
        EXPECT_EQ(ui.txtUser->text(), q(c.wantUser));
      } else {
        // A refusal must leave the dialog open, so only runModal's fallback ends it.
        EXPECT_EQ(result, kLeftOpen) << "invalid input closed the dialog";
        // Picks the kind's own message for a missing name or address. The control-character
        // message is the same for both kinds.
        const char* want = c.outcome == Outcome::NameMissing ? kind.nameMissing
                           : c.outcome == Outcome::AddressMissing
                               ? kind.addressMissing
                               : "Una dirección no puede contener caracteres de control (saltos de "
                                 "línea, tabuladores)";
        EXPECT_EQ(messages, std::vector<QString>{q(want)});
        // After a refusal blnCancel stays set and the fields keep the handed-in values, while the
        // boxes keep what the check left in them.
        EXPECT_TRUE(dialog->blnCancel);
        EXPECT_EQ(dialog->strName, "Old name");
        EXPECT_EQ(dialog->strURL, "http://old/feed");
        EXPECT_EQ(dialog->strUser, "olduser");
        EXPECT_EQ(dialog->strPassword, "oldpass");
        EXPECT_EQ(ui.txtName->text(), q(c.wantName));
        EXPECT_EQ(ui.txtURL->text(), q(c.wantURL));
        EXPECT_EQ(ui.txtUser->text(), q(c.wantUser));
        EXPECT_EQ(ui.txtPassword->text(), q(c.wantPassword));
      }
    }
  }
}

// The folder dialog has neither an address nor a password box.
TEST(FolderDialog, AcceptsAnyNameAndHasNoAddress) {
  colLanguage catalogue;
  frmUpdateFolder dialog(nullptr, catalogue);
  std::vector<QString> messages;
  dialog.messageSink = [&](const QString& text) { messages.push_back(text); };
  Controls ui = controlsOf(dialog);
  ASSERT_TRUE(ui.txtName && ui.cmdAccept);
  EXPECT_EQ(ui.txtURL, nullptr);
  EXPECT_EQ(ui.txtPassword, nullptr);

  dialog.strName = "Old";
  int result = runModal(dialog, [&] {
    // A name of only blanks and a tab is refused: the box is cleared to "" and strName stays
    // "Old".
    ui.txtName->setText(" \t ");
    ui.cmdAccept->click();
  });
  EXPECT_EQ(result, kLeftOpen);
  EXPECT_EQ(messages, std::vector<QString>{q("Introduzca el nombre de la carpeta")});
  EXPECT_EQ(dialog.strName, "Old");
  EXPECT_EQ(ui.txtName->text(), "");

  messages.clear();
  // The same dialog is run a second time. A name that looks like an address is only trimmed and
  // never given a scheme.
  result = runModal(dialog, [&] {
    ui.txtName->setText("  server/feed.xml ");
    ui.cmdAccept->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(dialog.blnCancel);
  EXPECT_EQ(dialog.strName, "server/feed.xml");  // a name, never made an address
}

enum class CancelBy { EscapeKey, CloseBox, CancelButton };

TEST(PropertyDialogs, CancelLeavesTheFieldsAsHandedIn) {
  const std::pair<const char*, CancelBy> ways[] = {{"Escape", CancelBy::EscapeKey},
                                                   {"close box", CancelBy::CloseBox},
                                                   {"Cancel button", CancelBy::CancelButton}};
  // Fresh dialogs for each way, each dialog handed in the same name, and the address dialogs the
  // full set of old values.
  for (const auto& [wayName, way] : ways) {
    colLanguage catalogue;
    frmUpdateFolder folder(nullptr, catalogue);
    frmUpdateRSS channel(nullptr, catalogue);
    frmUpdatePageWeb page(nullptr, catalogue);
    handIn(channel);
    handIn(page);
    folder.strName = "Old name";
    for (PropertyDialog* dialog :
         std::initializer_list<PropertyDialog*>{&folder, &channel, &page}) {
      SCOPED_TRACE(std::string(wayName) + " on " + dialog->objectName().toStdString());
      std::vector<QString> messages;
      dialog->messageSink = [&](const QString& text) { messages.push_back(text); };
      // Reset to false so the check below proves that opening or cancelling sets it.
      dialog->blnCancel = false;  // opening must set it
      Controls ui = controlsOf(*dialog);
      ASSERT_TRUE(ui.txtName && ui.cmdCancel);

      QString shownName;
      QString shownURL;
      int result = runModal(*dialog, [&] {
        // Read before typing, to prove that the handed-in values were shown in the boxes.
        shownName = ui.txtName->text();
        if (ui.txtURL) shownURL = ui.txtURL->text();
        // "typed" goes into every box present, so a cancel that kept the typed text would show up
        // in the fields.
        for (QLineEdit* box : {ui.txtName, ui.txtURL, ui.txtUser, ui.txtPassword}) {
          if (box) box->setText("typed");
        }
        switch (way) {
          case CancelBy::EscapeKey:
            pressKey(ui.txtName, Qt::Key_Escape);
            break;
          case CancelBy::CloseBox:
            // Closing a visible QDialog counts as rejecting it.
            dialog->close();
            break;
          case CancelBy::CancelButton:
            ui.cmdCancel->click();
            break;
        }
      });

      // All three ways end as Rejected without any message, and the fields keep their handed-in
      // values.
      EXPECT_EQ(result, QDialog::Rejected);
      EXPECT_TRUE(messages.empty());
      EXPECT_TRUE(dialog->blnCancel);
      EXPECT_EQ(shownName, "Old name") << "the handed-in name was not put into the box";
      EXPECT_EQ(dialog->strName, "Old name");
      if (ui.txtURL) {
        EXPECT_EQ(shownURL, "http://old/feed");
      }
    }
    // Checked once all three dialogs of this way have been cancelled.
    EXPECT_EQ(channel.strURL, "http://old/feed");
    EXPECT_EQ(channel.strUser, "olduser");
    EXPECT_EQ(page.strPassword, "oldpass");
  }
}

TEST(PropertyDialogs, EnterAcceptsOverTheOwner) {
  colLanguage catalogue;
  // Declared before the dialog, so the dialog, made its child by showModal, is destroyed first and
  // not deleted a second time by the owner.
  QWidget owner;
  frmUpdateRSS dialog(nullptr, catalogue);
  Controls ui = controlsOf(dialog);
  ASSERT_TRUE(ui.txtName && ui.txtURL);

  bool modalOverOwner = false;
  // Fires inside the event loop that showModal runs. It checks the parent, modality and active
  // modal widget while the dialog is open.
  QTimer::singleShot(0, &dialog, [&] {
    modalOverOwner = dialog.parentWidget() == &owner && dialog.isModal() &&
                     QApplication::activeModalWidget() == &dialog;
    ui.txtName->setText("Channel");
    ui.txtURL->setText("example.org/rss");
    // Return in the address box triggers the default button, cmdAccept, so the entry is accepted
    // with the scheme added.
    pressKey(ui.txtURL, Qt::Key_Return);
    if (dialog.isVisible()) dialog.done(kLeftOpen);
  });
  EXPECT_EQ(dialog.showModal(&owner), QDialog::Accepted);
  EXPECT_TRUE(modalOverOwner);
  EXPECT_FALSE(dialog.blnCancel);
  EXPECT_EQ(dialog.strName, "Channel");
  EXPECT_EQ(dialog.strURL, "http://example.org/rss");
}

// No sink is set here, so a refusal opens a real QMessageBox with its own modal loop.
TEST(PropertyDialogs, MessageBoxHasOnlyOkAndKeepsTheDialogOpen) {
  colLanguage catalogue;
  frmUpdateFolder dialog(nullptr, catalogue);
  Controls ui = controlsOf(dialog);
  ASSERT_TRUE(ui.txtName && ui.cmdAccept);

  QString text;
  QString title;
  // Starts as empty flags, so the comparison fails if no box was found.
  QMessageBox::StandardButtons buttons;
  int result = runModal(dialog, [&] {
    // Armed before the click, this timer runs inside the message box's loop. It reads the box and
    // presses OK, which lets the click return.
    QTimer::singleShot(0, &dialog, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      text = box->text();
      title = box->windowTitle();
      buttons = box->standardButtons();
      box->button(QMessageBox::Ok)->click();
    });
    ui.txtName->setText("");
    ui.cmdAccept->click();  // returns once the box above was answered
  });
  // After the box is answered, the dialog is still open, so runModal's fallback ends it.
  EXPECT_EQ(result, kLeftOpen);
  EXPECT_EQ(text, q("Introduzca el nombre de la carpeta"));
  EXPECT_EQ(title, QApplication::applicationDisplayName());
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(PropertyDialogs, LookAndMaskedPassword) {
  colLanguage catalogue;
  frmUpdateFolder folder(nullptr, catalogue);
  frmUpdateRSS channel(nullptr, catalogue);
  frmUpdatePageWeb page(nullptr, catalogue);
  for (PropertyDialog* dialog : std::initializer_list<PropertyDialog*>{&folder, &channel, &page}) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    // Each dialog is a Tool window with no minimise or maximise buttons and a fixed size.
    EXPECT_EQ(dialog->windowType(), Qt::Tool);
    EXPECT_FALSE(dialog->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    // fromQColor turns the palette colours into numbers for comparison.
    EXPECT_EQ(fromQColor(dialog->palette().color(QPalette::Window)), 0xE0F0F0u);
    EXPECT_EQ(dialog->font().family(), "Tahoma");
    EXPECT_DOUBLE_EQ(dialog->font().pointSizeF(), 8.25);

    auto* frame = dialog->findChild<QGroupBox*>("fraProperties");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), " Propiedades ");
    EXPECT_EQ(fromQColor(frame->palette().color(QPalette::WindowText)), 0x000080u);
    // Labels are found by their object name, which has the index in parentheses.
    auto* label = frame->findChild<QLabel*>("Label1(0)");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Nombre:");
    EXPECT_EQ(fromQColor(label->palette().color(QPalette::WindowText)), 0x800000u);
    EXPECT_EQ(label->font().family(), "Tahoma");
    Controls ui = controlsOf(*dialog);
    ASSERT_TRUE(ui.cmdAccept && ui.cmdCancel);
    EXPECT_TRUE(ui.cmdAccept->isDefault());
    EXPECT_EQ(ui.cmdAccept->text(), "&Aceptar");
    EXPECT_EQ(ui.cmdCancel->text(), "&Cancelar");
  }
  EXPECT_EQ(folder.windowTitle(), "Propiedades de carpeta");
  EXPECT_EQ(channel.windowTitle(), "Canal RSS");
  EXPECT_EQ(page.windowTitle(), q("Página Web"));
  // Only the page dialog's frame caption has a font of its own; its boxes keep Tahoma.
  EXPECT_EQ(page.findChild<QGroupBox*>("fraProperties")->font().family(), "MS Sans Serif");
  // In both address dialogs the password box masks its text, while the user box shows it plainly.
  for (AddressPropertyDialog* dialog : {static_cast<AddressPropertyDialog*>(&channel),
                                        static_cast<AddressPropertyDialog*>(&page)}) {
    Controls ui = controlsOf(*dialog);
    ASSERT_TRUE(ui.txtPassword && ui.txtUser);
    EXPECT_EQ(ui.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui.txtUser->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(ui.txtPassword->font().family(), "Tahoma");
    ui.txtPassword->setText("secret");
    EXPECT_FALSE(ui.txtPassword->displayText().contains("secret"));
  }
}

struct PlaceCase {
  const char* dialog;
  const char* control;  // empty: the window itself
  // Relative to the parent widget, so the boxes' rectangles are in the frame's coordinates.
  QRect pixels;         // inside the frame for labels and boxes
};

TEST(PropertyDialogs, PlacesInPixelsAt96Dpi) {
  colLanguage catalogue;
  frmUpdateFolder folder(nullptr, catalogue);
  frmUpdateRSS channel(nullptr, catalogue);
  frmUpdatePageWeb page(nullptr, catalogue);
  // The pixel rectangles below only hold at 96 dpi, so any other resolution stops the test here.
  ASSERT_EQ(folder.logicalDpiX(), 96);
  ASSERT_EQ(folder.logicalDpiY(), 96);
  const PlaceCase cases[] = {
      {"frmUpdateFolder", "", QRect(0, 0, 337, 84)},
      {"frmUpdateFolder", "fraProperties", QRect(2, 4, 331, 51)},
      {"frmUpdateFolder", "txtName", QRect(66, 22, 255, 19)},
      {"frmUpdateFolder", "cmdAccept", QRect(162, 58, 81, 21)},
      {"frmUpdateFolder", "cmdCancel", QRect(251, 58, 81, 21)},
      // Below the frame, the row of the refresh interval adds 25 pixels and
      // the channel's retention 104.
      {"frmUpdateRSS", "", QRect(0, 0, 350, 267)},
      {"frmUpdateRSS", "fraProperties", QRect(10, 6, 331, 99)},
      {"frmUpdateRSS", "txtName", QRect(76, 22, 197, 19)},
      {"frmUpdateRSS", "txtURL", QRect(76, 45, 245, 19)},
      {"frmUpdateRSS", "txtPassword", QRect(236, 68, 85, 19)},
      {"frmUpdateRSS", "cmdAccept", QRect(172, 241, 81, 21)},
      {"frmUpdatePageWeb", "", QRect(0, 0, 345, 140)},
      {"frmUpdatePageWeb", "fraProperties", QRect(6, 6, 331, 99)},
      {"frmUpdatePageWeb", "txtUser", QRect(76, 68, 83, 19)},
      {"frmUpdatePageWeb", "cmdCancel", QRect(257, 112, 81, 21)},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " " + c.control);
    // Any dialog name other than the first two falls through to the page dialog.
    QDialog* dialog = c.dialog == std::string("frmUpdateFolder") ? static_cast<QDialog*>(&folder)
                      : c.dialog == std::string("frmUpdateRSS")  ? static_cast<QDialog*>(&channel)
                                                                 : static_cast<QDialog*>(&page);
    if (std::string(c.control).empty()) {
      // The window itself is checked by its minimum size, which equals its fixed size.
      EXPECT_EQ(dialog->minimumSize(), c.pixels.size());
      continue;
    }
    auto* control = dialog->findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), c.pixels);
    // Confirms that the boxes' rectangles above are measured inside the frame.
    if (std::string(c.control).starts_with("txt")) {
      EXPECT_EQ(control->parentWidget()->objectName(), "fraProperties");
    }
  }
}

TEST(PropertyDialogs, TextsComeFromTheDialogsOwnSection) {
  TempDir dir;
  const std::string path = (dir / "English.lng").string();
  // Each dialog reads its own section, in TitleN order. For the channel, Title4 to Title6 go to
  // Label1(1) to Label1(3), so Title6 gives "Password:" to Label1(3).
  writeFile(path,
            "[Velmora]\nVersion=1.0.0\n"
            "[frmUpdateFolder]\nTitle1=Folder properties\nTitle2=\" Properties \"\n"
            "Title3=&Name:\nTitle4=&OK\nTitle5=&Cancel\nTitle6=Enter the folder name\n"
            "[frmUpdateRSS]\nTitle1=RSS channel\nTitle2=\" Properties \"\nTitle3=Name:\n"
            "Title4=URL:\nTitle5=User:\nTitle6=Password:\nTitle7=&OK\nTitle8=&Cancel\n"
            "Title9=Enter the channel name\nTitle10=Enter the channel address\n"
            // The page's section stops early: the rest keep their built-in texts.
            "[frmUpdatePageWeb]\nTitle1=Web page\nTitle2=\" Page \"\n");
  colLanguage catalogue;
  // The section name and version passed here match the file's first section.
  ASSERT_TRUE(catalogue.initLanguage(path, "Velmora", "1.0.0"));

  frmUpdateFolder folder(nullptr, catalogue);
  frmUpdateRSS channel(nullptr, catalogue);
  frmUpdatePageWeb page(nullptr, catalogue);
  std::vector<QString> messages;
  for (PropertyDialog* dialog : std::initializer_list<PropertyDialog*>{&folder, &channel, &page}) {
    dialog->messageSink = [&](const QString& text) { messages.push_back(text); };
    Controls ui = controlsOf(*dialog);
    ASSERT_TRUE(ui.txtName && ui.cmdAccept);
    // Each dialog first gets an empty name and then, if it has an address box, an empty address.
    // Both refusals collect their messages, and every run ends left open.
    runModal(*dialog, [&] {
      ui.txtName->setText("");
      ui.cmdAccept->click();
      ui.txtName->setText("Name");
      if (ui.txtURL) {
        ui.txtURL->setText("");
        ui.cmdAccept->click();
      }
    });
  }

  // Looks for a button, then a label, then a frame by that name. A missing control returns
  // "<missing>", so the comparison fails visibly.
  auto text = [](QDialog& dialog, const char* name) -> QString {
    if (auto* button = dialog.findChild<QPushButton*>(name)) return button->text();
    if (auto* label = dialog.findChild<QLabel*>(name)) return label->text();
    if (auto* frame = dialog.findChild<QGroupBox*>(name)) return frame->title();
    return "<missing>";
  };
  EXPECT_EQ(folder.windowTitle(), "Folder properties");
  EXPECT_EQ(text(folder, "fraProperties"), " Properties ");
  EXPECT_EQ(text(folder, "Label1(0)"), "&Name:");
  EXPECT_EQ(text(folder, "cmdAccept"), "&OK");
  EXPECT_EQ(text(folder, "cmdCancel"), "&Cancel");

  EXPECT_EQ(channel.windowTitle(), "RSS channel");
  EXPECT_EQ(text(channel, "Label1(1)"), "URL:");
  EXPECT_EQ(text(channel, "Label1(3)"), "Password:");
  EXPECT_EQ(text(channel, "cmdAccept"), "&OK");
  EXPECT_EQ(text(channel, "cmdCancel"), "&Cancel");

  EXPECT_EQ(page.windowTitle(), "Web page");
  EXPECT_EQ(text(page, "fraProperties"), " Page ");
  // The page's section ends at Title2, so its password label and buttons keep the built-in Spanish
  // texts.
  EXPECT_EQ(text(page, "Label1(3)"), q("Contraseña:"));
  EXPECT_EQ(text(page, "cmdAccept"), "&Aceptar");

  // A channel may be nameless: both of its accepts miss the address.
  const std::vector<QString> wantMessages = {
      "Enter the folder name", "Enter the channel address", "Enter the channel address",
      q("Introduzca el nombre de la página"), q("Introduzca la dirección de la página")};
  // Only the folder's name message and the channel's two address messages come from the file. The
  // page's two fall back to the built-in texts.
  EXPECT_EQ(messages, wantMessages);
}

}  // namespace
}  // namespace zp
