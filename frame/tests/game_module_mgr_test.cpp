// The module manager: adding modules once, the relays in the order of
// addition, the enter hook, battle start and exit with the in-battle flag
// and the battle-event subscriptions.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_module_lua_types.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using ModuleMgrLog = std::vector<std::string>;

// A module that writes each call to the log; the one of type Battle also
// carries the battle events.
class ModuleMgrTestModule : public IGameModule, public IGameBattleEvents {
 public:
  ModuleMgrTestModule(GameModuleTypeEnum type, std::string name, std::shared_ptr<ModuleMgrLog> log)
      : type(type), name(std::move(name)), log(std::move(log)) {}

  GameModuleTypeEnum ModuleType() const override { return type; }
  void OnInit() override { Note("init"); }
  bool Enable() const override { return enable; }
  // Not written to the log, so a manager that turns a module on leaves the expected call lists
  // unchanged.
  void Enable(bool value) override { enable = value; }
  void OnDestroy() override { Note("destroy"); }
  void ConfigLoadSuccess() override { Note("config"); }
  void OnEnterGameSuccess() override {
    // Noted before the throw, so the log shows that the module was reached even when it fails.
    Note("enter");
    if (throwOnEnter) throw CommonLang::InvalidOperationException("enter failed");
  }
  void OnStartOuterGame(bool toLogin) override { Note(toLogin ? "outer(login)" : "outer"); }

  // Start and exit just run their handlers and leave no log entry. The in-battle flag belongs to
  // the manager, not to this module.
  void BattleStart() override { started.Invoke(); }
  void BattleExit() override { exited.Invoke(); }
  void AddOnBattleStartAction(BattleAction handler) override { started.Add(std::move(handler)); }
  void RemoveOnBattleStartAction(const BattleAction& handler) override { started.Remove(handler); }
  void AddOnBattleShowAction(BattleShowAction handler) override { shown.Add(std::move(handler)); }
  void RemoveOnBattleShowAction(const BattleShowAction& handler) override { shown.Remove(handler); }
  void AddOnBattleExitAction(BattleAction handler) override { exited.Add(std::move(handler)); }
  void RemoveOnBattleExitAction(const BattleAction& handler) override { exited.Remove(handler); }

  // Public so that a test can raise the show event itself and count the handlers left in a chain.
  GameBattleActionChain<> started;
  GameBattleActionChain<bool> shown;
  GameBattleActionChain<> exited;
  bool throwOnEnter = false;

 private:
  // Builds entries such as "B:config". The modules write to one shared log, so it also shows the
  // order in which they were called.
  void Note(const std::string& call) { log->push_back(name + ":" + call); }

  GameModuleTypeEnum type;
  std::string name;
  std::shared_ptr<ModuleMgrLog> log;
  bool enable = false;
};

class GameModuleMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component types must be registered before the objects below can be given any of them.
    RegisterFrameComponents(runtime->Registry());
    // Entering the game starts the pop-up queue's keyed routine.
    runtime->CreateObject("Routines")->AddComponent<CoroutineMgr>();
    mgr = runtime->CreateObject("Modules")->AddComponent<GameModuleMgr>().Get();
  }
  void TearDown() override {
    // The creators are static and outlive the fixture, while their lambdas point to it. Left in
    // place, they could be called by a later test when this fixture is already gone.
    GameModuleMgr::ClearModuleCreators();
    runtime.reset();
  }

  // Installs creators of recording modules for Battle and Map, counting
  // how many each made.
  void InstallCreators() {
    const std::pair<GameModuleTypeEnum, const char*> kinds[] = {{GameModuleTypeEnum::Battle, "B"},
                                                                {GameModuleTypeEnum::Map, "M"}};
    for (const auto& [type, name] : kinds) {
      // Type and name are copied into the lambda: the creator runs later, when the loop's
      // variables no longer exist, and names from a structured binding cannot be captured directly
      // in C++17.
      GameModuleMgr::SetModuleCreator(type, [this, type = type, name = std::string(name)] {
        ++made;
        auto module = std::make_shared<ModuleMgrTestModule>(type, name, log);
        // Keeps the concrete module, so that tests can reach its chains and its throw switch,
        // which the manager's interface does not show.
        if (type == GameModuleTypeEnum::Battle) battle = module;
        return module;
      });
    }
  }
  // The function-unlock slot holds a recording module made here, so the
  // relays can be followed through all four.
  void AddAllModules() {
    InstallCreators();
    mgr->AddGameModule(GameModuleTypeEnum::Battle);
    mgr->AddGameModule(GameModuleTypeEnum::Map);
    // Passed in as a finished object, which takes the Func slot but is not initialised. Adding by
    // type would make the manager's own module, and that one does not write to the log.
    mgr->AddGameModule(std::make_shared<ModuleMgrTestModule>(GameModuleTypeEnum::Func, "F", log));
    mgr->AddGameModule(GameModuleTypeEnum::RedDot);
    // Removes the init entries of Battle and Map, so a test begins with an empty log.
    log->clear();
  }
  std::vector<GameModuleTypeEnum> Types() const {
    std::vector<GameModuleTypeEnum> types;
    for (const auto& entry : mgr->AllModules()) types.push_back(entry.first);
    return types;
  }

  // Held by pointer so that it can be replaced within a test. `mgr` points into it and is invalid
  // after a reset until SetUp runs again.
  std::unique_ptr<Platform::Engine::Runtime> runtime =
      std::make_unique<Platform::Engine::Runtime>();
  GameModuleMgr* mgr = nullptr;
  std::shared_ptr<ModuleMgrLog> log = std::make_shared<ModuleMgrLog>();
  std::shared_ptr<ModuleMgrTestModule> battle;
  int made = 0;
};

