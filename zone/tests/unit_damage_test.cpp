// Hits, cures, plain damage, energy, death, loot and rebirth of units.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/support/scripted_random.h"
#include "zone/data/attack_prop.h"
#include "zone/data/item_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/drop_item_generator.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::testing::ScriptedRandom;
using Formula::AttackSource;
using Zone::testing::CatalogueZone;
using Zone::testing::FormulaCall;
using Zone::testing::FormulaScope;
using Zone::testing::ScriptedFormula;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;

// Runs units in a small test zone and checks what a hit, cure, death or rebirth does to hit
// points, statistics, states and sent events. A scripted formula answers the rules, and its
// factory builds units that log their hooks into the same call list. Tests strike the victim, read
// hooks and statistics at once, then step the zone so that events reach the recorder and state
// changes take effect. The loot tests at the end work without the fixture: scripted random draws
// feed the drop list directly, and one catalogue zone shows the drops on the ground.
constexpr int32_t kFrameMS = 33;

// A unit that writes its damage hooks into the rules' call record, so one
// list shows the order of rule hooks and unit hooks.
class DamageHookUnit : public InstanceGuard {
 public:
  DamageHookUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name, uint8_t force,
           int32_t level, ScriptedFormula& rules)
      : InstanceGuard(key, zone, info, name, force, level), mRules(&rules) {}

  // Amounts handed to onBuffEnergy, oldest first. They stay out of the shared call list, so energy
  // changes never disturb a hook order check.
  std::vector<int32_t> energy;
  // The answer onTryToStageDamage gives once it has logged itself.
  bool stageDamage = true;

 protected:
  // Hands the amount back unchanged, so a cure of -50 arrives in beCured as -50.
  int64_t onCuredUnit(InstanceUnit&, InstanceUnit&, AttackSource*, int64_t v) override {
    Log("onCuredUnit", v);
    return v;
  }
  void onDamaged(InstanceUnit*, AttackSource*, int64_t v) override { Log("onDamaged", v); }
  bool onTryToStageDamage(InstanceUnit*, AttackSource*) override {
    Log("onTryToStageDamage", 0);
    return stageDamage;
  }
  void beCured(InstanceUnit*, AttackSource*, int64_t v) override { Log("beCured", v); }
  void onDead(InstanceUnit*, AttackSource*) override { Log("onDead", 0); }
  void onMissAttack(InstanceUnit*, AttackSource*) override { Log("onMissAttack", 0); }
  void onBuffEnergy(int32_t v) override { energy.push_back(v); }

 private:
  // Stores the unit's name and the amount as one text, such as "v,-50". Hooks that carry no amount
  // log 0.
  void Log(const char* hook, int64_t v) {
    mRules->calls.push_back(FormulaCall{hook, std::string(Name().str()) + "," + std::to_string(v)});
  }
  // Not owned. The formula must outlive each unit that logs into it.
  ScriptedFormula* mRules;
};

// A plain hit with no masks set; tests add stagger, throw or crush on top. With no scripted
// hitAnswer the value is the damage taken: Attack(10) brings 100 HP down to 90.
Ref<AttackProp> Attack(int32_t value) {
  auto a = New<AttackProp>();
  a->Attack = value;
  return a;
}

class UnitDamageTest : public ::testing::Test {
 protected:
  // Units that hate each other hold each other until the zone is disposed.
  void TearDown() override {
    // The zone is still null if SetUp stopped before creating it.
    if (zone != nullptr) zone->Dispose();
  }
  void SetUp() override {
    ScriptedFormula& f = *rules.formula;
    // The factory must be replaced before the first unit is added, because Add expects each unit
    // to be a DamageHookUnit. The lambda holds the formula by reference, which works as long as
    // the fixture's rules live.
    rules.factory->makeUnit = [&f](InstanceZone& z, const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                                   int32_t level) -> Ref<InstanceUnit> {
      return InstanceUnit::Create<DamageHookUnit>(z, info, name, force, level, f);
    };
    zone = New<TestZone>();
    // Logs the zone's own death event into the same list under a "zone." prefix, so its place
    // after the rules' OnUnitDead can be checked.
    zone->OnUnitDead().Add([this](InstanceZone&, InstanceUnit& u, InstanceUnit*) {
      rules.formula->calls.push_back(FormulaCall{"zone.OnUnitDead", u.Name().str()});
    });
  }

