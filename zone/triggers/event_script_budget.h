#pragma once

// EventScriptBudget: the steps the event scripts of one zone may take in
// one tick, shared by all of them. Every repetition a script makes takes
// one step: a firing, an action of a list or sequence, a loop round, a
// unit or item of a walk, a switch case, a queued unit command. The zone
// refills the budget at the start of every tick, so a script that runs
// away loses the rest of that tick only.
//
// A step past the limit throws EventScriptBudgetExceeded; the outermost
// frame of the script run catches it (EventTriggerAdapter), so the zone's
// own tick goes on. The first refusal of a tick is logged once.
//
// It also counts the firings of the zone's scripts now on the stack, so
// that a long chain of distinct scripts (each started by the one before)
// is refused past kMaxFiringDepth instead of overflowing the stack.
//
// Threading: belongs to the thread that steps its zone.

#include <cstdint>

#include "base/lang/exceptions.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// A script run ended by its zone's step budget.
CL_DECLARE_EXCEPTION(EventScriptBudgetExceeded, CommonLang::Exception,
                     "The event scripts used up the step budget of this tick.");

class EventScriptBudget {
 public:
  // Far above what a script of the editor's kinds does in one tick (a few
  // hundred steps for a wave of units), low enough that a runaway script
  // costs a tick a few milliseconds, not minutes.
  static constexpr int64_t kDefaultStepsPerTick = 100'000;
  // Nested firings of all the zone's scripts together.
  static constexpr int32_t kMaxFiringDepth = 64;

  int64_t Limit() const noexcept { return mLimit; }
  // Values below 1 count as 1.
  void Limit(int64_t value) noexcept { mLimit = value < 1 ? 1 : value; }
  int64_t Used() const noexcept { return mUsed; }
  bool Exhausted() const noexcept { return mUsed >= mLimit; }

  // Gives the whole budget back; the zone calls it at the start of a tick.
  void Refill() noexcept {
    mUsed = 0;
    mReported = false;
  }
  // Takes one step; false (nothing taken) when the budget is used up.
  bool Take() noexcept {
    if (mUsed >= mLimit) return false;
    ++mUsed;
    return true;
  }
  int32_t FiringDepth() const noexcept { return mDepth; }
  void EnterFiring() noexcept { ++mDepth; }
  void LeaveFiring() noexcept {
    if (--mDepth == 0) mDepthReported = false;
  }
  // True the first time it is asked while one nest of firings is too deep.
  bool FirstDepthRefusal() noexcept {
    if (mDepthReported) return false;
    mDepthReported = true;
    return true;
  }

  // True the first time it is asked after the budget ran out in a tick.
  bool FirstRefusal() noexcept {
    if (mReported) return false;
    mReported = true;
    return true;
  }

 private:
  int64_t mLimit = kDefaultStepsPerTick;
  int64_t mUsed = 0;
  bool mReported = false;
  int32_t mDepth = 0;
  bool mDepthReported = false;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
