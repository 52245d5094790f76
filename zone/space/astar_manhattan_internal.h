#pragma once

// The open list shared by the path finder's fine and coarse searches: a
// binary heap of entries with an F and an opening number. Entries are
// taken by the smallest F (-0 equals 0, NaN after every number), then by
// the earlier opening; opening numbers are unique within a search, so the
// order is total and the heap takes exactly what a scan of the open items
// in opening order would.

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace CommonAI::Zone::Helper::AstarManhattanInternal {

// Search marks: search number << 2 | one of these.
inline constexpr uint32_t kOpen = 1;
inline constexpr uint32_t kClosed = 2;

template <class Entry>
bool Before(const Entry& a, const Entry& b) {
  const bool an = std::isnan(a.f);
  const bool bn = std::isnan(b.f);
  if (an != bn) return bn;
  if (!an) {
    if (a.f < b.f) return true;
    if (b.f < a.f) return false;
  }
  return a.seq < b.seq;
}

// Starts a search over `states` (each with a `mark`): advances `number`
// and returns the new search's mark base; when marks would repeat, every
// mark is cleared first.
template <class State>
uint32_t StartSearch(uint32_t& number, std::vector<State>& states) {
  if (++number >= (1u << 30)) {
    number = 1;
    for (State& s : states) s.mark = 0;
  }
  return number << 2;
}

// Both heap steps are forced inline: each has one call site, in a search
// loop, and an out-of-line call there costs a tenth of the search.
template <class Entry>
[[gnu::always_inline]] inline void HeapPush(std::vector<Entry>& heap, const Entry& e) {
  heap.push_back(e);
  size_t i = heap.size() - 1;
  while (i > 0) {
    const size_t parent = (i - 1) / 2;
    if (!Before(heap[i], heap[parent])) break;
    std::swap(heap[i], heap[parent]);
    i = parent;
  }
}

// REQUIRES: `heap` is not empty.
template <class Entry>
[[gnu::always_inline]] inline void HeapPop(std::vector<Entry>& heap) {
  heap.front() = heap.back();
  heap.pop_back();
  const size_t n = heap.size();
  size_t i = 0;
  for (;;) {
    const size_t l = 2 * i + 1;
    const size_t r = l + 1;
    size_t m = i;
    if (l < n && Before(heap[l], heap[m])) m = l;
    if (r < n && Before(heap[r], heap[m])) m = r;
    if (m == i) return;
    std::swap(heap[i], heap[m]);
    i = m;
  }
}

}  // namespace CommonAI::Zone::Helper::AstarManhattanInternal
