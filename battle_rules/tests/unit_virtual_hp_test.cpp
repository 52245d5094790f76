// HP and MP changes of the virtual unit, direct and reflected damage,
// reflection and life steal, statistics and the rage, block and
// script-less damage rules of the game formula.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/scenes/halvo_battle_actions.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "zone/data/attack_prop.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_records.h"
#include "zone/formula/attack_source.h"
#include "zone/messages/unit_events.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::Formula::AttackSource;
using CommonLang::New;
using CommonLang::Ref;
using Testing::BuffUnitKit;

// A unit of 100 HP.
HalvoUnit* Add(BuffUnitKit& kit, uint8_t force,
               const std::function<void(HalvoActorProp&)>& edit = {}, int32_t templateId = 1001) {
  return kit.AddUnit(
      force,
      [&](HalvoActorProp& p) {
        // Set before the edit runs, so a test can still choose another starting HP.
        p.InitHP = 100;
        // The default edit is an empty std::function, and calling that would throw.
        if (edit) edit(p);
      },
      templateId);
}

// GoogleTest builds a new fixture for each test, so the kit starts fresh every time. Tests that
// walk a table use a local kit for each row instead and have to dispose its scene themselves,
// since TearDown handles only the member.
class UnitVirtualHpTest : public ::testing::Test {
 protected:
  void TearDown() override { kit.scene->Dispose(); }

  // An attack that carries nothing but its type. It is returned as a Ref, so a caller that passes
  // only the raw pointer on may use a temporary just within the same statement.
  static Ref<AttackSource> Source(HalvoAttackType type) {
    auto source = New<AttackSource>();
    source->Attack = New<CommonAI::Zone::AttackProp>();
    auto prop = New<HalvoAttackProp>();
    prop->AttackType = type;
    source->Attack->Properties = prop;
    source->OutSendEvent = true;
    return source;
  }

  // Collects the queued events of one kind that belong to the given unit, in queue order. The
  // pointers are borrowed from the scene and must not be kept once its queue changes.
  template <class E>
  std::vector<const E*> Events(const HalvoUnit* unit) const {
    std::vector<const E*> ret;
    for (const auto& e : kit.scene->SendingEvents())
      if (const auto* x = dynamic_cast<const E*>(e.get());
          x != nullptr && x->object_id == unit->ID())
        ret.push_back(x);
    return ret;
  }
  // The signed amounts: losses are negative and heals positive.
  std::vector<int64_t> HpEvents(const HalvoUnit* unit) const {
    std::vector<int64_t> ret;
    for (const auto* e : Events<HalvoModifyHPEvent>(unit)) ret.push_back(e->hp);
    return ret;
  }

  // A unit with room for rage. The SP attributes set the limits for what CurrentMP reports, and
  // the default starts halfway so that gains and losses both have room.
  HalvoUnit* Rager(int32_t initSP = 500) {
    return Add(kit, 0, [&](HalvoActorProp& p) {
      p.MaxSP = 1000;
      p.InitSP = initSP;
    });
  }

  BuffUnitKit kit;
};

