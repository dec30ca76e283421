// What the reading pane agrees to show.
#include <gtest/gtest.h>

#include "base/DataLocations.h"
#include "mainwindow/NewsPageScheme.h"
#include "mainwindow/ReadingPane.h"

namespace zp {
namespace {

TEST(ReadingPane, OnlyWebAddressesAndTheNewsPage) {
  setProgramFolder("/opt/zp");
  const struct {
    const char* url;
    bool allowed;
    const char* file;  // what the news page scheme serves for it
  } cases[] = {
      {"http://example.org/a", true, ""},
      {"HTTPS://example.org/a", true, ""},
      {"about:blank", true, ""},
      {"zorvik:tempRSS.html", true, "/opt/zp/tempRSS.html"},
      {"zorvik:Images/newFeedItem.gif", true, "/opt/zp/Images/newFeedItem.gif"},
      {"zorvik:Images/../Data/Velmora.xml", false, ""},
      {"zorvik:Images/sub/x.gif", false, ""},
      {"zorvik:Data/Velmora.xml", false, ""},
      {"file:///etc/passwd", false, ""},
      {"file:///opt/zp/tempRSS.html", false, ""},
      {"javascript:alert(1)", false, ""},
      {"data:text/html,<script>alert(1)</script>", false, ""},
      {"mailto:a@b.c", false, ""},
      {"ftp://example.org/", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isAllowedPaneUrl(QUrl(c.url)), c.allowed) << c.url;
    EXPECT_EQ(NewsPageScheme::fileFor(QUrl(c.url)).toStdString(), c.file) << c.url;
  }
}

// A dark desktop gets dark news pages; the sandbox goes only for root, and
// flags the user gave stay.
TEST(ReadingPane, WebEngineFlagsFollowTheDesktop) {
  QPalette light, dark;
  light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
  dark.setColor(QPalette::Window, QColor(0x2A, 0x2A, 0x2A));
  const struct {
    const char* name;
    const char* given;
    bool givenSet, darkDesktop, root;
    const char* flags;
  } cases[] = {
      {"light user", "", false, false, false, ""},
      {"light root", "", false, false, true, "--no-sandbox"},
      {"dark user", "", false, true, false, "--force-dark-mode"},
      {"dark root", "", false, true, true, "--no-sandbox --force-dark-mode"},
      {"root with own flags", "--disable-gpu", true, false, true, "--disable-gpu"},
      {"dark, said already", "--force-dark-mode", true, true, false, "--force-dark-mode"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(webEngineFlags(c.given, c.givenSet, c.darkDesktop ? dark : light, c.root),
              QByteArray(c.flags))
        << c.name;
}

TEST(ReadingPane, NavigateRefusesOtherSchemesAndMapsTheNewsPageFile) {
  setProgramFolder("/opt/zp");
  ReadingPane pane;
  pane.navigate("file:///etc/passwd");
  EXPECT_TRUE(pane.requestedUrl().isEmpty());
  pane.navigate("/opt/zp/tempRSS.html");
  EXPECT_EQ(pane.requestedUrl(), NewsPageScheme::newsPageUrl());
  pane.navigate("  http://example.org/news  ");
  EXPECT_EQ(pane.requestedUrl().toString(), "http://example.org/news");
}

}  // namespace
}  // namespace zp
