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
#include "battle_rules/scenes/halvo_zone_factory.h"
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

constexpr int32_t kSkill = 30101;
constexpr int32_t kBuff = 101;

// A battle scene on the real script state with two game units; the first
// knows skill kSkill at level 3.
class BattleScriptMembersTest : public ::testing::Test {
 protected:
  // The program's types and the game's zone factory, as the client sets
  // them up before it loads templates.
  static void SetUpTestSuite() {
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
    lua = std::make_shared<BattleLuaState>(std::make_shared<MemoryScriptRoot>());
    scene->OnInitScene(lua);

    CommonAI::Zone::testing::SkillBuilder skill(kSkill);
    skill.Name("skill").Range(5).Action(CommonAI::Zone::testing::ActionBuilder(1000).Name("act"));
    scene->Templates().addSkill(skill.Build());

    auto buff = CommonAI::Zone::testing::BuffBuilder(kBuff).LifeTime(10000).Build();
    scene->Templates().addBuff(buff);
    HalvoCommon::Testing::BuffDataRoot().Templates().addBuff(buff);

    self = AddUnit(0, true);
    enemy = AddUnit(1, false);
  }
  void TearDown() override { scene->Dispose(); }

  HalvoUnit* AddUnit(uint8_t force, bool withSkill) {
    auto info = CommonAI::Zone::testing::UnitBuilder(1001).Name("unit").HP(100).Build();
    if (withSkill) std::dynamic_pointer_cast<HalvoCommon::HalvoActorProp>(info->Properties)->AddSkill(kSkill, 3);
    return dynamic_cast<HalvoUnit*>(scene->AddUnit(info, "unit", force, 1, 0, 0, 0));
  }

  HalvoUnitVirtual& V(HalvoUnit* u) { return *u->UnitVirtual(); }

  // Runs `body` as Run(a, b); the script error's message as "error: ...".
  LuaValue Run(const CommonLang::Object* a, const CommonLang::Object* b, const std::string& body) {
    auto state = std::make_shared<BattleLuaState>(std::make_shared<MemoryScriptRoot>(
        std::map<std::string, std::string>{{"Test/1.lua", "function Run(a, b)\n" + body + "\nend\n"}}));
    try {
      return state->Load("Test/1")->GetFunction("Run")->Call({LuaObject(a), LuaObject(b)});
    } catch (const LuaError& e) {
      return Str("error: " + e.Message());
    }
  }

  std::shared_ptr<BattleLuaState> lua;
  Ref<HalvoCommon::Testing::GameUnitScene> scene = New<HalvoCommon::Testing::GameUnitScene>();
  HalvoUnit* self = nullptr;
  HalvoUnit* enemy = nullptr;
};

TEST_F(BattleScriptMembersTest, ScriptsReachTheVirtualUnit) {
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
  for (const auto& c : cases) EXPECT_EQ(Run(&V(self), &V(enemy), c.body), c.expected) << c.body;
  // Writes from scripts reach the native object.
  EXPECT_TRUE(V(self).IsHide);
  EXPECT_EQ(V(self).HypnosisSenderUnit(), &V(enemy));
  EXPECT_EQ(self->CurrentHP(), 980);
}

TEST_F(BattleScriptMembersTest, ScriptsReachTheGameUnitAndItsSkill) {
  HalvoCommon::HalvoSkill* skill = self->GetSkill(kSkill);
  ASSERT_NE(skill, nullptr);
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
  V(self).AddSelfBuff(kBuff, kSkill, 7, 0, 0, 1);
  HalvoCommon::HalvoBuff* buff = V(self).GetBuff(kBuff);
  ASSERT_NE(buff, nullptr);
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
  };
  for (const auto& c : cases) EXPECT_EQ(Run(&V(self), buff, c.body), c.expected) << c.body;
  EXPECT_EQ(buff->TargetUID, 9u);
}

}  // namespace
}  // namespace Platform::Lua