TEST_F(GameModuleMgrTest, TheManagerIsTheInstanceWhileItLives) {
  EXPECT_EQ(GameModuleMgr::Instance(), mgr);
  runtime->Destroy(&mgr->GetSceneObject());
  // Destroy needs a step to take effect. Afterwards `mgr` points to a destroyed component and must
  // not be used again.
  runtime->Step(1.0f / 32);
  EXPECT_EQ(GameModuleMgr::Instance(), nullptr);
}

TEST_F(GameModuleMgrTest, AddGameModuleMakesAndInitialisesEachTypeOnce) {
  using T = GameModuleTypeEnum;
  struct Case {
    const char* name;
    bool creators;
    std::vector<T> added;
    std::vector<T> held;
    ModuleMgrLog calls;
  };
  // A type already held, None and numbers outside the enum are passed over without an error.
  // Without creators Battle and Map stay out, while the manager makes Func and RedDot by itself.
  // Those two write no init entry, as they are not recording modules.
  const Case cases[] = {
      {"battle twice", true, {T::Battle, T::Battle}, {T::Battle}, {"B:init"}},
      {"none and undefined", true, {T::None, static_cast<T>(7), static_cast<T>(-1)}, {}, {}},
      {"no creator", false, {T::Battle, T::Map, T::Func}, {T::Func}, {}},
      {"red dot needs none", false, {T::RedDot, T::RedDot}, {T::RedDot}, {}},
      {"start-up order",
       true,
       {T::Battle, T::Map, T::Func, T::RedDot},
       {T::Battle, T::Map, T::Func, T::RedDot},
       {"B:init", "M:init"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs the fixture's own steps by hand to give each row a new manager. SetUp uses the runtime,
    // so a new one must be made first. The log object survives and is emptied, and the TearDown
    // after the test matches the last SetUp.
    TearDown();
    runtime = std::make_unique<Platform::Engine::Runtime>();
    log->clear();
    SetUp();
    if (c.creators) InstallCreators();
    for (const T type : c.added) mgr->AddGameModule(type);
    EXPECT_EQ(Types(), c.held);
    EXPECT_EQ(*log, c.calls);
  }
}

TEST_F(GameModuleMgrTest, TypedAccessorsAndTheRedDotModuleTurnedOn) {
  // With no module added the typed accessors return null, so a caller has to check before using
  // them.
  EXPECT_EQ(mgr->GameModuleBattle(), nullptr);
  EXPECT_EQ(mgr->GameRedDotModule(), nullptr);
  AddAllModules();
  EXPECT_EQ(mgr->GameModuleBattle(), battle.get());
  ASSERT_NE(mgr->GameRedDotModule(), nullptr);
  // Nobody in this test turns the module on: adding RedDot by type does so, whereas a recording
  // module starts out disabled.
  EXPECT_TRUE(mgr->GameRedDotModule()->Enable());
  EXPECT_EQ(mgr->GetGameModule(GameModuleTypeEnum::Map)->ModuleType(), GameModuleTypeEnum::Map);
  EXPECT_EQ(mgr->GetGameModule(GameModuleTypeEnum::None), nullptr);
}

TEST_F(GameModuleMgrTest, AModuleMadeElsewhereIsRelayedToButNotInitialised) {
  InstallCreators();
  auto outside = std::make_shared<ModuleMgrTestModule>(GameModuleTypeEnum::Map, "X", log);
  // Takes the Map slot for a module made by the caller. The manager does not call OnInit on it, so
  // the log later holds "X:config" and no "X:init".
  mgr->AddGameModule(outside);
  mgr->AddGameModule(GameModuleTypeEnum::Map);  // the type is taken
  // The first module of a type stays. A second one is dropped without an error, whether it comes
  // by type or as an object, and null is ignored as well.
  mgr->AddGameModule(std::make_shared<ModuleMgrTestModule>(GameModuleTypeEnum::Map, "Y", log));
  mgr->AddGameModule(nullptr);
  // The creator was not even called for the taken type, so no module was made just to be thrown
  // away.
  EXPECT_EQ(made, 0);
  mgr->ConfigLoadSuccess();
  EXPECT_EQ(*log, (ModuleMgrLog{"X:config"}));
  EXPECT_EQ(mgr->GetGameModule(GameModuleTypeEnum::Map), outside);
}

TEST_F(GameModuleMgrTest, RelaysFollowTheOrderOfAdditionAndTheEnterHookRunsLast) {
  AddAllModules();
  mgr->HandlerOnEnterGame = [this] { log->push_back("hook"); };
  mgr->HandlerOnOuterGame = [this] { log->push_back("outer hook"); };
  mgr->ConfigLoadSuccess();
  // This call adds nothing to the expected log: the modules and the hook follow OnEnterGameSuccess
  // below.
  mgr->OnReqEnterGameSuccess();
  mgr->OnEnterGameSuccess();
  mgr->OnStartOuterGame(true);
  // Entering a second time relays to the modules and runs the hook again, so the hook is not used
  // up by its first run.
  mgr->OnEnterGameSuccess();
  EXPECT_EQ(*log, (ModuleMgrLog{"B:config", "M:config", "F:config", "B:enter", "M:enter", "F:enter",
                                "hook", "B:outer(login)", "M:outer(login)", "F:outer(login)",
                                "B:enter", "M:enter", "F:enter", "hook"}));
}

TEST_F(GameModuleMgrTest, AThrowingModuleStopsTheRelayAndTheHook) {
  AddAllModules();
  battle->throwOnEnter = true;
  bool hooked = false;
  mgr->HandlerOnEnterGame = [&hooked] { hooked = true; };
  // The manager does not catch the module's exception. It ends the relay at B, so M and F are not
  // told and the hook does not run, and the caller has to deal with it.
  EXPECT_THROW(mgr->OnEnterGameSuccess(), CommonLang::InvalidOperationException);
  EXPECT_EQ(*log, (ModuleMgrLog{"B:enter"}));
  EXPECT_FALSE(hooked);
  battle->throwOnEnter = false;
  mgr->HandlerOnEnterGame = nullptr;
  mgr->OnEnterGameSuccess();  // no hook: relays and returns
  // One entry from the failed attempt and three from this one, for B, M and F.
  EXPECT_EQ(log->size(), 4u);
}

int gModuleMgrExitCount = 0;
// A named function, so that adding and removing refer to the same handler and Remove can find it.
// Its counter has to be global because the function has nothing to capture.
void ModuleMgrCountExit() {
  ++gModuleMgrExitCount;
}

TEST_F(GameModuleMgrTest, EveryExitClearsTheFlagBeforeTheHandlersRun) {
  AddAllModules();
  std::vector<bool> seenAtStart;
  std::vector<bool> seenAtExit;
  // The handlers are subscribed once, before the loop, and serve all three exits. That is why the
  // two lists are emptied for each of them.
  mgr->AddOnBattleStartAction([&] { seenAtStart.push_back(mgr->IsInBattle()); });
  mgr->AddOnBattleExitAction([&] { seenAtExit.push_back(mgr->IsInBattle()); });
  using Exit = void (GameModuleMgr::*)();
  const std::pair<const char*, Exit> exits[] = {{"ExitBattle", &GameModuleMgr::ExitBattle},
                                                {"QuitBattle", &GameModuleMgr::QuitBattle},
                                                {"OutBattle", &GameModuleMgr::OutBattle}};
  for (const auto& [name, exit] : exits) {
    SCOPED_TRACE(name);
    seenAtStart.clear();
    seenAtExit.clear();
    (mgr->*exit)();  // no battle runs: the exit is raised all the same
    EXPECT_FALSE(mgr->IsInBattle());
    mgr->StartBattle();
    EXPECT_TRUE(mgr->IsInBattle());
    (mgr->*exit)();
    EXPECT_FALSE(mgr->IsInBattle());
    // The flag is already set when the start handlers run. On the way out it is already cleared
    // when the exit handlers run, both for the exit without a battle and for the one that ends it.
    EXPECT_EQ(seenAtStart, (std::vector<bool>{true}));
    EXPECT_EQ(seenAtExit, (std::vector<bool>{false, false}));
  }
}

TEST_F(GameModuleMgrTest, TheSameHandlerRunsOncePerAdditionAndRemovesOneAtATime) {
  AddAllModules();
  // The counter is global and keeps its value from one run of the test to the next.
  gModuleMgrExitCount = 0;
  mgr->AddOnBattleExitAction(&ModuleMgrCountExit);
  // Added twice, the handler runs twice for each exit. The count goes to 2, then to 3 after one
  // removal, and stays at 3 once the second is gone.
  mgr->AddOnBattleExitAction(&ModuleMgrCountExit);
  mgr->QuitBattle();
  EXPECT_EQ(gModuleMgrExitCount, 2);
  mgr->RemoveOnBattleExitAction(&ModuleMgrCountExit);
  mgr->QuitBattle();
  EXPECT_EQ(gModuleMgrExitCount, 3);
  mgr->RemoveOnBattleExitAction(&ModuleMgrCountExit);
  mgr->RemoveOnBattleExitAction(&ModuleMgrCountExit);  // none left: nothing
  mgr->QuitBattle();
  EXPECT_EQ(gModuleMgrExitCount, 3);

  std::vector<bool> shown;
  mgr->AddOnBattleShowAction([&shown](bool show) { shown.push_back(show); });
  // The event is raised on the module's own chain, which shows that the manager passed the
  // subscription on and kept no list of its own.
  battle->shown.Invoke(true);
  EXPECT_EQ(shown, (std::vector<bool>{true}));
}

TEST_F(GameModuleMgrTest, WithoutABattleModuleTheFlagFollowsAndSubscribingThrows) {
  // The flag is the manager's own state and works with no battle module. The subscriptions live in
  // the module, so without one they throw and are not lost silently.
  mgr->StartBattle();
  EXPECT_TRUE(mgr->IsInBattle());
  mgr->OutBattle();
  EXPECT_FALSE(mgr->IsInBattle());
  EXPECT_THROW(mgr->AddOnBattleStartAction([] {}), CommonLang::InvalidOperationException);
  EXPECT_THROW(mgr->RemoveOnBattleExitAction([] {}), CommonLang::InvalidOperationException);
  // The manager makes RedDot and Func itself, so a creator for either is refused as soon as it is
  // installed.
  EXPECT_THROW(GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::RedDot, [] { return nullptr; }),
               CommonLang::ArgumentException);
  EXPECT_THROW(GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Func, [] { return nullptr; }),
               CommonLang::ArgumentException);
}

