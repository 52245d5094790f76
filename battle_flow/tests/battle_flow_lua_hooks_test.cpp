// The battle flow's hooks installed from a script, as scripts install
// them, and reached through the native path that calls each: what the
// script heard, and what the native side did with its answer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle_flow/battle_control.h"
#include "battle_flow/battle_flow_lua_types.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/data/battle_data_lua_types.h"
#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_flow/data/config_helper.h"
#include "battle_flow/game_module_battle.h"
#include "battle_flow/game_module_battle_lua_types.h"
#include "battle_flow/halvo_common_lua_types.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_rules/rules/halvo_skill.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/described_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/tests/kit/templates.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::HalvoActorProp;

// One script state with the battle flow's types, a host, a battle module
// and one control the script knows as `control`; `mark(text)` records.
struct FlowHookWorld {
  // Types are collected in the registry first and bound to the state by RegisterAll; only then can
  // `control` be pushed as a known type. The script gets a plain pointer and does not own the
  // control.
  FlowHookWorld() {
    RegisterBattleFlowLuaTypes(registry);
    RegisterGameModuleBattleLuaTypes(registry);
    RegisterConfigHelperLuaTypes(registry);
    RegisterBattleDataLuaTypes(registry);
    Platform::Lua::RegisterBattleLuaTypes(registry);
    RegisterHalvoCommonLuaTypes(registry);
    registry.RegisterAll(lua.State());
    lua.SetField(lua.Globals(), "control", [this](lua_State* L) {
      Platform::Lua::Marshal<BattleControl*>::Push(L, &control);
    });
    // `heard` is a global of this state, so marks from the hooks add up over several Run calls.
    Run("heard = {} function mark(text) heard[#heard + 1] = text end");
  }
  // These hooks are static and may hold functions of this script state. The destructor body runs
  // before the members go, so they are let go while the state is still open.
  ~FlowHookWorld() {
    BattleMain::OnShowEnterBattleHandler = nullptr;
    BattleMain::BattleMainCreated = nullptr;
    GameModuleBattle::ResetForTests();
    ConfigHelper::ResetForTests();
    BattleEditorMgr::GetBattleFlyWord = nullptr;
    HalvoActorProp::GetActorProp = nullptr;
    HalvoActorProp::GetSummonerSkillLv = nullptr;
  }
  std::string Run(const std::string& chunk) {
    const auto results = lua.DoString(chunk, "flow hooks");
    // Only the first result is turned into text; a chunk that returns nothing gives an empty
    // string.
    return results.empty() ? std::string() : lua.ToText(results[0]);
  }
  // Marks are joined in call order, so a comparison also checks the order of the hooks. No mark
  // gives an empty string.
  std::string Heard() { return Run("return table.concat(heard, ', ')"); }

  Platform::Lua::LuaTypeRegistry registry;
  // Declared before `host` and `control` and so destroyed after them: script functions still held
  // by the control's hooks are released before the state closes.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  BattleMain host;
  BattleControl control{7, 61, 1, nullptr, 99, true};
};

struct FlowHookCase {
  // Only a label for the trace. The work is done by `script`, which installs the hooks, and
  // `drive`, which makes the native side reach them.
  const char* hook;
  const char* script;
  std::function<std::string(FlowHookWorld&)> drive;  // what the native side did
  const char* heard;
  const char* native;
};

std::string FlowYesNo(bool b) {
  return b ? "yes" : "no";
}

