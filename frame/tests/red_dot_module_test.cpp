// The red-dot module and its UI listener: requests handed over every 0.5 s
// (16 frames of 1/32 s) while in the game, each dot type once, answers
// reaching the listeners of the type, key takeover and dead listeners;
// and the script side of the modules.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_app.h"
#include "frame/game_module_lua_types.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "frame/lua_env_manager.h"
#include "frame/ui_red_dot_listener_comp.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "tolvane_paths.h"

namespace {

constexpr float kRedDotFrame = 1.0f / 32;
constexpr int kRedDotStepFrames = 16;  // 0.5 s

using RedDotCalls = std::vector<std::pair<int32_t, bool>>;

// A listener whose destruction is only a flag, as one between its
// destroy and its release.
class RedDotTestListener final : public IRedDotListener {
 public:
  explicit RedDotTestListener(std::string key) : key(std::move(key)) {}
  std::string Key() const override { return key; }
  bool ListenerEnabled() const override { return enabled; }
  bool ListenerDestroy() const override { return destroyed; }
  void OnTrigger(int32_t dotType, bool on) override {
    calls.emplace_back(dotType, on);
    if (onTrigger) onTrigger();
  }
  void Canceled() override {
    ++cancels;
    if (onCancel) onCancel();
  }

  std::string key;
  bool enabled = true;
  bool destroyed = false;
  int cancels = 0;
  RedDotCalls calls;
  std::function<void()> onTrigger;
  std::function<void()> onCancel;
};

// The panel of testdata/frame/unlock_panel.json, with two tabs.
const Platform::Engine::ObjectDescription& RedDotPanel() {
  static const Platform::Engine::ObjectDescription description = [] {
    std::ifstream in(std::string(TOLVANE_TESTDATA) + "/frame/unlock_panel.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Platform::Engine::ParseObjectTemplate(text);
  }();
  return description;
}

class RedDotModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameApp::InGame = false;
    RegisterFrameComponents(runtime->Registry());
    // Entering the game starts the pop-up queue's keyed routine.
    runtime->CreateObject("Routines")->AddComponent<CoroutineMgr>();
    mgr = runtime->CreateObject("Modules")->AddComponent<GameModuleMgr>().Get();
    mgr->AddGameModule(GameModuleTypeEnum::RedDot);
    module = mgr->GameRedDotModule();
    GameRedDotModule::RegistHandler([this](int32_t dotType) { requested.push_back(dotType); });
  }
  void TearDown() override {
    GameRedDotModule::RegistHandler(nullptr);
    runtime.reset();
    GameApp::InGame = false;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime->Step(kRedDotFrame);
  }
  // A UI object with a listener under `key` showing `dotTypes`, whose
  // callback writes to `calls`.
  UIRedDotListenerComp* Listener(const std::string& key, const std::vector<int32_t>& dotTypes,
                                 RedDotCalls& calls) {
    Platform::Engine::SceneObject* object = runtime->CreateObject("Dot " + key).Get();
    UIRedDotListenerComp* comp = UIRedDotListenerComp::AddRedDotListenerComp(object, key);
    for (const int32_t dotType : dotTypes) comp->RegistRedDot(dotType);
    comp->RegistOnRedDotEnableHandler(
        [&calls](int32_t dotType, bool enabled) { calls.emplace_back(dotType, enabled); });
    return comp;
  }

  std::unique_ptr<Platform::Engine::Runtime> runtime =
      std::make_unique<Platform::Engine::Runtime>();
  GameModuleMgr* mgr = nullptr;
  std::shared_ptr<GameRedDotModule> module;
  std::vector<int32_t> requested;
};

TEST_F(RedDotModuleTest, RequestsAreHandedOverOncePerTypeAtTheNextStep) {
  GameApp::InGame = true;
  RedDotCalls a;
  RedDotCalls b;
  Listener("a", {5}, a)->StartCheck();
  Listener("b", {5, 2}, b)->StartCheck();
  Listener("a2", {5}, a)->StartCheck();
  EXPECT_EQ(module->PendingDotTypes(), (std::vector<int32_t>{5, 2}));
  Step(kRedDotStepFrames - 1);
  EXPECT_TRUE(requested.empty());
  Step(1);
  EXPECT_EQ(requested, (std::vector<int32_t>{5, 2}));
  EXPECT_TRUE(module->PendingDotTypes().empty());
  Step(kRedDotStepFrames);
  EXPECT_EQ(requested.size(), 2u);
}

