/*
 * Describes the game module classes, their manager and two listener components to Lua. Each binder
 * function builds a fresh ClassBinder with the names and accessors scripts see, and
 * RegisterGameModuleLuaTypes hands these functions to the registry along with the names of several
 * hook types. Because script functions end up stored in native hooks, the same call also gives
 * LuaEnvManager a routine that lets go of them. A new module or manager hook that scripts can set
 * therefore needs its place in ModuleLuaForgetScriptHooks too.
 */
#include "frame/game_module_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "frame/function_enum.h"
#include "frame/game_func_module.h"
#include "frame/game_module.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "frame/lua_env_manager.h"
#include "frame/ui_func_listener_comp.h"
#include "frame/ui_red_dot_listener_comp.h"
#include "game_utils/ports/data_tools.h"
#include "platform/engine/transform.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

// A class-wide hook read through `get` and installed through `set`.
template <class Hook, class Get, class Set>
void ModuleLuaForgetStaticScript(Get get, Set set) {
  // Works on a copy, since a getter need not give write access to the stored hook. If the copy is
  // empty after ForgetScriptHook, `set` uninstalls the stored one; a hook that stays filled
  // remains installed. Hook appears in the body alone and cannot be deduced, so callers have to
  // name it.
  Hook hook = get();
  Platform::Lua::ForgetScriptHook(hook);
  if (!hook) set(nullptr);
}

void ModuleLuaForgetScriptHooks() {
  ModuleLuaForgetStaticScript<GameRedDotModule::RedDotStartHandler>(
      &GameRedDotModule::StartHandler, &GameRedDotModule::RegistHandler);
  // The type and notice hooks are both std::function<int32_t(int32_t)>, so the compiler would
  // accept the getter of one with the setter of the other; each pair has to be matched by hand.
  // Once uninstalled, asking GameFuncModule for either answer throws until a hook is installed
  // again.
  ModuleLuaForgetStaticScript<GameFuncModule::GetFunctionNotOpenTypeHandler>(
      &GameFuncModule::NotOpenTypeHook, &GameFuncModule::RegistGetFunctionNotOpenTypeHandler);
  ModuleLuaForgetStaticScript<GameFuncModule::GetFunctionNotOpenNoticeHandler>(
      &GameFuncModule::NotOpenNoticeHook, &GameFuncModule::RegistGetFunctionNotOpenNoticeHandler);
  // Without this hook GameFuncModule::IsFunctionOpen answers false, so every function counts as
  // closed until another is installed.
  ModuleLuaForgetStaticScript<DataTools::IsFunctionOpenHandler>(&DataTools::IsFunctionOpen,
                                                                 &DataTools::RegistIsFunctionOpenHandler);
  // These hooks are public fields of live objects, so they are cleared in place, and just when the
  // manager exists. The function module is checked on its own, as a manager can be there without
  // it.
  if (GameModuleMgr* mgr = GameModuleMgr::Instance()) {
    if (const auto funcModule = mgr->GameFuncModule())
      Platform::Lua::ForgetScriptHook(funcModule->OnOpenListener);
    Platform::Lua::ForgetScriptHook(mgr->HandlerOnEnterGame);
    Platform::Lua::ForgetScriptHook(mgr->HandlerOnOuterGame);
    Platform::Lua::ForgetScriptHook(mgr->ModuleMapInitlizedHandler);
    Platform::Lua::ForgetScriptHook(mgr->ModuleBattleInitlizedHandler);
  }
}

ClassBinder<IGameModule> ModuleLuaIGameModuleBinder() {
  ClassBinder<IGameModule> b("IGameModule");
  // Enable is overloaded as getter and setter, so lambdas pick the overload where a plain member
  // pointer would be ambiguous. The methods point at virtual functions and run the override of the
  // actual module: OnDestroy on a GameFuncModule empties its listener table.
  b.Property("ModuleType", &IGameModule::ModuleType)
      .Property(
          "Enable", [](const IGameModule& module) { return module.Enable(); },
          [](IGameModule& module, bool value) { module.Enable(value); })
      .Method("OnInit", &IGameModule::OnInit)
      .Method("OnDestroy", &IGameModule::OnDestroy)
      .Method("ConfigLoadSuccess", &IGameModule::ConfigLoadSuccess)
      .Method("OnEnterGameSuccess", &IGameModule::OnEnterGameSuccess)
      .Method("OnStartOuterGame", &IGameModule::OnStartOuterGame, {"toLogin"});
  return b;
}

