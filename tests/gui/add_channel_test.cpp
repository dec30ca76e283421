// Adding a channel by any address: the channel dialog looks at a new address
// on a transfer of its own (a feed is kept, a page's feeds are taken or
// offered, none is said so, a slow look can be stopped); a channel added
// without a title takes its feed's; the site's icon shows in the tree. All
// against pages served from 127.0.0.1.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "gui/support/WindowFixture.h"
#include "language/colLanguage.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/SiteIcon.h"
#include "mainwindow/frmUpdateRSS.h"
#include "project/clsItem.h"
#include "support/FeedServer.h"

namespace zp {
namespace {

using test::FeedServer;
using test::projectTop;
using test::projectTopCount;
using test::WindowFixture;

std::string feed(const std::string& title, const std::string& site = "") {
  return "<rss version='2.0'><channel><title>" + title + "</title><link>" + site +
         "</link><item><title>One</title><link>http://n/1</link></item></channel></rss>";
}

// A page that announces the feeds at these paths, titled after them.
std::string page(std::vector<std::string> feedPaths, std::string head = {}) {
  for (const std::string& path : feedPaths)
    head += "<link rel='alternate' type='application/rss+xml' title='Feed " + path + "' href='" +
            path + "'>";
  return "<html><head><title>Site</title>" + head + "</head><body>Hi</body></html>";
}

std::string encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

QImage solid(QColor color, int size = 16) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

class AddressCheckInDialog : public ::testing::Test {
 protected:
  AddressCheckInDialog() : dialog(nullptr, catalogue) {
    dialog.setAddressCheck(true);
    dialog.messageSink = [this](const QString& text) { messages << text; };
    dialog.show();
  }
  ~AddressCheckInDialog() override { dialog.close(); }
  void accept(const std::string& address) {
    dialog.findChild<QLineEdit*>("txtURL")->setText(QString::fromStdString(address));
    dialog.acceptData();
  }
  bool checked() {
    return WindowFixture::waitFor([this] { return !dialog.checking(); });
  }