  DamageHookUnit* Add(UnitBuilder b, const char* name, uint8_t force, float x = 10, float y = 10) {
    auto* u = zone->AddUnitAs<DamageHookUnit>(b.Build(), name, force, x, y);
    return u;
  }
  // An attacker and a moveable target of 100 HP, both past their first tick.
  void AddPair(UnitBuilder target = UnitBuilder().HP(100).Moveable(true).DeadTime(60000).DamageTime(500)) {
    // The two stand 2 apart on different forces, 1 and 2.
    attacker = Add(UnitBuilder().HP(100), "a", 1, 10, 10);
    victim = Add(std::move(target), "v", 2, 12, 10);
    // The clearing has to follow the step: whatever the units log or send on their first tick
    // would otherwise show up in the test's own counts.
    zone->Step(1, kFrameMS);
    rules.formula->calls.clear();
    zone->Recorder().Clear();
  }
  // Each call makes a new source with an empty skill, so two hits built from the same attack share
  // only the attack.
  Ref<AttackSource> Source(const Ref<AttackProp>& attack) {
    auto skill = New<SkillTemplate>();
    return AttackSource::Get(skill, attack);
  }
  std::vector<std::string> Hooks() const { return rules.formula->Hooks(); }
  // Null when the unit is in a state of another type, so tests use it both to check a state and to
  // read it.
  template <class T>
  T* StateOf(InstanceUnit& u) {
    return dynamic_cast<T*>(u.CurrentState());
  }

  // Declared before the zone and therefore destroyed after it. The units keep a raw pointer to the
  // formula, so swapping these two members would let that pointer dangle during teardown.
  FormulaScope rules;
  Ref<TestZone> zone;
  DamageHookUnit* attacker = nullptr;
  DamageHookUnit* victim = nullptr;
};

TEST_F(UnitDamageTest, CureAtFullHpSendsTheAmountCallsBeCuredAndCountsHealing) {
  AddPair();
  // A negative answer from the rules turns the hit into a cure.
  rules.formula->hitAnswer = -50;
  const auto src = Source(Attack(10));
  EXPECT_TRUE(victim->doHitAttack(*attacker, *src));
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"OnHit", "onCuredUnit", "beCured"}));
  EXPECT_EQ(rules.formula->calls.back().args, "v,-50");
  // Hit points stop at the maximum, yet the full 50 is booked as healing and sent in the event;
  // the surplus is not cut off from either.
  EXPECT_EQ(victim->CurrentHP(), 100);
  EXPECT_EQ(attacker->Statistic()->TotalHealing(), 50);
  EXPECT_EQ(attacker->Statistic()->TotalDamage(), 0);
  EXPECT_EQ(victim->Statistic()->SelfDamage(), 0);
  // Hit events reach the recorder only with the next zone step, while statistics are already up to
  // date.
  zone->Step(1, kFrameMS);
  const auto hits = zone->Recorder().Of<UnitHitEvent>();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->hp, -50);
  EXPECT_EQ(hits[0]->senderId, attacker->ID());
  EXPECT_FALSE(hits[0]->isDead());
}

