// A script drives a battle through the host and the control's hooks, on a
// real Lua state and the scripted zone.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "account/data_main.h"
#include "battle_flow/battle_flow_lua_types.h"
#include "battle_flow/battle_statistics_lua_types.h"
#include "battle_flow/halvo_common_lua_types.h"
#include "battle_view/tests/flow/support/battle_flow_fixture.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_hate_system.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_view/display_wrappers_lua_types.h"
#include "battle_view/spell_de.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/described_lua_types.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace BattleFlowTesting {
namespace {

// Sets a Lua global through the marshaller of T, so the static type of the value decides how the
// script sees it.
template <class T>
void PushGlobal(Platform::Lua::AppLuaState& lua, const char* name, const T& value) {
  lua.SetField(lua.Globals(), name, [&](lua_State* L) { Platform::Lua::Marshal<T>::Push(L, value); });
}

// Adds a Lua state with the battle types registered to the battle flow fixture. Tests push C++
// objects as globals, let a chunk set hooks or start a battle, step the runtime from C++ and then
// read the script's notes back as text.
class BattleFlowLuaTest : public BattleFlowFixture {
 protected:
  void SetUp() override {
    BattleFlowFixture::SetUp();
    RegisterBattleFlowLuaTypes(registry);
    RegisterBattleStatisticsLuaTypes(registry);
    RegisterDisplayWrappersLuaTypes(registry);
    Platform::Lua::RegisterZoneLuaTypes(registry);
    Platform::Lua::RegisterBattleLuaTypes(registry);
    RegisterHalvoCommonLuaTypes(registry);
    // Comes last: the calls above only fill the registry, and this one puts the collected types
    // into the state.
    registry.RegisterAll(lua.State());
  }
  // The handlers are statics that may hold functions of this test's Lua state. They are cleared
  // here, while the state still exists, and before the base fixture is taken down.
  void TearDown() override {
    BattleMain::BattleStartedHandler = nullptr;
    BattleMain::OnShowEnterBattleHandler = nullptr;
    BattleMain::OnClientBattleStartHandler = nullptr;
    BattleMain::BattleStartedHandler = nullptr;
    BattleFlowFixture::TearDown();
  }
  // The player's own two units against one, one wave, as the globals
  // "left", "right" and "scenes".
  void PushOneWaveBattle() {
    // One wave of 6 frames that the home side loses, so the scripts' result function is called
    // with won as false.
    Flow().waves = {{6, false}};
    DataMain::userID = 5;
    auto left = Line({1, 2});
    left->RoleView = New<HalvoCommon::HalvoRoleView>();
    // The same id as DataMain::userID above, which marks the left formation as the player's own.
    left->RoleView->ID = 5;
    PushGlobal(lua, "left", left);
    PushGlobal(lua, "right", Enemies({Line({3})}));
    PushGlobal(lua, "scenes", Stages({9001}));
  }
  std::string Run(const char* chunk) {
    const auto results = lua.DoString(chunk, "battle flow lua test");
    // Gives the first result as text, or an empty string when the chunk returns nothing.
    return results.empty() ? std::string() : lua.ToText(results[0]);
  }

