// The config layer's script hooks, one row per owner (more where cheap):
// each is installed from Lua as a script does, then the native side calls
// it, and the row checks what the script got and that the native side
// holds the script's answer. Unit views and formations cross as the
// scripts hold them (described objects), player data as message views.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "config/censore_word_tools.h"
#include "config/config_lua_types.h"
#include "config/config_tools.h"
#include "config/config_tools_hook_lua_types.h"
#include "config/data_tools_lua_types.h"
#include "config/local_tables.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/ports/data_tools.h"
#include "net/net_lua_types.h"
#include "platform/assets/asset.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/described_lua_types.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

using CommonLang::Str;

// Gives each test a fresh Lua state with the game's types registered, and afterwards clears the
// hooks and tables that live in statics and would otherwise carry over into the next test.
class ConfigScriptHooksTest : public ::testing::Test {
 protected:
  // The four calls fill the registry first; RegisterAll then applies it to the live state, so a
  // new group of types belongs before that last call.
  ConfigScriptHooksTest() {
    RegisterGameUtilsLuaTypes(registry);
    Platform::Lua::RegisterBattleLuaTypes(registry);
    RegisterNetLuaTypes(registry);
    RegisterConfigLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // The body of a destructor runs before the members are destroyed, so script hooks are dropped
  // while the Lua state that owns their functions still exists. The censor data is cleared too,
  // because one row below fills it.
  ~ConfigScriptHooksTest() override {
    ForgetConfigToolsScriptHooks();
    ForgetDataToolsScriptHooks();
    CensoreWordTools::OnCharMatch = nullptr;
    CensoreWordTools::allConsoreChars.clear();
    LocalTables::Clear();
  }
  void Run(const std::string& chunk) { state.DoString(chunk, "hooks"); }
  // Evaluates an expression and gives its first result as text, which is why expected values are
  // strings such as "21" or "true". at(0) throws if the chunk returned nothing.
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "hooks").at(0));
  }

  // Declared before the state on purpose or not, this order matters: members are destroyed in
  // reverse, so the registry outlives the state it was applied to.
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

// Each row goes through three steps: install the hook in Lua, call it from C++ and check the
// answer, then read back a global that the script set. Together they cover both directions of the
// crossing.
TEST_F(ConfigScriptHooksTest, EachOwnersHookInstalledFromLuaServesItsNativeCaller) {
  struct Row {
    const char* hook;
    const char* install;
    std::function<void()> callAndCheck;  // the native call, and what it got back
    const char* expression;              // what the script saw
    const char* expected;
  };
  const std::vector<Row> rows = {
      {"ConfigTools::GetHeroUnitView",
       "Game.DataCenter.ConfigTools.GetHeroUnitView = function(heroID)\n"
       "  asked = heroID\n"
       "  local v = HalvoCommon.HalvoUnitView.New(); v.Level = heroID * 2; v.TemplateID = 501; return v\n"
       "end",
       [] {
         // The script builds the view itself and sets Level to 21 * 2 = 42, so the object created
         // in Lua has to arrive here with its fields intact.
         const CommonLang::Ref<HalvoCommon::HalvoUnitView> view = ConfigTools::GetHeroUnitView(21);
         ASSERT_NE(view, nullptr);
         EXPECT_EQ(view->Level, 42);
         EXPECT_EQ(view->TemplateID, 501);
       },
       "asked", "21"},
      {"ConfigTools::GetHeroPower",
       "Game.DataCenter.ConfigTools.GetHeroPower = function(view) seen = view.Level; return view.Level * 10 end",
       [] {
         auto view = CommonLang::New<HalvoCommon::HalvoUnitView>();
         view->Level = 9;
         EXPECT_EQ(ConfigTools::GetHeroPower(view), 90);
       },
       "seen", "9"},
      {"ConfigTools::AddFormationPetBuffs",
       "Game.DataCenter.ConfigTools.AddFormationPetBuffs = function(f, petUid) sawPet = petUid; f.Index = petUid % 100 end",
       [] {
         auto formation = CommonLang::New<HalvoCommon::Formation>();
         // The hook returns nothing and changes the formation it was handed: 1234 % 100 = 34.
         // Seeing 34 here shows that the script worked on the caller's object and not on a copy.
         ConfigTools::AddFormationPetBuffs(formation, 1234);
         EXPECT_EQ(formation->Index, 34);
       },
       "sawPet", "1234"},
      {"ConfigTools::HandlerGetSkillSprite",
       "Game.DataCenter.ConfigTools.HandlerGetSkillSprite = function(cid, done) spriteFor = cid; done(nil) end",
       [] {
         // Counts the calls because the check inside the callback would pass unnoticed if the
         // script never called it. The nil given by the script arrives as a null sprite pointer.
         int calls = 0;
         ConfigTools::HandlerGetSkillSprite(77, [&](std::shared_ptr<Platform::Assets::Sprite> sprite) {
           ++calls;
           EXPECT_EQ(sprite, nullptr);
         });
         EXPECT_EQ(calls, 1);
       },
       "spriteFor", "77"},
      {"ConfigTools::IsCurrencyItem",
       "Game.DataCenter.ConfigTools.IsCurrencyItem = function(itemId) askedItem = itemId; return itemId == 1994 end",
       [] {
         // Order matters: askedItem keeps the last id asked about, and the row expects 1994, so
         // that call has to come second.
         EXPECT_FALSE(ConfigTools::IsCurrencyItem(7));
         EXPECT_TRUE(ConfigTools::IsCurrencyItem(1994));
       },
       "askedItem", "1994"},
      {"DataTools::PlayerInfo",
       "Game.DataCenter.DataTools.SetPlayerInfo(function() infoAsked = true; "
       "return gamepb.UserInfo({nick = 'Ann', level = 12}) end)",
       [] {
         // This hook is installed by passing a function to SetPlayerInfo instead of assigning a
         // field, and the message built in Lua is read here through a const pointer.
         const std::shared_ptr<const gamepb::UserInfo> info = DataTools::PlayerInfo();
         EXPECT_EQ(info->nick(), "Ann");
         EXPECT_EQ(info->level(), 12);
       },
       "infoAsked", "true"},
      {"DataTools::GetGameUserMainInfo",
       "Game.DataCenter.DataTools.GetGameUserMainInfo = function(playerId, callback)\n"
       "  askedFor = playerId\n"
       "  local m = gamepb.UserMainInfo({userID = playerId, roleName = 'Bo'}); callback(m); return m\n"
       "end",
       [] {
         // The script delivers one message twice, through the callback and as the return value.
         // The callback runs before the hook returns, so `told` is already set when it is checked.
         std::shared_ptr<const gamepb::UserMainInfo> told;
         const auto answer = DataTools::GetGameUserMainInfo(
             880, [&](std::shared_ptr<const gamepb::UserMainInfo> info) { told = std::move(info); });
         ASSERT_NE(answer, nullptr);
         EXPECT_EQ(answer->userid(), 880);
         ASSERT_NE(told, nullptr);
         EXPECT_EQ(told->rolename(), "Bo");
       },
       "askedFor", "880"},
      {"CensoreWordTools::OnCharMatch",
       "CensoreWordTools.OnCharMatch = function(chars, startIndex, findIndex)\n"
       "  seenChars = chars[startIndex + 1] .. ',' .. chars[findIndex + 1] .. ',' .. #chars\n"
       "  return findIndex - startIndex == 3\n"
       "end",
       [] {
         auto row = std::make_shared<CensorWordsConfig>();
         row->ID = 1;
         row->CensorWords = Str("ab");
         // The word has to be in the table before InitAllConsoreWords runs, so that "ab" is among
         // the words when the text is checked.
         LocalTables::censorWordsList->Add(row);
         CensoreWordTools::InitAllConsoreWords();
         std::string masked;
         // "a..b": the distance rule would refuse b three places on; the script allows it.
         CensoreWordTools::FormatCensorWord(Str("a..b"), [&](const Str& text) { masked = text.str(); });
         // The match starts at index 0 and b is found at index 3, so the script's test 3 - 0 == 3
         // holds. Only the matched letters are masked and the dots stay. Lua arrays start at 1,
         // hence the + 1 in the script, which sees 97 and 98 in an array of 4.
         EXPECT_EQ(masked, "*..*");
       },
       "seenChars", "97,98,4"},
  };
  // All rows share one Lua state, so each script records into a global of its own; a reused name
  // could let a value left by an earlier row satisfy a later one.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hook);
    Run(row.install);
    row.callAndCheck();
    EXPECT_EQ(Eval(row.expression), row.expected);
  }
}