TEST_F(UnitDamageTest, AKillingHitRunsHooksInOrderAndBooksTheKill) {
  AddPair();
  rules.formula->hitAnswer = int64_t{5'000'000'000};  // beyond s32: must stay damage
  const auto src = Source(Attack(10));
  EXPECT_TRUE(victim->doHitAttack(*attacker, *src));
  // The unit's own hooks run first, then the rules hear of the death, and the zone's listeners
  // come last.
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"OnHit", "onDamaged", "onDead", "OnUnitDead", "zone.OnUnitDead"}));
  EXPECT_TRUE(victim->IsDead());
  EXPECT_EQ(victim->Statistic()->DeadCount(), 1);
  // All amounts on this path must be 64 bits wide. Cut to 32 bits, 5,000,000,000 would be booked
  // as 705,032,704, which still kills and so would go unnoticed without the exact comparison.
  EXPECT_EQ(victim->Statistic()->SelfDamage(), 5'000'000'000);
  EXPECT_EQ(attacker->Statistic()->KillUnitCount(), 1);
  EXPECT_EQ(attacker->Statistic()->TotalDamage(), 5'000'000'000);
  EXPECT_EQ(attacker->Statistic()->GetKillUnitCount(UnitInfo::UnitType::TYPE_MONSTER), 1);
  zone->Step(1, kFrameMS);
  const auto hits = zone->Recorder().Of<UnitHitEvent>();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->hp, 5'000'000'000);
  EXPECT_TRUE(hits[0]->isDead());
  ASSERT_EQ(zone->Recorder().Of<UnitDeadEvent>().size(), 1u);
  EXPECT_NE(StateOf<InstanceUnit::StateDead>(*victim), nullptr);

  // A dead body that cannot be hit ignores further hits (no second death).
  rules.formula->calls.clear();
  // The ignored hit still answers true, so the return value does not tell whether a hit landed.
  EXPECT_TRUE(victim->doHitAttack(*attacker, *Source(Attack(10))));
  EXPECT_TRUE(Hooks().empty());
  EXPECT_EQ(attacker->Statistic()->KillUnitCount(), 1);
}

TEST_F(UnitDamageTest, HitEventEffectsAreTheEventsOwnCopy) {
  // The template brings one effect and the attack another, so each event should carry two.
  AddPair(UnitBuilder().HP(100).Moveable(true).DeadTime(60000).With([](UnitInfo& u) { u.DamageEffect = New<LaunchEffect>(); }));
  auto attack = Attack(10);
  attack->TargetEffects = New<CommonLang::List<Ref<LaunchEffect>>>();
  attack->TargetEffects->Add(New<LaunchEffect>());
  victim->doHitAttack(*attacker, *Source(attack));
  // The second hit is what exposes a shared list. If the event added the template's effect to the
  // attack's own list, that list would grow to 2 and then 3, and both events would point at it.
  victim->doHitAttack(*attacker, *Source(attack));
  zone->Step(1, kFrameMS);
  const auto hits = zone->Recorder().Of<UnitHitEvent>();
  ASSERT_EQ(hits.size(), 2u);
  for (auto* hit : hits) {
    ASSERT_NE(hit->targeteffects, nullptr);
    EXPECT_EQ(hit->targeteffects->Count(), 2);
    EXPECT_NE(hit->targeteffects.get(), attack->TargetEffects.get());
  }
  EXPECT_EQ(attack->TargetEffects->Count(), 1);
}

struct KillCase {
  const char* name;
  bool crush;
  bool fly;
  // True when the lethal hit first plays the damage state, false when the victim goes directly to
  // StateDead.
  bool expectDamageState;
};

class UnitKillTest : public UnitDamageTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(UnitKillTest, CrushGoesStraightToDeathAThrowPlaysTheDamageFirst) {
  const KillCase& c = GetParam();
  AddPair();
  // 500 against 100 HP kills in every case, so only the crush and throw settings decide what
  // follows.
  auto attack = Attack(500);
  attack->MaskDamage = true;
  attack->MaskHitFly = c.fly;
  // 100 or 0 percent leaves nothing to chance.
  attack->CrushPercent = c.crush ? 100.0f : 0.0f;
  // Set in every case, so a missing effect event in the uncrushed ones shows that the effect
  // depends on the crush.
  attack->CrushEffect = New<LaunchEffect>();
  const bool answer = victim->doHitAttack(*attacker, *Source(attack));
  // doHitAttack answers false when the damage state takes over and true otherwise, even if the hit
  // killed.
  EXPECT_EQ(answer, !c.expectDamageState);
  zone->Step(1, kFrameMS);
  // The death is reported at the moment of the hit either way.
  ASSERT_EQ(zone->Recorder().Of<UnitDeadEvent>().size(), 1u);
  EXPECT_EQ(zone->Recorder().Of<UnitDeadEvent>()[0]->Crushed, c.crush);
  EXPECT_EQ(zone->Recorder().Of<AddEffectEvent>().size(), c.crush ? 1u : 0u);
  if (!c.expectDamageState) {
    auto* dead = StateOf<InstanceUnit::StateDead>(*victim);
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->IsCrushed(), c.crush);
    return;
  }
  ASSERT_NE(StateOf<InstanceUnit::StateDamage>(*victim), nullptr);
  ASSERT_EQ(zone->Recorder().Of<UnitDamageEvent>().size(), 1u);
  // Flight, then the stagger time (500 ms), then death.
  int32_t frames = 0;
  // The cap of 300 frames, 9.9 seconds of zone time, keeps a unit that never lands from hanging
  // the test.
  while (StateOf<InstanceUnit::StateDead>(*victim) == nullptr && frames < 300) {
    zone->Step(1, kFrameMS);
    ++frames;
  }
  // The stagger alone needs 16 frames, since 15 frames make only 495 ms; the flight comes on top.
  EXPECT_GT(frames * kFrameMS, 500);
  EXPECT_LT(frames, 300);
  EXPECT_FALSE(StateOf<InstanceUnit::StateDead>(*victim)->IsCrushed());
  // Entering StateDead later must not report the death again.
  EXPECT_EQ(zone->Recorder().Of<UnitDeadEvent>().size(), 1u);
}

