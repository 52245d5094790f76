#pragma once

// BetterList<T>: a growable list that shows its storage. `buffer` (its
// length is the capacity; absent until the first growth) and `size` are
// public, so hot loops walk buffer[0 .. size - 1] without accessor calls.
// Capacity grows to 32, then doubles (at least 32); Clear keeps it,
// Release gives it up, ToArray trims it. Every slot from `size` up to the
// capacity holds T{} as long as only the list's own operations write it,
// so removed items are not held on to.
//
// Equality (Contains, IndexOf, Remove) is the item type's default one:
// CommonLang::EqualityComparer<T>. Nothing logs.
//
// Threading: one thread.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>

#include "base/lang/array.h"
#include "base/lang/equality.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/object.h"

template <class T>
class BetterList {
 public:
  // A result above 0 means that `left` belongs after `right`.
  using CompareFunc = std::function<int(const T& left, const T& right)>;
  using ArrayRef = CommonLang::Ref<CommonLang::Array<T>>;

  // The items in order, read through the list at every step: the walk
  // ends when its position reaches the current `size`, so items added
  // meanwhile are included and removals shift under it. A list without a
  // buffer at the first step yields nothing.
  class Enumerator {
   public:
    explicit Enumerator(const BetterList* list) noexcept : mList(list) {}

    // Steps to the next item; returns whether there is one.
    bool MoveNext() {
      if (mIndex == kDone) return false;
      if (mIndex == kBefore && mList->buffer == nullptr) {
        mIndex = kDone;
        return false;
      }
      ++mIndex;
      if (mIndex >= mList->size) {
        mIndex = kDone;
        return false;
      }
      mCurrent = mList->buffer->data()[mIndex];
      return true;
    }
    // The item of the last successful MoveNext.
    const T& Current() const noexcept { return mCurrent; }
    // Restarting is not supported: throws NotSupportedException.
    [[noreturn]] void Reset() { throw CommonLang::NotSupportedException(); }
    void Dispose() noexcept {}

   private:
    static constexpr int32_t kBefore = -1;
    static constexpr int32_t kDone = std::numeric_limits<int32_t>::min();

    const BetterList* mList;
    int32_t mIndex = kBefore;
    T mCurrent{};
  };

  // Range-for over the same walk as Enumerator.
  class Iterator {
   public:
    explicit Iterator(const BetterList* list) : mWalk(list) { mMore = mWalk.MoveNext(); }
    const T& operator*() const noexcept { return mWalk.Current(); }
    Iterator& operator++() {
      mMore = mWalk.MoveNext();
      return *this;
    }
    bool operator==(std::default_sentinel_t) const noexcept { return !mMore; }

   private:
    Enumerator mWalk;
    bool mMore = false;
  };

  BetterList() = default;
  // A buffer of `cacheSize` default slots. Throws
  // ArgumentOutOfRangeException for a negative size.
  explicit BetterList(int32_t cacheSize) : buffer(CommonLang::New<CommonLang::Array<T>>(cacheSize)) {}
  BetterList(const BetterList&) = delete;
  BetterList& operator=(const BetterList&) = delete;
  BetterList(BetterList&&) noexcept = default;
  BetterList& operator=(BetterList&&) noexcept = default;

  Enumerator GetEnumerator() const noexcept { return Enumerator(this); }
  Iterator begin() const { return Iterator(this); }
  std::default_sentinel_t end() const noexcept { return {}; }

  // Reaches any slot below the capacity, also past `size` (the count does
  // not change). Throws NullReferenceException without a buffer and
  // IndexOutOfRangeException at or past the capacity.
  T& operator[](int32_t i) { return Slot(i); }
  const T& operator[](int32_t i) const { return const_cast<BetterList*>(this)->Slot(i); }

  void Add(T item) {
    // The count is read once and written once: with an item type such as
    // int32_t the item's store might alias `size`, and reading it again
    // after that store would chain every Add to the one before through
    // memory. It is never negative, so it indexes without widening.
    int32_t n = size;
    if (buffer == nullptr || n == buffer->Length()) {
      AllocateMore();
      n = size;
    }
    buffer->data()[static_cast<uint32_t>(n)] = std::move(item);
    size = n + 1;
  }

  // Appends the items of `list` in order; nothing for an absent list.
  void AddRange(const CommonLang::Ref<CommonLang::List<T>>& list) {
    if (list == nullptr) return;
    const int32_t count = list->Count();
    for (int32_t i = 0; i < count; ++i) Add((*list)[i]);
  }
  // Appends items 0 to list.size - 1 of `list` in order. The count is
  // taken first, so adding a list to itself doubles it.
  void AddRange(const BetterList& list) {
    if (list.buffer == nullptr || list.size <= 0) return;
    const int32_t count = list.size;
    // Re-read the buffer each step: with `list` being this one, Add may
    // replace it (Add takes its copy before it grows).
    for (int32_t i = 0; i < count; ++i) Add(list.buffer->data()[i]);
  }
  // Appends the elements of `array` in order; nothing for an absent array.
  void AddRange(const ArrayRef& array) {
    if (array == nullptr) return;
    for (const T& item : *array) Add(item);
  }

