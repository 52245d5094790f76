#pragma once

// ObjectPoolStatus: two process-wide counters shared by every ObjectPool,
// the objects any pool has created and the objects lying idle in any pool.
// Their difference is the number of objects lent out.
//
// Threading: each counter change is indivisible and the counters may be
// read from any thread. TotalActive reads them one after the other, so
// under concurrent use it is not a snapshot.

#include <atomic>
#include <cstdint>

namespace CommonLang {

template <class T>
class ObjectPool;

class ObjectPoolStatus {
 public:
  ObjectPoolStatus() = delete;

  // Returns the number of objects created by any pool.
  static int64_t TotalCount() { return s_total_count.load(); }
  // Returns the number of objects idle in any pool.
  static int64_t TotalInactive() { return s_total_inactive.load(); }
  // Returns TotalCount minus TotalInactive.
  static int64_t TotalActive() { return TotalCount() - TotalInactive(); }

 private:
  template <class T>
  friend class ObjectPool;

  // Lock-free cells: every lending and return of every pool touches the
  // second one, so a locked cell would serialise all pools on one lock.
  // Constant-initialised, so pools used during static start-up count too.
  static inline std::atomic<int64_t> s_total_count{0};
  static inline std::atomic<int64_t> s_total_inactive{0};
};

}  // namespace CommonLang
