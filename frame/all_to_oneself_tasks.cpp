/*
 * Builds the pop-up tasks and carries each from creation to the release of its parameter. A
 * creator joins a task to its parameter, with a shared reference one way and a weak one back. Play
 * records the queue and enters the kind's OnPlay, which runs a hook from the parameter, opens the
 * upgrade panel or, for the VIP kind, does nothing more. PlayFinished and Stop both end in
 * DropParam, so they can follow one another without disposing a parameter twice. Script values go
 * into Lua tables of the application's environment, which is looked up at each use.
 */
#include "frame/all_to_oneself_tasks.h"

#include <utility>

#include <lua.hpp>

#include "base/lang/exceptions.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_app.h"
#include "frame/lua_env_manager.h"
#include "frame/ports/map_port.h"
#include "frame/ports/ui_shell_port.h"
#include "frame/ports/ui_tools_port.h"
#include "game_utils/fun.h"
#include "game_utils/string_builder_pool.h"
#include "platform/lua/app_lua_state.h"

namespace {

using Platform::Lua::LuaRef;

Platform::Lua::AppLuaState& AllToOneselfLuaEnv() {
  GameApp* app = GameApp::Instance();
  LuaEnvManager* env = app != nullptr ? app->GetLuaEnvManager() : nullptr;
  if (env == nullptr || env->IsDisposed())
    throw CommonLang::InvalidOperationException(
        "No Lua environment to hold the task's parameters.");
  return env->LuaEnv();
}

// table[key] = value, the table made on first use.
void AllToOneselfSetEntry(LuaRef& table, std::string_view key, const LuaRef& value) {
  // This call comes first because it throws when the application or its Lua manager is absent; the
  // table creation below uses both without a test of its own.
  Platform::Lua::AppLuaState& env = AllToOneselfLuaEnv();
  if (table.IsEmpty()) {
    GameApp* app = GameApp::Instance();
    table = app->GetLuaEnvManager()->CreateLuaTable();
  }
  env.SetField(table, key, [&value](lua_State* L) {
    // An empty reference is written as nil, which in Lua removes the key. The callback leaves one
    // value on the stack on each normal path.
    if (value.IsEmpty()) {
      lua_pushnil(L);
      return;
    }
    // Push works on the stack of the value's own state and returns that state. When it is not L,
    // the value is popped there first, so the other stack is balanced before the throw.
    lua_State* from = value.Push();
    if (from != L) {
      lua_pop(from, 1);
      throw CommonLang::ArgumentException("The value belongs to another Lua state.", "value");
    }
  });
}

// The value as the parameter record shows it: booleans "True"/"False",
// nil as nothing.
std::string AllToOneselfValueText(const LuaRef& value) {
  // Tested before the environment is fetched, so an empty value gives empty text even without one.
  if (value.IsEmpty()) return {};
  Platform::Lua::AppLuaState& env = AllToOneselfLuaEnv();
  const std::string kind = env.TypeName(value);
  if (kind == "nil") return {};
  if (kind == "boolean") return env.ToText(value) == "true" ? "True" : "False";
  return env.ToText(value);
}

// The parameter's can-play answer; true without the parameter or hook.
// A copy of a hook runs: the call may dispose the parameter holding it.
template <class Param, class Kind>
bool AllToOneselfAsk(const std::shared_ptr<Param> param, const std::shared_ptr<Kind>& task) {
  // The parameter is taken by value, so it outlives the hook even if the hook ends the task and
  // the task lets go of it.
  if (param == nullptr || !param->HandlerTryCanPlay) return true;
  const auto hook = param->HandlerTryCanPlay;
  return hook(task);
}

// Runs the parameter's hook with the task; false when there is no
// parameter or hook.
template <class Param, class Hook, class Kind>
bool AllToOneselfRun(const std::shared_ptr<Param> param, Hook Param::*member,
                     const std::shared_ptr<Kind>& task) {
  // The hook is chosen by member pointer, so one helper serves both play and stop. The result
  // tells only whether a hook was there, not how it went: a caller that needs a presentation acts
  // on false.
  if (param == nullptr || !((*param).*member)) return false;
  const Hook hook = (*param).*member;
  hook(task);
  return true;
}

// A new task holding `param`, which links back to it.
template <class Kind, class Param>
std::shared_ptr<Kind> AllToOneselfLink(const std::shared_ptr<Param>& param, const char* paramName,
                                       std::shared_ptr<Param> Kind::*slot,
                                       void (Param::*linkBack)(const std::shared_ptr<Kind>&)) {
  if (param == nullptr) throw CommonLang::ArgumentNullException(paramName);
  // The task must be made by make_shared: Self and PlayFinished get their own reference from it.
  // Linking one parameter to a second task moves its weak link to the newer task, while the older
  // one still shares the parameter.
  auto task = std::make_shared<Kind>();
  (*task).*slot = param;
  ((*param).*linkBack)(task);
  return task;
}

}  // namespace

