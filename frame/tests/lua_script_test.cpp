// Scripted components: events forwarded with their arguments, partial
// event sets, parameters, injections, both destroy paths, pointer
// callbacks, placement of the own transform, and scripts that are missing
// or do not compile.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "frame/event_lua_script.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state.h"
#include "tolvane_paths.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

constexpr float kLuaScriptFrame = 1.0f / 32;

class LuaScriptTest : public ::testing::Test {
 protected:
  LuaScriptTest()
      : manager(std::make_unique<LuaEnvManager>(
            std::make_unique<FolderLuaAssetLoader>(std::string(TOLVANE_TESTDATA) + "/app/res"))) {
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    RegisterLuaScriptComponents(runtime.Registry());
    LuaScript::SetLuaEnvManager(manager.get());
    manager->DoString("ScriptLog = {}");
  }
  ~LuaScriptTest() override { LuaScript::SetLuaEnvManager(nullptr); }

  // The script log since the last call, one entry a line.
  std::vector<std::string> Log() {
    auto& state = manager->LuaEnv();
    const auto n = manager->DoString("return #ScriptLog");
    std::vector<std::string> out;
    const int count = std::stoi(state.ToText(n.at(0)));
    for (int i = 1; i <= count; ++i)
      out.push_back(
          state.ToText(manager->DoString("return ScriptLog[" + std::to_string(i) + "]").at(0)));
    manager->DoString("ScriptLog = {}");
    return out;
  }

  // An object built as a template fills it in: path (and injections)
  // through the params.
  Handle<SceneObject> Build(const std::string& type, const nlohmann::json& params) {
    Platform::Engine::ObjectDescription object;
    object.name = "Scripted";
    Platform::Engine::ComponentDescription component;
    component.type = type;
    component.params = params;
    object.components.push_back(component);
    return Platform::Engine::BuildObject(runtime, object);
  }

  // Calls the function `name` of the component's script.
  static void CallScript(LuaScript& script, const char* name) {
    Platform::Lua::Delegate<void()>::FromLua(script.GetFunc(name), name)();
  }
  // Whether two references name one value.
  static bool SameValue(const LuaScript::LuaRef& a, const LuaScript::LuaRef& b) {
    lua_State* L = a.Push();
    b.Push();
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
  }
  // The message of the error `code` raises in the globals, or "no error".
  std::string ErrorOf(const std::string& code) {
    try {
      manager->DoString(code);
    } catch (const Platform::Lua::LuaError& e) {
      return e.Message();
    }
    return "no error";
  }

  Platform::Engine::Runtime runtime;
  std::unique_ptr<LuaEnvManager> manager;
};

TEST_F(LuaScriptTest, ForwardsEveryEventWithItsArguments) {
  Handle<SceneObject> target = runtime.CreateObject("Target");
  Handle<SceneObject> object =
      Build("LuaScript",
            {{"LuaScriptPath", "Test\\Script\\Events"},
             {"Injections", nlohmann::json::array({{{"name", "btn"}, {"value", "Target"}}})}});
  LuaScript* script = object->GetComponent<LuaScript>().Get();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "Awake Test/Script/Events Test\\Script\\Events userdata", "OnEnable"}));

  runtime.Step(kLuaScriptFrame);
  runtime.Step(kLuaScriptFrame);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Start", "Update", "Update"}));

  script->setParam("title", std::string("Bag"));
  script->setParam("count", int32_t{3});
  script->setParam("count", int32_t{4});
  EXPECT_EQ(*script->ParamKeys(), (std::vector<std::string>{"title", "count", "count"}));

  struct Case {
    const char* what;
    bool (*fire)(LuaScript&);
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"params reach the table",
       [](LuaScript& s) { return s.DoLuaEvent(LuaEventEnum::OnShow); },
       {"OnShow Bag 4"}},
      {"position form",
       [](LuaScript& s) { return s.DoLuaEvent(LuaEventEnum::Refresh, 1.5f, -2, 0.25f); },
       {"Refresh 1.5,-2.0,0.25"}},
      {"list form",
       [](LuaScript& s) {
         return s.DoLuaEvent(LuaEventEnum::Refresh,
                             LuaScript::LuaArgs{int32_t{7}, std::string("x"), true});
       },
       {"Refresh 7 x true"}},
      {"script fires Visible",
       [](LuaScript& s) { return s.DoLuaEvent(LuaEventEnum::OnClose); },
       {"OnClose", "Visible", "fired true"}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.fire(*script)) << c.what;
    EXPECT_EQ(Log(), c.log) << c.what;
  }

  script->ClearParam();
  script->DoLuaEvent(LuaEventEnum::OnShow);
  EXPECT_EQ(Log(), (std::vector<std::string>{"OnShow nil nil"}));

  script->SetEnabled(false);
  script->SetEnabled(true);
  EXPECT_EQ(Log(), (std::vector<std::string>{"OnDisable", "OnEnable"}));

  // Destroyed with its object: the script hears OnDisable and OnDestroy.
  runtime.Destroy(object.Get());
  runtime.Step(kLuaScriptFrame);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Update", "OnDisable", "OnDestroy"}));
}

