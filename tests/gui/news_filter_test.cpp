// The news list's views: the query over captions, descriptions and channels, "only
// new", the orders, how the list's positions follow a view, and news dates
// read and shown in a given locale and time zone. Plain logic over the list
// model, no window.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>
#include <string>
#include <vector>

#include "controls/newslist/ItemList.h"
#include "controls/newslist/ListFilter.h"
#include "controls/newslist/ListMultipleModel.h"
#include "controls/newslist/NewsDate.h"

namespace zp {
namespace {

constexpr int kNew = 1, kRead = 2;

struct Row {
  const char* caption;
  const char* date;
  const char* description;
  int picture;
};

// Rows keyed by their caption.
void fill(ListMultipleModel& model, const std::vector<Row>& rows) {
  model.Clear();
  for (const Row& r : rows)
    model.Add(r.caption, r.date, r.description, false, "", r.picture, r.caption);
}

// The captions of the rows shown, in the order shown.
std::string shown(ListMultipleModel& model) {
  std::string out;
  for (int i = 0; i <= model.Count(); ++i)
    out += (out.empty() ? "" : ",") + model.Item(i)->Caption();
  return out;
}

// Applies the filter, making the search texts first when it needs them.
void applyWithTexts(ListFilter& filter, ListMultipleModel& model) {
  if (!filter.apply(model)) {
    filter.takeSearchTexts(ListFilter::buildSearchTexts(ListFilter::searchSource(model)));
    ASSERT_TRUE(filter.apply(model));
  }
}

const std::vector<Row> kNews = {
    {"Été à Paris", "Tue, 15 Dec 2026 09:00:00 GMT", "Les terrasses", kNew},
    {"Rust 2.0", "2026-12-16T08:00:00+01:00", "A language & its tools <T>", kRead},
    {"Weather", "soon", "Rain été and wind", kNew},
    {"budget talks", "Mon, 14 Dec 2026 23:30:00 EST", "", kRead},
    {"Apples", "", "Fruit of the season", kNew},
};

TEST(NewsFilter, WordsMatchCaptionOrDescriptionAsRead) {
  const struct {
    const char* text;
    const char* expected;  // in feed order
  } cases[] = {
      {"", "Été à Paris,Rust 2.0,Weather,budget talks,Apples"},
      {"été", "Été à Paris,Weather"},  // case folded
      {"ÉTÉ   paris", "Été à Paris"},  // every word, in any order
      {"terrasses", "Été à Paris"},
      {"&", "Été à Paris,Rust 2.0,Weather,budget talks,Apples"},  // no word: no filter
      {"<t>", "Rust 2.0"},  // plain text: what looks like markup is text
      {"BUDGET", "budget talks"},
      {"paris les", "Été à Paris"},  // caption and description together
      {"parisles", ""},              // but no word across them
      {"season fruit apples", "Apples"},
      {"nothing", ""},
      {"ete", "Été à Paris,Weather"},  // accents folded
      {"par", "Été à Paris"},          // the start of a word, as typed
      {"été -rain", "Été à Paris"},    // without a word
      {"title:été", "Été à Paris"},    // in the caption only
      {"\"fruit of\"", "Apples"},      // a phrase
      {"\"of fruit\"", ""},            // in its order
      {"s", ""},                       // one letter: only a whole word
  };
  ListMultipleModel model;
  fill(model, kNews);
  ListFilter filter(kNew);
  filter.setOrder(ListOrder::Feed);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    filter.setText(c.text);
    applyWithTexts(filter, model);
    EXPECT_EQ(shown(model), c.expected);
  }
}

TEST(NewsFilter, OnlyNewAndOrders) {
  const struct {
    ListOrder order;
    bool onlyNew;
    const char* expected;
  } cases[] = {
      // 16 Dec 07:00 UTC, 15 Dec 09:00 UTC, 15 Dec 04:30 UTC; then the unreadable, in feed order.
      {ListOrder::NewestFirst, false, "Rust 2.0,Été à Paris,budget talks,Weather,Apples"},
      {ListOrder::OldestFirst, false, "budget talks,Été à Paris,Rust 2.0,Weather,Apples"},
      {ListOrder::Title, false, "Apples,budget talks,Été à Paris,Rust 2.0,Weather"},
      {ListOrder::Feed, false, "Été à Paris,Rust 2.0,Weather,budget talks,Apples"},
      {ListOrder::NewestFirst, true, "Été à Paris,Weather,Apples"},
      {ListOrder::Feed, true, "Été à Paris,Weather,Apples"},
  };
  ListMultipleModel model;
  fill(model, kNews);
  ListFilter filter(kNew);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.order) * 10 + c.onlyNew);
    filter.setOrder(c.order);
    filter.setOnlyNew(c.onlyNew);
    ASSERT_TRUE(filter.apply(model));  // no words: no search texts needed
    EXPECT_EQ(shown(model), c.expected);
  }
  // A row marked read stays in an "only new" view until it is applied again.
  model.setIcon("Weather", kRead);
  EXPECT_EQ(shown(model), "Été à Paris,Weather,Apples");
  ASSERT_TRUE(filter.apply(model));
  EXPECT_EQ(shown(model), "Été à Paris,Apples");
}

