#include "project/ChannelState.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "base/FileHelpers.h"

namespace zp {

FileStamp FileStamp::of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

std::optional<ChannelState> ChannelState::read(const std::string& path) {
  std::string text;
  if (!readFile(path, text)) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  try {
    ChannelState s;
    const nlohmann::json& cache = j.value("cache", nlohmann::json::object());
    s.cache.size = cache.value("size", -1LL);
    s.cache.mtimeNs = cache.value("mtime", 0LL);
    s.last = Status(failureFromName(j.value("failure", std::string("ok"))), j.value("detail", 0L),
                    j.value("text", std::string()));
    s.etag = j.value("etag", std::string());
    s.lastModified = j.value("lastModified", std::string());
    s.newCount = j.value("newCount", -1);
    s.count = j.value("count", -1);
    const nlohmann::json& icon = j.value("icon", nlohmann::json::object());
    s.iconChecked = icon.value("checked", 0LL);
    s.iconFound = icon.value("found", false);
    return s;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;  // a value of the wrong type: as if there were none
  }
}

bool ChannelState::write(const std::string& path) const {
  nlohmann::json j = {{"cache", {{"size", cache.size}, {"mtime", cache.mtimeNs}}},
                      {"failure", failureName(last.failure())},
                      {"detail", last.detail()},
                      {"text", last.text()},
                      {"etag", etag},
                      {"lastModified", lastModified},
                      {"newCount", newCount},
                      {"count", count},
                      {"icon", {{"checked", iconChecked}, {"found", iconFound}}}};
  return writeFileAtomically(
      path, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace zp
