/*
 * Builds the bar and its project-menu entries and keeps a ListFilter in step with them. On every
 * change it either filters the list locally (apply) or asks the window for the index's results
 * (askSearch, searchChanged). Local filtering may lack the rows' search texts: filter_.apply then
 * fails, the texts are built on the worker pool, and apply runs again when they are done. Order
 * and "only new" are saved through ChannelViews under the channel's address, and listFilled puts
 * them back when another item is listed.
 */
#include "mainwindow/NewsFilterBar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

#include "controls/newslist/ListMultiple.h"
#include "language/colLanguage.h"
#include "mainwindow/ChannelViews.h"
#include "mainwindow/WorkerPool.h"

namespace zp {
namespace {

// id is the text's number in the catalogue's "frmMain" section.
struct OrderText {
  ListOrder order;
  int id;
  const char* builtIn;
};
// In the order the toggle beside the filter field steps through them.
constexpr OrderText kOrders[] = {
    {ListOrder::NewestFirst, 43, "Más &recientes primero"},
    {ListOrder::OldestFirst, 44, "Más &antiguas primero"},
    {ListOrder::Title, 45, "Por &título"},
    {ListOrder::Feed, 46, "Orden del &canal"},
};

// A menu text as a button shows it: without the access key's marker.
QString withoutAccessKey(QString text) {
  // "&&" is parked as a placeholder so it survives as one literal "&": "Sólo &nuevas" gives "Sólo
  // nuevas", "A && B" gives "A & B".
  text.replace("&&", QChar(0x1));
  text.remove('&');
  text.replace(QChar(0x1), "&");
  return text;
}

void translate(QAction* action, int id) {
  // The current text is the fallback, so a catalogue without the id leaves the built-in text.
  action->setText(QString::fromStdString(
      objLanguage().searchItem("frmMain", id, action->text().toStdString())));
}

}  // namespace

NewsFilterBar::NewsFilterBar(ListMultiple* list, QMenu* projectMenu, QWidget* parent)
    : QWidget(parent), list_(list) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(4);
  txtFilter_ = new QLineEdit(this);
  txtFilter_->setObjectName("txtFilter");
  txtFilter_->setClearButtonEnabled(true);
  txtFilter_->setFocusPolicy(Qt::ClickFocus);  // reached with Ctrl+F; Tab goes tree, list, pane
  txtFilter_->setPlaceholderText("Buscar en las noticias (Ctrl+F)");
  cmdOnlyNew_ = new QToolButton(this);
  cmdOnlyNew_->setCheckable(true);
  cmdOnlyNew_->setFocusPolicy(Qt::NoFocus);
  cmdOrder_ = new QToolButton(this);
  cmdOrder_->setPopupMode(QToolButton::MenuButtonPopup);
  cmdOrder_->setFocusPolicy(Qt::NoFocus);
  // Where the field searches, beside it: read before typing.
  cboScope_ = new QComboBox(this);
  cboScope_->setObjectName("cboScope");
  cboScope_->setFocusPolicy(Qt::NoFocus);
  cboScope_->addItems({"En esta lista", "En todos los canales"});
  cboResultsOrder_ = new QComboBox(this);
  cboResultsOrder_->setObjectName("cboResultsOrder");
  cboResultsOrder_->setFocusPolicy(Qt::NoFocus);
  cboResultsOrder_->addItems({"Más recientes primero", "Mejor coincidencia primero"});
  cmdSave_ = new QToolButton(this);
  cmdSave_->setObjectName("cmdSaveSearch");
  cmdSave_->setFocusPolicy(Qt::NoFocus);
  cmdSave_->setText("Guardar la búsqueda");
  row->addWidget(cboScope_);
  row->addWidget(txtFilter_, 1);
  row->addWidget(cboResultsOrder_);
  row->addWidget(cmdSave_);
  row->addWidget(cmdOnlyNew_);
  row->addWidget(cmdOrder_);
  // The height is fixed from the layout's hint with every widget already added.
  setFixedHeight(sizeHint().height());

