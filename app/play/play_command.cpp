#include "app/play/play_command.h"

#include <fmt/format.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play/play_road.h"

namespace tolvane {

namespace {

// The first milestone on the road that the run did not reach in its
// place; empty when every one came in order.
std::string PcMissing(const PlayResult& result) {
  const std::vector<std::string> names = PlayRoadMilestones();
  for (size_t i = 0; i < names.size(); ++i)
    if (i >= result.milestones.size() || result.milestones[i].name != names[i]) return names[i];
  return {};
}

// Why a run fails, naming the step; empty for a sound run.
std::string PcVerdict(const PlayResult& result) {
  if (!result.failed.empty()) return result.failed;
  if (const std::string missing = PcMissing(result); !missing.empty())
    return missing + ": the milestone did not come";
  if (!result.errors.empty()) return "an error-level log line: " + result.errors.front();
  if (result.closedConnections != result.connections)
    return fmt::format("quit: {} of {} game connection(s) left open", result.connections - result.closedConnections,
                       result.connections);
  if (result.threadsAfter != result.threadsBefore)
    return fmt::format("quit: {} thread(s) before the road, {} after it", result.threadsBefore, result.threadsAfter);
  return {};
}

struct PcChild {
  int status = -1;
  std::string out;
};

// Runs this program again with `args` (no shell between), reading its
// standard output to the end; its standard error is this one's.
PcChild PcRunSelf(const std::vector<std::string>& args) {
  PcChild child;
  int outPipe[2];
  if (pipe(outPipe) != 0) throw std::runtime_error("play --check: no pipe for the second run");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  std::string self = "/proc/self/exe";
  std::vector<std::string> owned = args;
  std::vector<char*> argv;
  argv.push_back(self.data());
  for (std::string& arg : owned) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(outPipe[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    child.out.append(buffer, static_cast<size_t>(n));
  }
  close(outPipe[0]);
  if (spawned != 0)
    throw std::runtime_error(fmt::format("play --check: cannot start the second run: {}", std::strerror(spawned)));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  child.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return child;
}

void PcText(const PlayResult& result, CommandOutput& out) {
  out.Line(fmt::format("{:<22} {:>6} {:>15}  {}", "milestone", "frame", "server clock", "what the servers saw"));
  for (const PlayMilestone& m : result.milestones) {
    out.Line(fmt::format("{:<22} {:>6} {:>15}  {}", m.name, m.frame, m.serverMs,
                         m.requests.empty() ? std::string("-") : fmt::format("{}", fmt::join(m.requests, ", "))));
    out.Line(fmt::format("{:<22} {:>6} {:>15}  = {}", "", "", "", m.detail));
  }
  for (const std::string& file : result.snapshots) out.Line("snapshot " + file);
  out.Line(fmt::format("quit: {} of {} game connection(s) closed by the client; threads {} before, {} after",
                       result.closedConnections, result.connections, result.threadsBefore, result.threadsAfter));
  out.Line(fmt::format("{} frames, {:.0f} ms; {} error-level log line(s)", result.frames, result.wallMs,
                       result.errors.size()));
  for (const std::string& line : result.errors) out.Line("  " + line);
  out.Line("battle digest " + (result.battleDigest.empty() ? std::string("-") : result.battleDigest));
  out.Line("digest " + result.digest);
}

}  // namespace

int32_t RunPlayCommand(const PlayCommandOptions& options, CommandOutput& out) {
  PlayOptions play;
  play.server = options.server;
  play.png = options.png;
  const PlayResult first = RunPlay(play);
  nlohmann::json json = first.Json();
  PcText(first, out);
  std::string verdict = PcVerdict(first);
  if (options.check && verdict.empty()) {
    // The second road is a client of its own, as every launch of the game
    // is: a new process of this program.
    std::vector<std::string> args = {"play", "--json"};
    if (!options.server.empty()) args.insert(args.end(), {"--server", options.server});
    const PcChild second = PcRunSelf(args);
    const nlohmann::json again = nlohmann::json::parse(second.out, nullptr, false);
    const std::string digest = again.is_object() ? again.value("digest", std::string()) : std::string();
    const std::string battle = again.is_object() ? again.value("battle_digest", std::string()) : std::string();
    json["check"] = {{"digest", digest}, {"battle_digest", battle}};
    out.Line("again: digest " + digest + ", battle digest " + battle);
    if (second.status != 0 || !again.is_object())
      verdict = fmt::format("the second run failed (exit status {})", second.status);
    else if (digest != first.digest || battle != first.battleDigest)
      verdict = fmt::format("the two runs disagree: digest {} then {}, battle digest {} then {}", first.digest,
                            digest, first.battleDigest, battle);
  }
  out.Json() = std::move(json);
  if (!verdict.empty()) {
    out.Fail(verdict);
    return 1;
  }
  return 0;
}

}  // namespace tolvane
