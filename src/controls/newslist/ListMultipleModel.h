#pragma once
// The news list without a widget: its rows, selection, keys, scroll state and
// row layout, all in twips. ListMultiple draws it and feeds it input; tests
// drive it directly.
//
// Rows are kept in a vector of plain structs. Layout is not stored per row:
// after a row positioning every row's top follows from the scroll value, so
// adding a row costs the same whether the list holds ten rows or 100,000.
//
// A view may show a subset of the rows in another order (a search, a sort)
// without touching the rows themselves. Every index the model takes or
// gives - Count, Item, SelectedIndex, scrolling, layout - is then a position
// in the view; keys still address the rows. Clear drops the view.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/newslist/ItemListColors.h"
#include "controls/newslist/ItemListRow.h"
#include "controls/newslist/ListAppearance.h"
#include "controls/newslist/RowKeyIndex.h"

namespace zp {

class ItemList;

// The vertical scroll bar's state. Its value is the index of the first row shown.
struct ListScrollBar {
  static constexpr double kWidth = 255;  // twips
  int Value = 0;
  int Min = 0;
  int Max = 0;
  int SmallChange = 1;
  int LargeChange = 1;
  bool Visible = false;
  double Left = 0, Top = 0, Height = 0;  // twips, placed by Resize
};

class ListMultipleModel {
 public:
  static constexpr double kOutOfView = -5000;  // top of rows scrolled off
  static constexpr double kResizeTop = 100;    // Resize stacks rows from here

  // Told when the screen should change. Called synchronously from inside the
  // model's operations; an observer may read the model but must not change it
  // from these.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void listRepaint() = 0;
    virtual void rowRepaint(std::size_t index) = 0;
    virtual void scrollBarChanged() = 0;
    // Every row but row 0 is gone; indexes held elsewhere are stale.
    virtual void rowsCleared() = 0;
    // The view changed: positions held elsewhere are stale.
    virtual void viewChanged() {}
  };

  ListMultipleModel();
  ListMultipleModel(const ListMultipleModel&) = delete;
  ListMultipleModel& operator=(const ListMultipleModel&) = delete;

  // The observer is not owned and must outlive the model or be reset to null.
  void setObserver(Observer* observer) { observer_ = observer; }

  // The list's inner size in twips; the widget keeps it current. Changing it
  // does not relay out the rows: Resize does.
  void setInnerSize(double width, double height);
  double innerWidth() const { return innerWidth_; }
  double innerHeight() const { return innerHeight_; }

  // Appends a row, or fills row 0 when the list is empty. An empty key gets
  // "LSI" followed by the lowest free number from the count of row objects
  // up. iconMain is a 1-based picture index (0 none). Returns false on any
  // failure, leaving the rows made so far in place.
  // Room for rows more rows, in the rows and the key index; until endFill,
  // Add leaves the scroll bar and the rows' positions alone, which endFill
  // then sets once, as the last Add would have.
  void beginFill(std::size_t rows);
  void endFill();
  // source: the channel's name, in a list of many channels' news;
  // thumbnail: the address of the news's picture.
  bool Add(std::string_view strCaption, std::string_view strSubCaption,
           std::string_view strDescription, bool blnChecked, std::string_view strTag, int iconMain,
           const std::string& strKey, std::string_view source = {},
           std::string_view thumbnail = {});
  // The sort instant of the row Add made last.
  void setLastAddedInstant(std::int64_t sortInstant);
  // Destroys every row but row 0, which is hidden and keeps its fields.
  void Clear();
  // Index of the last row shown; -1 when empty.
  int Count() const { return empty_ ? -1 : static_cast<int>(shownRows()) - 1; }
  // A handle to row lngIndex, or none. Row 0 is returned even while hidden.
  // The handle is valid until Clear destroys the row.
  std::optional<ItemList> Item(int lngIndex);
  // Scroll value 0 (which positions the rows if it changed), range 0 to the
  // last row index, large step = whole rows that fit; shown only when the
  // range exceeds the large step.
  void adjustScrollBar();
  // Narrows every shown row by the scroll bar's width and stacks them from
  // kResizeTop, then adjustScrollBar, then places the scroll bar at the right.
  void Resize();
  // Tops of the rows from the scroll value, redraws the rows shown, repaints.
  void positionRows();

