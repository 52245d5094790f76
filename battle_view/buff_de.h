#pragma once

// BuffDE: the record of one buff on a unit's display wrapper, from the
// buff's start to its end. Records are pooled: one queue of free records
// is shared by all battles.
//
// Threading: main thread only; the shared queue has no lock.

#include <cstdint>

#include "base/lang/object.h"

class BuffDE : public CommonLang::Object {
 public:
  // A record from the shared queue, or a new one when it is empty. A
  // reused record keeps its old iconId until its owner sets it.
  static CommonLang::Ref<BuffDE> Get();
  // Clears templateId, buffTimeMS and overlayLevel (not iconId) and queues
  // `record`; null is ignored.
  static void Put(const CommonLang::Ref<BuffDE>& record);
  // Records waiting in the shared queue.
  static int32_t FreeCount();

  // Clears templateId, buffTimeMS and overlayLevel.
  void Reset();

  int32_t templateId = 0;
  int32_t buffTimeMS = 0;  // remaining life
  int32_t overlayLevel = 0;
  int32_t iconId = 0;  // set by the render unit from the buff's properties
};