// Every row runs the same way: install from the script, take the native path, then compare what
// the script marked with what `drive` returned. An empty `native` means that only the marks
// matter.
TEST(BattleFlowLuaHooksTest, ScriptHooksOfEachOwnerAreCalledByTheirNativePaths) {
  const FlowHookCase cases[] = {
      {"BattleControl::OnBattleToFormationHandler and OnBattleEnteredHandler",
       "control.HandlerBattleToFormation = function() mark('formation') end "
       "control.HandlerOnBattleEntered = function() mark('entered ' .. control.Progress) end",
       [](FlowHookWorld& w) {
         w.control.Progress = 0;
         // The first wave calls both hooks, the formation one before the entered one; the second
         // call adds one more formation mark.
         w.control.FormationBattle();
         w.control.Progress = 1;  // a later wave is placed, not entered
         w.control.FormationBattle();
         return FlowYesNo(w.control.IsBattleStart);
       },
       "formation, entered 0, formation", "yes"},
      {"BattleControl::OnBattleToGuardHandler",
       "control.HandlerBattleToGuard = function() mark('guard') end",
       [](FlowHookWorld& w) {
         w.control.GuardBattle();
         return std::string();
       },
       "guard", ""},
      {"BattleControl::OnBattleToGotoNextHandler",
       "control.HandlerBattleToGotoNext = function(progress) mark('goto ' .. progress) end",
       [](FlowHookWorld& w) {
         // Set to 2 so that the number the script hears must come from the control and cannot be a
         // default zero.
         w.control.Progress = 2;
         w.control.GotoNextBattle();
         return std::string();
       },
       "goto 2", ""},
      {"BattleControl::OnBattleToIntoNextHandler",
       "control.HandlerBattleIntoNext = function(progress) mark('into ' .. progress) end",
       [](FlowHookWorld& w) {
         w.control.Progress = 1;
         w.control.IntoNextBattle();
         return FlowYesNo(w.control.isLocalPlay);
       },
       "into 1", "yes"},
      {"BattleControl::OnBattleOverHandler",
       "control.HandlerBattleOver = function() mark('over') end",
       [](FlowHookWorld& w) {
         w.control.OverBattle();
         return std::string();
       },
       "over", ""},
      {"BattleControl::OnStartUnitFeatureHandler and OnFinishUnitFeatureHandler",
       "control.HandlerStartUnitFeature = function() mark('cut-in') end "
       "control.HandlerFinishUnitFeature = function() mark('cut-in done') end",
       [](FlowHookWorld& w) {
         w.control.OnStartUnitFeature();
         w.control.OnFinishUnitFeature();
         return std::string();
       },
       "cut-in, cut-in done", ""},
      {"BattleControl::OnInitlizedHandler, called once",
       "control.HandlerOnInitlized = function() mark('initialised ' .. "
       "tostring(control.IsInitlized)) end",
       [](FlowHookWorld& w) {
         // The script already reads the flag as true, so it is set before the hook runs. The hook
         // is dropped after use, so the second call marks nothing and the handler tests as empty.
         w.control.IsInitlized(true);
         w.control.IsInitlized(true);
         return FlowYesNo(static_cast<bool>(w.control.HandlerOnInitlized));
       },
       "initialised true", "no"},
      {"BattleControl::OnBattleQuitHandler, called once",
       "control.HandlerBattleQuit = function() mark('quit ' .. tostring(control.IsOver)) end",
       [](FlowHookWorld& w) {
         // Works the same way: IsOver is true by the time the script hears of the quit, and
         // quitting again finds no handler.
         w.control.BattleQuit(false);
         w.control.BattleQuit(false);
         return FlowYesNo(static_cast<bool>(w.control.HandlerBattleQuit));
       },
       "quit true", "no"},
      {"BattleMain::HandlerShowEnterBattle",
       "BattleMain.OnShowEnterBattleHandler = function(c) mark('enter ' .. c.BattleID .. ' ' .. "
       "c.FuncID) end",
       [](FlowHookWorld& w) {
         // The tenth argument is what differs between the two calls. Both battles are counted as
         // started, but only 81 is announced.
         w.host.StartBattleAsync(3, 81, 99, nullptr, nullptr, nullptr, nullptr, nullptr, 0, true,
                                 1.0f, false, "t", false, nullptr, false, true, false);
         w.host.StartBattleAsync(3, 82, 99, nullptr, nullptr, nullptr, nullptr, nullptr, 0, false,
                                 1.0f, false, "t", false, nullptr, false, true,
                                 false);  // not shown: not announced
         return std::to_string(w.host.StartedBattles().size());
       },
       "enter 81 3", "2"},
      {"BattleMain::HandlerBattleMainCreated, held for the scripts",
       "BattleMain.BattleMainCreated = function() mark('created') end",
       [](FlowHookWorld& w) {
         // The native side calls the script's function directly, and the script then reads the
         // field back as not nil, so the hook survives the call.
         BattleMain::BattleMainCreated();
         return w.Run("return tostring(BattleMain.BattleMainCreated ~= nil)");
       },
       "created", "true"},
      {"GameModuleBattle::DelegateGetBattleResult",
       "GameModuleBattle.GetBattleResultFunc = function(funcId, home, target) "
       "  mark('decide ' .. funcId) "
       "  return funcId == 4 and Game.Battle.GameModuleBattle.BattleResultType.TypeDraw or 0 end",
       [](FlowHookWorld&) {
         GameModuleBattle module;
         // The script answers 4 with a draw, which comes back as 3 although the zone lost. For 5
         // it answers 0, so the zone's own win decides and gives 1.
         const auto draw = module.GetBattleResult(4, nullptr, nullptr, false);
         const auto left =
             module.GetBattleResult(5, nullptr, nullptr, true);  // TypeNone: the zone's result
         return std::to_string(static_cast<int>(draw)) + " " +
                std::to_string(static_cast<int>(left));
       },
       "decide 4, decide 5", "3 1"},
      {"Game.Battle.BattleEditorMgr::GetBattleFlyWordHandler",
       "BattleEditorMgr.GetBattleFlyWord = function(type) mark('word ' .. type) return 'Stun!' end",
       [](FlowHookWorld&) {
         // The enum reaches the script as the plain number 2, and the script's string comes back
         // unchanged.
         return BattleEditorMgr::ParseFlyWord(HalvoCommon::FlyWordType::Stun, 0).str();
       },
       "word 2", "Stun!"},
      {"ConfigHelper::AddBattleUnitViewProp",
       "ConfigHelper.AddUnitViewProp = function(prop, attr, value) mark('attr ' .. attr .. '=' .. "
       "value) "
       "  prop.Atk = prop.Atk + value end",
       [](FlowHookWorld&) {
         // The script changes this very object, not a copy: a new prop starts with an Atk of 100,
         // and the added 25 makes 125.
         auto prop = New<HalvoActorProp>();
         ConfigHelper::AddProp(prop, 14, 25);
         return std::to_string(prop->Atk);
       },
       "attr 14=25", "125"},
      {"HalvoActorProp::DelegateGetActorProp through ConfigHelper.GetHeroProp",
       "ConfigHelper.GetHeroProp = function(id, quality, level, star, strong) "
       "  mark(table.concat({id, quality, level, star, strong}, ' ')) "
       "  local p = HalvoCommon.HalvoActorProp.New() p.Atk = level * 10 return p end",
       [](FlowHookWorld&) {
         // Five different numbers show that no argument is swapped on the way. The script builds
         // its answer from the level, 40 * 10, so 400 proves that its object is the one returned.
         return std::to_string(ConfigHelper::HeroProp(1001, 3, 40, 2, 10000)->Atk);
       },
       "1001 3 40 2 10000", "400"},
      {"HalvoActorProp::DelegateGetActorProp and DelegateGetSummonerSkillLv through a summon",
       "HalvoCommon.HalvoActorProp.GetActorProp = function(id, quality, level, star, strong) "
       "  mark('prop ' .. id .. ' ' .. strong) local p = HalvoCommon.HalvoActorProp.New() p.Def = "
       "7 return p end "
       "HalvoCommon.HalvoActorProp.GetSummonerSkillLv = function(launcher, id, fromSkill, list) "
       "  mark('levels ' .. tostring(launcher) .. ' ' .. id .. ' ' .. fromSkill .. ' ' .. #list) "
       "  local s = HalvoCommon.SkillLevel.New() s.skillID = fromSkill s.skillLv = 4 list:Add(s) "
       "return list end",
       [](FlowHookWorld&) {
         // The summon asks for the properties first and the skill levels second. The launcher is
         // null and arrives as nil, and the list arrives empty.
         auto summoned = CommonAI::Zone::testing::UnitBuilder(2001).Build();
         CommonAI::Zone::SummonUnit summon(2001);
         summon.FromSkillID = 30101;
         New<HalvoCommon::HalvoSkill>()->TrySummonUnit(nullptr, &summon, summoned);
         const auto prop = std::dynamic_pointer_cast<HalvoActorProp>(summoned->Properties);
         // Returned as text, so a summon that left the unit without the right properties fails the
         // comparison instead of crashing on the null pointer.
         if (prop == nullptr) return std::string("no properties");
         // Def 7 comes from the first hook. The text 30101-4 is the skill level that the second
         // hook added to the list, which shows that the change made in the script reached the
         // unit.
         return std::to_string(prop->Def) + " " + prop->ToPropString().str();
       },
       "prop 2001 10000, levels nil 2001 30101 0", "7 30101-4"},
  };
  for (const FlowHookCase& c : cases) {
    SCOPED_TRACE(c.hook);
    // A new world for each row: its destructor clears the static hooks, so no row can hear those
    // of the row before.
    FlowHookWorld w;
    w.Run(c.script);
    // Has to run before Heard(), which reads only the marks made so far.
    const std::string native = c.drive(w);
    EXPECT_EQ(w.Heard(), c.heard);
    EXPECT_EQ(native, c.native);
  }
}

TEST(BattleFlowLuaHooksTest, NilUninstallsAHookAndTheNativeSideCarriesOn) {
  FlowHookWorld w;
  // Both kinds of owner are covered, a hook on one control and a static one. Each would leave a
  // mark if it were still called.
  w.Run(
      "control.HandlerBattleToGuard = function() mark('guard') end "
      "ConfigHelper.GetHeroProp = function() mark('prop') return nil end");
  w.Run("control.HandlerBattleToGuard = nil ConfigHelper.GetHeroProp = nil");
  // With the handler gone this must do nothing, neither mark nor fail.
  w.control.GuardBattle();
  EXPECT_NE(ConfigHelper::HeroProp(1, 0, 1, 0, 10000), nullptr);  // the default set
  // Checked after both native calls, so the empty text shows that neither removed function ran.
  EXPECT_EQ(w.Heard(), "");
  // The script, too, reads a removed hook as nil and not as some empty wrapper.
  EXPECT_EQ(w.Run("return tostring(control.HandlerBattleToGuard) .. ' ' .. "
                  "tostring(ConfigHelper.GetHeroProp)"),
            "nil nil");
}

}  // namespace
