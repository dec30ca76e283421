/*
 * Reads and writes the window's memory as one JSON object, each field under its own name, a
 * rectangle as an array of four numbers, the saved geometry as Base64 text and each tree place as
 * an object of positions and title. Reading goes field by field: each helper gives the field's
 * default (an empty rect, 0, nullopt) for a value that is missing, of the wrong type or out of
 * range, so a damaged file costs only its damaged fields. Writing builds the whole object at once
 * and hands its text to writeFileAtomically.
 */
#include "mainwindow/WindowMemory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"

namespace zp {
namespace {

// The shape placeFromJson reads back: {"positions": [..], "title": ".."}.
QJsonObject placeToJson(const TreePlace& place) {
  QJsonArray positions;
  for (int p : place.positions) positions.append(p);
  return {{"positions", positions}, {"title", QString::fromStdString(place.title)}};
}

// A place is refused whole when its positions are empty, its title is not a string or any position
// is not a non-negative number; [0, -1] or [0, "2"] gives nullopt.
std::optional<TreePlace> placeFromJson(const QJsonValue& value) {
  const QJsonObject object = value.toObject();
  const QJsonArray positions = object.value("positions").toArray();
  if (positions.isEmpty() || !object.value("title").isString()) return std::nullopt;
  TreePlace place;
  for (const QJsonValue& p : positions) {
    if (!p.isDouble() || p.toInt(-1) < 0) return std::nullopt;
    place.positions.push_back(p.toInt());
  }
  place.title = object.value("title").toString().toStdString();
  return place;
}

// Exactly four numbers with a positive width and height, else an empty rect, which WindowMemory
// takes as none; [10, 20, 0, 300] gives QRect().
QRect rectFrom(const QJsonValue& value) {
  const QJsonArray a = value.toArray();
  if (a.size() != 4) return {};
  for (const QJsonValue& v : a)
    if (!v.isDouble()) return {};
  const QRect r(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
  return r.width() > 0 && r.height() > 0 ? r : QRect();
}

// Only a share strictly between 0 and 1 is kept; a missing value, 0, 1 or 1.2 gives 0, meaning
// none.
double shareFrom(const QJsonObject& object, const char* name) {
  const double share = object.value(name).toDouble(0);
  return share > 0 && share < 1 ? share : 0;
}

// A missing, zero or negative value gives 0, meaning none.
int twipsFrom(const QJsonObject& object, const char* name) {
  const int value = object.value(name).toInt(0);
  return value > 0 ? value : 0;
}

}  // namespace

std::string windowMemoryPath() { return programFolder() + "/Data/window.json"; }

WindowMemory readWindowMemory(const std::string& path) {
  WindowMemory memory;
  constexpr std::uintmax_t kMostBytes = 1024 * 1024;  // a few hundred open folders take 20 KB
  const std::string text = readSmallFile(path, kMostBytes);
  // A document holding an array rather than an object also gives {}, so every field below keeps
  // its default.
  const QJsonObject object =
      QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();  // {} when unreadable
  memory.normal = rectFrom(object.value("normal"));
  memory.maximised = object.value("maximised").toBool(false);
  memory.fullScreen = object.value("fullScreen").toBool(false);
  memory.screen = object.value("screen").toString().toStdString();
  memory.treeShare = shareFrom(object, "treeShare");
  memory.listShare = shareFrom(object, "listShare");
  // A missing key gives an empty string and so an empty geometry, read as none.
  memory.geometry = QByteArray::fromBase64(object.value("geometry").toString().toLatin1());
  memory.treeWidth = twipsFrom(object, "treeWidth");
  memory.listHeight = twipsFrom(object, "listHeight");
  // Entries that fail placeFromJson are dropped one by one; the others keep their order.
  for (const QJsonValue& value : object.value("expanded").toArray())
    if (auto place = placeFromJson(value)) memory.expanded.push_back(*place);
  memory.shown = placeFromJson(object.value("shown"));
  return memory;
}

Status writeWindowMemory(const std::string& path, const WindowMemory& memory) {
  QJsonObject object;
  // An empty rect writes no "normal" key, which rectFrom reads back as empty.
  if (!memory.normal.isEmpty()) {
    const QRect& r = memory.normal;
    object["normal"] = QJsonArray{r.x(), r.y(), r.width(), r.height()};
  }
  object["maximised"] = memory.maximised;
  object["fullScreen"] = memory.fullScreen;
  object["screen"] = QString::fromStdString(memory.screen);
  object["treeShare"] = memory.treeShare;
  object["listShare"] = memory.listShare;
  // Written even when empty, as "", which reads back as an empty geometry.
  object["geometry"] = QString::fromLatin1(memory.geometry.toBase64());
  object["treeWidth"] = memory.treeWidth;
  object["listHeight"] = memory.listHeight;
  QJsonArray expanded;
  for (const TreePlace& place : memory.expanded) expanded.append(placeToJson(place));
  object["expanded"] = expanded;
  // No "shown" key when there is none, so placeFromJson gives nullopt on reading.
  if (memory.shown) object["shown"] = placeToJson(*memory.shown);
  return writeFileAtomically(path, QJsonDocument(object).toJson().toStdString());
}

}  // namespace zp
