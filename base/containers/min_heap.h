#pragma once

// MinHeap<T>: the binary min-heap of the route searches. Its tie-breaks
// decide which of several equally short routes is found, so the sift rules
// are fixed: sift-up stops at a parent that is not greater; sift-down moves
// only to a strictly smaller child, the left one winning ties. Not
// thread-safe.

#include <cstdint>
#include <vector>

#include "base/lang/equality.h"
#include "base/lang/object.h"

namespace CommonLang {

template <class T, class Order = Comparer<T>, class Equality = EqualityComparer<T>>
class MinHeap : public Object {
 public:
  MinHeap() = default;

  int32_t Count() const noexcept { return static_cast<int32_t>(heap.size()); }

  void Add(T value) {
    heap.push_back(std::move(value));
    HeapifyUp(static_cast<int32_t>(heap.size()) - 1);
  }

  // Returns the smallest item, or the default value when empty.
  T Peek() const { return heap.empty() ? T{} : heap[0]; }

  // Removes and returns the smallest item, or the default value when empty.
  T Pop() {
    if (heap.empty()) return T{};
    T top = std::move(heap[0]);
    if (heap.size() > 1) heap[0] = std::move(heap.back());
    heap.pop_back();
    if (!heap.empty()) HeapifyDown(0);
    return top;
  }

  // Removes the first occurrence of `value` in array order; returns
  // whether there was one.
  bool Remove(const T& value) {
    const int32_t n = Count();
    int32_t i = 0;
    while (i < n && !mEquality.Equals(heap[static_cast<size_t>(i)], value)) ++i;
    if (i == n) return false;
    if (i == n - 1) {
      heap.pop_back();
      return true;
    }
    heap[static_cast<size_t>(i)] = std::move(heap.back());
    heap.pop_back();
    if (i > 0 && Less(i, (i - 1) / 2)) {
      HeapifyUp(i);
    } else {
      HeapifyDown(i);
    }
    return true;
  }

  // Empties the heap, keeping its storage.
  void Clear() noexcept { heap.clear(); }

  // The items in heap order (for inspection).
  const std::vector<T>& Items() const noexcept { return heap; }

 private:
  bool Less(int32_t a, int32_t b) const {
    return mOrder.Compare(heap[static_cast<size_t>(a)], heap[static_cast<size_t>(b)]) < 0;
  }

  void HeapifyUp(int32_t i) {
    while (i > 0) {
      const int32_t p = (i - 1) / 2;
      if (!Less(i, p)) return;  // equal to the parent stays below it
      Swap(i, p);
      i = p;
    }
  }

  void HeapifyDown(int32_t i) {
    const int32_t n = Count();
    for (;;) {
      int32_t s = i;
      const int32_t l = 2 * i + 1;
      const int32_t r = 2 * i + 2;
      if (l < n && Less(l, i)) s = l;
      if (r < n && Less(r, s)) s = r;
      if (s == i) return;
      Swap(i, s);
      i = s;
    }
  }

  void Swap(int32_t a, int32_t b) { std::swap(heap[static_cast<size_t>(a)], heap[static_cast<size_t>(b)]); }

  std::vector<T> heap;
  [[no_unique_address]] Order mOrder{};
  [[no_unique_address]] Equality mEquality{};
};

}  // namespace CommonLang
