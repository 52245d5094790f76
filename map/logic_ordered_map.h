#pragma once

// LogicOrderedMap<K, V>: an integer-keyed map that iterates in insertion
// order, with removal. The logic maps walk their units and count-downs in
// this order, and the events they send follow it. Replacing a value keeps
// its place; a removed key added again goes to the end.
//
// Removal leaves a gap that iteration skips; the gaps are closed (order
// kept) once they outnumber the entries. Keys index through open
// addressing over the slot positions, so a warm map adds and removes
// without allocating.
//
// Not thread-safe: one thread at a time.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

template <class K, class V>
class LogicOrderedMap {
  static_assert(std::is_integral_v<K>);

 public:
  size_t size() const noexcept { return mLive; }
  bool empty() const noexcept { return mLive == 0; }

  V* Find(K key) noexcept {
    const size_t at = Lookup(key);
    return at == kNoSlot ? nullptr : &mSlots[mIndex[at]].value;
  }
  bool Contains(K key) const noexcept { return Lookup(key) != kNoSlot; }

  // Adds the entry unless the key is taken; false when it is.
  bool TryAdd(K key, V value) {
    if (Lookup(key) != kNoSlot) return false;
    Append(key, std::move(value));
    return true;
  }
  // Stores `value` under `key`: in place when the key is there (the old
  // value comes back), else at the end (an empty V comes back).
  V Set(K key, V value) {
    if (V* held = Find(key)) return std::exchange(*held, std::move(value));
    Append(key, std::move(value));
    return V{};
  }
  // Removes the key's entry and gives its value back; an empty V when the
  // key is absent.
  V Erase(K key) {
    const size_t at = Lookup(key);
    if (at == kNoSlot) return V{};
    Slot& slot = mSlots[mIndex[at]];
    mIndex[at] = kGone;
    slot.live = false;
    V value = std::exchange(slot.value, V{});
    --mLive;
    if (mSlots.size() - mLive > mLive && mSlots.size() >= kCompactFrom) Compact();
    return value;
  }
  void Clear() noexcept {
    mSlots.clear();
    for (uint32_t& pos : mIndex) pos = kEmpty;
    mLive = 0;
  }

  // Calls f(key, value) for each entry in order.
  // REQUIRES: f adds or removes nothing.
  template <class F>
  void ForEach(F&& f) {
    for (Slot& slot : mSlots)
      if (slot.live) f(slot.key, slot.value);
  }
  // Slot-wise access for walks spread over frames, which re-read the slot
  // count at every step: a slot holds an entry or a gap (null).
  size_t SlotCount() const noexcept { return mSlots.size(); }
  V* ValueAt(size_t slot) noexcept {
    return slot < mSlots.size() && mSlots[slot].live ? &mSlots[slot].value : nullptr;
  }

 private:
  struct Slot {
    K key;
    V value;
    bool live;
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;
  static constexpr uint32_t kGone = UINT32_MAX - 1;
  static constexpr size_t kNoSlot = SIZE_MAX;
  static constexpr size_t kCompactFrom = 16;

  size_t Home(K key) const noexcept {
    return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) &
           (mIndex.size() - 1);
  }
  // The index position holding `key`, or kNoSlot.
  size_t Lookup(K key) const noexcept {
    if (mIndex.empty()) return kNoSlot;
    const size_t mask = mIndex.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
      const uint32_t pos = mIndex[i];
      if (pos == kEmpty) return kNoSlot;
      if (pos != kGone && mSlots[pos].key == key) return i;
    }
  }
  void Append(K key, V value) {
    // Every slot, gap or not, holds an index position until the next
    // rebuild; keep the index at most half full.
    if ((mSlots.size() + 1) * 2 > mIndex.size()) Rebuild(mIndex.empty() ? 16 : mIndex.size() * 2);
    mSlots.push_back(Slot{key, std::move(value), true});
    Place(key, static_cast<uint32_t>(mSlots.size() - 1));
    ++mLive;
  }
  void Place(K key, uint32_t pos) noexcept {
    const size_t mask = mIndex.size() - 1;
    size_t i = Home(key);
    while (mIndex[i] != kEmpty) i = (i + 1) & mask;
    mIndex[i] = pos;
  }
  // Closes the gaps, order kept, and re-indexes at the same size.
  void Compact() {
    size_t to = 0;
    for (size_t from = 0; from < mSlots.size(); ++from) {
      if (!mSlots[from].live) continue;
      if (to != from) mSlots[to] = std::move(mSlots[from]);
      ++to;
    }
    mSlots.erase(mSlots.begin() + static_cast<std::ptrdiff_t>(to), mSlots.end());
    Rebuild(mIndex.size());
  }
  void Rebuild(size_t capacity) {
    if (capacity != mIndex.size())
      mIndex.assign(capacity, kEmpty);
    else
      for (uint32_t& pos : mIndex) pos = kEmpty;
    for (size_t pos = 0; pos < mSlots.size(); ++pos)
      if (mSlots[pos].live) Place(mSlots[pos].key, static_cast<uint32_t>(pos));
  }

  std::vector<Slot> mSlots;
  std::vector<uint32_t> mIndex;  // slot positions, kEmpty or kGone
  size_t mLive = 0;
};
