// Headless formation battles of the bundled battle data (5 v 5, a 90 s
// stage limit; the battles end in 40 to 55 s of battle time), the way the
// battle flow verifies a battle for the server. Items are battles; the
// counters give frames per second and how many times faster than real
// time (one frame is 33 ms) a battle runs.
//
//   BattleReport_Formation5v5/{lua,builtin}: one battle after another on
//   one thread, with the Lua scripts and with the same rules in C++, so
//   the difference is the cost of the script calls.
//   BattleReport_Parallel: the same battles on 1 and 8 threads at once; with
//   perfect scaling battles per second grow eightfold (on 8 free cores).
//   BattleReport_EightOverOne: the same, as one ratio (eight_over_one);
//   BattleReport_EightApart, its yardstick: the battles in processes of
//   their own.
//   A thread is started before the first battle (see main), so both counts
//   are taken as a client, which always runs threads, pays for them.
//   BattleShown_Formation5v5: the battles stepped as shown ones, the zone's
//   full tick with its events applied to the client mirror; against the
//   lua row above, the cost of the mirror. A shown frame must stay a small
//   part of the 11 ms a frame has at three times speed.
//   BattleReport_LuaOverBuiltin: each seed run with both packs in turn on
//   one thread, each battle timed by the thread's CPU clock. Counters:
//   lua_x_real_time (goal at least 10,000), builtin_x_real_time, and
//   lua_over_builtin, the Lua pack's time over the built-in pack's for the
//   same battles (goal at most 1.15); floor_over_builtin, the yardstick:
//   the built-in pack entering a Lua state of its own at every call, with
//   the same arguments, into a function that does nothing (the state made,
//   its files loaded and closed as the Lua pack's are), through the Lua
//   pack's call path, so it pays the crossings the Lua pack pays and none
//   of its member reads. On that path a finish check is answered from its
//   last call while nothing it read has changed and no other script call
//   ran in its state: the Lua pack's runs after hits and deaths, the
//   floor's after hits;
//   state_over_builtin, the part of the floor that is no call: a state of
//   the floor's made, its four files loaded (a scene, three skills) and
//   closed, with no battle, over the built-in pack's battle.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/battle/builtin_scripts.h"
#include "app/cli/battle_run.h"
#include "battle_rules/scenes/i_lua_state.h"
#include "bench/support/bundled_battle.h"
#include "bench/support/thread_clock.h"
#include "bench/support/worker_crew.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"

namespace {

using tolvane::BattleData;
using tolvane::BattleOutcome;
using tolvane::BattleRunOptions;
using tolvane::ScriptPack;

constexpr double kFrameMS = 33.0;

const BattleData& Data() { return tolvane::bench::BundledBattleData(); }

// One battle; throws unless it ran to a result.
int32_t RunOne(const BattleRunOptions& options) {
  const BattleOutcome out = tolvane::RunBattle(Data(), options);
  if (out.result == "failed") throw std::runtime_error("battle failed: " + out.error);
  return out.frames;
}

void SetCounters(benchmark::State& state, int64_t battles, int64_t frames) {
  state.SetItemsProcessed(battles);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  // Battle time run per second of wall time.
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(frames) * kFrameMS / 1000.0, benchmark::Counter::kIsRate);
}

