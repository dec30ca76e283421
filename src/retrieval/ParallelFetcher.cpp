#include "retrieval/ParallelFetcher.h"

#include <algorithm>

#include "base/XmlDocument.h"

namespace zp {

struct ParallelFetcher::Running {
  FetchJob job;
  std::string host;
  std::unique_ptr<TransferRequest> request;
};

std::string hostAndPort(const std::string& address) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
    return address;
  char* host = nullptr;
  char* port = nullptr;
  std::string key = address;
  if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(url.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    key = std::string(host) + ":" + port;
  }
  curl_free(host);
  curl_free(port);
  return key;
}

ParallelFetcher::ParallelFetcher(std::size_t maxActive, std::size_t maxPerHost)
    : maxActive_(std::max<std::size_t>(1, maxActive)),
      maxPerHost_(std::max<std::size_t>(1, maxPerHost)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
}

ParallelFetcher::~ParallelFetcher() {
  cancelAll();
  if (multi_) curl_multi_cleanup(multi_);
}

void ParallelFetcher::add(FetchJob job) { queue_.push_back(std::move(job)); }

void ParallelFetcher::cancelAll() {
  queue_.clear();
  for (auto& r : running_) curl_multi_remove_handle(multi_, r->request->easy());
  running_.clear();
  perHost_.clear();
}

void ParallelFetcher::finish(Running& running, CURLcode result, std::vector<FetchResult>& done) {
  done.push_back({running.job.id, documentOf(running.request->finish(result))});
}

void ParallelFetcher::startWhatFits(std::vector<FetchResult>& done) {
  for (auto it = queue_.begin(); it != queue_.end() && running_.size() < maxActive_;) {
    if (isFileUrl(it->address)) {
      // A local feed needs no transfer: read now, in the caller's step.
      done.push_back({it->id, fetchDocument(it->address, "", "")});
      it = queue_.erase(it);
      continue;
    }
    std::string host = hostAndPort(it->address);
    if (perHost_[host] >= maxPerHost_) {
      ++it;  // its host is busy: a later job for another host may go first
      continue;
    }
    auto running = std::make_unique<Running>();
    running->job = std::move(*it);
    it = queue_.erase(it);
    running->host = host;
    running->request =
        std::make_unique<TransferRequest>(limits_, running->job.address, running->job.user,
                                          running->job.password, running->job.validators);
    if (!running->request->easy() ||
        curl_multi_add_handle(multi_, running->request->easy()) != CURLM_OK) {
      FetchedDocument failed;
      failed.status = Failure::network;
      done.push_back({running->job.id, std::move(failed)});
      continue;
    }
    ++perHost_[host];
    running_.push_back(std::move(running));
    peakActive_ = std::max(peakActive_, running_.size());
    peakPerHost_ = std::max(peakPerHost_, perHost_[host]);
  }
}

std::vector<FetchResult> ParallelFetcher::step() {
  std::vector<FetchResult> done;
  if (!multi_) {
    for (FetchJob& job : queue_) {
      FetchedDocument failed;
      failed.status = Failure::network;
      done.push_back({job.id, std::move(failed)});
    }
    queue_.clear();
    return done;
  }
  startWhatFits(done);
  int active = 0;
  curl_multi_perform(multi_, &active);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& r) {
      return r->request->easy() == message->easy_handle;
    });
    if (it == running_.end()) continue;
    CURLcode result = message->data.result;
    curl_multi_remove_handle(multi_, (*it)->request->easy());
    --perHost_[(*it)->host];
    finish(**it, result, done);
    running_.erase(it);
  }
  startWhatFits(done);
  return done;
}

void ParallelFetcher::wait(int timeoutMs) {
  if (multi_ && !running_.empty()) curl_multi_poll(multi_, nullptr, 0, timeoutMs, nullptr);
}

FetchedDocument fetchOnOwnTransfer(const std::string& address, const TransferLimits& limits,
                                   const std::atomic<bool>* stop) {
  ParallelFetcher fetcher(1, 1);
  fetcher.setLimits(limits);
  fetcher.add({0, address, "", "", {}});
  for (;;) {
    std::vector<FetchResult> done = fetcher.step();
    if (!done.empty()) return std::move(done.front().document);
    if (fetcher.pending() == 0 || (stop && stop->load())) break;
    fetcher.wait(100);
  }
  FetchedDocument cancelled;
  cancelled.status = Failure::cancelled;
  return cancelled;
}

}  // namespace zp
