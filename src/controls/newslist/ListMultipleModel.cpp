/*
 * Keeps the rows of a news list in one vector, with a key index from row keys to row ids, an
 * optional view that picks and orders the rows shown, the scroll bar's state and a queue of rows
 * waiting to be redrawn. Add writes a row's texts and gives it a key, a new "LSI" number when none
 * is given; outside a fill it then resets the scroll bar and positions the rows. Between beginFill
 * and endFill, keys are queued in pendingKeys_ and indexed only at the next key look-up or key
 * change, and positioning waits for endFill. Row 0 is kept by Clear and written again by the next
 * Add, while empty_ hides it. Changes reach the widget through the observer, as row and list
 * repaints, scroll bar changes, clears and view changes.
 */
#include "controls/newslist/ListMultipleModel.h"

#include <algorithm>
#include <cmath>

#include "controls/newslist/ItemList.h"

namespace zp {

ListMultipleModel::ListMultipleModel() {
  rows_.emplace_back();  // row 0 exists from the start, hidden while the list is empty
  // Marking row 0's key as indexed lets setRowKey take that key out of the index when a later Add
  // gives the row its new key.
  rows_[0].keyIndexed = true;
  keyIndex_.set(rows_[0].Key(), 0);
}

// Only stored: rows take the width at their next Add or Resize, and the scroll bar's large step
// takes the height at the next adjustScrollBar.
void ListMultipleModel::setInnerSize(double width, double height) {
  innerWidth_ = width;
  innerHeight_ = height;
}

void ListMultipleModel::setLastAddedInstant(std::int64_t sortInstant) {
  // Ignored while the list is empty, so the hidden row 0 does not take an instant for news it no
  // longer holds.
  if (empty_ || rows_.empty()) return;
  rows_.back().SortInstant = sortInstant;
}

// Any exception is caught and reported as false; true means the row was written and keyed.
bool ListMultipleModel::Add(std::string_view strCaption, std::string_view strSubCaption,
                            std::string_view strDescription, bool blnChecked,
                            std::string_view strTag, int iconMain, const std::string& strKey,
                            std::string_view source, std::string_view thumbnail) {
  try {
    if (!strKey.empty() && !filling_) keyIndex_.prefetch(strKey);
    // While the list is empty, row 0 is written again instead of a row being appended, so the
    // first Add after construction or Clear fills index 0.
    if (!empty_) rows_.emplace_back();
    const std::size_t index = rows_.size() - 1;
    if (viewActive_ && !empty_) {  // a row added under a view shows last
      // viewPosition_ is indexed by row id and already has one entry per row, so appending keeps
      // it aligned: with 5 rows and a view of 3, the new row id 5 gets position 3.
      viewPosition_.push_back(view_.size());
      view_.push_back(index);
    }
    {
      ItemListRow& row = rows_[index];
      // The full inner width; Resize later narrows each row by the scroll bar's width.
      row.Width = innerWidth_;
      queueRedraw(index);  // the positioning below draws the new fields
      // Every text in one write. Row 0 is used again after Clear: nothing of
      // its last news stays, but its key, which the key index holds, is
      // replaced below; a new row takes its key here.
      const std::string_view key = row.keyIndexed ? row.Key() : std::string_view(strKey);
      row.texts.assign({key, strCaption, strSubCaption, strDescription, strTag, source, thumbnail});
      row.Checked = blnChecked;
      row.IconMain = iconMain;
      row.Starred = false;
      row.font = 0;
      // Cleared here; setLastAddedInstant sets it after the Add.
      row.SortInstant = ItemListRow::kNoInstant;
    }
    if (strKey.empty()) {
      // newKey reports a run of taken numbers that the next call skips in one step. With 4 rows
      // and LSI4 and LSI5 taken, it returns LSI6 with the run 4 to 6; the next Add starts at 5,
      // inside the run, and tries LSI7 at once. An erase counted in keysFreed_ may open a gap, so
      // the run is then not kept.
      const std::size_t freedBefore = keysFreed_;
      std::size_t low = 0, number = 0;
      std::string key = newKey(low, number);
      setRowKey(index, key);
      // [low, number] are all taken now, unless setting the key freed one.
      takenRunValid_ = keysFreed_ == freedBefore;
      takenRunLow_ = low;
      takenRunHigh_ = number;
    } else if (filling_ && !rows_[index].keyIndexed) {
      rows_[index].keyIndexed = true;
      pendingKeys_.push_back(index);
    } else {
      setRowKey(index, strKey);
    }
    empty_ = false;
    // A fill defers these to endFill, so n adds cost one positioning instead of n.
    if (!filling_) {
      adjustScrollBar();
      positionRows();
    }
    return true;
  } catch (...) {
    return false;
  }
}

// Runs before every key look-up and key change, so rows added during a fill are found. setIfHigher
// leaves an entry held by a higher row as it is, so among rows sharing a key the index points at
// the last one, as idOfKey and setRowKey assume.
void ListMultipleModel::indexPendingKeys() const {
  if (pendingKeys_.empty()) return;
  keyIndex_.setIfHigher(pendingKeys_);
  pendingKeys_.clear();
}

// The search starts at the row count, skipping the remembered run when the start lies in it, and
// counts up past every key the index already holds.
std::string ListMultipleModel::newKey(std::size_t& low, std::size_t& number) {
  indexPendingKeys();
  const std::size_t start = rows_.size();
  std::size_t n = start;
  if (takenRunValid_ && n >= takenRunLow_ && n <= takenRunHigh_) n = takenRunHigh_ + 1;
  std::string key = "LSI" + std::to_string(n);
  while (keyIndex_.find(key) != RowKeyIndex::npos) key = "LSI" + std::to_string(++n);
  // A start inside the run or just after it extends the run from its low end; otherwise the new
  // run starts at start.
  low =
      takenRunValid_ && start >= takenRunLow_ && start <= takenRunHigh_ + 1 ? takenRunLow_ : start;
  number = n;
  return key;
}

void ListMultipleModel::setRowKey(std::size_t index, const std::string& key) {
  indexPendingKeys();
  ItemListRow& row = rows_[index];
  // When the index points at this row for its old key, it is moved to the nearest lower row with
  // the same key, or erased: rows 2 and 5 both keyed "a", with 5 indexed, and rekeying row 5
  // leaves "a" at 2.
  if (row.keyIndexed) {
    if (keyIndex_.find(row.Key()) == index) {
      std::size_t j = index;
      bool found = false;
      while (!found && j-- > 0) found = rows_[j].keyIndexed && rows_[j].Key() == row.Key();
      if (found) {
        keyIndex_.set(row.Key(), j);
      } else {
        keyIndex_.erase(row.Key());
        ++keysFreed_;
        takenRunValid_ = false;
      }
    }
  }
  // The text is only rewritten when it differs, as when row 0 keeps the key it already has.
  if (row.Key() != key) row.texts.set(RowTexts::key, key);
  row.keyIndexed = true;
  keyIndex_.setIfHigher(key, index);
}

// Must be paired with endFill, which indexes the queued keys and positions the rows; reserving
// sizes both containers for the rows to come.
void ListMultipleModel::beginFill(std::size_t rows) {
  rows_.reserve(rows_.size() + rows);
  keyIndex_.reserve(keyIndex_.size() + rows);
  filling_ = true;
}

void ListMultipleModel::endFill() {
  // A call without beginFill does nothing.
  if (!filling_) return;
  filling_ = false;
  indexPendingKeys();
  adjustScrollBar();
  positionRows();
}

void ListMultipleModel::Clear() {
  empty_ = true;
  ++textRevision_;
  viewActive_ = false;
  // The room of a long list is given back, not kept for the next one.
  std::vector<std::size_t>().swap(view_);
  std::vector<std::size_t>().swap(viewPosition_);
  // Every row but 0 goes; row 0 keeps its texts until the next Add overwrites them, and empty_
  // hides it meanwhile.
  rows_.erase(rows_.begin() + 1, rows_.end());
  rows_.shrink_to_fit();
  std::vector<std::size_t>().swap(pendingKeys_);
  keyIndex_.clear();
  // The index is rebuilt to hold row 0 only, and the clear counts as freeing keys, so the
  // remembered run of taken numbers is dropped.
  if (rows_[0].keyIndexed) keyIndex_.set(rows_[0].Key(), 0);
  ++keysFreed_;
  takenRunValid_ = false;
  awaitingRedraw_.clear();
  // A redraw still pending for row 0 stays queued.
  if (rows_[0].awaitingRedraw) awaitingRedraw_.push_back(0);
  // The widget hears of the clear before the scroll bar is reset and the list repainted.
  if (observer_) observer_->rowsCleared();
  adjustScrollBar();
  if (observer_) observer_->listRepaint();
}

std::optional<ItemList> ListMultipleModel::Item(int lngIndex) {
  // lngIndex is a position among the shown rows; the ItemList is made with the row id found at
  // that position.
  if (lngIndex < 0 || static_cast<std::size_t>(lngIndex) >= shownRows()) return std::nullopt;
  return ItemList(*this, rowId(static_cast<std::size_t>(lngIndex)));
}

// The list scrolls back to the top first; rows are only repositioned here when it was scrolled.
void ListMultipleModel::adjustScrollBar() {
  if (scroll_.Value != 0) {
    scroll_.Value = 0;
    positionRows();  // the scroll bar's change notification
  }
  scroll_.Min = 0;
  scroll_.Max = static_cast<int>(std::max<std::size_t>(shownRows(), 1)) - 1;
  scroll_.SmallChange = 1;
  // A list lower than one row would need a large step of 0, which a scroll
  // bar refuses; the previous step stays.
  const long fit = std::lround(innerHeight_) / std::lround(ItemListRow::kHeight);
  if (fit >= 1) scroll_.LargeChange = static_cast<int>(fit);
  scroll_.Visible = scroll_.Max > scroll_.LargeChange;
  if (observer_) observer_->scrollBarChanged();
}

void ListMultipleModel::Resize() {
  const double width = innerWidth_ - ListScrollBar::kWidth;
  if (width >= 0) {
    // The hidden row 0 of an empty list is skipped; a list narrower than the scroll bar leaves
    // every row's width as it was.
    for (std::size_t i = empty_ ? 1 : 0; i < rows_.size(); ++i) rows_[i].Width = width;
  }
  // The layout starts over from the first row at kResizeTop and stays so until the next
  // positioning.
  layoutTop_ = kResizeTop;
  layoutFirst_ = 0;
  if (observer_) observer_->listRepaint();
  adjustScrollBar();
  scroll_.Left = innerWidth_ - ListScrollBar::kWidth;
  scroll_.Top = 0;
  if (innerHeight_ >= 0) scroll_.Height = innerHeight_;
  if (observer_) observer_->scrollBarChanged();
}

void ListMultipleModel::positionRows() {
  layoutTop_ = 0;
  // The first row drawn is the scroll value; a negative value counts as 0.
  layoutFirst_ = static_cast<std::size_t>(std::max(scroll_.Value, 0));
  // Only rows in place get redrawn; rows scrolled off keep what they showed.
  std::vector<std::size_t> still;
  for (std::size_t index : awaitingRedraw_) {
    if (index >= rows_.size() || !rows_[index].awaitingRedraw) continue;
    const std::size_t position = positionOf(index);
    // Rows after the first one drawn are redrawn even when they lie past the bottom edge; rows
    // above it, or out of the view, stay queued.
    if (position != kNotInView && position >= layoutFirst_)
      redrawRow(index);
    else
      still.push_back(index);
  }
  awaitingRedraw_.swap(still);
  if (observer_) observer_->listRepaint();
}

void ListMultipleModel::redrawRow(std::size_t index) {
  // The live selection and hover state become the drawn state, and the old texts and the row's
  // caption colour are dropped.
  ItemListRow& row = rows_[index];
  row.staleTexts.reset();
  row.shownSelected = row.Selected;
  row.shownOver = row.IsOver;
  row.captionColor.reset();
  row.awaitingRedraw = false;
}

void ListMultipleModel::redrawRowNow(std::size_t index) {
  redrawRow(index);
  notifyRowRepaint(index);
}

void ListMultipleModel::notifyRowRepaint(std::size_t id) {
  // A row outside the active view has no position, so no repaint is sent for it.
  const std::size_t position = positionOf(id);
  if (observer_ && position != kNotInView) observer_->rowRepaint(position);
}

void ListMultipleModel::queueRedraw(std::size_t index) {
  ItemListRow& row = rows_[index];
  // The flag keeps a row from being queued twice.
  if (row.awaitingRedraw) return;
  awaitingRedraw_.push_back(index);
  row.awaitingRedraw = true;
}

// Must be called before a text is overwritten: only the first change since the last redraw saves
// the texts, so staleTexts holds what was last drawn.
void ListMultipleModel::rememberShownTexts(std::size_t index) {
  ++textRevision_;
  ItemListRow& row = rows_[index];
  if (!row.staleTexts)
    row.staleTexts.reset(new ItemListRow::ShownTexts{
        std::string(row.Caption()), std::string(row.SubCaption()), std::string(row.Description())});
  queueRedraw(index);
}

void ListMultipleModel::setRowSelected(std::size_t index, bool value) {
  ItemListRow& row = rows_[index];
  // Setting the same value queues no redraw.
  if (row.Selected == value) return;
  row.Selected = value;
  queueRedraw(index);
}

const ItemListRow* ListMultipleModel::find(const std::string& strKey) const {
  const int id = idOfKey(strKey);
  return id < 0 ? nullptr : &rows_[static_cast<std::size_t>(id)];
}

ItemListRow* ListMultipleModel::find(const std::string& strKey) {
  const int id = idOfKey(strKey);
  return id < 0 ? nullptr : &rows_[static_cast<std::size_t>(id)];
}

int ListMultipleModel::idOfKey(const std::string& strKey) const {
  // The row just added is what a filling asks for next (its font, its
  // colour): the last row is the last one with its key, as the index says,
  // and it is found without a look-up in an index of every row.
  if (!rows_.empty() && rows_.back().keyIndexed && rows_.back().Key() == strKey)
    return static_cast<int>(rows_.size() - 1);
  // Rows keyed during a fill are indexed before the look-up.
  indexPendingKeys();
  const std::size_t id = keyIndex_.find(strKey);
  return id == RowKeyIndex::npos ? -1 : static_cast<int>(id);
}

int ListMultipleModel::indexOfKey(const std::string& strKey) const {
  const int id = idOfKey(strKey);
  if (id < 0) return -1;
  // The key's position among the shown rows; -1 when the key is unknown or its row is left out of
  // the view.
  const std::size_t position = positionOf(static_cast<std::size_t>(id));
  return position == kNotInView ? -1 : static_cast<int>(position);
}

void ListMultipleModel::setView(const std::vector<std::size_t>& rowIds) {
  // An empty list takes no view: any active one is cleared instead.
  if (empty_) {
    clearView();
    return;
  }
  view_.clear();
  view_.reserve(rowIds.size());
  viewPosition_.assign(rows_.size(), kNotInView);
  for (std::size_t id : rowIds) {
    // Ids out of range and repeats are skipped, the first one counting: {4, 2, 4, 9} over 6 rows
    // gives the view {4, 2}.
    if (id >= rows_.size() || viewPosition_[id] != kNotInView) continue;
    viewPosition_[id] = view_.size();
    view_.push_back(id);
  }
  viewActive_ = true;
  viewReplaced();
}

void ListMultipleModel::clearView() {
  if (!viewActive_) return;
  viewActive_ = false;
  view_.clear();
  viewPosition_.clear();
  viewReplaced();
}

void ListMultipleModel::viewReplaced() {
  // The widget hears of the new view before the scroll bar goes back to the top and the rows are
  // positioned.
  if (observer_) observer_->viewChanged();
  adjustScrollBar();
  positionRows();
}

// Scrolls as little as it can: with row 10 at the top and 5 rows fitting, index 17 scrolls to 13,
// leaving 17 at the bottom.
void ListMultipleModel::ensureVisible(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= shownRows()) return;
  const int first = scroll_.Value;
  const int fit = std::max(scroll_.LargeChange, 1);
  if (index < first)
    scrollTo(index);
  else if (index >= first + fit)
    scrollTo(index - fit + 1);
}