// Neither the change by 0 nor the refused heal may leave a trace in the HP, the events or the cure
// statistics, so only the loss of 30 is seen.
TEST_F(UnitVirtualHpTest, ZeroAndRefusedHealsDoNothing) {
  HalvoUnit* u = Add(kit, 0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  v.ModifyHP(-30);
  ASSERT_EQ(u->CurrentHP(), 70);
  v.ModifyHP(0);
  v.IsUnCure = true;
  v.ModifyHP(20);
  EXPECT_EQ(u->CurrentHP(), 70);
  EXPECT_EQ(HpEvents(u), (std::vector<int64_t>{-30}));
  EXPECT_EQ(u->ReportData()->Cure->total, 0);
  // A loss still applies while healing is refused.
  v.ModifyHP(-10);
  EXPECT_EQ(u->CurrentHP(), 60);
}

// The second argument turns only the event off. 100 - 50 + 20 + 5 = 75, and the hidden 5 still
// counts in the cure total of 25.
TEST_F(UnitVirtualHpTest, AHealIsShownAndCountedAsTheUnitsOwnCure) {
  HalvoUnit* u = Add(kit, 0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  v.ModifyHP(-50);
  v.ModifyHP(20);
  v.ModifyHP(5, false);
  EXPECT_EQ(u->CurrentHP(), 75);
  EXPECT_EQ(HpEvents(u), (std::vector<int64_t>{-50, 20}));
  const auto& cure = *u->ReportData()->Cure;
  EXPECT_EQ(cure.total, 25);
  // Both heals come from the same healer and therefore share one entry.
  ASSERT_EQ(cure.unitList->Count(), 1);
  EXPECT_TRUE((*cure.unitList)[0]->isEnemy);  // the healer is of the unit's own force
}

// From 90 HP a heal of 40 can restore only 10, yet the event says 40. Anything that adds up events
// will not arrive at the real HP.
TEST_F(UnitVirtualHpTest, AHealBeyondTheMaximumShowsTheRequestedValue) {
  HalvoUnit* u = Add(kit, 0);
  BuffUnitKit::V(u).ModifyHP(-10);
  BuffUnitKit::V(u).ModifyHP(40);
  EXPECT_EQ(u->CurrentHP(), 100);
  EXPECT_EQ(HpEvents(u), (std::vector<int64_t>{-10, 40}));
}

// A loss greater than the HP leaves the unit dead but queues no dead event.
TEST_F(UnitVirtualHpTest, AnHpLossNeverRunsTheDeathRoad) {
  HalvoUnit* u = Add(kit, 0);
  BuffUnitKit::V(u).ModifyHP(-500);
  EXPECT_TRUE(u->IsDead());
  EXPECT_TRUE(Events<CommonAI::Zone::UnitDeadEvent>(u).empty());
  // A dead unit reports 0 as its missing HP, not its full maximum.
  EXPECT_EQ(BuffUnitKit::V(u).LoseHP(), 0);
}

TEST_F(UnitVirtualHpTest, LoseHpIsTheMissingPart) {
  HalvoUnit* u = Add(kit, 0);
  BuffUnitKit::V(u).ModifyHP(-35);
  EXPECT_EQ(BuffUnitKit::V(u).LoseHP(), 35);
}

// The hit event carries the loss as a positive 100, while the events of ModifyHP show a loss as
// negative.
TEST_F(UnitVirtualHpTest, KillSelfTakesAllHpWithAHitEvent) {
  HalvoUnit* u = Add(kit, 0);
  BuffUnitKit::V(u).KillSelf();
  EXPECT_TRUE(u->IsDead());
  const auto hits = Events<CommonAI::Zone::UnitHitEvent>(u);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->hp, 100);
}

TEST_F(UnitVirtualHpTest, MpGainIsRefusedWhileUnRecMpButALossApplies) {
  HalvoUnit* u = Rager();
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  v.IsUnRecMp = true;
  // The event is asked for with the third argument, so its absence below comes from the refusal
  // and not from hiding it.
  v.ModifyMP(100, MPRecoverType::Buff, true, false);
  EXPECT_EQ(u->CurrentMP(), 500);
  EXPECT_TRUE(Events<HalvoModifyMPEvent>(u).empty());
  v.ModifyMP(-200, MPRecoverType::Buff, true, false);
  EXPECT_EQ(u->CurrentMP(), 300);
  // Still one event in all: the refused gain left none behind.
  ASSERT_EQ(Events<HalvoModifyMPEvent>(u).size(), 1u);
  EXPECT_EQ(Events<HalvoModifyMPEvent>(u)[0]->mp, -200);
  EXPECT_EQ(u->ReportData()->MPRecover->total, 0);  // losses are not recovery
}

// 900 + 300 stops at the limit of 1000, a real gain of 100, but the event and the statistics both
// say 300. The last argument comes out as isKill.
TEST_F(UnitVirtualHpTest, TheEventAndStatisticsCarryTheRequestedMp) {
  HalvoUnit* u = Rager(900);
  BuffUnitKit::V(u).ModifyMP(300, MPRecoverType::KillReward, true, true);
  EXPECT_EQ(u->CurrentMP(), 1000);
  const auto events = Events<HalvoModifyMPEvent>(u);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->mp, 300);
  EXPECT_TRUE(events[0]->isKill);
  EXPECT_EQ(u->ReportData()->MPRecover->killReward, 300);
  EXPECT_EQ(u->ReportData()->MPRecover->total, 300);
}

