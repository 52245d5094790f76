/*
 * Supplies the game side of a started client: a battle module and a UI tools port that write to
 * the start timeline, and readers that turn the running game into names and JSON for the result.
 * StartDemoGameInstall puts the module creators and the port into process-wide slots and its
 * destructor takes them out again. Those pieces keep a plain reference or pointer to the timeline,
 * so the timeline must outlive the install and the modules it made. StartDemoPopups is the one
 * reader with memory: Scan follows the pop-up queue frame by frame, and Settled and Json answer
 * from what it gathered.
 */
#include "app/start/demo_game.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "app/start/game_scene_maps.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/function_enum.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_func_module.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "frame/ports/ui_tools_port.h"
#include "frame/ui_func_listener_comp.h"
#include "frame/ui_red_dot_listener_comp.h"
#include "game_utils/ports/data_tools.h"
#include "map/frame/game_module_map.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/manager/ui_tools.h"

namespace tolvane {
namespace {

// Battle module that plays no battle: BattleStart and BattleExit invoke their handler chains at
// once, so listeners still run in the usual places. The enabled flag starts false, rises when the
// game is entered and falls when it is left.
class StartDemoBattleModule final : public IGameModule, public IGameBattleEvents {
 public:
  explicit StartDemoBattleModule(StartTimeline* timeline) : mTimeline(timeline) {}

  GameModuleTypeEnum ModuleType() const override { return GameModuleTypeEnum::Battle; }
  void OnInit() override { Note("battle data load (stand-in)"); }
  bool Enable() const override { return mEnable; }
  void Enable(bool value) override { mEnable = value; }
  void OnDestroy() override {}
  void ConfigLoadSuccess() override {}
  void OnEnterGameSuccess() override {
    mEnable = true;
    Note("entered: battle module on");
  }
  void OnStartOuterGame(bool /*toLogin*/) override {
    // The battle is left before the flag drops, so anything OutBattle triggers still finds this
    // module enabled. The manager is checked because this may run with no instance present.
    if (GameModuleMgr* modules = GameModuleMgr::Instance(); modules != nullptr && modules->IsInBattle())
      modules->OutBattle();
    mEnable = false;
  }

  void BattleStart() override { mStarted.Invoke(); }
  void BattleExit() override { mExited.Invoke(); }
  void AddOnBattleStartAction(BattleAction handler) override { mStarted.Add(std::move(handler)); }
  void RemoveOnBattleStartAction(const BattleAction& handler) override { mStarted.Remove(handler); }
  void AddOnBattleShowAction(BattleShowAction handler) override { mShown.Add(std::move(handler)); }
  void RemoveOnBattleShowAction(const BattleShowAction& handler) override { mShown.Remove(handler); }
  void AddOnBattleExitAction(BattleAction handler) override { mExited.Add(std::move(handler)); }
  void RemoveOnBattleExitAction(const BattleAction& handler) override { mExited.Remove(handler); }

 private:
  void Note(std::string text) const {
    // A null timeline is allowed and makes the module silent.
    if (mTimeline != nullptr) mTimeline->Add("battle", std::move(text));
  }

  StartTimeline* mTimeline;
  bool mEnable = false;
  GameBattleActionChain<> mStarted;
  GameBattleActionChain<bool> mShown;
  GameBattleActionChain<> mExited;
};

// Port for the UI tools in a run without dialogs. A query is reduced to its text on the timeline:
// neither callback is invoked, so code waiting for an answer does not go on.
class StartDemoUiTools final : public IUIToolsPort {
 public:
  explicit StartDemoUiTools(StartTimeline& timeline) : mTimeline(timeline) {}

  void ShowQuery(const CommonLang::Str& content, std::function<void()>, std::function<void()>,
                 const CommonLang::Str&, int32_t, const CommonLang::Str&, const CommonLang::Str&, bool,
                 std::shared_ptr<CommonQueryExtraData>) override {
    mTimeline.Add("ui", "query: " + content.str());
  }
  // Reads the static slot on each call, so a hook set or cleared after the port was installed
  // counts at once.
  bool HasShowUpgradePanel() const override { return static_cast<bool>(UITools::ShowUpgradePanel); }
  void ShowUpgradePanel(std::shared_ptr<AGameUpgradeParam> param) override {
    // The slot guards a hook that replaces itself while it runs.
    if (UITools::ShowUpgradePanel) UITools::ShowUpgradePanel(std::move(param));
  }

