/*
 * Loads battle data once and plays single battles on it from a seed, headless or shown. BattleData
 * holds the editor data, the cached scripts and the maps, while each RunBattle call makes its own
 * scripts and play, steps them to the end, collects HP and digest, and disposes both. A missing
 * scene or an unreadable formation throws; an error inside the battle comes back as a "failed"
 * outcome instead.
 */
#include "app/cli/battle_run.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/battle/builtin_scripts.h"
#include "app/battle/formation_file.h"
#include "base/binding/type_registry.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/maps/battle_map_files.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"
#include "zone/editor/scene_data.h"
#include "zone/units/instance_unit.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit.h"

namespace tolvane {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::Formation;
using HalvoCommon::HalvoBattlePlay;

void RegisterBattleTypes() {
  HalvoCommon::RegisterBattleStackTypes(CommonLang::TypeRegistry::Global());
}

// The match is exact, so "Lua" is refused. ScriptPackName gives back the same two words.
ScriptPack ParseScriptPack(const std::string& name) {
  if (name == "lua") return ScriptPack::Lua;
  if (name == "builtin") return ScriptPack::Builtin;
  throw std::invalid_argument(fmt::format("--script-pack must be lua or builtin, {}", name));
}

const char* ScriptPackName(ScriptPack pack) { return pack == ScriptPack::Lua ? "lua" : "builtin"; }

// Only joins paths; nothing is looked up on disk until the files are used.
BattleFiles BundledBattleFiles(const std::filesystem::path& battle) {
  return BattleFiles{battle / "root", battle / "LuaScripts", battle / "formations" / "home.json",
                     battle / "formations" / "visit.json", battle / "maps"};
}

// Only the root and scripts folders are checked here. Formation files are opened by the runs that
// need them, so a bad one shows up later.
BattleData::BattleData(BattleFiles files) : mFiles(std::move(files)) {
  for (const auto* dir : {&mFiles.root, &mFiles.scripts})
    if (!std::filesystem::is_directory(*dir))
      throw std::runtime_error(fmt::format("{}: not a folder", dir->string()));
  // One cached script root serves all Lua runs of this data; each run still gets a Lua state of
  // its own.
  mScripts = std::make_shared<Platform::Lua::CachedScriptRoot>(
      std::make_shared<Platform::Lua::FolderScriptRoot>(mFiles.scripts));
  mEditor = std::make_unique<HalvoCommon::ClientEditorMgr>();
  mEditor->GameEditorData = mFiles.root.string();
  mEditor->Init();
  // A missing folder only fails the map battles, naming their map.
  mMaps = HalvoMapBattle::InstallBattleMaps(mFiles.maps);
}

BattleData::~BattleData() = default;

namespace {

std::shared_ptr<HalvoCommon::ILuaState> MakeScripts(const BattleData& data, const BattleRunOptions& options) {
  // A caller's own factory wins, and the pack and the script limits are then ignored. The limits
  // apply to the Lua pack alone.
  if (options.scripts) return options.scripts();
  if (options.pack == ScriptPack::Builtin) return std::make_shared<BuiltinScripts>();
  return std::make_shared<Platform::Lua::BattleLuaState>(data.Scripts(), options.scriptLimits);
}

std::vector<std::pair<int32_t, int64_t>> Sorted(const HalvoBattlePlay::RemainHPMap& map) {
  std::vector<std::pair<int32_t, int64_t>> out;
  for (const auto& entry : map) out.emplace_back(entry.Key, entry.Value);
  std::sort(out.begin(), out.end());
  return out;
}

// Steps a shown battle the way the battle flow does, with the play's own
// stage clock so that the time-out falls on the same frame as in a report
// run: the clock, then the driver's first half, the zone's full tick (its
// events reach the mirror during it) and the driver's second half.
class ShownSteps {
 public:
  ShownSteps(HalvoBattlePlay& play, HalvoCommon::HalvoBaseScene& scene) : mPlay(play), mScene(scene) {}

  // An error in a step does not end this loop, unlike the report loop in RunBattle; the frame cap
  // bounds a battle that keeps failing.
  void Run() {
    while (!mScene.IsBattleOver && !mCapped) Step();
  }

  int32_t Frames() const noexcept { return mFrames; }
  int32_t StageMS() const noexcept { return mStageMS; }
  bool Capped() const noexcept { return mCapped; }
  const std::string& FirstError() const noexcept { return mFirstError; }

 private:
  void Step() {
    // Tested before the frame is counted, so a cap of 3 lets three frames run and the fourth call
    // only sets the flag. A battle that ends on the last allowed frame is therefore not capped.
    if (mFrames >= mPlay.FrameCap()) {
      mCapped = true;
      return;
    }
    // Counted outside the try, so a frame that throws still moves towards the cap.
    ++mFrames;
    const int32_t frameMS = mPlay.FrameMS();
    try {
      if (mScene.State() != mSeen) {
        // Entering Guard restarts the stage clock. It starts one frame below zero because the
        // addition below follows at once: with 50 ms frames, -50 + 50 makes this frame 0 and the
        // next one 50.
        if (mScene.State() == HalvoCommon::StageState::Guard) mStageMS = -frameMS;
        mSeen = mScene.State();
      }
      mStageMS += frameMS;
      // With 50 ms frames and a limit of 1000 ms, this fires on the 20th frame after the one that
      // entered Guard, before that frame's update. The flag keeps it to one time-out per battle.
      if (!mTimedOut && !mPlay.IsInfiniteDuration() && mStageMS >= mPlay.BattleTimeMS()) {
        mScene.TimeOut();
        mTimedOut = true;
      }
      mPlay.BeginUpdate(frameMS);
      mScene.Update(frameMS);
      mPlay.Update();
    } catch (const std::exception& e) {
      // Keeps the earliest error. Anything that is not a std::exception passes through to
      // RunBattle.
      if (mFirstError.empty()) mFirstError = CommonLang::ErrorTextWithCauses(e);
    }
  }

