// Verification runs of the bundled formation battle (ClientReportBattle,
// each with its own script state from the battle script factory) against
// the yardstick: the bare headless run of the same battle by `tolvane
// battle` (HalvoBattlePlay stepped report frame after report frame on a
// script state of its own). Items are battles.
//
//   Verify_Run: one verification run after another on this thread.
//   Verify_HeadlessYardstick: the yardstick alone.
//   Verify_RunOverHeadless: each seed both ways in turn, each timed by the
//   thread's CPU clock. Counter run_over_headless: the runs' time over the
//   yardstick's (goal at most 1.1).
//   Verify_Parallel8/0: one run alone, then eight runs at once, by the wall
//   clock, each on a worker thread kept between rounds (as the client
//   keeps its battle workers). Counter parallel8_over_one: the eight
//   runs' throughput over one run's (goal at least 6); cpu8_over_one, each
//   of the eight runs' processor time over the lone run's. Verify_Parallel8/1:
//   the same for the yardstick, the bound the shared battle code sets.
//   Verify_Parallel8/2: the same for a loop that only burns 3 ms of its
//   thread's processor time (about one run's, touching no memory): the
//   bound the machine and the eight workers' wake-up and end set.
//   Verify_Parallel8/3: the same for a loop of fixed reads and writes over
//   1 MB of its own: its cpu8_over_one is what the cores' shared cache and
//   memory alone add to a thread that touches a run's bytes.
//   Verify_Parallel8/4: the same for a fixed count of dependent integer
//   steps that touch no memory (about 3 ms alone): its cpu8_over_one is
//   what eight busy cores cost each core's own speed (a lower clock, or
//   cores the host shares), which a loop that burns a fixed time cannot
//   show.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/battle/formation_file.h"
#include "app/cli/battle_run.h"
#include "battle_flow/verify/battle_report_result.h"
#include "battle_flow/verify/client_report_battle.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "bench/support/bundled_battle.h"
#include "bench/support/thread_clock.h"
#include "bench/support/worker_crew.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;

const tolvane::BattleData& Data() {
  static const tolvane::BattleData& data = tolvane::bench::BundledBattleData();
  // The runs take their script states from the battle script factory.
  static const auto lua = Platform::Lua::InstallBattleLua(data.Scripts());
  return data;
}

// The two line-ups, read once a thread: the client gets them with each
// request, so runs side by side never share them (shared, eight runs
// count references on the same objects).
struct LineUps {
  Ref<HalvoCommon::Formation> home, visit;
};
const LineUps& Formations() {
  thread_local const LineUps lineUps = [] {
    const auto& data = Data();
    const auto& templates = data.Editor().Templates;
    return LineUps{tolvane::ReadFormationFile(data.Files().home, templates),
                   tolvane::ReadFormationFile(data.Files().visit, templates)};
  }();
  return lineUps;
}

// One verification run on this thread; throws when it gives no outcome.
void RunVerify(int64_t seed) {
  const auto& lineUps = Formations();
  auto right = New<ClientReportBattle::FormationList>();
  right->Add(lineUps.visit);
  auto scenes = New<ClientReportBattle::StageSceneList>();
  auto stage = New<HalvoCommon::StageScene>();
  stage->templateID = 9001;
  scenes->Add(stage);
  auto run = New<ClientReportBattle>(1, seed, seed, lineUps.home, right, scenes, nullptr, nullptr);
  Ref<BattleReportResult> outcome;
  run->appendResult = [&outcome](const Ref<BattleReportResult>& result) { outcome = result; };
  run->ClientGenerateReport();
  if (outcome == nullptr) throw std::runtime_error("the verification run failed: " + run->FailReason());
  BattleReportResult::Put(outcome);
}

void RunHeadless(int64_t seed) {
  tolvane::BattleRunOptions options;
  options.seed = seed;
  options.home = Formations().home;
  options.visit = Formations().visit;
  const auto out = tolvane::RunBattle(Data(), options);
  if (out.result == "failed") throw std::runtime_error("headless battle failed: " + out.error);
}

void Verify_Run(benchmark::State& state) {
  state.SetLabel("ClientReportBattle, own script state");
  int64_t battles = 0;
  for (auto _ : state) RunVerify(1 + battles++ % 12);
  state.SetItemsProcessed(battles);
}
BENCHMARK(Verify_Run)->Unit(benchmark::kMillisecond);

void Verify_HeadlessYardstick(benchmark::State& state) {
  state.SetLabel("tolvane battle, headless");
  int64_t battles = 0;
  for (auto _ : state) RunHeadless(1 + battles++ % 12);
  state.SetItemsProcessed(battles);
}
BENCHMARK(Verify_HeadlessYardstick)->Unit(benchmark::kMillisecond);

