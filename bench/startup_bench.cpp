// The whole program against its battle: `tolvane battle --seed 3` started
// as a process (start-up, type registration, data load, the battle, exit)
// and the same battle run in this process with the data already loaded
// (the yardstick). Each iteration runs one of each in turn and times both
// by CPU: the child's user and system time as its parent reaps it, the
// battle's by this thread's CPU clock. Counters: process_ms, battle_ms and
// x_battle, process time over battle time (goal: about 1, little more
// than the battle); and the yardstick of the least a battle process can
// cost here, the program's start and exit with no command's work
// (`tolvane --help`, floor_ms, run in the same iterations) plus the
// battle: x_floor, that sum over the battle.
//
//   Startup_ProcessOverBattle: the pair above.
//   Startup_Process: the process alone, for a wall-clock figure.
//   Startup_Floor: the yardsticks of what any start costs here: the
//     program doing no command's work (`tolvane --help`, floor_ms) and a
//     bare system program (/bin/true, bare_ms), by the same CPU measure.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli/battle_run.h"
#include "bench/support/bundled_battle.h"
#include "bench/support/thread_clock.h"
#include "tolvane_paths.h"

extern char** environ;

namespace {

using tolvane::BattleOutcome;
using tolvane::BattleRunOptions;

constexpr int64_t kSeed = 3;


double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Runs `args` (the program first) once, its output to /dev/null; returns
// the CPU seconds it used. Throws unless it started and exited with 0.
double RunCommand(std::vector<std::string> args) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  const std::string program = args.front();
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (error != 0) throw std::runtime_error(program + ": " + std::strerror(error));
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(program + " failed");
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double RunProgram() { return RunCommand({TOLVANE_PROGRAM, "battle", "--seed", std::to_string(kSeed)}); }
double RunFloor() { return RunCommand({TOLVANE_PROGRAM, "--help"}); }

// Runs the battle in this process; returns this thread's CPU seconds.
double RunInProcess() {
  BattleRunOptions options;
  options.seed = kSeed;
  const double t0 = tolvane::bench::ThreadSeconds();
  const BattleOutcome out = tolvane::RunBattle(tolvane::bench::BundledBattleData(), options);
  const double t1 = tolvane::bench::ThreadSeconds();
  if (out.result == "failed") throw std::runtime_error("battle failed: " + out.error);
  return t1 - t0;
}

void Startup_ProcessOverBattle(benchmark::State& state) {
  state.SetLabel("tolvane battle --seed 3, lua");
  RunInProcess();  // the first battle of a process warms its caches
  double process = 0, battle = 0, floor = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    process += RunProgram();
    battle += RunInProcess();
    floor += RunFloor();
    ++runs;
  }
  if (runs == 0 || battle <= 0) return;
  state.counters["process_ms"] = process * 1e3 / static_cast<double>(runs);
  state.counters["battle_ms"] = battle * 1e3 / static_cast<double>(runs);
  state.counters["floor_ms"] = floor * 1e3 / static_cast<double>(runs);
  state.counters["x_battle"] = process / battle;
  state.counters["x_floor"] = (floor + battle) / battle;
}
BENCHMARK(Startup_ProcessOverBattle)->Unit(benchmark::kMillisecond)->UseRealTime();

void Startup_Process(benchmark::State& state) {
  double cpu = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    cpu += RunProgram();
    ++runs;
  }
  if (runs > 0) state.counters["cpu_ms"] = cpu * 1e3 / static_cast<double>(runs);
}
BENCHMARK(Startup_Process)->Unit(benchmark::kMillisecond)->UseRealTime();

void Startup_Floor(benchmark::State& state) {
  double floor = 0, bare = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    floor += RunFloor();
    bare += RunCommand({"/bin/true"});
    ++runs;
  }
  if (runs == 0) return;
  state.counters["floor_ms"] = floor * 1e3 / static_cast<double>(runs);
  state.counters["bare_ms"] = bare * 1e3 / static_cast<double>(runs);
}
BENCHMARK(Startup_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
