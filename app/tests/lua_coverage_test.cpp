// The client's script surface: which listed types and hook types are bound
// (golden reports, so a new binding shows up as a diff), that every bound
// type is found from a script, that the black list leaves out exactly what
// it names, and that script functions become the hook types' callbacks.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/lua_reach.h"
#include "app/lua_types.h"
#include "base/binding/type_registry.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/battle_rules_types.h"
#include "config/config_main.h"
#include "frame/corouine_task.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_notification.h"
#include "frame/lua_cor.h"
#include "frame/lua_env_manager.h"
#include "chat/ui/panel_chat_brief.h"
#include "chat/ui/panel_chat_message.h"
#include "im/core/im_sdk_center.h"
#include "frame/lua_gen_config.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/game_red_dot_module.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/un_change_size_infinity_scroll.h"
#include "net/message_bridge.h"
#include "net/net_helper.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "resources/res_main.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_type_registry.h"
#include "tolvane_paths.h"

namespace {

using Platform::Lua::AppLuaState;
using Platform::Lua::LuaTypeRegistry;

// 1/32 is exact in binary floating point, so adding up frame times brings in no rounding error.
constexpr float kLuaCoverageFrame = 1.0f / 32;

// The golden report `name`; with TOLVANE_UPDATE_GOLDEN set, `actual`
// replaces it first (review the diff before committing it).
std::string LuaCoverageGolden(const std::string& name, const std::string& actual) {
  // Any value of the variable, even an empty one, turns updating on. The temporary stream closes
  // at the end of this statement, so the read below sees the whole new text and the caller's
  // comparison passes by construction. Binary mode keeps line ends the same on all platforms.
  if (std::getenv("TOLVANE_UPDATE_GOLDEN") != nullptr)
    std::ofstream(std::string(TOLVANE_TESTDATA) + "/app/" + name, std::ios::binary) << actual;
  std::ifstream in(std::string(TOLVANE_TESTDATA) + "/app/" + name, std::ios::binary);
  std::stringstream text;
  // A file that cannot be opened adds nothing here, so the result is an empty string and the
  // comparison fails with the full report shown as the difference.
  text << in.rdbuf();
  return text.str();
}

// The client's registry, with the type descriptions it looks zone and
// battle types up in.
// Fields that hold a script's own function (the gesture trigger's seven
// handlers and its two press callbacks) take it through an adapter of the
// field's native type; those are not callback types of the script list.
const std::set<std::string> kLuaFunctionFieldAdapters = {
    "LuaEventTrigger::PointFunction", "LuaEventTrigger::DragFunction", "UIEventTrigger::VoidDelegate"};

// The battle types go into the global type registry first, because RegisterClientLuaTypes looks
// them up there. The tests call this again and again in one process, so the global registrations
// must bear being repeated; the returned registry is a fresh one on every call.
LuaTypeRegistry LuaCoverageRegistry() {
  auto& types = CommonLang::TypeRegistry::Global();
  HalvoCommon::RegisterBattleRulesTypes(types);
  HalvoCommon::RegisterBattlePlayTypes(types);
  LuaTypeRegistry registry;
  RegisterClientLuaTypes(registry);
  return registry;
}

// The callback answers nullopt for every name it is asked, so no script source comes in through
// it. The tests work only with the bindings and the chunks they pass in themselves.
AppLuaState LuaCoverageState() {
  return AppLuaState([](const std::string&) { return std::nullopt; });
}

// Because "return " is put in front, the text must be an expression; cases that need statements
// wrap them in a function called on the spot. Only the first result is used, as text, so the
// expected strings tell Lua floats from integers: "4.0" and "4" are different answers.
std::string LuaCoverageEval(AppLuaState& state, const std::string& expression) {
  return state.ToText(state.DoString("return " + expression, "coverage").at(0));
}

// The reports are the registry's, written out: a binding added or lost
// shows as a diff, and nothing listed may stay pending.
TEST(LuaCoverageTest, EveryListedTypeAndHookTypeIsBound) {
  const LuaTypeRegistry registry = LuaCoverageRegistry();
  const LuaReach reach = ReadLuaReach(registry);
  EXPECT_EQ(reach.TypeReport(), LuaCoverageGolden("lua_coverage.txt", reach.TypeReport()))
      << "update testdata/app/lua_coverage.txt when a binding is added";
  EXPECT_EQ(reach.HookReport(), LuaCoverageGolden("lua_hook_coverage.txt", reach.HookReport()))
      << "update testdata/app/lua_hook_coverage.txt when a hook type is added";
  // The exact counts hold even while the golden files are being rewritten, when the two
  // comparisons above cannot fail. A list that shrinks or grows by accident is therefore still
  // noticed, and a deliberate change needs these numbers updated too.
  EXPECT_EQ(reach.types.size(), 260u);
  EXPECT_EQ(reach.hooks.size(), 433u);
  EXPECT_EQ(reach.hookOwners.size(), 73u);
  for (const auto* entries : {&reach.types, &reach.hooks})
    for (const LuaReachEntry& e : *entries) EXPECT_TRUE(e.bound) << "pending: " << e.name;
}

TEST(LuaCoverageTest, HookTypesOfListedOwnersCarryTheListsNames) {
  const LuaTypeRegistry registry = LuaCoverageRegistry();
  std::set<std::string> listed;
  for (const LuaHookType& hook : LuaGenConfig::CorvelCallLua().OwnCallbacks) listed.insert(hook.FullName());
  // A hook of a listed type must carry the list's name; the hooks of a
  // class the list does not name (the stage data's) cannot be checked so.
  std::set<std::string> listedTypes;
  for (const LuaGenType& type : LuaGenConfig::LuaCallCorvel()) listedTypes.insert(type.FullName());
  for (const std::string& name : registry.HookNames()) {
    // Hook names have the form owner::hook, so "ConfigMain::HandlerStartLoadConfig" gives the
    // owner "ConfigMain". Without "::", find returns npos and substr returns the whole name; the
    // next line does not skip such a name, so it has to be in the list itself.
    const std::string owner = name.substr(0, name.find("::"));
    if (name.find("::") != std::string::npos && !listedTypes.contains(owner)) continue;
    EXPECT_TRUE(listed.contains(name) || kLuaFunctionFieldAdapters.contains(name)) << name;
  }
}

TEST(LuaCoverageTest, EveryBoundTypeIsReachableFromAScript) {
  const LuaTypeRegistry registry = LuaCoverageRegistry();
  AppLuaState state = LuaCoverageState();
  const std::vector<Platform::Lua::LuaTypePlacement> placed = registry.RegisterAll(state.State());
  // One placement per registered type, so a type that RegisterAll dropped would fail here and not
  // just be missing from the loop below.
  ASSERT_EQ(placed.size(), registry.Count());
  std::set<std::string> names;
  for (const Platform::Lua::LuaTypePlacement& p : placed) {
    names.insert(p.fullName);
    ASSERT_FALSE(p.scriptPath.empty()) << p.fullName;
    EXPECT_EQ(LuaCoverageEval(state, "type(" + p.scriptPath + ")"), "table") << p.fullName << " at " << p.scriptPath;
  }
  for (const LuaGenType& type : LuaGenConfig::LuaCallCorvel()) {
    // Listed types without a binding are passed over here, since EveryListedTypeAndHookTypeIsBound
    // already fails for them. This loop asks only that a bound type was also placed.
    if (registry.Has(type.FullName())) {
      EXPECT_TRUE(names.contains(type.FullName())) << type.FullName();
    }
  }
  // Places scripts already know.
  EXPECT_EQ(LuaCoverageEval(state, "LuaScript == Game.App.Lua.LuaScript"), "true");
  // Whole numbers go in and "4.0" comes out: the components are floating point on the native side,
  // and the value read back keeps that kind.
  EXPECT_EQ(LuaCoverageEval(state, "CommonLang.Vector.Vector2.New(3, 4).y"), "4.0");
  EXPECT_EQ(LuaCoverageEval(state, "CVector3.New(1, 2, 3):ToVector3().z"), "3.0");
  EXPECT_EQ(LuaCoverageEval(state, "JsonTools.CreateJson():AppendIntValue('a', 1):Finished():ToJsonString()"),
            "{\"a\":1}");
  EXPECT_EQ(LuaCoverageEval(state, "Game.App.GameApp.EnumAppState.Reloading"), "4");
  // Described types: enum values, and objects that show their described members.
  EXPECT_EQ(LuaCoverageEval(state, "HalvoCommon.TargetCamp.Enemy"), "3");
  EXPECT_EQ(LuaCoverageEval(state, "HalvoCommon.SkillLevel.FullName"), "HalvoCommon.SkillLevel");
  EXPECT_EQ(LuaCoverageEval(state, "(function() local s = HalvoCommon.SkillLevel.New(); s.skillLv = 4; "
                                   "return s.skillLv end)()"),
            "4");
  EXPECT_EQ(LuaCoverageEval(state, "type(CommonAI.Zone.SkillTemplate.CastTarget.Enemy)"), "number");
}

// The two overloads compute different things, so a result tells which of them ran: Add(2, 3) on a
// new probe gives 0 + 2 * 3 = 6, while the one-argument form with its extra argument dropped would
// give 2.
struct LuaCoverageProbe {
  int32_t total = 0;
  int32_t Add(int32_t a) { return total += a; }
  int32_t Add(int32_t a, int32_t b) { return total += a * b; }
};

TEST(LuaCoverageTest, ABlackListEntryWithParameterTypesRemovesOnlyThatOverload) {
  // The parts are the type, the member and then the parameter types. With System.Int32 listed,
  // only the overload taking exactly that is meant; kEveryReset stops after the member and so
  // covers every overload of Reset.
  static constexpr std::string_view kOneOverload[] = {"Tests.Probe", "Add", "System.Int32"};
  static constexpr std::string_view kEveryReset[] = {"Tests.Probe", "Reset"};
  static constexpr std::string_view kUndefinedClass[] = {"Game.Asset.AssetDepot", "IsEditorMode"};
  const LuaBlackListEntry list[] = {
      {LuaTypeOrigin::Own, "Tests.Probe", "Add", 1, kOneOverload},
      {LuaTypeOrigin::Own, "Tests.Probe", "Reset", 1, kEveryReset},
      {LuaTypeOrigin::Own, "Game.Asset.AssetDepot", "IsEditorMode", 1, kUndefinedClass},
  };
  LuaTypeRegistry registry;
  // The callback captures list by reference, so the array has to outlive every use the registry
  // makes of the callback. The filter is set before the binder is added and before RegisterAll.
  registry.SetExcludedMembers([&](std::string_view type, std::string_view member,
                                  std::span<const std::string_view> parameterTypes) {
    return LuaGenConfig::IsBlackListed(list, type, member, parameterTypes);
  });
  registry.AddBinder("Tests.Probe", [] {
    Platform::Lua::ClassBinder<LuaCoverageProbe> b("Probe");
    // Signature names the parameter types of the Method just before it, and the black list is
    // matched against those names. The Reset overloads have none, which is enough for an entry
    // that lists no parameter types.
    b.Constructor<>()
        .Method("Add", [](LuaCoverageProbe& p, int32_t a) { return p.Add(a); }, {"a"})
        .Signature({"System.Int32"})
        .Method("Add", [](LuaCoverageProbe& p, int32_t a, int32_t b) { return p.Add(a, b); }, {"a", "b"})
        .Signature({"System.Int32", "System.Int32"})
        .Method("Reset", [](LuaCoverageProbe& p) { p.total = 0; })
        .Method("Reset", [](LuaCoverageProbe& p, int32_t to) { p.total = to; }, {"to"})
        .Field("total", &LuaCoverageProbe::total);
    return b;
  });
  AppLuaState state = LuaCoverageState();
  registry.RegisterAll(state.State());
  EXPECT_EQ(LuaCoverageEval(state, "Tests.Probe.New():Add(2, 3)"), "6");
  EXPECT_EQ(LuaCoverageEval(state, "Tests.Probe.New().total"), "0");
  // Add(2) must not fall through to the two-argument overload that remains, and Reset has to be
  // gone in both its forms. The excluded members raise an error when called, as an unknown member
  // does.
  for (const char* chunk : {"Tests.Probe.New():Add(2)", "Tests.Probe.New():Reset()", "Tests.Probe.New():Reset(1)"})
    EXPECT_THROW(state.DoString(chunk, "coverage"), Platform::Lua::LuaError) << chunk;
}

// A runtime whose keyed-routine manager runs LuaCor and CorouineTask.
struct LuaCoverageWorld {
  // CoroutineMgr has to be known to the runtime's registry before a component of that type can be
  // added. The bindings are put into the script state last, when the native side is ready for
  // scripts to use.
  LuaCoverageWorld() {
    CoroutineMgr::RegisterType(runtime.Registry());
    object = runtime.CreateObject("Routines");
    mgr = object->AddComponent<CoroutineMgr>().Get();
    registry.RegisterAll(state.State());
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kLuaCoverageFrame);
  }
  std::string Eval(const std::string& expression) { return LuaCoverageEval(state, expression); }

