/*
 * Puts the battle side of the game in place for one run, takes it down again, and turns the state
 * of the modules, the pop-up queue and a panel's listeners into names, text and JSON. The
 * installer works on process-wide state, so its destructor has to undo what the constructor and
 * the run's scripts set. The pop-up record is built by scanning: a scan first adds tasks it has
 * not met, then moves the known ones on to played and finished. Json and Settled read that record,
 * so they are as recent as the last scan, though Settled also asks the queue itself.
 */
#include "app/start/start_game.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_flow/game_module_battle.h"
#include "battle_flow/game_module_battle_load.h"
#include "base/binding/type_registry.h"
#include "battle_play/client_editor_mgr.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/function_enum.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_func_module.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "frame/ui_func_listener_comp.h"
#include "frame/ui_red_dot_listener_comp.h"
#include "map/frame/game_module_map.h"
#include "game_utils/ports/data_tools.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_tools.h"
#include "zone/data/template_manager.h"

namespace tolvane {
namespace {

// With no default label, a compiler can warn when a new enumerator has no case here. None, and a
// value outside the enumerators, fall through to "None".
const char* StartModuleName(GameModuleTypeEnum type) {
  switch (type) {
    case GameModuleTypeEnum::Battle: return "Battle";
    case GameModuleTypeEnum::Map: return "Map";
    case GameModuleTypeEnum::Func: return "Func";
    case GameModuleTypeEnum::RedDot: return "RedDot";
    case GameModuleTypeEnum::None: break;
  }
  return "None";
}

// The macro turns the function list into a chain of ifs, one per entry, so a new entry gets its
// name here by itself. If two entries share a value, the earlier one gives the name; an id that is
// not in the list comes back as its digits.
std::string StartFunctionName(int32_t id) {
#define START_DEMO_FUNCTION_NAME(name, value) \
  if (id == (value)) return #name;
  GAME_FUNCTION_ENUM_LIST(START_DEMO_FUNCTION_NAME)
#undef START_DEMO_FUNCTION_NAME
  return std::to_string(id);
}

}  // namespace

StartGameInstall::StartGameInstall() {
  // The battle data's records, as the program registers them before any
  // battle data is read.
  HalvoCommon::RegisterBattleStackTypes(CommonLang::TypeRegistry::Global());
  // This stores the creator and makes no module yet; the module manager calls it when it builds
  // the battle module.
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Battle, [] { return std::make_shared<GameModuleBattle>(); });
  InstallGameModuleBattleLoad();
}

StartGameInstall::~StartGameInstall() {
  // The hooks hold functions of the run's state, so they are dropped before the rest is taken
  // down.
  ForgetScriptHooks();
  // The queue outlives the run; the next run starts with none waiting.
  GameAllToOneselfManager::Instance()->Stop();
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Battle, nullptr);
  // The load made the game's data manager and its hooks, which would go
  // on serving later template loads in the process from this run's data.
  GameModuleBattle::ResetForTests();
  BattleEditorMgr::Release();
  // The battle host's scene went with the run's engine.
  BattlePlay::ClearPool();
  // These are statics and outlive the run; left set, they would point at objects of a scene that
  // has ended.
  BattleMain::MapRoot = BattleMain::Root = BattleMain::Back = nullptr;
  BattleMain::BattleCameraComp = nullptr;
  BattleMain::BattleCamera = false;
}

// Static, so the hooks can be dropped without an installer at hand. A hook that a script can newly
// set needs its reset here too, or it would outlive the state it calls into.
void StartGameInstall::ForgetScriptHooks() {
  UITools::ShowUpgradePanel = nullptr;
  DataTools::ClearIsFunctionOpenHandler();
  DataTools::HandlerUpdateData = nullptr;
  GameModuleMap::ClearHooks();
  GameFuncModule::RegistGetFunctionNotOpenTypeHandler(nullptr);
  GameFuncModule::RegistGetFunctionNotOpenNoticeHandler(nullptr);
  GameRedDotModule::RegistHandler(nullptr);
  // There may be no module manager, and the manager may hold no function module; the hooks kept in
  // them are then skipped, while those above are cleared regardless.
  if (GameModuleMgr* modules = GameModuleMgr::Instance()) {
    modules->HandlerOnEnterGame = nullptr;
    modules->HandlerOnOuterGame = nullptr;
    modules->ModuleMapInitlizedHandler = nullptr;
    modules->ModuleBattleInitlizedHandler = nullptr;
    if (const auto funcs = modules->GameFuncModule()) funcs->OnOpenListener = nullptr;
  }
}

std::string StartBattleLoaded() {
  const GameModuleBattle* battle = GameModuleBattle::Instance();
  const HalvoCommon::ClientEditorMgr* editor = HalvoCommon::ClientEditorMgr::Instance();
  // The counts come from the editor manager and not from the battle module, so both must be there
  // and the load must have succeeded before the templates are read.
  if (battle == nullptr || !battle->LoadSuccess || editor == nullptr || editor->Templates == nullptr) return {};
  const CommonAI::Zone::TemplateManager& templates = *editor->Templates;
  return fmt::format("battle data loaded: {} units, {} skills, {} scenes", templates.getAllUnits()->Count(),
                     templates.getAllSkills()->Count(), templates.getAllSceneDatas()->Count());
}