  // Declared before the state, so it is destroyed after it and the registered types outlast every
  // script object.
  Platform::Lua::LuaTypeRegistry registry;
  // The module lookup finds nothing, so the chunks work only with the registered types, the pushed
  // globals and Lua's own library.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
};

// The enter handler sets the control's hooks before the battle plays, and the start handler sets
// the speed and calls StartPlay. The battle is then stepped from C++, and the marks show the order
// in which the hooks were reached.
TEST_F(BattleFlowLuaTest, AScriptStartsAShownBattleAndFollowsItToTheEnd) {
  PushOneWaveBattle();
  Run(R"(
    marks = {}
    local function mark(text) marks[#marks + 1] = text end
    BattleMain.OnShowEnterBattleHandler = function(control)
      mark("enter " .. control.BattleID)
      control.HandlerOnInitlized = function() mark("initialised") end
      control.HandlerOnBattleEntered = function() mark("entered") end
      control.HandlerBattleToGotoNext = function(progress) mark("goto " .. progress) end
      control.HandlerBattleIntoNext = function(progress) mark("into " .. progress) end
      control.HandlerBattleToGuard = function() mark("guard " .. control.Progress) end
    end
    BattleMain.OnClientBattleStartHandler = function(funcId, targetId, control)
      mark("start " .. funcId .. " " .. control.Key)
      control:SetTimeScale(2)
      control:StartPlay()
    end
    local host = BattleMain.Instance
    host:StartBattleAsync(7, 77, 99, left, right, scenes,
      function(id, result, md5, ourHp, enemyHp, ourStat, enemyStat, skipped)
        mark("finished " .. id .. " " .. result .. " " .. tostring(skipped))
      end,
      function(funcId, home, target, won) return won and 1 or 2 end, 0, true, 1, false, "title", false, nil, false, true, false)
    assert(host.CurrentShowBattle.BattleID == 77 and host.IsShow)
  )");
  // The host owns the battle, so the test only borrows the pointer.
  auto* control = host.StartedBattles().back().get();
  ASSERT_TRUE(RunUntil([&] { return control->ResultType != ResultType::TypeNone; }));
  // The wave is lost, so the result function answers 2, and the finish callback hears that 2. With
  // a single wave there is no next one, so neither "goto" nor "into" appears.
  EXPECT_EQ(Run("return table.concat(marks, ', ')"),
            "enter 77, initialised, start 7 BattleControl_77, entered, guard 0, finished 77 2 false");
  EXPECT_FLOAT_EQ(control->TimeScale(), 2.0f);
  // The result is read before the close, because afterwards the host no longer finds battle 77 and
  // GetBattle gives nil.
  EXPECT_EQ(Run(R"(
    local host = BattleMain.Instance
    local before = host:GetBattle(77).ResultType
    host:CloseAllRunningBattle()
    return before .. " " .. tostring(host:GetBattle(77)) .. " " .. tostring(host.IsShow)
  )"),
            "2 nil false");
}

TEST_F(BattleFlowLuaTest, AScriptSeesEachUnitAndSpellEnterTheView) {
  PushOneWaveBattle();
  Run(R"(
    units, spells = {}, {}
    BattleMain.OnShowEnterBattleHandler = function(control)
      control.HandlerOnEnterRenderUnit = function(unitDE)
        units[#units + 1] = unitDE.Force .. ":" .. unitDE.ID
      end
      control.HandlerOnEnterRenderSpell = function(spellDE)
        spells[#spells + 1] = spellDE.OwnerUnitID
      end
    end
    BattleMain.OnClientBattleStartHandler = function(funcId, targetId, control) control:StartPlay() end
    BattleMain.Instance:StartBattleAsync(7, 78, 99, left, right, scenes, function() end,
      function(funcId, home, target, won) return won and 1 or 2 end, 0, true, 1, false, "title", false, nil, false, true, false)
  )");
  auto* control = host.StartedBattles().back().get();
  // The functions assigned in the script must have arrived as callable hooks on the C++ side; the
  // second one is called directly below.
  ASSERT_TRUE(control->HandlerOnEnterRenderUnit && control->HandlerOnEnterRenderSpell);
  ASSERT_TRUE(RunUntil([&] { return control->ResultType != ResultType::TypeNone; }));
  // Sorted first, so the check does not depend on the order in which units enter. Units 1 and 2 of
  // the left side have force 0, unit 3 of the right side has force 1.
  EXPECT_EQ(Run("table.sort(units) return table.concat(units, ' ')"), "0:1 0:2 1:3");
  // The scripted zone casts nothing; the hook is handed a wrapper as the play would.
  auto spellDE = New<SpellDE>();
  spellDE->OwnerUnitID = 3;
  control->HandlerOnEnterRenderSpell(spellDE);
  EXPECT_EQ(Run("return table.concat(spells, ' ')"), "3");
  EXPECT_EQ(Run("return tostring(BattleMain.Instance:GetBattle(78).HandlerOnEnterRenderUnit ~= nil)"), "true");
}

// A background battle of two waves in one zone: each wave's placing and
// the fight's start (the host's one-shot hook) reach the script.
TEST_F(BattleFlowLuaTest, AScriptHearsEachWavePlacedAndTheFightStartOnce) {
  Finish finish;
  auto& control = StartTwoWaves(47, finish);
  // The script gets a plain pointer and does not own the control. The hooks are set before the
  // first RunUntil, so the first wave's placing is not missed.
  PushGlobal<BattleControl*>(lua, "control", &control);
  Run(R"(
    marks = {}
    local function mark(text) marks[#marks + 1] = text end
    control.HandlerBattleToFormation = function() mark("placed " .. control.Progress) end
    BattleMain.BattleStartedHandler = function() mark("fight " .. control.Progress) end
  )");
  ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));
  // Each wave is placed, with Progress already at that wave, but the fight starts once: the second
  // wave continues without another call.
  EXPECT_EQ(Run("return table.concat(marks, ', ')"), "placed 0, fight 0, placed 1");
  // The host has cleared the hook after its one call, so a script that wants the next battle's
  // start must set it again.
  EXPECT_EQ(Run("return tostring(BattleMain.BattleStartedHandler)"), "nil");
}

// The targeting of a unit of a running zone and a scene script object over
// that zone, as scripts reach them.
TEST_F(BattleFlowLuaTest, AScriptReachesAUnitsTargetingAndTheScenesScriptCalls) {
  Finish finish;
  // 400 frames keep the zone running while the scripts below use its units.
  Flow().waves = {{400, true}};
  auto& control = Make(48, false, finish);
  control.StartLocalBattle(Line({1, 2}), Enemies({Line({3})}), Stages({9001}));
  HalvoCommon::HalvoBaseScene* scene = nullptr;
  // The play, its zone and the scene appear at different times, so each is checked for null before
  // use. The wait goes on until the battle has started.
  ASSERT_TRUE(RunUntil([&] {
    const auto& play = control.BattlePlay != nullptr ? control.BattlePlay->HalvoBattlePlay() : nullptr;
    scene = play != nullptr ? play->Scene() : nullptr;
    return scene != nullptr && control.IsBattleStart;
  }));
  CommonLang::Ref<HalvoCommon::HalvoUnit> home;
  const auto units = scene->GetAllUnits();
  // The loop does not stop at a match, so the last unit of force 0 is taken. Either home unit
  // would do, as the other one then counts as its ally.
  for (const auto& unit : *units) {
    auto halvo = std::dynamic_pointer_cast<HalvoCommon::HalvoUnit>(unit);
    if (halvo != nullptr && halvo->Force() == 0) home = halvo;
  }
  ASSERT_NE(home, nullptr);
  // A targeting object of the unit's own, so the battle's is left alone.
  CommonLang::Ref<HalvoCommon::HalvoBaseHateSystem> hate = New<HalvoCommon::HalvoHateSystem>(*home);
  PushGlobal(lua, "hate", hate);
  lua.SetField(lua.Globals(), "units", [&](lua_State* L) {
    lua_createtable(L, 0, 0);
    for (const auto& unit : *units) {
      Platform::Lua::PushObject(L, unit);
      // With the unit on top of the stack the table is at -2. Its raw length plus one is the next
      // free slot, so the units land at 1, 2, 3; lua_rawseti pops the unit again.
      lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
    }
  });
  lua.SetField(lua.Globals(), "scene", [&](lua_State* L) {
    Platform::Lua::PushObject(L, std::static_pointer_cast<CommonLang::Object>(scene->shared_from_this()));
  });
  // Of the three units the owner itself is left out, which leaves one enemy and one ally. Looking
  // the enemy up by its ID must give an object equal to the listed one, and the force opposing the
  // owner's is 1.
  EXPECT_EQ(Run(R"(
    hate:AddUnits(units)
    local enemies, allies = hate:AllEnemys(), hate:AllAlliances()
    return table.concat({#enemies, #allies, tostring(hate:IsEnemy(enemies[1])), tostring(hate:IsEnemy(allies[1])),
                         tostring(hate:GetEnemyUnit(enemies[1].ID) == enemies[1]), hate:GetEnemyForce(hate.Unit)}, " ")
  )"),
            "1 1 true false true 1");
  // The script name is the scene's id, 9001. No script function is there for it, so the flag is
  // false and the join call returns false instead of raising.
  EXPECT_EQ(Run(R"(
    local info = HalvoCommon.SceneBaseInfo.New(scene)
    return info.LuaName .. " " .. tostring(info.HasLuaFuncTimeUpdate) .. " " .. tostring(info:Lua_UnitJoin(nil, nil, 0))
  )"),
            "9001 false false");
  // Stopped only after the last chunk, since the scene pointer and the script objects refer to the
  // running zone.
  control.StopBattle();
}

TEST_F(BattleFlowLuaTest, TheBattleScreenReachesTheScriptsLampHook) {
  Run(R"(
    BattleMain.CreateLampEffectCompBySkillId = function(skillId, parent)
      asked = skillId .. " " .. tostring(parent)
      return nil
    end
  )");
  ASSERT_TRUE(BattleMain::CreateLampEffectCompBySkillId);
  // The null parent reaches the script as nil, and the nil it returns comes back as a null
  // pointer.
  EXPECT_EQ(BattleMain::CreateLampEffectCompBySkillId(12, nullptr), nullptr);
  // TearDown does not reset this hook, so the test does it, before the Lua state it points into
  // goes away.
  BattleMain::CreateLampEffectCompBySkillId = nullptr;
  // The first nil is the parent the script was given, the second the hook after its reset.
  EXPECT_EQ(Run("return asked .. ' ' .. tostring(BattleMain.CreateLampEffectCompBySkillId)"), "12 nil nil");
}

TEST_F(BattleFlowLuaTest, AControlKeptByAScriptFailsCleanlyOnceItIsGone) {
  Finish finish;
  auto& control = Make(61, false, finish);
  PushGlobal<BattleControl*>(lua, "kept", &control);
  EXPECT_EQ(Run("kept.TotalTime = 30 return kept.FuncID .. ' ' .. tostring(kept:IsInfiniteDuration())"), "7 false");
  // The write from the script went to the C++ object itself, not to a copy; with 30 as its total
  // time the battle is not infinite.
  EXPECT_EQ(control.TotalTime, 30);
  // Destroys the control while the script still holds "kept".
  controls.clear();
  // IsAlive can still be read and answers false, while any real member such as BattleID raises an
  // error that pcall can catch. Scripts that keep a control should test IsAlive first.
  EXPECT_EQ(Run(R"(
    local ok, err = pcall(function() return kept.BattleID end)
    return tostring(kept.IsAlive) .. " " .. tostring(ok) .. " " .. tostring(string.find(err, "no longer exists") ~= nil)
  )"),
            "false false true");
  EXPECT_EQ(Run("return tostring(BattleMain.Instance:GetBattle(61))"), "nil");
}

}  // namespace
}  // namespace BattleFlowTesting