  // Members are built in this order and destroyed in reverse. The script state therefore goes
  // first, while the registry that bound it and the runtime whose objects scripts may hold still
  // exist; keep it the last member.
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object;
  CoroutineMgr* mgr = nullptr;
  LuaTypeRegistry registry = LuaCoverageRegistry();
  AppLuaState state = LuaCoverageState();
};

// Each block compiles a chunk that returns a function, has MakeHook wrap it as the native callback
// registered under the given name, and calls it from C++. The template argument must be the
// callback type that belongs to the name. Where a hook returns nothing, a script global counts or
// collects the calls instead.
TEST(LuaCoverageTest, EachBoundHookTypeTurnsAScriptFunctionIntoItsNativeCallback) {
  LuaCoverageWorld w;
  {
    auto fn = w.state.DoString("return function(id) return 'lang' .. id end", "coverage");
    const auto hook = w.registry.MakeHook<ConfigToolsHooks::DelegateGetLanguageValue>(
        "Game.DataCenter.ConfigTools::DelegateGetLanguageValue", fn.at(0));
    EXPECT_EQ(hook(910), "lang910");
  }
  {
    // The first call raises Steps to 1 and answers false, the second raises it to 2 and answers
    // true.
    auto fn = w.state.DoString("Steps = 0; return function() Steps = Steps + 1; return Steps >= 2 end", "coverage");
    const auto hook = w.registry.MakeHook<LuaCor::HandlerLuaCorFunc>("LuaCor::HandlerLuaCorFunc", fn.at(0));
    EXPECT_FALSE(hook());
    EXPECT_TRUE(hook());
  }
  {
    auto fn = w.state.DoString("Runs = ''; return function(i) Runs = Runs .. i end", "coverage");
    const auto hook = w.registry.MakeHook<CorouineTask::TaskInvokeHandler>("CorouineTask::TaskInvokeHandler", fn.at(0));
    hook(4);
    hook(5);
    EXPECT_EQ(w.Eval("Runs"), "45");
  }
  {
    // The player values the SDK bridge reads, one script function for all.
    auto fn = w.state.DoString("return function(id) return (id or 0) + 40 end", "coverage");
    // These hooks pass no argument, so id is nil in the script and (id or 0) + 40 gives 40. The
    // item count hook below passes 2 and gets 42 from the same function.
    for (const char* name : {"Game.DataCenter.ConfigTools::DelegateGetVipLv",
                             "Game.DataCenter.DataTools::DelegatePlayerLv",
                             "Game.DataCenter.DataTools::DelegateGetPlayerPower"})
      EXPECT_EQ(w.registry.MakeHook<std::function<int32_t()>>(name, fn.at(0))(), 40) << name;
    const auto count = w.registry.MakeHook<DataTools::ItemCountHandler>(
        "Game.DataCenter.DataTools::DelegateGetItemCount", fn.at(0));
    EXPECT_EQ(count(2), 42);
  }
  {
    auto fn = w.state.DoString("Sends = 0; return function() Sends = Sends + 1 end", "coverage");
    w.registry.MakeHook<GameNotification::HandlerSendAllGameNotification>(
        "Game.GameNotification::HandlerSendAllGameNotification", fn.at(0))();
    EXPECT_EQ(w.Eval("Sends"), "1");
  }
  {
    auto fn = w.state.DoString("Cells = 0; return function(item, index) Cells = Cells + index end", "coverage");
    w.registry.MakeHook<UnChangeSizeInfinityScroll::SetItemInfoHandler>(
        "UnChangeSizeInfinityScroll::SetItemInfoHandler", fn.at(0))(nullptr, 4);
    // The same script function serves both hooks: indexes 4 and 3 add up to 7, and the null item
    // does not get in the way.
    w.registry.MakeHook<UnChangeSizeInfinityScroll::DeleteItemAsyncHandler>(
        "UnChangeSizeInfinityScroll::DeleteItemAsyncHandler", fn.at(0))(nullptr, 3);
    EXPECT_EQ(w.Eval("Cells"), "7");
  }
  {
    auto fn = w.state.DoString("Asked = 0; return function(task) Asked = Asked + 1; return task == nil end", "coverage");
    // A null task reaches the script as nil, so the function answers true for each of the three
    // TryCanPlay hooks. The four play and stop hooks return nothing, and the true they get is
    // dropped. Together they make the seven calls counted in Asked.
    const auto& r = w.registry;
    EXPECT_TRUE(r.MakeHook<GameGuideParam::GameGuideTryCanPlayHandler>(
        "Game.GameGuideParam::GameGuideTryCanPlayHandler", fn.at(0))(nullptr));
    r.MakeHook<GameGuideParam::GameGuidePlayTaskHandler>("Game.GameGuideParam::GameGuidePlayTaskHandler",
                                                          fn.at(0))(nullptr);
    r.MakeHook<GameGuideParam::GameGuideStopTaskHandler>("Game.GameGuideParam::GameGuideStopTaskHandler",
                                                          fn.at(0))(nullptr);
    EXPECT_TRUE(r.MakeHook<StageCGParam::StageCGTryCanPlayHandler>("Game.StageCGParam::StageCGTryCanPlayHandler",
                                                                   fn.at(0))(nullptr));
    r.MakeHook<StageCGParam::StageCGPlayHandler>("Game.StageCGParam::StageCGPlayHandler", fn.at(0))(nullptr);
    EXPECT_TRUE(r.MakeHook<UserCustomParam::CustomTaskTryCanPlayHandler>(
        "Game.UserCustomParam::CustomTaskTryCanPlayHandler", fn.at(0))(nullptr));
    r.MakeHook<UserCustomParam::CustomTaskPlayHandler>("Game.UserCustomParam::CustomTaskPlayHandler",
                                                       fn.at(0))(nullptr);
    EXPECT_EQ(w.Eval("Asked"), "7");
  }
  {
    auto fn = w.state.DoString("Heard = 0; return function(a, b) Heard = Heard + (a or 1) end", "coverage");
    const auto& r = w.registry;
    // The four hooks without arguments add 1 each, through (a or 1), which makes 4. The red dot
    // hooks add their first argument, 10 and then 100, giving 114.
    for (const char* name : {"Game.GameModuleMgr::GameOnEnterSuccessHandler", "Game.GameModuleMgr::GameOnOuterSuccessHandler",
                             "Game.GameModuleMgr::HandlerModuleMapInitlized",
                             "Game.GameModuleMgr::HandlerModuleBattleInitlized"})
      r.MakeHook<std::function<void()>>(name, fn.at(0))();
    r.MakeHook<GameRedDotModule::RedDotStartHandler>("Game.GameRedDotModule::RedDotStartHandler", fn.at(0))(10);
    r.MakeHook<GameRedDotModule::OnRedDotEnableHandler>("Game.GameRedDotModule::OnRedDotEnableHandler", fn.at(0))(
        100, true);
    EXPECT_EQ(w.Eval("Heard"), "114");
  }
  {
    auto fn = w.state.DoString("return function(id) return id + 3 end", "coverage");
    for (const char* name : {"Game.GameFuncModule::GetFunctionNotOpenTypeHandler",
                             "Game.GameFuncModule::GetFunctionNotOpenNoticeHandler"})
      EXPECT_EQ(w.registry.MakeHook<std::function<int32_t(int32_t)>>(name, fn.at(0))(4), 7) << name;
  }
  {
    auto fn = w.state.DoString("return function(code) return code == 700101020 and 5 or 0 end", "coverage");
    const auto hook = w.registry.MakeHook<ConfigToolsHooks::DelegateGetErrorCodeLanguage>(
        "Game.DataCenter.ConfigTools::DelegateGetErrorCodeLanguage", fn.at(0));
    EXPECT_EQ(hook(700101020), 5);
    EXPECT_EQ(hook(1), 0);
  }
  {
    auto fn = w.state.DoString("Net = 0; return function(m) Net = Net + 1; return m == nil end", "coverage");
    // Lua does not tell a nil argument from a missing one, so the function answers true both for a
    // null message and for the reconnect hook, which passes nothing. The back-login hook ignores
    // the result and only adds to Net.
    const auto& r = w.registry;
    EXPECT_TRUE(r.MakeHook<MessageBridge::RepCallback::Fn>("ServerMain::RepCallback", fn.at(0))(nullptr));
    EXPECT_TRUE(r.MakeHook<NetHelper::HandlerToReConnect>("NetHelper::HandlerToReConnect", fn.at(0))());
    r.MakeHook<NetHelper::HandlerToBackLogin>("NetHelper::HandlerToBackLogin", fn.at(0))();
    EXPECT_EQ(w.Eval("Net"), "3");
  }
  {
    auto fn = w.state.DoString(
        "Asked = ''; return function(name, text) Asked = Asked .. (name or '?') .. (text or '-'); return name == 'Hero' end",
        "coverage");
    const auto& r = w.registry;
    for (const char* name : {"ConfigMain::HandlerHasLoadedConfig", "ConfigMain::HandlerUseNativeConfigLoad"})
      EXPECT_TRUE(r.MakeHook<ConfigMain::HandlerHasLoadedConfig>(name, fn.at(0))("Hero")) << name;
    r.MakeHook<ConfigMain::HandlerStartLoadConfig>("ConfigMain::HandlerStartLoadConfig", fn.at(0))();
    r.MakeHook<Resource::ResMain::HandlerLoadConfigToLua>("Game.Resource.ResMain::LoadConfigToLuaHandler",
                                                          fn.at(0))("Stage", CommonLang::Str());
    // The two bool hooks add "Hero-" each, the start hook has no arguments and adds "?-", and the
    // last adds "Stage-". Its default-made Str must arrive as nil for that dash: an empty string
    // counts as true in Lua and would add nothing.
    EXPECT_EQ(w.Eval("Asked"), "Hero-Hero-?-Stage-");
  }
}

