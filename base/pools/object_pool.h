#pragma once

// ObjectPool<T>: keeps idle objects of one type so hot paths can reuse them
// instead of allocating anew. Objects are held by Ref; idle ones are lent
// last in, first out. The pool discards an object only when told to drop
// its idle ones: its size settles at the largest number of objects out at
// once.
//
// Ownership: the pool owns its idle objects; a lent object belongs to its
// borrower alone until it comes back, and the borrower touches it no more
// after returning it.
//
// The pool keeps an idle mark per object (set on return, cleared on
// lending), so returning an object that is already idle fails wherever it
// lies in the stack, and two borrowers never share one object. Marks are
// made only when an object is made or first taken in, so warm lending
// allocates nothing.
//
// Threading: Get and Release of one pool are serialised by the pool's own
// lock, and the callbacks run under it (so a callback must not use the
// same pool); different pools do not block each other. The counters are
// atomic and may be read from any thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/containers/atomic_cells.h"
#include "base/lang/exceptions.h"
#include "base/lang/object.h"
#include "base/pools/object_pool_status.h"

namespace CommonLang {

inline constexpr const char* kPoolAlreadyReleasedMessage =
    "Internal error. Trying to destroy object that is already released to pool.";

template <class T>
class ObjectPool;

// AutoReleaseHandle<T>: the move-only loan of one pooled object. Disposing
// it, or destroying it, returns the object to its pool exactly once. When
// the object has already been returned another way (its own Dispose, or
// the pool's Release), the handle leaves it alone, even if the pool has
// lent it to someone else since.
//
// Threading: one handle belongs to one borrower.
template <class T>
class AutoReleaseHandle {
 public:
  AutoReleaseHandle() noexcept = default;
  AutoReleaseHandle(AutoReleaseHandle&& other) noexcept
      : mPool(std::exchange(other.mPool, nullptr)),
        mObject(std::move(other.mObject)),
        mLoan(other.mLoan) {}
  AutoReleaseHandle& operator=(AutoReleaseHandle&& other) noexcept {
    if (this != &other) {
      DisposeQuietly();
      mPool = std::exchange(other.mPool, nullptr);
      mObject = std::move(other.mObject);
      mLoan = other.mLoan;
    }
    return *this;
  }
  AutoReleaseHandle(const AutoReleaseHandle&) = delete;
  AutoReleaseHandle& operator=(const AutoReleaseHandle&) = delete;
  // A failing release callback cannot leave a destructor; the object is
  // then not taken back, as with a failing Release.
  ~AutoReleaseHandle() { DisposeQuietly(); }

  // Returns the object to its pool unless it was returned since it was
  // lent; empties the handle. Does nothing on an empty handle.
  void Dispose() {
    if (mObject == nullptr) return;
    Ref<T> object = std::move(mObject);
    std::exchange(mPool, nullptr)->ReleaseLoan(object, mLoan);
  }

  // Returns the lent object, or null once disposed.
  T* get() const noexcept { return mObject.get(); }
  explicit operator bool() const noexcept { return mObject != nullptr; }
  // REQUIRES: not disposed (else throws InvalidOperationException).
  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }
  // Lets a caller hold or pass the object as a plain reference.
  operator T&() const { return Checked(); }

 private:
  friend class ObjectPool<T>;
  AutoReleaseHandle(ObjectPool<T>* pool, Ref<T> object, uint32_t loan) noexcept
      : mPool(pool), mObject(std::move(object)), mLoan(loan) {}

  T& Checked() const {
    if (mObject == nullptr) throw InvalidOperationException("Cannot access a disposed object.");
    return *mObject;
  }
  void DisposeQuietly() noexcept {
    try {
      Dispose();
    } catch (...) {
    }
  }

  ObjectPool<T>* mPool = nullptr;
  Ref<T> mObject;
  uint32_t mLoan = 0;
};

template <class T>
class ObjectPool {
 public:
  // Makes a new object; an empty creator means default construction.
  using ActionCreater = std::function<Ref<T>()>;
  // Runs on an object as it is lent or returned.
  using Action = std::function<void(T&)>;

  // Any of the three callbacks may be empty.
  explicit ObjectPool(ActionCreater actionCreate = nullptr, Action actionOnGet = nullptr,
                      Action actionOnRelease = nullptr)
      : m_ActionOnCreate(std::move(actionCreate)),
        m_ActionOnGet(std::move(actionOnGet)),
        m_ActionOnRelease(std::move(actionOnRelease)) {}
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // Lends an object: the last one returned, else a new one. A failing
  // creator passes its failure on with nothing counted; a failing on-get
  // callback passes its failure on and the object is lost to the pool.
  Ref<T> Get() {
    uint32_t loan = 0;
    return GetLoan(loan);
  }

