// The virtual unit's skill road: a skill hit's damage and extra script,
// and the spell and summon hooks answered by the launching skill.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_records.h"
#include "zone/formula/attack_source.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::Formula::AttackSource;
using CommonLang::New;
using CommonLang::Ref;
using Testing::BuffUnitKit;

// The number is also spelled out in the script names below, such as "OH_30101", so a change here
// must be carried into those strings too.
constexpr int32_t kRoadSkill = 30101;

class UnitSkillRoadTest : public ::testing::Test {
 protected:
  // The template gets its skill type and is registered before the attacker that lists the skill is
  // added. The attacker knows the skill at level 2, which the first test reads back from the
  // script's arguments; the target gets no skill.
  UnitSkillRoadTest() {
    auto t = CommonAI::Zone::testing::SkillBuilder(kRoadSkill).Name("slash").Build();
    std::dynamic_pointer_cast<HalvoSkillProp>(t->Properties)->SkillType = HalvoSkillType::SmallSkill;
    kit.scene->Templates().addSkill(t);
    attacker = kit.AddUnit(0, [](HalvoActorProp& p) { p.AddSkill(kRoadSkill, 2); });
    target = kit.AddUnit(1);
  }
  // The recorded calls hold Refs to the units' virtuals, so they are dropped before the scene is
  // disposed; otherwise the records would keep those objects alive past it.
  ~UnitSkillRoadTest() override {
    for (auto& [path, file] : kit.lua->files)
      for (auto& [name, fn] : file->functions) fn->calls.clear();
    kit.scene->Dispose();
  }

  static HalvoUnitVirtual& V(HalvoUnit* u) { return BuffUnitKit::V(u); }
  Testing::FakeLuaFile& File() { return kit.lua->File("1001/" + std::to_string(kRoadSkill)); }
  // Rebuilds the skills so they load the file as it is now.
  void Reload() { attacker->InitSkill(); }

  // Builds a damaging hit that names the skill twice, by id in the attack's properties and by
  // template in the source. The funcName is a prefix: "Extra" leads to the script function
  // "Extra_30101".
  AttackSource SkillHit(const char* funcName = "") {
    AttackSource source;
    source.Attack = New<CommonAI::Zone::AttackProp>();
    auto prop = New<HalvoAttackProp>();
    prop->FromSkill = kRoadSkill;
    prop->FuncName = funcName;
    source.Attack->Properties = prop;
    source.FromSkill = kit.scene->Templates().getSkill(kRoadSkill);
    source.OutIsDamage = true;
    return source;
  }

  BuffUnitKit kit;
  HalvoUnit* attacker = nullptr;
  HalvoUnit* target = nullptr;
};

// OnHit is called on the target, yet the extra script receives the attacker first and the target
// second. The script's 37.0 comes back as the whole number 37.
TEST_F(UnitSkillRoadTest, ASkillHitTakesItsScriptsDamageAfterTheExtraScript) {
  std::vector<std::string> order;
  File().Define("OH_30101", [&](const LuaArgs&) {
    order.push_back("hit");
    return LuaValue(37.0);
  });
  auto extra = File().Define("Extra_30101", [&](const LuaArgs&) {
    order.push_back("extra");
    return LuaValue();
  });
  // The functions were defined after the attacker was built, so its skills have to load the file
  // again to find them.
  Reload();
  ASSERT_NE(attacker->GetSkill(kRoadSkill), nullptr);
  AttackSource hit = SkillHit("Extra");
  EXPECT_EQ(V(target).OnHit(&V(attacker), hit), 37);
  EXPECT_EQ(order, (std::vector<std::string>{"extra", "hit"}));
  ASSERT_EQ(extra->calls.size(), 1u);
  const LuaArgs& args = extra->calls[0];
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(std::get<Ref<CommonLang::Object>>(args[0]).get(), &V(attacker));
  EXPECT_EQ(std::get<Ref<CommonLang::Object>>(args[1]).get(), &V(target));
  EXPECT_EQ(std::get<int32_t>(args[3]), 2);  // the skill's level
}

// The exception must not leave OnHit: the hit script still runs and its 5 is the result. The one
// logged error is a fixed text followed by the exception's own message.
TEST_F(UnitSkillRoadTest, AFailingExtraScriptIsLoggedAndTheHitGoesOn) {
  File().Define("OH_30101", [](const LuaArgs&) { return LuaValue(5.0); });
  File().Define("Extra_30101", [](const LuaArgs&) -> LuaValue { throw std::runtime_error("boom"); });
  Reload();
  Testing::DebugLogCapture capture;
  AttackSource hit = SkillHit("Extra");
  EXPECT_EQ(V(target).OnHit(&V(attacker), hit), 5);
  EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"lua脚本调用其函数出错boom."});
}

// Walks the answers in order: no skill allows the launch, an unknown skill refuses it, a known
// skill without the function allows it, and from then on the function decides.
TEST_F(UnitSkillRoadTest, SpellLaunchesAskTheirSkillsScript) {
  CommonAI::Zone::LaunchSpell spell;
  EXPECT_TRUE(V(attacker).TryLaunchSpell(spell));  // from no skill
  spell.FromSkillID = 999;
  EXPECT_FALSE(V(attacker).TryLaunchSpell(spell));  // a skill the unit lacks
  EXPECT_FALSE(V(attacker).TryCheckSpellLife(spell));
  spell.FromSkillID = kRoadSkill;
  Reload();
  EXPECT_TRUE(V(attacker).TryLaunchSpell(spell));  // no function
  // The function captures this variable by reference, so later assignments change its answer
  // without another Reload.
  LuaValue answer = false;
  auto fn = File().Define("TryLaunchSpell_30101", [&](const LuaArgs&) { return answer; });
  Reload();
  EXPECT_FALSE(V(attacker).TryLaunchSpell(spell));
  answer = LuaValue();
  EXPECT_FALSE(V(attacker).TryLaunchSpell(spell));  // nil refuses
  answer = true;
  EXPECT_TRUE(V(attacker).TryLaunchSpell(spell));
  // The three calls are the false, nil and true answers; the launches before the function was
  // defined left no record.
  ASSERT_EQ(fn->calls.size(), 3u);
  EXPECT_EQ(std::get<Ref<CommonLang::Object>>(fn->calls[0][0]).get(), &V(attacker));
}

// Both attempts return false, so the results alone can't tell the two refusals apart. The call
// count shows that the second came from the script, while skill 999 was refused before the
// function was defined.
TEST_F(UnitSkillRoadTest, SummonHooksGoToTheSummoningSkill) {
  GameFormula formula;
  CommonAI::Zone::SummonUnit summon;
  summon.FromSkillID = 999;
  auto info = CommonAI::Zone::testing::UnitBuilder(2001).Build();
  CommonLang::Str name;
  EXPECT_FALSE(formula.TrySummonUnit(*attacker, summon, info, name));
  summon.FromSkillID = kRoadSkill;
  auto fn = File().Define("TrySummonUnit_30101", [](const LuaArgs&) { return LuaValue(false); });
  Reload();
  EXPECT_FALSE(formula.TrySummonUnit(*attacker, summon, info, name));
  EXPECT_EQ(fn->calls.size(), 1u);
}

}  // namespace
}  // namespace HalvoCommon