TEST_F(RedDotModuleTest, RequestsAtTheLoginPanelWaitForTheFirstStepInTheGame) {
  module->AddDotStartTask(3);
  module->AddDotStartTask(5);
  module->AddDotStartTask(3);
  Step(2 * kRedDotStepFrames);
  EXPECT_TRUE(requested.empty());
  GameApp::InGame = true;
  Step(kRedDotStepFrames - 1);
  EXPECT_TRUE(requested.empty());
  Step(1);
  EXPECT_EQ(requested, (std::vector<int32_t>{3, 5}));
}

TEST_F(RedDotModuleTest, ARequestHandedOverWithoutAHookIsDropped) {
  GameRedDotModule::RegistHandler(nullptr);
  GameApp::InGame = true;
  module->AddDotStartTask(4);
  Step(kRedDotStepFrames);
  EXPECT_TRUE(module->PendingDotTypes().empty());
  GameRedDotModule::RegistHandler([this](int32_t dotType) { requested.push_back(dotType); });
  Step(kRedDotStepFrames);
  EXPECT_TRUE(requested.empty());
}

TEST_F(RedDotModuleTest, AnAnswerReachesOnlyTheListenersOfItsType) {
  RedDotCalls a;
  RedDotCalls b;
  RedDotCalls c;
  Listener("a", {5}, a);
  Listener("b", {6, 5}, b);
  Listener("c", {6}, c);
  struct Case {
    int32_t dotType;
    bool enabled;
    RedDotCalls a, b, c;
  };
  const Case cases[] = {
      {5, true, {{5, true}}, {{5, true}}, {}},
      {6, false, {}, {{6, false}}, {{6, false}}},
      {7, true, {}, {}, {}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.dotType);
    a.clear();
    b.clear();
    c.clear();
    module->OnTrigger(t.dotType, t.enabled);
    EXPECT_EQ(a, t.a);
    EXPECT_EQ(b, t.b);
    EXPECT_EQ(c, t.c);
  }
}

TEST_F(RedDotModuleTest, AnAnswerReachesTypesListedSinceTheLastAnswerOfItsType) {
  RedDotCalls a;
  RedDotCalls b;
  Listener("a", {5}, a);
  UIRedDotListenerComp* second = Listener("b", {6}, b);
  module->OnTrigger(5, true);
  module->OnTrigger(6, true);
  second->RegistRedDot(5);
  module->OnTrigger(5, false);
  EXPECT_EQ(b, (RedDotCalls{{6, true}, {5, false}}));

  // Listed during a walk of its type: heard from the next walk on.
  b.clear();
  UIRedDotListenerComp* third = Listener("c", {7}, a);
  third->RegistOnRedDotEnableHandler([&](int32_t, bool) { second->RegistRedDot(7); });
  module->OnTrigger(7, true);
  EXPECT_TRUE(b.empty());
  module->OnTrigger(7, false);
  EXPECT_EQ(b, (RedDotCalls{{7, false}}));

  // Cancelled and registered again under its key, it starts with no types.
  UIRedDotListenerComp::AddRedDotListenerComp(&second->GetSceneObject(), "b");
  b.clear();
  module->OnTrigger(5, true);
  module->OnTrigger(6, true);
  EXPECT_TRUE(b.empty());
  second->RegistRedDot(6);
  module->OnTrigger(6, true);
  EXPECT_EQ(b, (RedDotCalls{{6, true}}));
}

TEST_F(RedDotModuleTest, TakingAKeyCancelsTheFirstListener) {
  RedDotCalls first;
  RedDotCalls second;
  UIRedDotListenerComp* a = Listener("k", {5}, first);
  UIRedDotListenerComp* b = Listener("k", {5}, second);
  EXPECT_TRUE(a->DotTypes().empty());
  runtime->Destroy(&a->GetSceneObject());
  Step(1);
  ASSERT_TRUE(module->HasListener("k"));
  module->OnTrigger(5, true);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, (RedDotCalls{{5, true}}));

  // Registered again on its own object: it starts afresh and its
  // destruction still frees the key.
  EXPECT_EQ(UIRedDotListenerComp::AddRedDotListenerComp(&b->GetSceneObject(), "k"), b);
  EXPECT_TRUE(b->DotTypes().empty());
  ASSERT_TRUE(module->HasListener("k"));
  runtime->Destroy(&b->GetSceneObject());
  Step(1);
  EXPECT_FALSE(module->HasListener("k"));
}

TEST_F(RedDotModuleTest, ADeadListenerIsDroppedAtTheNextTrigger) {
  RedDotTestListener dead("dead");
  RedDotTestListener live("live");
  module->RegistRedDotListener("dead", &dead);
  module->RegistRedDotListener("live", &live);
  module->RegistRedDotListener("live", &live);  // the same one is cancelled too
  EXPECT_EQ(live.cancels, 1);
  dead.destroyed = true;
  EXPECT_TRUE(module->HasListener("dead"));
  module->OnTrigger(1, true);
  EXPECT_FALSE(module->HasListener("dead"));
  EXPECT_TRUE(module->HasListener("live"));
  EXPECT_EQ(live.calls, (RedDotCalls{{1, true}}));
}

