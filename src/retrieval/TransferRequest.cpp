#include "retrieval/TransferRequest.h"

#include <algorithm>
#include <new>

#include "base/TextEncoding.h"

namespace zp {

namespace {

constexpr long kMaxRedirects = 5;
// The most of Cache-Control and Retry-After kept; real ones are a few dozen bytes.
constexpr std::size_t kMaxFreshnessBytes = 512;
constexpr const char* kUserAgent = "Zorvik Pelrin/" ZP_VERSION;

// The reason of a failed request, from libcurl's result.
Status failureOf(CURLcode result) {
  Failure failure;
  switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
      failure = Failure::timedOut;
      break;
    case CURLE_COULDNT_CONNECT:
      failure = Failure::refused;
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      failure = Failure::hostNotFound;
      break;
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WRITE_ERROR:  // our body callback refused more than the limit
      failure = Failure::tooLarge;
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CONNECT_ERROR:
      failure = Failure::certificate;
      break;
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_UNSUPPORTED_PROTOCOL:
      failure = Failure::tooManyRedirects;
      break;
    default:
      failure = Failure::network;
  }
  return {failure, 0, curl_easy_strerror(result)};
}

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

bool isSendableValidator(std::string_view value) {
  if (value.empty() || value.size() > kMaxValidatorBytes) return false;
  return std::ranges::none_of(value,
                              [](unsigned char c) { return isAsciiControl(c) && c != '\t'; });
}

bool mayRefuseValidators(const TransferResponse& response) {
  return response.completed && response.status >= 400 && response.status < 500 &&
         response.status != 408 && response.status != 429;
}

TransferRequest::TransferRequest(const TransferLimits& limits, std::string_view address,
                                 std::string_view user, std::string_view password,
                                 const Validators& validators)
    : easy_(curl_easy_init()),
      maxBody_(limits.maxBodyBytes),
      address_(address),
      user_(user),
      password_(password) {
  if (!easy_) return;
  curl_easy_setopt(easy_, CURLOPT_URL, address_.c_str());
  curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!limits.caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, limits.caFile.c_str());
  curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
  curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  if (!user_.empty() || !password_.empty()) {
    // Sent only in answer to a challenge; libcurl withholds them from a
    // redirect to another host, scheme or port while UNRESTRICTED_AUTH is off.
    curl_easy_setopt(easy_, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(easy_, CURLOPT_PASSWORD, password_.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
    curl_easy_setopt(easy_, CURLOPT_UNRESTRICTED_AUTH, 0L);
  }
  auto addHeader = [this](std::string_view name, const std::string& value) {
    // A validator with a line break would smuggle a header of its own.
    if (!isSendableValidator(value)) return;
    std::string line = std::string(name) + ": " + value;
    if (curl_slist* more = curl_slist_append(headers_, line.c_str())) headers_ = more;
  };
  addHeader("If-None-Match", validators.etag);
  addHeader("If-Modified-Since", validators.lastModified);
  if (headers_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

TransferRequest::~TransferRequest() {
  if (easy_) curl_easy_cleanup(easy_);
  curl_slist_free_all(headers_);
}

size_t TransferRequest::onHeader(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<TransferRequest*>(self);
  std::string_view line(data, size * count);
  try {
    // Redirects, authentication challenges and proxy replies each bring their
    // own status line: only the last response counts.
    if (line.starts_with("HTTP/")) {
      // The line ends before its CR LF: the reason shown and stored is the
      // server's words only.
      request->statusLine_ = line.substr(0, line.find_first_of("\r\n"));
      request->body_.clear();
      request->etag_.clear();
      request->lastModified_.clear();
      request->cacheControl_.clear();
      request->retryAfter_.clear();
      return size * count;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return size * count;
    std::string name = upperCase(line.substr(0, colon));
    std::string_view value = trimBlanks(line.substr(colon + 1));
    // One that could not be sent back is not kept either.
    if (name == "ETAG") request->etag_ = isSendableValidator(value) ? value : "";
    if (name == "LAST-MODIFIED") request->lastModified_ = isSendableValidator(value) ? value : "";
    // Several Cache-Control lines make one list; what no server needs is not kept.
    if (name == "CACHE-CONTROL" &&
        request->cacheControl_.size() + value.size() < kMaxFreshnessBytes)
      request->cacheControl_ += (request->cacheControl_.empty() ? "" : ", ") + std::string(value);
    if (name == "RETRY-AFTER" && value.size() < kMaxFreshnessBytes) request->retryAfter_ = value;
  } catch (...) {
    return 0;
  }
  return size * count;
}

size_t TransferRequest::onBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<TransferRequest*>(self);
  size_t length = size * count;
  // Also catches bodies without a length and compressed bodies that expand.
  if (length > request->maxBody_ - request->body_.size()) return 0;
  try {
    if (request->body_.empty()) {
      // Room for the announced length at once: a large feed's text is then
      // not copied as it grows, nor held with twice the room it needs.
      curl_off_t announced = -1;
      if (curl_easy_getinfo(request->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) ==
              CURLE_OK &&
          announced > 0)
        request->body_.reserve(std::min(static_cast<size_t>(announced), request->maxBody_));
    }
    request->body_.append(data, length);
  } catch (...) {
    return 0;
  }
  return length;
}

TransferResponse TransferRequest::finish(CURLcode result) {
  TransferResponse response;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response.status);
  response.completed = result == CURLE_OK || headWithoutStatus(easy_, result, response.status);
  if (!response.completed) {
    response.status = 0;
    response.failure = failureOf(result);
    return response;
  }
  response.etag = etag_;
  response.lastModified = lastModified_;
  response.cacheControl = cacheControl_;
  response.retryAfter = retryAfter_;
  if (response.status == 200 || response.status == 206) {
    response.body = std::move(body_);
  } else if (response.status != 304) {
    response.statusText = statusText(response.status, statusLine_);
  }
  return response;
}

}  // namespace zp
