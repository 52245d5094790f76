#pragma once

// A map that iterates in insertion order. The map files list layers,
// events, areas and routes in an order that callers observe ("the first
// area, in file order, that holds the cell"), so the decoded dictionaries
// keep it. Lookups go through a hash index; nothing is ever removed but by
// Clear.

#include <cstddef>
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
template <class K>
using Index = std::conditional_t<std::is_same_v<K, std::string>,
                                 std::unordered_map<std::string, size_t, TextHash, std::equal_to<>>,
                                 std::unordered_map<K, size_t>>;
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
    return mIndex.find(key) != mIndex.end();
  }
  template <class Q>
  V* Find(const Q& key) {
    const auto it = mIndex.find(key);
    return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
  }
  template <class Q>
  const V* Find(const Q& key) const {
    const auto it = mIndex.find(key);
    return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
  }
  // Adds the entry unless the key is taken; false when it is.
  bool TryAdd(K key, V value) {
    const auto [it, fresh] = mIndex.try_emplace(key, mEntries.size());
    if (!fresh) return false;
    mEntries.emplace_back(std::move(key), std::move(value));
    return true;
  }
  // The value under key, added default-made at the end when new.
  V& operator[](const K& key) {
    const auto [it, fresh] = mIndex.try_emplace(key, mEntries.size());
    if (fresh) mEntries.emplace_back(key, V{});
    return mEntries[it->second].second;
  }
  // TryAdd for decoders: a repeated key is a decoding error naming `what`.
  void AddUnique(K key, V value, const char* what) {
    if (!TryAdd(key, std::move(value))) throw MapDataError(std::string("repeated ") + what);
  }
  void Clear() noexcept {
    mEntries.clear();
    mIndex.clear();
  }
  void Reserve(size_t n) {
    mEntries.reserve(n);
    mIndex.reserve(n);
  }

 private:
  std::vector<Entry> mEntries;
  MapOrderedMapDetail::Index<K> mIndex;
};
