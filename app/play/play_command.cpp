/*
 * Runs the road once, or twice when the check is asked for, and turns the results into printed
 * lines, JSON and a verdict. The verdict is a string that stays empty while nothing is wrong; at
 * the end it alone decides between Fail with 1 and a plain 0. The first run is printed before it
 * is judged, so a failing run still leaves its whole timeline to read.
 */
#include "app/play/play_command.h"

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play/play_road.h"

namespace tolvane {

namespace {

// The first milestone on the road that the run did not reach in its
// place; empty when every one came in order.
std::string PcMissing(const PlayResult& result) {
  // Compares by position, not by search: with names A, B, C and a run that reached A, C, index 1
  // holds C and the answer is B. Milestones beyond the last name are not looked at.
  const std::vector<std::string>& names = PlayMilestoneNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (i >= result.milestones.size() || result.milestones[i].name != names[i]) return names[i];
  return {};
}

// Why a run fails, naming the step; empty for a sound run.
std::string PcVerdict(const PlayResult& result) {
  // The first test that fails gives the sentence, so the order ranks the causes: the run's own
  // failure goes ahead of the milestones it would leave missing, and the quit's counts come last.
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

void PcText(const PlayResult& result, CommandOutput& out) {
  out.Line(fmt::format("{:<22} {:>6} {:>15}  {}", "milestone", "frame", "server clock", "what the servers saw"));
  for (const PlayMilestone& m : result.milestones) {
    out.Line(fmt::format("{:<22} {:>6} {:>15}  {}", m.name, m.frame, m.serverMs,
                         m.requests.empty() ? std::string("-") : fmt::format("{}", fmt::join(m.requests, ", "))));
    // Empty strings in the same widths put the detail under the servers' column.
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
  // A first run that already failed is not repeated, so its own sentence stays the verdict.
  if (options.check && verdict.empty()) {
    // The second road runs in this process after the first has quit, so
    // what the first left behind would show.
    play.png.clear();
    const PlayResult second = RunPlay(play);
    // Stored before the digests are compared, so the JSON shows both pairs when they differ.
    json["check"] = {{"digest", second.digest}, {"battle_digest", second.battleDigest}};
    out.Line("again: digest " + second.digest + ", battle digest " + second.battleDigest);
    if (const std::string again = PcVerdict(second); !again.empty())
      verdict = "the second run: " + again;
    else if (second.digest != first.digest || second.battleDigest != first.battleDigest)
      verdict = fmt::format("the two runs disagree: digest {} then {}, battle digest {} then {}", first.digest,
                            second.digest, first.battleDigest, second.battleDigest);
  }
  out.Json() = std::move(json);
  if (!verdict.empty()) {
    out.Fail(verdict);
    return 1;
  }
  return 0;
}

}  // namespace tolvane
