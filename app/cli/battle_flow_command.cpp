/*
 * Plays one battle through the battle host on a stepped engine runtime, then reports it as JSON
 * and text. The command checks its options, loads the data and builds an engine; RunBattleFlow
 * readies the views, starts the battle and steps frames until it ends. A finish callback fills the
 * outcome while frames run, and the rest is read from the battle's control before the host closes
 * it. The engine can serve several battles in turn and remembers which kind of views its play pool
 * holds, so drawn battles need ReadyDrawnViews first. With the check option, the first wave's
 * digest is compared with a headless run of the same scene and seed.
 */
#include "app/cli/battle_flow_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "anim/anim_components.h"
#include "anim/skeleton/skelan_pool.h"
#include "app/battle/formation_file.h"
#include "app/cli/battle_run.h"
#include "app/cli/map_command.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/testing/recording_battle_view.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/battle_view_components.h"
#include "battle_view/display_wrapper_port_install.h"
#include "battle_view/view_host_components.h"
#include "config/lang_text.h"
#include "frame/coroutine_mgr.h"
#include "frame/loading_comp.h"
#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/runtime.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"
#include "ui/ui_lua_types.h"

namespace tolvane {

// Named, not anonymous: the program's files are compiled in batches.
namespace flow_cli {

using CommonLang::New;
using CommonLang::Ref;
using ResultType = BattleControl::BattleResultType;
using Pairs = std::vector<std::pair<int32_t, int64_t>>;

constexpr int32_t kFuncId = 1;
// Far past any bundled battle's time limit at the slowest pace allowed.
constexpr int32_t kFrameCap = 2'000'000;

// A null map gives an empty list. Sorting by index makes the printed order independent of the
// order the map iterates in.
Pairs Sorted(const Ref<BattleControl::RemainHpMap>& map) {
  Pairs out;
  if (map != nullptr)
    for (const auto& entry : *map) out.emplace_back(entry.Key, entry.Value);
  std::sort(out.begin(), out.end());
  return out;
}

// The separator is chosen before the entry is appended, so only the first one goes without a
// space: {1, 500} and {2, 0} give "1:500 2:0". An empty list prints as "-".
std::string FlowHPText(const Pairs& hp) {
  std::string out;
  for (const auto& [index, value] : hp) out += fmt::format("{}{}:{}", out.empty() ? "" : " ", index, value);
  return out.empty() ? "-" : out;
}

// Starts as an object, so that no units gives {} and not null. The keys are the formation indexes
// as strings.
nlohmann::json FlowHPJson(const Pairs& hp) {
  auto out = nlohmann::json::object();
  for (const auto& [index, value] : hp) out[std::to_string(index)] = value;
  return out;
}

using UnitNumbers = BattleFlowUnitNumbers;

// A unit with no field table still gets a row, and a field that is absent stays 0, so each index
// in the statistic shows up in the result. A null statistic gives no rows.
std::vector<UnitNumbers> Numbers(const Ref<GameFormationStatistic>& statistic) {
  using Field = GameFormationStatistic::StatisticFieldEnum;
  std::vector<UnitNumbers> out;
  if (statistic == nullptr || statistic->allStatistics == nullptr) return out;
  for (const auto& entry : *statistic->allStatistics) {
    UnitNumbers n;
    n.index = entry.Key;
    if (entry.Value != nullptr)
      for (const auto& field : *entry.Value) {
        if (field.Key == Field::TotalDamage) n.damage = field.Value;
        if (field.Key == Field::TotalHittedDamage) n.taken = field.Value;
        if (field.Key == Field::TotalCure) n.cure = field.Value;
      }
    out.push_back(n);
  }
  std::sort(out.begin(), out.end(), [](const UnitNumbers& a, const UnitNumbers& b) { return a.index < b.index; });
  return out;
}

// Index, then dealt/taken/cure: a unit at index 3 that dealt 1200, took 800 and healed nothing
// prints as "3:1200/800/0".
std::string NumbersText(const std::vector<UnitNumbers>& numbers) {
  std::string out;
  for (const auto& n : numbers)
    out += fmt::format("{}{}:{}/{}/{}", out.empty() ? "" : " ", n.index, n.damage, n.taken, n.cure);
  return out.empty() ? "-" : out;
}

nlohmann::json NumbersJson(const std::vector<UnitNumbers>& numbers) {
  auto out = nlohmann::json::object();
  for (const auto& n : numbers)
    out[std::to_string(n.index)] = {{"damage", n.damage}, {"taken", n.taken}, {"cure", n.cure}};
  return out;
}


}  // namespace flow_cli

using namespace flow_cli;

const char* BattleResultName(GameModuleBattle::BattleResultType type) {
  using ResultType = GameModuleBattle::BattleResultType;
  switch (type) {
    case ResultType::TypeWin: return "win";
    case ResultType::TypeLose: return "lose";
    case ResultType::TypeDraw: return "draw";
    // Leaves the switch for the shared return below, which also covers a value outside the
    // enumerators.
    case ResultType::TypeNone: break;
  }
  return "none";
}

// Members are destroyed in reverse order, so the runtime, declared first, outlives the host, the
// routines handle and the drawn resources.
struct BattleFlowEngine::Parts {
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> routines;
  std::unique_ptr<BattleMain> host;
  // Raised before each start, so the first battle gets id 1 and no two battles of one engine share
  // an id; the frame loop looks its battle up by it.
  int64_t lastBattleId = 0;
  std::unique_ptr<MapResourceScope> drawnResources;
  bool drawnPool = false;  // the play pool holds drawn views
};

BattleFlowEngine::BattleFlowEngine() : mParts(std::make_unique<Parts>()) {
  // The component type is registered before the object that carries it is made; the host comes
  // last, once the routines exist.
  CoroutineMgr::RegisterType(mParts->runtime.Registry());
  mParts->routines = mParts->runtime.CreateObject("Routines");
  mParts->routines->AddComponent<CoroutineMgr>();
  mParts->host = std::make_unique<BattleMain>();
}

void BattleFlowEngine::ReadyDrawnViews(const std::filesystem::path& folder) {
  // The resource scope doubles as the "readied" mark, which PrepareBattle tests too. A second call
  // does nothing, even with another folder: the first folder stays in use.
  if (mParts->drawnResources != nullptr) return;
  mParts->drawnResources = std::make_unique<MapResourceScope>(folder);
  auto& registry = mParts->runtime.Registry();
  GameUtils::RegisterGameUtilsComponents(registry);
  RegisterLuaScriptComponents(registry);
  LoadingComp::RegisterType(registry);
  LangText::RegisterType(registry);
  RegisterUiComponents(registry);
  RegisterAnimComponents(registry);
  RegisterBattleViewComponents(registry);
  mParts->runtime.CreateObject("ResMain")->AddComponent<SkelanPool>();
}

BattleFlowEngine::~BattleFlowEngine() {
  // The host goes first, while the runtime and the pooled plays still exist. The pool, the
  // BattleMain hooks and the list of recording views are static and would otherwise outlast this
  // engine.
  mParts->host.reset();
  BattlePlay::ClearPool();
  BattleMain::CreateBattleObject = nullptr;
  BattleMain::BattleCamera = false;
  RecordingBattleView::Made().clear();
}

namespace {

// Per battle: the frame-rate target, the views (recording ones in a fresh
// play pool, so each battle counts its own view steps; drawn ones in the
// pool kept from the last drawn battle) and the wrappers.
void PrepareBattle(BattleFlowEngine::Parts& engine, int32_t fps, bool drawn) {
  engine.runtime.SetTargetFrameRate(fps);
  if (drawn) {
    if (engine.drawnResources == nullptr) throw std::logic_error("the engine was not readied for drawn views");
    // Drawn battles reuse the pooled plays and their views, as the game
    // does; a pool of recording views is dropped first.
    if (!engine.drawnPool) BattlePlay::ClearPool();
    // Remembers the pool's kind for the next battle. For the sequence drawn, drawn, recording,
    // drawn, the pool is cleared before the first, kept for the second, and cleared again before
    // the third and the fourth.
    engine.drawnPool = true;
    InstallBattleViews();
  } else {
    BattlePlay::ClearPool();
    // The drawn plays went with the pool; their views would stay in the
    // scene.
    for (const auto& view : engine.runtime.FindObjectsOfType<BaseBattleObject>())
      engine.runtime.DestroyImmediate(&view->GetSceneObject());
    engine.drawnPool = false;
    InstallRecordingViews();
  }
  RegisterDisplayWrapperPort();
  BattleMain::BattleCamera = false;
}

}  // namespace

// Formations are read anew on each call, before anything is started, so a file that does not read
// leaves the engine untouched.
BattleFlowOutcome RunBattleFlow(BattleFlowEngine& engineParts, const BattleData& data,
                                const BattleFlowOptions& options) {
  auto& editor = data.Editor();
  const auto home = ReadFormationFile(data.Files().home, editor.Templates);
  const auto visit = ReadFormationFile(data.Files().visit, editor.Templates);
  auto right = New<BattleControl::FormationList>();
  auto stages = New<BattleControl::StageSceneList>();
  for (int32_t wave = 0; wave < options.waves; ++wave) {
    // Each wave gets its own copy of the visiting formation and one stage entry, which keeps both
    // lists the same length. Three waves give the stages "wave 1" to "wave 3", all in the same
    // scene.
    right->Add(visit->CloneFormation());
    auto stage = New<HalvoCommon::StageScene>();
    stage->templateID = options.scene;
    stage->stageName = fmt::format("wave {}", wave + 1);
    stages->Add(stage);
  }

  // Not used by name again, but held until the function returns, so it is still alive through
  // every frame and through the closing of the battle.
  const auto lua = Platform::Lua::InstallBattleLua(data.Scripts());
  auto& engine = engineParts.Get();
  // Must come before the start, so that the battle is built with the views asked for. Throws when
  // drawn views are wanted on an engine not readied for them.
  PrepareBattle(engine, options.fps, options.drawn);
  auto& runtime = engine.runtime;
  auto& host = *engine.host;
  // The count before the start tells below whether the start added a battle; the list may already
  // hold entries of earlier ones.
  const size_t startedBefore = host.StartedBattles().size();
  const int64_t battleId = ++engine.lastBattleId;
  BattleFlowOutcome out;
  // Writes into the local outcome by reference, so it may only run while this function does. A
  // repeated call overwrites the values but is counted, and the command fails on any count other
  // than one.
  auto finished = [&out](int64_t, ResultType type, const std::string& md5,
                         const Ref<BattleControl::RemainHpMap>& our, const Ref<BattleControl::RemainHpMap>& enemy,
                         const Ref<GameFormationStatistic>& ourStatistic,
                         const Ref<GameFormationStatistic>& enemyStatistic, bool) {
    ++out.finishCalls;
    out.finished = true;
    out.result = BattleResultName(type);
    out.md5 = md5;
    out.homeHP = Sorted(our);
    out.visitHP = Sorted(enemy);
    out.homeStatistic = Numbers(ourStatistic);
    out.visitStatistic = Numbers(enemyStatistic);
  };
  // Turns the won flag straight into win or lose, whatever the wave and the remaining HP; it never
  // answers with a draw.
  auto decide = [](int32_t, const Ref<BattleControl::RemainHpMap>&, const Ref<BattleControl::RemainHpMap>&,
                   bool won) { return won ? ResultType::TypeWin : ResultType::TypeLose; };
  const bool shown = !options.background;
  host.StartBattleAsync(kFuncId, battleId, options.seed, home, right, stages, finished, decide, 1, shown,
                        options.speed, false, CommonLang::Str("battle flow"), false, nullptr, true, true, false);
  if (host.StartedBattles().size() == startedBefore) throw std::runtime_error("the battle host started no battle");
  BattleControl& control = *host.StartedBattles().back();
  // Three ways out: the finish callback ran, the control is over without it, or the cap is
  // reached. In the last two the outcome stays unfinished, which the command counts as a failure.
  while (!out.finished && !control.IsOver && out.frames < kFrameCap) {
    // The frame length comes from the frame rate alone, about 0.033 s at 30 fps; the battle's
    // speed was handed to the host at the start.
    runtime.Step(1.0f / static_cast<float>(options.fps));
    ++out.frames;
    // A shown battle is only prepared by the start; entering it (the
    // battle screen's part) registers its stepping.
    if (shown && control.IsInitlized() && host.GetBattle(battleId) == nullptr && !control.IsOver) control.StartPlay();
  }
  // Everything taken from the control is read here, ahead of CloseAllRunningBattle.
  out.steps = control.StepCount();
  out.waveDigests = control.ReportMD5;
  // Progress counts from zero: a battle that ends in its first wave has progress 0 and played 1
  // wave.
  out.wavesPlayed = control.Progress + 1;
  out.waveFailed = control.IsWaveFailed();
  for (const auto& view : RecordingBattleView::Made()) out.viewSteps += view->Steps();
  host.CloseAllRunningBattle();
  return out;
}

int RunBattleFlowCommand(const std::filesystem::path& battleFolder, const BattleFlowOptions& options,
                         CommandOutput& out) {
  // Options are checked before any data is loaded. The lower bound also keeps the division by fps
  // in the frame loop valid.
  if (options.fps < 1 || options.fps > 240) throw std::invalid_argument("--fps must be between 1 and 240");
  // The finite test is needed for NaN, which would pass both comparisons after it.
  if (!std::isfinite(options.speed) || options.speed <= 0 || options.speed > 16)
    throw std::invalid_argument("--speed must be above 0 and at most 16");
  if (options.waves < 1 || options.waves > 8) throw std::invalid_argument("--waves must be between 1 and 8");
  const BattleData data(BundledBattleFiles(battleFolder));
  // RunBattleFlow takes the scene as given, so an unknown one is turned away here with a plain
  // message.
  if (data.Editor().GetSceneData(options.scene) == nullptr)
    throw std::invalid_argument(fmt::format("the bundled battle data has no scene {}", options.scene));

  BattleFlowEngine engine;
  const BattleFlowOutcome r = RunBattleFlow(engine, data, options);
  const bool shown = !options.background;
  auto& json = out.Json();
  json["scene"] = options.scene;
  json["seed"] = options.seed;
  json["fps"] = options.fps;
  json["speed"] = options.speed;
  json["shown"] = shown;
  json["frames"] = r.frames;
  json["steps"] = r.steps;
  json["view_steps"] = r.viewSteps;
  json["waves"] = options.waves;
  json["waves_played"] = r.wavesPlayed;
  json["result"] = r.result;
  json["digest"] = r.md5;
  json["wave_digests"] = r.waveDigests;
  json["home_hp"] = FlowHPJson(r.homeHP);
  json["visit_hp"] = FlowHPJson(r.visitHP);
  json["home_statistic"] = NumbersJson(r.homeStatistic);
  json["visit_statistic"] = NumbersJson(r.visitStatistic);

  out.Line(fmt::format("battle flow in scene {}, seed {}, {}, {} fps, speed {}", options.scene, options.seed,
                       shown ? "shown" : "background", options.fps, options.speed));
  out.Line(fmt::format("frames {}, zone steps {}, view steps {}", r.frames, r.steps, r.viewSteps));
  out.Line(fmt::format("waves {} of {}", r.wavesPlayed, options.waves));
  out.Line(fmt::format("result {}", r.result));
  for (size_t i = 0; i < r.waveDigests.size(); ++i)
    out.Line(fmt::format("wave {} digest {}", i + 1, r.waveDigests[i].empty() ? "-" : r.waveDigests[i]));
  out.Line(fmt::format("digest {}", r.md5.empty() ? "-" : r.md5));
  out.Line(fmt::format("home hp {}", FlowHPText(r.homeHP)));
  out.Line(fmt::format("visit hp {}", FlowHPText(r.visitHP)));
  out.Line(fmt::format("home statistic (dealt/taken/cure) {}", NumbersText(r.homeStatistic)));
  out.Line(fmt::format("visit statistic (dealt/taken/cure) {}", NumbersText(r.visitStatistic)));

  int failures = 0;
  // Counts as one failure even when several conditions hold. A failed wave is named first, then a
  // wrong number of callbacks, then the missing finish.
  if (!r.finished || r.waveFailed || r.finishCalls != 1) {
    ++failures;
    out.Fail(r.waveFailed ? "a wave of the battle could not be built"
             : r.finished ? fmt::format("the finish callback ran {} times", r.finishCalls)
                          : fmt::format("the battle did not finish within {} frames", kFrameCap));
  }
  if (options.check) {
    // Only scene and seed are carried over; the other headless options keep their defaults. Frame
    // rate, speed and shown or background are not passed on, as they must not change the digest.
    BattleRunOptions run;
    run.scene = options.scene;
    run.seed = options.seed;
    const BattleOutcome headless = RunBattle(data, run);
    // The headless run fights a single wave, so only the first digest can be compared. The empty
    // test matters because front() on an empty vector is undefined.
    const std::string first = r.waveDigests.empty() ? std::string() : r.waveDigests.front();
    // A headless run that failed or timed out never counts as the same, even if the digests match.
    const bool same = headless.result != "failed" && !headless.timedOut && first == headless.digest;
    json["headless_digest"] = headless.digest;
    json["same"] = same;
    out.Line(fmt::format("`tolvane battle`: {} ({}, {}{})", same ? "same" : "DIFFERENT", headless.result,
                         headless.digest, headless.timedOut ? ", timed out" : ""));
    if (!same) {
      ++failures;
      // The cause is picked in this order: the headless run failed, it timed out, or the digests
      // really differ.
      out.Fail(headless.result == "failed" ? "`tolvane battle` failed: " + headless.error
               : headless.timedOut
                   ? std::string("the battle runs to its time limit, where the shown clock may end it a step apart")
                   : fmt::format("the first wave's digest {} is not `tolvane battle`'s {}", first, headless.digest));
    }
  }
  // At most 2: one for the battle itself and one for the comparison.
  return failures;
}

}  // namespace tolvane
