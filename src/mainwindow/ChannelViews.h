#pragma once
// How each channel's list was last ordered and whether it showed only new
// news, by the channel's address (keys are made afresh at every start), in
// Data/views.json below the program folder, replaced atomically.
#include <map>
#include <optional>
#include <string>

#include "base/Status.h"
#include "controls/newslist/ListFilter.h"

namespace zp {

struct ChannelView {
  ListOrder order = ListOrder::NewestFirst;
  bool onlyNew = false;
  bool operator==(const ChannelView&) const = default;
};

class ChannelViews {
 public:
  explicit ChannelViews(std::string path) : path_(std::move(path)) {}
  static std::string defaultPath();  // programFolder() + "/Data/views.json"

  // The channel's view as last remembered; none for a channel never changed
  // (or a file that cannot be read).
  std::optional<ChannelView> viewOf(const std::string& address);
  // Remembers it and writes the file; on failure the old file stays.
  Status remember(const std::string& address, const ChannelView& view);

 private:
  void read();

  std::string path_;
  bool read_ = false;
  std::map<std::string, ChannelView> views_;
};

}  // namespace zp