// The gain from being hit is not shown, the other two are. The rage and the total take all three:
// 10 + 20 + 40 = 70.
TEST_F(UnitVirtualHpTest, MpShortcutsUseTheirTypeAndShowing) {
  HalvoUnit* u = Rager(0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  v.ModifyHitTypeMP(10);
  v.ModifyMPBySkill(20);
  v.ModifyMPByBuff(40);
  EXPECT_EQ(u->CurrentMP(), 70);
  std::vector<int32_t> shown;
  for (const auto* e : Events<HalvoModifyMPEvent>(u)) shown.push_back(e->mp);
  EXPECT_EQ(shown, (std::vector<int32_t>{20, 40}));
  const auto& mp = *u->ReportData()->MPRecover;
  EXPECT_EQ(mp.hitted, 10);
  EXPECT_EQ(mp.skillEffect, 20);
  EXPECT_EQ(mp.total, 70);
}

TEST_F(UnitVirtualHpTest, SuppressedEventsHideTheChangesButNotTheirEffect) {
  HalvoUnit* u = Rager();
  kit.scene->CloseQueueEvent(true);
  BuffUnitKit::V(u).ModifyHP(-10);
  BuffUnitKit::V(u).ModifyMPByBuff(10);
  // Opened again before the checks, which shows that the events were dropped and not just held
  // back until now.
  kit.scene->CloseQueueEvent(false);
  EXPECT_EQ(u->CurrentHP(), 90);
  EXPECT_EQ(u->CurrentMP(), 510);
  EXPECT_TRUE(HpEvents(u).empty());
  EXPECT_TRUE(Events<HalvoModifyMPEvent>(u).empty());
}

TEST_F(UnitVirtualHpTest, TheAddMpActionFillsTheRage) {
  // The recording unit is needed for its own maxSP field, which the plain unit type does not offer
  // here.
  auto* u = dynamic_cast<Testing::RecordingGameUnit*>(Rager(100));
  ASSERT_NE(u, nullptr);
  // Set next to the MaxSP attribute, which Rager has already written.
  u->maxSP = 1000;
  HalvoAddMpAction ours(true);
  HalvoBattleActions::Handle(*kit.scene, ours);
  EXPECT_EQ(u->CurrentMP(), 1000);
}

TEST_F(UnitVirtualHpTest, LifeStealAndReflectionTruncateTheRatedDamage) {
  struct Case {
    int32_t rate, reduceHP;
    // The signed amount expected in the HP event of each of the two units; 0 stands for no event.
    int64_t shown;
  };
  const Case cases[] = {
      {2500, 999, 249},
      {2500, -999, -249},        // toward zero
      {10000, 1000000, 141006},  // the product wraps in 32 bits first
      {3, 3000, 0},
  };
  for (const Case& c : cases) {
    BuffUnitKit local;
    HalvoUnit* thief = Add(local, 0, [&](HalvoActorProp& p) { p.SuckBloodRate = c.rate; });
    HalvoUnit* spiky = Add(local, 1, [&](HalvoActorProp& p) { p.BackDamRate = c.rate; });
    HalvoUnit* attacker = Add(local, 0);
    // Takes both units down to 1 HP so that there is room for a gain. It is done without an event,
    // because the lists compared below must hold only the result of the calculation.
    BuffUnitKit::V(thief).ModifyHP(-99, false);
    BuffUnitKit::V(attacker).ModifyHP(-99, false);
    BuffUnitKit::V(thief).CalSuckBlood(c.reduceHP);
    BuffUnitKit::V(spiky).CalAntiDamage(&BuffUnitKit::V(attacker), c.reduceHP);
    // A result of 0 must queue nothing, so the expected list is empty and does not hold a 0.
    const std::vector<int64_t> want =
        c.shown == 0 ? std::vector<int64_t>{} : std::vector<int64_t>{c.shown};
    for (HalvoUnit* unit : {thief, attacker}) {
      std::vector<int64_t> got;
      for (const auto& e : local.scene->SendingEvents())
        if (const auto* hp = dynamic_cast<const HalvoModifyHPEvent*>(e.get());
            hp != nullptr && hp->object_id == unit->ID())
          got.push_back(hp->hp);
      // The rate and the damage are printed because the rows have no names.
      EXPECT_EQ(got, want) << c.rate << " x " << c.reduceHP;
    }
    // TearDown does not know this scene.
    local.scene->Dispose();
  }
}

// Neither unit was given a rate, so a damage of 999 may not produce an event on either side.
TEST_F(UnitVirtualHpTest, NoRateNoChange) {
  HalvoUnit* u = Add(kit, 0);
  HalvoUnit* other = Add(kit, 1);
  BuffUnitKit::V(u).CalSuckBlood(999);
  BuffUnitKit::V(u).CalAntiDamage(&BuffUnitKit::V(other), 999);
  EXPECT_TRUE(HpEvents(u).empty());
  EXPECT_TRUE(HpEvents(other).empty());
}

// Magic and physical immunity each stop only their own attack type, while all-immunity also stops
// an attack without a type. A refused hit leaves the HP at 100, an applied one at 70.
TEST_F(UnitVirtualHpTest, DirectDamageHonoursTheImmunitiesOfItsAttackType) {
  struct Case {
    const char* name;
    std::function<void(HalvoUnitVirtual&)> flag;
    HalvoAttackType type;
    int64_t damage;
    int64_t hpAfter;
  };
  const Case cases[] = {
      {"plain", [](HalvoUnitVirtual&) {}, HalvoAttackType::Physical, 30, 70},
      {"magic immune, magic", [](HalvoUnitVirtual& v) { v.IsMagImm = true; },
       HalvoAttackType::Magic, 30, 100},
      {"magic immune, physical", [](HalvoUnitVirtual& v) { v.IsMagImm = true; },
       HalvoAttackType::Physical, 30, 70},
      {"physical immune, physical", [](HalvoUnitVirtual& v) { v.IsPhyImm = true; },
       HalvoAttackType::Physical, 30, 100},
      {"physical immune, magic", [](HalvoUnitVirtual& v) { v.IsPhyImm = true; },
       HalvoAttackType::Magic, 30, 70},
      {"all immune", [](HalvoUnitVirtual& v) { v.IsAllImm = true; }, HalvoAttackType::None, 30,
       100},
      {"invincible is not tested", [](HalvoUnitVirtual& v) { v.IsInvincible = true; },
       HalvoAttackType::Physical, 30, 70},
  };
  for (const Case& c : cases) {
    BuffUnitKit local;
    HalvoUnit* attacker = Add(local, 1);
    HalvoUnit* target = Add(local, 0);
    c.flag(BuffUnitKit::V(target));
    // The temporary source lives until the end of this statement, which is long enough for the
    // call.
    BuffUnitKit::V(target).DoHitDamage(&BuffUnitKit::V(attacker), Source(c.type).get(), c.damage);
    EXPECT_EQ(target->CurrentHP(), c.hpAfter) << c.name;
    local.scene->Dispose();
  }
}

// A cure travels the damage path as negative damage: -20 raises the HP from 50 to 70 even though
// the unit is immune to everything.
TEST_F(UnitVirtualHpTest, ACureGoesThroughAnImmunity) {
  HalvoUnit* attacker = Add(kit, 0);
  HalvoUnit* target = Add(kit, 0);
  HalvoUnitVirtual& v = BuffUnitKit::V(target);
  // The loss is made before the flag is set and without an event.
  v.ModifyHP(-50, false);
  v.IsAllImm = true;
  v.DoHitDamage(&BuffUnitKit::V(attacker), Source(HalvoAttackType::Cure).get(), -20);
  EXPECT_EQ(target->CurrentHP(), 70);
}

// The damage is replaced by 0 but the hit itself is not skipped, so one hit event with 0 HP is
// still queued.
TEST_F(UnitVirtualHpTest, APetTargetRunsTheEngineRoadWithNoDamage) {
  HalvoUnit* attacker = Add(kit, 1);
  HalvoUnit* pet = Add(kit, 0);
  pet->SyncProp->IsPet = true;
  BuffUnitKit::V(pet).DoHitDamage(&BuffUnitKit::V(attacker),
                                  Source(HalvoAttackType::Physical).get(), 30);
  EXPECT_EQ(pet->CurrentHP(), 100);
  const auto hits = Events<CommonAI::Zone::UnitHitEvent>(pet);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->hp, 0);
}