  // Inserts before `index`; an index that is negative or at or past `size`
  // appends.
  void Insert(int32_t index, T item) {
    if (buffer == nullptr || size == buffer->Length()) AllocateMore();
    if (index < 0 || index >= size) {
      Add(std::move(item));
      return;
    }
    T* b = buffer->data();
    std::move_backward(b + index, b + size, b + size + 1);
    b[index] = std::move(item);
    ++size;
  }

  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  // Returns the position of the first item equal to `item`, or -1.
  int32_t IndexOf(const T& item) const {
    if (buffer == nullptr) return -1;
    const CommonLang::EqualityComparer<T> eq;
    const T* b = buffer->data();
    for (int32_t i = 0; i < size; ++i)
      if (eq.Equals(b[i], item)) return i;
    return -1;
  }

  // Removes the first item equal to `item`; returns whether there was one.
  bool Remove(const T& item) {
    const int32_t i = IndexOf(item);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
  }

  // Removes the item at `index`; nothing for an index outside 0 to size - 1.
  void RemoveAt(int32_t index) {
    if (buffer == nullptr || index < 0 || index >= size) return;
    T* b = buffer->data();
    --size;
    std::move(b + index + 1, b + size + 1, b + index);
    b[size] = T{};
  }

  // Removes and returns the last item; T{} for an empty list.
  T Pop() {
    if (buffer == nullptr || size <= 0) return T{};
    --size;
    T* b = buffer->data();
    T item = std::move(b[size]);
    b[size] = T{};
    return item;
  }

  // Empties the list; the buffer and its capacity stay.
  void Clear() {
    if (buffer != nullptr) std::fill(buffer->data(), buffer->data() + size, T{});
    size = 0;
  }

  // Empties the list and drops the buffer.
  void Release() {
    buffer = nullptr;
    size = 0;
  }

  // Trims the buffer to `size` and returns it: the caller and the list
  // share that array. Absent for an empty list, which then has no buffer.
  ArrayRef ToArray() {
    Trim();
    return buffer;
  }

  // Stable bubble sort by `comparer`; equal items are never swapped. A list
  // of 0 or 1 items does not call it. Throws ArgumentNullException for an
  // absent comparer once the list holds two or more items.
  void Sort(const CompareFunc& comparer) {
    if (size < 2) return;
    if (!comparer) throw CommonLang::ArgumentNullException("comparer");
    T* b = buffer->data();
    const int32_t max = size - 1;
    int32_t start = 0;
    bool changed = true;
    while (changed) {
      changed = false;
      for (int32_t i = start; i < max; ++i) {
        if (comparer(b[i], b[i + 1]) > 0) {
          std::swap(b[i], b[i + 1]);
          changed = true;
        } else if (!changed) {
          start = i == 0 ? 0 : i - 1;  // everything before i is in order already
        }
      }
    }
  }

  ArrayRef buffer;
  int32_t size = 0;

 private:
  T& Slot(int32_t i) {
    if (buffer == nullptr) throw CommonLang::NullReferenceException();
    return (*buffer)[i];
  }

  void AllocateMore() {
    int64_t capacity = 32;
    if (buffer != nullptr) capacity = std::max<int64_t>(int64_t{buffer->Length()} * 2, 32);
    if (capacity > std::numeric_limits<int32_t>::max())
      throw CommonLang::InvalidOperationException("BetterList cannot grow past 2^31 - 1 items.");
    Rebuffer(static_cast<int32_t>(capacity));  // grows only when full, so this moves the whole buffer
  }

  void Trim() {
    if (size <= 0) {
      buffer = nullptr;
      return;
    }
    if (size < buffer->Length()) Rebuffer(size);
  }

  // Replaces the buffer with one of `capacity` (>= size) slots holding the
  // items. They are moved only when no array handed out by ToArray shares
  // the old buffer.
  void Rebuffer(int32_t capacity) {
    ArrayRef grown = CommonLang::New<CommonLang::Array<T>>(capacity);
    if (buffer != nullptr && size > 0) {
      T* from = buffer->data();
      if (buffer.use_count() == 1)
        std::move(from, from + size, grown->data());
      else
        std::copy(from, from + size, grown->data());
    }
    buffer = std::move(grown);
  }
};