  // Row properties addressed by key: the last row with that key. Reads of a
  // missing key give the empty value; writes to it do nothing.
  std::string Caption(const std::string& strKey) const;
  void setCaption(const std::string& strKey, const std::string& value);
  std::string Description(const std::string& strKey) const;
  void setDescription(const std::string& strKey, const std::string& value);
  std::string Tag(const std::string& strKey) const;
  void setTag(const std::string& strKey, const std::string& value);
  bool Checked(const std::string& strKey) const;
  void setChecked(const std::string& strKey, bool value);  // redraws the row
  bool Selected(const std::string& strKey) const;
  void setSelected(const std::string& strKey, bool value);  // shows at the next redraw
  bool Starred(const std::string& strKey) const;
  void setStarred(const std::string& strKey, bool value);  // redraws the row
  int Icon(const std::string& strKey) const;
  void setIcon(const std::string& strKey, int value);  // redraws the row
  CaptionFont FontCaption(const std::string& strKey) const;
  void setFontCaption(const std::string& strKey, const CaptionFont& value);  // shows at once
  const CaptionFont& fontOf(const ItemListRow& row) const { return fonts_[row.font]; }
  // The caption's current colour; a write shows at once and lasts until the
  // row is next redrawn.
  uint32_t ForeColorCaptionItem(const std::string& strKey) const;
  void setForeColorCaptionItem(const std::string& strKey, uint32_t value);
  // Index of the last row with that key, or -1 (also while the view hides it).
  int indexOfKey(const std::string& strKey) const;

  // The view: the rows to show, by their index in the order they were added
  // (row ids), in the order to show them. Rows left out keep their fields
  // and selection and come back when the view changes. The scroll value
  // returns to 0. Ids out of range are ignored; on an empty list the view is
  // dropped.
  void setView(const std::vector<std::size_t>& rowIds);
  // Shows every row in the order added again.
  void clearView();
  bool hasView() const { return viewActive_; }
  // True from creation and after Clear until the next Add.
  bool isEmpty() const { return empty_; }
  // Row objects in the order added (row 0 included), whatever the view shows.
  std::size_t rowIdCount() const { return rows_.size(); }
  const ItemListRow& rowById(std::size_t id) const { return rows_[id]; }
  // Changes whenever Clear runs or a row's caption, sub-caption or
  // description is written; Add only appends. Lets a search tell whether
  // what it derived from the rows still holds.
  std::uint64_t textRevision() const { return textRevision_; }
  // Scrolls the least that brings the row at index into view.
  void ensureVisible(int index);

  // Whole-list properties. Colour and Enabled writes position the rows;
  // MultiSelect only stores.
  const ListAppearance& appearance() const { return appearance_; }
  uint32_t Color(ListColor c) const { return appearance_.get(c); }
  void setColor(ListColor c, uint32_t value);
  bool MultiSelect() const { return appearance_.MultiSelect; }
  void setMultiSelect(bool value) { appearance_.MultiSelect = value; }
  bool Enabled() const { return appearance_.Enabled; }
  void setEnabled(bool value);
  // Highest selected index, row 0 included while hidden; -1 when none.
  int SelectedIndex() const;
  // Selects exactly the row at value (none when out of range), then positions.
  void setSelectedIndex(int value);

  // Input. A press on a row's body, icon, caption or description: if Enabled,
  // every row with that key flips its selection and, unless MultiSelect, every
  // other row is unselected; then the rows are positioned.
  void toggleSelection(const std::string& strKey);
  // A press on the check image of row index: flips Checked and redraws.
  void pressCheck(std::size_t index);
  // The scroll bar's change notification: clamps value to the range, stores
  // it and positions the rows.
  void scrollTo(int value);