TEST_F(RedDotModuleTest, ADisabledListenerHearsNothingAndIsStillDroppedOnceDead) {
  RedDotTestListener off("off");
  RedDotTestListener offAndDead("offAndDead");
  module->RegistRedDotListener("off", &off);
  module->RegistRedDotListener("offAndDead", &offAndDead);
  off.enabled = false;
  offAndDead.enabled = false;
  offAndDead.destroyed = true;
  module->OnTrigger(2, true);
  EXPECT_TRUE(off.calls.empty());
  EXPECT_TRUE(offAndDead.calls.empty());
  EXPECT_TRUE(module->HasListener("off"));
  EXPECT_FALSE(module->HasListener("offAndDead"));
  off.enabled = true;
  module->OnTrigger(2, false);
  EXPECT_EQ(off.calls, (RedDotCalls{{2, false}}));
}

TEST_F(RedDotModuleTest, ListenersChangedDuringAWalkCountFromTheNextOne) {
  RedDotTestListener first("a");
  RedDotTestListener removed("b");
  RedDotTestListener added("c");
  module->RegistRedDotListener("a", &first);
  module->RegistRedDotListener("b", &removed);
  first.onTrigger = [&] {
    module->RemoveRedDotListener("b");
    module->RegistRedDotListener("c", &added);
  };
  module->OnTrigger(2, true);
  EXPECT_EQ(removed.calls.size(), 1u);
  EXPECT_TRUE(added.calls.empty());
  first.onTrigger = nullptr;
  module->OnTrigger(2, false);
  EXPECT_EQ(removed.calls.size(), 1u);
  EXPECT_EQ(added.calls, (RedDotCalls{{2, false}}));
}

TEST_F(RedDotModuleTest, AnyDotTypeIsListedAndMatchedExactly) {
  RedDotCalls heard;
  const std::vector<int32_t> listed = {-1, 0, 63, 64, 1000, -1000};
  Listener("k", listed, heard);
  const std::vector<int32_t> unlisted = {1, 62, 65, 999, -2};
  for (const int32_t dotType : unlisted) module->OnTrigger(dotType, true);
  EXPECT_TRUE(heard.empty());
  RedDotCalls expected;
  for (const int32_t dotType : listed) {
    module->OnTrigger(dotType, false);
    expected.emplace_back(dotType, false);
  }
  EXPECT_EQ(heard, expected);
}

TEST_F(RedDotModuleTest, ACallbackMayReplaceItselfOrDestroyItsObject) {
  Platform::Engine::SceneObject* panel = Platform::Engine::BuildObject(*runtime, RedDotPanel()).Get();
  Platform::Engine::SceneObject* tabs = &panel->GetTransform().Find("Tabs")->GetSceneObject();
  UIRedDotListenerComp* mail =
      UIRedDotListenerComp::AddRedDotListenerComp(&tabs->GetTransform().Find("Mail")->GetSceneObject(), "mail");
  UIRedDotListenerComp* bag =
      UIRedDotListenerComp::AddRedDotListenerComp(&tabs->GetTransform().Find("Bag")->GetSceneObject(), "bag");
  mail->RegistRedDot(1);
  bag->RegistRedDot(1);
  std::vector<std::string> log;
  const std::string first = "first";
  mail->RegistOnRedDotEnableHandler([&, first](int32_t, bool enabled) {
    mail->RegistOnRedDotEnableHandler([&](int32_t, bool) { log.push_back("second"); });
    if (enabled) module->OnTrigger(1, false);  // reaches the replacement
    log.push_back(first);                      // still here
  });
  const std::string doomed = "bag";
  bag->RegistOnRedDotEnableHandler([&, doomed](int32_t, bool enabled) {
    if (enabled) runtime->DestroyImmediate(&bag->GetSceneObject());
    log.push_back(doomed);
  });
  // In key order: the bag destroys itself first, so the nested answer
  // reaches the mail's replacement alone.
  module->OnTrigger(1, true);
  EXPECT_EQ(log, (std::vector<std::string>{"bag", "second", "first"}));
  log.clear();
  Step(1);  // the bag is freed
  module->OnTrigger(1, true);
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
  EXPECT_FALSE(module->HasListener("bag"));
}

