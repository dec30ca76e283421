// Reading: marking news read in bulk and unread again, the filter field, "only
// new" and the order of the list, and a view that follows edits of the project.
#include <QAction>
#include <QActionGroup>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTimeZone>
#include <QToolButton>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <set>

#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/newslist/NewsDate.h"
#include "feed/NewsKey.h"
#include "language/colLanguage.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/ReadState.h"
#include "project/clsItem.h"

namespace zp {
namespace {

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
  text.replace("&&", QChar(0x1));
  text.remove('&');
  text.replace(QChar(0x1), "&");
  return text;
}

}  // namespace

void frmMain::buildReadingControls() {
  filterBar_ = new QWidget(this);
  auto* row = new QHBoxLayout(filterBar_);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(4);
  txtFilter_ = new QLineEdit(filterBar_);
  txtFilter_->setObjectName("txtFilter");
  txtFilter_->setClearButtonEnabled(true);
  txtFilter_->setFocusPolicy(Qt::ClickFocus);  // reached with Ctrl+F; Tab goes tree, list, pane
  txtFilter_->setPlaceholderText("Buscar en las noticias (Ctrl+F)");
  txtFilter_->installEventFilter(this);
  cmdOnlyNew_ = new QToolButton(filterBar_);
  cmdOnlyNew_->setCheckable(true);
  cmdOnlyNew_->setFocusPolicy(Qt::NoFocus);
  cmdOrder_ = new QToolButton(filterBar_);
  cmdOrder_->setPopupMode(QToolButton::MenuButtonPopup);
  cmdOrder_->setFocusPolicy(Qt::NoFocus);
  row->addWidget(txtFilter_, 1);
  row->addWidget(cmdOnlyNew_);
  row->addWidget(cmdOrder_);
  filterBar_->setFixedHeight(filterBar_->sizeHint().height());

  // The tree and the list share the project menu; updateReadingMenus shows
  // what fits the focus.
  mnuProject_->addSeparator();
  mnuMarkAllRead_ = mnuProject_->addAction("Marcar todo como &leído");
  mnuMarkAllRead_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  mnuMarkAllRead_->setShortcutContext(Qt::WindowShortcut);
  addAction(mnuMarkAllRead_);  // the shortcut works while the menu is closed
  mnuMarkUnread_ = mnuProject_->addAction("Marcar como &no leída");
  mnuOnlyNew_ = mnuProject_->addAction("Sólo &nuevas");
  mnuOnlyNew_->setCheckable(true);
  mnuOrder_ = new QMenu("&Ordenar", mnuProject_);
  mnuOrderAction_ = mnuProject_->addMenu(mnuOrder_);
  auto* orders = new QActionGroup(this);
  for (const OrderText& o : kOrders) {
    QAction* entry = mnuOrder_->addAction(o.builtIn);
    entry->setCheckable(true);
    orders->addAction(entry);
    orderEntries_[static_cast<size_t>(o.order)] = entry;
    connect(entry, &QAction::triggered, this, [this, order = o.order] { setNewsOrder(order); });
  }
  cmdOrder_->setMenu(mnuOrder_);
  connect(cmdOrder_, &QToolButton::clicked, this, [this] {
    size_t at = 0;
    while (at < std::size(kOrders) && kOrders[at].order != filter_.order()) ++at;
    setNewsOrder(kOrders[(at + 1) % std::size(kOrders)].order);
  });
  connect(cmdOnlyNew_, &QToolButton::toggled, this, &frmMain::setOnlyNew);
  connect(mnuOnlyNew_, &QAction::toggled, this, &frmMain::setOnlyNew);
  connect(txtFilter_, &QLineEdit::textChanged, this, [this](const QString& words) {
    filter_.setText(words.toStdString());
    applyNewsFilter();
  });
  connect(mnuMarkAllRead_, &QAction::triggered, this, &frmMain::markAllReadHere);
  connect(mnuMarkUnread_, &QAction::triggered, this, [this] { markNewsUnread(strCurrentNews_); });
  connect(mnuProject_, &QMenu::aboutToShow, this, &frmMain::updateReadingMenus);

  searchTexts_ = new QFutureWatcher<SearchTexts>(this);
  connect(searchTexts_, &QFutureWatcher<SearchTexts>::finished, this, [this] {
    filter_.takeSearchTexts(searchTexts_->result());
    applyNewsFilter();
  });
  // Dates in the user's own form and time zone, read again at each paint.
  lsmRSS_->setSubCaptionText([](const std::string& date) {
    return newsDateText(date, QLocale(), QTimeZone::systemTimeZone());
  });
  setNewsPageDateText([](const std::string& date) {
    return newsDateText(date, QLocale(), QTimeZone::systemTimeZone()).toStdString();
  });
  setNewsOrder(filter_.order());
  connectKeyboard();
}

