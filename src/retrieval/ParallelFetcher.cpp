/*
 * Runs queued fetch jobs through one libcurl multi handle, under a global cap and a per-host cap.
 * add puts jobs in a waiting list with their host key, and startWhatFits turns jobs that fit into
 * running transfers. step drives the multi handle, collects finished transfers, frees their slots
 * and starts more. perHost_ counts rise when a transfer starts and fall whenever it leaves,
 * whether it completes, is cancelled or is cleared. A refused conditional fetch returns to the
 * head of the queue without validators instead of being reported.
 */
#include "retrieval/ParallelFetcher.h"

#include <algorithm>

#include "base/XmlDocument.h"

namespace zp {

struct ParallelFetcher::Running {
  FetchJob job;
  std::string host;
  bool validatorsRefused = false;
  std::unique_ptr<TransferRequest> request;
};

std::string hostAndPort(const std::string& address) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  // An address libcurl cannot parse is its own host key, so each such address gets its own
  // per-host limit.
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

void ParallelFetcher::add(FetchJob job, bool first) {
  std::string host = isFileUrl(job.address) ? std::string() : hostAndPort(job.address);
  if (first)
    queue_.push_front({std::move(job), std::move(host)});
  else
    queue_.push_back({std::move(job), std::move(host)});
}

void ParallelFetcher::moveFirst(std::size_t id) {
  auto it =
      std::find_if(queue_.begin(), queue_.end(), [id](const Waiting& w) { return w.job.id == id; });
  if (it != queue_.end()) queue_.splice(queue_.begin(), queue_, it);
}

void ParallelFetcher::cancel(const std::unordered_set<std::size_t>& ids) {
  if (ids.empty()) return;
  std::erase_if(queue_, [&ids](const Waiting& w) { return ids.count(w.job.id) > 0; });
  std::erase_if(running_, [&](const std::unique_ptr<Running>& r) {
    if (!ids.count(r->job.id)) return false;
    curl_multi_remove_handle(multi_, r->request->easy());
    // The slot is freed here, because a cancelled transfer never reaches step's completion
    // handling.
    --perHost_[r->host];
    return true;
  });
}

void ParallelFetcher::cancelAll() {
  queue_.clear();
  for (auto& r : running_) curl_multi_remove_handle(multi_, r->request->easy());
  running_.clear();
  perHost_.clear();
}

void ParallelFetcher::finish(Running& running, CURLcode result, std::vector<FetchResult>& done) {
  TransferResponse response = running.request->finish(result);
  if (running.job.validators.sent() && mayRefuseValidators(response)) {
    // Asked again at once, ahead of the fetches waiting.
    running.job.validators = {};
    // The retry keeps its host and is flagged validatorsRefused, so its later answer reports the
    // refusal; nothing goes into done now.
    queue_.push_front({std::move(running.job), running.host, true});
    return;
  }
  FetchedDocument document = documentOf(std::move(response));
  document.validatorsRefused = running.validatorsRefused;
  done.push_back({running.job.id, std::move(document)});
}

void ParallelFetcher::startWhatFits(std::vector<FetchResult>& done) {
  // A full running set stops the scan. File jobs are read only while a slot is free, even though
  // they use none.
  for (auto it = queue_.begin(); it != queue_.end() && running_.size() < maxActive_;) {
    if (it->host.empty()) {
      // A local feed needs no transfer: read now, in the caller's step.
      done.push_back({it->job.id, readFileDocument(it->job.address)});
      it = queue_.erase(it);
      continue;
    }
    const std::string host = it->host;
    // With maxPerHost 2 and two transfers to a:443 running, a third a:443 job is skipped and a
    // later b:443 job starts.
    if (perHost_[host] >= maxPerHost_) {
      ++it;  // its host is busy: a later job for another host may go first
      continue;
    }
    auto running = std::make_unique<Running>();
    running->job = std::move(it->job);
    running->validatorsRefused = it->validatorsRefused;
    it = queue_.erase(it);
    running->host = host;
    running->request =
        std::make_unique<TransferRequest>(limits_, running->job.address, running->job.user,
                                          running->job.password, running->job.validators);
    if (!running->request->easy() ||
        curl_multi_add_handle(multi_, running->request->easy()) != CURLM_OK) {
      FetchedDocument failed;
      failed.status = Failure::network;
      failed.validatorsRefused = running->validatorsRefused;
      done.push_back({running->job.id, std::move(failed)});
      // it already points past the erased entry, so the loop continues without advancing.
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
  // Without a multi handle, every queued job is reported at once as a network failure and the
  // queue is emptied.
  if (!multi_) {
    for (Waiting& waiting : queue_) {
      FetchedDocument failed;
      failed.status = Failure::network;
      done.push_back({waiting.job.id, std::move(failed)});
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
  // A second pass fills the slots freed by the transfers that just ended.
  startWhatFits(done);
  return done;
}

void ParallelFetcher::wait(int timeoutMs) {
  if (multi_ && !running_.empty()) curl_multi_poll(multi_, nullptr, 0, timeoutMs, nullptr);
}

void ParallelFetcher::wakeUp() {
  if (multi_) curl_multi_wakeup(multi_);
}

}  // namespace zp
