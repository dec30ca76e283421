/*
 * Stands in for a news list view: every call appends a line to log, Clear also counts itself and
 * empties rows, and Add keeps a shorter row that adds() returns.
 */
#pragma once
// A news list that records what it is asked to do.
#include <string>
#include <vector>

#include "feed/NewsListView.h"

namespace zp::test {

class RecordingList : public NewsListView {
 public:
  std::string log;
  int clears = 0;
  std::vector<std::string> rows;  // "caption|description|checked|picture|key" since the last Clear

  void Clear() override {
    ++clears;
    rows.clear();
    log += "Clear\n";
  }
  void Add(const std::string& caption, const std::string& sub, const std::string& description,
           bool checked, const std::string& tag, int picture, const std::string& key) override {
    log += "Add " + caption + "|" + sub + "|" + description + "|" + std::to_string(checked) + "|" +
           tag + "|" + std::to_string(picture) + "|" + key + "\n";
    // Unlike the log line, the row leaves out sub and tag, and checked prints as 0 or 1.
    rows.push_back(caption + "|" + description + "|" + std::to_string(checked) + "|" +
                   std::to_string(picture) + "|" + key);
  }
  void setCaptionFont(const std::string& key, bool bold, int size) override {
    log += "Font " + key + " bold=" + std::to_string(bold) + " size=" + std::to_string(size) + "\n";
  }
  // The color is written as a decimal number.
  void setCaptionColor(const std::string& key, uint32_t color) override {
    log += "Color " + key + " " + std::to_string(color) + "\n";
  }
  const std::vector<std::string>& adds() const { return rows; }
};

}  // namespace zp::test
