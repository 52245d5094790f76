/*
 * Runs short Lua bodies against native battle objects and checks both the value a script returns
 * and what it left in the native objects. The fixture builds one scene with two opposing units,
 * and the tests hand these units, their virtual units, skills, buffs or the scene to Run or
 * RunWith. Those two wrap the body in a script function, call it in a new script state and turn a
 * Lua error into a string, so a table row can expect a failure like any other value. Rows of one
 * table share the same native objects, so a row sees what earlier rows changed and their order
 * matters.
 */
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/rules/halvo_lua_event.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "zone/formula/attack_source.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/tests/kit/templates.h"
#include "zone/zone_types.h"

namespace Platform::Lua {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using HalvoCommon::HalvoUnit;
using HalvoCommon::HalvoUnitVirtual;
using HalvoCommon::LuaObject;
using HalvoCommon::LuaValue;

// The Lua bodies below spell this id and the next one as the literals 30101 and 101, so a new
// value here also has to be put into those strings.
constexpr int32_t kSkill = 30101;
constexpr int32_t kBuff = 101;

// A battle scene on the real script state with two game units; the first
// knows skill kSkill at level 3.
class BattleScriptMembersTest : public ::testing::Test {
 protected:
  // The program's types and the game's zone factory, as the client sets
  // them up before it loads templates.
  static void SetUpTestSuite() {
    // Runs once before the first test of the suite. The registry and the template factory are
    // reached through static calls, not through the fixture, so the setup serves all tests of the
    // suite.
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    HalvoCommon::RegisterBattleRulesTypes(registry);
    using namespace CommonAI::Zone;
    TemplateManager::setFactory(Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
  }

  void SetUp() override {
    HalvoCommon::GameFormula formula;
    formula.InitPluginsData(HalvoCommon::Testing::BuffDataRoot());
    // This is the scene's own script state. Run and RunWith build separate ones, so test bodies
    // reach the scene through the objects passed in and not through shared Lua globals.
    lua = std::make_shared<BattleLuaState>(std::make_shared<MemoryScriptRoot>());
    scene->OnInitScene(lua);

    // The skill and buff templates are registered before AddUnit creates the unit that carries the
    // skill.
    CommonAI::Zone::testing::SkillBuilder skill(kSkill);
    skill.Name("skill").Range(5).Action(CommonAI::Zone::testing::ActionBuilder(1000).Name("act"));
    scene->Templates().addSkill(skill.Build());

    auto buff = CommonAI::Zone::testing::BuffBuilder(kBuff).LifeTime(10000).Build();
    // The same buff template goes into two stores, the scene's and that of the data root the
    // formula was initialised with, so id 101 is known in both.
    scene->Templates().addBuff(buff);
    HalvoCommon::Testing::BuffDataRoot().Templates().addBuff(buff);

    // Force 0 is the home side and knows the skill; force 1 is the visiting side and does not. The
    // camp and army checks rest on this split.
    self = AddUnit(0, true);
    enemy = AddUnit(1, false);
  }
  // self and enemy are plain pointers that keep nothing alive, so they are good only while the
  // scene holds its units.
  void TearDown() override { scene->Dispose(); }

  // Builds a new template on each call. The skill is written into the template's Properties, so
  // one template shared by both units would give the enemy the skill as well. Properties has to be
  // a HalvoActorProp for withSkill.
  HalvoUnit* AddUnit(uint8_t force, bool withSkill) {
    auto info = CommonAI::Zone::testing::UnitBuilder(1001).Name("unit").HP(100).Build();
    if (withSkill) std::dynamic_pointer_cast<HalvoCommon::HalvoActorProp>(info->Properties)->AddSkill(kSkill, 3);
    return dynamic_cast<HalvoUnit*>(scene->AddUnit(info, "unit", force, 1, 0, 0, 0));
  }

  HalvoUnitVirtual& V(HalvoUnit* u) { return *u->UnitVirtual(); }

  // Runs `body` as Run(a, b); the script error's message as "error: ...".
  LuaValue Run(const CommonLang::Object* a, const CommonLang::Object* b, const std::string& body) {
    // A new state per call means that globals set by one body are gone in the next, while changes
    // to native objects stay. The body must contain its own return statement, since the wrapper
    // adds just the function head and the end.
    auto state = std::make_shared<BattleLuaState>(std::make_shared<MemoryScriptRoot>(
        std::map<std::string, std::string>{{"Test/1.lua", "function Run(a, b)\n" + body + "\nend\n"}}));
    // Only LuaError becomes a value. Another exception type leaves Run and fails the test.
    try {
      return state->Load("Test/1")->GetFunction("Run")->Call({LuaObject(a), LuaObject(b)});
    } catch (const LuaError& e) {
      return Str("error: " + e.Message());
    }
  }

  // Runs `body` as Run(a, b, c, d) over up to four objects.
  LuaValue RunWith(std::vector<const CommonLang::Object*> objects, const std::string& body) {
    // With fewer than four objects the remaining parameters are nil in Lua, so a body may be run
    // with three objects and simply not use d.
    auto state = std::make_shared<BattleLuaState>(std::make_shared<MemoryScriptRoot>(
        std::map<std::string, std::string>{{"Test/1.lua", "function Run(a, b, c, d)\n" + body + "\nend\n"}}));
    HalvoCommon::LuaArgs args;
    for (const CommonLang::Object* o : objects) args.push_back(LuaObject(o));
    try {
      return state->Load("Test/1")->GetFunction("Run")->Call(args);
    } catch (const LuaError& e) {
      return Str("error: " + e.Message());
    }
  }

  std::shared_ptr<BattleLuaState> lua;
  // The test framework builds a new fixture object for each test, so each one starts with its own
  // scene and units, and no buffs or lost HP carry over.
  Ref<HalvoCommon::Testing::GameUnitScene> scene = New<HalvoCommon::Testing::GameUnitScene>();
  HalvoUnit* self = nullptr;
  HalvoUnit* enemy = nullptr;
};

TEST_F(BattleScriptMembersTest, ScriptsReachTheVirtualUnit) {
  // Here a and b are the virtual units of self and enemy. The HP rows build on each other: -30
  // gives LoseHP 30, then +10 gives 20. The buff added to a must not appear on b, and the row
  // after that removes it again.
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"return a.IsCharm", false},
      {"return a.Unit.UnitVirtual == a", true},
      {"return a.Unit == b.Unit", false},
      {"return a.Unit.DesName == a.DesName", true},
      {"return a.IsSummon", false},
      {"return a.Prop.MaxHP", int64_t{1000}},
      {"return a.InstantProp ~= nil", true},
      {"a:ModifyHP(-30); return a.LoseHP", int64_t{30}},
      {"a:ModifyHP(10, false); return a.LoseHP", int64_t{20}},
      {"return a.HalvoScene == b.HalvoScene", true},
      {"return a.CanMove", true},
      {"return a:GetSkillLevel(30101)", int64_t{3}},
      {"a:AddSelfBuff(101, 30101, 7, 0, 0, 1); return a:ContainBuff(101)", true},
      {"return b:ContainBuff(101)", false},
      {"a:RemoveBuff(101); return a:ContainBuff(101)", false},
      {"a.HypnosisSender = b; return a.HypnosisSender == b", true},
      // Last: a buff change recomputes the flags.
      {"a.IsHide = true; return a.IsHide", true},
  };
  // EXPECT lets the remaining rows run after a mismatch. Since state carries over, the first body
  // reported is the one to look at.
  for (const auto& c : cases) EXPECT_EQ(Run(&V(self), &V(enemy), c.body), c.expected) << c.body;
  // Writes from scripts reach the native object.
  EXPECT_TRUE(V(self).IsHide);
  // The script assigned b, and the native side must hold that very object, not a copy or a
  // wrapper.
  EXPECT_EQ(V(self).HypnosisSenderUnit(), &V(enemy));
  // MaxHP is 1000 and the two HP rows leave 20 lost, so 1000 - 20 = 980.
  EXPECT_EQ(self->CurrentHP(), 980);
}

