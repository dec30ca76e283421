#pragma once
// What the window remembers between runs, in Data/window.json below the
// program folder: its place, size and maximised state, the dividers, the
// folders left open and the item shown last.
#include <QByteArray>
#include <QRect>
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
  // The window's place and size when neither maximised nor full screen,
  // pixels on the desktop; empty: none.
  QRect normal;
  bool maximised = false;
  bool fullScreen = false;
  std::string screen;  // the name of the screen it was on
  // The dividers as shares of the room they divide (PaneShares); 0: none.
  double treeShare = 0;
  double listShare = 0;
  // As earlier versions wrote them, and still write for them to read.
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
