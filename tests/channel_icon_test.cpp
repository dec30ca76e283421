// A channel's site icon: found through the site page's icon link or the
// origin's /favicon.ico, refused when too large or not a picture, kept beside
// the cache file, and looked for again no sooner than a day after a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "project/ChannelIcon.h"
#include "project/clsItem.h"
#include "support/FeedServer.h"

namespace zp {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;
using test::FeedServer;

// Picture bytes served as an icon in the cases below; the length is spelled out as for kIco, so
// every byte given is kept.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";
// The leading zero bytes are why the length 6 is given: the plain const char* constructor would
// stop at the first zero, and the constant would come out as just "picture".
const std::string kIco = std::string("\0\0\1\0\1\0", 6) + "picture";
// A site page whose head names no icon, so a look has to fall back to the origin's /favicon.ico.
const std::string kPage = "<html><head><title>Site</title></head><body>Hello</body></html>";

// A site page whose head names href as its icon; href may be absolute ("/img/site.png") or
// relative ("gone.png"), resolved against the page.
std::string pageNaming(const std::string& href) {
  return "<html><head><link rel='shortcut icon' href='" + href + "'></head><body></body></html>";
}

class ChannelIconLook : public ::testing::Test {
 protected:
  // Each test gets its own program folder, with the RSS folder the cache and side files are
  // written in.
  void SetUp() override {
    std::filesystem::create_directories(dir / "RSS");
    setProgramFolder(dir.str());
    // The feed names the site it belongs to: the server's root.
    server.serve("/feed", "<rss version='2.0'><channel><title>T</title><link>" + server.url("/") +
                              "</link><item><title>a</title><link>http://n/a</link></item>"
                              "</channel></rss>");
    // The item is made a channel whose feed is served here; the channel's link in that feed is the
    // server's root, which is where the icon is looked for.
    item.intType = kChannel;
    item.strKey = "RSS1";
    item.strURL = server.url("/feed");
    ASSERT_TRUE(item.Load(true));  // the first fetch: a cache file and a side file
    // The loaded news are dropped and the load's requests taken away, so later checks see only the
    // requests an icon look makes.
    item.Clear();
    server.takeRequests();
  }
  // Replaces the look's clock with the fixture's now, so a test moves time by changing now instead
  // of waiting.
  IconOutcome look() {
    IconLookOptions options;
    options.now = [this] { return now; };
    return channelIcon(particularsOf(item), options);
  }
  // A channel with no side file reads as a default ChannelState, so the checks below need no
  // optional handling.
  ChannelState state() { return item.readState().value_or(ChannelState{}); }
  // Whole seconds since the epoch, the unit iconChecked is stored in; fractions are cut off by
  // duration_cast.
  long long seconds(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
  }

