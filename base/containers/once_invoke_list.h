#pragma once

// OnceInvokeList<T>: one-shot listeners kept by value, in the order they
// were added. Invoke offers each entry to a callback, then drops the
// entries that report they are done (the callback marking them, or state
// outside them).
//
// A callback may add entries (offered from the next call on), clear the
// list, or invoke the list again. Entries never move or die while a
// callback may hold one: storage is stable under Add, a Clear during an
// invocation parks the old entries until the outermost invocation ends,
// and only the outermost invocation drops done entries.
//
// Threading: none; the list belongs to the zone that owns it and is used
// on that zone's thread. Invoke allocates nothing of its own.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <utility>

namespace CommonLang {

// An entry that can tell whether it may be dropped. IsDone changes nothing.
template <class T>
concept IOnceInvoke = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

template <IOnceInvoke T>
class OnceInvokeList {
 public:
  OnceInvokeList() = default;
  OnceInvokeList(const OnceInvokeList&) = delete;
  OnceInvokeList& operator=(const OnceInvokeList&) = delete;

  // Returns the number of entries.
  int32_t Count() const noexcept { return static_cast<int32_t>(mInvokeList.size()); }

  // Appends `e`.
  void Add(T e) { mInvokeList.push_back(std::move(e)); }

  // Calls `on_invoke` with each entry present at the start of the call (the
  // stored entry itself, as T&), in order, then removes every done entry,
  // from last to first, the others keeping their order. Does nothing on an
  // empty list. Stops offering once a callback clears the list. A failing
  // callback ends the call at once: nothing is removed and the failure goes
  // on to the caller.
  template <class F>
    requires std::invocable<F&, T&>
  void Invoke(F&& on_invoke) {
    if (mInvokeList.empty()) return;
    const size_t n = mInvokeList.size();
    const uint32_t clears = mClears;
    InvokeScope scope(*this);
    for (size_t i = 0; i < std::min(n, mInvokeList.size()) && mClears == clears; ++i)
      on_invoke(mInvokeList[i]);
    if (mInvokeDepth == 1) RemoveDone();
  }

  // Removes every entry.
  void Clear() {
    if (mInvokeDepth == 0) {
      mInvokeList.clear();
      return;
    }
    // A callback may still hold one of these entries; swap keeps them alive
    // at their addresses until the outermost Invoke returns.
    mRetired.emplace_back().swap(mInvokeList);
    ++mClears;
  }

 private:
  class InvokeScope {
   public:
    explicit InvokeScope(OnceInvokeList& list) : mList(list) { ++mList.mInvokeDepth; }
    ~InvokeScope() {
      if (--mList.mInvokeDepth == 0) mList.mRetired.clear();
    }
    InvokeScope(const InvokeScope&) = delete;
    InvokeScope& operator=(const InvokeScope&) = delete;

   private:
    OnceInvokeList& mList;
  };

  void RemoveDone() {
    for (size_t i = mInvokeList.size(); i-- > 0;) {
      if (mInvokeList[i].IsDone())
        mInvokeList.erase(mInvokeList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  std::deque<T> mInvokeList;  // a deque: Add never moves the entries
  int mInvokeDepth = 0;
  uint32_t mClears = 0;               // Clear calls made during invocations
  std::list<std::deque<T>> mRetired;  // entries cleared during an invocation
};

}  // namespace CommonLang
