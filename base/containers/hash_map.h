#pragma once

// HashMap<K, V>: the keyed map of the whole system.
//
// Iteration order is part of the contract (zone work and written bytes
// follow it): entries live in a slot array and are visited in slot order.
// A new key takes the most recently freed slot, else the next never-used
// one; replacing a value keeps its slot; Clear starts over from slot 0.
// The order never depends on hash values or addresses.
//
// Null keys are refused. Any change during an iteration makes that
// iteration fail at its next step. Not thread-safe: one thread at a time.

#include <bit>
#include <cstdint>
#include <vector>

#include "base/binding/generic_types.h"
#include "base/lang/equality.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/object.h"

namespace CommonLang {

template <class K, class V, class KeyComparer = EqualityComparer<K>>
class HashMap : public Object {
  struct Slot {
    K key{};
    V value{};
    int32_t hash = -1;  // -1 marks a free slot
    int32_t next = -1;  // next slot of the same bucket, or of the free list
  };

 public:
  using key_type = K;
  using mapped_type = V;

  // A pair seen through an iterator; the value can be written in place.
  struct Entry {
    const K& Key;
    V& Value;
  };
  struct ConstEntry {
    const K& Key;
    const V& Value;
  };

  HashMap() = default;
  explicit HashMap(int32_t capacity, KeyComparer comparer = KeyComparer()) : mComparer(std::move(comparer)) {
    if (capacity < 0) throw ArgumentOutOfRangeException("capacity", "Non-negative number required.");
    mSlots.reserve(static_cast<size_t>(capacity));
    if (capacity > 0) Rehash(static_cast<size_t>(capacity));
  }
  explicit HashMap(KeyComparer comparer) : mComparer(std::move(comparer)) {}
  // Copies `other`'s pairs in its iteration order. With a comparer that
  // takes two of its keys for one, throws DuplicateKeyException.
  template <class Map>
    requires requires(const Map& m) { m.begin(); }
  explicit HashMap(const Map& other, KeyComparer comparer = KeyComparer()) : mComparer(std::move(comparer)) {
    for (const auto& e : other) Add(e.Key, e.Value);
  }
  HashMap(const HashMap& other) : Object(other), mComparer(other.mComparer) {
    for (const auto& e : other) Add(e.Key, e.Value);
  }
  HashMap& operator=(const HashMap& other) {
    if (this != &other) {
      Clear();
      mComparer = other.mComparer;
      for (const auto& e : other) Add(e.Key, e.Value);
    }
    return *this;
  }

  static const TypeMeta& StaticType() { return detail::HashMapTypeMeta<K, V, KeyComparer>(); }
  const TypeMeta& GetTypeMeta() const override { return StaticType(); }

  int32_t Count() const noexcept { return mUsed - mFreeCount; }
  bool IsReadOnly() const noexcept { return false; }

  // Returns the value stored for `key`, or the default value (null, 0,
  // false) when it is missing.
  V Get(const K& key) const {
    const int32_t i = FindSlot(key);
    return i >= 0 ? mSlots[static_cast<size_t>(i)].value : V{};
  }

  // Stores `val`; an existing key keeps its slot.
  void Put(const K& key, V val) { Insert(key, std::move(val), InsertMode::Overwrite); }

  // Stores the pair iff `key` is missing; returns whether it did.
  bool TryAdd(const K& key, V val) {
    if (FindSlot(key) >= 0) return false;
    Insert(key, std::move(val), InsertMode::Overwrite);
    return true;
  }

  // Removes `key`'s entry and returns its value; the default value when
  // the key is missing.
  V RemoveByKey(const K& key) {
    const int32_t i = FindSlot(key);
    if (i < 0) return V{};
    V old = mSlots[static_cast<size_t>(i)].value;
    Remove(key);
    return old;
  }

  // Puts every pair of `map`, in its iteration order.
  template <class Map>
  void PutAll(const Map& map) {
    for (const auto& e : map) Put(e.Key, e.Value);
  }