 private:
  StartTimeline& mTimeline;
};

const char* StartDemoModuleName(GameModuleTypeEnum type) {
  switch (type) {
    case GameModuleTypeEnum::Battle: return "Battle";
    case GameModuleTypeEnum::Map: return "Map";
    case GameModuleTypeEnum::Func: return "Func";
    case GameModuleTypeEnum::RedDot: return "RedDot";
    case GameModuleTypeEnum::None: break;
  }
  return "None";
}

// The macro expands to one test per enum list entry, and the first match returns. With an entry
// (Shop, 7), id 7 would give "Shop"; an id without an entry comes back as its digits.
std::string StartDemoFunctionName(int32_t id) {
#define START_DEMO_FUNCTION_NAME(name, value) \
  if (id == (value)) return #name;
  GAME_FUNCTION_ENUM_LIST(START_DEMO_FUNCTION_NAME)
#undef START_DEMO_FUNCTION_NAME
  return std::to_string(id);
}

}  // namespace

std::shared_ptr<IGameModule> MakeStartDemoBattleModule(StartTimeline* timeline) {
  return std::make_shared<StartDemoBattleModule>(timeline);
}

StartDemoGameInstall::StartDemoGameInstall(StartTimeline& timeline) {
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Battle,
                                  [&timeline] { return MakeStartDemoBattleModule(&timeline); });
  // The map module itself, over the home scenes and the demo stage; the
  // stage's phases and task passes stay off the timeline.
  auto maps = std::make_shared<GameSceneMapFactory>([&timeline](DemoMapNote kind, const std::string& text) {
    if (kind == DemoMapNote::Happening || kind == DemoMapNote::Event) timeline.Add("map", text);
  });
  // The factory is captured by shared pointer, so map modules made by this creator share one
  // factory, which lives as long as the creator or a module holds it.
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Map, [maps] { return std::make_shared<GameModuleMap>(maps); });
  UIToolsPort::Install(std::make_shared<StartDemoUiTools>(timeline));
}

StartDemoGameInstall::~StartDemoGameInstall() {
  // The hooks go first, so the steps below cannot reach a script function through them.
  ForgetScriptHooks();
  // The queue outlives the run; the next run starts with none waiting.
  GameAllToOneselfManager::Instance()->Stop();
  UIToolsPort::Reset();
  GameModuleMgr::ClearModuleCreators();
}

// Empties the slots that script functions were put into. Static slots outlast a run, and a
// function left in one could be called after the script state behind it has gone.
void StartDemoGameInstall::ForgetScriptHooks() {
  UITools::ShowUpgradePanel = nullptr;
  DataTools::ClearIsFunctionOpenHandler();
  DataTools::HandlerUpdateData = nullptr;
  GameModuleMap::ClearHooks();
  GameFuncModule::RegistGetFunctionNotOpenTypeHandler(nullptr);
  GameFuncModule::RegistGetFunctionNotOpenNoticeHandler(nullptr);
  GameRedDotModule::RegistHandler(nullptr);
  // These slots belong to the manager instance, so they are cleared only while one exists; its
  // function module may be missing too.
  if (GameModuleMgr* modules = GameModuleMgr::Instance()) {
    modules->HandlerOnEnterGame = nullptr;
    modules->HandlerOnOuterGame = nullptr;
    modules->ModuleMapInitlizedHandler = nullptr;
    modules->ModuleBattleInitlizedHandler = nullptr;
    if (const auto funcs = modules->GameFuncModule()) funcs->OnOpenListener = nullptr;
  }
}

std::vector<std::string> StartDemoModuleNames(const GameModuleMgr& modules) {
  std::vector<std::string> names;
  for (const auto& entry : modules.AllModules()) names.emplace_back(StartDemoModuleName(entry.first));
  return names;
}

void StartDemoPopups::See(const std::shared_ptr<IAllToOneselfTask>& task, StartTimeline& timeline, int64_t frame) {
  if (task == nullptr) return;
  // An address alone does not identify a task, since a new one may be allocated where a freed one
  // lay. If A is gone and B takes its address, A's weak pointer has expired and B is recorded as
  // new.
  const bool known = std::any_of(mSeen.begin(), mSeen.end(), [&task](const Seen& seen) {
    return seen.address == task.get() && !seen.task.expired();
  });
  if (known) return;
  // The text is taken now because the task may be gone when its end is reported.
  Seen seen{task, task.get(), task->ToString(), frame};
  timeline.Add("popups", "queued " + seen.text);
  mSeen.push_back(std::move(seen));
}

