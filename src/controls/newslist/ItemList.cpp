/*
 * A row handle that finds its row in the list's rows_ by index on every call. Each accessor checks
 * the index again and gives an empty value, or does nothing, when it is past the end. Text setters
 * call rememberShownTexts and then store. Checked, IconMain and IsOver store and redraw the row at
 * once. Font and caption colour go through the list and then notify a repaint.
 */
#include "controls/newslist/ItemList.h"

#include "controls/newslist/ListMultipleModel.h"

namespace zp {

const ItemListRow* ItemList::row() const {
  // Only a bounds check: a row that was replaced at the same index is what the handle then
  // reaches.
  return index_ < list_->rows_.size() ? &list_->rows_[index_] : nullptr;
}

ItemListRow* ItemList::row() {
  return index_ < list_->rows_.size() ? &list_->rows_[index_] : nullptr;
}

std::string ItemList::Key() const { return row() ? std::string(row()->Key()) : std::string(); }
void ItemList::setKey(const std::string& value) {
  if (row()) list_->setRowKey(index_, value);
}

std::string ItemList::Caption() const {
  return row() ? std::string(row()->Caption()) : std::string();
}
void ItemList::setCaption(const std::string& value) {
  if (!row()) return;
  // Runs before the write, so the list sees the row's texts as they were.
  list_->rememberShownTexts(index_);
  row()->texts.set(RowTexts::caption, value);
}

std::string ItemList::SubCaption() const {
  return row() ? std::string(row()->SubCaption()) : std::string();
}
void ItemList::setSubCaption(const std::string& value) {
  if (!row()) return;
  list_->rememberShownTexts(index_);
  row()->texts.set(RowTexts::subCaption, value);
}

std::string ItemList::Description() const {
  return row() ? std::string(row()->Description()) : std::string();
}
void ItemList::setDescription(const std::string& value) {
  if (!row()) return;
  list_->rememberShownTexts(index_);
  row()->texts.set(RowTexts::description, value);
}

std::string ItemList::Tag() const { return row() ? std::string(row()->Tag()) : std::string(); }
void ItemList::setTag(const std::string& value) {
  // Unlike Caption, SubCaption and Description, Tag is stored without rememberShownTexts.
  if (row()) row()->texts.set(RowTexts::tag, value);
}

bool ItemList::Selected() const { return row() && row()->Selected; }
void ItemList::setSelected(bool value) {
  if (row()) list_->setRowSelected(index_, value);
}

bool ItemList::Checked() const { return row() && row()->Checked; }
void ItemList::setChecked(bool value) {
  if (!row()) return;
  row()->Checked = value;
  list_->redrawRowNow(index_);
}

int ItemList::IconMain() const { return row() ? row()->IconMain : 0; }
void ItemList::setIconMain(int value) {
  if (!row()) return;
  row()->IconMain = value;
  list_->redrawRowNow(index_);
}

void ItemList::setIsOver(bool value) {
  if (!row()) return;
  row()->IsOver = value;
  list_->redrawRowNow(index_);
}

// Past the end this gives a default-constructed CaptionFont.
CaptionFont ItemList::FontCaption() const { return row() ? list_->fontOf(*row()) : CaptionFont(); }
void ItemList::setFontCaption(const CaptionFont& value) {
  if (!row()) return;
  list_->setRowFont(index_, value);
  list_->notifyRowRepaint(index_);
}

uint32_t ItemList::ForeColorCaption() const {
  return row() ? list_->rowColorsById(index_).caption : 0;
}
void ItemList::setForeColorCaption(uint32_t value) {
  if (!row()) return;
  row()->captionColor = value;
  // The colour is stored on the row, then the list queues a redraw and notifies a repaint for that
  // index.
  list_->queueRedraw(index_);
  list_->notifyRowRepaint(index_);
}

void ItemList::Redraw() {
  // Past the end this is a no-op.
  if (row()) list_->redrawRowNow(index_);
}

}  // namespace zp
