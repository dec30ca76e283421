// A simulated day of the background refresh: 1,000 channels on the default
// schedule (30 minutes), a tick every 45 seconds, every channel due at a
// tick handed to the refresh engine (6 transfers at once), which fetches
// through a transport of the bench's own: every answer takes 200 ms of
// simulated time (the first a small feed, then 304 Not Modified), and the
// engine's workers merge and store what came as they always do.
//
// The clock is the bench's: each tick the engine is waited for (in real
// time), and each outcome is taken at the simulated time its transfer ended,
// given the six transfer slots and the order the engine asked for them.
// Measured: for each channel, the longest time between two refreshes ending
// (and from the last one to the end of the day), against its interval plus
// one tick. Goal: ratio <= 1 for every channel.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BenchFolder.h"
#include "project/RefreshEngine.h"
#include "project/RefreshSchedule.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using Time = zp::RefreshSchedule::Time;

constexpr int kChannels = 1000;
constexpr std::size_t kTransfers = 6;
constexpr milliseconds kAnswer{200};
constexpr seconds kTick{45};
constexpr std::chrono::hours kDay{24};
constexpr minutes kInterval{30};

const std::string kFeed =
    "<rss version='2.0'><channel><title>Bench</title><link>http://bench/</link>"
    "<item><title>One</title><link>http://bench/1</link></item>"
    "<item><title>Two</title><link>http://bench/2</link></item></channel></rss>";

// The simulated servers: six slots, each free from some simulated time on;
// a fetch starts when it was handed over and a slot is free.
class SimulatedTransport {
 public:
  void handed(const std::string& address, Time at) {
    std::lock_guard lock(mutex_);
    handedAt_[address] = at;
  }
  zp::FetchedDocument fetch(const zp::FetchJob& job) {
    std::lock_guard lock(mutex_);
    auto slot = std::min_element(freeAt_.begin(), freeAt_.end());
    const Time start = std::max(*slot, handedAt_.at(job.address));
    *slot = start + kAnswer;
    endedAt_[job.address] = *slot;
    zp::FetchedDocument answer;
    if (fetched_.insert(job.address).second)
      answer.bytes = kFeed;
    else
      answer.notModified = true;
    return answer;
  }
  Time endedAt(const std::string& address) {
    std::lock_guard lock(mutex_);
    return endedAt_.at(address);
  }

 private:
  std::mutex mutex_;
  std::vector<Time> freeAt_ = std::vector<Time>(kTransfers, Time{});
  std::map<std::string, Time> handedAt_;
  std::map<std::string, Time> endedAt_;
  std::set<std::string> fetched_;
};

class Outcomes : public zp::RefreshListener {
 public:
  void refreshed(zp::RefreshOutcome outcome) override {
    std::lock_guard lock(mutex_);
    taken_.push_back(std::move(outcome));
    came_.notify_all();
  }
  std::vector<zp::RefreshOutcome> waitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    came_.wait(lock, [&] { return taken_.size() >= count; });
    return std::exchange(taken_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable came_;
  std::vector<zp::RefreshOutcome> taken_;
};

}  // namespace

int main() {
  zpbench::BenchFolder folder("schedule");
  SimulatedTransport transport;
  Outcomes outcomes;
  zp::RefreshEngineOptions options;
  options.maxTransfers = kTransfers;
  options.transport = [&](const zp::FetchJob& job) { return transport.fetch(job); };
  zp::RefreshEngine engine(outcomes, options);

  std::vector<zp::ScheduledChannel> channels;
  std::map<std::string, zp::ChannelParticulars> particulars;
  for (int i = 1; i <= kChannels; ++i) {
    const std::string key = "RSS" + std::to_string(i);
    const std::string address =
        "http://host" + std::to_string(i % 50) + ".bench/feed" + std::to_string(i) + ".xml";
    channels.push_back({key, address, 0});
    particulars[key] = {key, "Channel " + std::to_string(i), address, "", ""};
  }
  zp::RefreshSchedule schedule;
  schedule.setDefaultInterval(kInterval);
  schedule.sync(channels);

  const Time begin{seconds(1'700'000'000)};
  const Time end = begin + kDay;
  std::map<std::string, Time> lastEnded;
  std::map<std::string, std::chrono::nanoseconds> worstAge;
  long refreshes = 0;
  const auto started = std::chrono::steady_clock::now();
  for (Time now = begin; now < end; now += kTick) {
    const std::vector<std::string> due = schedule.due(now);
    for (const std::string& key : due) {
      schedule.started(key, now);
      transport.handed(particulars[key].url, now);
      if (!engine.enqueue(particulars[key]))
        std::fprintf(stderr, "%s was still queued\n", key.c_str());
    }
    // Every transfer of a tick ends long before the next one (1,000 x 200 ms
    // over six slots is 34 s): the outcomes are taken before it.
    for (const zp::RefreshOutcome& outcome : outcomes.waitFor(due.size())) {
      const Time ended = transport.endedAt(particulars[outcome.key].url);
      if (ended >= now + kTick)
        std::fprintf(stderr, "%s ended after the next tick\n", outcome.key.c_str());
      if (!outcome.status) std::fprintf(stderr, "%s failed\n", outcome.key.c_str());
      if (auto last = lastEnded.find(outcome.key); last != lastEnded.end())
        worstAge[outcome.key] = std::max(worstAge[outcome.key], ended - last->second);
      lastEnded[outcome.key] = ended;
      schedule.refreshed(outcome, ended);
      ++refreshes;
    }
  }
  for (const auto& [key, last] : lastEnded) worstAge[key] = std::max(worstAge[key], end - last);
  const double wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::vector<double> ratios;
  for (const auto& [key, age] : worstAge)
    ratios.push_back(std::chrono::duration<double>(age).count() /
                     std::chrono::duration<double>(kInterval + kTick).count());
  std::sort(ratios.begin(), ratios.end());
  const double worst = ratios.empty() ? 0 : ratios.back();
  const auto over = std::count_if(ratios.begin(), ratios.end(), [](double r) { return r > 1.0; });
  std::printf("channels                 %d (refreshed at least once: %zu)\n", kChannels,
              lastEnded.size());
  std::printf("refreshes in the day     %ld (%.1f per channel)\n", refreshes,
              static_cast<double>(refreshes) / kChannels);
  std::printf("worst age / (interval + tick): median %.3f, worst %.3f (%.1f s of %.0f s)\n",
              ratios.empty() ? 0 : ratios[ratios.size() / 2], worst,
              worst * std::chrono::duration<double>(kInterval + kTick).count(),
              std::chrono::duration<double>(kInterval + kTick).count());
  std::printf("channels over the bound  %ld\n", static_cast<long>(over));
  std::printf("wall time                %.1f s\n", wallSeconds);
  const bool met = lastEnded.size() == kChannels && over == 0;
  std::printf("Goal: every channel within its interval plus one tick: %s\n",
              met ? "met" : "NOT met");
  return met ? 0 : 1;
}