  // Lends an object inside a handle that returns it when disposed.
  AutoReleaseHandle<T> AllocAutoRelease() {
    uint32_t loan = 0;
    Ref<T> object = GetLoan(loan);
    return AutoReleaseHandle<T>(this, std::move(object), loan);
  }

  // Takes `element` back. Throws InvalidOperationException when it is
  // already idle in this pool (nothing changes) and ArgumentNullException
  // for null. An object this pool never lent is taken in as well. A
  // failing on-release callback passes its failure on and the object is
  // not taken back.
  void Release(const Ref<T>& element) {
    if (element == nullptr) throw ArgumentNullException("element");
    std::lock_guard<std::mutex> lock(mLock);
    Mark* mark = FindMark(*element);
    if (mark != nullptr && mark->idle) throw InvalidOperationException(kPoolAlreadyReleasedMessage);
    if (mark == nullptr) mark = &mMarks.emplace(element.get(), Mark{}).first->second;
    ReleaseLocked(element, *mark);
  }

  // Lets go of every idle object, outside the lock; lent ones still come
  // back here. Both counters lose them.
  void DropIdle() {
    std::vector<Ref<T>> dropped;
    std::lock_guard<std::mutex> lock(mLock);
    dropped.swap(m_Stack);
    for (const Ref<T>& object : dropped) mMarks.erase(object.get());
    if (mMarks.empty()) decltype(mMarks)().swap(mMarks);  // its buckets too
    const auto n = static_cast<int64_t>(dropped.size());
    mInactive.store(0, std::memory_order_relaxed);
    count.AddAndGet(-n);
    ObjectPoolStatus::s_total_inactive.Add(-n);
    ObjectPoolStatus::s_total_count.Add(-n);
  }

  // Returns the number of objects this pool has created and not dropped.
  int64_t countAll() const { return count.Value(); }
  // Returns the number of idle objects (read without the pool's lock).
  int64_t countInactive() const { return mInactive.load(std::memory_order_relaxed); }
  // Returns countAll minus countInactive.
  int64_t countActive() const { return countAll() - countInactive(); }

 private:
  friend class AutoReleaseHandle<T>;

  struct Mark {
    bool idle = false;
    uint32_t loan = 0;  // raised at every lending, so a stale handle is known
  };

  // Returns the mark of `object`, or null for an object never seen.
  Mark* FindMark(const T& object) {
    const auto it = mMarks.find(&object);
    return it == mMarks.end() ? nullptr : &it->second;
  }

  Ref<T> GetLoan(uint32_t& loan) {
    std::lock_guard<std::mutex> lock(mLock);
    Ref<T> object;
    if (!m_Stack.empty()) {
      object = std::move(m_Stack.back());
      m_Stack.pop_back();
      mInactive.store(static_cast<int64_t>(m_Stack.size()), std::memory_order_relaxed);
      ObjectPoolStatus::s_total_inactive.Add(-1);
      Mark& mark = *FindMark(*object);  // every stacked object has a mark
      mark.idle = false;
      loan = ++mark.loan;
    } else {
      object = Create();
      loan = 1;
      // An address may come back from a lost object; its old mark goes.
      mMarks.insert_or_assign(object.get(), Mark{false, loan});
      count.IncrementAndGet();
      ObjectPoolStatus::s_total_count.Add(1);
    }
    if (m_ActionOnGet) m_ActionOnGet(*object);
    return object;
  }

  // Returns `element` iff it is still out on loan `loan`.
  void ReleaseLoan(const Ref<T>& element, uint32_t loan) {
    std::lock_guard<std::mutex> lock(mLock);
    Mark* mark = FindMark(*element);
    if (mark == nullptr || mark->idle || mark->loan != loan) return;
    ReleaseLocked(element, *mark);
  }

  void ReleaseLocked(const Ref<T>& element, Mark& mark) {
    if (m_ActionOnRelease) m_ActionOnRelease(*element);
    m_Stack.push_back(element);
    mark.idle = true;
    mInactive.store(static_cast<int64_t>(m_Stack.size()), std::memory_order_relaxed);
    ObjectPoolStatus::s_total_inactive.Add(1);
  }

  Ref<T> Create() {
    Ref<T> object;
    if (m_ActionOnCreate) {
      object = m_ActionOnCreate();
    } else if constexpr (std::is_default_constructible_v<T>) {
      object = New<T>();
    }
    if (object == nullptr)
      throw InvalidOperationException("The pool has no way to make an object.");
    return object;
  }

  std::mutex mLock;
  std::vector<Ref<T>> m_Stack;  // idle objects; the top is the back
  ActionCreater m_ActionOnCreate;
  Action m_ActionOnGet;
  Action m_ActionOnRelease;
  AtomicLong count{0};
  std::atomic<int64_t> mInactive{0};          // m_Stack's size, readable without the lock
  std::unordered_map<const T*, Mark> mMarks;  // every object ever lent or taken in
};

}  // namespace CommonLang
