#pragma once

// KeyedList<K, V>: a small map that keeps its keys in the order they were
// first added (a replaced value keeps its place; a removed key leaves the
// order of the others as it was). Lookups walk the list: it is meant for
// the few entries of a player's teams and record kinds.
//
// Threading: one thread at a time.

#include <algorithm>
#include <utility>
#include <vector>

template <class K, class V>
class KeyedList {
 public:
  using Entry = std::pair<K, V>;

  // The value of `key`, or null; valid until the next change.
  V* Find(const K& key) {
    const auto it = Locate(key);
    return it != mEntries.end() ? &it->second : nullptr;
  }
  const V* Find(const K& key) const { return const_cast<KeyedList*>(this)->Find(key); }
  bool Contains(const K& key) const { return Find(key) != nullptr; }
  // The value of `key`; a default value appended on first sight.
  V& GetOrAdd(const K& key) {
    if (V* found = Find(key)) return *found;
    return mEntries.emplace_back(key, V{}).second;
  }
  void Set(const K& key, V value) { GetOrAdd(key) = std::move(value); }
  // Returns whether `key` was there.
  bool Remove(const K& key) {
    const auto it = Locate(key);
    if (it == mEntries.end()) return false;
    mEntries.erase(it);
    return true;
  }
  void Clear() { mEntries.clear(); }
  size_t Count() const noexcept { return mEntries.size(); }
  bool Empty() const noexcept { return mEntries.empty(); }

  auto begin() { return mEntries.begin(); }
  auto end() { return mEntries.end(); }
  auto begin() const { return mEntries.begin(); }
  auto end() const { return mEntries.end(); }

 private:
  typename std::vector<Entry>::iterator Locate(const K& key) {
    return std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.first == key; });
  }

  std::vector<Entry> mEntries;
};
