#pragma once

// RoutineScheduler: the routines started on one engine's behaviours, kept
// in start order, and the state of each (RoutineRun). The engine's own;
// client code uses Behaviour::StartRoutine and the awaitables of routine.h.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/routine.h"

namespace Platform::Engine {

class Behaviour;
class Runtime;

enum class RoutineWait { kNone, kFrame, kSeconds, kUntil };

class RoutineRun {
 public:
  Runtime* mRuntime = nullptr;
  Behaviour* mOwner = nullptr;  // cleared when the routine ends
  std::string mName;
  Routine mRoutine;          // owns the outermost frame
  RoutineCoHandle mCurrent;  // the innermost frame, suspended at its wait
  RoutineWait mWait = RoutineWait::kNone;
  int64_t mWaitFrame = 0;                         // the frame of the await
  float mDue = 0;                                 // kSeconds: the clock to reach
  const std::function<bool()>* mUntil = nullptr;  // kUntil: lives in the awaiting frame
  std::exception_ptr mWaitFailure;
  bool mInStep = false;
  bool mStopAsked = false;
  bool mEnded = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Runtime& engine) : mRuntime(engine) {}
  // Ends every routine left.
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour& owner, Routine routine, std::string name);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Behaviour& owner);
  // Runs one step of each routine whose wait is over, in start order.
  void ResumeDue();

  static bool IsRunning(const RoutineHandle& handle);

 private:
  void Drive(const std::shared_ptr<RoutineRun>& run, RoutineCoHandle step);
  void Stop(RoutineRun& run);
  void End(RoutineRun& run);

  Runtime& mRuntime;
  std::vector<std::shared_ptr<RoutineRun>> mRuns;
};

}  // namespace Platform::Engine
