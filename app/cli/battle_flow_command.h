#pragma once

// `tolvane battle flow`: the bundled battle (the one `tolvane battle`
// runs) through the client battle host, drawn by the recording view on the
// engine's frame loop, shown or in the background, paced by the frame-rate
// target and the time scale. Prints the frames, zone steps, waves, result,
// the digest of every wave, both sides' remaining HP and statistics.
// --check runs `tolvane battle`'s headless battle beside it and fails
// unless the first wave's digest is the same; a battle that runs to its
// time limit is not comparable (the shown clock may end it a step apart)
// and fails the check. No server.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/command_output.h"
#include "battle_flow/game_module_battle.h"

namespace tolvane {

struct BattleFlowOptions {
  int64_t seed = 1;
  int32_t fps = 30;      // the engine's frame-rate target
  float speed = 1;       // the battle's time scale
  bool background = false;
  int32_t waves = 1;     // the visiting formation fights this many waves
  int32_t scene = 9001;
  bool check = false;
  // Drawn by the battle views (render units with their skeletons, bars,
  // fly words, sound) instead of the recording view; the engine must have
  // been readied with BattleFlowEngine::ReadyDrawnViews.
  bool drawn = false;
};

class BattleData;

// "win", "lose", "draw" or "none".
const char* BattleResultName(GameModuleBattle::BattleResultType type);

// Damage dealt, damage taken and healing of one formation index.
struct BattleFlowUnitNumbers {
  int32_t index = 0;
  int64_t damage = 0, taken = 0, cure = 0;
};

struct BattleFlowOutcome {
  bool finished = false;
  int32_t finishCalls = 0;
  std::string result = "none";  // "win", "lose", "draw" or "none"
  std::string md5;              // as the finish callback got it
  std::vector<std::string> waveDigests;
  std::vector<std::pair<int32_t, int64_t>> homeHP, visitHP;  // by formation index
  std::vector<BattleFlowUnitNumbers> homeStatistic, visitStatistic;
  int32_t frames = 0;
  int64_t steps = 0;      // zone steps
  int32_t wavesPlayed = 0;
  int32_t viewSteps = 0;  // steps the recording views were given
  bool waveFailed = false;
};

// The engine battles run on: the keyed routines on a frame loop (with its
// thread pool) and the battle host. One serves battles one after another,
// as the program's one frame loop does; main thread only.
class BattleFlowEngine {
 public:
  BattleFlowEngine();
  ~BattleFlowEngine();
  BattleFlowEngine(const BattleFlowEngine&) = delete;
  BattleFlowEngine& operator=(const BattleFlowEngine&) = delete;

  struct Parts;
  Parts& Get() noexcept { return *mParts; }

  // Registers what the battle views need on this engine and serves their
  // assets (the unit skeletons) from the game data in `folder`; once.
  void ReadyDrawnViews(const std::filesystem::path& folder);

 private:
  std::unique_ptr<Parts> mParts;
};

// One battle of `data` through the battle host on `engine`; options are
// taken as given. Throws std::exception when the formation files do not
// read.
BattleFlowOutcome RunBattleFlow(BattleFlowEngine& engine, const BattleData& data, const BattleFlowOptions& options);

// Returns the number of failed checks; a battle that did not finish
// counts as one. Throws std::exception with a one-line message on bad
// options or data.
int RunBattleFlowCommand(const std::filesystem::path& battleFolder, const BattleFlowOptions& options,
                         CommandOutput& out);

}  // namespace tolvane
