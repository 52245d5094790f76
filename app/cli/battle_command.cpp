/*
 * Runs one battle from bundled or given files and reports its outcome as text and JSON. Options
 * are checked and merged before the battle data is loaded; a server battle then goes its own way
 * and returns. Otherwise the first run is the reference: runs on several threads, a repeat, the
 * other script pack and the other display mode are compared with it, and each difference adds to
 * the returned failure count.
 */
#include "app/cli/battle_command.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/cli/battle_run.h"
#include "app/cli/battle_server_run.h"

namespace tolvane {

namespace {

// JSON object keys are strings, so they come out in text order, with "10" before "2".
nlohmann::json HPJson(const std::vector<std::pair<int32_t, int64_t>>& hp) {
  auto out = nlohmann::json::object();
  for (const auto& [index, value] : hp) out[std::to_string(index)] = value;
  return out;
}

// Gives "0:3200 1:500" for two units and "-" for none, so the printed line is never blank after
// its label.
std::string HPText(const std::vector<std::pair<int32_t, int64_t>>& hp) {
  std::string out;
  for (const auto& [index, value] : hp)
    out += fmt::format("{}{}:{}", out.empty() ? "" : " ", index, value);
  return out.empty() ? "-" : out;
}

// Leaves out the error text, stage clock, battle seed and mirror counts; a shown run can therefore
// equal a headless one.
bool Same(const BattleOutcome& a, const BattleOutcome& b) {
  return a.result == b.result && a.frames == b.frames && a.homeHP == b.homeHP &&
         a.visitHP == b.visitHP && a.digest == b.digest;
}

// The same battle on `count` threads at once.
std::vector<BattleOutcome> RunOnThreads(const BattleData& data, const BattleRunOptions& options,
                                        int32_t count) {
  // Sized before the threads start and not resized after, so each worker's reference to its own
  // slot stays valid and no two write to the same one.
  std::vector<BattleOutcome> outcomes(static_cast<size_t>(count));
  std::vector<std::thread> workers;
  workers.reserve(outcomes.size());
  for (auto& slot : outcomes)
    workers.emplace_back([&data, &options, &slot] {
      // An exception that left a thread's function would end the process, so it becomes a "failed"
      // outcome instead.
      try {
        slot = RunBattle(data, options);
      } catch (const std::exception& e) {
        slot.result = "failed";
        slot.error = e.what();
      }
    });
  // The workers hold references to the outcomes and the caller's arguments, so they must end
  // before this returns.
  for (auto& w : workers) w.join();
  return outcomes;
}

}  // namespace

int RunBattleCommand(const std::filesystem::path& battleFolder, const BattleCommandOptions& options,
                     CommandOutput& out) {
  if (options.threads < 1 || options.threads > 64)
    throw std::invalid_argument("--threads must be between 1 and 64");
  BattleFiles files = BundledBattleFiles(battleFolder);
  if (!options.root.empty()) files.root = options.root;
  if (!options.scripts.empty()) files.scripts = options.scripts;
  if (!options.home.empty()) files.home = options.home;
  if (!options.visit.empty()) files.visit = options.visit;
  if (options.scriptMemoryMiB < 1 || options.scriptMemoryMiB > 4096)
    throw std::invalid_argument("--script-memory must be between 1 and 4096 (MiB)");
  BattleRunOptions run;
  run.scene = options.scene;
  run.seed = options.seed;
  run.pack = ParseScriptPack(options.pack);
  run.shown = options.shown;
  // Widened before the shift, because 4096 MiB is 2^32 bytes and does not fit in 32 bits.
  run.scriptLimits.memoryBytes = static_cast<size_t>(options.scriptMemoryMiB) << 20;
  if (options.proxy && !options.server) throw std::invalid_argument("--proxy needs --server");
  if (options.server && (options.shown || options.check || options.threads > 1))
    throw std::invalid_argument("--server goes with neither --shown, --check nor --threads");

  const BattleData data(files);
  if (options.server) return ReportBattleOnServer(RunBattleOnServer(data, run, options.proxy), run, out);
  const BattleOutcome r = RunBattle(data, run);

  auto& json = out.Json();
  json["scene"] = options.scene;
  json["seed"] = options.seed;
  json["battle_seed"] = r.battleSeed;
  json["script_pack"] = ScriptPackName(run.pack);
  json["result"] = r.result;
  if (!r.error.empty()) json["error"] = r.error;
  json["frames"] = r.frames;
  json["stage_ms"] = r.stageMS;
  json["timed_out"] = r.timedOut;
  json["home_hp"] = HPJson(r.homeHP);
  json["visit_hp"] = HPJson(r.visitHP);
  json["digest"] = r.digest;
  if (run.shown) {
    json["mirrored_units"] = r.mirroredUnits;
    json["mirror_mismatches"] = r.mirrorMismatches;
  }

  out.Line(fmt::format("battle in scene {}, seed {} (battle seed {}), {} scripts{}", options.scene,
                       options.seed, r.battleSeed, ScriptPackName(run.pack), run.shown ? ", shown" : ""));
  out.Line(fmt::format("result {}{}", r.result, r.error.empty() ? "" : ": " + r.error));
  // The milliseconds are padded to three digits: 12045 prints as 12.045.
  out.Line(fmt::format("frames {}, stage clock {}.{:03} s{}", r.frames, r.stageMS / 1000,
                       r.stageMS % 1000, r.timedOut ? ", timed out" : ""));
  out.Line(fmt::format("home hp {}", HPText(r.homeHP)));
  out.Line(fmt::format("visit hp {}", HPText(r.visitHP)));
  out.Line(fmt::format("digest {}", r.digest));
  int failures = r.result == "failed" ? 1 : 0;
  if (failures != 0) out.Fail("the battle failed: " + r.error);
  if (run.shown) {
    out.Line(fmt::format("mirror: {} units, {} with another hp than the zone's", r.mirroredUnits,
                         r.mirrorMismatches));
    if (r.mirrorMismatches != 0) {
      ++failures;
      out.Fail(fmt::format("the mirror shows {} unit(s) with another hp than the zone's", r.mirrorMismatches));
    }
  }

  // Counts and reports a difference from the first run, and hands back the result for the overall
  // "same" value.
  auto compare = [&](const char* what, const BattleOutcome& other) {
    const bool same = Same(r, other);
    if (!same) {
      ++failures;
      out.Fail(fmt::format("{} gave another outcome ({}, {}) than the first run ({}, {})", what, other.result,
                           other.digest, r.result, r.digest));
    }
    out.Line(fmt::format("{}: {} ({}, {})", what, same ? "same" : "DIFFERENT", other.result,
                         other.digest));
    return same;
  };
  bool allSame = true;
  if (options.threads > 1) {
    int32_t i = 0;
    // These runs come on top of the first one, so four threads mean five battles. `&=` does not
    // short-circuit, so the remaining outcomes are compared even after a difference.
    for (const auto& other : RunOnThreads(data, run, options.threads))
      allSame &= compare(fmt::format("thread {}", i++).c_str(), other);
  }
  if (options.check) {
    allSame &= compare("again", RunBattle(data, run));
    // Both variants start from a copy of the first run's options and change one setting, so a
    // difference points to that setting.
    BattleRunOptions other = run;
    other.pack = run.pack == ScriptPack::Lua ? ScriptPack::Builtin : ScriptPack::Lua;
    allSame &= compare(other.pack == ScriptPack::Lua ? "lua scripts" : "builtin scripts",
                       RunBattle(data, other));
    BattleRunOptions shown = run;
    shown.shown = !run.shown;
    const BattleOutcome s = RunBattle(data, shown);
    // Tested apart from the comparison, because Same does not look at the mirror.
    if (s.mirrorMismatches != 0) ++failures;
    allSame &= compare(shown.shown ? "shown" : "headless", s);
  }
  // Written only when something was compared; otherwise allSame would still hold its initial true.
  if (options.threads > 1 || options.check) json["same"] = allSame;
  return failures;
}

}  // namespace tolvane