std::string_view AllToOneselfBoolText(bool value) {
  return value ? "True" : "False";
}

bool AllToOneselfMainScreenFree() {
  return MapPort::Get()->MapCameraEnabled() && GetUiShell()->OnpenOnelyMainUI();
}

// ---- Shared rules ----

void AllToOneselfTaskBase::Play(GameAllToOneselfManager& queue) {
  // Both fields are set before OnPlay because a presentation may end inside it. FinishUnplayable,
  // for one, calls PlayFinished there, which needs the queue to report to; setting them afterwards
  // would mark an ended task as playing.
  manager = &queue;
  mIsPlaying = true;
  OnPlay();
}

void AllToOneselfTaskBase::Stop() {
  // The stop hook lives in the parameter, so it has to run before DropParam. The queue is
  // forgotten without being told, and a later PlayFinished finds no manager and reports nothing.
  OnStop();
  isValid = false;
  mIsPlaying = false;
  manager = nullptr;
  DropParam();
}

void AllToOneselfTaskBase::PlayFinished() {
  // The queue may hold the last reference.
  const std::shared_ptr<AllToOneselfTaskBase> keep = weak_from_this().lock();
  // The flags change before the queue is told, so the queue already sees an ended task. The
  // exchange clears the manager before the call, so a nested or repeated PlayFinished does not
  // report a second time.
  isValid = false;
  mIsPlaying = false;
  if (GameAllToOneselfManager* queue = std::exchange(manager, nullptr))
    queue->TaskPlayFinished(this);
  // Dropped after the queue's call, so the text form still shows the parameter's values while the
  // queue handles the end. This also touches the task after the queue may have released it, which
  // is why the reference above is held.
  DropParam();
}

void AllToOneselfTaskBase::FinishUnplayable(std::string_view why) {
  // Logged before finishing, since ToString reads the parameter that PlayFinished drops.
  Fun::LogErr("AllToOneselfTask cannot play, ", why, ": ", ToString());
  PlayFinished();
}

// ---- Guide ----

void GameGuideParam::Dispose() {
  HandlerTryCanPlay = nullptr;
  GuideConfigId = 0;
  GuideFuncId = 0;
}

std::shared_ptr<GameGuideParam> AllToOneselfTaskGameGuide::CreateGameGuideParam() {
  return std::make_shared<GameGuideParam>();
}

std::shared_ptr<AllToOneselfTaskGameGuide>
AllToOneselfTaskGameGuide::CreateAllToOneselfTaskGameGuide(
    const std::shared_ptr<GameGuideParam>& param) {
  return AllToOneselfLink(param, "param", &AllToOneselfTaskGameGuide::GuideParam,
                          &GameGuideParam::SetGuideTask);
}

bool AllToOneselfTaskGameGuide::TryCanPlay() {
  return AllToOneselfAsk(GuideParam, Self<AllToOneselfTaskGameGuide>());
}

void AllToOneselfTaskGameGuide::OnPlay() {
  // A hook that returns does not end the task: it stays playing until PlayFinished or Stop is
  // called.
  if (!AllToOneselfRun(GuideParam, &GameGuideParam::HandlerPlayTask,
                       Self<AllToOneselfTaskGameGuide>()))
    FinishUnplayable("no play hook");
}

void AllToOneselfTaskGameGuide::OnStop() {
  // The result is ignored because a guide without a stop hook is an ordinary case.
  AllToOneselfRun(GuideParam, &GameGuideParam::HandlerStopTask, Self<AllToOneselfTaskGameGuide>());
}

void AllToOneselfTaskGameGuide::DropParam() {
  // The member is emptied before Dispose runs, so a second call finds null and does nothing. The
  // other kinds with a parameter follow the same pattern.
  if (const std::shared_ptr<GameGuideParam> param = std::exchange(GuideParam, nullptr))
    param->Dispose();
}

std::string AllToOneselfTaskGameGuide::ToString() const {
  // With ids 12 and 3 a playing task reads "TaskGameGuide GuideConfigId = 12 GuideFuncId = 3
  // IsPlaying = True"; once the parameter is dropped, both ids are blank rather than 0.
  const std::string configId =
      GuideParam != nullptr ? std::to_string(GuideParam->GuideConfigId) : "";
  const std::string funcId = GuideParam != nullptr ? std::to_string(GuideParam->GuideFuncId) : "";
  return "TaskGameGuide GuideConfigId = " + configId + " GuideFuncId = " + funcId +
         " IsPlaying = " + std::string(AllToOneselfBoolText(mIsPlaying));
}

// ---- Upgrade ----

void AGameUpgradeParam::Dispose() {
  mUpgradeTask.reset();
}

