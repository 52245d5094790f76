#pragma once

// ScriptRoutine: a native routine on its way through a script. A member
// that makes a routine hands it to scripts in one of these, and the
// script starts it on the routine manager (CoroutineMgr:StarCor), which
// takes it; a routine is taken once. Done tells the script when the
// routine has run to its end, so a script that steps a view a routine at
// a time starts the next one then.
//
// Threading: main thread only.

#include <memory>

#include "platform/engine/routine.h"

class ScriptRoutine {
 public:
  explicit ScriptRoutine(Platform::Engine::Routine routine) : mRoutine(std::move(routine)) {}
  ScriptRoutine(const ScriptRoutine&) = delete;
  ScriptRoutine& operator=(const ScriptRoutine&) = delete;

  // The routine, marking this one done when it ends. Throws
  // CommonLang::InvalidOperationException when it was taken before.
  Platform::Engine::Routine Take();
  bool Taken() const noexcept { return mTaken; }
  // True once the routine has run to its end (not when it was stopped).
  bool Done() const noexcept { return *mDone; }

 private:
  static Platform::Engine::Routine Run(Platform::Engine::Routine routine, std::shared_ptr<bool> done);

  Platform::Engine::Routine mRoutine;
  bool mTaken = false;
  std::shared_ptr<bool> mDone = std::make_shared<bool>(false);
};