TEST_F(BattleScriptMembersTest, ScriptsReachTheGameUnitAndItsSkill) {
  // ASSERT stops the test here, because the rows below would otherwise run with a null skill as b.
  HalvoCommon::HalvoSkill* skill = self->GetSkill(kSkill);
  ASSERT_NE(skill, nullptr);
  // Now a is the game unit itself and b its skill. An unknown skill id such as 99 gives level 0
  // instead of an error, and an empty LuaValue stands for nil.
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"return b.TemplateID", int64_t{kSkill}},
      {"return b.Level", int64_t{3}},
      {"return b.Unit == a", true},
      {"return b.IsMove", true},
      {"return a:GetSkillLvByID(30101)", int64_t{3}},
      {"return a:GetSkillLvByID(99)", int64_t{0}},
      {"return a:IsPreCD(30101)", false},
      {"a.IsRealUnit = true; return a.IsRealUnit", true},
      {"return a.UnitVirtual.Unit == a", true},
      {"return a.Summoner", LuaValue{}},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(self, skill, c.body), c.expected) << c.body;
  EXPECT_TRUE(self->IsRealUnit);
}

TEST_F(BattleScriptMembersTest, ScriptsReadAndChangeABuff) {
  // The buff is added from native code this time. The third argument, 7, is what the scripts read
  // as Prop.EffectValue.
  V(self).AddSelfBuff(kBuff, kSkill, 7, 0, 0, 1);
  HalvoCommon::HalvoBuff* buff = V(self).GetBuff(kBuff);
  ASSERT_NE(buff, nullptr);
  // The EffectValue rows depend on their order: the plain read must see 7 before
  // AddStatisticsValue(5) raises it to 7 + 5 = 12. Both spellings, attacker and Attacker, have to
  // resolve to the unit that added the buff to itself.
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"return b.TemplateID", int64_t{kBuff}},
      {"return b.Prop.EffectValue", int64_t{7}},
      {"return b.IsActive", true},
      {"return b.hitter == a", true},
      {"return b.attacker == a", true},
      {"b:AddStatisticsValue(5); return b.Prop.EffectValue", int64_t{12}},
      {"b.TargetUID = 9; return b.TargetUID", int64_t{9}},
      {"return b.StatusticsCount", int64_t{0}},
      {"return b.Attacker == a and b:GetLinkTypeAssignTarget() == nil", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(&V(self), buff, c.body), c.expected) << c.body;
  EXPECT_EQ(buff->TargetUID, 9u);
}