// A crush wins over a throw when both apply. The plain case still has MaskDamage set, which shows
// that a lethal hit without a throw skips the stagger.
INSTANTIATE_TEST_SUITE_P(Kills, UnitKillTest,
                         ::testing::Values(KillCase{"CrushAndThrow", true, true, false},
                                           KillCase{"Crush", true, false, false},
                                           KillCase{"Throw", false, true, true},
                                           KillCase{"Plain", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitDamageTest, AStaggerEndsInTheNextBehaviour) {
  AddPair();
  auto attack = Attack(10);
  attack->MaskDamage = true;
  EXPECT_FALSE(victim->doHitAttack(*attacker, *Source(attack)));
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"OnHit", "onDamaged", "onTryToStageDamage"}));
  zone->Step(1, kFrameMS);
  auto* damage = StateOf<InstanceUnit::StateDamage>(*victim);
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->DamageTimeMS(), 500);  // the template's stagger time
  // 500 / 33 rounds down to 15 frames, or 495 ms, which is just too short. Three more frames bring
  // it to 594 ms and leave room for the state change.
  zone->Step(500 / kFrameMS + 3, kFrameMS);
  EXPECT_EQ(StateOf<InstanceUnit::StateDamage>(*victim), nullptr);
  EXPECT_EQ(victim->CurrentHP(), 90);
}

TEST_F(UnitDamageTest, DamageProtectIgnoresFurtherHits) {
  AddPair();
  auto attack = Attack(10);
  attack->MaskDamage = true;
  attack->IsDamageProtect = true;
  victim->doHitAttack(*attacker, *Source(attack));
  zone->Step(1, kFrameMS);
  ASSERT_NE(StateOf<InstanceUnit::StateDamage>(*victim), nullptr);
  rules.formula->calls.clear();
  auto plain = Attack(30);
  // The buff makes this a hit with a side effect, so being ignored has to cover more than the 30
  // damage.
  plain->Buff = New<LaunchBuff>(1);
  EXPECT_TRUE(victim->doHitAttack(*attacker, *Source(plain)));
  EXPECT_TRUE(Hooks().empty());  // no OnHit, no end effects
  EXPECT_EQ(victim->CurrentHP(), 90);
}

// The running damage state and the new hit, as the hit computation leaves
// them.
struct BlockCase {
  const char* name;
  // Throw, knock-down and push of the damage already running.
  bool curFly, curKnock, curMove;
  float curWeight;
  // The same three for the hit that wants to replace it.
  bool newFly, newKnock, newMove;
  float newWeight;
  // Sets the height to 1 instead of 0 before the question is asked.
  bool falling;  // the unit is in the air
  bool allowed;
};

class DamageBlockTest : public UnitDamageTest, public ::testing::WithParamInterface<BlockCase> {
 protected:
  // Writes the Out fields by hand, which lets a damage state be built for any mix of throw,
  // knock-down, move and weight without running the formula.
  Ref<AttackSource> Hit(bool fly, bool knock, bool move, float weight) {
    auto attack = Attack(1);
    attack->MaskDamage = true;
    auto src = Source(attack);
    src->OutHasFly = fly;
    src->OutHasKnockDown = knock;
    src->OutWeight = weight;
    // A push is marked by OutHitMove being present, not by a flag of its own.
    if (move) {
      src->OutHitMove = New<StartMove>();
      src->OutHitMove->KeepTimeMS = 2000;
    }
    return src;
  }
};

