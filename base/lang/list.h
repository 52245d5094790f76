/*
 * Keeps items in a vector next to a version counter that ties the list to its iterators. Methods
 * that add, remove, replace or reorder items raise the counter; an iterator remembers the value it
 * started with and throws when the two differ. Writes through an indexed reference or a span
 * bypass the counter, so they do not stop a running loop. Cells are plain T except for bool, which
 * is wrapped so that a real reference can be returned. Searching and default sorting use the
 * shared equality and ordering rules.
 */
#pragma once

// List<T>: the growable list with reference semantics (held by
// Ref<List<T>>; null and empty differ). Indexes are checked, and iterating
// a list that is changed meanwhile fails at the next step with
// InvalidOperationException instead of reading freed memory.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

#include "base/binding/generic_types.h"
#include "base/lang/equality.h"
#include "base/lang/exceptions.h"
#include "base/lang/object.h"

namespace CommonLang {

namespace detail {
// std::vector<bool> hands out proxies; a list of bools stores plain cells.
struct BoolCell {
  bool value = false;
  BoolCell() = default;
  BoolCell(bool v) : value(v) {}
};
template <class T>
using ListCell = std::conditional_t<std::is_same_v<T, bool>, BoolCell, T>;

// T sits inside conditional_t and cannot be deduced, so callers name it: CellValue<T>(cell).
template <class T>
T& CellValue(ListCell<T>& c) {
  if constexpr (std::is_same_v<T, bool>) {
    return c.value;
  } else {
    return c;
  }
}
template <class T>
const T& CellValue(const ListCell<T>& c) {
  if constexpr (std::is_same_v<T, bool>) {
    return c.value;
  } else {
    return c;
  }
}

inline void ThrowCollectionModified() {
  throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}
}  // namespace detail

template <class T>
class List : public Object {
  using Cell = detail::ListCell<T>;

 public:
  List() = default;
  // Reserves storage only; Count() stays 0. For a list of int32_t, parentheses reach this
  // constructor while braces pick the initializer_list one, so {5} holds one item.
  explicit List(int32_t capacity) {
    if (capacity < 0) throw ArgumentOutOfRangeException("capacity", "Non-negative number required.");
    mItems.reserve(static_cast<size_t>(capacity));
  }
  List(std::initializer_list<T> items) : mItems(items.begin(), items.end()) {}
  // The copy starts at version 0. Items that are pointers are copied as pointers, so both lists
  // share the objects.
  List(const List& other) : Object(other), mItems(other.mItems) {}
  List& operator=(const List& other) {
    mItems = other.mItems;
    // Raises its own counter instead of copying the other's, which could equal the value a live
    // iterator remembers and hide the change.
    ++mVersion;
    return *this;
  }

  static const TypeMeta& StaticType() { return detail::ListTypeMeta<T>(); }
  const TypeMeta& GetTypeMeta() const override { return StaticType(); }

  int32_t Count() const noexcept { return static_cast<int32_t>(mItems.size()); }
  int32_t Capacity() const noexcept { return static_cast<int32_t>(mItems.capacity()); }
  // Does not shrink: a smaller capacity that still holds Count() items is accepted without effect.
  // Growth may move the items, which ends references and spans, but iterators go by index and stay
  // usable, so the version is left alone.
  void SetCapacity(int32_t capacity) {
    if (capacity < Count()) throw ArgumentOutOfRangeException("value", "capacity was less than the current size.");
    if (static_cast<size_t>(capacity) > mItems.capacity()) mItems.reserve(static_cast<size_t>(capacity));
  }

  T& operator[](int32_t i) {
    Check(i);
    return detail::CellValue<T>(mItems[static_cast<size_t>(i)]);
  }
  const T& operator[](int32_t i) const {
    Check(i);
    return detail::CellValue<T>(mItems[static_cast<size_t>(i)]);
  }
  void Set(int32_t i, T value) {
    Check(i);
    detail::CellValue<T>(mItems[static_cast<size_t>(i)]) = std::move(value);
    ++mVersion;
  }

