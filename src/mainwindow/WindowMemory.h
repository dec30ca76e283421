#pragma once
// What the window remembers between runs, in Data/window.json below the
// program folder: its place, size and maximised state, the dividers, the
// folders left open and the item shown last.
#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "base/Status.h"

namespace zp {

// A node of the project tree, by the positions from the top level down and
// its title; keys are made afresh at every start, so they cannot serve.
struct TreePlace {
  std::vector<int> positions;
  std::string title;
  bool operator==(const TreePlace&) const = default;
};

struct WindowMemory {
  QByteArray geometry;  // as QWidget::saveGeometry gives it; empty: none
  int treeWidth = 0;    // twips; 0: none
  int listHeight = 0;   // twips; 0: none
  std::vector<TreePlace> expanded;
  std::optional<TreePlace> shown;
  bool operator==(const WindowMemory&) const = default;
};

std::string windowMemoryPath();  // programFolder() + "/Data/window.json"

// The file's memory; what is missing or unreadable keeps its default.
WindowMemory readWindowMemory(const std::string& path);
// Replaces the file atomically; on failure the old file is unchanged.
Status writeWindowMemory(const std::string& path, const WindowMemory& memory);

}  // namespace zp