// Unlike direct damage, this path does test invincibility. It treats the reflected damage as
// magic: magic immunity stops it and physical immunity does not. Damage below 1 is dropped.
TEST_F(UnitVirtualHpTest, ReflectedDamageIsRefusedByInvincibilityImmunitiesAndSpecialUnits) {
  struct Case {
    const char* name;
    // Takes the game unit rather than the virtual one, because the pet and trigger marks are kept
    // in its SyncProp.
    std::function<void(HalvoUnit&)> setup;
    int64_t damage;
    int64_t hpAfter;
  };
  const Case cases[] = {
      {"plain", [](HalvoUnit&) {}, 30, 70},
      {"below 1", [](HalvoUnit&) {}, 0, 100},
      {"invincible", [](HalvoUnit& u) { u.UnitVirtual()->IsInvincible = true; }, 30, 100},
      {"all immune", [](HalvoUnit& u) { u.UnitVirtual()->IsAllImm = true; }, 30, 100},
      {"magic immune", [](HalvoUnit& u) { u.UnitVirtual()->IsMagImm = true; }, 30, 100},
      {"physical immune", [](HalvoUnit& u) { u.UnitVirtual()->IsPhyImm = true; }, 30, 70},
      {"pet", [](HalvoUnit& u) { u.SyncProp->IsPet = true; }, 30, 100},
      {"trigger", [](HalvoUnit& u) { u.SyncProp->IsTrigger = true; }, 30, 100},
  };
  for (const Case& c : cases) {
    BuffUnitKit local;
    HalvoUnit* attacker = Add(local, 1);
    HalvoUnit* target = Add(local, 0);
    c.setup(*target);
    BuffUnitKit::V(target).DoBackHitDamage(&BuffUnitKit::V(attacker), c.damage);
    EXPECT_EQ(target->CurrentHP(), c.hpAfter) << c.name;
    local.scene->Dispose();
  }
}

