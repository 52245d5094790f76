#pragma once

// MinHeapPool<T>: the process-wide pool of scratch min-heaps, one pool per
// element type (and order). A returned heap is emptied with its storage
// kept. Threading: as ObjectPool; a lent heap belongs to its borrower
// alone.

#include "base/containers/min_heap.h"
#include "base/pools/object_pool.h"

namespace CommonLang {

template <class T, class Order = Comparer<T>, class Equality = EqualityComparer<T>>
class MinHeapPool {
 public:
  // A pooled heap: every heap operation, plus Dispose.
  class AutoReleaseMinHeap : public MinHeap<T, Order, Equality> {
   public:
    // Hands the heap back to the pool (fails if it is idle already).
    void Dispose() { MinHeapPool::Release(*this); }
  };
  using Handle = AutoReleaseHandle<AutoReleaseMinHeap>;

  MinHeapPool() = delete;

  // Returns an empty heap.
  static Handle AllocAutoRelease() { return s_heapList().AllocAutoRelease(); }

  // Returns `heap` to the pool. Throws InvalidOperationException when it
  // is already idle there.
  static void Release(AutoReleaseMinHeap& heap) { s_heapList().Release(RefOf(&heap)); }

  static const ObjectPool<AutoReleaseMinHeap>& Pool() { return s_heapList(); }

 private:
  static ObjectPool<AutoReleaseMinHeap>& s_heapList() {
    static auto* pool =
        new ObjectPool<AutoReleaseMinHeap>(&s_heapList_OnCreate, nullptr, &s_heapList_OnRelease);
    return *pool;
  }
  static Ref<AutoReleaseMinHeap> s_heapList_OnCreate() { return New<AutoReleaseMinHeap>(); }
  static void s_heapList_OnRelease(AutoReleaseMinHeap& heap) { heap.Clear(); }
};

}  // namespace CommonLang
