#pragma once
// A channel's picture in the tree: its site's icon, looked for after the
// channel's first fetch and kept beside its cache file (clsItem::iconPath),
// the look recorded in the side file. All of it runs on a worker thread with
// transfers of its own; only turning the bytes into a picture is the window's.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "project/ChannelRefresh.h"
#include "project/ChannelState.h"
#include "retrieval/TransferRequest.h"

namespace zp {

// The largest icon kept; a larger one counts as none.
inline constexpr std::size_t kMaxIconBytes = 256 * 1024;
// The largest site page read for its icon link.
inline constexpr std::size_t kMaxSitePageBytes = 2 * 1024 * 1024;
// A look that found nothing is repeated no sooner than this.
inline constexpr std::chrono::hours kIconRetryAfter{24};

// "/favicon.ico" at the origin (scheme, host and port) of an http or https
// address; "" for any other address.
std::string faviconAddress(std::string_view siteAddress);

// Whether the bytes begin as a PNG, ICO, GIF, JPEG or SVG picture does.
bool looksLikeIcon(std::string_view bytes);

// Whether the site's icon is to be looked for now: never looked, or the icon
// found then is gone, or the last look found none and was a day or more away
// from now (a clock set back counts as well).
bool iconLookDue(const std::optional<ChannelState>& state, bool iconFileExists,
                 std::chrono::system_clock::time_point now);

struct IconLookOptions {
  // For every transfer; the size limits are the ones above.
  TransferLimits limits;
  // Whether the window can make a picture of the bytes; none: looksLikeIcon.
  std::function<bool(std::string_view bytes)> decodes;
  // The time a look is recorded with and due against; none: the system's.
  std::function<std::chrono::system_clock::time_point()> now;
  // Turns true when the program is closing: the look ends unrecorded.
  const std::atomic<bool>* stop = nullptr;
  // False: only the icon kept is read, no site is asked.
  bool mayLook = true;
};

struct IconOutcome {
  std::string key;
  std::string bytes;    // the channel's icon; empty when it has none
  bool looked = false;  // a look was made now, rather than the kept icon read
  std::string address;  // where the icon came from, when looked and found
  Status status;        // why a look found none
};

// The channel's icon: the one kept beside its cache file when there is one;
// otherwise, once the channel has a cache file and a look is due, the icon
// its site names in a <link rel="icon">, else /favicon.ico of the site's
// origin. The site is the channel link of the cache file, else the channel's
// own address; http and https only. Stores what was found and records the
// look in the side file.
IconOutcome channelIcon(const ChannelParticulars& channel, const IconLookOptions& options);

}  // namespace zp
