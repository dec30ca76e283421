// The news list control: filling it the way a channel's news fill it, and one
// repaint of a full list. Filling should grow linearly with the rows and a
// repaint should draw only the rows in view, whatever the list holds.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "QtBenchMain.h"
#include "controls/newslist/ListMultiple.h"

namespace {

struct NewsRow {
  std::string title, date, description, link, key;
};

std::vector<NewsRow> newsRows(int count) {
  std::vector<NewsRow> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({"Headline number " + n + " of the day", "Mon, 01 Jan 2024 10:00:00 GMT",
                    "A paragraph of news text that runs for a while, so that the row has "
                    "something to wrap; item " +
                        n + ".",
                    "http://example.org/news/" + n, "RSS1\xC2\xACRSSChannel1\xC2\xACRSSItem" + n});
  }
  return rows;
}

// Adds the rows as the news filling does: in one fill, then row,
// bold size 9 caption, red for every other row as if it were new.
void fill(zp::ListMultiple& list, const std::vector<NewsRow>& rows) {
  list.beginFill(rows.size());
  bool isNew = true;
  for (const NewsRow& r : rows) {
    list.Add(r.title, r.date, r.description, false, r.link, isNew ? 1 : 2, r.key);
    list.setCaptionFont(r.key, true, 9);
    if (isNew) list.setCaptionColor(r.key, 0x0000FF);
    isNew = !isNew;
  }
  list.endFill();
}

void BM_Fill(benchmark::State& state) {
  const std::vector<NewsRow> rows = newsRows(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<zp::ListMultiple>();
    list->resize(600, 400);
    list->show();
    state.ResumeTiming();
    fill(*list, rows);
    benchmark::DoNotOptimize(list->Count());
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  state.counters["ns_per_row"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Fill)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

// One full repaint of a list of state.range(0) rows, scrolled to the middle.
void BM_Repaint(benchmark::State& state) {
  zp::ListMultiple list;
  list.resize(600, 400);
  list.show();
  fill(list, newsRows(static_cast<int>(state.range(0))));
  list.model().scrollTo(static_cast<int>(state.range(0) / 2));
  QImage image(list.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    list.render(&image);
    benchmark::ClobberMemory();
  }
  state.counters["rows_painted"] = list.lastPaintedRows();
}
BENCHMARK(BM_Repaint)->Arg(10000)->Arg(100000)->MinTime(0.2)->Unit(benchmark::kMicrosecond);

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Processor milliseconds of this thread to empty the list and fill it with
// the rows, as a click on a channel does to the window's one list (the
// machine is shared, and other processes stretch the wall clock alike for
// neither size).
double refillMs(zp::ListMultiple& list, const std::vector<NewsRow>& rows) {
  const double start = threadCpuMs();
  list.Clear();
  fill(list, rows);
  return threadCpuMs() - start;
}

// The same for a list made just before: the first channel shown.
double firstFillMs(const std::vector<NewsRow>& rows) {
  auto list = std::make_unique<zp::ListMultiple>();
  list->resize(600, 400);
  list->show();
  const double start = threadCpuMs();
  fill(*list, rows);
  return threadCpuMs() - start;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Cost per row at 10,000 and 100,000 rows, in pairs in alternating order (the
// machine is shared); goal: within 20% for the refill. A first fill into
// fresh memory is shown beside it: there the allocator's page faults, whose
// number depends on what it kept from earlier frees, weigh in.
void linearityGoal() {
  const std::vector<NewsRow> small = newsRows(10000), large = newsRows(100000);
  zp::ListMultiple smallList, largeList;
  for (zp::ListMultiple* l : {&smallList, &largeList}) {
    l->resize(600, 400);
    l->show();
  }
  std::printf("\nGoals (medians of 7 pairs, thread processor time)\n");
  for (bool refill : {true, false}) {
    std::vector<double> perSmall, perLarge, ratios;
    for (int pair = 0; pair < 7; ++pair) {
      auto run = [&](bool large_) {
        const auto& rows = large_ ? large : small;
        const double ms =
            refill ? refillMs(large_ ? largeList : smallList, rows) : firstFillMs(rows);
        return ms * 1000 / static_cast<double>(rows.size());
      };
      double a = 0, b = 0;
      if (pair % 2) {
        b = run(true);
        a = run(false);
      } else {
        a = run(false);
        b = run(true);
      }
      perSmall.push_back(a);
      perLarge.push_back(b);
      ratios.push_back(b / a);
    }
    const double ratio = median(ratios);
    std::printf("%s per row: 10k %.2f us, 100k %.2f us, ratio %.2f%s\n",
                refill ? "refill (clear, then fill)" : "first fill of a new list", median(perSmall),
                median(perLarge), ratio,
                refill ? (ratio <= 1.2 ? "  goal <= 1.2: met" : "  goal <= 1.2: NOT met") : "");
  }
}

// Processor milliseconds of one repaint of a list of 20 rows whose
// descriptions are all text, the median of 5 (the first included: a row's
// text is read on every repaint).
double repaintMs(const std::string& text) {
  std::vector<NewsRow> rows = newsRows(20);
  for (NewsRow& r : rows) r.description = text;
  zp::ListMultiple list;
  list.resize(600, 400);
  list.show();
  fill(list, rows);
  QImage image(list.size(), QImage::Format_RGB32);
  std::vector<double> ms;
  for (int i = 0; i < 5; ++i) {
    const double start = threadCpuMs();
    list.render(&image);
    ms.push_back(threadCpuMs() - start);
  }
  return median(ms);
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Rows whose texts are whole articles, or nesting as a hostile feed writes
// it: a repaint reads only the start of each text, so it costs about what a
// repaint of short rows costs, and stays inside the window's 100 ms budget.
void longTextGoal() {
  const std::string paragraph =
      "<p>Some <b>bold</b> words and <a href=\"http://example.org/\">a link</a> in a paragraph "
      "of the article.</p>\n";
  const double shortRows = repaintMs(newsRows(1).front().description);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"1 MB article", repeated(paragraph, 1000000 / static_cast<int>(paragraph.size()))},
      {"1 MB of plain text", std::string(1000000, 'x')},
      {"80 KB nested <div>", repeated("<div>", 16000) + "text"},
      {"1 MB nested <div>", repeated("<div>", 200000) + "text"},
  };
  std::printf("\nRepaint of 20 rows, 8 in view (median of 5, thread processor time)\n");
  std::printf("short texts: %.2f ms\n", shortRows);
  for (const auto& c : cases) {
    const double ms = repaintMs(c.text);
    std::printf("%s each: %.2f ms, ratio to short texts %.1f%s\n", c.name, ms, ms / shortRows,
                ms <= 100 ? "  budget 100 ms: met" : "  budget 100 ms: NOT met");
  }
}

}  // namespace

int main(int argc, char** argv) {
  return zpbench::runWithQt(argc, argv, [] {
    linearityGoal();
    longTextGoal();
  });
}