TEST_F(LuaScriptTest, PartialScriptSkipsMissingFunctionsAndTakesGlobals) {
  manager->DoString("function Update() ScriptLog[#ScriptLog + 1] = 'global Update' end");
  Handle<SceneObject> object = runtime.CreateObject("Partial");
  LuaScript* script = LuaScript::BindingLuaScript(*object, "Test.Script.Partial");
  runtime.Step(kLuaScriptFrame);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Start", "global Update"}));

  const LuaEventEnum unbound[] = {LuaEventEnum::Awake,     LuaEventEnum::OnEnable,
                                  LuaEventEnum::OnDisable, LuaEventEnum::Refresh,
                                  LuaEventEnum::OnClose,   LuaEventEnum::Visible};
  for (LuaEventEnum e : unbound) EXPECT_FALSE(script->DoLuaEvent(e)) << LuaEventName(e);
  EXPECT_TRUE(script->DoLuaEvent(LuaEventEnum::OnShow, LuaScript::LuaArgs{int32_t{5}}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"OnShow 5"}));

  // Binding again keeps the loaded table and does not reload.
  LuaScript::LuaRef env = LuaScript::BindingLua(*object, "Test/Script/Events");
  EXPECT_EQ(script->LuaScriptPath, "Test/Script/Events");
  EXPECT_FALSE(script->DoLuaEvent(LuaEventEnum::Refresh));
  EXPECT_TRUE(env.IsValid());
  EXPECT_TRUE(SameValue(env, script->Table()));
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(LuaScriptTest, NativeDestroySkipsOnDestroyAndLaterCallsFailAsLogged) {
  Handle<SceneObject> object = Build("LuaScript", {{"LuaScriptPath", "Test/Script/Events"}});
  LuaScript* script = object->GetComponent<LuaScript>().Get();
  runtime.Step(kLuaScriptFrame);
  Log();

  script->Destroy();
  EXPECT_TRUE(script->IsDestroy());
  EXPECT_FALSE(script->DoLuaEvent(LuaEventEnum::OnShow));
  runtime.Step(kLuaScriptFrame);
  EXPECT_FALSE(object);
  EXPECT_EQ(Log(), std::vector<std::string>{});  // neither Update, OnDisable nor OnDestroy
  // The script's clean-up never ran; a handler it left behind fails.
  EXPECT_THROW(manager->DoString("return KeptHandler()"), Platform::Lua::LuaError);

  // After the environment is released, a live component's forward fails
  // as a LuaError that the engine logs.
  Handle<SceneObject> other = Build("LuaScript", {{"LuaScriptPath", "Test/Script/Events"}});
  Platform::Engine::LogCapture capture;
  manager->DisposeManaged();
  runtime.Step(kLuaScriptFrame);
  ASSERT_FALSE(capture.Entries().empty());
  EXPECT_EQ(capture.Entries().front().type, Platform::Engine::LogType::Exception);
  EXPECT_THROW(other->GetComponent<LuaScript>()->DoLuaEvent(LuaEventEnum::OnShow),
               Platform::Lua::LuaError);
}