TEST(LuaCoverageTest, ScriptFunctionsPassedToBoundMembersDriveTheNativeSide) {
  LuaCoverageWorld w;
  // A language hook installed by a script answers native lookups.
  w.state.DoString("Game.DataCenter.ConfigTools.GetLanguageValue = function(id) return 'text ' .. id end", "coverage");
  EXPECT_EQ(ConfigToolsHooks::GetLanguageValue(7), "text 7");
  // The hook is a static and outlives this test's script state, so it is cleared before anything
  // else can call a function of a state that is gone.
  ConfigToolsHooks::GetLanguageValue = nullptr;

  // LuaCor steps: the first inside Start, one a frame until it is done.
  w.state.DoString(
      "Calls = 0\n"
      "Cor = LuaCor.New('coverage')\n"
      "Cor:AppendLuaFunc(function() Calls = Calls + 1; return Calls >= 3 end)\n"
      "Cor:Start()",
      "coverage");
  EXPECT_EQ(w.Eval("Calls"), "1");
  EXPECT_TRUE(w.mgr->HasKey("coverage"));
  w.Step();
  EXPECT_EQ(w.Eval("Calls"), "2");
  w.Step();
  EXPECT_EQ(w.Eval("Calls"), "3");
  // The third call returned true, which ends the routine and removes its key from the manager. The
  // two further frames below must leave Calls at 3.
  EXPECT_FALSE(w.mgr->HasKey("coverage"));
  w.Step(2);
  EXPECT_EQ(w.Eval("Calls"), "3");

  // A repeated task: run 0 inside Start, then one a frame.
  w.state.DoString(
      "Seen = ''\n"
      "Task = CorouineTask.CreateTask('task', 3, 0, function(i) Seen = Seen .. i end)\n"
      "Task:Start()",
      "coverage");
  EXPECT_EQ(w.Eval("Seen"), "0");
  w.Step();
  EXPECT_EQ(w.Eval("Seen"), "01");
  // One frame is enough for the last run; the other two show that the task stops after three.
  // RunIndex then stands at 3, one past the last index handed to the function.
  w.Step(3);
  EXPECT_EQ(w.Eval("Seen"), "012");
  EXPECT_EQ(w.Eval("Task.RunIndex"), "3");
}