void Verify_RunOverHeadless(benchmark::State& state) {
  state.SetLabel("same seeds, both ways");
  int64_t battles = 0;
  double runSeconds = 0, headlessSeconds = 0;
  for (auto _ : state) {
    const int64_t seed = 1 + battles % 12;
    const double t0 = tolvane::bench::ThreadSeconds();
    RunVerify(seed);
    const double t1 = tolvane::bench::ThreadSeconds();
    RunHeadless(seed);
    headlessSeconds += tolvane::bench::ThreadSeconds() - t1;
    runSeconds += t1 - t0;
    ++battles;
  }
  state.SetItemsProcessed(2 * battles);
  if (runSeconds > 0 && headlessSeconds > 0) state.counters["run_over_headless"] = runSeconds / headlessSeconds;
}
BENCHMARK(Verify_RunOverHeadless)->Unit(benchmark::kMillisecond);

double WallSeconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads and writes 1.5 million words at random over a 1 MB buffer of its
// own: about a run's bytes allocated (and one core's second-level cache),
// none of its work; about 3 ms alone.
void Touch(int64_t seed) {
  std::vector<uint64_t> words(size_t{1} << 17, 1);
  uint64_t x = static_cast<uint64_t>(seed), sum = 0;
  for (int i = 0; i < 1'500'000; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    sum += words[(x >> 33) & (words.size() - 1)]++;
  }
  benchmark::DoNotOptimize(sum);
}

// A fixed number of dependent multiply-adds, about 3 ms alone.
void Steps(int64_t seed) {
  uint64_t x = static_cast<uint64_t>(seed);
  for (int i = 0; i < 3'000'000; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    x ^= x >> 29;
  }
  benchmark::DoNotOptimize(x);
}

// Burns 3 ms of the thread's processor time.
void Spin(int64_t) {
  const double end = tolvane::bench::ThreadSeconds() + 0.003;
  while (tolvane::bench::ThreadSeconds() < end) {
  }
}

void Verify_Parallel8(benchmark::State& state) {
  constexpr const char* kLabels[] = {"one run, then eight at once", "yardstick: one, then eight at once",
                                     "3 ms loop: one, then eight at once", "1 MB loop: one, then eight at once",
                                     "fixed steps: one, then eight at once"};
  constexpr void (*kRuns[])(int64_t) = {&RunVerify, &RunHeadless, &Spin, &Touch, &Steps};
  state.SetLabel(kLabels[state.range(0)]);
  const auto run = kRuns[state.range(0)];
  Data();
  Formations();
  // The lone run, too, is on a worker: each worker thread allocates from
  // an arena of its own, the main thread from the one that holds the
  // loaded data.
  tolvane::bench::WorkerCrew alone(1), crew(8);
  const std::function<void(int)> readLineUps = [](int) { Formations(); };
  alone.RunRound(readLineUps);
  crew.RunRound(readLineUps);
  int64_t battles = 0;
  double oneSeconds = 0, eightSeconds = 0;
  std::atomic<int64_t> oneCpuNs{0}, eightCpuNs{0};
  for (auto _ : state) {
    const int64_t seed = 1 + battles % 12;
    std::atomic<int> failed{0};
    const auto timed = [run, seed, &failed](std::atomic<int64_t>& cpuNs) {
      return [run, seed, &failed, &cpuNs](int) {
        const double start = tolvane::bench::ThreadSeconds();
        try {
          run(seed);
        } catch (...) {
          ++failed;
        }
        cpuNs += static_cast<int64_t>((tolvane::bench::ThreadSeconds() - start) * 1e9);
      };
    };
    const std::function<void(int)> one = timed(oneCpuNs), eight = timed(eightCpuNs);
    oneSeconds += WallSeconds([&] { alone.RunRound(one); });
    eightSeconds += WallSeconds([&] { crew.RunRound(eight); });
    if (failed.load() > 0) throw std::runtime_error("a parallel verification run failed");
    battles += 9;
  }
  state.SetItemsProcessed(battles);
  if (oneSeconds > 0 && eightSeconds > 0) state.counters["parallel8_over_one"] = 8 * oneSeconds / eightSeconds;
  // What a run costs the processor beside seven others, over alone: the
  // part of the wall-clock ratio the battle code can answer for. The rest
  // is the wait for eight free cores and the last of the eight to end.
  if (oneCpuNs.load() > 0)
    state.counters["cpu8_over_one"] = static_cast<double>(eightCpuNs.load()) / 8 / static_cast<double>(oneCpuNs.load());
}
BENCHMARK(Verify_Parallel8)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
