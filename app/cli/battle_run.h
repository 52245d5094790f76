#pragma once

// A headless formation battle from a seed, the way the battle flow verifies
// one for the server: the game's factory and the editor data are installed
// once; each run gets its own battle play, its own script state (the Lua
// files of a folder, or the built-in pack) and freshly read formations,
// steps report frames to the end of the battle and digests both sides'
// unit reports.
//
// Threading: load the data on the main thread (it installs the game's
// factory); RunBattle may then run on several threads at once, each run
// owning everything it changes. The loaded templates are only read.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/scenes/formation.h"
#include "platform/lua/lua_state.h"

namespace HalvoCommon {
class ClientEditorMgr;
class ILuaState;
class HalvoBattlePlay;
class HalvoMapFactory;
}  // namespace HalvoCommon

namespace Platform::Lua {
class ScriptRoot;
}  // namespace Platform::Lua

namespace tolvane {

// Registers the classes a battle needs (the base, zone, battle rules and
// battle play types); once per process, before BattleData.
void RegisterBattleTypes();

enum class ScriptPack { Lua, Builtin };

// "lua" or "builtin"; throws std::invalid_argument for anything else.
ScriptPack ParseScriptPack(const std::string& name);
const char* ScriptPackName(ScriptPack pack);

struct BattleFiles {
  std::filesystem::path root;     // editor data root
  std::filesystem::path scripts;  // Lua script folder
  std::filesystem::path home;     // formation files
  std::filesystem::path visit;
  std::filesystem::path maps;  // battle map files, named by the scenes
};

// The fixture's files in a battle data folder (root/, LuaScripts/,
// formations/home.json and visit.json, maps/).
BattleFiles BundledBattleFiles(const std::filesystem::path& battle);

class BattleData {
 public:
  // Installs the game's zone factory, loads the editor data root and
  // registers the maps folder as the source of battle maps for as long as
  // this data lives. Throws std::exception naming what failed; a template
  // that does not read (file and member named) refuses the whole data.
  explicit BattleData(BattleFiles files);
  ~BattleData();
  BattleData(const BattleData&) = delete;
  BattleData& operator=(const BattleData&) = delete;

  const BattleFiles& Files() const noexcept { return mFiles; }
  HalvoCommon::ClientEditorMgr& Editor() const noexcept { return *mEditor; }
  // The script folder, each file read once for all runs of this data.
  const std::shared_ptr<const Platform::Lua::ScriptRoot>& Scripts() const noexcept { return mScripts; }

 private:
  BattleFiles mFiles;
  std::shared_ptr<const Platform::Lua::ScriptRoot> mScripts;
  std::unique_ptr<HalvoCommon::ClientEditorMgr> mEditor;
  std::unique_ptr<HalvoCommon::HalvoMapFactory> mMaps;
};

struct BattleRunOptions {
  int32_t scene = 9001;
  int64_t seed = 1;  // the server's seed, reduced by the play
  ScriptPack pack = ScriptPack::Lua;
  // Step the battle as a shown one: with the client mirror attached, each
  // frame through the driver's two halves around the zone's full tick.
  bool shown = false;
  // Shown runs: with the client mirror attached (without it the zone's
  // events go only where onPlay sends them).
  bool mirror = true;
  // Called with the play once its first stage is set up, before the first
  // frame, and with the play after the last frame, before it is disposed;
  // on the thread of the run.
  std::function<void(HalvoCommon::HalvoBattlePlay& play)> onPlay;
  std::function<void(HalvoCommon::HalvoBattlePlay& play)> onEnd;
  // The Lua pack's limits: steps per call, memory, wall-clock time.
  Platform::Lua::LuaLimits scriptLimits;
  // Makes the run's script state instead of `pack` (benchmarks that time
  // another script state against the packs); unset: the pack's.
  std::function<std::shared_ptr<HalvoCommon::ILuaState>()> scripts;
  // Line-ups to run instead of the formation files (each run gets its own
  // copy); null: read from the files.
  CommonLang::Ref<HalvoCommon::Formation> home;
  CommonLang::Ref<HalvoCommon::Formation> visit;
};

struct BattleOutcome {
  // "win" or "lose" for the home side; "failed" when a frame threw, the
  // frame cap ended the battle or the run threw.
  std::string result;
  std::string error;      // the first failure, when failed
  int32_t battleSeed = 0;  // the reduced seed
  int32_t frames = 0;
  int32_t stageMS = 0;  // the stage clock at the end
  bool timedOut = false;
  std::vector<std::pair<int32_t, int64_t>> homeHP;  // formation index -> remaining HP
  std::vector<std::pair<int32_t, int64_t>> visitHP;
  std::string digest;
  // Shown runs: the units the mirror holds at the end, and how many of
  // them show an HP other than their zone unit's.
  int32_t mirroredUnits = 0;
  int32_t mirrorMismatches = 0;
};

BattleOutcome RunBattle(const BattleData& data, const BattleRunOptions& options);

}  // namespace tolvane
