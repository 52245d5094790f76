#pragma once

// ReportPool<T>: the process-wide pool of idle verification tasks or
// results, on the battle layer's locked idle queue, with the count and
// the reset that tests read.
//
// Threading: any thread.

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
  // An idle object (one this thread gave back first), or a new one.
  CommonLang::Ref<T> Take() {
    auto object = mIdle.Take();
    return object != nullptr ? object : CommonLang::New<T>();
  }
  // Null is ignored.
  void Give(const CommonLang::Ref<T>& object) { mIdle.Give(object); }
  size_t Count() { return mIdle.Count(); }
  void Clear() { mIdle.Clear(); }

 private:
  HalvoCommon::IdleQueue<T> mIdle;
};