// An unknown key reads as empty text; the getters below likewise give false, 0 or a default font.
std::string ListMultipleModel::Caption(const std::string& strKey) const {
  const ItemListRow* row = find(strKey);
  return row ? std::string(row->Caption()) : std::string();
}

// An unknown key is ignored. The texts as drawn are saved first, and the new text shows when
// positioning redraws the row.
void ListMultipleModel::setCaption(const std::string& strKey, const std::string& value) {
  int index = idOfKey(strKey);
  if (index < 0) return;
  rememberShownTexts(static_cast<std::size_t>(index));
  rows_[static_cast<std::size_t>(index)].texts.set(RowTexts::caption, value);
}

std::string ListMultipleModel::Description(const std::string& strKey) const {
  const ItemListRow* row = find(strKey);
  return row ? std::string(row->Description()) : std::string();
}

void ListMultipleModel::setDescription(const std::string& strKey, const std::string& value) {
  int index = idOfKey(strKey);
  if (index < 0) return;
  rememberShownTexts(static_cast<std::size_t>(index));
  rows_[static_cast<std::size_t>(index)].texts.set(RowTexts::description, value);
}

std::string ListMultipleModel::Tag(const std::string& strKey) const {
  const ItemListRow* row = find(strKey);
  return row ? std::string(row->Tag()) : std::string();
}