void AGameUpgradeParam::PlayFinish() {
  // The lock keeps the task alive through the call. PlayFinished may release the last reference to
  // this parameter, so nothing here may read its members afterwards.
  if (const std::shared_ptr<AllToOneselfTaskGameUpgrade> task = mUpgradeTask.lock())
    task->PlayFinished();
}

void GameUpgradeParam_Lua::SetParam(std::string_view key, const LuaRef& value) {
  AllToOneselfSetEntry(table, key, value);
}

void GameUpgradeParam_Lua::Dispose() {
  AGameUpgradeParam::Dispose();
  // An empty reference is what SetParam takes as "no table yet", so a later SetParam would start a
  // fresh table.
  table = LuaRef();
}

// Expects a parameter that is not null; each creator makes one or checks it first. The back link
// is set before the move, which leaves `param` null.
std::shared_ptr<AllToOneselfTaskGameUpgrade> AllToOneselfTaskGameUpgrade::Link(
    std::shared_ptr<AGameUpgradeParam> param) {
  auto task = std::make_shared<AllToOneselfTaskGameUpgrade>();
  param->SetUpgradeTask(task);
  task->UpgradeParam = std::move(param);
  return task;
}

std::shared_ptr<AllToOneselfTaskGameUpgrade>
AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByPlayerLevel(
    int32_t lastPlayerLv, int32_t currentPlayerLv) {
  auto param = std::make_shared<GameUpgradeParam_PlayerLv>();
  param->lastPlayerLv = lastPlayerLv;
  param->currentPlayerLv = currentPlayerLv;
  return Link(std::move(param));
}

std::shared_ptr<AllToOneselfTaskGameUpgrade>
AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByBuildingLv(
    int32_t buildingUpgradeCfgId) {
  auto param = std::make_shared<GameUpgradeParam_BuildingLv>();
  param->buildingUpgradeCfgId = buildingUpgradeCfgId;
  return Link(std::move(param));
}

std::shared_ptr<AllToOneselfTaskGameUpgrade>
AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByHomeLv(int32_t currentHomeLv) {
  auto param = std::make_shared<GameUpgradeParam_HomeLv>();
  param->currentHomeLv = currentHomeLv;
  return Link(std::move(param));
}

std::shared_ptr<AllToOneselfTaskGameUpgrade>
AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByFuncOpen(
    const std::shared_ptr<std::vector<int32_t>>& openFuncList) {
  // Nothing opened means no task, so callers must be ready for null here, unlike with the other
  // creators.
  if (openFuncList == nullptr || openFuncList->empty()) return nullptr;
  return Link(CreateFuncOpenParam(openFuncList));
}

std::shared_ptr<AllToOneselfTaskGameUpgrade>
AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByLua(
    const std::shared_ptr<GameUpgradeParam_Lua>& upgradeParam) {
  if (upgradeParam == nullptr) throw CommonLang::ArgumentNullException("upgradeParam");
  return Link(upgradeParam);
}

std::shared_ptr<GameUpgradeParam_FuncOpen> AllToOneselfTaskGameUpgrade::CreateFuncOpenParam(
    const std::shared_ptr<std::vector<int32_t>>& openFuncList) {
  auto param = std::make_shared<GameUpgradeParam_FuncOpen>();
  // The ids are copied, so later changes to the caller's list do not reach the panel. The new list
  // is empty rather than null when there was no input.
  param->openFuncs = openFuncList != nullptr ? std::make_shared<std::vector<int32_t>>(*openFuncList)
                                             : std::make_shared<std::vector<int32_t>>();
  return param;
}

bool AllToOneselfTaskGameUpgrade::TryCanPlay() {
  return AllToOneselfMainScreenFree();
}

void AllToOneselfTaskGameUpgrade::OnPlay() {
  const std::shared_ptr<IUIToolsPort> tools = UIToolsPort::Get();
  if (!tools->HasShowUpgradePanel()) {
    FinishUnplayable("no upgrade panel");
    // The return matters: finishing has already dropped UpgradeParam, so going on would hand the
    // panel a null parameter.
    return;
  }
  tools->ShowUpgradePanel(UpgradeParam);
}

void AllToOneselfTaskGameUpgrade::DropParam() {
  if (const std::shared_ptr<AGameUpgradeParam> param = std::exchange(UpgradeParam, nullptr))
    param->Dispose();
}

std::string AllToOneselfTaskGameUpgrade::ToString() const {
  // A player-level task shows "type = PlayerUpgrade"; a script-filled one has a null type and
  // shows nothing, as does a task whose parameter is gone.
  const std::string kind =
      UpgradeParam != nullptr && !UpgradeParam->type.IsNull() ? UpgradeParam->type.str() : "";
  return "TaskGameUpgrade type = " + kind +
         " IsPlaying = " + std::string(AllToOneselfBoolText(mIsPlaying));
}