// The same units are reported as attacked, as attackers and as healers. Index 0 of each list is
// the friendly unit and index 1 the enemy.
TEST_F(UnitVirtualHpTest, DamageAndCureFlagTheSameForceBlocksADifferentOne) {
  HalvoUnit* me = Add(kit, 0);
  HalvoUnit* friendly = Add(kit, 0, {}, 2001);
  HalvoUnit* enemy = Add(kit, 1, {}, 3001);
  friendly->FormationIndex(1);  // entries are kept by formation slot
  enemy->FormationIndex(2);
  HalvoUnitVirtual& v = BuffUnitKit::V(me);
  const auto source = Source(HalvoAttackType::Physical);
  v.StatisticAttackDamage(BuffUnitKit::V(friendly), *source, 10);
  v.StatisticAttackDamage(BuffUnitKit::V(enemy), *source, 20);
  v.StatisticHittedDamage(BuffUnitKit::V(friendly), *source, 1);
  v.StatisticHittedDamage(BuffUnitKit::V(enemy), *source, 2);
  v.StatisticCure(BuffUnitKit::V(friendly), 3);
  v.StatisticCure(BuffUnitKit::V(enemy), 4);
  const HalvoUnitReport& report = *me->ReportData();
  for (const auto* list :
       {report.AttackDamage->unitList.get(), report.HittedDamage->unitList.get()}) {
    ASSERT_EQ(list->Count(), 2);
    EXPECT_TRUE((*list)[0]->isEnemy);
    EXPECT_FALSE((*list)[1]->isEnemy);
  }
  // Both sides go into the totals: 10 + 20 = 30 dealt and 1 + 2 = 3 taken.
  EXPECT_EQ(report.AttackDamage->total, 30);
  EXPECT_EQ(report.HittedDamage->total, 3);
  ASSERT_EQ(report.Cure->unitList->Count(), 2);
  EXPECT_TRUE((*report.Cure->unitList)[0]->isEnemy);
  EXPECT_FALSE((*report.Cure->unitList)[1]->isEnemy);

  // A second unit records the blocks, so that its lists start empty and the damage counted above
  // does not mix in.
  HalvoUnit* blocker = Add(kit, 0);
  HalvoUnitVirtual& b = BuffUnitKit::V(blocker);
  b.StatisticAttackBlock(BuffUnitKit::V(friendly));
  b.StatisticAttackBlock(BuffUnitKit::V(enemy));
  b.StatisticHittedBlock(BuffUnitKit::V(friendly));
  b.StatisticHittedBlock(BuffUnitKit::V(enemy));
  for (const auto& stats :
       {blocker->ReportData()->AttackDamage, blocker->ReportData()->HittedDamage}) {
    ASSERT_EQ(stats->unitList->Count(), 2);
    EXPECT_FALSE((*stats->unitList)[0]->isEnemy);
    EXPECT_TRUE((*stats->unitList)[1]->isEnemy);
    EXPECT_EQ((*stats->unitList)[0]->blockCount, 1);
    // A block creates an entry and raises its block count, but adds no damage.
    EXPECT_EQ(stats->total, 0);
  }
}

