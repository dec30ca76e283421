#pragma once
// Key -> the last row with that key, for the news list. Open addressing with
// linear probing over the rows' own keys: a slot holds a row id and the low
// half of the key's hash, eight bytes, and no copy of the key. Adding a row
// then touches one slot rather than a bucket, a node and a second string, so
// filling 100,000 rows costs per row what filling 10,000 does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/newslist/ItemListRow.h"

namespace zp {

class RowKeyIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The rows whose keys the index refers to; must outlive it. Every id held
  // names a row whose Key is the key it is held under.
  explicit RowKeyIndex(const std::vector<ItemListRow>& rows) : rows_(rows) {}

  std::size_t size() const { return size_; }
  // The id held for the key, or npos.
  std::size_t find(std::string_view key) const;
  // Holds id for the key, replacing what was held.
  void set(std::string_view key, std::size_t id) { store(key, id, false); }
  // Holds id for the key unless a higher id is held already.
  void setIfHigher(std::string_view key, std::size_t id) { store(key, id, true); }
  // setIfHigher for the keys of these rows, in this order. Faster than one
  // at a time in a big index: the slots are loaded a few rows ahead.
  void setIfHigher(const std::vector<std::size_t>& ids);
  void erase(std::string_view key);
  // Starts loading the key's home slot into the cache: a write that follows
  // other work then does not wait for memory in a big index.
  void prefetch(std::string_view key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hashOf(key) & (slots_.size() - 1)], 1);
  }
  void clear();
  // Room for count keys in all without growing.
  void reserve(std::size_t count);

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    std::uint32_t id = kEmpty;
    std::uint32_t hash = 0;  // low half of the key's hash; also gives its home slot
  };

  static std::uint32_t hashOf(std::string_view key);
  void store(std::string_view key, std::size_t id, bool onlyIfHigher);
  void storeHashed(std::string_view key, std::uint32_t hash, std::size_t id, bool onlyIfHigher);
  // The slot holding the key, or the empty slot where it would go.
  std::size_t probe(std::string_view key, std::uint32_t hash) const;
  void rebuild(std::size_t capacity);

  const std::vector<ItemListRow>& rows_;
  std::vector<Slot> slots_;  // size a power of two, at most half full
  std::size_t size_ = 0;
};

}  // namespace zp