// ---- Stage cut-scene ----

void StageCGParam::SetParam(std::string_view key, const LuaRef& value) {
  AllToOneselfSetEntry(table, key, value);
}

void StageCGParam::Dispose() {
  // This may run from inside one of these hooks, when the hook finishes its task. Clearing them is
  // possible because the copy made by the caller is the one running.
  HandlerTryCanPlay = nullptr;
  HandlerPlayTask = nullptr;
  table = LuaRef();
}

std::shared_ptr<StageCGParam> AllToOneselfTaskStageCG::CreateStageCGParam() {
  return std::make_shared<StageCGParam>();
}

std::shared_ptr<AllToOneselfTaskStageCG> AllToOneselfTaskStageCG::CreateAllToOneselfTaskStageCG(
    const std::shared_ptr<StageCGParam>& cgParam) {
  return AllToOneselfLink(cgParam, "cgParam", &AllToOneselfTaskStageCG::CGParam,
                          &StageCGParam::SetTaskStageCG);
}

bool AllToOneselfTaskStageCG::TryCanPlay() {
  return AllToOneselfAsk(CGParam, Self<AllToOneselfTaskStageCG>());
}

void AllToOneselfTaskStageCG::OnPlay() {
  if (!AllToOneselfRun(CGParam, &StageCGParam::HandlerPlayTask, Self<AllToOneselfTaskStageCG>()))
    FinishUnplayable("no play hook");
}

void AllToOneselfTaskStageCG::DropParam() {
  if (const std::shared_ptr<StageCGParam> param = std::exchange(CGParam, nullptr)) param->Dispose();
}

std::string AllToOneselfTaskStageCG::ToString() const {
  return "TaskStageCG  IsPlaying = " + std::string(AllToOneselfBoolText(mIsPlaying));
}

// ---- Custom ----

UserCustomParam::~UserCustomParam() {
  // Covers a parameter that is destroyed without Dispose, such as one never given to a task. After
  // Dispose the builder is null and is not returned twice.
  if (sb != nullptr) StringBuilderPool::Instance().Put(std::move(sb));
}

void UserCustomParam::SetParam(std::string_view key, const LuaRef& value) {
  const std::string text = AllToOneselfValueText(value);
  // The table is written before the record, so a value refused with an exception leaves the record
  // unchanged.
  AllToOneselfSetEntry(table, key, value);
  if (sb == nullptr) sb = StringBuilderPool::Instance().Get();
  // The record only grows. Setting "a" to true and then false leaves false in the table, but the
  // record reads " key = a value = True key = a value = False".
  sb->append(" key = ").append(key).append(" value = ").append(text);
}

void UserCustomParam::Dispose() {
  HandlerTryCanPlay = nullptr;
  HandlerPlayTask = nullptr;
  table = LuaRef();
  if (sb != nullptr) StringBuilderPool::Instance().Put(std::exchange(sb, nullptr));
}

std::shared_ptr<UserCustomParam> AllToOneselfTaskUserCustom::CreateUserCustomParam() {
  return std::make_shared<UserCustomParam>();
}

std::shared_ptr<AllToOneselfTaskUserCustom>
AllToOneselfTaskUserCustom::CreateAllToOneselfTaskUserCustom(
    const std::shared_ptr<UserCustomParam>& param) {
  return AllToOneselfLink(param, "param", &AllToOneselfTaskUserCustom::Param,
                          &UserCustomParam::SetTaskUserCustom);
}

bool AllToOneselfTaskUserCustom::TryCanPlay() {
  return AllToOneselfAsk(Param, Self<AllToOneselfTaskUserCustom>());
}

void AllToOneselfTaskUserCustom::OnPlay() {
  // Unlike the guide and the stage cut-scene, a missing hook writes no error line here.
  if (!AllToOneselfRun(Param, &UserCustomParam::HandlerPlayTask,
                       Self<AllToOneselfTaskUserCustom>()))
    PlayFinished();
}

void AllToOneselfTaskUserCustom::DropParam() {
  if (const std::shared_ptr<UserCustomParam> param = std::exchange(Param, nullptr))
    param->Dispose();
}

std::string AllToOneselfTaskUserCustom::ToString() const {
  // The record is null until the first SetParam, so a parameter without values gives empty text
  // here.
  const std::string record = Param != nullptr && Param->Record() != nullptr ? *Param->Record() : "";
  return "TaskUserCustom  " + record +
         " IsPlaying = " + std::string(AllToOneselfBoolText(mIsPlaying));
}

// ---- VIP ----

std::string AllToOneselfTaskVipUpgrade::ToString() const {
  return "TaskVipUpgrade  IsPlaying = " + std::string(AllToOneselfBoolText(mIsPlaying));
}