// Covers reading a hook back, calling a native hook from Lua, rejecting a wrong argument type, and
// forgetting script hooks while native ones stay.
TEST_F(ConfigScriptHooksTest, ReadingGivesTheScriptsFunctionBackAndForgettingDropsOnlyScriptHooks) {
  Run("local C = Game.DataCenter.ConfigTools\n"
      "viewHook = function() return nil end\n"
      "C.GetPetUnitView = viewHook\n"
      "C.GetPlayerStageBattleScene = function() return nil end");
  // Lua compares functions by identity, so this holds only if reading returns the very function
  // that was assigned, not a new wrapper around it.
  EXPECT_EQ(Eval("Game.DataCenter.ConfigTools.GetPetUnitView == viewHook"), "true");
  ConfigTools::GetStageRefreshFormation = [](int32_t stageId) {
    auto f = CommonLang::New<HalvoCommon::Formation>();
    f->Index = stageId;
    return f;
  };
  // A native hook reads as a function scripts can call.
  EXPECT_EQ(Eval("Game.DataCenter.ConfigTools.GetStageRefreshFormation(6).Index"), "6");
  // A value that is no unit view is refused by name.
  ConfigTools::GetHeroPower = [](const CommonLang::Ref<HalvoCommon::HalvoUnitView>& view) { return view->Level; };
  // Reaching ADD_FAILURE means that the call went through. The error must name the expected type,
  // so that a script author can tell which argument was wrong.
  try {
    Run("Game.DataCenter.ConfigTools.GetHeroPower('text')");
    ADD_FAILURE() << "a text passed for a unit view";
  } catch (const Platform::Lua::LuaError& e) {
    EXPECT_NE(std::string(e.what()).find("HalvoCommon.HalvoUnitView expected"), std::string::npos) << e.what();
  }
  ConfigTools::GetHeroPower = nullptr;
  // Of the hooks still set here, two came from Lua and one from C++. The two script hooks must
  // become empty, while the native one goes on answering, with 3 for stage 3.
  ForgetConfigToolsScriptHooks();
  EXPECT_FALSE(ConfigTools::GetPetUnitView);
  EXPECT_FALSE(ConfigTools::GetPlayerStageBattleScene);
  EXPECT_EQ(ConfigTools::GetStageRefreshFormation(3)->Index, 3);
  // Reset by hand because the fixture's cleanup forgets script hooks only, and this native one
  // would stay set for later tests.
  ConfigTools::GetStageRefreshFormation = nullptr;
}

}  // namespace
