#pragma once

// WorkerHomeClock: one fake clock for the three times the home's worker
// rules read: server time (TimeHelper::ServerTime, through a pinned wall
// clock), the UI-sampled time (UIManager::CurrentTime) and the home's logic
// time (BaseMap::CurrentTimeMS).
//
// Tick(ms) advances the clock, samples the UI time, then runs one logic
// step: every queued route mission is answered on this thread (DoTask until
// the queue is empty), the world steps once so Loom hands the answers back,
// and the home steps (PerUpdate, Update, LateUpdate), so its worker
// registry moves the workers and runs their orders. A route asked for in
// one step is therefore answered at the start of the next.
//
// The home is made active and its logic time set to the start. The clock
// puts the wall clock, the server clock and the UI manager back when it
// goes.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

class PlayerHome;

namespace HomeTesting {

class HomeTestWorld;

class WorkerHomeClock {
 public:
  static constexpr int64_t kStartMs = 1'700'000'000'000;

  WorkerHomeClock(HomeTestWorld& world, PlayerHome& home, int64_t startMs = kStartMs);
  // The same over another engine: `stepEngine` steps it one frame.
  WorkerHomeClock(std::function<void()> stepEngine, PlayerHome& home, int64_t startMs = kStartMs);
  ~WorkerHomeClock();
  WorkerHomeClock(const WorkerHomeClock&) = delete;
  WorkerHomeClock& operator=(const WorkerHomeClock&) = delete;

  int64_t Now() const noexcept { return now; }
  // Advances by `ms` (0: a step at the same time), then one logic step.
  void Tick(int64_t ms);
  // Ticks of `stepMs` until `totalMs` have passed.
  void Run(int64_t totalMs, int64_t stepMs);

 private:
  void SetClocks();

  std::function<void()> stepEngine;
  PlayerHome& home;
  int64_t now;
};

}  // namespace HomeTesting