// Each kind of member a wrapper gives scripts, on listed types: a
// constructor with overloads, a method picked by arity and by the kind of
// its argument, a field, a property read and written, an enum value, a
// static and a static field. A member a type does not have is an error
// naming the type and the member, never a silent nil.
TEST(LuaCoverageTest, ScriptsReachEachKindOfMember) {
  LuaCoverageWorld w;
  w.object->SetName("Camp");
  // SetField stores the one value the lambda pushes, here the scene object itself, so scripts can
  // use it as the global Camp.
  w.state.SetField(w.state.Globals(), "Camp",
                   [&](lua_State* L) { Platform::Lua::Push(L, w.object.Get()); });
  struct Case {
    const char* kind;
    const char* expression;
    const char* value;
  };
  // All cases share one script state and one Camp object, so their order counts: "property read"
  // expects the name Camp and must come before "property written", which renames the object to
  // Keep.
  const Case cases[] = {
      {"constructor", "CVector3.New(1, 2, 3).z", "3.0"},
      {"constructor overload", "CVector3.New(1, 2).z", "0.0"},
      {"method by arity", "(function() local v = CVector3.New(); v:Set(4, 5, 6); return v.y end)()", "5.0"},
      {"method by argument kind",
       "(function() local v = CVector3.New(); v:Set(CVector3.New(7, 8, 9)); return v.z end)()", "9.0"},
      {"static by arity", "CommonLang.CMath.cycNum(7, 5)", "2"},
      {"field written", "(function() local s = HalvoCommon.SkillLevel.New(); s.skillLv = 4; return s.skillLv end)()",
       "4"},
      {"property read", "Camp.name", "Camp"},
      {"property written", "(function() Camp.name = 'Keep'; return Camp.name end)()", "Keep"},
      {"enum value", "HalvoCommon.TargetCamp.Enemy", "3"},
      {"nested enum", "Game.App.GameApp.EnumAppState.Reloading", "4"},
      {"static", "CVector3.GetDistance(0, 0, 3, 4)", "5.0"},
      {"static field", "TimeHelper.OneMinuteMS", "60000"},
  };
  for (const Case& c : cases) EXPECT_EQ(w.Eval(c.expression), c.value) << c.kind << ": " << c.expression;

  // These cover reading from an object, reading from a type, writing an unknown name and writing a
  // property that exists but cannot be set. The last gets its own wording, so a script author can
  // tell a misspelt name from a read-only one. Scripts see SceneObject under the name GameObject.
  const struct {
    const char* chunk;
    const char* error;
  } missing[] = {
      {"return CVector3.New().w", "'CVector3' has no member 'w'"},
      {"return CVector3.NoSuchStatic", "'CVector3' has no static member 'NoSuchStatic'"},
      {"Camp.noSuchProperty = 1", "'GameObject' has no property 'noSuchProperty'"},
      {"Camp.activeSelf = false", "'GameObject' has no settable property 'activeSelf'"},
  };
  for (const auto& m : missing) {
    try {
      w.state.DoString(m.chunk, "coverage");
      // Reached only if the chunk ran without an error. ADD_FAILURE does not leave the test, so
      // the remaining chunks are still tried.
      ADD_FAILURE() << "no error: " << m.chunk;
    } catch (const Platform::Lua::LuaError& e) {
      EXPECT_NE(std::string(e.what()).find(m.error), std::string::npos) << e.what();
    }
  }
}

