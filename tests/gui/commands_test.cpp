// Adding, changing and deleting project items from the main window, with the
// dialogs answered by the test; the project file is checked after each.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include "controls/newslist/ListMultiple.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/PropertyDialog.h"
#include "project/PasswordVault.h"
#include "project/clsItem.h"

namespace zp {
namespace {

using test::catalogueText;
using test::projectTop;
using test::projectTopCount;
using test::WindowFixture;

// Every test starts from a project file with three top-level items in this order: an empty folder
// F, a channel C with a file URL, and a web page P. The expected strings below write these as
// types 0, 1 and 2.
class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    f.writeProject(
        "<folder><title>F</title><items/></folder>"
        "<rss><title>C</title><url>file:///nonexistent.xml</url></rss>"
        "<webPage><title>P</title><url>http://p/</url></webPage>");
    w = &f.start();
    // The runner stands in for the user on every property dialog. It counts the dialog, shows it,
    // then either rejects it or fills the named boxes and accepts. A box the dialog lacks is
    // skipped by the null check, such as the folder dialog's txtURL, so one answer list serves all
    // three dialog kinds.
    w->setDialogRunner([this](PropertyDialog& dialog) {
      ++dialogs;
      dialog.show();
      if (!accept) {
        dialog.reject();
        return;
      }
      for (const auto& [box, value] : answers)
        if (auto* edit = dialog.findChild<QLineEdit*>(box)) edit->setText(value);
      dialog.acceptData();
    });
  }
  // Clears the selection before marking the match, so exactly one node is selected. The match is
  // the first node in depth-first order whose column 0 equals the title. FAIL only returns from
  // this helper, so the test goes on with the selection unchanged.
  void select(const char* title) {
    for (QTreeWidgetItemIterator it(w->tree()); *it; ++it)
      if ((*it)->text(0) == title) {
        w->tree()->clearSelection();
        (*it)->setSelected(true);
        return;
      }
    FAIL() << "no node " << title;
  }
  // The project file read back: "type:title:url" for every item, depth-first.
  std::string saved() {
    // Reads the file back from disk rather than from the tree, so each check sees what was
    // actually saved. The vault key is read from the config directory named by XDG_CONFIG_HOME.
    clsProject project;
    PasswordVault vault(std::string(getenv("XDG_CONFIG_HOME")) + "/zorvik-pelrin/password.key");
    EXPECT_TRUE(project.Load(projectFilePath(), vault));
    std::string out;
    std::function<void(const colItems&, int)> walk = [&](const colItems& items, int depth) {
      for (const clsItem& it : items) {
        out += std::string(static_cast<size_t>(depth), '>') + std::to_string(it.intType) + ":" +
               it.strTitle + ":" + it.strURL + " ";
        walk(it.objColItems, depth + 1);
      }
    };
    walk(project.objColItems, 0);
    return out;
  }

  WindowFixture f;
  frmMain* w = nullptr;
  // When false, the runner rejects every dialog instead of answering it.
  bool accept = true;
  // Pairs of box object name and text, applied in this order before accepting.
  std::vector<std::pair<QString, QString>> answers;
  int dialogs = 0;
};

TEST_F(Commands, NewItemsGoToTheRootOrTheSelectedFolder) {
  const struct {
    const char* selected;  // nullptr: nothing selected
    int entry;             // toolbar button 1's entry: folder, RSS, web page
    int refusalId;         // the message's catalogue entry, 0 when the item is added
    const char* refusal;   // its built-in text
    const char* after;
  } cases[] = {
      {nullptr, 1, 0, nullptr, "0:F: 1:C:file:///nonexistent.xml 2:P:http://p/ 0:New: "},
      {nullptr, 2, 0, nullptr, "0:F: 1:C:file:///nonexistent.xml 2:P:http://p/ 1:New:http://x/a "},
      {"F", 3, 0, nullptr, "0:F: >2:New:http://x/a 1:C:file:///nonexistent.xml 2:P:http://p/ "},
      {"C", 1, 32, "No se puede añadir una carpeta a un archivo RSS", nullptr},
      {"P", 2, 34, "No se puede añadir un archivo RSS a otro archivo RSS", nullptr},
      {"P", 3, 38, "Sólo se pueden añadir páginas a carpetas", nullptr},
  };
  // Taken once; each accepted case deletes its item again, so every case must leave the file equal
  // to this.
  const std::string before = saved();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.selected ? c.selected : "none") + " " + std::to_string(c.entry));
    // Messages and selection are reset so that nothing from the previous case carries over.
    f.messages.clear();
    w->tree()->clearSelection();
    if (c.selected) select(c.selected);
    answers = {{"txtName", "New"}, {"txtURL", "x/a"}};
    w->onToolbarMenu(c.entry);
    if (c.refusal) {
      EXPECT_EQ(f.messages, QStringList{catalogueText(c.refusalId, c.refusal)});
      EXPECT_EQ(saved(), before);
      continue;
    }
    EXPECT_TRUE(f.messages.isEmpty());
    // Only the first as many characters as the expected string has are compared.
    EXPECT_EQ(saved().substr(0, std::string(c.after).size()), c.after);
    // Undo through the tree, so that the next case starts from the same project.
    select("New");
    w->deleteItem();
    EXPECT_EQ(saved(), before);
  }
}

