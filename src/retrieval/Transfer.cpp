#include "retrieval/Transfer.h"

#include "retrieval/EventPump.h"

namespace zp {

namespace {

// The longest wait for the network before the window gets its events again.
constexpr int kPumpIntervalMs = 50;
constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "Zorvik Pelrin/" ZP_VERSION;

std::string statusText(long status, const std::string& statusLine) {
  switch (status) {
    case 0:
      return "No se encuentra la cabecera de archivo";
    case 204:
      return "Sin contenido";
    case 401:
      return "No autorizado";
    case 404:
      return "Archivo desconocido";
    default:
      return statusLine;
  }
}

// True when a server answered the request with a head that has no usable
// status line. libcurl fails such a reply, but for the program it is a
// completed request with an unsuccessful status. A request that was never sent
// (an address of another protocol) stays a failure.
bool headWithoutStatus(CURL* easy, CURLcode result, long status) {
  if (result != CURLE_UNSUPPORTED_PROTOCOL && result != CURLE_WEIRD_SERVER_REPLY) return false;
  long requestBytes = 0;
  curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
  return status == 0 && requestBytes > 0;
}

}  // namespace

// One request: its easy handle and what has arrived so far. Lives on the
// stack of the fetch that made it.
struct Transfer::Request {
  Request(CURLM* multi, std::size_t maxBody) : multi(multi), maxBody(maxBody) {}
  ~Request() {
    leaveMulti();
    if (easy) curl_easy_cleanup(easy);
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  void leaveMulti() {
    if (inMulti) curl_multi_remove_handle(multi, easy);
    inMulti = false;
  }

  void configure(const TransferLimits& limits, const std::string& address, const std::string& user,
                 const std::string& password) {
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, limits.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    if (!user.empty() || !password.empty()) {
      // Sent only in answer to a challenge; libcurl withholds them from a
      // redirect to another host, scheme or port while UNRESTRICTED_AUTH is off.
      curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
      curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
      curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
      curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
    }
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<Request*>(self);
    std::string_view line(data, size * count);
    // Redirects, authentication challenges and proxy replies each bring their
    // own status line: only the last response counts.
    if (line.starts_with("HTTP/")) {
      size_t cr = line.find('\r');
      try {
        request->statusLine = line.substr(0, cr == line.npos ? line.find('\n') : cr + 1);
        request->body.clear();
      } catch (...) {
        return 0;
      }
    }
    return size * count;
  }

  static size_t onBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<Request*>(self);
    size_t length = size * count;
    // Also catches bodies without a length and compressed bodies that expand.
    if (length > request->maxBody - request->body.size()) return 0;
    try {
      request->body.append(data, length);
    } catch (...) {
      return 0;
    }
    return length;
  }

  CURLM* multi;
  CURL* easy = curl_easy_init();
  bool inMulti = false;
  bool cancelled = false;
  std::size_t maxBody;
  std::string statusLine;
  std::string body;
};

Transfer& Transfer::shared() {
  static Transfer instance;
  return instance;
}

Transfer::Transfer() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
}

Transfer::~Transfer() {
  if (multi_) curl_multi_cleanup(multi_);
}

void Transfer::cancel() {
  if (!current_) return;
  current_->cancelled = true;
  current_->leaveMulti();
  current_ = nullptr;
}

TransferResponse Transfer::fetch(std::string_view address, std::string_view user,
                                 std::string_view password) {
  cancel();
  lastStatusText_.clear();
  if (!multi_) return {};
  Request request(multi_, limits_.maxBodyBytes);
  if (!request.easy) return {};
  request.configure(limits_, std::string(address), std::string(user), std::string(password));
  if (curl_multi_add_handle(multi_, request.easy) != CURLM_OK) return {};
  request.inMulti = true;
  current_ = &request;
  // Whatever way this frame is left, the transfer must not point into it.
  struct Release {
    Transfer& transfer;
    Request& request;
    ~Release() {
      if (transfer.current_ == &request) transfer.current_ = nullptr;
    }
  } release{*this, request};

  CURLcode result = CURLE_OK;
  if (!runToEnd(request, result)) return {};
  TransferResponse response;
  curl_easy_getinfo(request.easy, CURLINFO_RESPONSE_CODE, &response.status);
  response.completed =
      result == CURLE_OK || headWithoutStatus(request.easy, result, response.status);
  if (!response.completed) return {};
  if (response.status == 200 || response.status == 206) {
    response.body = std::move(request.body);
  } else {
    lastStatusText_ = statusText(response.status, request.statusLine);
  }
  return response;
}

bool Transfer::runToEnd(Request& request, CURLcode& result) {
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      return true;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == request.easy) {
        result = message->data.result;
        return true;
      }
    }
    curl_multi_poll(multi_, nullptr, 0, kPumpIntervalMs, nullptr);
    letEventsRun();
    if (request.cancelled) return false;
  }
}

}  // namespace zp