// A script hook that fails is the script's trouble: logged at error level
// with its stack, and the native caller carries on with the failure value
// (what an unset hook answers). Clearing a hook, also from inside its own
// call, gives the native default back.
TEST(LuaCoverageTest, AFailingScriptHookIsLoggedAndAnswersTheFailureValue) {
  LuaCoverageWorld w;
  using Platform::Engine::LogCapture;
  using Platform::Engine::LogType;
  struct Case {
    const char* name;
    const char* hook;   // installs Game.DataCenter.ConfigTools.GetLanguageValue
    const char* logged;  // in the one error entry
    bool raised;         // the script raised it, so its stack is logged
  };
  // In the second case the function returns normally and the failure comes from converting its
  // table to a string. No script error was raised, so no stack is expected. The third raises a
  // table in place of a message, and that must still be logged as text.
  const Case cases[] = {
      {"error in the function", "function(id) error('no table for ' .. id) end", "no table for 7", true},
      {"wrong result type", "function(id) return { id } end", "string expected, got table", false},
      {"error raised with a table", "function(id) error({ code = id }) end", "table", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.state.DoString(std::string("Game.DataCenter.ConfigTools.GetLanguageValue = ") + c.hook, "coverage");
    // Capture starts after the hook is installed, so the single entry expected below can only come
    // from the native call.
    const LogCapture log;
    EXPECT_TRUE(ConfigToolsHooks::GetLanguageValue(7).IsNull()) << "the failure value";
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, LogType::Error);
    EXPECT_NE(entries[0].text.find(c.logged), std::string::npos) << entries[0].text;
    if (c.raised) {
      EXPECT_NE(entries[0].stackTrace.find("stack traceback"), std::string::npos) << entries[0].stackTrace;
    }
  }

  // Cleared while it is being called: this call answers, the next is the
  // native default.
  w.state.DoString(
      "Game.DataCenter.ConfigTools.GetLanguageValue = function(id)\n"
      "  Game.DataCenter.ConfigTools.GetLanguageValue = nil\n"
      "  collectgarbage()\n"
      "  return 'last ' .. id\n"
      "end",
      "coverage");
  {
    const LogCapture log;
    // The script clears its own hook and forces a garbage collection before it returns. The
    // function must be kept alive until the call ends, or 'last ' .. id would run in a function
    // already released. The next call finds no hook and answers null, with nothing logged.
    EXPECT_EQ(ConfigToolsHooks::GetLanguageValue(7), "last 7");
    EXPECT_TRUE(ConfigToolsHooks::GetLanguageValue(8).IsNull());
    EXPECT_TRUE(log.Entries().empty());
  }
  EXPECT_EQ(w.Eval("Game.DataCenter.ConfigTools.GetLanguageValue"), "nil");

  // A void hook: the repeated task's runs go on past the one that fails.
  w.state.DoString(
      "Seen = ''\n"
      "Task = CorouineTask.CreateTask('failing', 3, 0, function(i)\n"
      "  Seen = Seen .. i\n"
      "  if i == 1 then error('run one broke') end\n"
      "end)\n"
      "Task:Start()",
      "coverage");
  const LogCapture log;
  // Run 0 took place inside Start, before the capture. Run 1 adds its index to Seen before it
  // raises, and run 2 still follows, so Seen ends as "012" with exactly one error logged.
  w.Step(3);
  EXPECT_EQ(w.Eval("Seen"), "012");
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_NE(log.Entries()[0].text.find("run one broke"), std::string::npos) << log.Entries()[0].text;
}