TEST_F(Commands, NewNodeIsAddedLastWithoutSelectingIt) {
  answers = {{"txtName", "Added"}, {"txtURL", "https://h/f"}};
  w->newRSS();
  QTreeWidgetItem* last = projectTop(w->tree(), projectTopCount(w->tree()) - 1);
  EXPECT_EQ(last->text(0), "Added");
  EXPECT_FALSE(last->isSelected());
  EXPECT_NE(saved().find("1:Added:https://h/f"), std::string::npos);  // the scheme is kept
}

// Both dialogs open (two counted) and are rejected. The file and the tree keep their three items,
// and the refresh timer is running again afterwards.
TEST_F(Commands, CancellingChangesNothing) {
  const std::string before = saved();
  accept = false;
  w->newFolder();
  select("C");
  w->modifyItem();
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(saved(), before);
  EXPECT_EQ(projectTopCount(w->tree()), 3);
  EXPECT_TRUE(w->refreshTimer()->isActive());  // resumed after the dialog
}

// Modifying with nothing selected only gives message 33. Renaming C trims the blanks from its
// title in the tree. C stays the second top-level node, and its capitalised scheme is saved as
// typed.
TEST_F(Commands, ModifyRenamesTheNodeAndSaves) {
  w->tree()->clearSelection();
  w->modifyItem();
  EXPECT_EQ(f.messages.back(), catalogueText(33, "Seleccione el elemento a modificar"));
  select("C");
  answers = {{"txtName", "  Renamed  "}, {"txtURL", "FILE:///other.xml"}};
  w->modifyItem();
  EXPECT_EQ(projectTop(w->tree(), 1)->text(0), "Renamed");
  EXPECT_NE(saved().find("1:Renamed:FILE:///other.xml"), std::string::npos);
}

// With F selected, the new channel becomes F's child, and F remains the current item. Both keys
// are taken before deleting, so the test can prove afterwards that the whole subtree left the
// lookup.
TEST_F(Commands, DeleteAsksAndRemovesTheSubtree) {
  answers = {{"txtName", "Child"}, {"txtURL", "http://c/"}};
  select("F");
  w->newRSS();
  QTreeWidgetItem* folder = w->tree()->currentItem();
  ASSERT_EQ(folder->childCount(), 1);
  const std::string folderKey = ProjectTree::keyOf(folder);
  const std::string childKey = ProjectTree::keyOf(folder->child(0));
  w->tree()->clearSelection();
  w->deleteItem();
  // Deleting with nothing selected gives message 17 and removes nothing.
  EXPECT_EQ(f.messages.back(), catalogueText(17, "Seleccione un canal"));
  select("F");
  // Answering no to the confirmation keeps the child in the saved file.
  f.answerYes = false;
  w->deleteItem();
  EXPECT_NE(saved().find(">1:Child"), std::string::npos);
  f.answerYes = true;
  w->deleteItem();
  EXPECT_EQ(saved(), "1:C:file:///nonexistent.xml 2:P:http://p/ ");
  EXPECT_EQ(projectTopCount(w->tree()), 2);
  // Neither the folder nor its child is found by key any more.
  EXPECT_EQ(w->tree()->nodeByKey(folderKey), nullptr);
  EXPECT_EQ(w->tree()->nodeByKey(childKey), nullptr);
}

// Toolbar button 3 deletes by focus. With focus state 1 it works on the current news, and there is
// none, so only message 12 appears. In that state button 1 is disabled and the update entry
// hidden. With focus state 0 it asks to delete the selected project item P, with P's title put
// into message 72.
TEST_F(Commands, DeleteButtonFollowsTheFocus) {
  select("P");
  w->setFocusState(1);
  w->onToolbarButton(3);  // the news list has the focus: delete the current news
  EXPECT_EQ(f.messages.back(), catalogueText(12, "No se ha seleccionado ninguna noticia"));
  EXPECT_FALSE(w->toolbarButton(1)->isEnabled());
  EXPECT_FALSE(w->projectMenuEntry("mnuProjectUpdate")->isVisible());
  w->setFocusState(0);
  w->onToolbarButton(3);
  EXPECT_EQ(f.messages.back(), catalogueText(72, "¿Realmente desea eliminar «%1»?", "P"));
  EXPECT_EQ(projectTopCount(w->tree()), 2);
  w->onToolbarButton(1);  // the button itself does nothing
  EXPECT_EQ(dialogs, 0);
}

}  // namespace
}  // namespace zp
