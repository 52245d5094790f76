// Skill functions that run on deaths and fatal hits.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_lua_event.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "zone/data/attack_prop.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/kit/templates.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::Formula::AttackSource;
using CommonLang::New;
using CommonLang::Ref;
using Testing::BuffUnitKit;
using EventType = ZidLuaSkillEventType;

// The same number appears in the script path "1001/30101" and at the end of each function name, so
// they have to change together.
constexpr int32_t kEventSkill = 30101;

class LuaSkillEventTest : public ::testing::Test {
 protected:
  void TearDown() override { kit.scene->Dispose(); }

  static HalvoUnitVirtual& V(HalvoUnit* u) { return BuffUnitKit::V(u); }

  // The mark is set after the unit has joined the scene, so code that read it during the join saw
  // the earlier value.
  HalvoUnit* Summoned(uint8_t force) {
    HalvoUnit* u = kit.AddUnit(force);
    u->SyncProp->IsSummon = true;
    return u;
  }
  HalvoUnit* Rebirthable(uint8_t force) {
    auto info = CommonAI::Zone::testing::UnitBuilder(1001).Name("unit").HP(100).RebirthTime(3000).Build();
    return dynamic_cast<HalvoUnit*>(kit.scene->AddUnit(info, "unit", force, 1, 0, 0, 0));
  }
  // An event of `type` on `owner`'s skill 30101, with the function named by
  // the kind unless `funcName` is given.
  Ref<HalvoLuaEvent> Listen(HalvoUnit* owner, EventType type, const char* funcName = "") {
    // A reference into the map, so filling it below also stores the skill. The first call for an
    // owner creates and adds the skill, and later calls reuse it, which lets several events share
    // one.
    Ref<HalvoSkill>& skill = skills[owner];
    if (skill == nullptr) {
      skill = New<HalvoSkill>();
      skill->Init(owner->AddSkill(CommonAI::Zone::testing::SkillBuilder(kEventSkill).Build(), false), 1);
    }
    auto e = New<HalvoLuaEvent>();
    // The event gets a plain pointer to the skill, and the map keeps that skill alive. The caller
    // has to hold the returned event, since letting go of it ends the listening.
    e->Init(&V(owner), skill.get(), type, funcName);
    return e;
  }
  std::shared_ptr<Testing::FakeLuaFunction> Fn(const std::string& name) { return file.Define(name); }

  BuffUnitKit kit;
  // Refers to a file inside kit.lua, so `kit` has to be declared first. Functions defined here are
  // the ones the events look up by name.
  Testing::FakeLuaFile& file = kit.lua->File("1001/30101");
  std::map<HalvoUnit*, Ref<HalvoSkill>> skills;
  HalvoUnit* owner = kit.AddUnit(0);
  HalvoUnit* ally = kit.AddUnit(0);
  HalvoUnit* enemy = kit.AddUnit(1);
};

// The name is the kind or the given text, an underscore and the skill ID. A kind without a name
// contributes its number, so 7 gives "7_30101". Three different owners are used so that each event
// has its own skill.
TEST_F(LuaSkillEventTest, FunctionNamesComeFromTheKindOrTheGivenName) {
  EXPECT_EQ(Listen(owner, EventType::OnAllianceDead)->FuncName(), "OnAllianceDead_30101");
  EXPECT_EQ(Listen(ally, EventType::OnFatalHit, "Guard")->FuncName(), "Guard_30101");
  EXPECT_EQ(Listen(enemy, static_cast<EventType>(7))->FuncName(), "7_30101");
}

TEST_F(LuaSkillEventTest, DeathsFireByKindForUnitsThatStayDead) {
  auto onDead = Fn("OnDead_30101");
  auto onAlly = Fn("OnAllianceDead_30101");
  auto onEnemy = Fn("OnEnemyDead_30101");
  // Each kind on the owner's skill; the dead unit and the calls expected.
  HalvoUnit* summonedEnemy = Summoned(1);
  HalvoUnit* rebirthAlly = Rebirthable(0);
  auto e1 = Listen(owner, EventType::OnDead);
  auto e2 = Listen(owner, EventType::OnAllianceDead);
  auto e3 = Listen(owner, EventType::OnEnemyDead);
  const struct {
    const char* who;
    HalvoUnit* dead;
    size_t dead_, ally_, enemy_;  // calls so far
  } steps[] = {
      {"summoned enemy", summonedEnemy, 0, 0, 0},
      {"rebirth-able ally", rebirthAlly, 0, 0, 0},
      {"enemy", enemy, 0, 0, 1},
      {"ally", ally, 0, 1, 1},
      {"owner", owner, 1, 2, 1},
  };
  for (const auto& s : steps) {
    s.dead->Kill(false);
    EXPECT_EQ(onDead->calls.size(), s.dead_) << s.who;
    EXPECT_EQ(onAlly->calls.size(), s.ally_) << s.who;
    EXPECT_EQ(onEnemy->calls.size(), s.enemy_) << s.who;
  }
  // The dead unit's virtual unit is both arguments.
  EXPECT_EQ(onEnemy->calls[0], (LuaArgs{LuaObject(&V(enemy)), LuaObject(&V(enemy))}));
}

