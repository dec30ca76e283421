#pragma once
// The ordered, keyed store behind the program's collections: elements keep the
// order in which they were added, every element has a key that is unique
// without regard to letter case, and an element is reached by key or by
// 1-based position. Elements live on the heap, so a reference or pointer to one
// stays valid while others are added.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zp {

// T must have a public std::string strKey, which the store keeps equal to the
// key the element is held under.
template <class T>
class KeyedCollection {
 public:
  // Iterates the elements as T&, in order.
  class iterator {
   public:
    using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
    explicit iterator(Inner it) : it_(it) {}
    T& operator*() const { return **it_; }
    T* operator->() const { return it_->get(); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const iterator& o) const { return it_ == o.it_; }

   private:
    Inner it_;
  };

  // Appends a new element under key and returns it (owned by the store).
  // Throws std::invalid_argument when the key is already present.
  T& addUnder(const std::string& key) {
    auto [slot, inserted] = index_.try_emplace(fold(key), elements_.size());
    if (!inserted) throw std::invalid_argument("duplicate key: " + key);
    try {
      auto element = std::make_unique<T>();
      element->strKey = key;
      elements_.push_back(std::move(element));
    } catch (...) {
      index_.erase(slot);
      throw;
    }
    return *elements_.back();
  }
  // The element under key, or nullptr.
  T* Item(std::string_view key) const {
    auto it = index_.find(fold(key));
    return it == index_.end() ? nullptr : elements_[it->second].get();
  }
  // The element at a 1-based position, or nullptr when out of range.
  T* Item(int position) const {
    if (position < 1 || position > Count()) return nullptr;
    return elements_[static_cast<size_t>(position - 1)].get();
  }
  int Count() const { return static_cast<int>(elements_.size()); }
  // Removes and destroys an element; a missing key or position is ignored.
  void Remove(std::string_view key) {
    auto it = index_.find(fold(key));
    if (it != index_.end()) removeAt(it->second);
  }
  void Remove(int position) {
    if (position >= 1 && position <= Count()) removeAt(static_cast<size_t>(position - 1));
  }
  // Takes the element under key out of the store, with its key, and hands it
  // over; nullptr when there is none. Insert it again with insertAt.
  std::unique_ptr<T> take(std::string_view key) {
    auto it = index_.find(fold(key));
    if (it == index_.end()) return nullptr;
    const size_t pos = it->second;
    std::unique_ptr<T> element = std::move(elements_[pos]);
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(pos));
    reindex();
    return element;
  }
  // Inserts an element under its own strKey before the 1-based position
  // (Count() + 1 or beyond: at the end) and returns it. Throws
  // std::invalid_argument when its key is present already.
  T& insertAt(int position, std::unique_ptr<T> element) {
    if (index_.count(fold(element->strKey)))
      throw std::invalid_argument("duplicate key: " + element->strKey);
    const size_t pos =
        position < 1 ? 0 : std::min(static_cast<size_t>(position - 1), elements_.size());
    T& inserted = **elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(pos),
                                     std::move(element));
    reindex();
    return inserted;
  }
  // The 1-based position of the element under key, or 0.
  int positionOf(std::string_view key) const {
    auto it = index_.find(fold(key));
    return it == index_.end() ? 0 : static_cast<int>(it->second) + 1;
  }
  // Removes and destroys, in order, every element that remove(element,
  // 1-based position) accepts; one pass, so that thinning a large store
  // costs about its size. The number removed.
  template <class Pred>
  int removeIf(Pred remove) {
    const size_t before = elements_.size();
    size_t kept = 0;
    for (size_t i = 0; i < before; ++i) {
      if (remove(static_cast<const T&>(*elements_[i]), static_cast<int>(i) + 1)) continue;
      if (kept != i) elements_[kept] = std::move(elements_[i]);
      ++kept;
    }
    elements_.resize(kept);
    if (kept != before) reindex();
    return static_cast<int>(before - kept);
  }
  // Destroys the elements from the last to the first.
  void Clear() {
    while (!elements_.empty()) elements_.pop_back();
    index_.clear();
  }
  // Gives the element at each 1-based position the key keyAt(position);
  // the new keys must differ without regard to letter case.
  template <class KeyAt>
  void rekey(KeyAt keyAt) {
    for (size_t i = 0; i < elements_.size(); ++i)
      elements_[i]->strKey = keyAt(static_cast<int>(i) + 1);
    reindex();
  }
  // prefix + n for the smallest n from Count() + 1 upwards that is free.
  std::string nextFreeKey(std::string_view prefix) const {
    for (int n = Count() + 1;; ++n) {
      std::string key = std::string(prefix) + std::to_string(n);
      if (!Item(key)) return key;
    }
  }
  iterator begin() const { return iterator(elements_.begin()); }
  iterator end() const { return iterator(elements_.end()); }

 private:
  static std::string fold(std::string_view key) {
    std::string out(key);
    for (char& c : out)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
  }
  void removeAt(size_t pos) {
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(pos));
    reindex();
  }
  void reindex() {
    index_.clear();
    for (size_t i = 0; i < elements_.size(); ++i) index_.emplace(fold(elements_[i]->strKey), i);
  }

  std::vector<std::unique_ptr<T>> elements_;
  std::unordered_map<std::string, size_t> index_;
};

// True when the key is empty or only blanks: such a key asks for a fresh one.
inline bool isBlankKey(std::string_view key) {
  return key.find_first_not_of(' ') == std::string_view::npos;
}

// A keyed collection whose elements take the key Prefix + n when they are
// added without one (see nextFreeKey).
template <class T, const char* Prefix>
class PrefixedCollection : public KeyedCollection<T> {
 public:
  // Appends an element with empty fields under strKey, or under a fresh key
  // when strKey is empty or blanks. Throws std::invalid_argument when the key
  // is present already.
  T& Add(const std::string& strKey = "") {
    return this->addUnder(isBlankKey(strKey) ? this->nextFreeKey(Prefix) : strKey);
  }
  // Gives every element the key Prefix + its 1-based position, as a
  // collection filled afresh in this order would have them.
  void renumber() {
    this->rekey([](int position) { return Prefix + std::to_string(position); });
  }
};

}  // namespace zp
