#pragma once
// The bar above the news list: the filter field, "only new" and the order of
// the list, with their entries in the project menu. It shows the rows that
// pass, in the order chosen; the rows' search texts are made on a worker
// thread the first time after each filling of the list.
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "controls/newslist/ListFilter.h"
#include "controls/newslist/NewsPictures.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
template <typename T>
class QFutureWatcher;

namespace zp {

class ChannelViews;
class ListMultiple;

class NewsFilterBar : public QWidget {
  Q_OBJECT
 public:
  NewsFilterBar(ListMultiple* list, QMenu* projectMenu, QWidget* parent);

  QLineEdit* field() const { return txtFilter_; }
  QToolButton* onlyNewButton() const { return cmdOnlyNew_; }
  QToolButton* orderButton() const { return cmdOrder_; }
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
  // Whether the search texts the words need are still being made.
  bool pending() const;
  void loadTexts();
  void updateMenus(bool listHasFocus);

 signals:
  // The rows shown have changed.
  void applied();

 private:
  void startSearchTexts();
  // The order and "only new" of the channel listed now, remembered.
  void rememberView();

  ListMultiple* list_;
  QLineEdit* txtFilter_ = nullptr;
  QToolButton* cmdOnlyNew_ = nullptr;
  QToolButton* cmdOrder_ = nullptr;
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
