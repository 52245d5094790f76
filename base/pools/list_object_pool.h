#pragma once

// ListObjectPool<T>: the pool of scratch lists of T, one pool per element
// type and thread (PerThread), so battles on different threads never wait
// on each other. A borrower takes a list for one scope and the handle
// returns it when the scope ends, on every path out; a returned list is
// emptied with its capacity kept, so warm use allocates nothing.
//
//   auto units = ListObjectPool<Ref<Unit>>::AllocAutoRelease();
//   units->Add(u);
//   List<Ref<Unit>>& raw = units;  // a plain list reference, same object
//
// Threading: safe from any thread (see ObjectPool); a lent list belongs to
// its borrower alone and goes back to the pool that lent it, whichever
// thread returns it.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ranges>

#include "base/ext/c_utils.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/pools/object_pool.h"
#include "base/pools/per_thread.h"

namespace CommonLang {

template <class T>
class ListObjectPool {
 public:
  // A pooled list: every list operation, plus Dispose.
  class AutoReleaseList : public List<T> {
   public:
    // Hands the list back to the pool (fails if it is idle already).
    // REQUIRES: the list is not touched afterwards.
    void Dispose() { ListObjectPool::Release(*this); }

   private:
    friend class ListObjectPool;
    ObjectPool<AutoReleaseList>* mHome = nullptr;  // the pool that made it
  };
  using Handle = AutoReleaseHandle<AutoReleaseList>;

  ListObjectPool() = delete;

  // Returns an empty list.
  static Handle AllocAutoRelease() { return s_ListPool().AllocAutoRelease(); }

  // Returns a list holding `added`'s elements in order (a List, an Array,
  // a std::vector, a span...).
  template <class Range>
    requires std::ranges::input_range<const Range&> &&
             std::convertible_to<std::ranges::range_reference_t<const Range&>, T>
  static Handle AllocAutoRelease(const Range& added) {
    Handle list = AllocAutoRelease();
    list->AddRange(added);
    return list;
  }
  // The same; an empty list when `added` is missing.
  template <class Range>
    requires std::ranges::input_range<const Range&> &&
             std::convertible_to<std::ranges::range_reference_t<const Range&>, T>
  static Handle AllocAutoRelease(const Ref<Range>& added) {
    Handle list = AllocAutoRelease();
    if (added != nullptr) list->AddRange(*added);
    return list;
  }
  static Handle AllocAutoRelease(std::nullptr_t) { return AllocAutoRelease(); }

  // Returns a list of `size` default values (0, null, the zero vector).
  // Throws ArgumentOutOfRangeException for a negative size, lending
  // nothing.
  static Handle AllocAutoRelease(int size) {
    if (size < 0) throw ArgumentOutOfRangeException("size", "Non-negative number required.");
    Handle list = AllocAutoRelease();
    if (list->Capacity() < size) list->SetCapacity(size);
    CUtils::SetListSize<T>(*list, size);
    return list;
  }

  // Returns `list` to the pool. Throws InvalidOperationException when it
  // is already idle there.
  // REQUIRES: `list` was lent by AllocAutoRelease.
  static void Release(AutoReleaseList& list) {
    ObjectPool<AutoReleaseList>* home = list.mHome != nullptr ? list.mHome : &s_ListPool();
    home->Release(RefOf(&list));
  }

  // Returns the calling thread's pool, for its counters.
  static const ObjectPool<AutoReleaseList>& Pool() { return s_ListPool(); }

 private:
  // Kept for the life of the process (never destroyed, so lists may come
  // back during exit).
  struct ThreadPool : ObjectPool<AutoReleaseList> {
    ThreadPool()
        : ObjectPool<AutoReleaseList>([this] { return s_ListPool_OnCreate(this); }, nullptr,
                                      &s_ListPool_OnRelease) {}
    void ThreadEnded() { this->DropIdle(); }  // see PerThread
  };
  static ObjectPool<AutoReleaseList>& s_ListPool() { return PerThread<ThreadPool>::Mine(); }
  static Ref<AutoReleaseList> s_ListPool_OnCreate(ObjectPool<AutoReleaseList>* home) {
    Ref<AutoReleaseList> list = New<AutoReleaseList>();
    list->mHome = home;
    return list;
  }
  static void s_ListPool_OnRelease(AutoReleaseList& list) { list.Clear(); }
};

}  // namespace CommonLang
