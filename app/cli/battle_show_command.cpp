/*
 * Plays a verify task's battle through the game's battle module, with its views, display and
 * sounds, by stepping the engine runtime frame by frame. ShowWorld installs the process-wide state
 * this needs and puts it back; it has to exist before the battle module and outlive it. Each frame
 * the script lines and the view's current state go through ShowTrace, which turns changes into
 * events, until the finish callback runs or the frame cap is reached. Further frames let the
 * result screen open, and then the outcome, trace, trees and pictures are reported.
 */
#include "app/cli/battle_show_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "anim/anim_components.h"
#include "anim/skeleton/skelan_pool.h"
#include "app/battle/verify_task_file.h"
#include "app/cli/battle_flow_command.h"
#include "app/cli/battle_module_road.h"
#include "app/cli/data_folder.h"
#include "app/cli/picture_folder.h"
#include "app/lua_types.h"
#include "app/start/login_road.h"
#include "app/start/scene_tree.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/game_module_battle.h"
#include "battle_flow/screens/ui_battle_main.h"
#include "battle_flow/screens/ui_battle_result.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/battle_view_components.h"
#include "battle_view/client_battle_effect_pool.h"
#include "battle_view/display_wrapper_port_install.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "battle_view/unit_de.h"
#include "battle_view/view_host_components.h"
#include "config/config_main.h"
#include "config/config_tools_hook_lua_types.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "map_data/map_resource.h"
#include "platform/device/preferences.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/engine/render/renderer.h"
#include "platform/snapshot/frame_snapshot.h"
#include "platform/snapshot/scene_snapshot.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"
#include "ui/audio/audio_manager.h"
#include "ui/manager/ui_manager.h"
#include "ui/ui_lua_types.h"