  mnuOnlyNew_ = projectMenu->addAction("Sólo &nuevas");
  mnuOnlyNew_->setCheckable(true);
  mnuOrder_ = new QMenu("&Ordenar", projectMenu);
  mnuOrderAction_ = projectMenu->addMenu(mnuOrder_);
  auto* orders = new QActionGroup(this);
  for (const OrderText& o : kOrders) {
    QAction* entry = mnuOrder_->addAction(o.builtIn);
    entry->setCheckable(true);
    orders->addAction(entry);
    // The array is indexed by the enum's value, so each ListOrder value must be below its four
    // slots.
    orderEntries_[static_cast<size_t>(o.order)] = entry;
    connect(entry, &QAction::triggered, this, [this, order = o.order] { setOrder(order); });
  }
  cmdOrder_->setMenu(mnuOrder_);
  // A click steps to the next entry of kOrders and wraps, Feed to NewestFirst; an order not found
  // leaves at 4, and (4 + 1) % 4 picks OldestFirst.
  connect(cmdOrder_, &QToolButton::clicked, this, [this] {
    size_t at = 0;
    while (at < std::size(kOrders) && kOrders[at].order != filter_.order()) ++at;
    setOrder(kOrders[(at + 1) % std::size(kOrders)].order);
  });
  connect(cmdOnlyNew_, &QToolButton::toggled, this, &NewsFilterBar::setOnlyNew);
  // Both toggles lead to setOnlyNew, which sets the other one with its signals blocked.
  connect(mnuOnlyNew_, &QAction::toggled, this, &NewsFilterBar::setOnlyNew);
  connect(txtFilter_, &QLineEdit::textChanged, this, [this](const QString& words) {
    filter_.setText(words.toStdString());
    showSearchControls();
    // Once the index answers or results are showing, every change of text goes to the window,
    // emptying the field included, so that it can drop the results.
    if (searchingIndex() || resultsShown_)
      askSearch();
    else
      apply();
  });
  connect(cboScope_, &QComboBox::currentIndexChanged, this, [this] {
    if (searchingIndex()) askSearch();
  });
  connect(cboResultsOrder_, &QComboBox::currentIndexChanged, this, [this] {
    if (searchingIndex()) askSearch();
  });
  connect(cmdSave_, &QToolButton::clicked, this, &NewsFilterBar::saveRequested);
  // When the texts are done they go to the filter and apply runs again.
  searchTexts_ = new QFutureWatcher<SearchTexts>(this);
  connect(searchTexts_, &QFutureWatcher<SearchTexts>::finished, this, [this] {
    filter_.takeSearchTexts(searchTexts_->result());
    apply();
  });
  // Checks the first order entry, sets the button's text and applies the empty filter once.
  setOrder(filter_.order());
  showSearchControls();
}

SearchScope NewsFilterBar::scope() const {
  // Index 1 is the second item that the constructor added to the box.
  return cboScope_->currentIndex() == 1 ? SearchScope::everything : SearchScope::shown;
}

void NewsFilterBar::setScope(SearchScope scope) {
  cboScope_->setCurrentIndex(scope == SearchScope::everything ? 1 : 0);
}

bool NewsFilterBar::bestMatchFirst() const { return cboResultsOrder_->currentIndex() == 1; }

void NewsFilterBar::showPlaceholder() {
  txtFilter_->setPlaceholderText(QString::fromStdString(
      indexReady_ ? objLanguage().searchItem("frmMain", 47, "Buscar en las noticias (Ctrl+F)")
                  : objLanguage().searchItem(
                        "Search", 9,
                        "Buscar en la lista (Ctrl+F): se está preparando el índice de búsqueda…")));
}

void NewsFilterBar::setIndexReady(bool ready) {
  indexReady_ = ready;
  showPlaceholder();
  showSearchControls();
  // Words typed before the index was ready are sent to it now.
  if (searchingIndex()) askSearch();
}

void NewsFilterBar::showSearchControls() {
  // The results' own order and saving only mean something for the index's results.
  cboResultsOrder_->setVisible(searchingIndex());
  cmdSave_->setEnabled(searchingIndex());
}

void NewsFilterBar::askSearch() {
  // awaiting_ stays set until setResultsShown, so pending() reports true meanwhile.
  awaiting_ = true;
  emit searchChanged();
}

void NewsFilterBar::setResultsShown(bool shown) {
  resultsShown_ = shown;
  awaiting_ = false;
  // Results come in their own order, chosen beside the field.
  cmdOrder_->setVisible(!shown);
  apply();
}

QAction* NewsFilterBar::menuEntry(std::string_view name) const {
  if (name == "mnuOnlyNew") return mnuOnlyNew_;
  if (name == "mnuOrder") return mnuOrderAction_;
  return nullptr;
}

void NewsFilterBar::loadTexts() {
  translate(mnuOnlyNew_, 41);
  translate(mnuOrderAction_, 42);
  for (const OrderText& o : kOrders) translate(orderEntries_[static_cast<size_t>(o.order)], o.id);
  showPlaceholder();
  const struct {
    QComboBox* box;
    int index, id;
    const char* builtIn;
  } choices[] = {
      {cboScope_, 0, 3, "En esta lista"},
      {cboScope_, 1, 4, "En todos los canales"},
      {cboResultsOrder_, 0, 5, "Más recientes primero"},
      {cboResultsOrder_, 1, 6, "Mejor coincidencia primero"},
  };
  for (const auto& c : choices)
    c.box->setItemText(c.index,
                       QString::fromStdString(objLanguage().searchItem("Search", c.id, c.builtIn)));
  cboScope_->setToolTip(
      QString::fromStdString(objLanguage().searchItem("Search", 7, "Dónde se busca")));
  cmdSave_->setText(
      QString::fromStdString(objLanguage().searchItem("Search", 8, "Guardar la búsqueda")));
  cmdOnlyNew_->setText(withoutAccessKey(mnuOnlyNew_->text()));
  cmdOrder_->setText(withoutAccessKey(orderEntry(filter_.order())->text()));
}