// Both owners' events resolve to the same function, so a single empty call list covers the two of
// them.
TEST_F(LuaSkillEventTest, OnDeadSkipsASummonedOrRebirthAbleOwner) {
  auto onDead = Fn("OnDead_30101");
  HalvoUnit* summoned = Summoned(0);
  HalvoUnit* rebirth = Rebirthable(0);
  auto e1 = Listen(summoned, EventType::OnDead);
  auto e2 = Listen(rebirth, EventType::OnDead);
  summoned->Kill(false);
  rebirth->Kill(false);
  EXPECT_TRUE(onDead->calls.empty());
}

TEST_F(LuaSkillEventTest, AFatalHitRunsTheFunctionWithAttackerAndHitter) {
  auto onFatal = Fn("OnFatalHit_30101");
  auto e = Listen(owner, EventType::OnFatalHit);
  kit.Buff(501, [](HalvoBuffProp& p) { p.DamType = BuffDamType::FinDamage; }, true);
  ASSERT_TRUE(kit.Give(owner, 501, enemy));
  // The effect value equals the health set on the next line, so a hit for the buff's full value
  // takes exactly all 150.
  V(owner).GetBuff(501)->Prop->EffectValue = 150;
  owner->CurrentHP(150);
  AttackSource hit;
  hit.Attack = New<CommonAI::Zone::AttackProp>();
  hit.Attack->Properties = New<HalvoAttackProp>();
  // The hit names the buff as its source twice, by template and by its live state on the owner.
  // The buff therefore has to be given before the hit is built.
  hit.FromBuff = kit.scene->Templates().getBuff(501);
  hit.FromBuffState = V(owner).GetBuff(501)->State;
  hit.OutIsDamage = true;
  // A result of 0 means no damage is left to apply, because the listening event took the fatal hit
  // over.
  EXPECT_EQ(V(owner).OnHit(&V(enemy), hit), 0);  // taken over
  ASSERT_EQ(onFatal->calls.size(), 1u);
  EXPECT_EQ(onFatal->calls[0], (LuaArgs{LuaObject(&V(enemy)), LuaObject(&V(owner))}));
}

TEST_F(LuaSkillEventTest, RebirthListensToTheOwnersOwnDeath) {
  auto onRebirth = Fn("OnRebirth_30101");
  auto e = Listen(owner, EventType::OnRebirth);
  ally->Kill(false);
  EXPECT_TRUE(onRebirth->calls.empty());
  // This form names the killer, which Kill(false) has no argument for, so the second script
  // argument can be checked. The dead owner comes first and the killer second, whereas a fatal hit
  // passes the attacker first.
  owner->kill(enemy, false, nullptr);
  ASSERT_EQ(onRebirth->calls.size(), 1u);
  EXPECT_EQ(onRebirth->calls[0], (LuaArgs{LuaObject(&V(owner)), LuaObject(&V(enemy))}));
}

TEST_F(LuaSkillEventTest, AnUnknownKindSubscribesNothing) {
  const int32_t zoneBefore = kit.scene->OnUnitDead().Count();
  const int32_t deadBefore = owner->OnDead().Count();
  auto e = Listen(owner, static_cast<EventType>(7));
  EXPECT_EQ(kit.scene->OnUnitDead().Count(), zoneBefore);
  EXPECT_EQ(owner->OnDead().Count(), deadBefore);
  // Defined under the very name the event would look up, so the empty call list shows that the
  // event was not raised, rather than that its function was absent.
  auto any = Fn("7_30101");
  owner->Kill(false);
  EXPECT_TRUE(any->calls.empty());
}

TEST_F(LuaSkillEventTest, AMissingFunctionOrAGoneEventDoesNothing) {
  auto e = Listen(owner, EventType::OnEnemyDead);
  // The event is still listening at this point, so this death reaches it and the failed lookup has
  // to pass quietly.
  EXPECT_NO_THROW(enemy->Kill(false));  // no OnEnemyDead_30101 in the file
  auto onEnemy = Fn("OnEnemyDead_30101");
  // Dropping the reference is all that ends the listening; no separate call unsubscribes. The
  // function exists by now, so a call would be recorded if the event still fired. A second enemy
  // is needed because the first is already dead.
  e.reset();
  HalvoUnit* second = kit.AddUnit(1);
  second->Kill(false);
  EXPECT_TRUE(onEnemy->calls.empty());
}

}  // namespace
}  // namespace HalvoCommon