namespace tolvane {

namespace {

namespace Engine = Platform::Engine;
namespace fs = std::filesystem;
using CommonLang::New;
using CommonLang::Ref;
using Engine::Handle;
using Engine::SceneObject;

// One step of the runtime in seconds. The frame cap below is 30 * 150 = 4500 of these steps, 150 s
// of battle time, and ShowWorld sets a target frame rate of 30, so the three have to change
// together.
constexpr float kShowFrame = 1.0f / 30;
// A battle of the bundled data ends within its 90 s limit; the result
// screen follows a second later.
constexpr int32_t kShowFrameCap = 30 * 150;
// Frames the result screen is given to open and run its script.
constexpr int32_t kResultFrames = 60;
// Frames after the first damage word before the "units" point.
constexpr int64_t kShowWordFrames = 3;

fs::path ShowScripts() { return fs::path(TOLVANE_TESTDATA) / "battle" / "show"; }

fs::path DefaultTask() { return fs::path(TOLVANE_TESTDATA) / "battle" / "verify" / "win.json"; }

// The demo's object templates and scenes are small.
constexpr uintmax_t kMaxDemoFileBytes = 1 << 20;

// The limit of 1 << 20 is 1048576 bytes, applied to each template and scene file the show reads.
std::string ReadDemoFile(const fs::path& path) { return ReadBoundedFile(path.string(), kMaxDemoFileBytes, "demo file"); }

// The head-up display's speed steps and skip wait, as the game's constant
// table gives them.
Ref<ConstantConfig> ShowConstants() {
  auto constant = New<ConstantConfig>();
  constant->SkipTimes = 5000;
  constant->BattleSpeedValue = std::make_shared<CommonLang::List<int32_t>>(std::initializer_list<int32_t>{100, 200, 300});
  return constant;
}

// Everything the show sets process-wide, put back however it ends; the
// script state is declared first so scripted components can still call
// into it while the runtime destroys them.
class ShowWorld {
 public:
  // The initializers run in the order the members are declared, so the script state exists before
  // the runtime. InstallPreferences hands back the store that was in use, which the destructor
  // installs again; the show itself works on one held in memory.
  explicit ShowWorld(const fs::path& folder)
      : lua(std::make_unique<LuaEnvManager>(std::make_unique<FolderLuaAssetLoader>(ShowScripts()))),
        scope(folder),
        savedPreferences(Platform::Device::InstallPreferences(Platform::Device::NewMemoryPreferences())) {
    Engine::Screen::SetSize(1080, 1920);
    UIManager::TEST_Reset();
    // Saved before it is overwritten, so that the destructor can restore the table.
    savedConstant = ConfigMain::constant;
    ConfigMain::constant = ShowConstants();
    ReadyLoginEngine(runtime);
    // The component types have to be known before templates and scenes that name them are built.
    // The Find test below keeps GameUsedResComp from being registered twice.
    auto& components = runtime.Registry();
    LangText::RegisterType(components);
    RegisterUiComponents(components);
    RegisterAnimComponents(components);
    RegisterBattleViewComponents(components);
    // The shared-resource registry the map atlases and effect files load
    // through.
    if (components.Find("GameUsedResComp") == nullptr) GameUsedResComp::RegisterType(components);
    runtime.CreateObject("ResMain")->AddComponent<GameUsedResComp>()->SetResourceType(Resource::ResourceType::Editor);
    // The order matters: the types are collected, put into the Lua state, and only then does the
    // setup script run, so it can already use them.
    RegisterClientLuaTypes(registry);
    registry.RegisterAll(lua->LuaEnv().State());
    // LuaScript gets a raw pointer; lua keeps the ownership.
    LuaScript::SetLuaEnvManager(lua.get());
    lua->DoString("require('Show.Setup')");
    // The demo's view carries a script on its fly-word layer, which
    // installs the words' show functions.
    ResourceManager::SetCodeTemplate(
        "Prefabs/Battle/MapBattleObject",
        std::make_shared<const Engine::ObjectDescription>(
            Engine::ParseObjectTemplate(ReadDemoFile(ShowScripts() / "MapBattleObject.json"))));
    // The display and the result screen as the demo lays them out.
    for (const char* form : {"UI_BattleMain", "UI_BattleResult"})
      ResourceManager::SetCodeTemplate(
          std::string("Prefabs/UI/Battle/") + form,
          std::make_shared<const Engine::ObjectDescription>(
              Engine::ParseObjectTemplate(ReadDemoFile(ShowScripts() / (std::string(form) + ".json")))));
    // Built after the component types and code templates are in place. The scene has to contain an
    // object called UIRoot, because the UIManager is added to it.
    Engine::BuildObjects(runtime, Engine::ParseSceneDescription(ReadDemoFile(fs::path(TOLVANE_TESTDATA) / "ui" /
                                                                           "scene_min.json")));
    uiRoot = runtime.FindObject("UIRoot");
    if (!uiRoot) throw std::runtime_error("the UI scene has no UIRoot");
    uiRoot->AddComponent<UIManager>();
    runtime.CreateObject("ResMain")->AddComponent<SkelanPool>();
    // The game's sound: one source per category under the manager.
    const Handle<SceneObject> audio = runtime.CreateObject("AudioManager");
    // The child sources are created first, so they are already under the manager when its
    // component is added.
    for (const char* child : {"AmbientSource", "BackgroundSource", "EffectSource", "EffectsSkillSource",
                              "VoiceHeroSource", "VoicePetSource"})
      runtime.CreateObject(child, &audio->GetTransform());
    audio->AddComponent<AudioManager>();
    runtime.SetTargetFrameRate(30);
    // Emptied here and again in the destructor, so that no pooled play passes from one show to the
    // next.
    BattlePlay::ClearPool();
    RegisterDisplayWrapperPort();
    InstallBattleViews();
    runtime.Step(kShowFrame);
  }
  // The body runs while all members are still alive, so the static handles and hooks that lead
  // into this world are cleared before the runtime and the script state are destroyed.
  ~ShowWorld() {
    BattlePlay::ClearPool();
    BattleMain::CreateBattleObject = nullptr;
    BattleMain::MapRoot = BattleMain::Root = BattleMain::Back = nullptr;
    BattleMain::BattleCameraComp = nullptr;
    BattleMain::BattleCamera = false;
    // Dropped while lua still exists, so the raw pointer never dangles.
    LuaScript::SetLuaEnvManager(nullptr);
    UIManager::TEST_Reset();
    ConfigMain::constant = savedConstant;
    AudioManager::SetSoundResHandler = nullptr;
    // The setup script's form rows hook dies with this script state: a later
    // form shown in the process must not call into the closed state.
    ForgetConfigToolsScriptHooks();
    Platform::Device::InstallPreferences(savedPreferences);
    Engine::Screen::Reset();
    MapResource::TEST_Reset();
    GameUsedResComp::ResetForTests();
  }
  ShowWorld(const ShowWorld&) = delete;
  ShowWorld& operator=(const ShowWorld&) = delete;

