// The config hooks that carry the home's and the stage map's objects, bound
// by the client's registration: each installed from Lua as a script does,
// then called natively with those objects, checking what the script got
// and what the native side holds of its answer.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lua_types.h"
#include "base/binding/type_registry.h"
#include "base/containers/hash_map.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/battle_rules_types.h"
#include "config/config_tools.h"
#include "frame/lua_env_manager.h"
#include "home/worker_action_set.h"
#include "home/worker_actions.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/stage_battle_effect.h"

namespace {

// Checks that three static config hooks can be set from Lua and then called from C++ with native
// arguments. The fixture fills the type registries and binds them to a fresh Lua state. Each table
// row installs a script function, calls the hook natively and compares a Lua global that the
// function filled in. The hooks are static and outlive the fixture, so they must be emptied before
// its Lua state goes.
class LuaLayeredHooksTest : public ::testing::Test {
 protected:
  LuaLayeredHooksTest() {
    auto& types = CommonLang::TypeRegistry::Global();
    HalvoCommon::RegisterBattleRulesTypes(types);
    HalvoCommon::RegisterBattlePlayTypes(types);
    RegisterClientLuaTypes(registry);
    // Binding comes last, once the global type registry and the Lua registry have both been
    // filled.
    registry.RegisterAll(state.State());
  }
  // This body runs before the members are destroyed, so the hooks drop their script functions
  // while the Lua state still exists.
  ~LuaLayeredHooksTest() override {
    ConfigTools::ParseRoleActions = nullptr;
    ConfigTools::SetHomelandHandlerPlayerHomeMap = nullptr;
    ConfigTools::SetTeamBattleCombs = nullptr;
  }
  // C is local to one chunk, so every chunk gets it afresh; globals such as parsed stay in the
  // state for Eval.
  void Run(const std::string& chunk) { state.DoString("local C = Game.DataCenter.ConfigTools\n" + chunk, "hooks"); }
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "hooks").at(0));
  }

  // Declared before state and therefore destroyed after it.
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

TEST_F(LuaLayeredHooksTest, EachHookInstalledFromLuaServesItsNativeCaller) {
  struct Row {
    const char* hook;
    const char* install;
    // Returns void, as the ASSERT macros require; a failed ASSERT leaves just the lambda, and the
    // loop still goes on to Eval.
    std::function<void()> callAndCheck;
    const char* expression;  // what the script saw
    const char* expected;
  };
  const std::vector<Row> rows = {
      {"ParseRoleActions",
       "C.ParseRoleActions = function(id, set)\n"
       "  parsed = id .. '/' .. set.configId\n"
       "  local idle = Game.GameMap.ActionIdle.New(set); idle.idleMS = 500\n"
       "  return {idle, Game.GameMap.ActionIdle.New(set)}\n"
       "end",
       [] {
         auto set = std::make_shared<WorkerActionSet>(nullptr);
         set->configId = 12;
         const auto actions = ConfigTools::ParseRoleActions(3, set);
         ASSERT_NE(actions, nullptr);
         ASSERT_EQ(actions->Count(), 2);
         // The cast shows that the concrete type survives the way back from the Lua table into the
         // native list.
         const auto* idle = dynamic_cast<const ActionIdle*>((*actions)[0].get());
         ASSERT_NE(idle, nullptr);
         EXPECT_EQ(idle->idleMS, 500);
       },
       "parsed", "3/12"},
      {"SetTeamBattleCombs",
       "C.SetTeamBattleCombs = function(races, effects) combs = races:Get(3) .. '/' .. #effects end",
       [] {
         auto races = std::make_shared<CommonLang::HashMap<int32_t, int32_t>>();
         // Key 3 holds 2 and the list gets one effect, so the script builds "2/1".
         races->Put(3, 2);
         auto effects = std::make_shared<CommonLang::List<CommonLang::Ref<BattleBuffEffect>>>();
         BattleBuffEffect::SetBattleBuffEffect = [](const CommonLang::Ref<BattleBuffEffect>&, int32_t) {};
         effects->Add(BattleBuffEffect::Create(1, 50, 7));
         // Reset here because the fixture's destructor clears just the ConfigTools hooks.
         BattleBuffEffect::SetBattleBuffEffect = nullptr;
         ConfigTools::SetTeamBattleCombs(races, effects);
       },
       "combs", "2/1"},
      {"SetHomelandHandlerPlayerHomeMap", "C.SetHomelandHandlerPlayerHomeMap = function(map) handed = tostring(map) end",
       [] { ConfigTools::SetHomelandHandlerPlayerHomeMap(nullptr); }, "handed", "nil"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hook);
    Run(row.install);
    row.callAndCheck();
    EXPECT_EQ(Eval(row.expression), row.expected);
  }
  // An empty environment is swapped in, and the hooks must be empty right after it, before the
  // destructor could have cleared them.
  std::unique_ptr<LuaEnvManager> next;
  LuaEnvManager::Replace(next);
  EXPECT_FALSE(ConfigTools::ParseRoleActions);
  EXPECT_FALSE(ConfigTools::SetTeamBattleCombs);
  EXPECT_FALSE(ConfigTools::SetHomelandHandlerPlayerHomeMap);
}

}  // namespace
