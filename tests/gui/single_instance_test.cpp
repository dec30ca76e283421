// One window per program folder: a second start finds the folder taken and
// brings the first window forward.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTreeWidget>
#include <cerrno>

#include "base/DataLocations.h"
#include "base/ProgramLock.h"
#include "controls/newslist/ListMultiple.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/SingleInstance.h"
#include "mainwindow/WindowRefresh.h"
#include "support/FaultyFileSystem.h"

namespace zp {
namespace {

TEST(SingleInstance, ASecondStartAsksTheFirstToShowAndGivesWay) {
  test::TempDir dir;
  setProgramFolder(dir.str());
  SingleInstance first;
  ASSERT_EQ(first.start(), SingleInstance::Outcome::owner);
  int asked = 0;
  QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++asked; });
  {
    SingleInstance second;
    EXPECT_EQ(second.start(), SingleInstance::Outcome::otherWindow);
  }
  EXPECT_TRUE(test::WindowFixture::waitFor([&] { return asked == 1; }));

  // Another folder is another program's.
  test::TempDir other;
  setProgramFolder(other.str());
  SingleInstance elsewhere;
  EXPECT_EQ(elsewhere.start(), SingleInstance::Outcome::owner);
}

// What a second start was asked on its command line reaches the first.
TEST(SingleInstance, ASecondStartHandsOverRefreshAndAddress) {
  test::TempDir dir;
  setProgramFolder(dir.str());
  SingleInstance first;
  ASSERT_EQ(first.start(), SingleInstance::Outcome::owner);
  int shown = 0, refreshes = 0;
  QStringList addresses;
  QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++shown; });
  QObject::connect(&first, &SingleInstance::refreshAllRequested, [&] { ++refreshes; });
  QObject::connect(&first, &SingleInstance::channelAddressHanded,
                   [&](const QString& address) { addresses << address; });
  {
    SingleInstance second;
    second.setRefreshAll(true);
    second.setChannelAddress("https://h/f?a=1 b");
    EXPECT_EQ(second.start(), SingleInstance::Outcome::otherWindow);
  }
  EXPECT_TRUE(test::WindowFixture::waitFor([&] { return addresses.size() == 1; }));
  EXPECT_EQ(addresses, QStringList{"https://h/f?a=1 b"});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(refreshes, 1);
  {
    SingleInstance plain;  // a plain start only brings the window forward
    EXPECT_EQ(plain.start(), SingleInstance::Outcome::otherWindow);
  }
  EXPECT_TRUE(test::WindowFixture::waitFor([&] { return shown == 2; }));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(addresses.size(), 1);
}

// A command of the companion holds the folder and no window answers: the
// start waits for it, then says who holds it; one that ends meanwhile lets
// the start go on.
TEST(SingleInstance, AFolderHeldByACommandIsWaitedFor) {
  test::TempDir dir;
  setProgramFolder(dir.str());
  std::unique_ptr<ProgramLock> command = ProgramLock::tryTake();
  ASSERT_TRUE(command);
  SingleInstance start;
  EXPECT_EQ(start.start(), SingleInstance::Outcome::held);
  EXPECT_EQ(start.holder(), ::getpid());

  std::optional<SingleInstance::Outcome> gaveUp, waited;
  SingleInstance impatient;
  impatient.startWhenFree(0, [&](SingleInstance::Outcome o) { gaveUp = o; });
  EXPECT_EQ(gaveUp, SingleInstance::Outcome::held);

  SingleInstance patient;
  patient.startWhenFree(60000, [&](SingleInstance::Outcome o) { waited = o; });
  EXPECT_FALSE(waited);  // still held: it waits
  command.reset();       // the command ends
  EXPECT_TRUE(test::WindowFixture::waitFor([&] { return waited.has_value(); }));
  EXPECT_EQ(waited, SingleInstance::Outcome::owner);
}

// A folder that takes no new file gives a window that reads what is kept,
// and says that nothing can be kept rather than failing at every step.
TEST(ReadOnlyFolder, ReadsWhatIsKeptAndKeepsNothing) {
  test::FaultyFileSystem fs;  // outlives the window's work
  test::WindowFixture f;
  const std::string feed = f.writeFeed(
      "alpha.xml", "<item><title>Storm</title><link>http://127.0.0.1:9/a</link></item>");
  f.writeProject("<rss><title>Alpha</title><url>" + feed + "</url></rss>");
  f.start();  // fetched once while the folder could be written
  f.window.reset();
  std::filesystem::remove(f.dir / "tempRSS.html");
  const std::string project = test::readFile(f.dir / "Data/Velmora.xml");

  fs.fail(test::FileStep::create, f.dir.str() + "/", EROFS);
  SingleInstance instance;
  ASSERT_EQ(instance.start(), SingleInstance::Outcome::readOnly);
  f.readOnly = true;
  frmMain& w = f.start();
  const QString readOnly = w.statusLabel()->text();
  EXPECT_TRUE(readOnly.contains(QString::fromStdString(f.dir.str()))) << readOnly.toStdString();
  EXPECT_EQ(w.findChildren<QMessageBox*>().size(), 1);  // said once, without waiting
  EXPECT_FALSE(w.refreshTimer()->isActive());

  // Reading: the channel's kept news and its page.
  QTreeWidgetItem* channel = test::projectTop(w.tree(), 0);
  w.tree()->setCurrentItem(channel);
  ASSERT_TRUE(f.waitFor([&] { return w.newsList()->Count() == 0; }));
  EXPECT_EQ(w.newsList()->Item(0)->Caption(), "Storm");
  EXPECT_FALSE(std::filesystem::exists(f.dir / "tempRSS.html"));
  EXPECT_TRUE(std::filesystem::exists(newsPagePath()));

  // Changes: refused with the reason, the file as it was.
  w.refreshAll();
  EXPECT_FALSE(w.refresh()->running());
  EXPECT_EQ(w.statusLabel()->text(), readOnly);
  w.tree()->setCurrentItem(channel);
  w.deleteItem();  // confirmed by the fixture
  EXPECT_EQ(w.statusLabel()->text(), readOnly);
  EXPECT_EQ(test::readFile(f.dir / "Data/Velmora.xml"), project);
}

TEST(SingleInstance, TheWindowComesBackFromMinimised) {
  test::WindowFixture f;
  f.writeProject("");
  frmMain& w = f.start();
  w.showMinimized();
  ASSERT_TRUE(f.waitFor([&] { return w.isMinimized() || !w.isVisible(); }));
  w.bringToFront();
  EXPECT_TRUE(f.waitFor([&] { return w.isVisible() && !w.isMinimized(); }));
}

}  // namespace
}  // namespace zp
