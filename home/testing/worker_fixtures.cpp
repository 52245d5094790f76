/*
 * Drives a home through time for tests: Tick moves one clock value on, sets the wall clock and the
 * UI to it, then runs routes, engine and the home's updates in that order.
 */
#include "home/testing/worker_fixtures.h"

#include <utility>

#include "game_utils/time_helper.h"
#include "home/home_map_find_route_comp.h"
#include "home/player_home.h"
#include "home/testing/home_fixtures.h"
#include "platform/engine/wall_clock.h"
#include "ui/manager/ui_manager.h"

namespace HomeTesting {

// The lambda refers to the world, which must outlive this clock.
WorkerHomeClock::WorkerHomeClock(HomeTestWorld& world, PlayerHome& home, int64_t startMs)
    : WorkerHomeClock([&world] { world.Step(); }, home, startMs) {}

WorkerHomeClock::WorkerHomeClock(std::function<void()> stepEngine, PlayerHome& home, int64_t startMs)
    : stepEngine(std::move(stepEngine)), home(home), now(startMs) {
  SetClocks();
  home.SetActive(true);
  home.InitCurrentTimeMS(now);
}

WorkerHomeClock::~WorkerHomeClock() {
  Platform::Engine::WallClock::UseReal();
  TimeHelper::ClearServerTime();
  UIManager::TEST_Reset();
}

void WorkerHomeClock::SetClocks() {
  Platform::Engine::WallClock::SetFixed(now);
  TimeHelper::SetServerTimeOffset(0);
  if (UIManager* ui = UIManager::Instance()) ui->CurrentTime = now;
}

void WorkerHomeClock::Tick(int64_t ms) {
  now += ms;
  SetClocks();
  // Route missions are worked off before the engine steps, so this tick's home updates come after
  // them.
  if (HomeMapFindRouteComp* routes = home.FindRouteComp()) {
    const auto& task = routes->HomeFindRouteTask();
    while (task != nullptr && !task->IsMissionsEmpty()) task->DoTask();
  }
  stepEngine();
  home.PerUpdate(now);
  home.Update(now);
  home.LateUpdate(now);
}

void WorkerHomeClock::Run(int64_t totalMs, int64_t stepMs) {
  // Rounds up to whole steps: 1000 by 300 makes four ticks, 1200 ms in all. stepMs must be
  // positive or the loop doesn't end.
  for (int64_t passed = 0; passed < totalMs; passed += stepMs) Tick(stepMs);
}

}  // namespace HomeTesting