TEST_F(BattleScriptMembersTest, SceneScriptsLayOutStationsAndPlaceUnits) {
  // This template is not added to the scene's templates; the script passes the object itself to
  // AddZoneUnit.
  auto info = CommonAI::Zone::testing::UnitBuilder(1002).Name("extra").HP(50).Build();
  // The first row lays out what later rows read. SetStationPos(1, 1, 2, 8, 3) puts station 1 at
  // (1,2) for home and (8,3) for the visitors, and the pet position of force 1 comes from the last
  // pair, (9,7). Coordinates are Lua floats, hence "1.0" in the joined text. The count of 2 living
  // units is read before a third unit is added.
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"a:SetStationCountAndSceneBorder(6, 5, 0, 10, 0, 8)\n"
       "a:SetStationPos(1, 1, 2, 8, 3)\n"
       "a:SetPetStationPos(2, 7, 9, 7)\n"
       "a:AppendTriggerStationPos(1, 5, 6)\n"
       "local h, v = a:GetEnterFormatePosition(0, 1), a:GetEnterFormatePosition(0, -1)\n"
       "return h.x .. ',' .. h.y .. ' ' .. v.x .. ',' .. v.y",
       Str("1.0,2.0 8.0,3.0")},
      {"return a:GetStationCount(0) .. ',' .. a:GetStationCount(1)", Str("6,5")},
      {"local p = a:GetPetPosition(1, 0); return p.x .. ',' .. p.y", Str("9.0,7.0")},
      {"return a.HomeArmy.force .. ',' .. a.VisitArmy.force", Str("0,1")},
      {"return a.HomeArmy.unitAliveCount + a.VisitArmy.unitAliveCount", int64_t{2}},
      {"return a.HomeArmy.firstFormation", LuaValue{}},
      {"return a.state", int64_t{0}},
      {"return a:IsInGuard()", false},
      {"local u = a:AddZoneUnit(b, 'extra', 1, 3, 2.5, 1.5, 0)\n"
       "u.enterIndex = 4\n"
       "u.SyncProp.index = 4\n"
       "return u.Name .. u.Level .. ' ' .. tostring(u.UnitVirtual.Unit == u)",
       Str("extra3 true")},
      {"return a:AddZoneUnit(nil, 'none', 1, 1, 0, 0, 0)", LuaValue{}},
      {"return a:GetUnitByEnterIndex(0, 99)", LuaValue{}},
      {"a:AppendSceneBuff(101, 5); a:AppendSceneBuff(101, 6); return true", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(scene.get(), info.get(), c.body), c.expected) << c.body;
  // Both AppendSceneBuff calls use id 101 with different values, 5 and 6, and one entry remains.
  EXPECT_EQ(scene->AllSceneBuffs().size(), 1u);
  EXPECT_EQ(scene->VisitStation()->maxStationCount, 5);
  auto units = scene->GetAllUnits();
  HalvoUnit* added = nullptr;
  // The new unit is looked up by name, because the script kept its result to itself. Both fixture
  // units are called "unit", so "extra" is unambiguous.
  for (const auto& u : *units)
    if (u->Name() == Str("extra")) added = dynamic_cast<HalvoUnit*>(u.get());
  ASSERT_NE(added, nullptr);
  // The script wrote enterIndex and SyncProp.index separately, so each is checked by itself.
  EXPECT_EQ(added->enterIndex, 4);
  EXPECT_EQ(added->SyncProp->index, 4);
  EXPECT_EQ(added->Force(), 1);

  // The stage changes and the battle's end are the scene's own.
  for (const char* name :
       {"SendGameOverEvent", "ChangeToWaitState", "ChangeToPlayIPEState", "ChangeToGuardState", "ChangeToGameOver"}) {
    // Reading the member is enough to raise the error; nothing is called. The message names
    // HalvoBaseScene although the object passed in is a GameUnitScene.
    const LuaValue got = Run(scene.get(), nullptr, std::string("return a.") + name);
    EXPECT_EQ(got, LuaValue(Str(std::string("error: 'HalvoCommon.HalvoBaseScene' has no member '") + name + "'")))
        << name;
  }
}