TEST_F(RedDotModuleTest, ACallbackReplacedDuringAnAnswerIsTheOneCalledFromThenOn) {
  RedDotCalls a;
  RedDotCalls b;
  UIRedDotListenerComp* first = Listener("a", {1}, a);
  UIRedDotListenerComp* second = Listener("b", {1}, b);
  std::vector<std::string> log;
  first->RegistOnRedDotEnableHandler([&](int32_t, bool enabled) {
    log.push_back(enabled ? "a" : "a-");
    second->RegistOnRedDotEnableHandler(
        [&](int32_t, bool on) { log.push_back(on ? "b2" : "b2-"); });
    if (enabled) module->OnTrigger(1, false);
  });
  module->OnTrigger(1, true);
  module->OnTrigger(1, true);
  second->OnTrigger(1, false);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a-", "b2-", "b2", "a", "a-", "b2-", "b2", "b2-"}));
  EXPECT_TRUE(b.empty());
}

TEST_F(RedDotModuleTest, EachTriggerSeesTheTableAsItStandsThen) {
  RedDotTestListener a("a");
  RedDotTestListener b("b");
  RedDotTestListener c("c");
  module->RegistRedDotListener("a", &a);
  module->RegistRedDotListener("b", &b);
  module->OnTrigger(1, true);
  module->RemoveRedDotListener("b");
  module->OnTrigger(2, true);
  module->RegistRedDotListener("c", &c);
  module->OnTrigger(3, true);
  EXPECT_EQ(a.calls, (RedDotCalls{{1, true}, {2, true}, {3, true}}));
  EXPECT_EQ(b.calls, (RedDotCalls{{1, true}}));
  EXPECT_EQ(c.calls, (RedDotCalls{{3, true}}));

  // A trigger from a callback walks the table as changed so far; the outer
  // one goes on over the table it began with.
  a.onTrigger = [&] {
    a.onTrigger = nullptr;
    module->RemoveRedDotListener("c");
    module->OnTrigger(4, false);
  };
  module->OnTrigger(5, true);
  EXPECT_EQ(a.calls.back(), std::make_pair(4, false));
  EXPECT_EQ(c.calls, (RedDotCalls{{3, true}, {5, true}}));
  module->OnTrigger(6, true);
  EXPECT_EQ(c.calls.size(), 2u);

  // A listener whose key is taken is out of the table before it hears of
  // it, so a trigger from its cancel passes it by.
  RedDotTestListener taker("a2");
  a.onCancel = [&] { module->OnTrigger(7, true); };
  module->RegistRedDotListener("a", &taker);
  EXPECT_EQ(a.calls.back(), std::make_pair(6, true));
  EXPECT_TRUE(taker.calls.empty());
}

TEST_F(RedDotModuleTest, ScriptsDriveTheModulesAndTheListeners) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  RegisterGameModuleLuaTypes(registry);
  registry.RegisterAll(state.State());
  EXPECT_TRUE(registry.HasHook("Game.GameModuleMgr::GameOnEnterSuccessHandler"));
  EXPECT_TRUE(registry.HasHook("Game.GameRedDotModule::OnRedDotEnableHandler"));
  {
    const auto lock = state.State().Lock();
    lua_State* L = state.State().Raw();
    Platform::Lua::MarshalOf<Platform::Engine::SceneObject*>::Push(
        L, runtime->CreateObject("Panel").Get());
    lua_setglobal(L, "panel");
  }
  state.DoString(
      "local mgr = Game.GameModuleMgr.Instance\n"
      "log = {}\n"
      "mgr.HandlerOnEnterGame = function() log[#log + 1] = 'enter' end\n"
      "local dots = mgr.GameRedDotModule\n"
      "Game.GameRedDotModule.RegistHandler(function(t) dots:OnTrigger(t, t == 5) end)\n"
      "local comp = Game.UIRedDotListenerComp.AddRedDotListenerComp(panel, 'mail')\n"
      "comp:RegistRedDot(5)\n"
      "comp:RegistOnRedDotEnableHandler(function(t, on) log[#log + 1] = 'dot ' .. t .. ' ' .. "
      "tostring(on) end)\n"
      "comp:StartCheck()\n"
      "mgr:OnEnterGameSuccess()\n"
      "mgr:AddGameModule(Game.GameModuleMgr.GameModuleTypeEnum.RedDot)\n",
      "modules");
  GameApp::InGame = true;
  Step(kRedDotStepFrames);
  const auto result = state.DoString("return table.concat(log, ',')", "modules");
  EXPECT_EQ(state.ToText(result.at(0)), "enter,dot 5 true");
  EXPECT_EQ(mgr->AllModules().size(), 1u);

  // A new script environment: the script hooks go, native ones stay.
  mgr->HandlerOnOuterGame = [] {};
  std::unique_ptr<LuaEnvManager> manager;
  LuaEnvManager::Replace(manager);
  EXPECT_FALSE(mgr->HandlerOnEnterGame);
  EXPECT_FALSE(GameRedDotModule::StartHandler());
  EXPECT_TRUE(mgr->HandlerOnOuterGame);
}

}  // namespace