void ListMultipleModel::setTag(const std::string& strKey, const std::string& value) {
  // No redraw is queued for a tag.
  if (ItemListRow* row = find(strKey)) row->texts.set(RowTexts::tag, value);
}

bool ListMultipleModel::Checked(const std::string& strKey) const {
  const ItemListRow* row = find(strKey);
  return row && row->Checked;
}

void ListMultipleModel::setChecked(const std::string& strKey, bool value) {
  int index = idOfKey(strKey);
  if (index < 0) return;
  rows_[static_cast<std::size_t>(index)].Checked = value;
  // Redrawn and repainted at once, not at the next positioning; the redraw also takes up any
  // queued selection or hover state.
  redrawRowNow(static_cast<std::size_t>(index));
}

bool ListMultipleModel::Selected(const std::string& strKey) const {
  const ItemListRow* row = find(strKey);
  return row && row->Selected;
}

void ListMultipleModel::setSelected(const std::string& strKey, bool value) {
  int index = idOfKey(strKey);
  if (index >= 0) setRowSelected(static_cast<std::size_t>(index), value);
}

int ListMultipleModel::Icon(const std::string& strKey) const {
  const ItemListRow* row = find(strKey);
  return row ? row->IconMain : 0;
}

bool ListMultipleModel::Starred(const std::string& strKey) const {
  const ItemListRow* row = find(strKey);
  return row && row->Starred;
}