  // The (kind, text) lines the scripts traced since the last call.
  std::vector<std::pair<std::string, std::string>> ScriptLines() {
    // Reads and empties the global ShowTrace table in one chunk, so no line is returned twice. The
    // scripts must have created the table before the first call, as table.concat raises an error
    // on nil.
    auto& state = lua->LuaEnv();
    const std::string text =
        state.ToText(lua->DoString("local t = ShowTrace; ShowTrace = {}; return table.concat(t, '\\n')").at(0));
    std::vector<std::pair<std::string, std::string>> lines;
    size_t from = 0;
    // Empty text gives no lines at all, which is the normal case for a frame in which no script
    // traced anything.
    while (from < text.size()) {
      const size_t end = text.find('\n', from);
      const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
      // Only the first bar separates: a line word|a|b becomes kind word with text a|b, and a line
      // without a bar gets the kind script.
      const size_t bar = line.find('|');
      if (bar == std::string::npos)
        lines.emplace_back("script", line);
      else
        lines.emplace_back(line.substr(0, bar), line.substr(bar + 1));
      if (end == std::string::npos) break;
      from = end + 1;
    }
    return lines;
  }

  std::unique_ptr<LuaEnvManager> lua;
  Platform::Lua::LuaTypeRegistry registry;
  BattleCommandScope scope;
  std::shared_ptr<Platform::Device::Preferences> savedPreferences;
  Engine::Runtime runtime;
  Handle<SceneObject> uiRoot;

 private:
  Ref<ConstantConfig> savedConstant;
};

// What the trace has seen of one render unit.
struct SeenUnit {
  // Holding the entry keeps its address from being reused, so comparing pointers cannot take a new
  // entry for the old one.
  std::shared_ptr<Platform::Skeleton::TrackEntry> entry;
  // Units accepts only fills of 0 and above, so -2 makes the first real fill count as a change,
  // even one of 0.
  float fill = -2;
};

// The trace: each event once, with its frame.
class ShowTrace {
 public:
  explicit ShowTrace(CommandOutput& out) : mOut(out) {}

  // Writes the event to the text output at once and keeps it for the JSON; the count per kind
  // feeds the summary. The frame is right-aligned to 5 columns and the kind padded to 6, so the
  // texts line up.
  void Event(int64_t frame, const std::string& kind, const std::string& text) {
    mOut.Line(fmt::format("{:5} {:6} {}", frame, kind, text));
    mEvents.push_back({{"frame", frame}, {"kind", kind}, {"text", text}});
    ++mCounts[kind];
  }

