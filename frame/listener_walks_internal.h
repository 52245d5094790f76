#pragma once

// Helpers of the modules' listener tables.
//
// ListenerWalks<L>: walks of a module's listener table over the table as
// it stood when the walk began, so listeners that callbacks add or remove
// meanwhile count from the next walk. Walks may nest (a callback that
// triggers again); a listener freed during a walk reads as null in every
// walk under way. The outermost walk reuses one buffer, so a walk
// allocates nothing once the table's size has been seen, and copies
// nothing while the table stays as it was (the owner says when it
// changes).
//
// EachListener: the loop over a walk's snapshot.
//
// LocalShared<F>: a callback shared by count, the count a plain integer.
// A call made through a copy outlives the owner replacing or dropping its
// own, which a callback that re-registers itself does.
//
// InPlaceHandler<Args...>: a void callback kept inside its owner and
// called without counting owners, so a call reads no other memory. A
// callback replaced while calls of it are under way (by itself, say) is
// left in place until they end: the replacement waits, shared, and is the
// one called from then on. A walk over many handlers holds them all at
// once (Hold) and calls each without writing to it. REQUIRES: the owner
// outlives every call of its handler, as engine components do (they are
// freed at the end of the frame).
//
// Threading: main thread only, as the modules.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace GameFrame {

template <class L>
class ListenerWalks {
  static constexpr unsigned long long kNoGeneration = ~0ull;

 public:
  // The owner calls this whenever its table changes.
  void Changed() noexcept { ++mGeneration; }

  // A snapshot kept for the next outermost walk of its kind.
  struct Spare {
    std::vector<L*> listeners;
    unsigned long long generation = kNoGeneration;
  };

  // fill(snapshot) appends the table's listeners to an empty vector; then
  // visit(snapshot) runs over it. An outermost walk over a table unchanged
  // since the last one ended reuses that one's snapshot without filling.
  template <class Fill, class Visit>
  void Run(Fill&& fill, Visit&& visit) {
    Run(mSpare, std::forward<Fill>(fill), std::forward<Visit>(visit));
  }

  // The same for a walk over part of the table (the listeners of one kind
  // of notice, say), whose snapshot is kept in `spare`; every fill given
  // with one spare must pick the same listeners. The spare must outlive
  // the walk.
  template <class Fill, class Visit>
  void Run(Spare& spare, Fill&& fill, Visit&& visit) {
    const bool outermost = mTop == nullptr;
    Frame frame{outermost ? std::move(spare.listeners) : std::vector<L*>{}, mTop, mGeneration};
    if (!outermost || spare.generation != mGeneration) {
      frame.listeners.clear();
      fill(frame.listeners);
    }
    spare.generation = kNoGeneration;
    mTop = &frame;
    struct End {
      ListenerWalks& self;
      Spare& spare;
      Frame& frame;
      bool outermost;
      ~End() {
        self.mTop = frame.outer;
        if (!outermost) return;
        spare.listeners = std::move(frame.listeners);
        spare.generation = frame.generation;
      }
    } end{*this, spare, frame, outermost};
    visit(static_cast<const std::vector<L*>&>(frame.listeners));
  }

  // Nulls `listener` in every walk under way.
  void Forget(const L* listener) noexcept {
    for (Frame* frame = mTop; frame != nullptr; frame = frame->outer)
      for (L*& entry : frame->listeners)
        if (entry == listener) {
          entry = nullptr;
          frame->generation = kNoGeneration;  // no longer the table
        }
  }

 private:
  struct Frame {
    std::vector<L*> listeners;
    Frame* outer = nullptr;
    // The table's generation the snapshot shows.
    unsigned long long generation = kNoGeneration;
  };
  Frame* mTop = nullptr;
  unsigned long long mGeneration = 0;
  Spare mSpare;
};

// Runs visit(listener) for each listener of a walk's snapshot that is
// not null; `listener` refers into the snapshot, so a visit that calls
// out can read it again. The listeners lie apart in memory: the next ones
// are fetched while one runs.
template <class L, class Visit>
void EachListener(const std::vector<L*>& listeners, Visit&& visit) {
  constexpr size_t kAhead = 8;
  const size_t count = listeners.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(listeners[i + kAhead]);
    if (listeners[i] != nullptr) visit(listeners[i]);
  }
}

