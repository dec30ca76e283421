/*
 * Finds, stores and reads back a channel's site icon. channelIcon reads the kept icon when the
 * side file says one was found. Otherwise, once the channel has a cache file and iconLookDue
 * allows it, lookFor fetches the site page for a named icon and then tries that icon and
 * /favicon.ico in turn. The result is written beside the cache file under CacheFileLock, and the
 * side file records the time of the look and whether it found an icon.
 */
#include "project/ChannelIcon.h"

#include <array>
#include <vector>

#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "base/UrlResolve.h"
#include "feed/FeedDiscovery.h"
#include "feed/FeedReader.h"
#include "project/CacheFileLock.h"
#include "project/clsItem.h"
#include "retrieval/Download.h"

namespace zp {
namespace {

bool isHttp(std::string_view address) {
  const std::string upper = upperCase(address.substr(0, 8));
  return upper.starts_with("HTTP://") || upper.starts_with("HTTPS://");
}

bool startsWith(std::string_view bytes, std::string_view magic) {
  return bytes.substr(0, magic.size()) == magic;
}

// An SVG document: an XML text whose first element is <svg>.
bool looksLikeSvg(std::string_view bytes) {
  // Only the first 1024 bytes are searched, upper-cased so that case does not matter; an <html>
  // before the <svg> marks a web page with an inline picture, not an SVG file.
  std::string head = upperCase(bytes.substr(0, 1024));
  const std::size_t svg = head.find("<SVG");
  if (svg == std::string::npos) return false;
  const std::size_t html = head.find("<HTML");
  return html == std::string::npos || html > svg;
}

long long secondsOf(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

bool stopped(const IconLookOptions& options) { return options.stop && options.stop->load(); }

struct Look {
  std::string bytes;
  std::string address;
  // With no candidate to try, the look keeps this reason.
  Status status = Failure::missingFile;  // nothing to look at
};

Look lookFor(const std::string& site, const IconLookOptions& options) {
  TransferLimits pageLimits = options.limits;
  pageLimits.maxBodyBytes = kMaxSitePageBytes;
  TransferLimits iconLimits = options.limits;
  iconLimits.maxBodyBytes = kMaxIconBytes;

  std::vector<std::string> candidates;
  // A failed site page is not recorded: the favicon is still tried.
  FetchedDocument page = fetchDocument(site, "", "", {}, pageLimits, options.stop);
  if (page.status) {
    std::string named = discoverIcon(toUtf8Guessing(page.bytes), site);
    if (!named.empty()) candidates.push_back(std::move(named));
  }
  std::string favicon = faviconAddress(site);
  // The favicon is added unless the page already named that same address, so it is never fetched
  // twice.
  if (!favicon.empty() && (candidates.empty() || candidates.front() != favicon))
    candidates.push_back(std::move(favicon));

  Look look;
  for (const std::string& address : candidates) {
    if (stopped(options)) break;
    FetchedDocument icon = fetchDocument(address, "", "", {}, iconLimits, options.stop);
    // Each candidate overwrites the status, so when all of them fail the last one's reason is
    // reported.
    look.status = icon.status;
    if (!icon.status) continue;
    const bool image =
        looksLikeIcon(icon.bytes) && (!options.decodes || options.decodes(icon.bytes));
    if (!image) {
      look.status = {Failure::contentError, 0, "not a picture"};
      continue;
    }
    look.bytes = std::move(icon.bytes);
    look.address = address;
    look.status = Status::ok();
    break;
  }
  return look;
}

}  // namespace

std::string faviconAddress(std::string_view siteAddress) {
  if (!isHttp(siteAddress)) return {};
  // The origin is what "/" resolves to; the address itself may carry a path.
  std::string root = resolveUrl("/favicon.ico", siteAddress);
  return isHttp(root) ? root : std::string();
}

bool looksLikeIcon(std::string_view bytes) {
  static constexpr std::array<std::string_view, 6> kMagic = {
      std::string_view("\x89PNG\r\n\x1a\n", 8),  // PNG
      std::string_view("\0\0\1\0", 4),           // ICO
      std::string_view("\0\0\2\0", 4),           // CUR, read as ICO
      "GIF87a",
      "GIF89a",
      "\xFF\xD8\xFF",  // JPEG
  };
  for (std::string_view magic : kMagic)
    if (startsWith(bytes, magic)) return true;
  return looksLikeSvg(bytes);
}

bool iconLookDue(const std::optional<ChannelState>& state, bool iconFileExists,
                 std::chrono::system_clock::time_point now) {
  // iconChecked 0 means never looked. Example: a failed look at 1000 s and now at 87400 s gives
  // since 86400, one day, so a look is due; now at 500 gives -500, not due.
  if (!state || state->iconChecked == 0) return true;
  if (state->iconFound) return !iconFileExists;
  const long long since = secondsOf(now) - state->iconChecked;
  const long long day = std::chrono::duration_cast<std::chrono::seconds>(kIconRetryAfter).count();
  return since >= day || since <= -day;
}

IconOutcome channelIcon(const ChannelParticulars& channel, const IconLookOptions& options) {
  IconOutcome outcome;
  outcome.key = channel.key;
  clsItem item;
  channelItemOf(channel, item);
  const std::string iconPath = item.iconPath();
  const bool kept = fileExists(iconPath);
  const std::optional<ChannelState> state = item.readState();
  if (kept && state && state->iconFound) {
    // An icon that cannot be read shows as none; the file stays for the next time.
    static_cast<void>(readFile(iconPath, outcome.bytes));
    return outcome;
  }
  // Never fetched: no site known yet.
  if (!options.mayLook || !fileExists(item.localPath())) return outcome;
  // One time serves both the due check and the recorded iconChecked.
  const auto now = options.now ? options.now() : std::chrono::system_clock::now();
  if (!iconLookDue(state, kept, now)) return outcome;

  std::string site = channelLinkOfCacheFile(item.localPath());
  // A cache file without an http link falls back to the channel's address; if that is not http
  // either, nothing is fetched and the look keeps missingFile.
  if (!isHttp(site)) site = channel.url;
  Look look;
  if (isHttp(site)) look = lookFor(site, options);
  if (stopped(options)) return outcome;  // looked at again next time

  outcome.looked = true;
  outcome.status = look.status;
  // Held to the end, so that this rewrite of the side file does not interleave with a refresh
  // writing the same channel's files.
  CacheFileLock lock(item.localPath());
  // The channel was deleted meanwhile: nothing is left behind for it.
  if (!fileExists(item.localPath())) return outcome;
  const Status written =
      look.bytes.empty() ? Status::ok() : writeFileAtomically(iconPath, look.bytes);
  const bool stored = !look.bytes.empty() && written;
  // When nothing was stored, no icon file is left either, so iconFound false matches the disk.
  if (!stored) deleteFile(iconPath);
  // Read whole: the folder page's summary in it must survive this write.
  ChannelState updated = ChannelState::read(item.statePath(), true).value_or(ChannelState{});
  updated.iconChecked = secondsOf(now);
  updated.iconFound = stored;
  // Unwritten, the look is only made again: the icon is never lost by it.
  static_cast<void>(updated.write(item.statePath()));
  if (stored) {
    outcome.bytes = std::move(look.bytes);
    outcome.address = std::move(look.address);
  } else if (outcome.status) {
    // Reached when an icon was fetched but not stored: the write's own failure is reported,
    // otherwise writeFailed.
    outcome.status = written ? Status(Failure::writeFailed) : written;
  }
  return outcome;
}

}  // namespace zp
