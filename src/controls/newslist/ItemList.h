#pragma once
// A handle to one row of a news list, as the list's Item returns it. It reads
// and writes the row in place; it does not own it. Once Clear destroys the row
// (or the list is destroyed) the handle must not be used, except that a handle
// to an index past the last row reads empty values and ignores writes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "controls/newslist/ItemListRow.h"

namespace zp {

class ListMultipleModel;

class ItemList {
 public:
  ItemList(ListMultipleModel& list, std::size_t index) : list_(&list), index_(index) {}

  // The row's place among the rows in the order they were added.
  std::size_t Index() const { return index_; }

  // Key, texts and Selected: a write stores the value; the screen follows at
  // the row's next Redraw.
  std::string Key() const;
  void setKey(const std::string& value);
  std::string Caption() const;
  void setCaption(const std::string& value);
  std::string SubCaption() const;
  void setSubCaption(const std::string& value);
  std::string Description() const;
  void setDescription(const std::string& value);
  std::string Tag() const;
  void setTag(const std::string& value);
  bool Selected() const;
  void setSelected(bool value);

  // Checked, IconMain and IsOver: a write stores the value and redraws.
  bool Checked() const;
  void setChecked(bool value);
  int IconMain() const;
  void setIconMain(int value);
  void setIsOver(bool value);

  // The caption's font; a write replaces it and shows at once.
  CaptionFont FontCaption() const;
  void setFontCaption(const CaptionFont& value);
  // The caption's current colour; a write shows at once, until the next Redraw.
  uint32_t ForeColorCaption() const;
  void setForeColorCaption(uint32_t value);

  // Repaints the row from its fields and the list's colours.
  void Redraw();

 private:
  const ItemListRow* row() const;
  ItemListRow* row();

  ListMultipleModel* list_;
  std::size_t index_;
};

}  // namespace zp