void frmMain::loadReadingTexts() {
  auto translate = [](QAction* action, int id) {
    action->setText(QString::fromStdString(
        objLanguage().searchItem("frmMain", id, action->text().toStdString())));
  };
  translate(mnuMarkAllRead_, 39);
  translate(mnuMarkUnread_, 40);
  translate(mnuOnlyNew_, 41);
  translate(mnuOrderAction_, 42);
  for (const OrderText& o : kOrders) translate(orderEntries_[static_cast<size_t>(o.order)], o.id);
  txtFilter_->setPlaceholderText(text(47, "Buscar en las noticias (Ctrl+F)"));
  cmdOnlyNew_->setText(withoutAccessKey(mnuOnlyNew_->text()));
  cmdOrder_->setText(withoutAccessKey(orderEntry(filter_.order())->text()));
}

void frmMain::updateReadingMenus() {
  const bool list = intFocus_ == 1;
  mnuMarkUnread_->setVisible(list && isNewsKey(strCurrentNews_));
  mnuOnlyNew_->setVisible(list);
  mnuOrderAction_->setVisible(list);
}

// --- Search and order -----------------------------------------------------

bool frmMain::newsFilterPending() const {
  return searchTexts_->isRunning() ||
         (filter_.hasWords() && !filter_.searchTextsReady(lsmRSS_->model()));
}

void frmMain::applyNewsFilter() {
  if (!filter_.apply(lsmRSS_->model())) {
    startSearchTexts();
    return;
  }
  lsmRSS_->model().ensureVisible(lsmRSS_->SelectedIndex());
  updateNavigation();
}

void frmMain::startSearchTexts() {
  if (searchTexts_->isRunning()) return;  // its end applies the filter again
  searchTexts_->setFuture(QtConcurrent::run([source = ListFilter::searchSource(lsmRSS_->model())] {
    return ListFilter::buildSearchTexts(source);
  }));
}

void frmMain::setNewsOrder(ListOrder order) {
  filter_.setOrder(order);
  orderEntry(order)->setChecked(true);
  cmdOrder_->setText(withoutAccessKey(orderEntry(order)->text()));
  applyNewsFilter();
}

void frmMain::setOnlyNew(bool onlyNew) {
  filter_.setOnlyNew(onlyNew);
  {
    const QSignalBlocker a(cmdOnlyNew_), b(mnuOnlyNew_);
    cmdOnlyNew_->setChecked(onlyNew);
    mnuOnlyNew_->setChecked(onlyNew);
  }
  applyNewsFilter();
}

void frmMain::afterListFilled(const std::string& key) {
  if (key != filteredItem_) {  // another item starts without search words
    filteredItem_ = key;
    const QSignalBlocker blocker(txtFilter_);
    txtFilter_->clear();
    filter_.setText("");
  }
  applyNewsFilter();
}

// --- Read state -------------------------------------------------------------

void frmMain::markAllReadHere() {
  if (intFocus_ == 0) {
    if (QTreeWidgetItem* node = trvProjects_->selectedNode()) {
      markAllRead(ProjectTree::keyOf(node));
      return;
    }
  }
  markAllRead(strLastItem_);
}

// Every row of those channels shows read, the rows the filter hides included.
static void showRowsRead(ListMultipleModel& model, const std::set<std::string>& channelKeys) {
  if (model.isEmpty()) return;
  for (std::size_t id = 0; id < model.rowIdCount(); ++id) {
    ItemList row(model, id);
    if (row.IconMain() != picture::kNewNews) continue;
    const std::string key = row.Key();
    const std::vector<std::string_view> parts = splitNewsKey(key);
    if (parts.size() == 3 && channelKeys.count(std::string(parts[0])))
      row.setIconMain(picture::kReadNews);
  }
}

void frmMain::markAllRead(const std::string& key) {
  if (!project_ || key.empty()) return;
  std::vector<clsItem*> channels = project_->channelsAt(key);
  if (channels.empty()) return;
  std::vector<std::string> urls;
  std::set<std::string> keys;
  for (clsItem* channel : channels) {
    channel->objRSS.markAllRead();
    urls.push_back(channel->strURL);
    keys.insert(channel->strKey);
    if (QTreeWidgetItem* node = trvProjects_->nodeByKey(channel->strKey))
      setChannelNode(node, *channel, 0, true);
  }
  showRowsRead(lsmRSS_->model(), keys);
  if (filter_.onlyNew()) applyNewsFilter();
  // Reading and writing every cache file may take seconds for a large folder.
  ++bulkMarks_;
  auto* job = new QFutureWatcher<ChannelsMarkedRead>(this);
  connect(job, &QFutureWatcher<ChannelsMarkedRead>::finished, this, [this, job, keys] {
    job->deleteLater();
    --bulkMarks_;
    onBulkMarkDone(keys, job->result());
  });
  job->setFuture(QtConcurrent::run([urls] { return markChannelsRead(urls); }));
}