TEST_F(GameModuleMgrTest, ScriptFunctionsSubscribeAndUnsubscribeByIdentity) {
  AddAllModules();
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  RegisterGameModuleLuaTypes(registry);
  // Brings the registered types into this Lua state. It has to happen before the script runs,
  // because its first line looks up Game.GameModuleMgr.
  registry.RegisterAll(state.State());
  // The exit chain is exit, other, exit. Removing `exit` takes out the one added last, so
  // QuitBattle runs exit and then other. This works because the same Lua function counts as the
  // same handler each time it is passed in.
  state.DoString(
      "local mgr = Game.GameModuleMgr.Instance\n"
      "log = {}\n"
      "local function exit() log[#log + 1] = 'exit ' .. tostring(mgr.IsInBattle) end\n"
      "local function other() log[#log + 1] = 'other' end\n"
      "mgr:AddOnBattleStartAction(function() log[#log + 1] = 'start ' .. tostring(mgr.IsInBattle) "
      "end)\n"
      "mgr:AddOnBattleExitAction(exit)\n"
      "mgr:AddOnBattleExitAction(other)\n"
      "mgr:AddOnBattleExitAction(exit)\n"
      "mgr:StartBattle()\n"
      "mgr:RemoveOnBattleExitAction(exit)\n"
      "mgr:QuitBattle()\n"
      "mgr:OnStartOuterGame(false)\n"
      "log[#log + 1] = tostring(mgr.GameModuleBattle.ModuleType)\n",
      "modules");
  // A second chunk can read `log` because the script made it a global. `mgr` was local to the
  // first chunk and is gone.
  const auto result = state.DoString("return table.concat(log, ',')", "modules");
  // The final 1 is the module type of Battle, which the script sees as a number and not as a name.
  EXPECT_EQ(state.ToText(result.at(0)), "start true,exit false,other,1");
  EXPECT_EQ(battle->exited.Count(), 2u);
  // Passing false gives "outer" with no login mark. The battle calls add nothing here, as the
  // module does not log them.
  EXPECT_EQ(*log, (ModuleMgrLog{"B:outer", "M:outer", "F:outer"}));
}

}  // namespace