  // Units, actions and bars of the view's render units.
  void Units(int64_t frame, BaseBattleObject& view) {
    // Called once per frame: the current state of each unit is compared with what mUnits remembers
    // under its id, and only differences become events.
    for (const auto& handle : view.listUnit) {
      BaseRenderUnit* unit = handle.Get();
      // Destroyed units are skipped, but their entries stay in mUnits.
      if (unit == nullptr || unit->IsDestroy) continue;
      const auto& de = unit->UnitDE();
      if (de == nullptr) continue;
      const uint32_t id = unit->ID();
      // try_emplace inserts only when the id is missing, so fresh is true once per id and the unit
      // event is not repeated.
      auto [it, fresh] = mUnits.try_emplace(id);
      SeenUnit& seen = it->second;
      if (fresh)
        Event(frame, "unit", fmt::format("{} force {} \"{}\" at ({:.1f}, {:.1f})", id, de->Force(),
                                          std::string(de->UnitName().view()), unit->X(), unit->Y()));
      // Only track 0 is watched. Entries are compared, not names: the same animation started anew
      // as another entry is traced again, while a loop running on in one entry is traced once.
      if (const auto skeleton = unit->SkeletonAnimation())
        if (auto* state = skeleton->GetAnimationState())
          if (auto entry = state->GetCurrent(0); entry != nullptr && entry != seen.entry) {
            seen.entry = entry;
            Event(frame, "action", fmt::format("{} {}{}", id, entry->AnimationName(), entry->Loop() ? " (loop)" : ""));
          }
      // A negative fill is ignored and not remembered. Fills of 1, 1 and 0.75 in successive frames
      // give two events, hp 1.000 and hp 0.750.
      if (const auto bar = unit->UI_UnitHP_SP())
        if (const float fill = bar->LastFillAmount(); fill != seen.fill && fill >= 0) {
          seen.fill = fill;
          Event(frame, "bar", fmt::format("{} hp {:.3f}", id, fill));
        }
    }
  }

  // Sources that start playing a clip.
  void Sounds(int64_t frame, Engine::Runtime& runtime) {
    for (const auto& source : runtime.FindObjectsOfType<Engine::AudioSource>()) {
      // A source that plays without a clip counts as silent.
      const bool playing = source->IsPlaying() && source->GetClip() != nullptr;
      const std::string clip = playing ? source->GetClip()->GetName() : std::string();
      // Holds the clip heard from this source in the previous frame, empty when it was silent.
      auto& last = mSounds[source->GetInstanceID()];
      if (playing && last != clip)
        Event(frame, "sound", fmt::format("{} on \"{}\"{}", clip, source->GetSceneObject().GetName(),
                                          source->GetLoop() ? " (loop)" : ""));
      // Stored for silent sources too: a clip that stops for a frame and starts again is traced
      // twice, one restarted between two frames without a gap only once.
      last = clip;
    }
  }

  // Effect instances the effect pool hands out (spells in flight, bursts),
  // by effect file.
  void Effects(int64_t frame) {
    const ClientBattleEffectPool* pool = ClientBattleEffectPool::Instance();
    // Without a pool there is nothing to trace yet, so this is no error.
    if (pool == nullptr) return;
    // Each key lists the ids of its instances, and insert tells whether an id is new. An instance
    // handed out again under an id seen before gives no second event.
    for (const auto& entry : pool->ResObjKey)
      for (const int32_t id : entry.Value)
        if (mEffects.insert(id).second) Event(frame, "effect", entry.Key);
  }

  // The display's texts as they change.
  void Hud(int64_t frame, const UI_BattleMain& hud) {
    // Pointers to the handles are kept, not copies of the texts, and the names double as the keys
    // of mHud.
    const std::pair<const char*, const Handle<LangText>*> texts[] = {
        {"_timeTitleText", &hud._timeTitleText}, {"_timeValueText", &hud._timeValueText},
        {"_speedBtnText", &hud._speedBtnText},   {"_timeBtn_Txt", &hud._timeBtn_Txt},
        {"homeKillCountTxt", &hud.homeKillCountTxt}, {"homePassText", &hud.homePassText},
        {"timeTxt_lamp", &hud.timeTxt_lamp}};
    for (const auto& [name, text] : texts) {
      // A text the display has not bound is skipped and leaves no entry.
      if (!*text) continue;
      const std::string value = (*text)->GetText();
      // A new entry starts empty, so a text that is blank from the beginning gives no event,
      // whereas one that turns blank later does.
      auto& last = mHud[name];
      if (value != last) Event(frame, "hud", fmt::format("{} \"{}\"", name, value));
      last = value;
    }
  }

