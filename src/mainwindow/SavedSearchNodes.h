#pragma once
// The saved searches in the tree: a node each below the smart folders, its
// caption the search's name with its count of unread matches, kept in
// Data/searches.json (search/SavedSearches.h). Counted by the index on a
// worker (WindowSearch), again whenever news change.
#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "search/SavedSearches.h"

namespace zp {

class ProjectTree;
class WindowSearch;

class SavedSearchNodes : public QObject {
  Q_OBJECT
 public:
  SavedSearchNodes(ProjectTree* tree, WindowSearch* search, QObject* parent);

  // Reads the file; a file that does not read keeps none, and says why.
  Status load(const std::string& path);
  // The nodes again, below the smart folders at the top of a tree just emptied.
  void addNodes();
  const std::vector<SavedSearch>& searches() const { return searches_; }
  // The search a node's key stands for; none for another key.
  std::optional<SavedSearch> searchOf(const std::string& key) const;
  static bool isSavedSearchKey(const std::string& key);
  std::string keyOf(std::size_t index) const;

  // Each changes the file at once; false with why when it could not be written.
  Status add(SavedSearch search);
  Status rename(const std::string& key, const std::string& name);
  Status remove(const std::string& key);
  // News changed: the counts follow.
  void recount();
  QString caption(std::size_t index) const;

 private:
  std::optional<std::size_t> indexOf(const std::string& key) const;
  Status store();
  void showCaption(std::size_t index);

  ProjectTree* tree_;
  WindowSearch* search_;
  std::string path_;
  std::vector<SavedSearch> searches_;
  std::vector<std::size_t> counts_;
};

}  // namespace zp
