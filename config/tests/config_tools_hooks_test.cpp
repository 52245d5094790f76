// The script-installed hook catalogue: what an unset slot answers, how a
// script installs and reads a slot, and what a state replacement forgets.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "config/config_lua_types.h"
#include "config/config_tools_hook_lua_types.h"
#include "config/config_tools_hook_slots.h"
#include "game_utils/game_utils_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using S = ConfigToolsHookSlots;

// Lua state with the game and config types bound, for one test. The types are collected in the
// registry first and RegisterAll then puts them into the state, so a type added later would not be
// visible to scripts.
struct HookTestWorld {
  HookTestWorld() {
    RegisterGameUtilsLuaTypes(registry);
    RegisterConfigLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // The slots are static and outlive the world. The destructor body runs before the members go, so
  // functions installed by a script are dropped while their Lua state still exists.
  ~HookTestWorld() { ForgetConfigToolsScriptHooks(); }
  // Text of the chunk's first result; the chunk has to return something for at(0) to find.
  std::string Eval(const std::string& chunk) { return state.ToText(state.DoString(chunk, "hooks").at(0)); }

  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

// Scripts and bindings look hooks up by name, so names must be unique. Regular delegates are
// called "Delegate" plus the hook name; the count of exceptions is pinned, so a changed spelling
// shows up here.
TEST(ConfigToolsHooksTest, TheCatalogueIsCompleteWithItsIrregularDelegateNames) {
  const auto catalogue = ConfigToolsHookCatalogue();
  ASSERT_EQ(catalogue.size(), 146u);
  std::set<std::string> names;
  int irregular = 0;
  for (const ConfigToolsHookInfo& hook : catalogue) {
    EXPECT_TRUE(names.insert(hook.name).second) << hook.name;
    irregular += std::string(hook.delegate) != std::string("Delegate") + hook.name ? 1 : 0;
  }
  EXPECT_EQ(irregular, 23);
}

TEST(ConfigToolsHooksTest, UnsetSlotsAnswerTheirResultsDefault) {
  // The slots are called while this list is being built, before the first check runs, so all of
  // them are read in their unset state.
  for (const auto& [name, value] : {std::pair<const char*, bool>{"text", S::GetArtResPath("icon").IsNull()},
                                    {"int", S::GetEnumValue("Quality", "Item") == 0},
                                    {"bool", !S::CheckShieldItem(7)},
                                    {"list", S::GetAllChatLookIdList() == nullptr},
                                    {"script table", S::GetTableConfig("Item").IsEmpty()},
                                    {"installed", !S::SetUIResourceParam}})
    EXPECT_TRUE(value) << name;
  S::SetUIResourceParam("Panel_Main", nullptr);  // a hook without result does nothing
}

TEST(ConfigToolsHooksTest, AHookMayReplaceItsOwnSlotAndFinishesAsItBegan) {
  // The first call swaps the slot's function while it is itself running, then still reads its own
  // parameter: it answers 3, the length of "abc". Only the next call reaches the replacement and
  // answers 2.
  S::GetEnumValue = [](CommonLang::Str key, CommonLang::Str) {
    S::GetEnumValue = [](CommonLang::Str, CommonLang::Str) { return 2; };
    return static_cast<int32_t>(key.Length());
  };
  EXPECT_EQ(S::GetEnumValue("abc", "t"), 3);
  EXPECT_EQ(S::GetEnumValue("abc", "t"), 2);
  S::GetEnumValue = nullptr;
  EXPECT_EQ(S::GetEnumValue("abc", "t"), 0);
}

TEST(ConfigToolsHooksTest, ScriptsInstallReadAndRemoveSlotsAsProperties) {
  HookTestWorld w;
  const std::string prefix = "local C = Game.DataCenter.ConfigTools\n";
  EXPECT_EQ(w.Eval(prefix + "return tostring(C.GetEnumValue)"), "nil");
  // The result mixes both lengths so that swapped arguments would show: "Gold" and "Item" give 4 *
  // 10 + 4 = 44, 'ab' and 'c' give 2 * 10 + 1 = 21.
  w.state.DoString(prefix + "C.GetEnumValue = function(key, title) return #key * 10 + #title end", "hooks");
  EXPECT_EQ(S::GetEnumValue("Gold", "Item"), 44);
  EXPECT_EQ(w.Eval(prefix + "return C.GetEnumValue('ab', 'c')"), "21");
  // The lower layers' slots are properties of the same class.
  w.state.DoString(prefix + "C.GetLanguageValue = function(id) return 'L' .. id end", "hooks");
  EXPECT_EQ(ConfigToolsHooks::GetLanguageValue(5), "L5");
  w.state.DoString(prefix + "C.GetEnumValue = nil", "hooks");
  EXPECT_FALSE(S::GetEnumValue);
  // A delegate the binding has no adapter for is not offered to scripts.
  EXPECT_EQ(w.Eval(prefix + "return tostring(rawget(C, 'GetArtResPath'))"), "nil");
  for (const ConfigToolsHookInfo& hook : ConfigToolsHookCatalogue()) {
    if (std::string(hook.name) == "GetErrorCodeLanguage") continue;  // the network layer binds it
    // Checked in both directions: a hook marked for scripts must have an adapter, and one not
    // marked must have none.
    EXPECT_EQ(w.registry.HasHook(std::string("Game.DataCenter.ConfigTools::") + hook.delegate), hook.lua)
        << hook.name;
  }
}

TEST(ConfigToolsHooksTest, ForgettingScriptHooksKeepsNativeOnes) {
  HookTestWorld w;
  w.state.DoString(
      "local C = Game.DataCenter.ConfigTools\n"
      "C.GetVipLv = function() return 9 end\n"
      "C.GetMaxAreaID = function() return 4 end",
      "hooks");
  // Set from C++ between the script's hooks and the forgetting, so the test can tell them apart:
  // it still answers 12 * 10 = 120 afterwards.
  S::GetMaxPassStageID = [](int32_t area) { return area * 10; };
  EXPECT_EQ(S::GetVipLv(), 9);
  ForgetConfigToolsScriptHooks();
  EXPECT_FALSE(S::GetVipLv);
  EXPECT_FALSE(S::GetMaxAreaID);
  EXPECT_EQ(S::GetMaxPassStageID(12), 120);
  // Forgetting leaves native hooks alone, so the test has to clear this one itself or later tests
  // would find it set.
  S::GetMaxPassStageID = nullptr;
}

}  // namespace