  nlohmann::json Json() const {
    nlohmann::json counts = nlohmann::json::object();
    for (const auto& [kind, n] : mCounts) counts[kind] = n;
    return {{"events", mEvents}, {"counts", counts}};
  }
  std::string CountsText() const {
    std::string text;
    // The map is ordered by kind, so the summary reads for example: action 31, bar 40, unit 10.
    for (const auto& [kind, n] : mCounts) text += fmt::format("{}{} {}", text.empty() ? "" : ", ", kind, n);
    return text;
  }
  // Counts every unit ever traced, including destroyed ones, so it does not fall as units die.
  size_t UnitCount() const { return mUnits.size(); }

 private:
  CommandOutput& mOut;
  nlohmann::json mEvents = nlohmann::json::array();
  std::map<std::string, int32_t> mCounts;
  std::map<uint32_t, SeenUnit> mUnits;
  std::map<int32_t, std::string> mSounds;
  std::map<std::string, std::string> mHud;
  std::set<int32_t> mEffects;
};

// Null while there is no play, when the play has no battle object, or when that object is of
// another type; callers have to test for it.
BaseBattleObject* ViewOf(BattleControl& control) {
  if (control.BattlePlay == nullptr) return nullptr;
  return dynamic_cast<BaseBattleObject*>(control.BattlePlay->BattleObject().get());
}

// Looked up anew on each call through the view's UI root, and null until that root and the display
// under it exist.
UI_BattleMain* HudOf(BaseBattleObject& view) {
  if (!view.UIRootTrans) return nullptr;
  return view.UIRootTrans->GetSceneObject().GetComponentInChildren<UI_BattleMain>().Get();
}

}  // namespace

Platform::Snapshot::SpriteTile BattleSnapshotTile(const Engine::SpriteRenderer& sprite) {
  // Sprites on an object named Scene are drawn as a quad of 10.8 by 19.2, the same 9:16 ratio as
  // the 1080 by 1920 screen set in ShowWorld. Other sprites get the default tile.
  if (sprite.GetSceneObject().GetName() == "Scene") return {Platform::Snapshot::SpriteTile::Shape::Quad, 10.8f, 19.2f};
  return {};
}

// Returns the number of failures, each of them also passed to out.Fail. Setup problems, such as a
// task without visitors or a scene that does not load, throw instead.
int32_t RunBattleShowCommand(const BattleShowOptions& options, CommandOutput& out) {
  const fs::path folder = BattleDataFolder(options.data);
  const fs::path taskFile = options.task.empty() ? DefaultTask() : fs::path(options.task);
  // Only a path given by the user is checked, and that happens before the costly world is built.
  if (!options.task.empty()) RequireReadableFile(options.task, "--task file");
  PictureFolder pictures(options.png);
  nlohmann::json& json = out.Json();
  int32_t failures = 0;
  // Declared outside the block below, so the battle module is gone before this world restores the
  // process-wide state.
  ShowWorld world(folder);
  const ErrorLines errors;
  ShowTrace trace(out);
  {
    BattleModuleRoad battles(world.runtime);
    out.Line(fmt::format("battle data loaded from {} in {} frames", folder.filename().string(), battles.LoadFrames()));
    BattleMain::Initlized();
    // The battle scene loads over several frames; BattleMain::Root being set is the sign that it
    // is there.
    if (!battles.FramesUntil([] { return static_cast<bool>(BattleMain::Root); }))
      throw std::runtime_error("the battle scene did not load");
    const auto* editor = HalvoCommon::ClientEditorMgr::Instance();
    // Read only after the battle data has loaded, because the reader is given the editor's
    // templates.
    const VerifyTask task = ReadVerifyTaskFile(taskFile, editor != nullptr ? editor->Templates : nullptr);
    if (task.visits.empty()) throw std::runtime_error("the task has no visiting formation");
    json["task"] = taskFile.filename().string();
    json["seed"] = options.seed;

    // A counter and not a flag, so that a second call can be told from the first when the run is
    // judged.
    int32_t finishCalls = 0;
    std::string md5;
    GameModuleBattle::BattleResultType result = GameModuleBattle::BattleResultType::TypeNone;
    auto finished = [&](int64_t, GameModuleBattle::BattleResultType type, const std::string& digest, const auto&,
                        const auto&, const auto&, const auto&, bool) {
      ++finishCalls;
      result = type;
      md5 = digest;
    };
    // A task without its own id uses the seed: verifyUid 0 with seed 42 gives battle id 42.
    const int64_t battleId = task.verifyUid != 0 ? task.verifyUid : options.seed;
    // The battle gets clones, so the task's formations stay as read; their unit counts are needed
    // again below. Only the first visiting formation is played.
    battles.Module().StartBattleWithCamera(task.funcId, battleId, options.seed, task.home->CloneFormation(),
                                           task.visits.front()->CloneFormation(), task.scene, finished, 0,
                                           CommonLang::Str("battle show"), true, {}, 1.0f, true, false, false,
                                           false, false);
    auto* host = BattleMain::Instance();
    if (host == nullptr || host->StartedBattles().empty()) throw std::runtime_error("the battle host started no battle");
    // The last entry is the battle just started.
    BattleControl& control = *host->StartedBattles().back();

    int64_t frame = 0;
    // -1 means no damage word yet. frame is raised before it is used, so real frames start at 1.
    int64_t firstWord = -1;
    bool pictured = false;
    nlohmann::json trees = nlohmann::json::object();
    // Prints the trees and writes the pictures for one named point of the show. Either can be
    // switched on without the other, and view may be null.
    auto picture = [&](const std::string& point, BaseBattleObject* view) {
      // The battle host's scene with its roots and the views under them.
      Engine::SceneObject* scene = nullptr;
      // scene stays null when the root is gone or has no parent; the tree and the battle picture
      // then leave it out.
      if (BattleMain::Root)
        if (const auto parent = BattleMain::Root->GetTransform().GetParent()) scene = &parent->GetSceneObject();
      if (options.tree) {
        for (const auto& [name, root] : {std::pair<const char*, Engine::SceneObject*>{"battle", scene},
                                         std::pair<const char*, Engine::SceneObject*>{"ui", world.uiRoot.Get()}}) {
          if (root == nullptr) continue;
          out.Line(fmt::format("tree {} at {}:", name, point));
          for (const std::string& line : SceneTreeLines(*root)) out.Line("  " + line);
          trees[point][name] = SceneTreeJson(*root);
        }
        if (view != nullptr && view->UIRootTrans) {
          out.Line(fmt::format("tree battle UI at {}:", point));
          for (const std::string& line : SceneTreeLines(view->UIRootTrans->GetSceneObject())) out.Line("  " + line);
        }
      }
      // Comes after the trees, which need no picture folder.
      if (!pictures.On()) return;
      // The battle as its camera sees it (units, bars, words), then the
      // same with the display and the forms over it.
      Engine::Camera* camera = BattleMain::BattleCameraComp.Get();
      Platform::Snapshot::FramePicture battlePicture;
      battlePicture.width = Engine::Screen::Width();
      battlePicture.height = Engine::Screen::Height();
      if (camera != nullptr && scene != nullptr) battlePicture.scenes.push_back({scene, camera, BattleSnapshotTile});
      // Copied after the scene was added, so both pictures show the same battle and differ only in
      // the UI laid over it.
      Platform::Snapshot::FramePicture displayPicture = battlePicture;
      if (view != nullptr && view->UIRootTrans)
        displayPicture.uis.push_back({&view->UIRootTrans->GetSceneObject(), {0, 0, 1, 1}});
      if (world.uiRoot) displayPicture.uis.push_back({world.uiRoot.Get(), {0, 0, 1, 1}});
      for (const auto& [what, picture] : {std::pair<const char*, const Platform::Snapshot::FramePicture*>{"battle", &battlePicture},
                                          {"display", &displayPicture}}) {
        const fs::path file = pictures.Next(point + " " + what);
        std::string why;
        if (picture->scenes.empty()) why = "the battle has no camera";
        // When why is already set, the short circuit skips the write and the reason goes straight
        // into the failure; otherwise WriteFramePng fills it in.
        if (!why.empty() || !Platform::Snapshot::WriteFramePng(*picture, file, &why)) {
          pictures.Drop();
          ++failures;
          out.Fail(fmt::format("the {} picture was not written ({}), {}", what, why, file.string()));
        }
      }
    };

    // Ends with the finish callback or at the cap; which of the two it was is read from
    // finishCalls later.
    while (finishCalls == 0 && frame < kShowFrameCap) {
      world.runtime.Step(kShowFrame);
      ++frame;
      // Entering the shown battle (the battle screen's part) registers its
      // stepping.
      if (control.IsInitlized() && host->GetBattle(control.BattleID) == nullptr && !control.IsOver) control.StartPlay();
      // Drained in each frame, before the view is looked at, so a line gets the number of the
      // frame it was traced in even if no view exists yet.
      for (const auto& [kind, text] : world.ScriptLines()) {
        trace.Event(frame, kind, text);
        if (kind == "word" && firstWord < 0) firstWord = frame;
      }
      BaseBattleObject* view = ViewOf(control);
      // The frame still counts towards the cap, so a view that never appears cannot keep the loop
      // running.
      if (view == nullptr) continue;
      trace.Units(frame, *view);
      trace.Sounds(frame, world.runtime);
      trace.Effects(frame);
      if (UI_BattleMain* hud = HudOf(*view)) trace.Hud(frame, *hud);
      // Every unit stands and the first damage word floats over its unit.
      if (!pictured && firstWord >= 0 && frame >= firstWord + kShowWordFrames &&
          trace.UnitCount() >= static_cast<size_t>(task.home->UnitList->Count() + task.visits.front()->UnitList->Count())) {
        // Taken once at most. With the first word in frame 100 this is frame 103 at the earliest,
        // and later if units of either line-up have not been traced yet.
        pictured = true;
        picture("units", view);
      }
    }
    // The result screen opens after the battle's end.
    for (int32_t i = 0; i < kResultFrames; ++i) {
      // The 60 frames run in full, 2 s of game time, even if the screen opens sooner. A repeated
      // finish callback in this stretch still raises finishCalls.
      world.runtime.Step(kShowFrame);
      ++frame;
      for (const auto& [kind, text] : world.ScriptLines()) trace.Event(frame, kind, text);
      trace.Sounds(frame, world.runtime);
    }
    const bool resultShown = static_cast<bool>(world.runtime.FindObjectOfType<UI_BattleResult>());
    picture("result", ViewOf(control));

    // The digest kept by the battle control, reported next to the one the finish callback
    // delivered; it is empty when the control holds no report.
    const std::string digest = control.ReportMD5.empty() ? std::string() : control.ReportMD5.front();
    json["frames"] = frame;
    json["steps"] = control.StepCount();
    json["result"] = BattleResultName(result);
    json["digest"] = md5;
    json["wave_digest"] = digest;
    json["result_screen"] = resultShown;
    json["trace"] = trace.Json();
    pictures.Report(out);
    if (options.tree) json["trees"] = trees;
    out.Line(fmt::format("frames {}, zone steps {}; {}", frame, control.StepCount(), trace.CountsText()));
    out.Line(fmt::format("result {}", BattleResultName(result)));
    out.Line(fmt::format("result screen {}", resultShown ? "shown" : "not shown"));
    out.Line(fmt::format("digest {}", md5.empty() ? "-" : md5));
    // Exactly one call is right: none means the cap was reached, and more than one is a failure of
    // its own.
    if (finishCalls != 1) {
      ++failures;
      out.Fail(finishCalls == 0 ? fmt::format("the battle did not end within {} frames", kShowFrameCap)
                                : fmt::format("the finish callback ran {} times", finishCalls));
    }
    if (!resultShown) {
      ++failures;
      out.Fail("the result screen did not open");
    }
    // Stops the battles while the module and the world they run in still exist.
    for (const auto& started : host->StartedBattles()) started->StopBattle();
  }
  // Read after the block has closed, so errors reported while the battle module is torn down are
  // included.
  json["errors"] = errors.Lines();
  for (const auto& line : errors.Lines()) out.Line("error: " + line);
  return failures;
}

}  // namespace tolvane
