// What the reading pane agrees to show.
#include <gtest/gtest.h>

#include "base/DataLocations.h"
#include "mainwindow/NewsPageScheme.h"
#include "mainwindow/ReadingPane.h"

namespace zp {
namespace {

TEST(ReadingPane, OnlyWebAddressesAndTheNewsPage) {
  // News page files are resolved under this folder, as the expected paths below show.
  setProgramFolder("/opt/zp");
  const struct {
    const char* url;
    bool allowed;
    // An empty string means the news page scheme serves no file for that address.
    const char* file;  // what the news page scheme serves for it
  } cases[] = {
      {"http://example.org/a", true, ""},
      {"HTTPS://example.org/a", true, ""},
      {"about:blank", true, ""},
      {"zorvik:tempRSS.html", true, "/opt/zp/tempRSS.html"},
      {"zorvik:Images/newFeedItem.gif", true, "/opt/zp/Images/newFeedItem.gif"},
      {"zorvik:tempRSS.html?page=2", true, ""},  // made when asked for, from no file
      {"zorvik:tempRSS.html?page=0", false, ""},
      {"zorvik:tempRSS.html?page=2&x=1", false, ""},
      {"zorvik:Images/newFeedItem.gif?page=2", false, ""},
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
    // Each address is checked twice: whether the pane allows it, and which file the news page
    // scheme maps it to.
    EXPECT_EQ(isAllowedPaneUrl(QUrl(c.url)), c.allowed) << c.url;
    EXPECT_EQ(NewsPageScheme::fileFor(QUrl(c.url)).toStdString(), c.file) << c.url;
  }
}

// A dark desktop gets dark news pages; the sandbox goes only for root, and
// flags the user gave stay; one renderer serves the pane, and without a GPU
// the engine's GPU side is off.
TEST(ReadingPane, WebEngineFlagsFollowTheDesktop) {
  QPalette light, dark;
  // The palette's Window colour is the only difference between the light and the dark desktop
  // given to webEngineFlags.
  light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
  dark.setColor(QPalette::Window, QColor(0x2A, 0x2A, 0x2A));
  // Appended to the given flags unless they set their own renderer limit.
  const QByteArray one = "--renderer-process-limit=1";
  const struct {
    const char* name;
    const char* given;
    bool givenSet, darkDesktop, root, gpu;
    QByteArray flags;
  } cases[] = {
      {"light user", "", false, false, false, true, one},
      {"light root", "", false, false, true, true, "--no-sandbox " + one},
      {"dark user", "", false, true, false, true, "--force-dark-mode " + one},
      {"dark root", "", false, true, true, true, "--no-sandbox --force-dark-mode " + one},
      {"root with own flags", "--disable-gpu", true, false, true, true, "--disable-gpu " + one},
      {"dark, said already", "--force-dark-mode", true, true, false, true,
       "--force-dark-mode " + one},
      {"no GPU", "", false, false, false, false, one + " --disable-gpu"},
      {"no GPU, said already", "--disable-gpu", true, false, false, false, "--disable-gpu " + one},
      {"own renderer limit", "--renderer-process-limit=3", true, false, false, true,
       "--renderer-process-limit=3"},
  };
  // The arguments are the given flags, whether they were set, the palette, whether running as
  // root, and whether a GPU is available.
  for (const auto& c : cases)
    EXPECT_EQ(webEngineFlags(c.given, c.givenSet, c.darkDesktop ? dark : light, c.root, c.gpu),
              c.flags)
        << c.name;
}

TEST(ReadingPane, OnlyAPlatformThatDrawsCanLendTheEngineAGpu) {
  // None of these platforms counts as having a GPU.
  for (const char* platform : {"offscreen", "minimal", "vnc"})
    EXPECT_FALSE(platformHasGpu(platform)) << platform;
}

TEST(ReadingPane, NavigateRefusesOtherSchemesAndMapsTheNewsPageFile) {
  setProgramFolder("/opt/zp");
  ReadingPane pane;
  // A refused address leaves requestedUrl empty.
  pane.navigate("file:///etc/passwd");
  EXPECT_TRUE(pane.requestedUrl().isEmpty());
  // The news page's file path is turned into the scheme's own address.
  pane.navigate("/opt/zp/tempRSS.html");
  EXPECT_EQ(pane.requestedUrl(), NewsPageScheme::newsPageUrl());
  // Surrounding spaces are trimmed before the address is checked.
  pane.navigate("  http://example.org/news  ");
  EXPECT_EQ(pane.requestedUrl().toString(), "http://example.org/news");
}

}  // namespace
}  // namespace zp
