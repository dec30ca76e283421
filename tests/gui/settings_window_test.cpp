// The settings dialog on the window: what it changes is stored and in effect
// at once; Cancel changes nothing; the user's browser command gets the link.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/BrowserCommand.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/SettingsDialog.h"

namespace zp {
namespace {

using test::WindowFixture;

// Opens the settings from the window and looks the dialog up among the window's children. A
// missing or hidden dialog is recorded as a failure, and callers still check the returned pointer
// before using it.
SettingsDialog* openDialog(frmMain& window) {
  window.openSettings();
  auto* dialog = window.findChild<SettingsDialog*>();
  EXPECT_TRUE(dialog && dialog->isVisible());
  return dialog;
}

// findChild returns the first button box found under the dialog.
QAbstractButton* dialogButton(SettingsDialog* dialog, QDialogButtonBox::StandardButton which) {
  return dialog->findChild<QDialogButtonBox*>()->button(which);
}

// The radio button or check box of the dialog with this caption.
template <class Button>
Button* controlNamed(SettingsDialog* dialog, const QString& caption) {
  // The caption must match the button's text exactly, and the first match is returned. If none
  // matches, the test is marked failed and null comes back.
  for (Button* button : dialog->findChildren<Button*>())
    if (button->text() == caption) return button;
  ADD_FAILURE() << "no button " << caption.toStdString();
  return nullptr;
}

TEST(SettingsWindow, OkStoresAndAppliesAtOnceApplyKeepsTheDialogCancelChangesNothing) {
  WindowFixture f;
  // The captions looked up below, such as "this command:" and "nothing", come from the shipped
  // language file.
  f.useShippedLanguageFile();
  frmMain& window = f.start();
  ASSERT_EQ(f.smartLines().size(), 3);

  SettingsDialog* dialog = openDialog(window);
  ASSERT_TRUE(dialog);
  dialog->findChild<QSpinBox*>("pageZoomPercent")->setValue(150);
  controlNamed<QRadioButton>(dialog, "this command:")->setChecked(true);
  // The spaces around the command show that it is trimmed when stored.
  dialog->findChild<QLineEdit*>("browserCommand")->setText("  my-browser --tab %1  ");
  dialogButton(dialog, QDialogButtonBox::Apply)->click();
  EXPECT_TRUE(dialog->isVisible()) << "Apply leaves the dialog open";
  // 150 per cent shows in the reading pane as a zoom factor of 1.5.
  EXPECT_DOUBLE_EQ(window.readingPane()->zoomFactor(), 1.5);
  Settings stored = readSettings(settingsPath()).settings;
  EXPECT_EQ(stored.pageZoomPercent, 150);
  EXPECT_EQ(stored.browserCommand, "my-browser --tab %1");

  // The desktop's browser is stored as an empty command. "nothing" belongs to another group, the
  // announcements, and is stored as Announce::none.
  controlNamed<QRadioButton>(dialog, "the desktop's browser")->setChecked(true);
  controlNamed<QRadioButton>(dialog, "nothing")->setChecked(true);
  dialogButton(dialog, QDialogButtonBox::Ok)->click();
  // The dialog leaves the window's children once it is closed, and the wait gives the event loop
  // the turns this takes.
  EXPECT_TRUE(WindowFixture::waitFor([&] { return !window.findChild<SettingsDialog*>(); }));
  stored = readSettings(settingsPath()).settings;
  EXPECT_EQ(stored.browserCommand, "");
  EXPECT_EQ(stored.announce, Announce::none);
  EXPECT_EQ(stored.pageZoomPercent, 150) << "what Apply set stays";

  // Cancel: neither the file nor the window changes.
  const std::string before = test::readFile(settingsPath());
  dialog = openDialog(window);
  ASSERT_TRUE(dialog);
  // Every spin box is pushed to its maximum, so any trace of the cancelled values in the file or
  // the zoom would show.
  for (QSpinBox* spin : dialog->findChildren<QSpinBox*>()) spin->setValue(spin->maximum());
  dialogButton(dialog, QDialogButtonBox::Cancel)->click();
  EXPECT_TRUE(WindowFixture::waitFor([&] { return !window.findChild<SettingsDialog*>(); }));
  // Compares the file byte for byte with what was read before the dialog opened.
  EXPECT_EQ(test::readFile(settingsPath()), before);
  EXPECT_DOUBLE_EQ(window.readingPane()->zoomFactor(), 1.5);
}

// A second request brings the open dialog forward rather than a second one.
TEST(SettingsWindow, OneDialogAtATime) {
  WindowFixture f;
  frmMain& window = f.start();
  // The second call comes straight after the first, while the first dialog is still open.
  window.openSettings();
  window.openSettings();
  EXPECT_EQ(window.findChildren<SettingsDialog*>().size(), 1);
}

TEST(BrowserCommand, TheAddressIsOneArgumentWhereverItGoes) {
  // The address holds a space, an & and quotes. The space becomes %20 in every expected argument.
  const QUrl address("https://example.org/a b?q=1&r='x'");
  struct Case {
    const char* command;
    QStringList expected;
  } const cases[] = {
      {"firefox", {"firefox", "https://example.org/a%20b?q=1&r='x'"}},
      {"firefox --new-window %1",
       {"firefox", "--new-window", "https://example.org/a%20b?q=1&r='x'"}},
      {"\"/opt/my browser/run\" --url=%1 --x",
       {"/opt/my browser/run", "--url=https://example.org/a%20b?q=1&r='x'", "--x"}},
      {"   ", {}},
  };
  // %1 is replaced inside its word, as in --url=%1, and a quoted path stays one argument. A
  // command without %1 gets the address appended, and a blank command gives an empty list.
  for (const Case& c : cases)
    EXPECT_EQ(browserCommandLine(c.command, address), c.expected) << c.command;
}

// The user's command really runs, with the link, when a link is opened.
TEST(SettingsWindow, OpenInBrowserRunsTheUsersCommand) {
  WindowFixture f;
  frmMain& window = f.start();
  const std::string out = (f.dir / "opened.txt").string();
  const std::string opener = (f.dir / "opener.sh").string();
  // The script writes its second argument, the address after --new-tab, to a file that the test
  // then reads.
  test::writeFile(opener, "#!/bin/sh\nprintf %s \"$2\" > " + out + "\n");
  // owner_all makes the script executable for its owner.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Settings settings;
  settings.browserCommand = opener + " --new-tab %1";
  window.changeSettings(settings);
  // The return value alone does not show what the command received. The file written by the script
  // does.
  EXPECT_TRUE(window.organiser()->openInBrowser("https://example.org/news?id=7"));
  EXPECT_TRUE(WindowFixture::waitFor(
      [&] { return fileExists(out) && test::readFile(out) == "https://example.org/news?id=7"; }));
}

}  // namespace
}  // namespace zp