// The kills are counted twice over, once in all and once by template ID. The grunt is reported two
// times, which gives 3 kills in total, 2 of them for template 3001.
TEST_F(UnitVirtualHpTest, KillsAreCountedWithTheKilledTemplate) {
  HalvoUnit* killer = Add(kit, 0);
  HalvoUnit* grunt = Add(kit, 1, {}, 3001);
  HalvoUnit* boss = Add(kit, 1, {}, 3002);
  HalvoUnitVirtual& v = BuffUnitKit::V(killer);
  v.StatisticAddKillCount(BuffUnitKit::V(grunt));
  v.StatisticAddKillCount(BuffUnitKit::V(boss));
  v.StatisticAddKillCount(BuffUnitKit::V(grunt));
  const StatisticDamage& dealt = *killer->ReportData()->AttackDamage;
  EXPECT_EQ(dealt.killCount, 3);
  EXPECT_EQ(dealt.StatisticKillUnitCount(3001), 2);
  EXPECT_EQ(dealt.StatisticKillUnitCount(3002), 1);
}

// The triggers are on but buff 401 has no script functions, so each hook has to return the value
// it was given.
TEST_F(UnitVirtualHpTest, BuffHooksWithoutScriptsLeaveValuesAsPassed) {
  kit.Buff(401, [](HalvoBuffProp& p) {
    p.OnAttackDamagedTrigger = true;
    p.OnBeAttackedTrigger = true;
    p.OnCuredUnitTrigger = true;
    p.OnDamageStateToTargetTrigger = true;
  });
  HalvoUnit* u = Add(kit, 0);
  HalvoUnit* other = Add(kit, 1);
  ASSERT_TRUE(kit.Give(u, 401));
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  const auto source = Source(HalvoAttackType::Physical);
  EXPECT_EQ(v.OnAttackedUnit(&BuffUnitKit::V(other), source.get(), 40), 40);
  // 5000000000 does not fit into 32 bits, so a narrower type anywhere on the way would change it.
  EXPECT_EQ(v.BeAttackedUnit(&BuffUnitKit::V(other), source.get(), 5000000000), 5000000000);
  EXPECT_EQ(v.OnCuredUnit(&BuffUnitKit::V(other), source.get(), -30), -30);
  EXPECT_TRUE(v.OnTryTargetToStageDamage(&BuffUnitKit::V(other), source.get()));
}