TEST_F(BattleScriptMembersTest, SceneScriptsDrawFromTheScenesSource) {
  // The script seeds with 7, draws four pairs and joins them as "number:flag". The fifth entry
  // asks for a reversed range, 5 to 1, which must give 0.
  const LuaValue got = Run(scene.get(), nullptr,
                           "a:SetRandom(7)\n"
                           "local out = {}\n"
                           "for i = 1, 4 do out[i] = a:RandomNextInt(0, 100000) .. ':' .. tostring(a:RandomRange(5000)) end\n"
                           "out[5] = a:RandomNextInt(5, 1)\n"
                           "return table.concat(out, ' ')");
  // Seeding again with 7 rewinds the source that the script has already advanced, so the native
  // calls below repeat the same draws.
  scene->SetRandom(7);
  std::string expected;
  for (int i = 0; i < 4; ++i) {
    // Two statements keep the draw order fixed, the number before the flag, as in the Lua
    // expression. Joined in one C++ expression, the two calls could run in either order and take
    // each other's draws.
    expected += std::to_string(scene->RandomNextInt(0, 100000));
    expected += scene->RandomRange(5000) ? ":true " : ":false ";
  }
  expected += "0";
  EXPECT_EQ(got, LuaValue(Str(expected)));
}

TEST_F(BattleScriptMembersTest, ScriptsLinkViewsToUnitsAndEditTheirRecords) {
  auto view = New<HalvoCommon::HalvoUnitView>();
  // A new view is given its record here, since the rows read and write through b.Prop. Atk is set
  // natively to 40 and read back from Lua.
  view->Prop = New<HalvoCommon::HalvoActorProp>();
  view->Prop->Atk = 40;
  // The first row must run before the link is made, as it expects unit to be nil. Fields that rows
  // only write are checked on the native view after the loop.
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"return b.unit", LuaValue{}},
      {"b.unit = a; return b.unit == a", true},
      {"b.EnterFormateIndex = 3; b.Level = 9; b.TemplateID = 1001; return b.Prop.Atk", int64_t{40}},
      {"b.Prop.CriRate = 250; b.Prop.InitHP = 900; return b.Prop.CriRate", int64_t{250}},
      {"return a.UnitVirtual.mInfo.Name .. a.UnitVirtual.mInfo.ID", Str("unit1001")},
      {"return a.SyncProp.IsSummon", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(self, view.get(), c.body), c.expected) << c.body;
  EXPECT_EQ(view->unit.get(), self);
  EXPECT_EQ(view->EnterFormateIndex, 3);
  EXPECT_EQ(view->Level, 9);
  EXPECT_EQ(view->Prop->CriRate, 250);
  EXPECT_EQ(view->Prop->InitHP, 900);
}