ClassBinder<GameModuleMgr> ModuleLuaGameModuleMgrBinder() {
  using M = GameModuleMgr;
  ClassBinder<M> b("GameModuleMgr");
  // The enum values are listed by hand: a kind added to GameModuleTypeEnum stays unknown to
  // scripts until it is named here too.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return M::Instance(); })
      .Enum<GameModuleTypeEnum>("GameModuleTypeEnum", {{"None", GameModuleTypeEnum::None},
                                                       {"Battle", GameModuleTypeEnum::Battle},
                                                       {"Map", GameModuleTypeEnum::Map},
                                                       {"Func", GameModuleTypeEnum::Func},
                                                       {"RedDot", GameModuleTypeEnum::RedDot}});
  // One script name covers two overloads, one taking a kind and the other a shared module object,
  // which is moved on to the manager. The lambdas select the overload and return nothing to the
  // script.
  b.Method("AddGameModule", [](M& mgr, GameModuleTypeEnum type) { mgr.AddGameModule(type); },
           {"ModuleType"})
      .Method(
          "AddGameModule",
          [](M& mgr, std::shared_ptr<IGameModule> module) { mgr.AddGameModule(std::move(module)); },
          {"gameModule"})
      .Method("GetGameModule", &M::GetGameModule, {"ModuleType"})
      // The battle module as the module it is; its events go through the
      // manager's subscriptions.
      .Property("GameModuleBattle",
                [](const M& mgr) {
                  // Null whenever GameModuleBattle() is null, even if some module is held under
                  // the Battle kind, so scripts and native code agree on whether there is a battle
                  // module.
                  return mgr.GameModuleBattle() != nullptr
                             ? mgr.GetGameModule(GameModuleTypeEnum::Battle)
                             : nullptr;
                })
      .Property("GameModuleMap", &M::GameModuleMap)
      .Property("GameFuncModule", &M::GameFuncModule)
      .Property("GameRedDotModule", &M::GameRedDotModule)
      .Method("ConfigLoadSuccess", &M::ConfigLoadSuccess)
      .Method("OnReqEnterGameSuccess", &M::OnReqEnterGameSuccess)
      .Method("OnEnterGameSuccess", &M::OnEnterGameSuccess)
      .Method("OnStartOuterGame", &M::OnStartOuterGame, {"toLogin"})
      .Method("StartBattle", &M::StartBattle)
      .Method("ExitBattle", &M::ExitBattle)
      .Method("QuitBattle", &M::QuitBattle)
      .Method("OutBattle", &M::OutBattle)
      .Property("IsInBattle", &M::IsInBattle)
      .Method("AddOnBattleStartAction", &M::AddOnBattleStartAction, {"handler"})
      .Method("RemoveOnBattleStartAction", &M::RemoveOnBattleStartAction, {"handler"})
      .Method("AddOnBattleShowAction", &M::AddOnBattleShowAction, {"handler"})
      .Method("RemoveOnBattleShowAction", &M::RemoveOnBattleShowAction, {"handler"})
      .Method("AddOnBattleExitAction", &M::AddOnBattleExitAction, {"handler"})
      .Method("RemoveOnBattleExitAction", &M::RemoveOnBattleExitAction, {"handler"});
  // Reading gives a copy of the hook, and assigning replaces it whole, so a second script that
  // assigns displaces the first. These four fields are the ones ModuleLuaForgetScriptHooks clears
  // on the manager.
  b.Property(
       "HandlerOnEnterGame", [](const M& mgr) { return mgr.HandlerOnEnterGame; },
       [](M& mgr, M::GameOnEnterSuccessHandler hook) { mgr.HandlerOnEnterGame = std::move(hook); })
      .Property(
          "HandlerOnOuterGame", [](const M& mgr) { return mgr.HandlerOnOuterGame; },
          [](M& mgr, M::GameOnOuterSuccessHandler hook) {
            mgr.HandlerOnOuterGame = std::move(hook);
          })
      .Property(
          "ModuleMapInitlizedHandler", [](const M& mgr) { return mgr.ModuleMapInitlizedHandler; },
          [](M& mgr, M::HandlerModuleMapInitlized hook) {
            mgr.ModuleMapInitlizedHandler = std::move(hook);
          })
      .Property(
          "ModuleBattleInitlizedHandler",
          [](const M& mgr) { return mgr.ModuleBattleInitlizedHandler; },
          [](M& mgr, M::HandlerModuleBattleInitlized hook) {
            mgr.ModuleBattleInitlizedHandler = std::move(hook);
          });
  return b;
}