std::vector<std::string> StartModuleNames(const GameModuleMgr& modules) {
  std::vector<std::string> names;
  for (const auto& entry : modules.AllModules()) names.emplace_back(StartModuleName(entry.first));
  return names;
}

void StartPopups::See(const std::shared_ptr<IAllToOneselfTask>& task, StartTimeline& timeline, int64_t frame) {
  if (task == nullptr) return;
  // An address alone does not identify a task: once a task is freed, a new one may get the same
  // address. A record therefore matches only while its weak pointer is alive.
  const bool known = std::any_of(mSeen.begin(), mSeen.end(), [&task](const Seen& seen) {
    return seen.address == task.get() && !seen.task.expired();
  });
  if (known) return;
  // The text is taken now because the task may be gone when its end is noted. The played and
  // finished frames keep their -1, which means not yet.
  Seen seen{task, task.get(), task->ToString(), frame};
  timeline.Add("popups", "queued " + seen.text);
  mSeen.push_back(std::move(seen));
}

void StartPopups::Scan(StartTimeline& timeline, int64_t frame) {
  const std::shared_ptr<GameAllToOneselfManager>& queue = GameAllToOneselfManager::Instance();
  // The playing task is looked at apart from the waiting ones. See ignores a null task and one it
  // already knows, so a task met in both places is still recorded once.
  See(queue->PlayTask(), timeline, frame);
  for (const auto& task : queue->AllTask()) See(task, timeline, frame);
  // Runs after the new tasks are added, so one that is already playing when first seen gets its
  // queued and played lines in the same frame.
  for (Seen& seen : mSeen) {
    if (seen.finished >= 0) continue;
    const std::shared_ptr<IAllToOneselfTask> task = seen.task.lock();
    // A task queued at frame 10, found playing at 12 and gone at 40 is recorded as 10, 12 and 40.
    // The frames are those of the scans that noticed the change.
    if (seen.played < 0 && task != nullptr && task->IsPlaying()) {
      seen.played = frame;
      timeline.Add("popups", "played " + task->ToString());
    }
    // A task has ended when its last owner let it go or when it calls itself invalid. The line
    // uses the stored text, as the task may be null here.
    if (task == nullptr || !task->IsValid()) {
      seen.finished = frame;
      timeline.Add("popups", (seen.played >= 0 ? "finished " : "dropped unplayed ") + seen.text);
    }
  }
}

bool StartPopups::Settled() const {
  const std::shared_ptr<GameAllToOneselfManager>& queue = GameAllToOneselfManager::Instance();
  // Asking the queue as well covers tasks that no scan has seen yet. With an empty queue and
  // nothing ever seen, the answer is true.
  return queue->PlayTask() == nullptr && queue->AllTask().empty() &&
         std::all_of(mSeen.begin(), mSeen.end(), [](const Seen& seen) { return seen.finished >= 0; });
}

nlohmann::json StartPopups::Json() const {
  nlohmann::json popups = nlohmann::json::array();
  for (const Seen& seen : mSeen) {
    nlohmann::json entry = {{"task", seen.text}, {"queued", seen.queued}};
    // Frame 0 is a real frame, so the test is against negative values and not against zero.
    if (seen.played >= 0) entry["played"] = seen.played;
    if (seen.finished >= 0) entry["finished"] = seen.finished;
    popups.push_back(std::move(entry));
  }
  return popups;
}

nlohmann::json StartFunctions(const Platform::Engine::SceneObject& panel) {
  nlohmann::json functions = nlohmann::json::array();
  for (const auto& listener : panel.GetComponentsInChildren<UIFuncListenerComp>(true)) {
    for (const UIFuncListenerComp::ListenerInfo& info : listener->RegistFuncs()) {
      const Platform::Engine::Transform* element = info.transform.Get();
      // A listener entry whose element is gone is left out of the list.
      if (element == nullptr) continue;
      // An element without a button reports "interactable" as false, the same as one whose button
      // is switched off.
      const auto button = element->GetSceneObject().GetComponent<Platform::Engine::Button>();
      const Platform::Engine::Button* notice = listener->NoticeButton(info.funcId);
      functions.push_back({{"id", info.funcId},
                           {"name", StartFunctionName(info.funcId)},
                           {"element", element->GetSceneObject().GetName()},
                           {"open", GameFuncModule::IsFunctionOpen(info.funcId)},
                           {"interactable", button && button->GetInteractable()},
                           {"notice", notice != nullptr ? nlohmann::json(notice->GetSceneObject().GetName())
                                                        : nlohmann::json(nullptr)}});
    }
  }
  return functions;
}

nlohmann::json StartDots(const Platform::Engine::SceneObject& panel) {
  nlohmann::json dots = nlohmann::json::array();
  for (const auto& listener : panel.GetComponentsInChildren<UIRedDotListenerComp>(true)) {
    const Platform::Engine::SceneObject& element = listener->GetSceneObject();
    const auto dot = element.GetTransform().Find("RedDot");
    // Without a child named "RedDot" the lookup is empty and "shown" is false. ActiveSelf is the
    // dot's own flag, whatever its parents' flags are.
    dots.push_back({{"element", element.GetName()},
                    {"types", listener->DotTypes()},
                    {"shown", dot && dot->GetSceneObject().ActiveSelf()}});
  }
  return dots;
}

}  // namespace tolvane
