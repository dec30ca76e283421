#include "mainwindow/WindowMemory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"

namespace zp {
namespace {

QJsonObject placeToJson(const TreePlace& place) {
  QJsonArray positions;
  for (int p : place.positions) positions.append(p);
  return {{"positions", positions}, {"title", QString::fromStdString(place.title)}};
}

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
  const QJsonObject object =
      QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();  // {} when unreadable
  memory.geometry = QByteArray::fromBase64(object.value("geometry").toString().toLatin1());
  memory.treeWidth = twipsFrom(object, "treeWidth");
  memory.listHeight = twipsFrom(object, "listHeight");
  for (const QJsonValue& value : object.value("expanded").toArray())
    if (auto place = placeFromJson(value)) memory.expanded.push_back(*place);
  memory.shown = placeFromJson(object.value("shown"));
  return memory;
}

Status writeWindowMemory(const std::string& path, const WindowMemory& memory) {
  QJsonObject object;
  object["geometry"] = QString::fromLatin1(memory.geometry.toBase64());
  object["treeWidth"] = memory.treeWidth;
  object["listHeight"] = memory.listHeight;
  QJsonArray expanded;
  for (const TreePlace& place : memory.expanded) expanded.append(placeToJson(place));
  object["expanded"] = expanded;
  if (memory.shown) object["shown"] = placeToJson(*memory.shown);
  return writeFileAtomically(path, QJsonDocument(object).toJson().toStdString());
}

}  // namespace zp
