/*
 * Keeps the saved searches read from a file and shows each one as a fixed project tree node, keyed
 * by its place in the list, with its name and match count. recount asks WindowSearch for all
 * counts at once, and the counted signal writes them back by index. add and remove rebuild every
 * node and rewrite the file; rename updates one caption and the file. load must come before
 * addNodes, so that searches_ and counts_ are sized.
 */
#include "mainwindow/SavedSearchNodes.h"

#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <string>

#include "mainwindow/ProjectTree.h"
#include "mainwindow/WindowSearch.h"

namespace zp {
namespace {

// Keys no project item has; a node's place in the list of searches.
constexpr std::string_view kKeyPrefix = "search:";

// A magnifying glass: a saved search is a search, not a folder.
QIcon searchIcon() {
  constexpr int kSide = 32;
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 90, 60), 3.5));
  p.setBrush(QColor(200, 235, 210));
  p.drawEllipse(QRectF(5, 5, 16, 16));
  p.setPen(QPen(QColor(40, 90, 60), 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(20, 20), QPointF(27, 27));
  return QIcon(pixmap);
}

}  // namespace

SavedSearchNodes::SavedSearchNodes(ProjectTree* tree, WindowSearch* search, QObject* parent)
    : QObject(parent), tree_(tree), search_(search) {
  connect(search_, &WindowSearch::counted, this,
          [this](const std::vector<std::optional<std::size_t>>& counts) {
            // Counts arrive in the order of recount's requests; a size mismatch means the list
            // changed meanwhile, and a search without a count shows none.
            if (counts.size() != searches_.size()) return;  // the searches changed since
            for (std::size_t i = 0; i < counts.size(); ++i) {
              counts_[i] = counts[i].value_or(0);
              showCaption(i);
            }
          });
  connect(search_, &WindowSearch::readyChanged, this, [this] { recount(); });
}

bool SavedSearchNodes::isSavedSearchKey(const std::string& key) {
  return key.starts_with(kKeyPrefix);
}

std::string SavedSearchNodes::keyOf(std::size_t index) const {
  // Index 3 gives "search:3"; removing an earlier search changes this key, which is why store
  // rebuilds the nodes.
  return std::string(kKeyPrefix) + std::to_string(index);
}

std::optional<std::size_t> SavedSearchNodes::indexOf(const std::string& key) const {
  if (!isSavedSearchKey(key)) return std::nullopt;
  const std::string number = key.substr(kKeyPrefix.size());
  // Only plain digits pass: "search:", "search:-1" and "search:1a" give no index, and neither does
  // "search:7" when 5 searches are held.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const std::size_t index = std::stoul(number);
  return index < searches_.size() ? std::optional(index) : std::nullopt;
}

std::optional<SavedSearch> SavedSearchNodes::searchOf(const std::string& key) const {
  const auto index = indexOf(key);
  return index ? std::optional(searches_[*index]) : std::nullopt;
}

Status SavedSearchNodes::load(const std::string& path) {
  path_ = path;
  SavedSearchesRead read = readSavedSearches(path);
  searches_ = std::move(read.searches);
  counts_.assign(searches_.size(), 0);
  return read.problem;
}

QString SavedSearchNodes::caption(std::size_t index) const {
  const QString name = QString::fromStdString(searches_[index].name);
  if (counts_[index] == 0) return name;
  // A count of 1234 in an English locale gives "Name (1,234)".
  return name + " (" + QLocale().toString(static_cast<qulonglong>(counts_[index])) + ")";
}

void SavedSearchNodes::showCaption(std::size_t index) {
  QTreeWidgetItem* node = tree_->nodeByKey(keyOf(index));
  if (!node) return;
  node->setText(0, caption(index));
  QFont font = node->font(0);
  font.setBold(counts_[index] > 0);
  node->setFont(0, font);
}

void SavedSearchNodes::addNodes() {
  // Below the smart folders shown.
  int at = 0;
  // Skips the leading fixed nodes that are not saved searches, so at lands on the first saved
  // search or just past the smart folders.
  while (at < tree_->topLevelItemCount() && ProjectTree::isFixed(tree_->topLevelItem(at)) &&
         !isSavedSearchKey(ProjectTree::keyOf(tree_->topLevelItem(at))))
    ++at;
  for (std::size_t i = 0; i < searches_.size(); ++i) {
    if (tree_->nodeByKey(keyOf(i))) continue;
    QTreeWidgetItem* node = tree_->addFixedNode(at + static_cast<int>(i), keyOf(i), QString(), 0);
    node->setIcon(0, searchIcon());
    node->setToolTip(0, QString::fromStdString(searches_[i].query));
    showCaption(i);
  }
}

Status SavedSearchNodes::store() {
  // The nodes are keyed by place: they are made again in the new order.
  for (std::size_t i = 0; i <= searches_.size(); ++i)
    if (QTreeWidgetItem* node = tree_->nodeByKey(keyOf(i))) tree_->removeNode(node);
  // The loop above checks one key past the end, so a node left from a longer list goes too; nodes
  // are re-added before the file is written.
  counts_.resize(searches_.size(), 0);
  addNodes();
  recount();
  return writeSavedSearches(path_, searches_);
}

Status SavedSearchNodes::add(SavedSearch search) {
  searches_.push_back(std::move(search));
  counts_.push_back(0);
  return store();
}

Status SavedSearchNodes::rename(const std::string& key, const std::string& name) {
  const auto index = indexOf(key);
  if (!index || name.empty()) return {};
  // In place: the node's editor is still closing.
  searches_[*index].name = name;
  showCaption(*index);
  return writeSavedSearches(path_, searches_);
}

Status SavedSearchNodes::remove(const std::string& key) {
  const auto index = indexOf(key);
  if (!index) return {};
  // Keys shift down after the erase, so the last key loses its search. With three searches,
  // removing "search:0" drops node search:2, and store re-adds the old second search as search:0.
  if (QTreeWidgetItem* node = tree_->nodeByKey(keyOf(searches_.size() - 1)))
    tree_->removeNode(node);
  searches_.erase(searches_.begin() + static_cast<std::ptrdiff_t>(*index));
  counts_.erase(counts_.begin() + static_cast<std::ptrdiff_t>(*index));
  return store();
}

void SavedSearchNodes::recount() {
  // Nothing is asked while the search is not ready; readyChanged calls this again.
  if (!search_->ready() || searches_.empty()) return;
  std::vector<SearchRequest> requests;
  for (const SavedSearch& s : searches_) requests.push_back(searchRequestOf(s, true));
  search_->count(std::move(requests));
}

}  // namespace zp
