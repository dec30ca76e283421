// The news rows' pictures: what addresses are fetched, how a picture is made
// the row's size, the copies kept on disk, and the window that paints them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/newslist/ItemListLayout.h"
#include "controls/newslist/ListMultiple.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/RowThumbnails.h"
#include "support/FeedServer.h"
#include "support/WindowFixture.h"

namespace zp {
namespace {

using test::FeedServer;
using test::WindowFixture;

const QSize kSize(40, 30);

std::string png(QColor colour, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

std::vector<std::filesystem::path> keptCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    files.push_back(entry.path());
  return files;
}

// A picture of another shape is cut to the row's 4:3 when that keeps at
// least half of it each way, else shown whole on a transparent ground.
struct ShapeCase {
  const char* name;
  QSize picture;
  bool fitted;  // the corners left transparent
};

class ThumbnailShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ThumbnailShape, CutToCoverOrFittedWhole) {
  const ShapeCase& c = GetParam();
  const QImage made = thumbnailOf(png(Qt::red, c.picture), kSize);
  ASSERT_EQ(made.size(), kSize);
  EXPECT_EQ(made.pixelColor(kSize.width() / 2, kSize.height() / 2), QColor(Qt::red));
  EXPECT_EQ(made.pixelColor(0, 0).alpha(), c.fitted ? 0 : 255);
  EXPECT_EQ(made.pixelColor(kSize.width() - 1, kSize.height() - 1).alpha(), c.fitted ? 0 : 255);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ThumbnailShape,
                         ::testing::Values(ShapeCase{"SameShape", {400, 300}, false},
                                           ShapeCase{"Widescreen", {320, 180}, false},
                                           ShapeCase{"Square", {50, 50}, false},
                                           ShapeCase{"Banner", {600, 100}, true},
                                           ShapeCase{"TallStrip", {100, 400}, true}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           return std::string(info.param.name);
                         });

// Every address ends shown or failed; those of other schemes fail at once,
// without a fetch, and a failure is not tried again in the session. Only
// what was fetched is kept on disk.
TEST(RowThumbnailAddresses, FetchedOnlyOverTheWebAndFailuresRemembered) {
  enum Outcome { shown, failed, refused };
  struct Case {
    const char* name;
    std::string address;
    Outcome outcome;
  };
  test::TempDir dir;
  setProgramFolder(dir.str());
  FeedServer server;
  server.serve("/red.png", png(Qt::red, {64, 48}), "image/png");
  server.serve("/page.html", "<html><body>Not a picture</body></html>", "text/html");
  server.serve("/huge.png", png(Qt::red, {8, 8}) + std::string(kMaxThumbnailBytes, '\0'),
               "image/png");
  test::Reply missing;
  missing.status = 404;
  server.serve("/missing.png", missing);
  test::writeFile(dir / "local.png", png(Qt::red, {64, 48}));
  const QByteArray inlinePng = QByteArray::fromStdString(png(Qt::red, {8, 6})).toBase64();
  const std::vector<Case> cases = {
      {"WebPicture", server.url("/red.png"), shown},
      {"InlinePicture", "data:image/png;base64," + inlinePng.toStdString(), shown},
      {"NotAPicture", server.url("/page.html"), failed},
      {"TooLarge", server.url("/huge.png"), failed},
      {"Missing", server.url("/missing.png"), failed},
      {"Script", "javascript:alert(1)", refused},
      {"LocalFile", "file://" + (dir / "local.png").string(), refused},
      {"LongInline", "data:image/png;base64," + std::string(kMaxInlineThumbnailAddress, 'A'),
       refused},
      {"InlineText", "data:text/html;base64,PGI+aGk8L2I+", refused},
  };

  RowThumbnails thumbnails;
  for (const Case& c : cases) {
    EXPECT_EQ(thumbnails.picture(c.address, kSize), nullptr) << c.name;
    EXPECT_EQ(thumbnails.state(c.address),
              c.outcome == refused ? RowThumbnails::State::failed : RowThumbnails::State::loading)
        << c.name;
  }
  ASSERT_TRUE(WindowFixture::waitFor([&] {
    for (const Case& c : cases)
      if (thumbnails.state(c.address) == RowThumbnails::State::loading) return false;
    return true;
  }));
  for (const Case& c : cases) {
    const QImage* picture = thumbnails.picture(c.address, kSize);
    EXPECT_EQ(picture != nullptr, c.outcome == shown) << c.name;
    if (picture) {
      EXPECT_EQ(picture->size(), kSize) << c.name;
    }
  }
  std::vector<std::string> asked = server.takeRequests();
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked,
            (std::vector<std::string>{"/huge.png", "/missing.png", "/page.html", "/red.png"}));
  EXPECT_EQ(keptCopies(thumbnailFolder()).size(), 1u) << "the web picture's copy only";
}

