/*
 * Exposes the battle host, the battle controls and the plays to Lua scripts. One binder function
 * per type lists what scripts may read, write and call, and RegisterBattleFlowLuaTypes hands the
 * binders and the callback types to the registry. Scripts hold neither a control nor the host
 * directly: a control is reached through a ref that checks its life token at each use, and the
 * host is looked up afresh at each call. The hook fields sit in two shared lists, walked once to
 * bind them and again to drop script functions when a script state is replaced.
 */
#include "battle_flow/battle_flow_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "anim/effects/client_effect_comp.h"
#include "base/lang/exceptions.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/verify/battle_report_task.h"
#include "battle_flow/verify/client_report_battle_result.h"
#include "battle_rules/scenes/formation.h"
#include "battle_play/client_editor_mgr.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

// Stores a plain pointer and the control's weak life token, so a ref held by a script does not
// keep the battle alive. The token's one owner is a private member of the control, so it expires
// as the control is destroyed.
BattleControlScriptRef::BattleControlScriptRef(BattleControl& control)
    : mControl(&control), mLife(control.LifeToken()) {}

// The way from a ref to its control. The returned reference carries no check of its own, so the
// bindings call Get again for each access and do not store the result.
BattleControl& BattleControlScriptRef::Get() const {
  // The token has to be tested before mControl is touched: after the control is destroyed the
  // pointer still holds the old address and cannot tell by itself. A stale ref thus ends in an
  // exception and not in a read of freed memory.
  if (mLife.expired()) throw CommonLang::InvalidOperationException("The battle control no longer exists.");
  return *mControl;
}

namespace Platform::Lua {

// Lets bound functions return a plain BattleControl* while the script receives a ref. Each push
// makes a new ref, so two pushes of one control give two ref objects that share the same life
// token.
void Marshal<BattleControl*>::Push(lua_State* L, BattleControl* value) {
  // A null control goes out as an empty shared pointer. The ref's constructor takes a reference
  // and asks it for its token, so it must not run for null.
  detail::PushShared(L, value != nullptr ? std::make_shared<BattleControlScriptRef>(*value)
                                         : std::shared_ptr<BattleControlScriptRef>());
}

// The reverse of Push. An empty ref comes back as null, and any other ref goes through Get, so a
// bound function such as StopBattleUpdate receives either null or a control that still exists.
// Passing a ref to a destroyed control throws here, before the bound function runs.
BattleControl* Marshal<BattleControl*>::Read(lua_State* L, int idx, const ArgContext& ctx) {
  auto ref = Marshal<std::shared_ptr<BattleControlScriptRef>>::Read(L, idx, ctx);
  return ref != nullptr ? &ref->Get() : nullptr;
}

// Asks the same marshaller that Read uses, so both agree on which script values count as a
// control. Get is not called here, so the exception for a destroyed control comes from Read.
int Marshal<BattleControl*>::Match(lua_State* L, int idx) {
  return Marshal<std::shared_ptr<BattleControlScriptRef>>::Match(L, idx);
}

}  // namespace Platform::Lua