  // Item read: throws KeyNotFoundException for a missing key.
  const V& At(const K& key) const {
    const int32_t i = FindSlot(key);
    if (i < 0) throw KeyNotFoundException();
    return mSlots[static_cast<size_t>(i)].value;
  }
  V& At(const K& key) {
    const int32_t i = FindSlot(key);
    if (i < 0) throw KeyNotFoundException();
    return mSlots[static_cast<size_t>(i)].value;
  }

  // Adds the pair; throws DuplicateKeyException when the key is present.
  void Add(const K& key, V value) { Insert(key, std::move(value), InsertMode::ThrowOnExisting); }

  // Removes `key`'s entry; returns whether there was one.
  bool Remove(const K& key) {
    CheckKey(key);
    if (mBuckets.empty()) return false;
    const int32_t h = HashOf(key);
    int32_t* link = &mBuckets[BucketOf(h)];
    for (int32_t i = *link; i >= 0; i = *link) {
      Slot& s = mSlots[static_cast<size_t>(i)];
      if (s.hash == h && mComparer.Equals(s.key, key)) {
        *link = s.next;
        s.key = K{};
        s.value = V{};
        s.hash = -1;
        s.next = mFreeList;
        mFreeList = i;
        ++mFreeCount;
        ++mVersion;
        return true;
      }
      link = &s.next;
    }
    return false;
  }

  bool ContainsKey(const K& key) const { return FindSlot(key) >= 0; }

  // Returns whether `key` is present; `value` gets its value, or the
  // default value.
  bool TryGetValue(const K& key, V& value) const {
    const int32_t i = FindSlot(key);
    if (i < 0) {
      value = V{};
      return false;
    }
    value = mSlots[static_cast<size_t>(i)].value;
    return true;
  }

  // Returns the stored value's address, or null; valid until the next change.
  const V* Find(const K& key) const {
    const int32_t i = FindSlot(key);
    return i >= 0 ? &mSlots[static_cast<size_t>(i)].value : nullptr;
  }
  V* Find(const K& key) {
    const int32_t i = FindSlot(key);
    return i >= 0 ? &mSlots[static_cast<size_t>(i)].value : nullptr;
  }

  void Clear() {
    if (mUsed == 0) return;
    mSlots.clear();
    std::fill(mBuckets.begin(), mBuckets.end(), -1);
    mUsed = 0;
    mFreeList = -1;
    mFreeCount = 0;
    ++mVersion;
  }

  // Iterators walk the slots in order and check the modification stamp on
  // every step.
  template <class Map, class E, int kPart>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using difference_type = std::ptrdiff_t;
    Iterator(Map* map, int32_t slot) : mMap(map), mSlot(slot), mVersion(map->mVersion) { SkipFree(); }

    decltype(auto) operator*() const {
      CheckVersion();
      auto& s = mMap->mSlots[static_cast<size_t>(mSlot)];
      if constexpr (kPart == 0) {
        return E{s.key, s.value};
      } else if constexpr (kPart == 1) {
        return static_cast<const K&>(s.key);
      } else {
        return static_cast<E&>(s.value);
      }
    }
    Iterator& operator++() {
      CheckVersion();
      ++mSlot;
      SkipFree();
      return *this;
    }
    bool operator==(const Iterator& o) const { return mSlot == o.mSlot; }

   private:
    void CheckVersion() const {
      if (mMap->mVersion != mVersion) detail::ThrowCollectionModified();
    }
    void SkipFree() {
      while (mSlot < mMap->mUsed && mMap->mSlots[static_cast<size_t>(mSlot)].hash < 0) ++mSlot;
    }

    Map* mMap;
    int32_t mSlot;
    uint32_t mVersion;
  };