TEST_F(BattleScriptMembersTest, HitScriptsReachTheAttackSourceAndTheAdaptedMembers) {
  HalvoCommon::HalvoSkill* skill = self->GetSkill(kSkill);
  ASSERT_NE(skill, nullptr);
  auto source = New<CommonAI::Zone::Formula::AttackSource>();
  source->FromSkill = skill->Template;
  // Rows depend on order here too: GetBuff(101) is nil until the row that adds the buff. No seed
  // is set, so the RandomRange(10000) row counts on success whatever the source yields. A nil
  // argument to IsSameCamp gives false, not an error.
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      // OH_(unit, hitter, source, skill)
      {"c.OutIsCritical = true; return c.OutIsDamage", false},
      {"return c.FromSkill.ID", int64_t{kSkill}},
      {"return a.Prop.Atk >= 0 and a:RandomRange(10000)", true},
      {"return a.Unit:GetSkillBySkillId(30101) == d", true},
      {"return a.Unit:GetSkill(99)", LuaValue{}},
      {"return a:GetBuff(101)", LuaValue{}},
      {"a:AddSelfBuff(101, 30101, 7, 0, 0, 1); return a:GetBuff(101).TemplateID", int64_t{kBuff}},
      {"return a:GetBuff(101).hitter == a", true},
      {"return a:getUnit(b.Unit.ID) == b.Unit", true},
      {"return a:getUnit(424242)", LuaValue{}},
      {"return a:IsSameCamp(b) or a:IsSameCamp(nil)", false},
      {"a:AddListener(2, 30101, 'OnDeadOf'); a:AddListener(0, 99, 'Missing'); return true", true},
      {"return a.Unit:LaunchSkill(nil, true) ~= nil", true},
      // A new list lives on in the script (before the battle starts, nobody is a target).
      {"local l = a:GetEnemyUnits(); return l.Count == #l and l[1] == nil", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RunWith({&V(self), &V(enemy), source.get(), skill}, c.body), c.expected) << c.body;
  EXPECT_TRUE(source->OutIsCritical);
  // The script called AddListener twice, yet one entry is expected: the call with kind 2 and the
  // known skill 30101 gives an OnDead event, and the one with 0 and 99 leaves none and raises
  // nothing. The size is asserted first because the next line indexes the list.
  ASSERT_EQ(V(self).luaSkillEventList.size(), 1u);
  EXPECT_EQ(V(self).luaSkillEventList[0]->Type(), HalvoCommon::ZidLuaSkillEventType::OnDead);
}

TEST_F(BattleScriptMembersTest, GetSkillLevelTakesASkillIdOrAnAttackSource) {
  HalvoCommon::HalvoSkill* skill = self->GetSkill(kSkill);
  ASSERT_NE(skill, nullptr);
  auto source = New<CommonAI::Zone::Formula::AttackSource>();
  source->FromSkill = skill->Template;
  // FromSkill stays unset in this source, which must give level 0 rather than an error.
  auto noSkill = New<CommonAI::Zone::Formula::AttackSource>();
  // A float is taken as an id if it has a whole value in the 32-bit range: 30101.0 passes, 1.5 and
  // 2^40 = 1099511627776 do not. Text is not converted even when it reads as a number, and an
  // object that is no attack source is refused with the same message as nil.
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"return a:GetSkillLevel(30101)", int64_t{3}},
      {"return a:GetSkillLevel(30101.0)", int64_t{3}},
      {"return a:GetSkillLevel(99)", int64_t{0}},
      {"return a:GetSkillLevel(b)", int64_t{3}},
      {"return a:GetSkillLevel(c)", int64_t{0}},
      {"return a:GetSkillLevel(1.5)", Str("error: ArgumentOutOfRangeException: not a skill id: 1.5")},
      {"return a:GetSkillLevel(2^40)", Str("error: ArgumentOutOfRangeException: not a skill id: 1099511627776")},
      {"return a:GetSkillLevel(true)", Str("error: ArgumentException: GetSkillLevel takes a skill id or an attack source")},
      {"return a:GetSkillLevel('30101')", Str("error: ArgumentException: GetSkillLevel takes a skill id or an attack source")},
      {"return a:GetSkillLevel(nil)", Str("error: ArgumentException: GetSkillLevel takes a skill id or an attack source")},
      {"return a:GetSkillLevel(a)", Str("error: ArgumentException: GetSkillLevel takes a skill id or an attack source")},
  };
  // First run with the game unit as a. The loop below repeats the same rows with its virtual unit,
  // so both must agree on results and on error texts.
  for (const auto& c : cases) EXPECT_EQ(RunWith({self, source.get(), noSkill.get()}, c.body), c.expected) << c.body;
  // The virtual unit takes the same two forms.
  for (const auto& c : cases)
    EXPECT_EQ(RunWith({&V(self), source.get(), noSkill.get()}, c.body), c.expected) << "virtual unit: " << c.body;
}

}  // namespace
}  // namespace Platform::Lua