void frmMain::onBulkMarkDone(const std::set<std::string>& keys, const ChannelsMarkedRead& marked) {
  if (!project_) return;
  Status failure;
  std::set<std::string> stored, unstored;
  for (const std::string& key : keys) {
    clsItem* item = project_->objColItems.Search(key);
    if (!item || item->intType != kChannel) continue;
    const auto notStored = marked.notStored.find(item->strURL);
    // The window may have loaded the file before the worker wrote it, or the
    // worker could not write it: then the document is marked and stored here.
    // One that cannot be stored takes the file's read states back.
    Status written;
    if (item->objRSS.markAllRead() > 0 ||
        (notStored != marked.notStored.end() && item->objRSS.objColChannels.Count() > 0))
      written = item->saveReadState();
    else if (notStored != marked.notStored.end())
      written = notStored->second;  // nothing loaded here: the file is as it was
    if (written) {
      stored.insert(key);
    } else {
      unstored.insert(key);
      if (failure) failure = written;
    }
    QTreeWidgetItem* node = trvProjects_->nodeByKey(key);
    if (!node) continue;
    if (written) {
      setChannelNode(node, *item, 0, true);  // its file has no new news now
    } else if (const int n = countChannel(*item); n >= 0) {
      setChannelNode(node, *item, n, true);
    }
  }
  if (unstored.count(strLastItem_)) {
    refillShownChannel();  // its rows as its file has them
  } else {
    showRowsRead(lsmRSS_->model(), stored);
    if (filter_.onlyNew()) applyNewsFilter();
  }
  if (!failure)
    setStatusText(QString::fromStdString(objLanguage().searchItemValue(
        "ReadState", 1, "No se han podido marcar las noticias como leídas: %1",
        {describeFailure(failure)})));
}

void frmMain::markNewsUnread(const std::string& newsKey) {
  const std::vector<std::string_view> parts = splitNewsKey(newsKey);
  if (!project_ || parts.size() != 3) return;
  const std::optional<Status> written = project_->markNewsUnread(parts[0], parts[1], parts[2]);
  if (!written) return;  // not there, or not read
  if (!*written) {
    // Still read in its file, so still read here.
    setStatusText(QString::fromStdString(objLanguage().searchItemValue(
        "ReadState", 2, "No se ha podido marcar la noticia como no leída: %1",
        {describeFailure(*written)})));
    return;
  }
  constexpr uint32_t kRed = 0x0000FF;  // as new rows are filled
  lsmRSS_->model().setIcon(newsKey, picture::kNewNews);
  lsmRSS_->setCaptionColor(newsKey, kRed);
  clsItem* item = project_->objColItems.Search(parts[0]);
  if (QTreeWidgetItem* node = trvProjects_->nodeByKey(item->strKey))
    setChannelNode(node, *item, item->countNewItems(), true);
}

// --- The view follows the project ---------------------------------------------

QString frmMain::shownCaption(const std::string& key) const {
  if (QTreeWidgetItem* node = trvProjects_->nodeByKey(key)) return node->text(0);
  clsItem* item = project_ ? project_->objColItems.Search(key) : nullptr;
  return item ? QString::fromStdString(item->strTitle) : QString();
}

void frmMain::refreshShownItem() {
  if (strLastItem_.empty()) return;
  const std::string key = strLastItem_;
  std::string selectedKey;
  if (auto row = lsmRSS_->Item(lsmRSS_->SelectedIndex())) selectedKey = row->Key();
  strLastItem_.clear();
  showItem(key, shownCaption(key));
  const int again = selectedKey.empty() ? -1 : lsmRSS_->model().indexOfKey(selectedKey);
  if (again >= 0) {
    lsmRSS_->setSelectedIndex(again);
    lsmRSS_->model().ensureVisible(again);
  }
  updateNavigation();
}

void frmMain::clearShownItem() {
  lsmRSS_->Clear();
  strLastItem_.clear();
  strCurrentNews_.clear();
  afterListFilled("");
  lblHeader_->setCaption(text(27, "Seleccione el canal en la lista de la izquierda"));
  brwRSS_->navigate("about:blank");
  updateNavigation();
}

}  // namespace zp