  using iterator = Iterator<HashMap, Entry, 0>;
  using const_iterator = Iterator<const HashMap, ConstEntry, 0>;

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, mUsed); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, mUsed); }

  // Live views of the keys and of the values, in iteration order.
  template <class Map, class E, int kPart>
  class View {
   public:
    explicit View(Map* map) : mMap(map) {}
    Iterator<Map, E, kPart> begin() const { return Iterator<Map, E, kPart>(mMap, 0); }
    Iterator<Map, E, kPart> end() const { return Iterator<Map, E, kPart>(mMap, mMap->mUsed); }
    int32_t Count() const { return mMap->Count(); }
    // Copies the view into a new list, for callers that change the map
    // while they walk.
    Ref<List<std::remove_const_t<E>>> ToList() const {
      auto list = New<List<std::remove_const_t<E>>>(mMap->Count());
      for (const auto& v : *this) list->Add(v);
      return list;
    }

   private:
    Map* mMap;
  };

  View<const HashMap, const K, 1> Keys() const { return View<const HashMap, const K, 1>(this); }
  View<HashMap, V, 2> Values() { return View<HashMap, V, 2>(this); }
  View<const HashMap, const V, 2> Values() const { return View<const HashMap, const V, 2>(this); }

 private:
  enum class InsertMode { Overwrite, ThrowOnExisting };

  void CheckKey(const K& key) const {
    if (IsNullValue(key)) throw ArgumentNullException("key");
  }

  int32_t HashOf(const K& key) const { return mComparer.GetHashCode(key) & 0x7FFFFFFF; }

  size_t BucketOf(int32_t hash) const {
    // Fibonacci spreading over a power-of-two table.
    return static_cast<size_t>((static_cast<uint32_t>(hash) * 2654435769u) >> mShift);
  }

  int32_t FindSlot(const K& key) const {
    CheckKey(key);
    if (mBuckets.empty()) return -1;
    const int32_t h = HashOf(key);
    for (int32_t i = mBuckets[BucketOf(h)]; i >= 0;) {
      const Slot& s = mSlots[static_cast<size_t>(i)];
      if (s.hash == h && mComparer.Equals(s.key, key)) return i;
      i = s.next;
    }
    return -1;
  }

  void Insert(const K& key, V value, InsertMode mode) {
    CheckKey(key);
    if (mBuckets.empty()) Rehash(4);
    const int32_t h = HashOf(key);
    for (int32_t i = mBuckets[BucketOf(h)]; i >= 0;) {
      Slot& s = mSlots[static_cast<size_t>(i)];
      if (s.hash == h && mComparer.Equals(s.key, key)) {
        if (mode == InsertMode::ThrowOnExisting) throw DuplicateKeyException();
        s.value = std::move(value);
        ++mVersion;
        return;
      }
      i = s.next;
    }
    int32_t index;
    if (mFreeCount > 0) {
      index = mFreeList;
      mFreeList = mSlots[static_cast<size_t>(index)].next;
      --mFreeCount;
    } else {
      if (static_cast<size_t>(mUsed) >= mBuckets.size()) Rehash(static_cast<size_t>(mUsed) + 1);
      index = mUsed++;
      mSlots.emplace_back();
    }
    Slot& s = mSlots[static_cast<size_t>(index)];
    s.key = key;
    s.value = std::move(value);
    s.hash = h;
    const size_t b = BucketOf(h);
    s.next = mBuckets[b];
    mBuckets[b] = index;
    ++mVersion;
  }

  // Grows the bucket table to at least `minSize` and relinks every used
  // slot; slot positions, and so the order, stay as they are.
  void Rehash(size_t minSize) {
    size_t size = std::bit_ceil(std::max<size_t>(minSize, 4));
    if (size < mBuckets.size() * 2) size = mBuckets.size() * 2;
    mBuckets.assign(size, -1);
    mShift = 32 - std::countr_zero(size);
    for (int32_t i = 0; i < mUsed; ++i) {
      Slot& s = mSlots[static_cast<size_t>(i)];
      if (s.hash < 0) continue;
      const size_t b = BucketOf(s.hash);
      s.next = mBuckets[b];
      mBuckets[b] = i;
    }
  }

  [[no_unique_address]] KeyComparer mComparer{};
  std::vector<Slot> mSlots;       // slots ever used, in order
  std::vector<int32_t> mBuckets;  // head slot per bucket, -1 for none
  int32_t mUsed = 0;              // high-water mark
  int32_t mFreeList = -1;         // most recently freed slot
  int32_t mFreeCount = 0;
  uint32_t mVersion = 0;          // modification stamp
  int mShift = 32;
};

}  // namespace CommonLang
