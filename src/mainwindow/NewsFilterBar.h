#pragma once
// The bar above the news list: the search field with its scope (the list
// shown or every channel), "only new" and the order of the list, with their
// entries in the project menu. While the search index is not ready it shows
// the rows that pass the field, in the order chosen; the rows' search texts
// are made on a worker thread the first time after each filling of the list.
// Once the index answers, a query asks the window for the index's results
// (searchChanged), which the list then shows as they come.
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "controls/newslist/ListFilter.h"
#include "controls/newslist/NewsPictures.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;
template <typename T>
class QFutureWatcher;

namespace zp {

class ChannelViews;
class ListMultiple;

enum class SearchScope { shown, everything };

class NewsFilterBar : public QWidget {
  Q_OBJECT
 public:
  NewsFilterBar(ListMultiple* list, QMenu* projectMenu, QWidget* parent);

  QLineEdit* field() const { return txtFilter_; }
  QToolButton* onlyNewButton() const { return cmdOnlyNew_; }
  QToolButton* orderButton() const { return cmdOrder_; }
  QComboBox* scopeBox() const { return cboScope_; }
  QComboBox* resultsOrderBox() const { return cboResultsOrder_; }
  QToolButton* saveButton() const { return cmdSave_; }
  SearchScope scope() const;
  void setScope(SearchScope scope);
  bool bestMatchFirst() const;
  const SearchQuery& query() const { return filter_.query(); }
  // The index answers: a query is the index's to answer.
  void setIndexReady(bool ready);
  bool indexReady() const { return indexReady_; }
  // Whether the field asks the index (and the list is to show its results).
  bool searchingIndex() const { return indexReady_ && filter_.hasWords(); }
  // The list holds the index's results for the field (or a saved search's):
  // they show as they came, the field does not filter them again.
  void setResultsShown(bool shown);
  bool resultsShown() const { return resultsShown_; }
  QAction* orderEntry(ListOrder order) const {
    return orderEntries_.at(static_cast<size_t>(order));
  }
  // The project menu's entries by name ("mnuOnlyNew", "mnuOrder"), or nullptr.
  QAction* menuEntry(std::string_view name) const;

  // A channel's list (addressOf gives its address, "" for other items) is
  // ordered and filtered as it was last, and remembered in views when changed.
  using AddressOf = std::function<std::string(const std::string& key)>;
  void rememberViews(ChannelViews* views, AddressOf addressOf);

  // Shows the rows that pass the field and "only new", in the order chosen.
  void apply();
  void setOrder(ListOrder order);
  void setOnlyNew(bool onlyNew);
  bool onlyNew() const { return filter_.onlyNew(); }
  // After the list was filled for key: another item starts without search words.
  void listFilled(const std::string& key);
  // Every row id of the list in the order chosen, whatever the field and
  // "only new" let through.
  const std::vector<std::size_t>& rowsInOrder();
  // Another item is shown: what was derived from the rows listed so far goes.
  void forgetRows() { filter_.forgetRows(); }
  // Whether the search texts the words need are still being made, or the
  // index's results are still to come.
  bool pending() const;
  void loadTexts();
  void updateMenus(bool listHasFocus);

 signals:
  // The rows shown have changed.
  void applied();
  // The query, its scope or its order changed while the index answers, or
  // the field was emptied while results were shown.
  void searchChanged();
  // The user asked to keep the search.
  void saveRequested();

 private:
  void startSearchTexts();
  // Asks the window for the index's results; pending until they are shown.
  void askSearch();
  void showSearchControls();
  // The field says whether it searches the index or, meanwhile, the list.
  void showPlaceholder();
  // The order and "only new" of the channel listed now, remembered.
  void rememberView();

  ListMultiple* list_;
  QLineEdit* txtFilter_ = nullptr;
  QToolButton* cmdOnlyNew_ = nullptr;
  QToolButton* cmdOrder_ = nullptr;
  QComboBox* cboScope_ = nullptr;
  QComboBox* cboResultsOrder_ = nullptr;
  QToolButton* cmdSave_ = nullptr;
  bool indexReady_ = false;
  bool resultsShown_ = false;
  bool awaiting_ = false;  // results asked for and not shown yet
  QMenu* mnuOrder_ = nullptr;
  QAction* mnuOrderAction_ = nullptr;
  QAction* mnuOnlyNew_ = nullptr;
  std::array<QAction*, 4> orderEntries_{};  // by ListOrder
  ListFilter filter_{picture::kNewNews};
  std::string filteredItem_;  // the item whose rows the filter last saw
  QFutureWatcher<SearchTexts>* searchTexts_ = nullptr;
  ChannelViews* views_ = nullptr;
  AddressOf addressOf_;
  std::string viewAddress_;  // the channel listed now; "" for other items
};

}  // namespace zp