void ListMultipleModel::setStarred(const std::string& strKey, bool value) {
  int index = idOfKey(strKey);
  if (index < 0) return;
  rows_[static_cast<std::size_t>(index)].Starred = value;
  redrawRowNow(static_cast<std::size_t>(index));
}

void ListMultipleModel::setIcon(const std::string& strKey, int value) {
  int index = idOfKey(strKey);
  if (index < 0) return;
  rows_[static_cast<std::size_t>(index)].IconMain = value;
  redrawRowNow(static_cast<std::size_t>(index));
}

CaptionFont ListMultipleModel::FontCaption(const std::string& strKey) const {
  const ItemListRow* row = find(strKey);
  return row ? fontOf(*row) : CaptionFont();
}

void ListMultipleModel::setFontCaption(const std::string& strKey, const CaptionFont& value) {
  int index = idOfKey(strKey);
  if (index < 0) return;
  setRowFont(static_cast<std::size_t>(index), value);
  // Only a repaint: the row's drawn state is not refreshed.
  notifyRowRepaint(static_cast<std::size_t>(index));
}

void ListMultipleModel::setRowFont(std::size_t id, const CaptionFont& font) {
  // A list uses a font or two: rows share them rather than hold a copy each.
  auto it = std::find(fonts_.begin(), fonts_.end(), font);
  if (it == fonts_.end()) {
    if (fonts_.size() > UINT16_MAX) return;
    it = fonts_.insert(fonts_.end(), font);
  }
  rows_[id].font = static_cast<std::uint16_t>(it - fonts_.begin());
}