  // Layout and drawing queries.
  const ListScrollBar& scrollBar() const { return scroll_; }
  std::size_t rowCount() const { return shownRows(); }  // rows in the view, row 0 included
  bool isRowShown(std::size_t index) const {
    return index < shownRows() && (rowId(index) > 0 || !empty_);
  }
  const ItemListRow& row(std::size_t index) const { return rows_[rowId(index)]; }
  double rowTop(std::size_t index) const;
  double rowHeight() const { return ItemListRow::kHeight; }
  // Rows that may intersect [0, viewHeight): first index and one past the last.
  std::pair<std::size_t, std::size_t> rowsInView(double viewHeight) const;
  // The shown row under list point (x, y), or -1.
  int rowAt(double x, double y) const;
  ItemListColors rowColors(std::size_t index) const;

 private:
  friend class ItemList;

  static constexpr std::size_t kNotInView = static_cast<std::size_t>(-1);
  std::size_t shownRows() const { return viewActive_ ? view_.size() : rows_.size(); }
  std::size_t rowId(std::size_t position) const { return viewActive_ ? view_[position] : position; }
  std::size_t positionOf(std::size_t id) const { return viewActive_ ? viewPosition_[id] : id; }
  int idOfKey(const std::string& strKey) const;
  ItemListColors rowColorsById(std::size_t id) const;
  void notifyRowRepaint(std::size_t id);
  void viewReplaced();
  const ItemListRow* find(const std::string& strKey) const;
  ItemListRow* find(const std::string& strKey);
  // A free "LSI" key; low receives the start of the run of taken numbers
  // that ends below the key's number.
  std::string newKey(std::size_t& low, std::size_t& number);
  void setRowKey(std::size_t index, const std::string& key);
  void redrawRow(std::size_t index);
  void redrawRowNow(std::size_t index);
  void queueRedraw(std::size_t index);
  void rememberShownTexts(std::size_t index);
  void setRowSelected(std::size_t index, bool value);

  void setRowFont(std::size_t id, const CaptionFont& font);

  std::vector<ItemListRow> rows_;
  std::vector<CaptionFont> fonts_{CaptionFont()};  // ItemListRow::font, the first for none set
  // Key -> last row with it. Keys of rows added during a fill wait in
  // pendingKeys_ (row ids, ascending) and go in at its end, or before any
  // look-up that needs them: many at once go in faster. Both change on
  // look-ups, hence mutable.
  mutable RowKeyIndex keyIndex_{rows_};
  mutable std::vector<std::size_t> pendingKeys_;
  void indexPendingKeys() const;
  // Numbers known to be taken by "LSI" keys, so that a run of taken keys is
  // walked once rather than at every Add; dropped when any key is freed.
  bool takenRunValid_ = false;
  std::size_t takenRunLow_ = 0, takenRunHigh_ = 0;
  std::size_t keysFreed_ = 0;  // counts keys that left the index
  std::vector<std::size_t> awaitingRedraw_;
  bool empty_ = true;
  bool filling_ = false;  // between beginFill and endFill
  ListAppearance appearance_;
  ListScrollBar scroll_;
  double innerWidth_ = 0, innerHeight_ = 0;
  // Row i >= layoutFirst_ sits at layoutTop_ + (i - layoutFirst_) * height;
  // rows above layoutFirst_ sit out of view.
  double layoutTop_ = 0;
  std::size_t layoutFirst_ = 0;
  Observer* observer_ = nullptr;
  bool viewActive_ = false;
  std::vector<std::size_t> view_;          // position -> row id
  std::vector<std::size_t> viewPosition_;  // row id -> position, or kNotInView
  std::uint64_t textRevision_ = 0;
};

}  // namespace zp