void BattleReport_Formation5v5(benchmark::State& state) {
  const ScriptPack pack = state.range(0) == 0 ? ScriptPack::Lua : ScriptPack::Builtin;
  state.SetLabel(tolvane::ScriptPackName(pack));
  BattleRunOptions options;
  options.pack = pack;
  int64_t battles = 0, frames = 0;
  for (auto _ : state) {
    options.seed = battles % 12;  // every reduced seed in turn
    frames += RunOne(options);
    ++battles;
  }
  SetCounters(state, battles, frames);
}
BENCHMARK(BattleReport_Formation5v5)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same battles on `threads` threads at once, each thread running one
// battle after another; items are summed over the threads.
void BattleReport_Parallel(benchmark::State& state) {
  state.SetLabel("lua");
  BattleRunOptions options;
  int64_t battles = 0, frames = 0;
  for (auto _ : state) {
    options.seed = (state.thread_index() + battles) % 12;
    frames += RunOne(options);
    ++battles;
  }
  SetCounters(state, battles, frames);
}
BENCHMARK(BattleReport_Parallel)->Threads(1)->Threads(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Forty-eight battles (each seed four times) one after another on one
// worker thread, then eight times as many on eight workers at once, each
// taking the next battle not yet run, so every worker runs about as many
// battles in a row as the lone one: both halves then pay a worker's first
// battle after its idle time (its core's caches gone cold) and the round's
// tail once in some 48 battles, and the ratio is the steady state's. The
// two halves take turns in every iteration so both see the same machine.
// The workers are kept between iterations, as the client keeps its battle
// workers, so neither half times a thread's start. Counter eight_over_one:
// battles per second on eight threads over one (goal at least 7, on 8
// free cores). Where the rest goes: cpu8_over_one, a battle's processor
// time on eight threads over alone; busy_share, the part of the eight
// workers' round that they spend in battles (the rest is their wake-up
// and the round's tail, when the last battles run and the other workers
// have none left to take).
void BattleReport_EightOverOne(benchmark::State& state) {
  state.SetLabel("lua");
  constexpr int kThreads = 8;
  constexpr int kBattles = 48;  // the lone worker's; the eight run kThreads times as many
  using Clock = std::chrono::steady_clock;
  // Each worker's time in battles, on a line of its own.
  struct alignas(64) Spent {
    double wall = 0, cpu = 0;
  };
  Spent alonePart[1], crewPart[kThreads];
  Spent* parts = alonePart;
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  int battles = kBattles;
  const std::function<void(int)> runFrom = [&next, &failed, &parts, &battles](int worker) {
    Spent& spent = parts[worker];
    try {
      for (int i = next++; i < battles; i = next++) {
        BattleRunOptions options;
        options.seed = i % 12;
        const Clock::time_point start = Clock::now();
        const double cpu = tolvane::bench::ThreadSeconds();
        RunOne(options);
        spent.cpu += tolvane::bench::ThreadSeconds() - cpu;
        spent.wall += std::chrono::duration<double>(Clock::now() - start).count();
      }
    } catch (...) {
      failed = true;
    }
  };
  tolvane::bench::WorkerCrew alone(1), crew(kThreads);
  Clock::duration one{}, eight{};
  for (auto _ : state) {
    next = 0;
    parts = alonePart;
    battles = kBattles;
    Clock::time_point t0 = Clock::now();
    alone.RunRound(runFrom);
    one += Clock::now() - t0;
    next = 0;
    parts = crewPart;
    battles = kThreads * kBattles;
    t0 = Clock::now();
    crew.RunRound(runFrom);
    eight += Clock::now() - t0;
    if (failed) throw std::runtime_error("a battle on a worker thread failed");
  }
  state.SetItemsProcessed(state.iterations() * (1 + kThreads) * kBattles);
  if (eight.count() > 0)
    state.counters["eight_over_one"] = kThreads * std::chrono::duration<double>(one).count() /
                                       std::chrono::duration<double>(eight).count();
  double crewWall = 0, crewCpu = 0;
  for (const Spent& spent : crewPart) {
    crewWall += spent.wall;
    crewCpu += spent.cpu;
  }
  if (alonePart[0].cpu > 0) state.counters["cpu8_over_one"] = crewCpu / (kThreads * alonePart[0].cpu);
  if (eight.count() > 0)
    state.counters["busy_share"] = crewWall / (kThreads * std::chrono::duration<double>(eight).count());
}
BENCHMARK(BattleReport_EightOverOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of BattleReport_EightOverOne's cpu8_over_one: the same
// halves, each worker a process of its own forked from this one (so it
// starts from the loaded data and shares nothing it writes): 48 battles in
// one child, then 48 in each of eight children at once. Counter
// cpu8_over_one, a battle's processor time in the eight children over the
// lone one: what the machine alone adds to eight battles at once, so the
// rest of EightOverOne's is what running them in one process adds. (The
// wall time holds the forks and exits, so it gives no throughput.)
void BattleReport_EightApart(benchmark::State& state) {
  state.SetLabel("lua, eight processes");
  constexpr int kChildren = 8;
  constexpr int kBattles = 48;
  Data();  // loaded before the children fork
  // Forks `count` children, each running kBattles battles; returns the
  // processor seconds they spent in battles, summed.
  const auto runApart = [](int count) {
    std::vector<int> reads;
    std::vector<pid_t> children;
    for (int c = 0; c < count; ++c) {
      int ends[2];
      if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
      const pid_t pid = fork();
      if (pid < 0) throw std::runtime_error("fork failed");
      if (pid == 0) {
        close(ends[0]);
        double cpu = -1;
        try {
          const double start = tolvane::bench::ThreadSeconds();
          for (int i = 0; i < kBattles; ++i) {
            BattleRunOptions options;
            options.seed = (c * kBattles + i) % 12;
            RunOne(options);
          }
          cpu = tolvane::bench::ThreadSeconds() - start;
        } catch (...) {
        }
        const bool written = write(ends[1], &cpu, sizeof cpu) == static_cast<ssize_t>(sizeof cpu);
        _exit(written && cpu >= 0 ? 0 : 1);
      }
      close(ends[1]);
      reads.push_back(ends[0]);
      children.push_back(pid);
    }
    double total = 0;
    bool failed = false;
    for (size_t c = 0; c < children.size(); ++c) {
      double cpu = -1;
      if (read(reads[c], &cpu, sizeof cpu) != static_cast<ssize_t>(sizeof cpu) || cpu < 0) failed = true;
      close(reads[c]);
      int status = 0;
      waitpid(children[c], &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
      total += cpu;
    }
    if (failed) throw std::runtime_error("a battle in a child process failed");
    return total;
  };
  double oneCpu = 0, eightCpu = 0;
  for (auto _ : state) {
    oneCpu += runApart(1);
    eightCpu += runApart(kChildren);
  }
  state.SetItemsProcessed(state.iterations() * (1 + kChildren) * kBattles);
  if (oneCpu > 0) state.counters["cpu8_over_one"] = eightCpu / (kChildren * oneCpu);
}
BENCHMARK(BattleReport_EightApart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BattleShown_Formation5v5(benchmark::State& state) {
  state.SetLabel("lua, mirror attached");
  BattleRunOptions options;
  options.shown = true;
  int64_t battles = 0, frames = 0;
  for (auto _ : state) {
    options.seed = battles % 12;
    frames += RunOne(options);
    ++battles;
  }
  SetCounters(state, battles, frames);
}
BENCHMARK(BattleShown_Formation5v5)->Unit(benchmark::kMillisecond);

// The floor pack: each function of the built-in pack, called after the
// function of the same name in a Lua state of the run's own, which takes
// the same arguments and does nothing.
class FloorFunction final : public HalvoCommon::ILuaFunction {
 public:
  FloorFunction(std::shared_ptr<HalvoCommon::ILuaFunction> crossing, std::shared_ptr<HalvoCommon::ILuaFunction> body)
      : mCrossing(std::move(crossing)), mBody(std::move(body)) {}
  HalvoCommon::LuaValue Call(const HalvoCommon::LuaArgs& args) override {
    mCrossing->Call(args);
    return mBody->Call(args);
  }
  HalvoCommon::LuaCallResult CallList(const HalvoCommon::LuaArgs& args) override {
    mCrossing->Call(args);
    return mBody->CallList(args);
  }
  HalvoCommon::LuaValue CallWith(const CommonLang::Object* obj) override {
    mCrossing->CallWith(obj);
    return mBody->CallWith(obj);
  }

 private:
  std::shared_ptr<HalvoCommon::ILuaFunction> mCrossing, mBody;
};

class FloorFile final : public HalvoCommon::ILuaFile {
 public:
  FloorFile(std::shared_ptr<HalvoCommon::ILuaFile> crossing, std::shared_ptr<HalvoCommon::ILuaFile> body)
      : mCrossing(std::move(crossing)), mBody(std::move(body)) {}
  std::shared_ptr<HalvoCommon::ILuaFunction> GetFunction(const std::string& name) override {
    auto body = mBody->GetFunction(name);
    if (body == nullptr) return nullptr;
    auto crossing = mCrossing->GetFunction(name);
    if (crossing == nullptr) throw std::runtime_error("the floor pack has no " + name);
    return std::make_shared<FloorFunction>(std::move(crossing), std::move(body));
  }

 private:
  std::shared_ptr<HalvoCommon::ILuaFile> mCrossing, mBody;
};

class FloorScripts final : public HalvoCommon::ILuaState {
 public:
  explicit FloorScripts(std::shared_ptr<const Platform::Lua::ScriptRoot> root)
      : mCrossing(std::make_shared<Platform::Lua::BattleLuaState>(std::move(root))) {}
  std::shared_ptr<HalvoCommon::ILuaFile> Load(const std::string& fileName) override {
    auto body = mBody.Load(fileName);
    if (body == nullptr) return nullptr;
    return std::make_shared<FloorFile>(mCrossing->Load(fileName), std::move(body));
  }
  void Disposed() override {
    mBody.Disposed();
    mCrossing->Disposed();
  }
  std::shared_ptr<CommonLang::IRoutine> LoadAsync(const std::string&, LoadCallback) override {
    throw std::runtime_error("the floor pack loads at once only");
  }

 private:
  std::shared_ptr<Platform::Lua::BattleLuaState> mCrossing;
  tolvane::BuiltinScripts mBody;
};

// The floor pack's Lua files: every function of the bundled scripts, each
// doing nothing.
const std::shared_ptr<const Platform::Lua::ScriptRoot>& FloorRoot() {
  static const std::shared_ptr<const Platform::Lua::ScriptRoot> root = [] {
    auto files = std::make_shared<Platform::Lua::MemoryScriptRoot>();
    for (const char* scene : {"9001", "9101"})
      files->Add(std::string("Scene/") + scene + ".lua",
                 std::string("function SceneExpandInfo_") + scene + "(scene) end\n" + "function UnitJoin_" + scene +
                     "(scene, info, view, force) end\n" + "function CheckBattleFinish_" + scene +
                     "(scene) return false end\n");
    for (const char* skill : {"1001/100101", "1002/100201", "1003/100301"})
      files->Add(std::string(skill) + ".lua", std::string("function OH_") + (skill + 5) +
                                                  "(unit, hitter, source, skill) return 1 end\n");
    return std::make_shared<Platform::Lua::CachedScriptRoot>(std::move(files));
  }();
  return root;
}

void BattleReport_LuaOverBuiltin(benchmark::State& state) {
  state.SetLabel("lua and builtin, same seeds");
  BattleRunOptions lua, builtin, floor;
  lua.pack = ScriptPack::Lua;
  builtin.pack = ScriptPack::Builtin;
  floor.scripts = [] { return std::make_shared<FloorScripts>(FloorRoot()); };
  int64_t battles = 0, luaFrames = 0, builtinFrames = 0;
  double luaSeconds = 0, builtinSeconds = 0, floorSeconds = 0, stateSeconds = 0;
  for (auto _ : state) {
    lua.seed = builtin.seed = floor.seed = battles % 12;
    const double t0 = tolvane::bench::ThreadSeconds();
    luaFrames += RunOne(lua);
    const double t1 = tolvane::bench::ThreadSeconds();
    builtinFrames += RunOne(builtin);
    const double t2 = tolvane::bench::ThreadSeconds();
    RunOne(floor);
    const double t3 = tolvane::bench::ThreadSeconds();
    {
      const auto files = std::make_shared<Platform::Lua::BattleLuaState>(FloorRoot());
      for (const char* name : {"Scene/9001", "1001/100101", "1002/100201", "1003/100301"})
        benchmark::DoNotOptimize(files->Load(name));
      files->Disposed();
    }
    stateSeconds += tolvane::bench::ThreadSeconds() - t3;
    floorSeconds += t3 - t2;
    builtinSeconds += t2 - t1;
    luaSeconds += t1 - t0;
    ++battles;
  }
  state.SetItemsProcessed(3 * battles);
  if (luaSeconds <= 0 || builtinSeconds <= 0) return;
  const auto battleSeconds = [](int64_t frames) {
    return static_cast<double>(frames) * kFrameMS / 1000.0;
  };
  state.counters["lua_x_real_time"] = battleSeconds(luaFrames) / luaSeconds;
  state.counters["builtin_x_real_time"] = battleSeconds(builtinFrames) / builtinSeconds;
  state.counters["lua_over_builtin"] = luaSeconds / builtinSeconds;
  state.counters["floor_over_builtin"] = floorSeconds / builtinSeconds;
  state.counters["state_over_builtin"] = stateSeconds / builtinSeconds;
}
BENCHMARK(BattleReport_LuaOverBuiltin)->Unit(benchmark::kMillisecond);

}  // namespace

// The C++ runtime counts shared references without atomic instructions
// until the process starts its first thread, and with them from then on:
// a thread started and joined before any battle puts the one-thread rows
// on the same footing as the eight-thread ones (and as the client, which
// always runs threads).
int main(int argc, char** argv) {
  std::thread([] {}).join();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