uint32_t ListMultipleModel::ForeColorCaptionItem(const std::string& strKey) const {
  int index = idOfKey(strKey);
  // Unknown keys read as 0; the colour is derived from the row's drawn state.
  return index < 0 ? 0 : rowColorsById(static_cast<std::size_t>(index)).caption;
}

void ListMultipleModel::setForeColorCaptionItem(const std::string& strKey, uint32_t value) {
  int index = idOfKey(strKey);
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  // The colour lasts until redrawRow resets it at the row's next redraw.
  rows_[i].captionColor = value;
  queueRedraw(i);  // the next positioning brings the fixed colour back
  notifyRowRepaint(i);
}

void ListMultipleModel::setColor(ListColor c, uint32_t value) {
  // Positioning redraws the queued rows and repaints the list, which shows the new colour.
  appearance_.set(c, value);
  positionRows();
}

void ListMultipleModel::setEnabled(bool value) {
  appearance_.Enabled = value;
  positionRows();
}

int ListMultipleModel::SelectedIndex() const {
  // Counts down from the last shown position, so with several rows selected the last one is given.
  for (std::size_t i = shownRows(); i-- > 0;)
    if (rows_[rowId(i)].Selected) return static_cast<int>(i);
  return -1;
}

void ListMultipleModel::setSelectedIndex(int value) {
  // A value out of range deselects every row; each change is queued and shown by the positioning
  // at the end.
  const bool inRange = value >= 0 && static_cast<std::size_t>(value) < shownRows();
  const std::size_t chosen = inRange ? rowId(static_cast<std::size_t>(value)) : kNotInView;
  for (std::size_t i = 0; i < rows_.size(); ++i) setRowSelected(i, i == chosen);
  positionRows();
}