  FeedServer server;
  colLanguage catalogue;
  frmUpdateRSS dialog;
  QStringList messages;
};

struct DiscoveryCase {
  const char* name;
  std::function<void(FeedServer&)> serve;
  const char* typed;    // the path typed into the address box
  int offered;          // feeds offered in the list
  int pick;             // the row taken from it
  const char* kept;     // the path the dialog accepts; "" when it stays open
  const char* message;  // the message shown, "" for none
};

class Discovery : public AddressCheckInDialog,
                  public ::testing::WithParamInterface<DiscoveryCase> {};

TEST_P(Discovery, TakesOffersOrRefuses) {
  const DiscoveryCase& c = GetParam();
  c.serve(server);
  accept(server.url(c.typed));
  EXPECT_TRUE(dialog.checking());
  EXPECT_FALSE(dialog.findChild<QPushButton*>("cmdAccept")->isEnabled());
  EXPECT_EQ(dialog.checkLabel()->text(), QString::fromUtf8("Comprobando la dirección…"));
  ASSERT_TRUE(checked());
  EXPECT_EQ(dialog.feedList()->isVisible(), c.offered > 0);
  ASSERT_EQ(dialog.feedList()->count(), c.offered);
  if (c.offered > 0) {
    EXPECT_EQ(dialog.feedList()->item(0)->text().toStdString(),
              "Feed /a  —  " + server.url("/a"));  // title and address, as plain text
    dialog.feedList()->setCurrentRow(c.pick);
    dialog.acceptData();
  }
  const bool kept = *c.kept != '\0';
  EXPECT_EQ(dialog.isVisible(), !kept);
  EXPECT_EQ(dialog.blnCancel, !kept);
  if (kept) {
    EXPECT_EQ(dialog.strURL, server.url(c.kept));
  }
  EXPECT_EQ(messages.join("|"), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Discovery,
    ::testing::Values(DiscoveryCase{"FeedItself",
                                    [](FeedServer& s) { s.serve("/feed", feed("F")); }, "/feed", 0,
                                    0, "/feed", ""},
                      DiscoveryCase{"PageWithOneFeed",
                                    [](FeedServer& s) {
                                      s.serve("/", page({"/a"}), "text/html");
                                      s.serve("/a", feed("A"));
                                    },
                                    "/", 0, 0, "/a", ""},
                      DiscoveryCase{"PageWithSeveralFeeds",
                                    [](FeedServer& s) {
                                      s.serve("/", page({"/a", "/b", "/c"}), "text/html");
                                    },
                                    "/", 3, 1, "/b", ""},
                      DiscoveryCase{"PageWithNone",
                                    [](FeedServer& s) { s.serve("/", page({}), "text/html"); }, "/",
                                    0, 0, "", "La página no anuncia ningún canal de noticias"},
                      DiscoveryCase{"NotFound", [](FeedServer&) {}, "/gone", 0, 0, "",
                                    "No se ha podido comprobar la dirección: No encontrado (HTTP "
                                    "404)\nPulse Aceptar otra vez "
                                    "para guardarla tal como está."}),
    [](const ::testing::TestParamInfo<DiscoveryCase>& info) { return info.param.name; });

TEST_F(AddressCheckInDialog, FailedLookKeepsTheAddressOnASecondAccept) {
  accept(server.url("/gone"));
  ASSERT_TRUE(checked());
  ASSERT_EQ(messages.size(), 1);
  dialog.acceptData();  // as typed, not looked at again
  EXPECT_FALSE(dialog.checking());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.strURL, server.url("/gone"));
  EXPECT_EQ(dialog.strName, "") << "the name may stay empty";
  EXPECT_EQ(server.requestCount("/gone"), 1);
}

TEST_F(AddressCheckInDialog, SlowLookIsCancelledAndTheDialogStaysUsable) {
  server.hold("/slow");
  server.serve("/slow", page({"/a"}), "text/html");
  accept(server.url("/slow"));
  ASSERT_TRUE(WindowFixture::waitFor([&] { return server.requestCount("/slow") == 1; }));
  EXPECT_TRUE(dialog.checking());
  EXPECT_FALSE(dialog.findChild<QLineEdit*>("txtURL")->isEnabled());

  dialog.findChild<QPushButton*>("cmdCancel")->click();  // stops the look only
  EXPECT_FALSE(dialog.checking());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.blnCancel);
  EXPECT_TRUE(dialog.findChild<QLineEdit*>("txtURL")->isEnabled());
  EXPECT_FALSE(dialog.checkLabel()->isVisible());
  server.release();

  // Another address goes through as usual; the stopped look never comes back.
  server.serve("/feed", feed("F"));
  accept(server.url("/feed"));
  ASSERT_TRUE(checked());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.strURL, server.url("/feed"));
  EXPECT_TRUE(messages.isEmpty());
}

struct DecodeCase {
  const char* name;
  std::function<std::string()> bytes;
};