// Run this every frame: a task counts as played only if a scan catches it playing. Queued in frame
// 10, playing in 12 and invalid in 40 gives played 12 and finished 40; gone by 15 without being
// caught playing, it is noted as dropped unplayed.
void StartDemoPopups::Scan(StartTimeline& timeline, int64_t frame) {
  const std::shared_ptr<GameAllToOneselfManager>& queue = GameAllToOneselfManager::Instance();
  See(queue->PlayTask(), timeline, frame);
  for (const auto& task : queue->AllTask()) See(task, timeline, frame);
  for (Seen& seen : mSeen) {
    if (seen.finished >= 0) continue;
    // The lock keeps the task alive for the calls below; a null result means its owners released
    // it, which counts as finished.
    const std::shared_ptr<IAllToOneselfTask> task = seen.task.lock();
    if (seen.played < 0 && task != nullptr && task->IsPlaying()) {
      seen.played = frame;
      timeline.Add("popups", "played " + task->ToString());
    }
    if (task == nullptr || !task->IsValid()) {
      seen.finished = frame;
      timeline.Add("popups", (seen.played >= 0 ? "finished " : "dropped unplayed ") + seen.text);
    }
  }
}

// An empty queue is not enough: Scan must also have marked each seen task finished. Before
// anything is queued this is already true, so callers need to let the scripts queue first.
bool StartDemoPopups::Settled() const {
  const std::shared_ptr<GameAllToOneselfManager>& queue = GameAllToOneselfManager::Instance();
  return queue->PlayTask() == nullptr && queue->AllTask().empty() &&
         std::all_of(mSeen.begin(), mSeen.end(), [](const Seen& seen) { return seen.finished >= 0; });
}

nlohmann::json StartDemoPopups::Json() const {
  nlohmann::json popups = nlohmann::json::array();
  for (const Seen& seen : mSeen) {
    nlohmann::json entry = {{"task", seen.text}, {"queued", seen.queued}};
    // Frames not reached are left out instead of written as negative numbers, so a dropped task
    // has "finished" but no "played".
    if (seen.played >= 0) entry["played"] = seen.played;
    if (seen.finished >= 0) entry["finished"] = seen.finished;
    popups.push_back(std::move(entry));
  }
  return popups;
}

nlohmann::json StartDemoFunctions(const Platform::Engine::SceneObject& panel) {
  nlohmann::json functions = nlohmann::json::array();
  for (const auto& listener : panel.GetComponentsInChildren<UIFuncListenerComp>(true)) {
    for (const UIFuncListenerComp::ListenerInfo& info : listener->RegistFuncs()) {
      const Platform::Engine::Transform* element = info.transform.Get();
      // A registration whose element no longer resolves gets no entry.
      if (element == nullptr) continue;
      const auto button = element->GetSceneObject().GetComponent<Platform::Engine::Button>();
      const Platform::Engine::Button* notice = listener->NoticeButton(info.funcId);
      functions.push_back({{"id", info.funcId},
                           {"name", StartDemoFunctionName(info.funcId)},
                           {"element", element->GetSceneObject().GetName()},
                           {"open", GameFuncModule::IsFunctionOpen(info.funcId)},
                           {"interactable", button && button->GetInteractable()},
                           {"notice", notice != nullptr ? nlohmann::json(notice->GetSceneObject().GetName())
                                                        : nlohmann::json(nullptr)}});
    }
  }
  return functions;
}

nlohmann::json StartDemoDots(const Platform::Engine::SceneObject& panel) {
  nlohmann::json dots = nlohmann::json::array();
  for (const auto& listener : panel.GetComponentsInChildren<UIRedDotListenerComp>(true)) {
    const Platform::Engine::SceneObject& element = listener->GetSceneObject();
    const auto dot = element.GetTransform().Find("RedDot");
    dots.push_back({{"element", element.GetName()},
                    {"types", listener->DotTypes()},
                    {"shown", dot && dot->GetSceneObject().ActiveSelf()}});
  }
  return dots;
}

}  // namespace tolvane