void ListMultipleModel::toggleSelection(const std::string& strKey) {
  if (!appearance_.Enabled) return;
  // Every row is tested against the key, in the view or not; without MultiSelect all others are
  // deselected. A disabled list changes nothing.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    ItemListRow& row = rows_[i];
    if (row.Key() == strKey)
      setRowSelected(i, !row.Selected);
    else if (!appearance_.MultiSelect)
      setRowSelected(i, false);
  }
  positionRows();
}

void ListMultipleModel::pressCheck(std::size_t index) {
  // index is a position among the shown rows.
  if (index >= shownRows()) return;
  const std::size_t id = rowId(index);
  rows_[id].Checked = !rows_[id].Checked;
  redrawRowNow(id);
}

void ListMultipleModel::scrollTo(int value) {
  // The upper bound is at least Min, so a Max below Min cannot break the clamp.
  scroll_.Value = std::clamp(value, scroll_.Min, std::max(scroll_.Min, scroll_.Max));
  positionRows();
  if (observer_) observer_->scrollBarChanged();
}

double ListMultipleModel::rowTop(std::size_t index) const {
  // Rows above the first one drawn are out of view; the rest stack from layoutTop_: first 10 and
  // index 12 gives layoutTop_ plus two row heights.
  if (index < layoutFirst_) return kOutOfView;
  return layoutTop_ + static_cast<double>(index - layoutFirst_) * ItemListRow::kHeight;
}

std::pair<std::size_t, std::size_t> ListMultipleModel::rowsInView(double viewHeight) const {
  const std::size_t first = std::min(layoutFirst_, shownRows());
  if (viewHeight <= layoutTop_) return {first, first};
  // The ceiling counts a row only partly visible: a height of 1500 with rows of 600 and layoutTop_
  // 0 gives 3 rows. The range returned is half-open.
  const auto fit =
      static_cast<std::size_t>(std::ceil((viewHeight - layoutTop_) / ItemListRow::kHeight));
  return {first, std::min(shownRows(), first + fit)};
}

int ListMultipleModel::rowAt(double x, double y) const {
  if (y < layoutTop_) return -1;
  const std::size_t index =
      layoutFirst_ + static_cast<std::size_t>(std::floor((y - layoutTop_) / ItemListRow::kHeight));
  if (!isRowShown(index)) return -1;
  // x beyond the row's width, over the scroll bar, hits no row.
  if (x < 0 || x >= row(index).Width) return -1;
  return static_cast<int>(index);
}

ItemListColors ListMultipleModel::rowColors(std::size_t index) const {
  return rowColorsById(rowId(index));
}

ItemListColors ListMultipleModel::rowColorsById(std::size_t id) const {
  const ItemListRow& row = rows_[id];
  // The drawn state, not the live one, is used, so a queued change shows only after its row is
  // redrawn.
  return itemListColors(appearance_, row.shownSelected, row.shownOver, row.captionColor);
}

}  // namespace zp
