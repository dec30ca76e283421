/*
 * Maps each row key to a row id with linear probing. Each slot holds only an id and a 32-bit hash,
 * and keys are compared through the shared row vector. Every insertion reaches storeHashed only
 * after store or the batched setIfHigher has reserved room, so the table stays at most half full
 * and every probe meets an empty slot. Removal closes the gap by backward shifting, with no
 * tombstones, and clear frees the table outright.
 */
#include "controls/newslist/RowKeyIndex.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace zp {

std::uint32_t RowKeyIndex::hashOf(std::string_view key) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

std::size_t RowKeyIndex::probe(std::string_view key, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // The loop ends only because the table is never full, so some slot is empty. The stored hash is
  // checked first, so most keys that don't match skip the string comparison.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.id == kEmpty || (s.hash == hash && rows_[s.id].Key() == key)) return i;
  }
}

std::size_t RowKeyIndex::find(std::string_view key) const {
  if (size_ == 0) return npos;
  const Slot& s = slots_[probe(key, hashOf(key))];
  return s.id == kEmpty ? npos : s.id;
}

void RowKeyIndex::store(std::string_view key, std::size_t id, bool onlyIfHigher) {
  // The table grows before it would pass half full. For example, with 8 keys in 16 slots, (8 + 1)
  // * 2 = 18 > 16, so reserve(9) makes 32 slots.
  if ((size_ + 1) * 2 > slots_.size()) reserve(size_ + 1);
  storeHashed(key, hashOf(key), id, onlyIfHigher);
}

void RowKeyIndex::setIfHigher(const std::vector<std::size_t>& ids) {
  constexpr std::size_t kAhead = 8;
  reserve(size_ + ids.size());
  std::vector<std::uint32_t> hashes(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) hashes[i] = hashOf(rows_[ids[i]].Key());
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The home slot of the key kAhead places later is fetched now, so it is likely in cache by the
    // time that key is stored.
    if (i + kAhead < ids.size()) __builtin_prefetch(&slots_[hashes[i + kAhead] & mask], 1);
    storeHashed(rows_[ids[i]].Key(), hashes[i], ids[i], true);
  }
}

// Room for one more key must be there already.
void RowKeyIndex::storeHashed(std::string_view key, std::uint32_t hash, std::size_t id,
                              bool onlyIfHigher) {
  // Ids must fit in 32 bits and must stay below kEmpty, because kEmpty marks a free slot.
  if (id >= kEmpty) throw std::length_error("row key index: too many rows");
  Slot& s = slots_[probe(key, hash)];
  if (s.id == kEmpty) {
    ++size_;
  } else if (onlyIfHigher && s.id > id) {
    return;
  }
  s.id = static_cast<std::uint32_t>(id);
  s.hash = hash;
}

void RowKeyIndex::erase(std::string_view key) {
  if (size_ == 0) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = probe(key, hashOf(key));
  if (slots_[hole].id == kEmpty) return;
  --size_;
  // Backward shift: move up every later slot of the run whose home lies at
  // or before the hole, so that no probe stops early at it.
  for (std::size_t j = (hole + 1) & mask; slots_[j].id != kEmpty; j = (j + 1) & mask) {
    const std::size_t home = slots_[j].hash & mask;
    // The hole and j may lie on either side of the wrap-around point. The entry at j moves back
    // only if its home is not strictly after the hole on the cyclic path to j.
    const bool homeInGap = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
    if (homeInGap) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Slot{};
}

void RowKeyIndex::clear() {
  // Given back rather than zeroed: a list of 100,000 rows left a table of
  // megabytes behind for the small lists after it.
  std::vector<Slot>().swap(slots_);
  size_ = 0;
}

void RowKeyIndex::reserve(std::size_t count) {
  // The table has at least 16 slots and a power of two twice the count; for example, 100 keys get
  // 256 slots. It never shrinks here.
  const std::size_t wanted = std::bit_ceil(std::max<std::size_t>(16, count * 2));
  if (wanted > slots_.size()) rebuild(wanted);
}

void RowKeyIndex::rebuild(std::size_t capacity) {
  std::vector<Slot> old(capacity);
  old.swap(slots_);
  const std::size_t mask = capacity - 1;
  for (const Slot& s : old) {
    if (s.id == kEmpty) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].id != kEmpty) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

}  // namespace zp