// Every buff with the trigger adds the result of its script to the value. 413 returns 100 but
// lacks the trigger, so it would show at once if it were asked.
TEST_F(UnitVirtualHpTest, ScriptedBuffHooksAddUpOnlyForBuffsWithTheTrigger) {
  const auto flags = [](HalvoBuffProp& p) {
    p.OnAttackDamagedTrigger = true;
    p.OnBeAttackedTrigger = true;
    p.OnCuredUnitTrigger = true;
    p.OnDamageStateToTargetTrigger = true;
    p.OnDeadTrigger = true;
  };
  kit.Buff(411, flags);
  kit.Buff(412, flags);
  kit.Buff(413);  // scripted but without the triggers
  // Makes a script that answers a fixed number. The number is captured by value because the
  // function is called long after this line.
  const auto returns = [](int32_t v) { return [v](const LuaArgs&) { return LuaValue(v); }; };
  kit.lua->File("Buff/411").Define("OnAttackedUnit_411", returns(5));
  kit.lua->File("Buff/411").Define("BeAttackedUnit_411", returns(3));
  auto dead411 = kit.lua->File("Buff/411").Define("OnDead_411", returns(0));
  kit.lua->File("Buff/412").Define("OnAttackedUnit_412", returns(7));
  kit.lua->File("Buff/412").Define("OnTryDamageStateToTarget_412", [](const LuaArgs&) {
    return LuaValue(false);
  });
  kit.lua->File("Buff/413").Define("OnAttackedUnit_413", returns(100));
  auto dead413 = kit.lua->File("Buff/413").Define("OnDead_413", returns(0));
  HalvoUnit* u = Add(kit, 0);
  HalvoUnit* other = Add(kit, 1);
  for (int32_t id : {411, 412, 413}) ASSERT_TRUE(kit.Give(u, id));
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  HalvoUnitVirtual& o = BuffUnitKit::V(other);
  const auto source = Source(HalvoAttackType::Physical);
  // 40 + 5 + 7 = 52; with 413 it would be 152.
  EXPECT_EQ(v.OnAttackedUnit(&o, source.get(), 40), 52);
  // Only 411 defines this function, so 3 is added and the missing one of 412 counts as 0.
  EXPECT_EQ(v.BeAttackedUnit(&o, source.get(), 5000000000), 5000000003);
  // A cure is negative: the same scripts strengthen it.
  EXPECT_EQ(v.OnCuredUnit(&o, source.get(), -30), -42);
  // 412 answers false and 411 has no such function. A single refusal decides the result.
  EXPECT_FALSE(v.OnTryTargetToStageDamage(&o, source.get()));
  // Called directly, so no real death is needed. This hook takes the game unit of the attacker,
  // unlike the ones above.
  v.OnDead(other, source.get());
  EXPECT_EQ(dead411->calls.size(), 1u);
  EXPECT_TRUE(dead413->calls.empty());
}

// ---- Game formula ----

Ref<CommonAI::Zone::SkillTemplate> Skill(int32_t id, int32_t gainMP,
                                         HalvoSkillType type = HalvoSkillType::NormalSkill) {
  // Only the ID and the attributes that the rage rule works from are filled in; the rest keeps its
  // defaults.
  auto skill = New<CommonAI::Zone::SkillTemplate>();
  skill->ID = id;
  auto prop = New<HalvoSkillProp>();
  prop->GainMP = gainMP;
  prop->SkillType = type;
  skill->Properties = prop;
  return skill;
}