ClassBinder<GameRedDotModule> ModuleLuaGameRedDotModuleBinder() {
  using R = GameRedDotModule;
  ClassBinder<R> b("GameRedDotModule");
  // Building on the IGameModule binder gives this class the life-cycle methods and Enable as well.
  // RegistHandler is static, so one start handler serves the whole class;
  // ModuleLuaForgetScriptHooks uses the same function to uninstall it.
  b.Base(ModuleLuaIGameModuleBinder())
      .Constant("waitTime", R::waitTime)
      .Static("RegistHandler", &R::RegistHandler, {"startHandler"})
      .Method("RegistRedDotListener",
              [](R& module, const std::string& key, UIRedDotListenerComp* listener) {
                module.RegistRedDotListener(key, listener);
              },
              {"key", "listener"})
      .Method("RemoveRedDotListener", &R::RemoveRedDotListener, {"key"})
      .Method("AddDotStartTask", &R::AddDotStartTask, {"dotType"})
      .Method("OnTrigger", &R::OnTrigger, {"dotType", "dotEnabled"})
      .Method("HasListener", &R::HasListener, {"key"})
      .Property("PendingDotTypes", [](const R& module) { return module.PendingDotTypes(); });
  return b;
}

ClassBinder<UIRedDotListenerComp> ModuleLuaUIRedDotListenerCompBinder() {
  using C = UIRedDotListenerComp;
  ClassBinder<C> b("UIRedDotListenerComp");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("AddRedDotListenerComp", &C::AddRedDotListenerComp, {"object", "key"})
      .Method("RegistRedDot", &C::RegistRedDot, {"dotType"})
      .Method("RegistOnRedDotEnableHandler", &C::RegistOnRedDotEnableHandler, {"handler"})
      .Method("StartCheck", &C::StartCheck)
      .Method("OnTrigger", &C::OnTrigger, {"dotType", "enabled"})
      .Method("Canceled", &C::Canceled)
      .Property("Key", &C::Key)
      .Property("ListenerEnabled", &C::ListenerEnabled)
      .Property("ListenerDestroy", &C::ListenerDestroy)
      .Property("IsDestroy", &C::IsDestroy)
      .Property("DotTypes", [](const C& comp) { return comp.DotTypes(); });
  return b;
}

ClassBinder<GameFuncModule> ModuleLuaGameFuncModuleBinder() {
  using F = GameFuncModule;
  ClassBinder<F> b("GameFuncModule");
  // IsFunctionOpen answers false without its hook, while the two GetFunctionNotOpen calls throw,
  // so those hooks must be installed before a script asks. ParseParentFunc cuts the last three
  // digits off ids from 1000 up and from -1000 down: 3002 gives 3, -1500 gives -1, and 999 stays
  // 999.
  b.Base(ModuleLuaIGameModuleBinder())
      .Constant("TYPE_UNOPEN_GRARY", F::TYPE_UNOPEN_GRARY)
      .Constant("TYPE_UNOPEN_HIDE", F::TYPE_UNOPEN_HIDE)
      .Constant("TYPE_UNOPEN_NOTICE", F::TYPE_UNOPEN_NOTICE)
      .Static("RegistGetFunctionNotOpenTypeHandler", &F::RegistGetFunctionNotOpenTypeHandler,
              {"handler"})
      .Static("RegistGetFunctionNotOpenNoticeHandler", &F::RegistGetFunctionNotOpenNoticeHandler,
              {"handler"})
      .Static("GetFunctionNotOpenType", &F::GetFunctionNotOpenType, {"funcId"})
      .Static("GetFunctionNotOpenNotice", &F::GetFunctionNotOpenNotice, {"funcId"})
      .Static("IsFunctionOpen", &F::IsFunctionOpen, {"funcId"})
      .Static("ParseParentFunc", &F::ParseParentFunc, {"funcId"})
      .Method("RegistListener",
              [](F& module, const std::string& key, UIFuncListenerComp* listener) {
                // The module stores the bare address and takes no ownership. A key held by another
                // component cancels that one, whereas ClearListener, bound below, removes the
                // entry without a Canceled call.
                module.RegistListener(key, listener);
              },
              {"key", "listener"})
      .Method("ClearListener", &F::ClearListener, {"key"})
      .Method("OnOpenFunctions", &F::OnOpenFunctions, {"funcIdList"})
      .Method("OnCloseFunctions", &F::OnCloseFunctions, {"funcIdList"})
      .Method("GotoFunctionUI", &F::GotoFunctionUI, {"funcId", "strParams"})
      .Property("ListenerCount", [](const F& module) { return static_cast<int32_t>(module.ListenerCount()); })
      .Property(
          "OnOpenListener", [](const F& module) { return module.OnOpenListener; },
          [](F& module, F::FuncOpenListener listener) { module.OnOpenListener = std::move(listener); });
  return b;
}