  test::TempDir dir;
  FeedServer server;
  clsItem item;
  // A fixed start far from the epoch; tests step it forward by hand, as in now += 23h.
  Clock::time_point now = Clock::time_point{} + 20'000h;
};

struct IconCase {
  const char* name;
  std::function<void(FeedServer&)> serve;
  const char* from;  // the path the icon came from; "" when none is found
  Failure failure;   // why none was found
};

// Runs every IconCase on a fresh ChannelIconLook fixture.
class IconSources : public ChannelIconLook, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconSources, FindOrRefuse) {
  const IconCase& c = GetParam();
  // The case serves its site files before the one look, on top of the feed served in SetUp.
  c.serve(server);
  IconOutcome outcome = look();
  // A case with an empty from expects no icon at all: no address, no bytes, no icon file.
  const bool found = *c.from != '\0';
  EXPECT_TRUE(outcome.looked);
  // A found icon's address is the full server address of its path, e.g.
  // server.url("/img/site.png").
  EXPECT_EQ(outcome.address, found ? server.url(c.from) : "");
  EXPECT_EQ(outcome.bytes.empty(), !found);
  EXPECT_EQ(outcome.status.failure(), c.failure);
  EXPECT_EQ(fileExists(item.iconPath()), found);
  if (found) {
    // The kept file holds exactly the bytes the look returned.
    EXPECT_EQ(test::readFile(item.iconPath()), outcome.bytes);
  }
  EXPECT_EQ(state().iconFound, found);
  // iconChecked is written as now whether or not an icon was found; it is what keeps the next look
  // a day away after a failure.
  EXPECT_EQ(state().iconChecked, seconds(now));
  // The side file still describes the cache file, counts and all.
  EXPECT_TRUE(state().describes(item.localPath()));
  EXPECT_EQ(state().count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconSources,
    ::testing::Values(IconCase{"IconLinkOfTheSitePage",
                               [](FeedServer& s) {
                                 // The page's icon link is taken over /favicon.ico, even though
                                 // both are served.
                                 s.serve("/", pageNaming("/img/site.png"), "text/html");
                                 s.serve("/img/site.png", kPng, "image/png");
                                 s.serve("/favicon.ico", kIco, "image/x-icon");
                               },
                               "/img/site.png", Failure::none},
                      IconCase{"FaviconWhenThePageNamesNone",
                               [](FeedServer& s) {
                                 s.serve("/", kPage, "text/html");
                                 s.serve("/favicon.ico", kIco, "image/x-icon");
                               },
                               "/favicon.ico", Failure::none},
                      IconCase{"FaviconWhenTheNamedIconIsMissing",
                               [](FeedServer& s) {
                                 // "gone.png" is never served, so its failure leads on to
                                 // /favicon.ico, which is then kept.
                                 s.serve("/", pageNaming("gone.png"), "text/html");
                                 s.serve("/favicon.ico", kIco, "image/x-icon");
                               },
                               "/favicon.ico", Failure::none},
                      IconCase{"TooLarge",
                               [](FeedServer& s) {
                                 s.serve("/", kPage, "text/html");
                                 // The body starts like a picture but is 8 + kMaxIconBytes bytes
                                 // long, so only its size refuses it.
                                 s.serve("/favicon.ico", kPng + std::string(kMaxIconBytes, 'x'),
                                         "image/png");
                               },
                               "", Failure::tooLarge},
                      IconCase{"NotAPicture",
                               [](FeedServer& s) {
                                 s.serve("/", kPage, "text/html");
                                 // Served with text/html where a picture is expected, the body is
                                 // refused as content, not as an HTTP failure.
                                 s.serve("/favicon.ico", kPage, "text/html");  // a soft 404
                               },
                               "", Failure::contentError},
                      IconCase{"NoSiteAnswers", [](FeedServer&) {}, "", Failure::httpStatus}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return info.param.name; });

TEST_F(ChannelIconLook, LookedForAgainNoSoonerThanADayAfterAFailure) {
  server.serve("/", kPage, "text/html");
  // The page names no icon and /favicon.ico is not served, so this look fails and records now as
  // its time.
  EXPECT_TRUE(look().looked);  // nothing found
  EXPECT_FALSE(server.takeRequests().empty());

  // 23 hours after the failure the look is not yet due and sends no request at all.
  now += 23h;
  EXPECT_FALSE(look().looked);
  EXPECT_TRUE(server.takeRequests().empty()) << "no site is asked within the day";

  server.serve("/favicon.ico", kIco, "image/x-icon");
  // Exactly 24 hours after the failure the look is due again, and this time the favicon is there.
  now += 1h;
  IconOutcome found = look();
  EXPECT_TRUE(found.looked);
  EXPECT_EQ(found.bytes, kIco);
  server.takeRequests();

  // Found: kept, read from its file from now on, whatever the time.
  now += 72h;
  // 72 hours on, the kept icon is read from its file: looked stays false and no request is sent.
  IconOutcome kept = look();
  EXPECT_FALSE(kept.looked);
  EXPECT_EQ(kept.bytes, kIco);
  EXPECT_TRUE(server.takeRequests().empty());

  // A kept icon that is gone is looked for again at once.
  deleteFile(item.iconPath());
  // With its file gone, the next look happens whatever the time since the last one.
  EXPECT_TRUE(look().looked);
}

// iconLookDue takes the side file's state, whether the kept icon file is there, and the present
// time; the cases pin the one-day boundary to the second.
TEST(IconLookDue, ByTheSideFile) {
  const Clock::time_point t = Clock::time_point{} + 20'000h;
  // Builds a side file that records a look at when, with or without a found icon.
  auto at = [](Clock::time_point when, bool found) {
    ChannelState s;
    s.iconChecked =
        std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    s.iconFound = found;
    return std::optional<ChannelState>(std::move(s));
  };
  EXPECT_TRUE(iconLookDue(std::nullopt, false, t)) << "no side file";
  // A side file without icon fields reads as never having looked.
  EXPECT_TRUE(iconLookDue(ChannelState{}, false, t)) << "a side file of before icons";
  EXPECT_FALSE(iconLookDue(at(t, false), false, t + 24h - 1s));
  EXPECT_TRUE(iconLookDue(at(t, false), false, t + 24h));
  // A look recorded in the future, as after the clock is set back, does not block a look now.
  EXPECT_TRUE(iconLookDue(at(t, false), false, t - 24h)) << "a clock set back";
  EXPECT_FALSE(iconLookDue(at(t, true), true, t + 1000h));
  // A side file that says found, while the icon file is not there, makes a look due at once.
  EXPECT_TRUE(iconLookDue(at(t, true), false, t)) << "the kept icon is gone";
}

// The favicon sits at the origin: scheme, host and port are kept, while path and query are
// dropped; any scheme but http and https gives "".
TEST(FaviconAddress, IsAtTheOriginOfWebAddressesOnly) {
  EXPECT_EQ(faviconAddress("https://example.org:8443/blog/index.html?x=1"),
            "https://example.org:8443/favicon.ico");
  EXPECT_EQ(faviconAddress("http://example.org"), "http://example.org/favicon.ico");
  EXPECT_EQ(faviconAddress("file:///home/me/feed.xml"), "");
  EXPECT_EQ(faviconAddress("ftp://example.org/"), "");
}

}  // namespace
}  // namespace zp