TEST_P(DamageBlockTest, ANewHitRestartsTheDamageOnlyWhenItOutweighsTheRunningOne) {
  const BlockCase& c = GetParam();
  AddPair();
  const auto curSrc = Hit(c.curFly, c.curKnock, c.curMove, c.curWeight);
  const auto cur = New<InstanceUnit::StateDamage>(*victim, *curSrc, *attacker);
  // Only the running state is started; the new one is just a candidate. The height is set after
  // the start, so it is the value in force when the two checks are made.
  cur->start();
  victim->Z(c.falling ? 1.0f : 0.0f);
  const auto newSrc = Hit(c.newFly, c.newKnock, c.newMove, c.newWeight);
  const auto next = New<InstanceUnit::StateDamage>(*victim, *newSrc, *attacker);
  EXPECT_EQ(cur->onBlockNewDamage(*next), c.allowed);
  // The general state check has to agree with the damage check whenever the newcomer is a damage
  // state.
  EXPECT_EQ(cur->onBlock(*next), c.allowed);
}

// In the air only a new throw gets through: weight 0 is enough, while a push of weight 9 fails.
// After a knock-down the new hit needs a knock-down too, whatever its weight. With no throw,
// knock-down or move running, anything is let in, even 0 against 5. Against a running push of
// weight 2, a push or knock-down needs at least 2, but a plain hit must be heavier: 2 is refused
// and 3 passes.
INSTANTIATE_TEST_SUITE_P(
    Weights, DamageBlockTest,
    ::testing::Values(
        // cur: fly knock move weight | new: fly knock move weight | falling | allowed
        BlockCase{"FallingNewThrow", true, false, false, 1, true, false, false, 0, true, true},
        BlockCase{"FallingNewMove", true, false, false, 1, false, false, true, 9, true, false},
        BlockCase{"ThrowLandedNewPlain", true, false, false, 1, false, false, false, 0, false, false},
        BlockCase{"KnockDownNewThrowOnly", false, true, false, 1, true, false, false, 9, false, false},
        BlockCase{"KnockDownNewThrowAndKnock", false, true, false, 1, true, true, false, 0, false, true},
        BlockCase{"NoMoveAnything", false, false, false, 5, false, false, false, 0, false, true},
        BlockCase{"MoveNewMoveEqual", false, false, true, 2, false, false, true, 2, false, true},
        BlockCase{"MoveNewMoveLighter", false, false, true, 2, false, false, true, 1, false, false},
        BlockCase{"MoveNewKnockEqual", false, false, true, 2, false, true, false, 2, false, true},
        BlockCase{"MoveNewPlainEqual", false, false, true, 2, false, false, false, 2, false, false},
        BlockCase{"MoveNewPlainHeavier", false, false, true, 2, false, false, false, 3, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// False from startEscape does not mean the request is lost. The damage state keeps it and enters
// it when the stagger ends, with no second call.
TEST_F(UnitDamageTest, ARunningDamageRemembersAForcedStateAndEntersItAfterwards) {
  AddPair();
  auto attack = Attack(1);
  attack->MaskDamage = true;
  victim->doHitAttack(*attacker, *Source(attack));
  zone->Step(1, kFrameMS);
  ASSERT_NE(StateOf<InstanceUnit::StateDamage>(*victim), nullptr);
  EXPECT_FALSE(victim->startEscape(1000, 5.0f));  // refused, remembered
  zone->Step(500 / kFrameMS + 3, kFrameMS);
  EXPECT_NE(StateOf<InstanceUnit::StateEscape>(*victim), nullptr);
}

TEST_F(UnitDamageTest, AThrownUnitIsHitAgainByTheFallWhenTheAttackSaysSo) {
  AddPair();
  auto attack = Attack(10);
  attack->MaskDamage = true;
  attack->MaskHitFly = true;
  // A separate attack for the landing, with its own value, so the two losses can be told apart:
  // 100 to 90 at the throw, 90 to 83 at the fall.
  attack->FlyFallenDownAttack = Attack(7);
  EXPECT_FALSE(victim->doHitAttack(*attacker, *Source(attack)));
  zone->Step(1, kFrameMS);
  ASSERT_NE(StateOf<InstanceUnit::StateDamage>(*victim), nullptr);
  EXPECT_TRUE(StateOf<InstanceUnit::StateDamage>(*victim)->IsHitMove());
  int32_t frames = 0;
  // Stops at the first change of hit points, with the frame cap as a way out.
  while (victim->CurrentHP() == 90 && frames < 300) {
    zone->Step(1, kFrameMS);
    ++frames;
  }
  EXPECT_EQ(victim->CurrentHP(), 83);
  // The fall goes through the rules as a full hit, not as plain damage.
  EXPECT_EQ(rules.formula->Count("OnHit"), 2);
}

TEST_F(UnitDamageTest, AStunAtTheEndOfTheStaggerKeepsTheDamageStateUntilItIsOver) {
  AddPair();
  auto attack = Attack(1);
  attack->MaskDamage = true;
  victim->doHitAttack(*attacker, *Source(attack));
  zone->Step(1, kFrameMS);
  // The stun is set while the stagger runs and outlasts it by far.
  victim->SetStunTimeMS(1500);
  // 24 frames, 792 ms: past the stagger but well inside the 1500 ms stun.
  zone->Step(800 / kFrameMS, kFrameMS);  // the 500 ms stagger is over
  ASSERT_NE(StateOf<InstanceUnit::StateDamage>(*victim), nullptr);
  // The action status shows the stun although the state object is still the damage state.
  EXPECT_EQ(victim->CurrentActionStatus(), UnitActionStatus::Stun);
  // 30 more frames bring the total since the stun to 1782 ms, so it has run out.
  zone->Step(1000 / kFrameMS, kFrameMS);
  EXPECT_EQ(StateOf<InstanceUnit::StateDamage>(*victim), nullptr);
}

TEST_F(UnitDamageTest, PlainDamageKillsWithoutHooksAndADeadBodyIsNotKilledTwice) {
  AddPair();
  // DoHitDamage goes around OnHit, onDamaged and onDead; only the two death reports remain.
  victim->DoHitDamage(attacker, 100);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"OnUnitDead", "zone.OnUnitDead"}));
  // Unlike doHitAttack, plain damage on a dead body still counts and still sends a hit event. Only
  // the death, and with it the kill count, happens once.
  victim->DoHitDamage(attacker, 100);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"OnUnitDead", "zone.OnUnitDead"}));
  EXPECT_EQ(attacker->Statistic()->KillUnitCount(), 1);
  EXPECT_EQ(attacker->Statistic()->TotalDamage(), 200);  // still booked
  zone->Step(1, kFrameMS);
  EXPECT_EQ(zone->Recorder().Of<UnitHitEvent>().size(), 2u);
  EXPECT_EQ(zone->Recorder().Of<UnitDeadEvent>().size(), 1u);
}