ClassBinder<UIFuncListenerComp> ModuleLuaUIFuncListenerCompBinder() {
  using C = UIFuncListenerComp;
  ClassBinder<C> b("UIFuncListenerComp");
  // AllCtrlTypes is read as a copy and written whole, so a script that edits the list it read must
  // assign it back for the change to count. OnOpenFunc is bound directly: a script's call skips
  // HearOpen, the path GameFuncModule takes when it walks its listeners.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("AddFuncListenerComp", &C::AddFuncListenerComp, {"object", "key"})
      .StaticProperty(
          "AllCtrlTypes", [] { return C::AllCtrlTypes; },
          [](std::vector<std::string> kinds) { C::AllCtrlTypes = std::move(kinds); })
      // FunctionEnum values are plain ids in scripts, so one form serves both.
      .Method("RegistFunc",
              [](C& comp, int32_t funcId, Platform::Engine::Transform* element,
                 C::FuncStateListener listener) { comp.RegistFunc(funcId, element, std::move(listener)); },
              {"funcId", "element", "listener"})
      .Method("SetKey", &C::SetKey, {"key"})
      .Method("RemoveFuncListener", &C::RemoveFuncListener, {"funcId"})
      .Method("ResetListenerComp", &C::ResetListenerComp)
      .Method("Begin", &C::Begin)
      .Method("IsFuncOpen", &C::IsFuncOpen, {"funcId"})
      .Method("OnOpenFunc", &C::OnOpenFunc, {"funcId"})
      .Method("OnCloseFunc", &C::OnCloseFunc, {"funcId"})
      .Method("Canceled", &C::Canceled)
      .Property("Key", [](const C& comp) { return comp.Key(); })
      .Property("IsDestroy", &C::IsDestroy);
  return b;
}

// The class table of FunctionEnum: its names to their ids.
struct ModuleLuaFunctionEnumTable {};

ClassBinder<ModuleLuaFunctionEnumTable> ModuleLuaFunctionEnumBinder() {
  ClassBinder<ModuleLuaFunctionEnumTable> b("FunctionEnum");
// Applied to each entry of the list: an entry (Foo, 7) would become b.Constant("Foo", 7). The
// semicolon belongs to the macro, as the use below adds none. A function added to the list reaches
// scripts without an edit here.
#define MODULE_LUA_FUNCTION_CONSTANT(name, id) b.Constant(#name, static_cast<int32_t>(id));
  GAME_FUNCTION_ENUM_LIST(MODULE_LUA_FUNCTION_CONSTANT)
#undef MODULE_LUA_FUNCTION_CONSTANT
  return b;
}

}  // namespace

void RegisterGameModuleLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so a call for a second registry adds the binders
  // there but does not hand over the clearing routine twice. The token is kept but not read here,
  // hence maybe_unused.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&ModuleLuaForgetScriptHooks);
  registry.AddBinder("Game.IGameModule", &ModuleLuaIGameModuleBinder);
  registry.AddBinder("Game.GameModuleMgr", &ModuleLuaGameModuleMgrBinder);
  registry.AddBinder("Game.GameRedDotModule", &ModuleLuaGameRedDotModuleBinder);
  registry.AddBinder("Game.UIRedDotListenerComp", &ModuleLuaUIRedDotListenerCompBinder);
  registry.AddBinder("Game.GameFuncModule", &ModuleLuaGameFuncModuleBinder);
  registry.AddBinder("Game.UIFuncListenerComp", &ModuleLuaUIFuncListenerCompBinder);
  registry.AddBinder("Game.FunctionEnum", &ModuleLuaFunctionEnumBinder);

  registry.AddHook<GameModuleMgr::GameOnEnterSuccessHandler>(
      "Game.GameModuleMgr::GameOnEnterSuccessHandler");
  registry.AddHook<GameModuleMgr::GameOnOuterSuccessHandler>(
      "Game.GameModuleMgr::GameOnOuterSuccessHandler");
  registry.AddHook<GameModuleMgr::HandlerModuleMapInitlized>(
      "Game.GameModuleMgr::HandlerModuleMapInitlized");
  registry.AddHook<GameModuleMgr::HandlerModuleBattleInitlized>(
      "Game.GameModuleMgr::HandlerModuleBattleInitlized");
  registry.AddHook<GameRedDotModule::RedDotStartHandler>(
      "Game.GameRedDotModule::RedDotStartHandler");
  registry.AddHook<GameRedDotModule::OnRedDotEnableHandler>(
      "Game.GameRedDotModule::OnRedDotEnableHandler");
  // This alias and the next name one type, std::function<int32_t(int32_t)>, so both calls
  // instantiate the same AddHook and differ in the text alone. Changing the signature of one of
  // them would make them separate types.
  registry.AddHook<GameFuncModule::GetFunctionNotOpenTypeHandler>(
      "Game.GameFuncModule::GetFunctionNotOpenTypeHandler");
  registry.AddHook<GameFuncModule::GetFunctionNotOpenNoticeHandler>(
      "Game.GameFuncModule::GetFunctionNotOpenNoticeHandler");
}