// The class-wide hooks a script installed go with its state when the
// script state is replaced; a native one stays.
TEST(LuaCoverageTest, AReplacedScriptStateTakesItsClassWideHooksAlong) {
  LuaCoverageWorld w;
  w.state.DoString(
      "NetHelper.ToReConnectHandler = function() return true end\n"
      "NetHelper.ToBackLoginHandler = function() end\n"
      "Game.IM.IMSDKCenter.InvokeErrorCodeHandler = function() end\n"
      "Panel_ChatBrief.HandlerViewMessageBrief = function() end\n"
      "Game.IM.Panel_ChatMessage.HandlerGetChatMsgItemSizeDelta = function() end\n"
      "Game.GameNotification.SendAllGameNotificationHandler = function() end",
      "coverage");
  EXPECT_TRUE(NetHelper::ToReConnectHandler);
  EXPECT_TRUE(IMSDKCenter::InvokeErrorCodeHandler);
  EXPECT_TRUE(Panel_ChatBrief::HandlerViewMessageBrief);
  EXPECT_TRUE(Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta);
  // The parentheses fetch the stored hook and do not call it; the check is whether one is set, as
  // with the plain statics above.
  EXPECT_TRUE(GameNotification::SendAllGameNotificationHandler());
  // This takes the place of the script function installed above. The hook now holds nothing of the
  // script state, which is how the test separates native hooks from script ones.
  NetHelper::ToBackLoginHandler = [] {};  // native: stays
  std::unique_ptr<LuaEnvManager> next;
  // next is empty, so the hooks have to go even when no new environment takes over. The script
  // state here was made directly by LuaCoverageWorld, and its hooks are still dropped.
  LuaEnvManager::Replace(next);
  EXPECT_FALSE(NetHelper::ToReConnectHandler);
  EXPECT_TRUE(NetHelper::ToBackLoginHandler);
  EXPECT_FALSE(IMSDKCenter::InvokeErrorCodeHandler);
  EXPECT_FALSE(Panel_ChatBrief::HandlerViewMessageBrief);
  EXPECT_FALSE(Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta);
  EXPECT_FALSE(GameNotification::SendAllGameNotificationHandler());
  // Replace leaves native hooks alone, so the test has to take its own one down or later tests in
  // the process would find it set.
  NetHelper::ToBackLoginHandler = nullptr;
}

}  // namespace