template <class F>
class LocalShared {
 public:
  LocalShared() = default;
  // Empty for an empty `fn`.
  explicit LocalShared(F fn) : mCell(fn ? new Cell{std::move(fn), 1} : nullptr) {}
  LocalShared(const LocalShared& other) noexcept : mCell(other.mCell) {
    if (mCell != nullptr) ++mCell->owners;
  }
  LocalShared(LocalShared&& other) noexcept : mCell(std::exchange(other.mCell, nullptr)) {}
  LocalShared& operator=(LocalShared other) noexcept {
    std::swap(mCell, other.mCell);
    return *this;
  }
  ~LocalShared() {
    if (mCell != nullptr && --mCell->owners == 0) delete mCell;
  }

  explicit operator bool() const noexcept { return mCell != nullptr; }
  // The callback; an empty one when there is none.
  const F& Function() const noexcept { return mCell != nullptr ? mCell->fn : kNone; }
  // REQUIRES: non-empty, and the callback kept alive for the call (by a
  // copy the caller holds, say).
  template <class... Args>
  decltype(auto) operator()(Args&&... args) const {
    return mCell->fn(std::forward<Args>(args)...);
  }

 private:
  struct Cell {
    F fn;
    long owners;
  };
  static inline const F kNone{};
  Cell* mCell = nullptr;
};

template <class... Args>
class InPlaceHandler {
 public:
  using Function = std::function<void(Args...)>;

  // While a Hold lives, CallHeld calls handlers of this kind without
  // counting the call; a handler replaced meanwhile keeps its callback in
  // place until the outermost Hold ends, the replacement being the one
  // called from then on.
  class Hold {
   public:
    Hold() noexcept { ++sHolds; }
    ~Hold() {
      if (--sHolds == 0 && !sPending.empty()) [[unlikely]]
        SettlePending();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
  };

  InPlaceHandler() = default;
  InPlaceHandler(const InPlaceHandler&) = delete;
  InPlaceHandler& operator=(const InPlaceHandler&) = delete;
  ~InPlaceHandler() {
    if (mPending) std::erase(sPending, this);
  }

  void Set(Function fn) {
    if (mCalls == 0 && sHolds == 0) {
      mHere = std::move(fn);
      mLater = {};
      mReplaced = false;
      return;
    }
    mLater = LocalShared<Function>(std::move(fn));
    mReplaced = true;
    if (sHolds > 0 && !mPending) {
      sPending.push_back(this);
      mPending = true;
    }
  }

  // Calls the callback when there is one.
  template <class... Given>
  void operator()(Given&&... args) {
    if (mReplaced) [[unlikely]] {
      CallReplaced(std::forward<Given>(args)...);
      return;
    }
    if (!mHere) return;
    const Calling calling(mCalls);
    mHere(std::forward<Given>(args)...);
  }

  // The same, uncounted. REQUIRES: a Hold lives.
  template <class... Given>
  void CallHeld(Given&&... args) {
    if (mReplaced) [[unlikely]] {
      CallReplaced(std::forward<Given>(args)...);
      return;
    }
    if (mHere) mHere(std::forward<Given>(args)...);
  }

 private:
  struct Calling {
    int& calls;
    explicit Calling(int& c) noexcept : calls(c) { ++calls; }
    ~Calling() { --calls; }
  };

  template <class... Given>
  [[gnu::noinline]] void CallReplaced(Given&&... args) {
    if (mCalls == 0 && sHolds == 0) {
      // Nothing runs the one in place any more: the replacement moves in.
      MoveIn();
      (*this)(std::forward<Given>(args)...);
      return;
    }
    const Calling calling(mCalls);
    if (const LocalShared<Function> held = mLater) held(std::forward<Given>(args)...);
  }

  void MoveIn() {
    mHere = mLater.Function();
    mLater = {};
    mReplaced = false;
  }

  // One at a time from the list itself: a callback freed by a move-in may
  // free a handler, which leaves the list.
  [[gnu::noinline]] static void SettlePending() {
    while (!sPending.empty() && sHolds == 0) {
      InPlaceHandler* handler = sPending.back();
      sPending.pop_back();
      handler->mPending = false;
      if (handler->mReplaced && handler->mCalls == 0) handler->MoveIn();
    }
  }

  static inline int sHolds = 0;
  static inline std::vector<InPlaceHandler*> sPending;

  int mCalls = 0;
  bool mReplaced = false;
  bool mPending = false;  // in sPending
  Function mHere;
  LocalShared<Function> mLater;
};

}  // namespace GameFrame
