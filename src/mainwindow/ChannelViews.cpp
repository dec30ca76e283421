/*
 * Keeps each channel's list view (order and "only new") in a JSON object keyed by the channel's
 * address. The file is read on first use only and rewritten whole on every remember, so the map in
 * memory is always the source for the next write. Orders are stored by the short names in
 * kOrderNames, and an entry whose name is not in that table is dropped when read.
 */
#include "mainwindow/ChannelViews.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <utility>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"

namespace zp {
namespace {

// One table serves both directions: the two lookups below scan it in turn, so a new ListOrder
// needs a row here to be stored and read back.
constexpr std::array<std::pair<ListOrder, const char*>, 4> kOrderNames{{
    {ListOrder::NewestFirst, "newest"},
    {ListOrder::OldestFirst, "oldest"},
    {ListOrder::Title, "title"},
    {ListOrder::Feed, "feed"},
}};

// An empty name (no "order" key, or one that is not a string) matches no row, so the caller skips
// that channel.
std::optional<ListOrder> orderNamed(const QString& name) {
  for (const auto& [order, text] : kOrderNames)
    if (name == text) return order;
  return std::nullopt;
}

const char* nameOf(ListOrder order) {
  for (const auto& [o, text] : kOrderNames)
    if (o == order) return text;
  // An order missing from the table is written as "newest".
  return "newest";
}

}  // namespace

std::string ChannelViews::defaultPath() { return programFolder() + "/Data/views.json"; }

void ChannelViews::read() {
  // The flag is set before the attempt, so a missing or broken file is tried once per object; an
  // invalid document gives an empty object and so no entries.
  if (read_) return;
  read_ = true;
  constexpr std::uintmax_t kMostBytes = 4 * 1024 * 1024;  // some ten thousand channels
  const QJsonObject channels =
      QJsonDocument::fromJson(QByteArray::fromStdString(readSmallFile(path_, kMostBytes)))
          .object()
          .value("channels")
          .toObject();
  for (auto it = channels.begin(); it != channels.end(); ++it) {
    const QJsonObject view = it.value().toObject();
    const std::optional<ListOrder> order = orderNamed(view.value("order").toString());
    if (!order) continue;  // what cannot be read is as if never changed
    // A missing or non-boolean "onlyNew" reads as false.
    views_[it.key().toStdString()] = {*order, view.value("onlyNew").toBool(false)};
  }
}

std::optional<ChannelView> ChannelViews::viewOf(const std::string& address) {
  read();
  const auto it = views_.find(address);
  return it == views_.end() ? std::nullopt : std::optional(it->second);
}

Status ChannelViews::remember(const std::string& address, const ChannelView& view) {
  read();
  // Memory is updated before the write, so the view holds for this run even when writing fails;
  // the file then gets every channel in the map, not just this one.
  views_[address] = view;
  QJsonObject channels;
  for (const auto& [at, v] : views_)
    channels[QString::fromStdString(at)] =
        QJsonObject{{"order", nameOf(v.order)}, {"onlyNew", v.onlyNew}};
  return writeFileAtomically(
      path_, QJsonDocument(QJsonObject{{"channels", channels}}).toJson().toStdString());
}

}  // namespace zp
