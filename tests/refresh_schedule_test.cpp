// The refresh schedule with a clock of the test's own: when each channel is
// due after good and failed refreshes, what the feed and the server ask for,
// and what survives a restart.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "feed/FeedInterval.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "project/RefreshSchedule.h"
#include "project/clsItem.h"
#include "retrieval/HttpFreshness.h"

namespace zp {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using Time = RefreshSchedule::Time;

// A fixed instant that every case counts from, so expected times are plain offsets and nothing
// depends on the real clock.
const Time t0{seconds(1'700'000'000)};
constexpr const char* kKey = "RSS1";
constexpr const char* kAddress = "https://example.org/feed.xml";
// The channel setting for no automatic refresh. Cases using it expect no next due time, not even
// thirty days on.
constexpr int kNever = clsItem::kRefreshNever;

// One refresh that ended at `at` (seconds after t0), handed over at `started`
// when that is given.
struct Step {
  int at = 0;
  Status status = {};
  // -1 means the feed told nothing this time. The cases show that -1 keeps an earlier feed
  // interval, while 0 (a feed without one) drops it. After a feed asked for 120 minutes, -1 next
  // waits two hours and 0 waits the 30-minute default.
  int feedMinutes = -1;
  const char* cacheControl = "";
  const char* retryAfter = "";
  // When set, the schedule hears of the hand-over first. The case with 0 here and an end at 40 s
  // still expects t0 plus 30 minutes, so the interval runs from the hand-over.
  std::optional<int> started = std::nullopt;
};

// A successful refresh. feedMinutes 0 stands for a feed that gives no interval, and an empty
// Cache-Control adds none.
Step good(int at, int feedMinutes = 0, const char* cacheControl = "") {
  return {at, Status::ok(), feedMinutes, cacheControl};
}
// Without an HTTP status the failure is a refusal with no answer. feedMinutes stays -1 since no
// feed was read. Retry-After is passed through, and the cases show it obeyed for 429 and 503 only.
Step failed(int at, long httpStatus = 0, const char* retryAfter = "") {
  Status why = httpStatus ? Status(Failure::httpStatus, httpStatus) : Status(Failure::refused);
  return {at, why, -1, "", retryAfter};
}

struct ScheduleCase {
  const char* name;
  // 0 follows the schedule's default, which the cases show as 30 minutes. A longer own value wins
  // over a shorter feed interval, while a shorter one still yields to the feed.
  int refreshMinutes;  // the channel's own setting
  std::vector<Step> steps;
  std::optional<seconds> next;  // after t0; none: never automatically
};

// The Retry-After date an hour and a half after t0, as servers write it.
const std::string kDateInNinetyMinutes = "Tue, 14 Nov 2023 23:43:20 GMT";

// Worked numbers: failures at 0, 300 and 900 s show the back-off growing 5, 10 then 20 minutes,
// and by the twelfth failure it has reached its one-day ceiling. A good refresh waits the largest
// of the channel's interval, the feed's interval and the max-age, rounded up to whole minutes (930
// s is 15.5, hence 16). A feed asking for days waits a day at most. Retry-After is never obeyed
// sooner than the back-off or beyond a week.
const ScheduleCase kCases[] = {
    {"NeverRefreshedIsDueAtOnce", 0, {}, seconds(0)},
    {"GoodRefreshWaitsTheUsersInterval", 0, {good(0)}, minutes(30)},
    {"IntervalCountsFromWhenItWasHandedOver", 0, {{40, Status::ok(), 0, "", "", 0}}, minutes(30)},
    {"LongerTtlLengthensIt", 0, {good(0, 60)}, minutes(60)},
    {"ShorterTtlDoesNotShortenIt", 0, {good(0, 10)}, minutes(30)},
    {"LongCacheControlMaxAgeLengthensIt", 0, {good(0, 0, "public, max-age=7200")}, hours(2)},
    {"MaxAgeInPartsOfAMinuteIsRoundedUp", 15, {good(0, 0, "max-age=930")}, minutes(16)},
    {"ShortMaxAgeDoesNotShortenIt", 0, {good(0, 0, "max-age=90")}, minutes(30)},
    {"LargerOfTtlAndMaxAgeCounts", 0, {good(0, 90, "max-age=3600")}, minutes(90)},
    {"FeedAskingForDaysWaitsADayAtMost", 0, {good(0, 3 * 24 * 60)}, hours(24)},
    {"ChannelsOwnShorterInterval", 10, {good(0)}, minutes(10)},
    {"ChannelsOwnIntervalStillYieldsToTheFeed", 10, {good(0, 45)}, minutes(45)},
    {"ChannelsOwnLongerInterval", 90, {good(0, 60)}, minutes(90)},
    {"NotModifiedKeepsTheFeedsInterval",
     0,
     {good(0, 120), good(7200, -1)},
     seconds(7200) + hours(2)},
    {"NewFeedWithoutTtlDropsTheOldOne",
     0,
     {good(0, 120), good(7200, 0)},
     seconds(7200) + minutes(30)},
    {"MaxAgeGoneWithTheNextAnswer",
     0,
     {good(0, 0, "max-age=7200"), good(7200)},
     seconds(7200) + minutes(30)},
    {"FirstFailureRetriesAfterFiveMinutes", 0, {failed(100)}, seconds(100) + minutes(5)},
    {"ThirdFailureWaitsTwentyMinutes",
     0,
     {failed(0), failed(300), failed(900)},
     seconds(900) + minutes(20)},
    {"BackOffStopsAtADay",
     0,
     {failed(0), failed(1), failed(2), failed(3), failed(4), failed(5), failed(6), failed(7),
      failed(8), failed(9), failed(10), failed(11)},
     seconds(11) + hours(24)},
    {"GoodRefreshEndsTheBackOff",
     0,
     {failed(0), failed(300), good(900)},
     seconds(900) + minutes(30)},
    {"TooManyRequestsWithSeconds", 0, {failed(0, 429, "7200")}, hours(2)},
    {"UnavailableWithSeconds", 0, {failed(0, 503, "3600")}, hours(1)},
    {"UnavailableWithADate", 0, {failed(0, 503, kDateInNinetyMinutes.c_str())}, minutes(90)},
    {"TooManyRequestsWithADate", 0, {failed(0, 429, kDateInNinetyMinutes.c_str())}, minutes(90)},
    {"RetryAfterSoonerThanTheBackOffWaitsTheBackOff", 0, {failed(0, 503, "60")}, minutes(5)},
    {"RetryAfterOfAnotherStatusIsNotObeyed", 0, {failed(0, 404, "7200")}, minutes(5)},
    {"UnreadableRetryAfterBacksOff", 0, {failed(0, 429, "soon")}, minutes(5)},
    {"RetryAfterFarOffWaitsAWeekAtMost", 0, {failed(0, 503, "99999999")}, hours(7 * 24)},
    {"NeverAutomaticallyIsNeverDue", kNever, {}, std::nullopt},
    {"NeverAutomaticallyAfterARefresh", kNever, {good(0)}, std::nullopt},
};

class ScheduleTable : public ::testing::TestWithParam<ScheduleCase> {};

// Feeds each step to the schedule in order, then checks the next due time four ways: nextDue at
// the last step, nothing due a second earlier, exactly this channel due at that instant, and
// lastRefresh at the last step's end, failed steps included.
TEST_P(ScheduleTable, ChannelIsDueWhenItShouldBe) {
  const ScheduleCase& c = GetParam();
  RefreshSchedule schedule;
  schedule.sync({{kKey, kAddress, c.refreshMinutes}});
  for (const Step& step : c.steps) {
    // Must come before refreshed(), which then counts the interval from this hand-over instead of
    // from the end.
    if (step.started) schedule.started(kKey, t0 + seconds(*step.started));
    RefreshOutcome outcome;
    outcome.key = kKey;
    outcome.status = step.status;
    outcome.feedMinutes = step.feedMinutes;
    outcome.cacheControl = step.cacheControl;
    outcome.retryAfter = step.retryAfter;
    schedule.refreshed(outcome, t0 + seconds(step.at));
  }
  // With no steps the channel was never refreshed, so t0 serves as now.
  const Time lastStep = t0 + seconds(c.steps.empty() ? 0 : c.steps.back().at);
  if (!c.next) {
    EXPECT_EQ(schedule.nextDue(kKey, lastStep), std::nullopt);
    // Thirty days is far past every cap in the table, so anything due here would mean the channel
    // is refreshed automatically after all.
    EXPECT_TRUE(schedule.due(lastStep + hours(24 * 30)).empty());
    return;
  }
  const Time next = t0 + *c.next;
  EXPECT_EQ(schedule.nextDue(kKey, lastStep), next);
  // A channel due at once, such as one never refreshed, has no earlier second to check.
  if (next > lastStep) {
    EXPECT_TRUE(schedule.due(next - seconds(1)).empty());
  }
  EXPECT_EQ(schedule.due(next), std::vector<std::string>{kKey});
  if (!c.steps.empty()) {
    EXPECT_EQ(schedule.lastRefresh(kKey), lastStep);
  }
}

// Names each instance after its case, so a failure reports the rule it broke.
INSTANTIATE_TEST_SUITE_P(Cases, ScheduleTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves the status at its default, which these tests count as good: RSS7 below is due after its
// 90 feed minutes, not after the five-minute back-off.
RefreshOutcome goodOutcome(const std::string& key, int feedMinutes = 0) {
  RefreshOutcome outcome;
  outcome.key = key;
  outcome.feedMinutes = feedMinutes;
  return outcome;
}

// The default is read when asked, not fixed at refresh time. The same refresh at t0 is due at ten
// minutes, then not yet due at 59 once the default is an hour.
TEST(RefreshSchedule, ChangedDefaultIntervalAppliesAtOnce) {
  RefreshSchedule schedule;
  schedule.sync({{kKey, kAddress, 0}});
  schedule.refreshed(goodOutcome(kKey), t0);
  schedule.setDefaultInterval(minutes(10));
  EXPECT_EQ(schedule.due(t0 + minutes(10)), std::vector<std::string>{kKey});
  schedule.setDefaultInterval(minutes(60));
  EXPECT_TRUE(schedule.due(t0 + minutes(59)).empty());
}

// Each is due 30 minutes after its refresh, so at t0+40 B is ten minutes overdue, C nine and A
// eight, hence B, C, A.
TEST(RefreshSchedule, MostOverdueComesFirst) {
  RefreshSchedule schedule;
  schedule.sync({{"A", "http://a/", 0}, {"B", "http://b/", 0}, {"C", "http://c/", 0}});
  schedule.refreshed(goodOutcome("A"), t0 + minutes(2));
  schedule.refreshed(goodOutcome("B"), t0);
  schedule.refreshed(goodOutcome("C"), t0 + minutes(1));
  EXPECT_EQ(schedule.due(t0 + minutes(40)), (std::vector<std::string>{"B", "C", "A"}));
}

TEST(RefreshSchedule, SurvivesARestartByAddress) {
  RefreshSchedule before;
  before.sync({{"RSS1", "http://a/", 0}, {"RSS2", "http://b/", 0}, {"RSS3", "http://c/", 0}});
  before.refreshed(goodOutcome("RSS1", 90), t0);
  RefreshOutcome busy;
  busy.key = "RSS2";
  busy.status = Status(Failure::httpStatus, 429);
  busy.retryAfter = "3600";
  // A 429 with Retry-After 3600 puts the next try an hour on, beyond the five-minute back-off.
  before.refreshed(busy, t0);
  // The keys of the next run are new; the addresses tell the channels apart.
  RefreshSchedule after;
  ASSERT_TRUE(after.restore(before.toJson()));
  // Saved state is matched by address on sync. RSS7 keeps its 90 feed minutes and RSS8 the
  // Retry-After hour of its 429, while RSS9, with no saved refresh, is due at once.
  after.sync({{"RSS7", "http://a/", 0}, {"RSS8", "http://b/", 0}, {"RSS9", "http://c/", 0}});
  EXPECT_EQ(after.lastRefresh("RSS7"), t0);
  EXPECT_EQ(after.nextDue("RSS7", t0), t0 + minutes(90));
  EXPECT_EQ(after.nextDue("RSS8", t0), t0 + hours(1));
  EXPECT_EQ(after.nextDue("RSS9", t0), t0);  // never refreshed: at once
  // Restored after the project was known, it counts as well.
  RefreshSchedule late;
  late.sync({{"RSS7", "http://a/", 0}});
  // Restoring after sync applies to the channels already known, so the order of the two calls does
  // not change the result.
  ASSERT_TRUE(late.restore(before.toJson()));
  EXPECT_EQ(late.nextDue("RSS7", t0), t0 + minutes(90));
}

TEST(RefreshSchedule, ChangedAddressStartsAfresh) {
  RefreshSchedule schedule;
  schedule.sync({{kKey, kAddress, 0}});
  schedule.refreshed(goodOutcome(kKey), t0);
  // A new address for the same key drops the history, so the channel counts as never refreshed and
  // is due at once.
  schedule.sync({{kKey, "https://example.org/other.xml", 0}});
  EXPECT_EQ(schedule.lastRefresh(kKey), std::nullopt);
  EXPECT_EQ(schedule.due(t0), std::vector<std::string>{kKey});
}

TEST(RefreshSchedule, UnreadableFileLeavesEveryChannelDue) {
  // Empty text, non-JSON, a root that is an array, a channels entry that is a number, and a last
  // time that is not a time: each makes restore fail.
  for (const char* text : {"", "not json", "[1, 2]", R"({"channels": 3})",
                           R"({"channels": {"http://a/": {"last": "yesterday"}}})"}) {
    RefreshSchedule schedule;
    schedule.sync({{kKey, "http://a/", 0}});
    EXPECT_FALSE(schedule.restore(text)) << text;
    // After a failed restore the channel is still due at t0, as though never refreshed.
    EXPECT_EQ(schedule.due(t0), std::vector<std::string>{kKey}) << text;
  }
}

TEST(RefreshSchedule, DeletedChannelIsForgotten) {
  RefreshSchedule schedule;
  schedule.sync({{"A", "http://a/", 0}, {"B", "http://b/", 0}});
  schedule.refreshed(goodOutcome("A"), t0);
  schedule.refreshed(goodOutcome("B"), t0);
  // Syncing without A drops its entry, so the saved JSON no longer names its address while B's
  // stays.
  schedule.sync({{"B", "http://b/", 0}});
  EXPECT_EQ(schedule.toJson().find("http://a/"), std::string::npos);
  EXPECT_NE(schedule.toJson().find("http://b/"), std::string::npos);
}

// --- What the feed and the answer's headers say ------------------------------

struct FeedIntervalCase {
  const char* name;
  const char* channelElements;
  // No value: the feed gives no interval that the reader accepts.
  std::optional<int> minutes;
};

// Worked numbers: the sy frequency divides the period, so hourly twice gives 60/2 = 30 and four
// per day gives 1440/4 = 360. The period is read with spaces trimmed. A TTL and an sy interval
// give the larger, 120 over 60. An unknown period or a non-numeric TTL gives nothing, and the
// elements count by namespace, not by prefix.
constexpr FeedIntervalCase kFeedCases[] = {
    {"None", "", std::nullopt},
    {"Ttl", "<ttl>60</ttl>", 60},
    {"TtlNotANumber", "<ttl>soon</ttl>", std::nullopt},
    {"SyHourlyTwice",
     "<sy:updatePeriod>hourly</sy:updatePeriod><sy:updateFrequency>2</sy:updateFrequency>", 30},
    {"SyDailyAlone", "<sy:updatePeriod> daily </sy:updatePeriod>", 24 * 60},
    {"SyFrequencyAloneIsPerDay", "<sy:updateFrequency>4</sy:updateFrequency>", 6 * 60},
    {"SyWeekly", "<sy:updatePeriod>weekly</sy:updatePeriod>", 7 * 24 * 60},
    {"SyUnknownPeriod", "<sy:updatePeriod>fortnightly</sy:updatePeriod>", std::nullopt},
    {"LargerOfTtlAndSy", "<ttl>120</ttl><sy:updatePeriod>hourly</sy:updatePeriod>", 120},
    {"SyInAnotherNamespaceIsNotRead", "<x:updatePeriod xmlns:x='urn:other'>daily</x:updatePeriod>",
     std::nullopt},
};

class FeedIntervalTable : public ::testing::TestWithParam<FeedIntervalCase> {};

TEST_P(FeedIntervalTable, FeedSaysHowOftenItChanges) {
  // Wraps the case's elements in an RSS 2.0 channel that binds sy to the syndication module's
  // namespace, followed by one item.
  const std::string feed =
      std::string(
          "<rss version='2.0' xmlns:sy='http://purl.org/rss/1.0/modules/syndication/'>"
          "<channel><title>T</title>") +
      GetParam().channelElements + "<item><title>a</title></item></channel></rss>";
  clsRSS rss;
  ASSERT_TRUE(readFeed(feed, rss));
  const std::optional<minutes> interval = feedIntervalOf(rss);
  if (GetParam().minutes)
    EXPECT_EQ(interval, minutes(*GetParam().minutes));
  else
    EXPECT_EQ(interval, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, FeedIntervalTable, ::testing::ValuesIn(kFeedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An RSS 1.0 document keeps its channel apart from the items. Its sy period is read there as well,
// with hourly giving 60.
TEST(FeedInterval, RssOneChannelGivesItToo) {
  clsRSS rss;
  ASSERT_TRUE(readFeed(
      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
      "xmlns='http://purl.org/rss/1.0/' xmlns:sy='http://purl.org/rss/1.0/modules/syndication/'>"
      "<channel><title>T</title><sy:updatePeriod>hourly</sy:updatePeriod></channel>"
      "<item><title>a</title></item></rdf:RDF>",
      rss));
  EXPECT_EQ(feedIntervalOf(rss), minutes(60));
}

// The directive name is matched regardless of case. Spaces around = and a quoted value are
// allowed, and s-maxage is not taken for max-age. A negative, a non-number or no directive gives
// nothing.
TEST(HttpFreshness, MaxAgeOfCacheControl) {
  EXPECT_EQ(maxAgeOf("max-age=300"), seconds(300));
  EXPECT_EQ(maxAgeOf("public, MAX-AGE = 600 , must-revalidate"), seconds(600));
  EXPECT_EQ(maxAgeOf("s-maxage=60, max-age=\"120\""), seconds(120));
  EXPECT_EQ(maxAgeOf("no-cache"), std::nullopt);
  EXPECT_EQ(maxAgeOf("max-age=-5"), std::nullopt);
  EXPECT_EQ(maxAgeOf("max-age=lots"), std::nullopt);
  EXPECT_EQ(maxAgeOf(""), std::nullopt);
}

// A number is seconds added to the given now. The three HTTP date forms all name the same instant
// here, and text that is neither a number nor a date gives nothing.
TEST(HttpFreshness, RetryAfterInSecondsOrAsADate) {
  EXPECT_EQ(retryAfterOf("120", t0), t0 + seconds(120));
  EXPECT_EQ(retryAfterOf(kDateInNinetyMinutes, t0), t0 + minutes(90));
  EXPECT_EQ(retryAfterOf("Tuesday, 14-Nov-23 23:43:20 GMT", t0), t0 + minutes(90));
  EXPECT_EQ(retryAfterOf("Tue Nov 14 23:43:20 2023", t0), t0 + minutes(90));
  EXPECT_EQ(retryAfterOf("later", t0), std::nullopt);
  EXPECT_EQ(retryAfterOf("", t0), std::nullopt);
}

}  // namespace
}  // namespace zp