TEST_F(LuaScriptTest, DelayedDestroyCountsFrames) {
  Handle<SceneObject> object = Build("LuaScript", {{"LuaScriptPath", "Test/Script/Partial"}});
  object->GetComponent<LuaScript>()->Destroy(3 * kLuaScriptFrame);
  int frames = 0;
  while (object && frames < 10) {
    runtime.Step(kLuaScriptFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 3);  // removed at the end of the frame the wait ends in
}

TEST_F(LuaScriptTest, PointerCallbacksReachTheScript) {
  Handle<SceneObject> object = runtime.CreateObject("Button");
  LuaScript::BindingLuaScript(*object, "Test/Script/Partial");
  EventLuaScript::BindingLua(*object, "Test/Script/Button");
  ASSERT_EQ(object->GetComponents<LuaScript>().size(), 2u);
  using Kind = Platform::Engine::PointerEventKind;
  const Kind kinds[] = {Kind::Click, Kind::Down, Kind::Up, Kind::Enter, Kind::Exit};
  for (Kind k : kinds) Platform::Engine::SendPointerEvent(*object, {k, {3, 4}, -1});
  EXPECT_EQ(Log(), (std::vector<std::string>{"Click -1 3.0 4.0", "Down -1 3.0 4.0", "Up -1 3.0 4.0",
                                             "Enter -1 3.0 4.0"}));
}

TEST_F(LuaScriptTest, WithoutPathStaysUnloaded) {
  Handle<SceneObject> object = runtime.CreateObject("Plain");
  LuaScript* script = object->AddComponent<LuaScript>().Get();
  EXPECT_FALSE(script->Table().IsValid());
  script->setParam("title", std::string("Bag"));
  EXPECT_FALSE(script->ParamKeys().has_value());
  for (int32_t i = 0; i < kLuaEventCount; ++i)
    EXPECT_FALSE(script->DoLuaEvent(static_cast<LuaEventEnum>(i)));
  EXPECT_FALSE(script->IsInit());
}

TEST_F(LuaScriptTest, MissingOrBrokenScriptThrowsAndRetries) {
  struct Case {
    const char* path;
    std::vector<std::string> lines;
    const char* error;
  };
  const Case cases[] = {
      {"Test/Script/Nope",
       {"Error: 加载Lua错误 LuaScripts/Test/Script/Nope  "},
       "Illegal path, please check if the script binding path is legal. wrong "
       "path:Test/Script/Nope"},
      {"Test/Script/Broken",
       {},
       "Game.App.Lua.LuaScript:Test/Script/Broken.lua:2: <name> or '...' expected near <eof>"},
  };
  for (const Case& c : cases) {
    Handle<SceneObject> object = runtime.CreateObject(c.path);
    Platform::Engine::LogCapture capture;
    try {
      LuaScript::BindingLua(*object, c.path);
      ADD_FAILURE() << c.path;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    EXPECT_EQ(capture.Lines(), c.lines) << c.path;
    LuaScript* script = object->GetComponent<LuaScript>().Get();
    EXPECT_FALSE(script->IsInit());
    EXPECT_FALSE(script->DoLuaEvent(LuaEventEnum::Awake));
    EXPECT_THROW(script->Initialize(), std::exception) << "tries again";
  }
}

// The script side of the component: parameters of any kind, its table,
// its functions, the list form of DoLuaEvent, injections and path.
TEST_F(LuaScriptTest, ScriptsReachTheComponentSurface) {
  Handle<SceneObject> target = runtime.CreateObject("Target");
  Handle<SceneObject> object =
      Build("LuaScript",
            {{"LuaScriptPath", "Test/Script/Surface"},
             {"Injections", nlohmann::json::array({{{"name", "btn"}, {"value", "Target"}}})}});
  LuaScript* script = object->GetComponent<LuaScript>().Get();
  ASSERT_NE(script, nullptr);
  // While it loads, the script finds no table and does not load again.
  EXPECT_EQ(Log(), std::vector<std::string>{"load nil false nil"});

  struct Step {
    const char* function;
    std::vector<std::string> log;
  };
  const Step steps[] = {
      {"UseParams", {"params again table3 nil true"}},
      {"UseFuncs", {"funcs true true nil nil nil"}},
      {"UseList", {"Refresh 7 x table2 userdata", "Refresh", "list true true false"}},
      {"UseInjections", {"injections 1 btn true Test/Script/Surface"}},
      {"UseInCoroutine", {"coroutine table1 true true"}},
  };
  for (const Step& step : steps) {
    CallScript(*script, step.function);
    EXPECT_EQ(Log(), step.log) << step.function;
  }
  // A key set twice is remembered twice; clearing sets each to nil.
  EXPECT_EQ(*script->ParamKeys(), (std::vector<std::string>{"plain", "list", "none", "plain", "co"}));
  manager->DoString("SurfaceSelf:ClearParam()");
  CallScript(*script, "Peek");
  EXPECT_EQ(Log(), std::vector<std::string>{"peek nil nil nil"});
  EXPECT_TRUE(script->ParamKeys()->empty());

  EXPECT_EQ(script->LuaScriptPath, "Test/Script/Moved");
  ASSERT_TRUE(script->Injections.has_value());
  ASSERT_EQ(script->Injections->size(), 3u);
  EXPECT_EQ((*script->Injections)[0], (Injection{"icon", target}));
  EXPECT_EQ((*script->Injections)[1], (Injection{"btn", target}));
  EXPECT_EQ((*script->Injections)[2], Injection{});
  CallScript(*script, "DropInjections");
  EXPECT_EQ(Log(), std::vector<std::string>{"dropped nil"});
  EXPECT_FALSE(script->Injections.has_value());

  // Native owners pass script values too; one of another state is refused
  // before anything changes.
  LuaScript::LuaRef table = std::move(manager->DoString("return { 1, 2 }").at(0));
  script->setParam("plain", table);
  script->setParam("none", LuaScript::LuaRef());
  CallScript(*script, "Peek");
  EXPECT_EQ(Log(), std::vector<std::string>{"peek table2 nil nil"});
  Platform::Lua::LuaState other;
  lua_newtable(other.Raw());
  const LuaScript::LuaRef foreign = LuaScript::LuaRef::Pop(other.Core());
  EXPECT_THROW(script->setParam("plain", foreign), Platform::Lua::LuaError);
  EXPECT_EQ(script->ParamKeys()->size(), 2u);
  LuaScript::LuaRefArgs args;
  args.push_back(std::move(manager->DoString("return 'kept'").at(0)));
  args.emplace_back();
  EXPECT_TRUE(script->DoLuaEvent(LuaEventEnum::Refresh, args));
  EXPECT_EQ(Log(), std::vector<std::string>{"Refresh kept nil"});
  lua_pushnil(other.Raw());
  args.push_back(LuaScript::LuaRef::Pop(other.Core()));  // even nil, when of another state
  EXPECT_THROW(script->DoLuaEvent(LuaEventEnum::Refresh, args), Platform::Lua::LuaError);
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

// Overload choice and argument checks on the real members, from scripts.
TEST_F(LuaScriptTest, ScriptCallsAreCheckedByArityAndKind) {
  Handle<SceneObject> button = runtime.CreateObject("Button");
  EventLuaScript::BindingLua(*button, "Test/Script/Surface");
  manager->DoString("ButtonSelf = SurfaceSelf");
  Handle<SceneObject> object = Build("LuaScript", {{"LuaScriptPath", "Test/Script/Surface"}});
  struct Case {
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      {"SurfaceSelf:DoLuaEvent(3.5)",
       "bad argument #1 'value' to 'LuaScript.DoLuaEvent' (number has no integer representation)"},
      {"SurfaceSelf:DoLuaEvent('Refresh')",
       "bad argument #1 'value' to 'LuaScript.DoLuaEvent' (integer expected, got string)"},
      {"SurfaceSelf:DoLuaEvent(7, 5)",
       "bad argument #2 'args' to 'LuaScript.DoLuaEvent' (table expected, got number)"},
      {"SurfaceSelf:DoLuaEvent(7, 1, 2)",
       "'LuaScript.DoLuaEvent' takes 1 or 2 or 4 argument(s), got 3"},
      {"SurfaceSelf:DoLuaEvent(7, 1, 2, 'z')",
       "bad argument #4 'z' to 'LuaScript.DoLuaEvent' (number expected, got string)"},
      {"SurfaceSelf:Destroy('soon')",
       "bad argument #1 'seconds' to 'LuaScript.Destroy' (number expected, got string)"},
      {"SurfaceSelf:Destroy(1, 2)", "'LuaScript.Destroy' takes 0 or 1 argument(s), got 2"},
      {"SurfaceSelf.Destroy()", "'LuaScript.Destroy' needs its object: call it as obj:Name(...)"},
      {"SurfaceSelf:setParam(1, 2)",
       "bad argument #1 'key' to 'LuaScript.setParam' (string expected, got number)"},
      {"SurfaceSelf:setParam('k')", "'LuaScript.setParam' takes 2 argument(s), got 1"},
      {"SurfaceSelf:GetFunc(nil)",
       "bad argument #1 'name' to 'LuaScript.GetFunc' (string expected, got nil)"},
      {"SurfaceSelf:Initialize('Test/Script/Events')", "'LuaScript' has no member 'Initialize'"},
      {"local _ = SurfaceSelf.Nope", "'LuaScript' has no member 'Nope'"},
      {"SurfaceSelf.Table = {}", "'LuaScript' has no settable property 'Table'"},
      {"SurfaceSelf.LuaScriptPath = nil",
       "bad argument #1 to 'LuaScript.LuaScriptPath' (string expected, got nil)"},
      {"SurfaceSelf.Injections = 5",
       "bad argument #1 to 'LuaScript.Injections' (table or native list expected, got number)"},
      {"SurfaceSelf.Injections = { 'btn' }",
       "bad value for element 1 of argument #1 to 'LuaScript.Injections' (Injection expected, got "
       "string)"},
      {"local _ = Injection.New(1, nil)",
       "bad argument #1 'name' to 'Injection.New' (string expected, got number)"},
      {"local _ = Injection.New().nope", "'Injection' has no member 'nope'"},
      {"local _ = ButtonSelf.Nope", "'EventLuaScript' has no member 'Nope'"},
      {"ButtonSelf:DoLuaEvent(6, 1, 2)",
       "'LuaScript.DoLuaEvent' takes 1 or 2 or 4 argument(s), got 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.code), c.error) << c.code;
  EXPECT_FALSE(object->GetComponent<LuaScript>()->IsDestroy());
}

// An event component added beside a plain one has a table of its own and
// every member of LuaScript.
TEST_F(LuaScriptTest, EventScriptBesideAPlainOneKeepsItsOwnTable) {
  Handle<SceneObject> object = runtime.CreateObject("Both");
  LuaScript* plain = LuaScript::BindingLuaScript(*object, "Test/Script/Partial");
  const LuaScript::LuaRef env = EventLuaScript::BindingLua(*object, "Test/Script/Surface");
  ASSERT_EQ(object->GetComponents<LuaScript>().size(), 2u);
  LuaScript* event = object->GetComponent<EventLuaScript>().Get();
  EXPECT_NE(event, plain);
  EXPECT_TRUE(SameValue(env, event->Table()));
  EXPECT_FALSE(SameValue(env, plain->Table()));
  Log();
  CallScript(*event, "UseParams");
  EXPECT_EQ(Log(), std::vector<std::string>{"params again table3 nil true"});
  EXPECT_FALSE(plain->ParamKeys().has_value());
}

TEST_F(LuaScriptTest, ScriptsPlaceTheComponentsOwnTransform) {
  // Under a parent at (10, 0, 0), turned 90 degrees about z and scaled 2:
  // world values are turned into local ones, local values kept as given.
  Handle<SceneObject> parent = runtime.CreateObject("Parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  parent->GetTransform().SetLocalRotation({0, 0, 0.70710677f, 0.70710677f});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  Handle<SceneObject> object = Build("LuaScript", {{"LuaScriptPath", "Test/Script/Surface"}});
  object->GetTransform().SetParent(&parent->GetTransform());
  Platform::Engine::Transform& transform = object->GetTransform();
  struct Case {
    const char* code;
    Platform::Engine::Vector3 localPosition;
    Platform::Engine::Vector3 localEuler;
    Platform::Engine::Vector3 localScale;
  };
  const Case cases[] = {
      {"SurfaceSelf:SetPosition(10, 4, 0)", {2, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {"SurfaceSelf:SetLocalPosition(1, 2, 3)", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}},
      {"SurfaceSelf:SetScale(3, 4, 5)", {1, 2, 3}, {0, 0, 0}, {3, 4, 5}},
      {"SurfaceSelf:SetRotation(0, 0, 180)", {1, 2, 3}, {0, 0, 90}, {3, 4, 5}},
      {"SurfaceSelf:SetRotation(0, 0, 0, 1)", {1, 2, 3}, {0, 0, 270}, {3, 4, 5}},
      {"SurfaceSelf:SetLocalRotation(0, 45, 0)", {1, 2, 3}, {0, 45, 0}, {3, 4, 5}},
      {"SurfaceSelf:SetLocalRotation(0, 0, 0.70710677, 0.70710677)", {1, 2, 3}, {0, 0, 90}, {3, 4, 5}},
  };
  constexpr float kTolerance = 1e-3f;
  for (const Case& c : cases) {
    manager->DoString(c.code);
    const auto position = transform.GetLocalPosition();
    const auto euler = transform.GetLocalEulerAngles();
    const auto scale = transform.GetLocalScale();
    EXPECT_NEAR(position.x, c.localPosition.x, kTolerance) << c.code;
    EXPECT_NEAR(position.y, c.localPosition.y, kTolerance) << c.code;
    EXPECT_NEAR(position.z, c.localPosition.z, kTolerance) << c.code;
    EXPECT_NEAR(euler.x, c.localEuler.x, kTolerance) << c.code;
    EXPECT_NEAR(euler.y, c.localEuler.y, kTolerance) << c.code;
    EXPECT_NEAR(euler.z, c.localEuler.z, kTolerance) << c.code;
    EXPECT_NEAR(scale.x, c.localScale.x, kTolerance) << c.code;
    EXPECT_NEAR(scale.y, c.localScale.y, kTolerance) << c.code;
    EXPECT_NEAR(scale.z, c.localScale.z, kTolerance) << c.code;
  }
  EXPECT_THROW(manager->DoString("SurfaceSelf:SetRotation(0, 0)"), Platform::Lua::LuaError);
}

}  // namespace