// The gain is GainMP x (10000 + SPRecRate) / 10000, rounded down and never below 0: 80 x 1.25 =
// 100, 75 x 1.3333 = 99.9975 gives 99, and a rate of -20000 would give -80 but ends at 0.
TEST_F(UnitVirtualHpTest, LaunchingASkillGainsTheFlooredRaisedRage) {
  struct Case {
    int32_t gainMP, spRecRate, gained;
  };
  const Case cases[] = {{80, 2500, 100}, {80, -20000, 0}, {75, 3333, 99}, {80, 0, 80}};
  for (const Case& c : cases) {
    BuffUnitKit local;
    HalvoUnit* u = Add(local, 0, [&](HalvoActorProp& p) {
      // High enough that the limit does not cut any of the gains in the table.
      p.MaxSP = 1000;
      p.SPRecRate = c.spRecRate;
    });
    GameFormula::CalSkillAddSP(BuffUnitKit::V(u), *Skill(7, c.gainMP));
    EXPECT_EQ(u->CurrentMP(), c.gained) << c.gainMP << " @ " << c.spRecRate;
    EXPECT_EQ(u->ReportData()->MPRecover->launchSkill, c.gained);
    // The rage from a launch is added and counted silently, so no MP event may be found in the
    // queue.
    bool shown = false;
    for (const auto& e : local.scene->SendingEvents())
      shown |= dynamic_cast<const HalvoModifyMPEvent*>(e.get()) != nullptr;
    EXPECT_FALSE(shown);
    local.scene->Dispose();
  }
}

TEST_F(UnitVirtualHpTest, ABigSkillGainsNoRage) {
  // Starts at 0 so that any gain would be seen, although the skill does carry a GainMP of 80.
  HalvoUnit* u = Rager(0);
  GameFormula::CalSkillAddSP(BuffUnitKit::V(u), *Skill(7, 80, HalvoSkillType::BigSkill));
  EXPECT_EQ(u->CurrentMP(), 0);
}

// The least damage is MaxHP x 2000 / 10000, so 1000 HP need 200: 199 clears the flag and 200 keeps
// it. A hit that sends the unit flying keeps it even with 0 damage, but invincibility comes first
// and clears it. A flag that is already clear is never set.
TEST_F(UnitVirtualHpTest, TheBlockTestKeepsTheDamageFlagOnlyForAHeavyEnoughHit) {
  struct Case {
    const char* name;
    bool isDamage, invincible, fly;
    int32_t damage;
    bool after;
  };
  // MaxHP 1000 and the default share of 2000: 200 is the least.
  const Case cases[] = {
      {"flag already clear", false, false, false, 500, false},
      {"invincible", true, true, true, 500, false},
      {"flying with a move", true, false, true, 0, true},
      {"light", true, false, false, 199, false},
      {"heavy enough", true, false, false, 200, true},
      {"nothing", true, false, false, 0, false},
  };
  for (const Case& c : cases) {
    BuffUnitKit local;
    HalvoUnit* u = Add(local, 0);
    HalvoUnitVirtual& v = BuffUnitKit::V(u);
    // Written straight into the working attributes, as the unit was made with 100 HP. With 100 the
    // least would be 20, and the light hit of 199 would count as heavy enough.
    v.Prop->MaxHP = 1000;
    v.IsInvincible = c.invincible;
    AttackSource source;
    source.OutIsDamage = c.isDamage;
    source.OutHasFly = c.fly;
    // The flying rows need the move as well as the mark.
    if (c.fly) source.OutHitMove = New<CommonAI::Zone::StartMove>();
    GameFormula::CalBlockEffect(v, source, c.damage);
    EXPECT_EQ(source.OutIsDamage, c.after) << c.name;
    local.scene->Dispose();
  }
}

// Needs no kit, as attacker and target are null and the failure depends on the attack source
// alone.
TEST(GameFormulaNormalDamageTest, ASkillWithoutScriptIsLoggedAndFails) {
  Testing::DebugLogCapture capture;
  AttackSource source;
  source.Attack = New<CommonAI::Zone::AttackProp>();
  auto prop = New<HalvoAttackProp>();
  prop->FromSkill = 1207;
  source.Attack->Properties = prop;
  EXPECT_THROW(GameFormula::GetNormalSkillDmg(nullptr, nullptr, source),
               CommonLang::NullReferenceException);
  // The logged text begins with the FromSkill of the attack, so the log tells which skill lacks
  // its script.
  EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"1207 技能没有用lua实现"});
  // No attack at all is still the same typed failure, not a crash.
  AttackSource bare;
  EXPECT_THROW(GameFormula::GetNormalSkillDmg(nullptr, nullptr, bare),
               CommonLang::NullReferenceException);
}

}  // namespace
}  // namespace HalvoCommon