TEST_F(UnitDamageTest, KillTakesAllHitPoints) {
  AddPair();
  // The kill is credited to the unit passed in, just as with a lethal hit.
  victim->kill(attacker, true, nullptr);
  EXPECT_TRUE(victim->IsDead());
  EXPECT_EQ(attacker->Statistic()->KillUnitCount(), 1);
}

struct LifeCase {
  const char* name;
  // 0 means no rebirth: the body leaves after its dead time. Otherwise the body is reborn after
  // this many milliseconds.
  int32_t rebirthMS;
};

class UnitAfterDeathTest : public UnitDamageTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(UnitAfterDeathTest, TheBodyGoesOrIsRebornOnTime) {
  const LifeCase& c = GetParam();
  // The rebirth time of 5000 is longer than the dead time of 3000 on purpose: a body waiting for
  // rebirth must not be removed when the dead time passes.
  AddPair(UnitBuilder().HP(100).MP(40).Moveable(true).DeadTime(3000).RebirthTime(c.rebirthMS));
  // Leaves 30 of 40 MP, so finding 40 afterwards proves that rebirth refills it.
  victim->AddMP(-10);
  const uint32_t id = victim->ID();
  victim->DoHitDamage(attacker, 100);
  const int64_t deadAt = zone->PassTimeMS();
  int64_t changedAt = -1;
  // 400 frames are 13.2 seconds, enough for the longer case.
  for (int32_t i = 0; i < 400 && changedAt < 0; ++i) {
    zone->Step(1, kFrameMS);
    InstanceUnit* u = zone->getUnit(id);
    // Without rebirth the change is the unit vanishing from the zone; with it, the same id must be
    // found alive.
    if (c.rebirthMS < 1 ? u == nullptr : (u != nullptr && !u->IsDead())) changedAt = zone->PassTimeMS();
    if (c.rebirthMS > 0) {
      ASSERT_NE(u, nullptr) << "the body waits in the zone";
    }
  }
  const int64_t expected = c.rebirthMS > 0 ? c.rebirthMS : 3000;
  ASSERT_GE(changedAt, 0);
  EXPECT_GE(changedAt - deadAt, expected);
  // Up to three frames, 99 ms, are allowed for timers that are only looked at once per frame.
  EXPECT_LE(changedAt - deadAt, expected + 3 * kFrameMS);
  if (c.rebirthMS > 0) {
    EXPECT_EQ(victim->CurrentHP(), 100);
    EXPECT_EQ(victim->CurrentMP(), 40);
    zone->Step(1, kFrameMS);
    EXPECT_EQ(zone->Recorder().Of<UnitRebirthEvent>().size(), 1u);
    // The rebirth state is a short passage; one step later the unit has left it.
    EXPECT_EQ(StateOf<InstanceUnit::StateRebirth>(*victim), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Life, UnitAfterDeathTest,
                         ::testing::Values(LifeCase{"Removed", 0}, LifeCase{"Reborn", 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitDamageTest, EnergyPercentIsFixedByTheFirstUnitThatUsesIt) {
  DamageHookUnit* a = Add(UnitBuilder().MP(500).HP(10), "a", 1);
  DamageHookUnit* b = Add(UnitBuilder().MP(1000).HP(10), "b", 1);
  zone->Step(1, kFrameMS);
  auto energy = New<EnergyProp>();
  energy->EnergyPercent = 10;
  // 10 percent of 500 MP is 50, and that result is written into the shared EnergyProp. For the
  // second unit 10 percent would be 100, but it receives the stored 50, so call order matters.
  a->DoBuffEnergy(nullptr, *energy);
  b->DoBuffEnergy(nullptr, *energy);
  EXPECT_EQ(a->energy, (std::vector<int32_t>{50}));
  EXPECT_EQ(b->energy, (std::vector<int32_t>{50}));  // kept: fixed by the first user
  EXPECT_EQ(energy->EnergyValue, 50);
}

// ---------------------------------------------------------------------
// Loot roll

Ref<DropItemList> List30And20() {
  // Item 1 at 30 percent, then item 2 at 20 percent; the roll cases rely on this starting order.
  auto list = New<DropItemList>();
  list->DropItems->Add(New<DropItem>(1, 30.0f));
  list->DropItems->Add(New<DropItem>(2, 20.0f));
  return list;
}

struct RollCase {
  const char* name;
  // One index per list position. From [1, 2], draws 0 and 0 give [2, 1], while 0 and 1 leave the
  // order alone.
  std::vector<int32_t> shuffle;
  // A fraction of the full 100 percent, so 0.40 stands for 40.
  double roll;
  int32_t expected;  // item id, 0 for none
  std::vector<int32_t> orderAfter;
};

class DropRollTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(DropRollTest, ShufflesThenPicksTheRangeHoldingTheRoll) {
  const RollCase& c = GetParam();
  DropItemGenerator::DropList list(*List30And20());
  // The chances are added up, not scaled to 100, which is why a roll can miss every item.
  EXPECT_FLOAT_EQ(list.AllPct, 50.0f);
  ScriptedRandom random;
  for (int32_t v : c.shuffle) random.QueueInts({v});
  random.QueueDoubles({c.roll});
  DropItem* got = list.DropOnce(random);
  EXPECT_EQ(got != nullptr ? got->ItemTemplateID : 0, c.expected);
  std::vector<int32_t> order;
  for (const auto& item : list.Items) order.push_back(item->ItemTemplateID);
  EXPECT_EQ(order, c.orderAfter);
  using CommonLang::testing::RandomCall;
  // The number, order and bounds of the draws are part of the contract: one integer per item, then
  // a single double.
  EXPECT_EQ(random.Calls(),
            (std::vector<RandomCall>{RandomCall::Max(2), RandomCall::Max(2), RandomCall::Double()}));
}

// With order [1, 2] the ranges end at 30 and 50, so a roll of 40 gives item 2. With [2, 1] they
// end at 20 and 50, and the same roll gives item 1. A roll equal to an end belongs to the range
// that closes there, and 60 lies past the last one.
INSTANTIATE_TEST_SUITE_P(
    Rolls, DropRollTest,
    ::testing::Values(RollCase{"SwappedFirstRangeEndsBelow", {0, 0}, 0.40, 1, {2, 1}},
                      RollCase{"KeptSecondDrops", {0, 1}, 0.40, 2, {1, 2}},
                      RollCase{"UpperBoundInclusive", {0, 1}, 0.30, 1, {1, 2}},
                      RollCase{"LastUpperBoundInclusive", {0, 1}, 0.50, 2, {1, 2}},
                      RollCase{"LowerBoundInclusive", {0, 1}, 0.0, 1, {1, 2}},
                      RollCase{"AboveTheSumDropsNothing", {0, 1}, 0.60, 0, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DropRoll, TheShuffledOrderCarriesOverToTheNextRoll) {
  DropItemGenerator::DropList list(*List30And20());
  ScriptedRandom random;
  // The first pass ends in [2, 1], where 40 falls in item 1's range of 20 to 50. The second keeps
  // that order, and 10 falls in item 2's range up to 20.
  random.QueueInts({0, 0}).QueueDoubles({0.40}).QueueInts({0, 1}).QueueDoubles({0.10});
  EXPECT_EQ(list.DropOnce(random)->ItemTemplateID, 1);
  // The same draws on a fresh list would give item 1 first; the carried
  // order [2, 1] gives item 2.
  EXPECT_EQ(list.DropOnce(random)->ItemTemplateID, 2);
}

TEST(DropRoll, NoTableDropsNothing) {
  // A null table is accepted and leaves the generator with no lists to roll.
  DropItemGenerator none(nullptr);
  EXPECT_TRUE(none.Drops.empty());
}


TEST(DeadDropItems, TheKillersSideGetsEachDropCountTimesAroundTheBody) {
  FormulaScope rules;
  auto zone = New<CatalogueZone>();
  auto potion = New<ItemTemplate>();
  potion->ID = 5001;
  potion->Name = "potion";
  zone->Catalogue().addItem(potion);
  auto list = New<DropItemList>();
  auto sure = New<DropItem>(5001, 100.0f);
  // The entry is rolled once, but a success puts two separate items on the ground.
  sure->DropCount = 2;
  sure->DropPosRange = 3.0f;
  list->DropItems->Add(sure);
  list->DropItems->Add(New<DropItem>(9999, 0.0f));  // not in the catalogue
  auto info = UnitBuilder().HP(10).DeadTime(60000).Build();
  info->DropItemsSet = New<CommonLang::List<Ref<DropItemList>>>();
  info->DropItemsSet->Add(list);
  // Killer and body differ in force, 3 against 2, and stand at 10 and 20, so the checks can tell
  // whose side and whose position the drops take.
  InstanceUnit* killer = zone->AddUnit(UnitBuilder().HP(10).Build(), "k", 3, 1, 10, 10, 0);
  InstanceUnit* body = zone->AddUnit(info, "b", 2, 1, 20, 20, 0);
  zone->Update(kFrameMS);
  zone->Recorder().events.clear();
  body->DoHitDamage(killer, 10);
  zone->Update(kFrameMS);
  const auto adds = zone->Recorder().Of<AddItemEvent>();
  ASSERT_EQ(adds.size(), 2u);
  for (auto* add : adds) {
    ASSERT_NE(add->Sync, nullptr);
    EXPECT_EQ(add->Sync->Force, 3);
    // Each axis is held to the drop range of 3, with 0.01 for float rounding.
    EXPECT_NEAR(add->Sync->x, 20.0f, 3.01f);
    EXPECT_NEAR(add->Sync->y, 20.0f, 3.01f);
  }
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
