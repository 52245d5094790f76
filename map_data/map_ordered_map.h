#pragma once

// A map that iterates in insertion order. The map files list layers,
// events, areas and routes in an order that callers observe ("the first
// area, in file order, that holds the cell"), so the decoded dictionaries
// keep it. Lookups go through a hash index; nothing is ever removed but by
// Clear.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "map_data/map_byte_reader.h"

namespace MapOrderedMapDetail {
// Text keys look up by string_view without making a string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};
// Integer keys (cells, ids) index without a node per entry: keys in
// [0, dense size) by a slot array, others by open addressing with linear
// probing; nothing is ever removed but by Clear.
template <class K>
class IntIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  const uint32_t* Find(K key) const noexcept {
    if (InDense(key)) {
      const uint32_t& pos = mDense[static_cast<size_t>(key)];
      return pos == kNone ? nullptr : &pos;
    }
    if (mPos.empty()) return nullptr;
    for (size_t i = Slot(key);; i = (i + 1) & mMask) {
      if (mPos[i] == kNone) return nullptr;
      if (mKeys[i] == key) return &mPos[i];
    }
  }
  // The position stored under key, storing `pos` first when the key is new.
  std::pair<uint32_t, bool> Emplace(K key, uint32_t pos) {
    if (InDense(key)) {
      uint32_t& slot = mDense[static_cast<size_t>(key)];
      if (slot != kNone) return {slot, false};
      slot = pos;
      return {pos, true};
    }
    if ((mCount + 1) * 2 > mPos.size()) Grow(std::max<size_t>(16, mPos.size() * 2));
    for (size_t i = Slot(key);; i = (i + 1) & mMask) {
      if (mPos[i] == kNone) {
        mKeys[i] = key;
        mPos[i] = pos;
        ++mCount;
        return {pos, true};
      }
      if (mKeys[i] == key) return {mPos[i], false};
    }
  }
  void Reserve(size_t n) {
    size_t want = 16;
    while (want < n * 2) want *= 2;
    if (want > mPos.size()) Grow(want);
  }
  // Keys 0 .. keyLimit - 1 go to the slot array from now on.
  void ReserveDense(size_t keyLimit) {
    if (keyLimit <= mDense.size() || mCount > 0) return;
    mDense.assign(keyLimit, kNone);
  }
  void Clear() noexcept {
    mDense.clear();
    mKeys.clear();
    mPos.clear();
    mCount = 0;
    mMask = 0;
  }

 private:
  bool InDense(K key) const noexcept {
    if constexpr (std::is_signed_v<K>) {
      if (key < 0) return false;
    }
    return static_cast<uint64_t>(key) < mDense.size();
  }
  size_t Slot(K key) const noexcept {
    return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mMask;
  }
  void Grow(size_t capacity) {
    std::vector<K> keys(capacity);
    std::vector<uint32_t> pos(capacity, kNone);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < mPos.size(); ++i) {
      if (mPos[i] == kNone) continue;
      size_t j = static_cast<size_t>((static_cast<uint64_t>(mKeys[i]) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
      while (pos[j] != kNone) j = (j + 1) & mask;
      keys[j] = mKeys[i];
      pos[j] = mPos[i];
    }
    mKeys = std::move(keys);
    mPos = std::move(pos);
    mMask = mask;
  }

  std::vector<uint32_t> mDense;
  std::vector<K> mKeys;
  std::vector<uint32_t> mPos;
  size_t mCount = 0;
  size_t mMask = 0;
};
}  // namespace MapOrderedMapDetail

template <class K, class V>
class MapOrderedMap {
 public:
  using Entry = std::pair<K, V>;

  size_t size() const noexcept { return mEntries.size(); }
  bool empty() const noexcept { return mEntries.empty(); }
  auto begin() noexcept { return mEntries.begin(); }
  auto end() noexcept { return mEntries.end(); }
  auto begin() const noexcept { return mEntries.begin(); }
  auto end() const noexcept { return mEntries.end(); }
  const Entry& At(size_t i) const { return mEntries.at(i); }

  template <class Q>
  bool Contains(const Q& key) const {
    return IndexFind(key) != nullptr;
  }
  template <class Q>
  V* Find(const Q& key) {
    const auto* pos = IndexFind(key);
    return pos == nullptr ? nullptr : &mEntries[*pos].second;
  }
  template <class Q>
  const V* Find(const Q& key) const {
    const auto* pos = IndexFind(key);
    return pos == nullptr ? nullptr : &mEntries[*pos].second;
  }
  // Adds the entry unless the key is taken; false when it is.
  bool TryAdd(K key, V value) {
    if (!IndexEmplace(key, mEntries.size()).second) return false;
    mEntries.emplace_back(std::move(key), std::move(value));
    return true;
  }
  // The value under key, added default-made at the end when new.
  V& operator[](const K& key) {
    const auto [pos, fresh] = IndexEmplace(key, mEntries.size());
    if (fresh) mEntries.emplace_back(key, V{});
    return mEntries[pos].second;
  }
  // TryAdd for decoders: a repeated key is a decoding error naming `what`.
  void AddUnique(K key, V value, const char* what) {
    if (!TryAdd(key, std::move(value))) throw MapDataError(std::string("repeated ") + what);
  }
  void Clear() noexcept {
    mEntries.clear();
    if constexpr (kIntKeys)
      mIndex.Clear();
    else
      mIndex.clear();
  }
  void Reserve(size_t n) {
    mEntries.reserve(n);
    if constexpr (kIntKeys)
      mIndex.Reserve(n);
    else
      mIndex.reserve(n);
  }
  void ReserveEntries(size_t n) { mEntries.reserve(n); }
  // Integer keys: keys 0 .. keyLimit - 1 index through a slot array (for
  // cell maps dense enough to pay for one). Only before the first entry.
  void ReserveDense(size_t keyLimit)
    requires std::is_integral_v<K>
  {
    mIndex.ReserveDense(keyLimit);
  }

 private:
  static constexpr bool kIntKeys = std::is_integral_v<K>;
  using Index = std::conditional_t<
      kIntKeys, MapOrderedMapDetail::IntIndex<K>,
      std::conditional_t<std::is_same_v<K, std::string>,
                         std::unordered_map<std::string, size_t, MapOrderedMapDetail::TextHash, std::equal_to<>>,
                         std::unordered_map<K, size_t>>>;

  template <class Q>
  const auto* IndexFind(const Q& key) const {
    if constexpr (kIntKeys) {
      if constexpr (!std::is_same_v<Q, K>) {
        if (!std::in_range<K>(key)) return static_cast<const uint32_t*>(nullptr);
      }
      return mIndex.Find(static_cast<K>(key));
    } else {
      const auto it = mIndex.find(key);
      return it == mIndex.end() ? nullptr : &it->second;
    }
  }
  std::pair<size_t, bool> IndexEmplace(const K& key, size_t pos) {
    if constexpr (kIntKeys) {
      if (pos >= MapOrderedMapDetail::IntIndex<K>::kNone) throw MapDataError("too many entries");
      const auto [at, fresh] = mIndex.Emplace(key, static_cast<uint32_t>(pos));
      return {at, fresh};
    } else {
      const auto [it, fresh] = mIndex.try_emplace(key, pos);
      return {it->second, fresh};
    }
  }

  std::vector<Entry> mEntries;
  Index mIndex;
};
