#include "project/CacheFileNames.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "base/TextEncoding.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp {
namespace {

constexpr std::string_view kCacheSuffix = ".RSS";
// Leaves room below NAME_MAX for ".state", ".icon", ".refresh" and a
// temporary file's ".XXXXXX".
constexpr size_t kMaxLocalFile = 200;

}  // namespace

bool isUsableLocalFile(std::string_view name) {
  if (name.size() <= kCacheSuffix.size() || name.size() > kMaxLocalFile) return false;
  if (!name.ends_with(kCacheSuffix) || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (isAsciiControl(c) || c == '/' || c == '\\') return false;
  return true;
}

std::string hashedLocalFile(const clsItem& channel, int hexDigits) {
  std::array<unsigned char, crypto_generichash_BYTES> hash{};
  crypto_generichash(hash.data(), hash.size(),
                     reinterpret_cast<const unsigned char*>(channel.strURL.data()),
                     channel.strURL.size(), nullptr, 0);
  std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
  std::string name = channel.plainLocalFile();
  if (name.ends_with(kCacheSuffix)) name.resize(name.size() - kCacheSuffix.size());
  name += '-';
  name.append(hex.data(), std::clamp<size_t>(hexDigits, 8, hex.size() - 1));
  name += kCacheSuffix;
  return name;
}

void clsProject::assignLocalFiles() {
  std::vector<clsItem*> channels;
  for (clsItem& top : objColItems)
    forEachChannel(top, [&channels](clsItem& channel) { channels.push_back(&channel); });
  std::map<std::string, std::string> addressOf;  // by name
  std::map<std::string, std::string> nameOf;     // by address
  auto claim = [&](clsItem& channel, const std::string& name) {
    auto [owner, fresh] = addressOf.try_emplace(name, channel.strURL);
    if (!fresh && owner->second != channel.strURL) return false;
    nameOf.try_emplace(channel.strURL, name);
    channel.assignLocalFile(name);
    return true;
  };
  // Channels of one address share one file: the first one's.
  auto shareName = [&](clsItem& channel) {
    auto known = nameOf.find(channel.strURL);
    if (known == nameOf.end()) return false;
    channel.assignLocalFile(known->second);
    return true;
  };
  // A name given before stays with its channel, so that it keeps its news;
  // of two addresses given one name, the first in tree order keeps it.
  std::vector<clsItem*> unnamed;
  for (clsItem* channel : channels) {
    if (shareName(*channel)) continue;
    const std::string given = channel->assignedLocalFile();
    if (given.empty() || !claim(*channel, given)) unnamed.push_back(channel);
  }
  for (clsItem* channel : unnamed) {
    if (shareName(*channel) || claim(*channel, channel->plainLocalFile())) continue;
    int digits = 8;
    while (!claim(*channel, hashedLocalFile(*channel, digits)) && digits < 64) digits *= 2;
  }
}

}  // namespace zp