  HalvoBattlePlay& mPlay;
  HalvoCommon::HalvoBaseScene& mScene;
  // Starts at None, so a battle already in Guard at the first step still counts as entering it.
  HalvoCommon::StageState mSeen = HalvoCommon::StageState::None;
  int32_t mFrames = 0;
  int32_t mStageMS = 0;
  bool mTimedOut = false;
  bool mCapped = false;
  std::string mFirstError;
};

// Compares every mirrored unit's HP with its zone unit's.
void CheckMirror(HalvoBattlePlay& play, BattleOutcome& out) {
  const auto& layer = play.Layer();
  // Thrown inside RunBattle's try, so it ends up as a "failed" outcome.
  if (layer == nullptr) throw std::runtime_error("the shown battle has no client mirror");
  for (CommonAIClient::ZoneUnit* mirror : layer->Units()) {
    ++out.mirroredUnits;
    const auto* unit = play.Zone()->getUnit(mirror->ObjectID());
    // A mirrored unit that the zone no longer has counts as a mismatch too.
    if (unit == nullptr || unit->CurrentHP() != mirror->HP()) ++out.mirrorMismatches;
  }
}

template <class T>
Ref<List<T>> One(T item) {
  auto list = New<List<T>>();
  list->Add(std::move(item));
  return list;
}

}  // namespace

BattleOutcome RunBattle(const BattleData& data, const BattleRunOptions& options) {
  BattleOutcome out;
  out.battleSeed = HalvoBattlePlay::GetRandomSeed(options.seed);
  auto& editor = data.Editor();
  const auto sceneData = editor.GetSceneData(options.scene);
  if (sceneData == nullptr)
    throw std::runtime_error(
        fmt::format("the battle data {} has no scene {}", data.Files().root.string(), options.scene));
  // Read for every run: the scene script links its units into the views.
  const Ref<Formation> home = options.home != nullptr ? options.home->CloneFormation()
                                                     : ReadFormationFile(data.Files().home, editor.Templates);
  // Formations passed in the options are cloned, so the caller's own stay unlinked and can be used
  // for another run.
  const Ref<Formation> visit = options.visit != nullptr ? options.visit->CloneFormation()
                                                       : ReadFormationFile(data.Files().visit, editor.Templates);

  const auto scripts = MakeScripts(data, options);
  // Declared outside the try so that the cleanup at the end can reach it after an error.
  Ref<HalvoBattlePlay> play;
  try {
    play = New<HalvoBattlePlay>(editor.EditorTemplates, sceneData, options.shown && options.mirror,
                                out.battleSeed);
    auto* scene = play->Scene();
    if (scene == nullptr) throw std::runtime_error("the scene is not a battle scene");
    scene->OnInitScene(scripts);
    play->OurFormation = One(home);
    play->EnemyFormation = One(visit);
    play->SceneData = One(sceneData);
    play->StartGenerateReport();
    // The hook sees the play fully set up but before its first frame.
    if (options.onPlay) options.onPlay(*play);
    std::string frameError;
    bool capped = false;
    if (options.shown) {
      ShownSteps steps(*play, *scene);
      steps.Run();
      out.frames = steps.Frames();
      out.stageMS = steps.StageMS();
      frameError = steps.FirstError();
      capped = steps.Capped();
      if (options.mirror) CheckMirror(*play, out);
    } else {
      // The first frame error (the cap included) ends the run.
      while (!play->IsSceneBattleOver() && !play->HasFrameError()) play->UpdateGenerateReport();
      out.frames = play->SelfFrame();
      out.stageMS = play->PassMS();
      if (play->HasFrameError()) frameError = play->FirstFrameError();
      capped = play->IsFrameCapReached();
    }
    out.timedOut = scene->IsDealTimeOut();
    out.homeHP = Sorted(*play->GetOurRemainHP());
    out.visitHP = Sorted(*play->GetEnemyRemainHP());
    // Taken before onEnd runs, so nothing that hook does to the play can alter the reported
    // digest.
    out.digest = play->ToReportMd5(false);
    if (options.onEnd) options.onEnd(*play);
    // A frame error outranks the cap. In a report run the cap is itself a frame error, so the
    // capped branch is there for shown runs.
    if (!frameError.empty()) {
      out.result = "failed";
      out.error = frameError;
    } else if (capped) {
      out.result = "failed";
      out.error = fmt::format("the battle did not end within {} frames", play->FrameCap());
    } else {
      out.result = play->GetResult() ? "win" : "lose";
    }
  } catch (const std::exception& e) {
    out.result = "failed";
    out.error = CommonLang::ErrorTextWithCauses(e);
  } catch (...) {
    out.result = "failed";
    out.error = "an error of unknown kind";
  }
  // Reached on every path, since the catches above let nothing through. The play is null if its
  // construction threw. It goes before the scripts, which its scene was given.
  if (play != nullptr) play->Dispose();
  scripts->Disposed();
  return out;
}

}  // namespace tolvane