// The entries are visible only while the list has the focus.
void NewsFilterBar::updateMenus(bool listHasFocus) {
  mnuOnlyNew_->setVisible(listHasFocus);
  mnuOrderAction_->setVisible(listHasFocus);
}

bool NewsFilterBar::pending() const {
  if (awaiting_) return true;
  // With words and no results showing, the list waits for search texts that are not yet ready for
  // the current model.
  return searchTexts_->isRunning() ||
         (filter_.hasWords() && !resultsShown_ && !filter_.searchTextsReady(list_->model()));
}

void NewsFilterBar::apply() {
  // The field's filter is not run on the results; the list shows them as they came.
  if (resultsShown_) {
    list_->model().clearView();
    list_->model().ensureVisible(list_->SelectedIndex());
    emit applied();
    return;
  }
  // apply reports false when the words need search texts that are not built yet.
  if (!filter_.apply(list_->model())) {
    startSearchTexts();
    return;
  }
  list_->model().ensureVisible(list_->SelectedIndex());
  emit applied();
}

const std::vector<std::size_t>& NewsFilterBar::rowsInOrder() {
  return filter_.rowsInOrder(list_->model());
}

void NewsFilterBar::startSearchTexts() {
  // No second build starts: the running one applies the filter when done, with the latest words.
  if (searchTexts_->isRunning()) return;  // its end applies the filter again
  searchTexts_->setFuture(
      QtConcurrent::run(workerPool(), [source = ListFilter::searchSource(list_->model())] {
        return ListFilter::buildSearchTexts(source);
      }));
}

void NewsFilterBar::rememberViews(ChannelViews* views, AddressOf addressOf) {
  views_ = views;
  addressOf_ = std::move(addressOf);
}

void NewsFilterBar::rememberView() {
  // Like the window's memory, it only saves the user clicks: a write that
  // fails costs the channel its view at the next start, nothing else.
  if (views_ && !viewAddress_.empty())
    static_cast<void>(views_->remember(viewAddress_, {filter_.order(), filter_.onlyNew()}));
}

void NewsFilterBar::setOrder(ListOrder order) {
  // Only a real change is saved; the menu, the button and apply still run either way.
  const bool changed = order != filter_.order();
  filter_.setOrder(order);
  if (changed) rememberView();
  // The action group is exclusive, so checking one entry unchecks the others.
  orderEntry(order)->setChecked(true);
  cmdOrder_->setText(withoutAccessKey(orderEntry(order)->text()));
  apply();
}

void NewsFilterBar::setOnlyNew(bool onlyNew) {
  const bool changed = onlyNew != filter_.onlyNew();
  filter_.setOnlyNew(onlyNew);
  if (changed) rememberView();
  {
    // Without the blockers each toggle would enter setOnlyNew again through the other.
    const QSignalBlocker a(cmdOnlyNew_), b(mnuOnlyNew_);
    cmdOnlyNew_->setChecked(onlyNew);
    mnuOnlyNew_->setChecked(onlyNew);
  }
  if (resultsShown_) {
    askSearch();  // the results again, of the unread news or all
    return;
  }
  apply();
}

void NewsFilterBar::listFilled(const std::string& key) {
  if (key != filteredItem_) {  // another item starts without search words
    filteredItem_ = key;
    // The blocker keeps clearing from running the textChanged handler, which could ask for a
    // search.
    const QSignalBlocker blocker(txtFilter_);
    txtFilter_->clear();
    filter_.setText("");
    resultsShown_ = false;
    awaiting_ = false;
    cmdOrder_->setVisible(true);
    showSearchControls();
    // A channel comes back ordered and filtered as it was left.
    viewAddress_.clear();  // not remembered while being put back
    // Without addressOf or an address, nothing is restored and later changes are not saved.
    const std::string address = addressOf_ ? addressOf_(key) : std::string();
    if (views_ && !address.empty()) {
      // A channel never saved gets the defaults, NewestFirst and all news, so the last channel's
      // choices do not carry over.
      const ChannelView view = views_->viewOf(address).value_or(ChannelView{});
      // Each setter applies on its own; the apply below then runs once more.
      setOrder(view.order);
      setOnlyNew(view.onlyNew);
    }
    // Set only after the restore, so the user's later changes are saved.
    viewAddress_ = address;
  } else if (searchingIndex()) {
    // The item's rows came again under the results: the search is run again.
    resultsShown_ = false;
    // No apply here: the list waits for the results.
    askSearch();
    return;
  }
  // Reached after a new item, or when the same item is filled again without an index search.
  apply();
}

}  // namespace zp