namespace {

using CommonLang::Ref;

// The script's BattleMain.Instance: the host of the moment.
struct BattleMainScriptRef {
  // Asks for the instance at every call and keeps no pointer. A script that stores
  // BattleMain.Instance therefore reaches whichever host exists at the moment of the call, and
  // gets an exception while there is none.
  static BattleMain& Host() {
    auto* host = BattleMain::Instance();
    if (host == nullptr) throw CommonLang::InvalidOperationException("There is no battle host.");
    return *host;
  }
};

using ControlRef = BattleControlScriptRef;

// A read-write member of the control, checked at each use.
template <class V>
void ControlField(Platform::Lua::ClassBinder<ControlRef>& b, const std::string& name, V BattleControl::*member) {
  // The lambdas capture only the member pointer and resolve the control on each read or write.
  // Reading returns a copy of the field; writing just assigns it, with no other reaction of the
  // control.
  b.Property(
      name, [member](const ControlRef& r) { return r.Get().*member; },
      [member](ControlRef& r, V value) { r.Get().*member = std::move(value); });
}

// Calls `each(name, member)` for every hook field of a control that
// scripts set here (the views bind the two that take display wrappers).
template <class F>
void FlowLuaEachControlHook(F&& each) {
  using C = BattleControl;
  // Passes member pointers and not values, so the list needs no control and can serve both users:
  // the binder turns each entry into a script property, and FlowLuaForgetScriptHooks applies it to
  // every control it visits. The members differ in type, so `each` must be generic. A hook added
  // here is bound and forgotten alike; one bound elsewhere has to be forgotten separately.
  each("HandlerBattleToFormation", &C::HandlerBattleToFormation);
  each("HandlerBattleToGuard", &C::HandlerBattleToGuard);
  each("HandlerBattleToGotoNext", &C::HandlerBattleToGotoNext);
  each("HandlerBattleIntoNext", &C::HandlerBattleIntoNext);
  each("HandlerBattleOver", &C::HandlerBattleOver);
  each("HandlerOnBattleEntered", &C::HandlerOnBattleEntered);
  each("HandlerOnInitlized", &C::HandlerOnInitlized);
  each("HandlerBattleQuit", &C::HandlerBattleQuit);
  each("HandlerStartUnitFeature", &C::HandlerStartUnitFeature);
  each("HandlerFinishUnitFeature", &C::HandlerFinishUnitFeature);
  each("OnBattleStart", &C::OnBattleStart);
  // Unlike the notifications above, this one returns a value: it takes both sides' remaining hp
  // and a bool and answers with a BattleResultType.
  each("GetBattleResult", &C::GetBattleResult);
}

// Calls `each(name, hook)` for every static hook of the host.
template <class F>
void FlowLuaEachHostHook(F&& each) {
  // The hooks are static, so they are passed as the variables themselves. The receiver must take
  // them by reference, or it would bind or clear a copy and leave the real hook untouched.
  each("CreateLampEffectCompBySkillId", BattleMain::CreateLampEffectCompBySkillId);
  each("BattleMainCreated", BattleMain::BattleMainCreated);
  each("BattleStartedHandler", BattleMain::BattleStartedHandler);
  each("OnClientBattleStartHandler", BattleMain::OnClientBattleStartHandler);
  each("OnShowEnterBattleHandler", BattleMain::OnShowEnterBattleHandler);
}

// The host's hooks and those of the battles it knows drop the functions
// of a script state that is replaced.
void FlowLuaForgetScriptHooks() {
  // Runs before the host is looked up, because the static hooks can hold script functions even
  // when there is no host.
  FlowLuaEachHostHook([](const char*, auto& hook) { Platform::Lua::ForgetScriptHook(hook); });
  const BattleMain* host = BattleMain::Instance();
  if (host == nullptr) return;
  auto forget = [](BattleControl& control) {
    FlowLuaEachControlHook([&control](const char*, auto member) { Platform::Lua::ForgetScriptHook(control.*member); });
    // These three are not in the shared list: the finish callback arrives as an argument when a
    // battle is started, and the two render hooks are bound with the views. They need their own
    // calls to be cleared along with the rest.
    Platform::Lua::ForgetScriptHook(control.OnBattleFinished);
    Platform::Lua::ForgetScriptHook(control.HandlerOnEnterRenderUnit);
    Platform::Lua::ForgetScriptHook(control.HandlerOnEnterRenderSpell);
  };
  // Walks both lists the host offers, so a control found in only one of them is still reached. The
  // first yields plain pointers, the second is taken by reference to avoid copying its elements.
  for (BattleControl* control : host->AllBattles()) forget(*control);
  for (const auto& control : host->StartedBattles()) forget(*control);
}

// The bound type is an empty struct, which is why the lambdas ignore their first argument and go
// through R::Host(). Entries for static members of BattleMain work without a host; those that call
// Host() throw when there is none.
Platform::Lua::ClassBinder<BattleMainScriptRef> BattleMainLuaBinder() {
  using R = BattleMainScriptRef;
  using FormationRef = Ref<HalvoCommon::Formation>;
  using FormationListRef = Ref<BattleControl::FormationList>;
  using StageListRef = Ref<BattleControl::StageSceneList>;
  Platform::Lua::ClassBinder<R> b("BattleMain");
  // Gives an empty pointer when there is no host, so a script can test for one without raising an
  // exception. The ref has no state, so a new one for each read is enough.
  b.StaticProperty("Instance", []() -> std::shared_ptr<R> {
    return BattleMain::Instance() != nullptr ? std::make_shared<R>() : nullptr;
  });
  FlowLuaEachHostHook([&b](const char* name, auto& hook) {
    using Hook = std::remove_reference_t<decltype(hook)>;
    // Capturing the hook by reference is sound only because it is a static variable that outlives
    // the binder. The getter returns a copy of the function, the setter replaces the static
    // itself.
    b.StaticProperty(
        name, [&hook]() { return hook; }, [&hook](Hook value) { hook = std::move(value); });
  });
  b.StaticField("SwitchEffectOpen", &BattleMain::SwitchEffectOpen)
      .StaticField("AspectScale", &BattleMain::AspectScale)
      .StaticField("Height", &BattleMain::Height)
      .StaticProperty("Layer", &BattleMain::Layer)
      .StaticProperty("MapRoot", [] { return BattleMain::MapRoot; }, [](Platform::Engine::Handle<Platform::Engine::SceneObject> o) { BattleMain::MapRoot = o; })
      .StaticProperty("Root", [] { return BattleMain::Root; }, [](Platform::Engine::Handle<Platform::Engine::SceneObject> o) { BattleMain::Root = o; })
      .StaticProperty("Back", [] { return BattleMain::Back; }, [](Platform::Engine::Handle<Platform::Engine::SceneObject> o) { BattleMain::Back = o; })
      .Static("Enabled", &BattleMain::Enabled, {"enable"})
      .Static("Initlized", &BattleMain::Initlized)
      .Static("Preload", &BattleMain::Preload)
      .Static("SetMapCameraRect", &BattleMain::SetMapCameraRect)
      .Static("Destroy", &BattleMain::Destroy)
      .Static("ReportFormationBattleStatistic", &BattleMain::ReportFormationBattleStatistic, {"formation"})
      .StaticProperty("BattleCamera", [] { return BattleMain::BattleCameraComp; })
      .Property("IsShow", [](const R&) { return R::Host().IsShow(); })
      .Property(
          "LuaBattleMain", [](const R&) { return R::Host().LuaBattleMain; },
          [](R&, LuaScript* script) { R::Host().LuaBattleMain = script; })
      .Property(
          "UseParticelsMirror", [](const R&) { return R::Host().UseParticelsMirror; },
          [](R&, bool use) { R::Host().UseParticelsMirror = use; })
      .Property(
          "CurrentShowBattle", [](const R&) { return R::Host().CurrentShowBattle; },
          [](R&, BattleControl* control) { R::Host().CurrentShowBattle = control; })
      .Method(
          "StartBattleAsync",
          [](R&, int32_t funcId, int64_t battleId, int64_t randomSeed, FormationRef left, FormationListRef right,
             StageListRef scenes, BattleControl::BattleFinished finishCallback,
             BattleControl::DelegateControlGetBattleResult getBattleResult, int64_t startTime, bool showUI,
             float timeScale, bool showSkip, CommonLang::Str showTitle, bool showBack,
             BattleControl::Handler visibleCallback, bool isLocalBattle, bool showExitUI, bool isReplay) {
            // The name list after the lambda has to follow its parameters one for one, 18 of each.
            // Neighbours of the same type, such as battleId and randomSeed (both int64_t) or
            // showExitUI and isReplay (both bool), would swap without a compile error. The
            // callbacks arrive by value and are moved on, which spares a copy of each function.
            R::Host().StartBattleAsync(funcId, battleId, randomSeed, left, right, scenes, std::move(finishCallback),
                                       std::move(getBattleResult), startTime, showUI, timeScale, showSkip,
                                       showTitle, showBack, std::move(visibleCallback), isLocalBattle, showExitUI,
                                       isReplay);
          },
          {"funcId", "battleId", "randomSeed", "left", "right", "scenes", "finishCallback", "getBattleResult",
           "startTime", "showUI", "timeScale", "showSkip", "ShowTitle", "showBack", "visibleCallback",
           "isLocalBattle", "showExitUI", "isReplay"})
      .Method(
          "StartTestLocalBattle",
          [](R&, int32_t funcId, int64_t randomSeed, FormationRef home, FormationListRef visit, StageListRef scenes) {
            return R::Host().StartTestLocalBattle(funcId, randomSeed, home, visit, scenes);
          },
          {"funcId", "randomSeed", "home", "visit", "scenes"})
      .Method("GetBattle", [](R&, int64_t battleId) { return R::Host().GetBattle(battleId); }, {"battleId"})
      .Method("StartBattleUpdate", [](R&, BattleControl* control) { R::Host().StartBattleUpdate(control); },
              {"control"})
      .Method("StopBattleUpdate", [](R&, BattleControl* control) { R::Host().StopBattleUpdate(control); },
              {"control"})
      .Method("RemoveBattle", [](R&, int32_t funcID) { R::Host().RemoveBattle(funcID); }, {"funcID"})
      .Method("RemoveBattleControl", [](R&, BattleControl* control) { R::Host().RemoveBattleControl(control); },
              {"control"})
      .Method(
          "ReplayBattle",
          [](R&, int64_t teamID, int64_t funcID, bool showSkip, bool showBack) {
            // funcID is int64_t here and in ReplayBattle_ShowBack, while the start calls and
            // RemoveBattle take int32_t. Narrowing it would cut large values before the host sees
            // them.
            R::Host().ReplayBattle(teamID, funcID, showSkip, showBack);
          },
          {"teamID", "funcID", "showSkip", "showBack"})
      .Method(
          "ReplayBattle_ShowBack",
          [](R&, int64_t teamID, int64_t funcID, bool showBack) {
            R::Host().ReplayBattle_ShowBack(teamID, funcID, showBack);
          },
          {"teamID", "funcID", "showBack"})
      .Method("ExitBattle", [](R&) { R::Host().ExitBattle(); })
      .Method("QuitBattle", [](R&, bool isSkipBattle) { R::Host().QuitBattle(isSkipBattle); }, {"isSkipBattle"})
      .Method("CloseAllRunningBattle", [](R&) { R::Host().CloseAllRunningBattle(); })
      .Method("Enable", [](R&) { R::Host().Enable(); })
      .Method("Disable", [](R&) { R::Host().Disable(); })
      .Static("LoadEditorFilesByFormation",
              [](FormationRef formation) {
                // With no loader set the call does nothing, since an empty hook cannot be called.
                // Scripts can run this loader but not set it, as it is absent from the host hook
                // list.
                if (BattleMain::LoadEditorFilesByFormation) BattleMain::LoadEditorFilesByFormation(formation);
              },
              {"formation"})
      .Method("SendBattleResult",
              [](R&, int64_t battleId, Ref<ClientReportBattleResult> reportResult, int64_t teamUnitId) {
                // Bound as a method, so scripts call it on Instance, but it goes to a static
                // function and skips Host(). A script holding an older instance can thus still
                // send a result when no host exists.
                BattleMain::SendBattleResult(battleId, reportResult, teamUnitId);
              },
              {"battleId", "reportResult", "teamUnitId"})
      .Method("AppendBattleReportTask",
              [](R&, Ref<BattleReportTask> task) { R::Host().AppendBattleReportTask(task); }, {"task"})
      .Method("StopAllRunningBattleReport", [](R&) { R::Host().StopAllRunningBattleReport(); })
      .Method(
          "StartBattleReport",
          [](R&, int32_t funcID, int64_t battleId, int64_t randomSeed, FormationRef left, FormationListRef right,
             StageListRef scenes, BattleMain::ReportBattleFinish finishCallback) {
            // The callback here is a ReportBattleFinish, not the BattleFinished that
            // StartBattleAsync takes.
            R::Host().StartBattleReport(funcID, battleId, randomSeed, left, right, scenes, std::move(finishCallback));
          },
          {"funcID", "battleId", "randomSeed", "left", "right", "scenes", "finishCallback"});
  return b;
}

Platform::Lua::ClassBinder<ControlRef> BattleControlLuaBinder() {
  using R = ControlRef;
  using C = BattleControl;
  Platform::Lua::ClassBinder<R> b("BattleControl");
  // Binds every entry of the shared hook list as a read-write property. Each member has its own
  // type, so ControlField is instantiated per hook type through the generic lambda.
  FlowLuaEachControlHook([&b](const char* name, auto member) { ControlField(b, name, member); });
  ControlField(b, "IsReplay", &C::IsReplay);
  ControlField(b, "IsInBackGround", &C::IsInBackGround);
  // Setting this from a script only stores the flag. Stopping a battle goes through methods such
  // as StopBattle or BattleQuit.
  ControlField(b, "IsOver", &C::IsOver);
  // Not the same as the Visible property below: this one is the plain public field, while Visible
  // goes through the accessor pair, whose getter reads the private isVisible. Writing one does not
  // by itself write the other.
  ControlField(b, "visible", &C::visible);
  // Zero means no time limit: after TotalTime = 0, IsInfiniteDuration returns true. The
  // SetTotalTime method writes the same field.
  ControlField(b, "TotalTime", &C::TotalTime);
  // IsAlive asks the ref and not the control, so a script can test a kept ref before using it; the
  // other properties go through Get and throw once the control is gone. A property given no setter
  // is read-only, so TimeScale is changed through SetTimeScale. Progress starts at -1.
  // AddBattleOver returns a token, counted from 1, which the script must keep if it wants to call
  // RemoveBattleOver later.
  b.Property("IsAlive", [](const R& r) { return r.IsAlive(); })
      .Property("BattleID", [](const R& r) { return r.Get().BattleID; })
      .Property("FuncID", [](const R& r) { return r.Get().FuncID; })
      .Property("StartTime", [](const R& r) { return r.Get().StartTime; })
      .Property("Key", [](const R& r) { return r.Get().Key(); })
      .Property("Progress", [](const R& r) { return r.Get().Progress; })
      .Property("IsBattleStart", [](const R& r) { return r.Get().IsBattleStart; })
      .Property("ResultType", [](const R& r) { return r.Get().ResultType; })
      .Property("ReportMD5", [](const R& r) { return r.Get().ReportMD5; })
      .Property("BattlePlay", [](const R& r) { return r.Get().BattlePlay; })
      .Property("LeftFormation", [](const R& r) { return r.Get().LeftFormation; })
      .Property("RightFormations", [](const R& r) { return r.Get().RightFormations; })
      .Property("TimeScale", [](const R& r) { return r.Get().TimeScale(); })
      .Property(
          "Pause", [](const R& r) { return r.Get().Pause(); }, [](R& r, bool pause) { r.Get().Pause(pause); })
      .Property(
          "Visible", [](const R& r) { return r.Get().Visible(); }, [](R& r, bool v) { r.Get().Visible(v); })
      .Property(
          "IsInitlized", [](const R& r) { return r.Get().IsInitlized(); },
          [](R& r, bool v) { r.Get().IsInitlized(v); })
      .Method("SetTimeScale", [](R& r, float ts) { r.Get().SetTimeScale(ts); }, {"ts"})
      .Method("StartUnitFeatureSkillTimeScale", [](R& r, float ts) { r.Get().StartUnitFeatureSkillTimeScale(ts); },
              {"timeScale"})
      .Method("FinishUnitFeatureSkillTimeSale", [](R& r) { r.Get().FinishUnitFeatureSkillTimeSale(); })
      .Method("PauseBattle", [](R& r, bool isPause) { r.Get().PauseBattle(isPause); }, {"isPause"})
      .Method("SetTotalTime", [](R& r, int32_t totalTime) { r.Get().SetTotalTime(totalTime); }, {"totalTime"})
      .Method("StartPlay", [](R& r) { r.Get().StartPlay(); })
      .Method("ReplayBattle", [](R& r) { r.Get().ReplayBattle(); })
      .Method("StopBattle", [](R& r) { r.Get().StopBattle(); })
      .Method("BattleQuit", [](R& r, bool isSkipBattle) { r.Get().BattleQuit(isSkipBattle); }, {"isSkipBattle"})
      .Method("BattleQuitInBackground", [](R& r) { r.Get().BattleQuitInBackground(); })
      .Method("BattleFinish", [](R& r) { r.Get().BattleFinish(); })
      .Method("ExitBattle", [](R& r) { r.Get().ExitBattle(); })
      .Method("ResumeBattle", [](R& r) { r.Get().ResumeBattle(); })
      .Method("PassSEC", [](R& r) { return r.Get().PassSEC(); })
      .Method("CD", [](R& r) { return r.Get().CD(); })
      .Method("IsInfiniteDuration", [](R& r) { return r.Get().IsInfiniteDuration(); })
      .Method("VisitFormationLength", [](R& r) { return r.Get().VisitFormationLength(); })
      .Method("GetVisitFormationOrder", [](R& r, int32_t index) { return r.Get().GetVisitFormationOrder(index); },
              {"index"})
      .Method("GetEndlessStartWaveCount", [](R& r) { return r.Get().GetEndlessStartWaveCount(); })
      .Method("GetEndlessMaxWaveCount", [](R& r) { return r.Get().GetEndlessMaxWaveCount(); })
      .Method("ToWordReportString", [](R& r) { return r.Get().ToWordReportString(); })
      .Method("AddBattleOver", [](R& r, BattleControl::Handler h) { return r.Get().AddBattleOver(std::move(h)); },
              {"handler"})
      .Method("RemoveBattleOver", [](R& r, int64_t token) { r.Get().RemoveBattleOver(token); }, {"token"})
      .Static("FormationBattleStatistic", &BattleControl::FormationBattleStatistic, {"formation"})
      .Constant("IntervalMS", BattleControl::IntervalMS);
  return b;
}

Platform::Lua::ClassBinder<BattlePlay> BattlePlayLuaBinder() {
  using M = BattlePlay;
  // Binds BattlePlay itself, with no checking ref in between. The control's BattlePlay property
  // hands out its shared pointer, so a play a script holds stays a valid object even after the
  // control lets go of it.
  Platform::Lua::ClassBinder<M> b("BattlePlay");
  // Argument names are given only for methods that take arguments. The properties have no setters,
  // so scripts change a play through methods such as SetTimeScale or PauseRunning.
  b.Method("WaitFormate", &M::WaitFormate)
      .Method("StartPlay", &M::StartPlay)
      .Method("SetVisible", &M::SetVisible, {"visible"})
      .Method("SetTimeScale", &M::SetTimeScale, {"timeScale"})
      .Method("PauseRunning", &M::PauseRunning, {"pause"})
      .Method("GetReportMd5", &M::GetReportMd5)
      .Method("GetResult", &M::GetResult)
      .Method("GetRandomSeedStr", &M::GetRandomSeedStr)
      .Method("GetOurFormation", &M::GetOurFormation)
      .Method("GetEnemyFormation", &M::GetEnemyFormation)
      .Method("GetStatisiticString", &M::GetStatisiticString)
      .Method("GetRenderSpellPassMS", &M::GetRenderSpellPassMS, {"spellId"})
      .Method("PassSEC", &M::PassSEC)
      .Method("ServerTimeMS", &M::ServerTimeMS)
      .Method("GetTotalHomeKillCount", &M::GetTotalHomeKillCount)
      .Property("HomeKillCount", &M::HomeKillCount)
      .Property("VisitKillCount", &M::VisitKillCount)
      .Property("CurrentVisitIndex", &M::CurrentVisitIndex)
      .Property("PassVisitFormationIndex", &M::PassVisitFormationIndex)
      .Property("BattleMS", &M::BattleMS)
      .Property("Frame", &M::Frame)
      .Property("IsTimeOut", &M::IsTimeOut)
      .Property("IsReady", &M::IsReady)
      .Property("IsRunning", &M::IsRunning)
      .Property("BattleVisible", &M::BattleVisible)
      .Property("SceneType", &M::SceneType)
      .Property("State", &M::State)
      .Property("BattleControl", [](const M& m) { return m.GetBattleControl(); })
      .Constant("BattleSceneType_Normal", M::BattleSceneType_Normal)
      .Constant("BattleSceneType_Map", M::BattleSceneType_Map);
  return b;
}

}  // namespace

void RegisterBattleFlowLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so registering the types again, for another
  // registry, does not add the clearing callback a second time. The token is not used afterwards:
  // nothing here removes the callback.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&FlowLuaForgetScriptHooks);
  // Full names as the game names them; scripts reach them as globals.
  registry.AddBinder("Game.Battle.BattleMain", "", &BattleMainLuaBinder);
  registry.AddBinder("BattleControl", &BattleControlLuaBinder);
  registry.AddBinder("BattlePlay", &BattlePlayLuaBinder);
  using C = BattleControl;
  // Prefix of the registered callback names, for example
  // "Game.Battle.BattleControl::BattleFinished".
  const std::string control = "Game.Battle.BattleControl::";
  registry.AddHook<C::BattleFinished>(control + "BattleFinished");
  // This type and seven of those below are aliases of the same std::function<void()>, so C++
  // cannot tell them apart and the template argument alone does not identify the hook. The name
  // string is what distinguishes them and must be right on each line.
  registry.AddHook<C::OnBattleToFormationHandler>(control + "OnBattleToFormationHandler");
  registry.AddHook<C::OnBattleToGuardHandler>(control + "OnBattleToGuardHandler");
  // Takes the int32_t progress, as does OnBattleToIntoNextHandler; these two are also one and the
  // same C++ type.
  registry.AddHook<C::OnBattleToGotoNextHandler>(control + "OnBattleToGotoNextHandler");
  registry.AddHook<C::OnBattleToIntoNextHandler>(control + "OnBattleToIntoNextHandler");
  registry.AddHook<C::OnBattleOverHandler>(control + "OnBattleOverHandler");
  registry.AddHook<C::OnBattleEnteredHandler>(control + "OnBattleEnteredHandler");
  registry.AddHook<C::OnInitlizedHandler>(control + "OnInitlizedHandler");
  registry.AddHook<C::OnStartUnitFeatureHandler>(control + "OnStartUnitFeatureHandler");
  registry.AddHook<C::OnFinishUnitFeatureHandler>(control + "OnFinishUnitFeatureHandler");
  registry.AddHook<C::OnBattleQuitHandler>(control + "OnBattleQuitHandler");
  using H = BattleMain;
  // The host's callback types get their own prefix, so their names cannot collide with those of
  // the control.
  const std::string host = "Game.Battle.BattleMain::";
  registry.AddHook<H::ReportBattleFinish>(host + "ReportBattleFinish");
  registry.AddHook<H::HandlerBattleStarted>(host + "HandlerBattleStarted");
  registry.AddHook<H::HandlerCreateLampEffectCompBySkillId>(host + "HandlerCreateLampEffectCompBySkillId");
  registry.AddHook<H::HandlerBattleMainCreated>(host + "HandlerBattleMainCreated");
  registry.AddHook<H::HandlerOnClientBattleStart>(host + "HandlerOnClientBattleStart");
  registry.AddHook<H::HandlerShowEnterBattle>(host + "HandlerShowEnterBattle");
}