TEST(NewsFilter, SearchTextsMustFitTheRowsAsTheyAre) {
  ListMultipleModel model;
  fill(model, kNews);
  ListFilter filter(kNew);
  filter.setText("weather");
  EXPECT_FALSE(filter.apply(model));
  EXPECT_FALSE(model.hasView()) << "the list stays as it was while the texts are made";
  SearchTexts texts = ListFilter::buildSearchTexts(ListFilter::searchSource(model));
  fill(model, kNews);  // filled again meanwhile: those texts are stale
  filter.takeSearchTexts(texts);
  EXPECT_FALSE(filter.searchTextsReady(model));
  EXPECT_FALSE(filter.apply(model));
  applyWithTexts(filter, model);
  EXPECT_EQ(shown(model), "Weather");
  model.Add("Weather report", "", "", false, "", kNew, "added");  // an added row needs its text
  EXPECT_FALSE(filter.searchTextsReady(model));
  applyWithTexts(filter, model);
  EXPECT_EQ(shown(model), "Weather,Weather report");
}

TEST(NewsListView, PositionsFollowTheViewAndKeysReachEveryRow) {
  ListMultipleModel model;
  model.setInnerSize(6000, 1665);  // two whole rows fit
  fill(model, {{"a", "", "", kNew}, {"b", "", "", kNew}, {"c", "", "", kNew}, {"d", "", "", kNew}});
  model.setSelectedIndex(1);  // b
  model.setView({3, 1, 0});   // d, b, a; c hidden
  EXPECT_EQ(shown(model), "d,b,a");
  EXPECT_EQ(model.Count(), 2);
  EXPECT_EQ(model.SelectedIndex(), 1);
  EXPECT_EQ(model.indexOfKey("a"), 2);
  EXPECT_EQ(model.indexOfKey("c"), -1);
  model.setCaption("c", "c2");  // a hidden row is still reached by its key
  EXPECT_EQ(model.Caption("c"), "c2");
  EXPECT_FALSE(model.Item(3));
  EXPECT_EQ(model.rowAt(10, 10), 0);
  model.setSelectedIndex(2);
  EXPECT_TRUE(model.Selected("a"));
  EXPECT_FALSE(model.Selected("b"));
  // The scroll bar spans the view; bringing a row into view scrolls the least.
  EXPECT_EQ(model.scrollBar().Max, 2);
  model.ensureVisible(2);
  EXPECT_EQ(model.scrollBar().Value, 1);
  model.ensureVisible(1);
  EXPECT_EQ(model.scrollBar().Value, 1);
  model.ensureVisible(0);
  EXPECT_EQ(model.scrollBar().Value, 0);
  // A row added under a view shows last; an empty view shows nothing.
  model.Add("e", "", "", false, "", kNew, "e");
  EXPECT_EQ(shown(model), "d,b,a,e");
  model.setView({});
  EXPECT_EQ(model.Count(), -1);
  EXPECT_EQ(model.SelectedIndex(), -1);
  model.clearView();
  EXPECT_EQ(shown(model), "a,b,c2,d,e");
  EXPECT_EQ(model.SelectedIndex(), 0);
  model.setView({4});
  model.Clear();  // drops the view
  EXPECT_FALSE(model.hasView());
  EXPECT_EQ(model.Count(), -1);
}

TEST(NewsDate, ShownInTheLocaleAndZoneGiven) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const QTimeZone berlin("Europe/Berlin");
  const QTimeZone newYork("America/New_York");
  ASSERT_TRUE(berlin.isValid() && newYork.isValid());
  EXPECT_EQ(newsDateText("Tue, 15 Dec 2026 09:00:00 GMT", german, berlin), "15.12.26 10:00");
  EXPECT_EQ(newsDateText("2026-12-15T09:00:00Z", german, newYork), "15.12.26 04:00");
  EXPECT_EQ(newsDateText("sáb, 16 dic 2023 14:02:33 GMT", german, berlin), "16.12.23 15:02");
  EXPECT_EQ(newsDateText("sometime soon", german, berlin), "");  // a row shows no date
}

}  // namespace
}  // namespace zp