class SiteIconFormats : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(SiteIconFormats, DecodeToASquareOfTheSiteColour) {
  QImage image = decodeSiteIcon(GetParam().bytes(), 32);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(32, 32));
  const QColor middle = image.pixelColor(16, 16);
  EXPECT_GT(middle.red(), 200);
  EXPECT_LT(middle.green(), 60);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SiteIconFormats,
    ::testing::Values(DecodeCase{"Png", [] { return encoded(solid(Qt::red), "PNG"); }},
                      DecodeCase{"Ico", [] { return encoded(solid(Qt::red), "ICO"); }},
                      DecodeCase{"Jpeg", [] { return encoded(solid(Qt::red), "JPEG"); }},
                      DecodeCase{"Gif",
                                 [] {  // one red pixel: Qt reads GIF but does not write it
                                   return std::string(
                                       "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                       35);
                                 }},
                      DecodeCase{
                          "Svg",
                          [] {
                            return std::string(
                                "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                                "<rect width='10' height='10' fill='#ff0000'/></svg>");
                          }}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(SiteIconFormats, RefusesWhatIsNoPicture) {
  EXPECT_TRUE(decodeSiteIcon("<html><body>Not found</body></html>").isNull());
  EXPECT_TRUE(decodeSiteIcon(std::string("\x89PNG\r\n\x1a\n", 8) + "broken").isNull());
  // Pictures that could take far more memory than an icon: compressed SVG,
  // which can unfold without bound, and an SVG of megabytes.
  const QByteArray svg(
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
      "<rect width='10' height='10' fill='#ff0000'/></svg>");
  ASSERT_FALSE(decodeSiteIcon(svg.toStdString()).isNull());
  const QByteArray svgz = QByteArray::fromHex(  // the same SVG, gzip-compressed
      "1f8b0800000000000203258c4b0a80300c05af1270919d89ba93b60bafa2fd41fda0c1787c2bc22c1ec363cc"
      "754778d6b25d1693c83112a96aab43bb9f917a66a6fa40b8b3d7697f2c3230741fe8cce96701cd8b248b5540"
      "f23926f977c8a5586c42a8094672e6ebb81751b6f1246f000000");
  EXPECT_TRUE(decodeSiteIcon(svgz.toStdString()).isNull());
  QByteArray big = svg;
  big.insert(big.indexOf("<rect"), "<!--" + QByteArray(600 * 1024, ' ') + "-->");
  EXPECT_TRUE(decodeSiteIcon(big.toStdString()).isNull());
}

// The window: a channel added by its site's address, without a title.
TEST(AddChannelInWindow, TakesTheFeedTitleAndTheSiteIcon) {
  FeedServer server;
  server.serve("/", page({"/news.xml"}, "<link rel='icon' href='/red.png'>"), "text/html");
  server.serve("/news.xml", feed("Site News", server.url("/")));
  server.serve("/red.png", encoded(solid(Qt::red), "PNG"), "image/png");
  WindowFixture f;
  f.siteIcons = true;
  f.addressChecks = true;
  f.writeProject("");
  frmMain& w = f.start();
  w.setDialogRunner([&](PropertyDialog& dialog) {
    dialog.show();
    dialog.findChild<QLineEdit*>("txtURL")->setText(QString::fromStdString(server.url("/")));
    dialog.acceptData();
    EXPECT_TRUE(WindowFixture::waitFor([&] { return !dialog.isVisible(); }));
  });
  w.newRSS();
  ASSERT_EQ(projectTopCount(w.tree()), 1);
  const std::string key = ProjectTree::keyOf(projectTop(w.tree(), 0));
  clsItem* item = w.project()->objColItems.Search(key);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->strURL, server.url("/news.xml"));

  ASSERT_TRUE(
      f.waitFor([&] { return f.idle() && !w.siteIcons()->busy() && w.siteIcons()->iconOf(key); }));
  EXPECT_EQ(item->strTitle, "Site News");
  EXPECT_NE(test::readFile(f.dir / "Data/Velmora.xml").find("Site News"), std::string::npos)
      << "the title was saved";
  EXPECT_EQ(f.treeLines(), QStringList{"Site News (1)|5"});
  EXPECT_TRUE(std::filesystem::exists(item->iconPath()));

  // The site's red picture, with the blue mark of new news in its corner.
  const QImage shown = projectTop(w.tree(), 0)->icon(0).pixmap(16, 16).toImage();
  EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(12, 12), QColor(0, 0, 255));
}

// An address from the command line: the dialog opens with it and looks at it
// as at a typed one, so a site's page gives its feed.
TEST(AddChannelInWindow, AnAddressFromOutsideIsLookedAt) {
  FeedServer server;
  server.serve("/", page({"/news.xml"}), "text/html");
  server.serve("/news.xml", feed("Site News", server.url("/")));
  WindowFixture f;
  f.addressChecks = true;
  f.writeProject("");
  frmMain& w = f.start();
  QString opened;
  w.setDialogRunner([&](PropertyDialog& dialog) {
    dialog.show();
    opened = dialog.findChild<QLineEdit*>("txtURL")->text();
    dialog.acceptData();
    EXPECT_TRUE(WindowFixture::waitFor([&] { return !dialog.isVisible(); }));
  });
  w.newChannelAt(server.url("/"));
  EXPECT_EQ(opened.toStdString(), server.url("/"));
  ASSERT_EQ(projectTopCount(w.tree()), 1);
  const clsItem* item =
      w.project()->objColItems.Search(ProjectTree::keyOf(projectTop(w.tree(), 0)));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->strURL, server.url("/news.xml"));
}

}  // namespace
}  // namespace zp
