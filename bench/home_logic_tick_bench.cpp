// One logic step of the 24 x 24 home with N workers, a benchmark iteration
// a step of 100 ms: half of them stroll (a new route to a random free
// logic cell each time a walk ends, 300 ms a cell), half stand in an
// in-building order stepping a routine (play "Work" 1200 ms, stand 300 ms,
// pause 2000 to 3999 ms). A step is what the test clock runs: the queued
// route missions answered on this thread, the engine frame that hands the
// answers back, then the home's pre-step, step and late step.
// Yardstick: the same home stepping the same N workers standing, without
// orders (`x_standing` = ns a step / the yardstick's). Counters: ns a step,
// ns a worker, walks ended a step (each one a route search), and the
// allocations of one step once warm (`allocs`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "home/base_worker_order.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_unit.h"
#include "home/in_building_order.h"
#include "home/player_home.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/worker_fixtures.h"
#include "home/unit_order_groups.h"
#include "home/worker_action_set.h"
#include "home/worker_actions.h"

namespace {

constexpr int64_t kTickBenchStepMs = 100;
constexpr int32_t kTickBenchSpeedMs = 300;
constexpr int kTickBenchYardSteps = 300;
constexpr int kTickBenchWarmSteps = 400;

// Walks its worker to a random free cell, and again whenever a walk ends
// or finds no way.
class TickBenchStrollOrder final : public BaseWorkerOrder {
 public:
  TickBenchStrollOrder(PlayerHome* home, const std::vector<int32_t>& cells, int64_t& walks)
      : BaseWorkerOrder(home), cells(cells), walks(walks) {}

  void StartOrder(const GroupRef& groups) override {
    BaseWorkerOrder::StartOrder(groups);
    WalkOn();
  }
  void OnMoveFinished(int64_t unitId) override {
    BaseWorkerOrder::OnMoveFinished(unitId);
    ++walks;
    WalkOn();
  }
  void FindRouteFailed(const WorkerRef&, int32_t, int32_t) override { WalkOn(); }

 private:
  void WalkOn() {
    const WorkerRef worker = WorkerUnit();
    if (worker == nullptr) return;
    const auto index = playerHome->RandomRange(0, static_cast<int32_t>(cells.size()));
    UnitMoveTo(worker, cells[static_cast<size_t>(index)], kTickBenchSpeedMs);
  }

  const std::vector<int32_t>& cells;
  int64_t& walks;
};

void TickBenchGiveOrders(PlayerHome& home, const std::vector<std::shared_ptr<HomeWorkerUnit>>& workers,
                         const std::vector<int32_t>& cells, int64_t& walks) {
  HomeMapOrderGroupsComp& groups = *home.OrderComp();
  for (size_t i = 0; i < workers.size(); ++i) {
    const auto& worker = workers[i];
    if (i % 2 == 0) {
      groups.FileGroup(worker, std::make_shared<TickBenchStrollOrder>(&home, cells, walks))->Start();
      continue;
    }
    auto order = std::make_shared<InBuildingOrder>(&home);
    groups.FileGroup(worker, order)->Start();
    auto set = std::make_shared<WorkerActionSet>(worker);
    auto work = std::make_shared<ActionPlayAct>(set);
    work->playMS = 1200;
    set->AppendAction(work);
    auto stand = std::make_shared<ActionIdle>(set);
    stand->idleMS = 300;
    set->AppendAction(stand);
    order->SetWorkerActionSet(set);
    set->Start();
  }
}

void BM_HomeLogicTick(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  HomeTesting::HomeTestWorld world;
  const auto home = HomeTesting::MakeHome24();
  HomeTesting::WorkerHomeClock clock(world, *home);
  const HomeMapBlockComp& block = *home->HomeBlockComp();
  std::vector<int32_t> cells;
  for (int32_t i = 1; i < HomeMapBlockComp::LogicMaxCol * HomeMapBlockComp::LogicMaxRow; ++i)
    if (!block.IsLogicBlockByLogicGrid(i)) cells.push_back(i);

  std::vector<std::shared_ptr<HomeWorkerUnit>> workers;
  for (int32_t i = 0; i < count; ++i) {
    const auto cell = cells[static_cast<size_t>(home->RandomRange(0, static_cast<int32_t>(cells.size())))];
    workers.push_back(HomeTesting::PlaceWorkerOnLogic(*home, 1 + i, cell));
  }
  using Clock = std::chrono::steady_clock;
  const auto yardStart = Clock::now();
  for (int i = 0; i < kTickBenchYardSteps; ++i) clock.Tick(kTickBenchStepMs);
  const double yardNs =
      std::chrono::duration<double, std::nano>(Clock::now() - yardStart).count() / kTickBenchYardSteps;

  int64_t walks = 0;
  TickBenchGiveOrders(*home, workers, cells, walks);
  for (int i = 0; i < kTickBenchWarmSteps; ++i) clock.Tick(kTickBenchStepMs);

  walks = 0;
  int64_t steps = 0;
  const int64_t allocStart = bench::AllocationCount();
  const auto start = Clock::now();
  for (auto _ : state) {
    clock.Tick(kTickBenchStepMs);
    ++steps;
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(steps);
  state.counters["ns_step"] = ns;
  state.counters["ns_worker"] = ns / count;
  state.counters["yard_ns"] = yardNs;
  state.counters["x_standing"] = ns / yardNs;
  state.counters["walks"] = static_cast<double>(walks) / static_cast<double>(steps);
  state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - allocStart) / static_cast<double>(steps);
}

BENCHMARK(BM_HomeLogicTick)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
