#pragma once

// ReportPool<T>: the process-wide pool of idle verification tasks or
// results, on the battle layer's locked idle queue, with the count and
// the reset that tests read.
//
// Threading: any thread.

#include <atomic>
#include <cstddef>

#include "base/lang/object.h"
#include "battle_rules/scenes/idle_queue.h"

template <class T>
class ReportPool {
 public:
  static ReportPool& Instance() {
    static ReportPool pool;
    return pool;
  }
  // An idle object, or a new one.
  CommonLang::Ref<T> Take() {
    auto object = mIdle.Take();
    if (object == nullptr) return CommonLang::New<T>();
    mCount.fetch_sub(1);
    return object;
  }
  // Null is ignored.
  void Give(const CommonLang::Ref<T>& object) {
    if (object == nullptr) return;
    mIdle.Give(object);
    mCount.fetch_add(1);
  }
  size_t Count() const noexcept { return mCount.load(); }
  void Clear() {
    while (mIdle.Take() != nullptr) mCount.fetch_sub(1);
  }

 private:
  HalvoCommon::IdleQueue<T> mIdle;
  std::atomic<size_t> mCount{0};
};