  // Taken by value, so adding one of the list's own items works even when growth moves the
  // storage.
  void Add(T item) {
    mItems.push_back(Cell(std::move(item)));
    ++mVersion;
  }
  template <class Range>
  void AddRange(const Range& items) {
    for (const auto& v : items) mItems.push_back(Cell(v));
    // Raised only after the loop, which lets a list be added to itself: the end index is fixed at
    // the start, so [1, 2] becomes [1, 2, 1, 2].
    ++mVersion;
  }
  void Insert(int32_t index, T item) {
    // An index equal to Count() is allowed and appends.
    if (index < 0 || index > Count()) throw ArgumentOutOfRangeException("index");
    mItems.insert(mItems.begin() + index, Cell(std::move(item)));
    ++mVersion;
  }
  void RemoveAt(int32_t index) {
    if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("index");
    mItems.erase(mItems.begin() + index);
    ++mVersion;
  }
  void RemoveRange(int32_t index, int32_t count) {
    // Subtracting avoids overflow: with 5 items, index 3 and count INT32_MAX, 2 < count throws,
    // whereas index + count would overflow int32_t.
    if (index < 0 || count < 0 || Count() - index < count) throw ArgumentOutOfRangeException("index");
    mItems.erase(mItems.begin() + index, mItems.begin() + index + count);
    ++mVersion;
  }
  // Removes the first item equal to `item`; returns whether one was found.
  bool Remove(const T& item) {
    const int32_t i = IndexOf(item);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
  }
  // Removes every item the predicate accepts; returns how many.
  template <class Pred>
  int32_t RemoveAll(Pred pred) {
    const auto it = std::remove_if(mItems.begin(), mItems.end(),
                                   [&](const Cell& c) { return pred(detail::CellValue<T>(c)); });
    // Counted before the erase, which invalidates the iterator. The version rises even when
    // nothing matched.
    const auto n = static_cast<int32_t>(mItems.end() - it);
    mItems.erase(it, mItems.end());
    ++mVersion;
    return n;
  }
  void Clear() {
    mItems.clear();
    ++mVersion;
  }

  int32_t IndexOf(const T& item) const {
    EqualityComparer<T> eq;
    for (size_t i = 0; i < mItems.size(); ++i)
      if (eq.Equals(detail::CellValue<T>(mItems[i]), item)) return static_cast<int32_t>(i);
    return -1;
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  // Stable sort by a three-way comparison (negative, 0, positive).
  template <class Compare>
  void Sort(Compare compare) {
    // Only a negative result means "before", so equal items test false both ways, as the stable
    // sort needs to keep their order.
    std::stable_sort(mItems.begin(), mItems.end(), [&](const Cell& a, const Cell& b) {
      return compare(detail::CellValue<T>(a), detail::CellValue<T>(b)) < 0;
    });
    ++mVersion;
  }
  void Sort() {
    Sort([](const T& a, const T& b) { return Comparer<T>().Compare(a, b); });
  }
  void Reverse() {
    std::reverse(mItems.begin(), mItems.end());
    ++mVersion;
  }

  // A view of the items; invalidated by any change.
  std::span<T> Span() noexcept
    requires(!std::is_same_v<T, bool>)
  {
    return {mItems.data(), mItems.size()};
  }
  std::span<const T> Span() const noexcept
    requires(!std::is_same_v<T, bool>)
  {
    return {mItems.data(), mItems.size()};
  }

  // Holds an index, not a pointer to an item, so a moved buffer cannot leave it dangling.
  template <class Self, class V>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = V&;
    using pointer = V*;
    Iterator() = default;
    Iterator(Self* list, size_t i) : mList(list), mIndex(i), mVersion(list->mVersion) {}
    V& operator*() const {
      if (mList->mVersion != mVersion) detail::ThrowCollectionModified();
      return detail::CellValue<T>(mList->mItems[mIndex]);
    }
    V* operator->() const { return &**this; }
    Iterator& operator++() {
      // Checked here too, so a change made during the last item still throws: the step runs before
      // the comparison with end().
      if (mList->mVersion != mVersion) detail::ThrowCollectionModified();
      ++mIndex;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iterator& o) const {
      // The end position is read live, so a shrunken list cannot be overrun.
      const size_t a = std::min(mIndex, mList->mItems.size());
      const size_t b = std::min(o.mIndex, o.mList->mItems.size());
      return a == b;
    }

   private:
    Self* mList = nullptr;
    size_t mIndex = 0;
    uint32_t mVersion = 0;
  };
  using iterator = Iterator<List, T>;
  using const_iterator = Iterator<const List, const T>;

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, mItems.size()); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, mItems.size()); }

 private:
  void Check(int32_t i) const {
    if (i < 0 || static_cast<size_t>(i) >= mItems.size())
      throw ArgumentOutOfRangeException("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
  }

  std::vector<Cell> mItems;
  uint32_t mVersion = 0;
};

}  // namespace CommonLang
