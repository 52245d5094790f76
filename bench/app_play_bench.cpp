// The whole road in one client (`tolvane play --json`), as a process of
// its own each iteration: the client starts, its servers start beside it,
// the scripted player goes from the consent panel to the last milestone
// the road reaches, and the client quits. The iteration's time is the
// process's wall time; the counters split the road's own time (its JSON
// `wall_ms` per milestone) into phases:
//   login_ms  start to in the game (consent .. entered_game)
//   home_ms   the home (home_entered .. building_moved)
//   stage_ms  the personal stage (stage_entered .. stage_walked)
//   battle_ms the stage's battle (battle_shown .. battle_verified)
//   chat_ms   back home and chat (home_again .. private_received)
//   mail_ms   the mails (mail_read .. mail_collected)
//   quit_ms   the client's own quit, to its milestone
//   around_ms the rest of the road's time: its servers and folder made
//             before the client starts, what follows the last milestone
//             (every thread and server ended, the folder removed)
//   road_ms   the road as it timed itself; frames its frames.
// Target: the process under 10 s (the road takes well under one).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tolvane_paths.h"

namespace {

// The program's standard output; throws when it does not run through.
std::string AppPlayRun() {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out[1], 1);
  posix_spawn_file_actions_addclose(&files, out[0]);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  std::string program = TOLVANE_PROGRAM;
  std::string play = "play";
  std::string json = "--json";
  std::vector<char*> argv = {program.data(), play.data(), json.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  if (error != 0) throw std::runtime_error("tolvane did not start");
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("tolvane play failed");
  return text;
}

void AppPlay_WholeRoad(benchmark::State& state) {
  std::map<std::string, double> sums;
  double frames = 0;
  for (auto _ : state) {
    const nlohmann::json doc = nlohmann::json::parse(AppPlayRun());
    std::map<std::string, double> at;
    for (const auto& m : doc.at("timeline")) at[m.at("milestone").get<std::string>()] = m.at("wall_ms").get<double>();
    const auto since = [&at](const char* from, const char* to) {
      return at.count(from) != 0 && at.count(to) != 0 ? at[to] - at[from] : 0.0;
    };
    sums["login_ms"] += at.count("entered_game") != 0 ? at["entered_game"] : 0.0;
    sums["home_ms"] += since("entered_game", "building_moved");
    sums["stage_ms"] += since("building_moved", "stage_walked");
    sums["battle_ms"] += since("stage_walked", "battle_verified");
    sums["chat_ms"] += since("battle_verified", "private_received");
    sums["mail_ms"] += since("private_received", "mail_collected");
    sums["quit_ms"] += since("mail_collected", "quit");
    sums["road_ms"] += doc.at("wall_ms").get<double>();
    const auto& timeline = doc.at("timeline");
    if (!timeline.empty())
      sums["around_ms"] += doc.at("wall_ms").get<double>() - timeline.back().at("wall_ms").get<double>();
    frames += doc.at("frames").get<double>();
  }
  const double n = static_cast<double>(state.iterations());
  for (const auto& [name, sum] : sums) state.counters[name] = sum / n;
  state.counters["frames"] = frames / n;
}
BENCHMARK(AppPlay_WholeRoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