// A copy no row has shown for a month goes at the first ask of a session.
TEST(RowThumbnailAddresses, CopiesLongUnusedAreDeleted) {
  test::TempDir dir;
  setProgramFolder(dir.str());
  std::filesystem::create_directories(thumbnailFolder());
  const std::filesystem::path old = thumbnailFolder() + "old.img",
                              recent = thumbnailFolder() + "recent.img";
  const auto now = std::filesystem::file_time_type::clock::now();
  test::writeFile(old, png(Qt::red, {8, 6}));
  test::writeFile(recent, png(Qt::red, {8, 6}));
  std::filesystem::last_write_time(old, now - std::chrono::days(31));
  std::filesystem::last_write_time(recent, now - std::chrono::days(29));

  RowThumbnails thumbnails;
  const std::string address =
      "data:image/png;base64," +
      QByteArray::fromStdString(png(Qt::red, {8, 6})).toBase64().toStdString();
  thumbnails.picture(address, kSize);
  // One worker reads the disk: the deletion comes before the picture.
  ASSERT_TRUE(WindowFixture::waitFor(
      [&] { return thumbnails.state(address) == RowThumbnails::State::shown; }));
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(recent));
}

// The window: a channel's row with a picture shows it once fetched, the
// next start shows it from the copy kept, without a fetch.
TEST(RowThumbnailsInWindow, FetchedOnceThenReadFromDisk) {
  FeedServer server;
  server.serve("/photo.png", png(Qt::red, {320, 240}), "image/png");
  WindowFixture f;
  f.thumbnails = true;
  test::writeFile(f.dir / "feed.xml",
                  "<?xml version='1.0'?><rss version='2.0' xmlns:media='http://search.yahoo.com/"
                  "mrss/'><channel><title>Pictures</title>"
                  "<item><title>With</title><description>A news with a picture</description>"
                  "<media:thumbnail url='" +
                      server.url("/photo.png") +
                      "'/></item>"
                      "<item><title>Without</title><description>A news without</description>"
                      "</item></channel></rss>");
  f.writeProject("<rss><title>Pictures</title><url>file://" + (f.dir / "feed.xml").string() +
                 "</url></rss>");
  const std::string photo = server.url("/photo.png");

  for (int start = 0; start < 2; ++start) {
    frmMain& w = f.start();
    ListMultiple* list = w.newsList();
    w.tree()->setCurrentItem(test::projectTop(w.tree(), 0));
    ASSERT_TRUE(f.waitFor([&] { return list->Count() == 1; }));
    // The list asks as it paints; the arrival paints it again.
    list->grab();
    ASSERT_TRUE(
        f.waitFor([&] { return w.rowThumbnails()->state(photo) == RowThumbnails::State::shown; }));
    const QImage shown = list->grab().toImage();
    const ListMultipleModel& model = list->model();
    for (std::size_t i = 0; i < 2; ++i) {
      const ItemListRow& row = model.row(i);
      const ItemListRect box = arrangeItemList(row.Width, model.rowHeight(), 0, true).imgThumbnail;
      ASSERT_GT(box.width, 0);
      const QPoint centre(static_cast<int>((box.left + box.width / 2) * list->logicalDpiX() / 1440),
                          static_cast<int>((model.rowTop(i) + box.top + box.height / 2) *
                                           list->logicalDpiY() / 1440));
      // The copy read from disk is a JPEG: red within its loss.
      const QColor at = shown.pixelColor(centre);
      const bool red = at.red() > 230 && at.green() < 25 && at.blue() < 25;
      EXPECT_EQ(red, row.Caption() == "With") << row.Caption() << " at start " << start;
    }
    EXPECT_EQ(server.requestCount("/photo.png"), 1) << "start " << start;
    EXPECT_EQ(keptCopies(thumbnailFolder()).size(), 1u);
    f.window.reset();
  }
}

}  // namespace
}  // namespace zp
