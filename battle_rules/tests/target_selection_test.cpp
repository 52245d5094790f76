// Choosing targets: the side lists, the usability tests, charm and taunt,
// summoned owners, buff filters, the target types with their ties and
// draws, the random picks and the area queries.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"
#include "battle_rules/tests/kit/hate_kit.h"

namespace HalvoCommon {
namespace {

using CommonLang::Ref;
using CommonLang::testing::RandomCall;
using Testing::HateKit;
using Testing::TestHateSystem;
using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
using Mode = CommonAI::Zone::ModeSelectTargetEnum;
using Ids = std::vector<uint32_t>;

// The selection calls in these tests pass this single mode, so the expected picks, ties and draws
// hold for it and say nothing about the other modes.
constexpr Mode kSkillMode = Mode::ModeSkill;

// Shorthand for the virtual side of a unit. The tests write its state flags (hidden, exiled,
// charmed, taunted) and its properties straight through the returned reference, so a change takes
// effect at the next query without any event or tick.
HalvoUnitVirtual& V(HalvoUnit* u) { return HateKit::V(u); }

// ---- Membership ----

TEST(TargetSidesTest, UnitsJoinTheirSideOnceAndForceTwoNowhere) {
  // The tests share this pattern: the kit creates units by force and optional position, Hate(me)
  // gives the system owned by that unit, and AddUnit sorts other units into its two side lists
  // relative to the owner's force. Creating a unit does not list it, so a test that needs
  // candidates must add them.
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* friendA = kit.Add(0);
  HalvoUnit* foe = kit.Add(1);
  HalvoUnit* neutral = kit.Add(2);
  HalvoUnit* foe3 = kit.Add(3);
  TestHateSystem& hate = kit.Hate(me);

  // The foe is added twice and must appear once. Force 3 lands with the enemies of a force 0 owner
  // just as force 1 does, while force 2 ends up in neither list.
  hate.AddUnit(*foe);
  hate.AddUnit(*friendA);
  hate.AddUnit(*foe);
  hate.AddUnit(*neutral);
  hate.AddUnit(*foe3);
  hate.AddUnit(*me);  // the owner is not refused
  EXPECT_EQ(HateKit::Ids(hate.AllAlliances()), (Ids{friendA->ID(), me->ID()}));
  EXPECT_EQ(HateKit::Ids(hate.AllEnemys()), (Ids{foe->ID(), foe3->ID()}));

  // Removing the neutral unit, which is in no list, must pass quietly and leave the remaining
  // entries alone.
  hate.RemoveUnit(*foe);
  hate.RemoveUnit(*neutral);
  EXPECT_EQ(HateKit::Ids(hate.AllEnemys()), Ids{foe3->ID()});
}

TEST(TargetSidesTest, AddUnitsSkipsTheOwnerAndKeepsListOrder) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* a = kit.Add(1);
  HalvoUnit* b = kit.Add(0);
  HalvoUnit* c = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  // The order c, me, b, a differs from the creation order, so the expected {c, a} shows that the
  // sides follow the passed list and not the ids. The owner in second place is dropped here,
  // although a direct AddUnit accepts it.
  HalvoBaseHateSystem::EngineUnitList units;
  for (HalvoUnit* u : {c, me, b, a}) units.Add(CommonLang::RefOf<CommonAI::Zone::Instance::InstanceUnit>(u));
  hate.AddUnits(units);
  EXPECT_EQ(HateKit::Ids(hate.AllEnemys()), (Ids{c->ID(), a->ID()}));
  EXPECT_EQ(HateKit::Ids(hate.AllAlliances()), Ids{b->ID()});
}

TEST(TargetSidesTest, SelectionsPurgeInactiveUnitsOtherCallsOnlySkipThem) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* dead = kit.Add(1);
  HalvoUnit* alive = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  hate.AddUnit(*dead);
  hate.AddUnit(*alive);
  dead->Kill(false);

  // The dead unit is missing from the answer but still counted in the stored list. These two
  // checks must come before the selection below, since that call removes the unit from the stored
  // list itself.
  EXPECT_EQ(HateKit::Ids(hate.GetAllEnemys()), Ids{alive->ID()});
  EXPECT_EQ(hate.AllEnemys()->Count(), 2);
  auto select = HateKit::Select(CastTarget::Enemy, TargetType::Nearest);
  EXPECT_EQ(hate.GetSelectTarget(*select, kSkillMode).get(), alive);
  EXPECT_EQ(HateKit::Ids(hate.AllEnemys()), Ids{alive->ID()});
}

// ---- Usability ----

struct UsableCase {
  // One unit state with the two answers expected for it: asEnemy under the strict rules for foes,
  // asFriend under the looser rules for friends. The make function puts a plain unit into that
  // state.
  const char* name;
  std::function<void(HateKit&, HalvoUnit*)> make;
  bool asEnemy;
  bool asFriend;
};

// Hidden and invincible are the two states that tell the rule sets apart: they block a unit as an
// enemy but not as a friend. The remaining states block it either way.
TEST(TargetUsableTest, EnemiesAndFriendsByUnitState) {
  const std::vector<UsableCase> cases = {
      {"plain", [](HateKit&, HalvoUnit*) {}, true, true},
      {"not started", [](HateKit&, HalvoUnit* u) { u->IsStart = false; }, false, false},
      {"dead", [](HateKit&, HalvoUnit* u) { u->Kill(false); }, false, false},
      {"template forbids", [](HateKit&, HalvoUnit* u) { u->Info()->IsCanBeTarget = false; }, false,
       false},
      {"invincible", [](HateKit&, HalvoUnit* u) { (void)u->SetInvincibleTimeMS(10000); }, false,
       true},
      {"hidden", [](HateKit&, HalvoUnit* u) { V(u).IsHide = true; }, false, true},
      {"exiled", [](HateKit&, HalvoUnit* u) { V(u).IsExicle = true; }, false, false},
  };
  for (const UsableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new kit per case keeps one state from leaking into the next.
    HateKit kit;
    HalvoUnit* me = kit.Add(0);
    HalvoUnit* other = kit.Add(1);
    TestHateSystem& hate = kit.Hate(me);
    c.make(kit, other);
    // The unit is of force 1 in both checks; the bool alone picks the rule set. It was never added
    // to a side list either, so usability does not depend on membership.
    EXPECT_EQ(hate.CheckUnitCanBeTarget(*other, true), c.asEnemy);
    EXPECT_EQ(hate.CheckUnitCanBeTarget(*other, false), c.asFriend);
    // The camp form must agree with the bool form: Enemy uses the enemy rules and
    // AlliesIncludeSelf the friend rules, whatever the real force of the unit.
    EXPECT_EQ(hate.IsCanAttactable(CastTarget::Enemy, *other), c.asEnemy);
    EXPECT_EQ(hate.IsCanAttactable(CastTarget::AlliesIncludeSelf, *other), c.asFriend);
  }
}

TEST(TargetUsableTest, IsCanAttactableByCamp) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* hiddenFoe = kit.Add(1);
  HalvoUnit* hiddenFriend = kit.Add(0);
  TestHateSystem& hate = kit.Hate(me);
  V(hiddenFoe).IsHide = true;
  V(hiddenFriend).IsHide = true;

  // EveryOne tests the other force as enemies and the own force as friends.
  EXPECT_FALSE(hate.IsCanAttactable(CastTarget::EveryOne, *hiddenFoe));
  // Both units are hidden, so the different answers come only from the force: the own side is held
  // to the friend rules, which let hidden units pass.
  EXPECT_TRUE(hate.IsCanAttactable(CastTarget::EveryOne, *hiddenFriend));
  // Self looks only at the owner, whatever the target.
  EXPECT_TRUE(hate.IsCanAttactable(CastTarget::Self, *hiddenFoe));
  // The exile flag stays set for the rest of the test. The later checks with PetForMaster and
  // EveryOne are therefore also made with an exiled owner, and their answers depend on the target
  // alone.
  V(me).IsExicle = true;
  EXPECT_FALSE(hate.IsCanAttactable(CastTarget::Self, *hiddenFoe));
  // Other camps read the template flag alone.
  EXPECT_TRUE(hate.IsCanAttactable(CastTarget::PetForMaster, *hiddenFoe));
  // Hiding did not matter to this camp a step earlier, but a unit that is not started fails it.
  hiddenFoe->IsStart = false;
  EXPECT_FALSE(hate.IsCanAttactable(CastTarget::PetForMaster, *hiddenFoe));

  // A charmed owner swaps EveryOne's view of the forces.
  V(me).IsCharm = true;
  // The foe has to be started again first, because a unit that is not started fails as a friend as
  // well and would hide the effect of the charm.
  hiddenFoe->IsStart = true;
  EXPECT_TRUE(hate.IsCanAttactable(CastTarget::EveryOne, *hiddenFoe));
  EXPECT_FALSE(hate.IsCanAttactable(CastTarget::EveryOne, *hiddenFriend));
}

// For the side camps the unit must be listed as well as usable. The stranger has the same force as
// the foe but was never added, so it fails Enemy; EveryOne does not ask for membership and accepts
// it. The owner passes Self and AlliesIncludeSelf without being in a list.
TEST(TargetUsableTest, CanAttackableByExpectation) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* ally = kit.Add(0);
  HalvoUnit* foe = kit.Add(1);
  HalvoUnit* stranger = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  hate.AddUnit(*ally);
  hate.AddUnit(*foe);

  struct Case {
    HalvoUnit* unit;
    CastTarget camp;
    bool expected;
  };
  const std::vector<Case> cases = {
      {foe, CastTarget::Enemy, true},          {stranger, CastTarget::Enemy, false},
      {me, CastTarget::Enemy, false},          {me, CastTarget::Self, true},
      {ally, CastTarget::Self, false},         {ally, CastTarget::AlliesExcludeSelf, true},
      {me, CastTarget::AlliesExcludeSelf, false}, {me, CastTarget::AlliesIncludeSelf, true},
      {foe, CastTarget::AlliesIncludeSelf, false}, {stranger, CastTarget::EveryOne, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hate.CanAttackable(*c.unit, c.camp), c.expected)
        << "unit " << c.unit->ID() << " camp " << static_cast<int>(c.camp);
  }
  (void)foe->SetInvincibleTimeMS(10000);
  // Usability still counts once membership is settled: an invincible foe fails even the wide
  // EveryOne camp, and below an exiled ally fails although it remains listed.
  EXPECT_FALSE(hate.CanAttackable(*foe, CastTarget::EveryOne));
  V(ally).IsExicle = true;
  EXPECT_FALSE(hate.CanAttackable(*ally, CastTarget::AlliesExcludeSelf));
}

TEST(TargetUsableTest, CanAttackableBySkillSelectProp) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* foe = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  // The target type is fixed to Nearest because the answer depends on whether the camp has a
  // candidate, not on how the candidates would be ranked.
  const auto camp = [&](CastTarget c) {
    return hate.CanAttackableBySkillSelectProp(*HateKit::Select(c, TargetType::Nearest));
  };
  EXPECT_FALSE(camp(CastTarget::Enemy));
  // This camp needs no unit at all, so it answers true even while both side lists are empty.
  EXPECT_TRUE(camp(CastTarget::SceneValidArea));
  EXPECT_TRUE(camp(CastTarget::Self));
  hate.AddUnit(*foe);
  EXPECT_TRUE(camp(CastTarget::Enemy));
  EXPECT_FALSE(camp(CastTarget::AlliesExcludeSelf));
  V(me).IsExicle = true;
  // Self rests on the owner's own state, so exiling the owner takes away its only candidate.
  EXPECT_FALSE(camp(CastTarget::Self));
}

TEST(TargetUsableTest, HasAliveAllianceUnitLooksAtTheFriendsList) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* ally = kit.Add(0);
  HalvoUnit* foe = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  // A listed foe alone must not count, since without charm the friends list is the owner's own
  // side.
  hate.AddUnit(*foe);
  EXPECT_FALSE(hate.HasAliveAllianceUnit());
  hate.AddUnit(*ally);
  V(ally).IsHide = true;  // hidden friends stay usable
  EXPECT_TRUE(hate.HasAliveAllianceUnit());
  V(me).IsCharm = true;  // now the friends are the other side
  EXPECT_TRUE(hate.HasAliveAllianceUnit());
  // The ally is still usable as a friend at this point. The false answer therefore proves that a
  // charmed owner looks at the other side instead of at both.
  foe->IsStart = false;
  EXPECT_FALSE(hate.HasAliveAllianceUnit());
}

TEST(TargetUsableTest, BuffStateNeedsATemplateId) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  TestHateSystem& hate = kit.Hate(me);
  // The buff template is registered before it is given, and the ASSERT stops the test if the buff
  // was not applied, as the checks after it would then mean nothing.
  kit.Buff(701);
  ASSERT_TRUE(kit.Give(me, 701));
  EXPECT_TRUE(hate.CheckTargetBuffState(*me, true, 701));
  EXPECT_FALSE(hate.CheckTargetBuffState(*me, false, 701));
  // Buff 702 is not on the unit, so the question whether it lacks 702 is answered with true.
  EXPECT_TRUE(hate.CheckTargetBuffState(*me, false, 702));
  // Template id 0 fails both questions, so a caller cannot read the two answers as opposites
  // without first making sure that the id is set.
  EXPECT_FALSE(hate.CheckTargetBuffState(*me, true, 0));
  EXPECT_FALSE(hate.CheckTargetBuffState(*me, false, 0));
}

// ---- Candidate lists, charm and taunt ----

class CampTest : public ::testing::Test {
 protected:
  // Fills both sides with a mix of states: one plain and one hidden ally, and a plain, a hidden
  // and an invincible foe. The owner is deliberately not added, so wherever it shows up in a
  // result the camp itself has put it there.
  void SetUp() override {
    for (HalvoUnit* u : {ally, hiddenAlly, foe, hiddenFoe, invincibleFoe}) hate.AddUnit(*u);
    V(hiddenAlly).IsHide = true;
    V(hiddenFoe).IsHide = true;
    (void)invincibleFoe->SetInvincibleTimeMS(10000);
  }
  // Collects the candidates of a camp through one of two calls. The form with scriptsForm set
  // differs for Alias and for the Self camp of an exiled owner, so both are kept comparable behind
  // one helper.
  Ids Camp(CastTarget camp, bool scriptsForm = false) {
    HalvoBaseHateSystem::UnitList list;
    if (scriptsForm)
      hate.GetTargetsByCastTarget(camp, list);
    else
      hate.SetTargetsByCastTarget(camp, list);
    return HateKit::Ids(list);
  }

  // Members are initialised in the order of their declaration: the kit must come first because the
  // units are made by it, and the hate system last because it needs the owner. SetUp runs after
  // all of them exist.
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* ally = kit.Add(0);
  HalvoUnit* hiddenAlly = kit.Add(0);
  HalvoUnit* foe = kit.Add(1);
  HalvoUnit* hiddenFoe = kit.Add(1);
  HalvoUnit* invincibleFoe = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
};

TEST_F(CampTest, CampsGiveTheirCandidates) {
  // The hidden and the invincible foe are never usable as enemies.
  const uint32_t m = me->ID(), a = ally->ID(), ha = hiddenAlly->ID(), f = foe->ID();
  // One of three stored foes is left. AllEnemysCount below gives 1 for the same reason: it counts
  // the usable enemies and not the stored ones.
  EXPECT_EQ(Camp(CastTarget::Enemy), Ids{f});
  EXPECT_EQ(Camp(CastTarget::Alias), Ids{});
  // The same camp is empty in the other form, so the two calls cannot be swapped for each other.
  EXPECT_EQ(Camp(CastTarget::Alias, true), (Ids{a, ha}));
  EXPECT_EQ(Camp(CastTarget::Self), Ids{m});
  EXPECT_EQ(Camp(CastTarget::AlliesExcludeSelf), (Ids{a, ha}));
  // The owner comes last, after the stored friends. In EveryOne the order is friends, enemies,
  // owner, and ranking ties depend on this order because the earlier candidate wins them.
  EXPECT_EQ(Camp(CastTarget::AlliesIncludeSelf), (Ids{a, ha, m}));
  EXPECT_EQ(Camp(CastTarget::EveryOne), (Ids{a, ha, f, m}));
  EXPECT_EQ(Camp(CastTarget::EveryOneExcludeSelf), (Ids{a, ha, f}));
  EXPECT_EQ(Camp(CastTarget::PetForMaster), Ids{});
  EXPECT_EQ(Camp(CastTarget::SceneValidArea), Ids{});
  EXPECT_EQ(hate.AllEnemysCount(), 1);
  EXPECT_EQ(hate.AlliesExcludeSelfCount(), 2);

  // An exiled owner leaves the Self camp of the selections, not the scripts'.
  V(me).IsExicle = true;
  EXPECT_EQ(Camp(CastTarget::Self), Ids{});
  EXPECT_EQ(Camp(CastTarget::Self, true), Ids{m});
  // Here the owner is tested before it is added, so the exile removes it while the two listed
  // allies remain.
  EXPECT_EQ(Camp(CastTarget::AlliesIncludeSelf), (Ids{a, ha}));
  // GetEveryOne adds the owner untested.
  EXPECT_EQ(Camp(CastTarget::EveryOne), (Ids{a, ha, f, m}));
}

TEST_F(CampTest, ACharmedOwnerSwapsEnemiesAndFriends) {
  // Charm leaves the stored lists as they are and changes only which list is read as which side,
  // and so also which rules its units are tested by.
  V(me).IsCharm = true;
  // Its own side tested as enemies: the hidden one is dropped.
  EXPECT_EQ(Camp(CastTarget::Enemy), Ids{ally->ID()});
  // The other side tested as friends: hidden and invincible ones stay.
  EXPECT_EQ(Camp(CastTarget::AlliesExcludeSelf),
            (Ids{foe->ID(), hiddenFoe->ID(), invincibleFoe->ID()}));
  EXPECT_EQ(Camp(CastTarget::AlliesIncludeSelf),
            (Ids{foe->ID(), hiddenFoe->ID(), invincibleFoe->ID(), me->ID()}));
  // EveryOne keeps the stored sides.
  EXPECT_EQ(Camp(CastTarget::EveryOne), (Ids{ally->ID(), hiddenAlly->ID(), foe->ID(), me->ID()}));
  EXPECT_TRUE(hate.IsEnemy(*ally));
  EXPECT_FALSE(hate.IsEnemy(*foe));
  // The lookup by id follows the swap too: it finds the ally among the enemies and no longer finds
  // the foe there.
  EXPECT_EQ(hate.GetEnemyUnit(ally->ID()).get(), ally);
  EXPECT_EQ(hate.GetEnemyUnit(foe->ID()), nullptr);
  EXPECT_TRUE(hate.CanAttackable(*ally, CastTarget::Enemy));
  EXPECT_FALSE(hate.CanAttackable(*foe, CastTarget::Enemy));
  // Under charm the unit's own force comes back: 1 for the foe and 0 for the ally. Without charm
  // the same calls give 0 and 1.
  EXPECT_EQ(hate.GetEnemyForce(*foe), 1);
  EXPECT_EQ(hate.GetEnemyForce(*ally), 0);

  auto nearest = HateKit::Select(CastTarget::Enemy, TargetType::Nearest);
  // Only one candidate is left, the unhidden ally, which shows that the selection itself works on
  // the swapped sides and not just the list queries.
  EXPECT_EQ(hate.GetSelectTarget(*nearest, kSkillMode).get(), ally);
}

TEST_F(CampTest, EnemyForceWithoutCharm) {
  EXPECT_EQ(HalvoBaseHateSystem::GetEnemyForce(uint8_t{0}), 1);
  EXPECT_EQ(HalvoBaseHateSystem::GetEnemyForce(uint8_t{1}), 0);
  // Force 0 maps to 1 and each other force tried maps to 0, so this is not a plain flip between
  // two values.
  EXPECT_EQ(HalvoBaseHateSystem::GetEnemyForce(uint8_t{5}), 0);
  EXPECT_EQ(hate.GetEnemyForce(*foe), 0);
  EXPECT_EQ(hate.GetEnemyForce(*ally), 1);
}

TEST(TargetTauntTest, AnActiveTaunterIsTheOnlyEnemy) {
  HateKit kit;
  // A taunt has two parts: the Scoff buff raises the flag on the owner, and SetScoffUnit names who
  // taunts. The narrowing to one enemy needs both.
  kit.Buff(801, BuffConType::Scoff);
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* nearFoe = kit.Add(1, 1, 0);
  HalvoUnit* taunter = kit.Add(1, 9, 0);
  TestHateSystem& hate = kit.Hate(me);
  hate.AddUnit(*nearFoe);
  hate.AddUnit(*taunter);
  ASSERT_TRUE(kit.Give(me, 801));
  ASSERT_TRUE(V(me).IsScoff);
  hate.SetScoffUnit(taunter);

  // The taunter stands at 9 and the other foe at 1, so Nearest would choose the other one if the
  // ranking were reached with both. That several types agree shows that the candidates are cut
  // down before ranking.
  for (TargetType type : {TargetType::Nearest, TargetType::MaxHP, TargetType::Random}) {
    EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, type), kSkillMode).get(), taunter);
  }
  // The lists that mix both sides are not narrowed by the taunt; only the enemy camp is.
  EXPECT_EQ(HateKit::Ids(hate.GetEveryOneExcludeSelf()), (Ids{nearFoe->ID(), taunter->ID()}));
  EXPECT_EQ(kit.draws->Count(), 0u);  // one candidate: no draw
  EXPECT_TRUE(V(me).IsScoff);
  EXPECT_EQ(hate.ScoffUnit(), taunter);
}

TEST(TargetTauntTest, AGoneTaunterEndsTheTauntInTheSameCall) {
  HateKit kit;
  kit.Buff(801, BuffConType::Scoff);
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* nearFoe = kit.Add(1, 1, 0);
  HalvoUnit* taunter = kit.Add(1, 9, 0);
  TestHateSystem& hate = kit.Hate(me);
  hate.AddUnit(*taunter);
  hate.AddUnit(*nearFoe);
  ASSERT_TRUE(kit.Give(me, 801));
  hate.SetScoffUnit(taunter);
  taunter->Kill(false);

  // The query does the cleaning up itself: it notices that the taunter is gone, ends the taunt and
  // already answers with the ordinary side in the same call. The checks below cover the three
  // things it must undo: the stored taunter, the flag and the buff.
  EXPECT_EQ(HateKit::Ids(hate.GetAllEnemys()), Ids{nearFoe->ID()});
  EXPECT_EQ(hate.ScoffUnit(), nullptr);
  EXPECT_FALSE(V(me).IsScoff);
  EXPECT_FALSE(V(me).ContainBuff(801));
}

TEST(TargetTauntTest, TauntedWithoutATaunterUsesTheWholeSide) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* a = kit.Add(1);
  HalvoUnit* b = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  hate.AddUnit(*a);
  hate.AddUnit(*b);
  // The flag is set by hand, without a buff and without naming a taunter, so there is no unit to
  // narrow the list to.
  V(me).IsScoff = true;
  EXPECT_EQ(HateKit::Ids(hate.GetAllEnemys()), (Ids{a->ID(), b->ID()}));
}

// ---- One target ----

TEST(TargetSelectTest, ASummonedOwnerKeepsAUsableCurrentTarget) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* ally = kit.Add(0);
  // The current target is far away and is not added to the hate system, so a selection that
  // returns it cannot have found it among the candidates.
  HalvoUnit* current = kit.Add(1, 20, 0);
  HalvoUnit* nearFoe = kit.Add(1, 1, 0);
  TestHateSystem& hate = kit.Hate(me);
  hate.AddUnit(*ally);
  hate.AddUnit(*nearFoe);
  // The shortcut needs the summon flag together with a current target. The end of the test sets
  // the target without the flag and gets an ordinary selection.
  me->SyncProp->IsSummon = true;
  me->targetUnit = current;

  // Camp and type are both passed over while the current target is usable: even a camp of friends
  // or the Self type answers with this foe.
  for (CastTarget camp : {CastTarget::Enemy, CastTarget::AlliesExcludeSelf, CastTarget::Self}) {
    for (TargetType type : {TargetType::Nearest, TargetType::Self}) {
      EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(camp, type), kSkillMode).get(), current);
    }
  }
  // Hidden: not usable, still alive, so it stays the current target.
  V(current).IsHide = true;
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Nearest), kSkillMode)
                .get(),
            nearFoe);
  EXPECT_EQ(me->targetUnit, current);
  // Dead: cleared, and the selection goes on.
  current->Kill(false);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Nearest), kSkillMode)
                .get(),
            nearFoe);
  // The selection writes to the owner here. A dead target is dropped for good, whereas the hidden
  // one above was only passed over and can be used again once visible.
  EXPECT_EQ(me->targetUnit, nullptr);
  // A unit that is not summoned ignores its current target.
  me->SyncProp->IsSummon = false;
  me->targetUnit = ally;
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Nearest), kSkillMode)
                .get(),
            nearFoe);
}

TEST(TargetSelectTest, SelfAndPositionTypes) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* foe = kit.Add(1);
  HalvoUnit* foe2 = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  hate.AddUnit(*foe);
  hate.AddUnit(*foe2);
  // The Self type wins over the camp: the owner is returned although the camp asks for enemies.
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Self), kSkillMode).get(),
            me);
  // An exiled owner's Self is the first candidate of the camp.
  V(me).IsExicle = true;
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Self), kSkillMode).get(),
            foe);
  // These types describe places instead of units, so they give none even though two usable foes
  // are listed.
  for (TargetType type :
       {TargetType::ScenePos, TargetType::RandomScenePos, TargetType::RandomBorderSide}) {
    EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, type), kSkillMode), nullptr);
  }
  // Types above the last one take the first candidate.
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, static_cast<TargetType>(40)),
                                 kSkillMode)
                .get(),
            foe);
  // No ally was added, so the camp is empty and there is no first candidate to fall back on.
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::AlliesExcludeSelf, TargetType::Nearest),
                                 kSkillMode),
            nullptr);
}

TEST(TargetSelectTest, BindUnitTakesTheBoundCandidateElseTheFirst) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* a = kit.Add(1);
  HalvoUnit* b = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  hate.AddUnit(*a);
  hate.AddUnit(*b);
  auto select = HateKit::Select(CastTarget::Enemy, TargetType::BindUnit);
  select->BindUnitId = b->ID();
  EXPECT_EQ(hate.GetSelectTarget(*select, kSkillMode).get(), b);
  // No candidate has this id. The selection then falls back to the first candidate in list order
  // instead of answering none.
  select->BindUnitId = 9999;
  EXPECT_EQ(hate.GetSelectTarget(*select, kSkillMode).get(), a);
  // Through the engine's entry point the same.
  select->BindUnitId = b->ID();
  EXPECT_EQ(hate.GetTarget(select.get(), kSkillMode).get(), b);
}

TEST(TargetSelectTest, TheEngineEntryPointsWantATargetSelection) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  TestHateSystem& hate = kit.Hate(me);
  EXPECT_EQ(hate.GetTarget(nullptr, kSkillMode), nullptr);
  EXPECT_EQ(hate.GetMoreTargets(nullptr, 3, kSkillMode), nullptr);
  // A try block is used in place of EXPECT_THROW because the text of the exception is checked as
  // well. FAIL is reached only when the call returns normally.
  try {
    hate.GetScenePos(HateKit::Select(CastTarget::Enemy, TargetType::ScenePos).get());
    FAIL() << "GetScenePos answered";
  } catch (const CommonLang::NotSupportedException& e) {
    EXPECT_EQ(std::string(e.what()), "未实现 GetScenePos");
  }
}

// unitHas is the wanted side of the filter. The expected values are positions in the unit list
// because the ids exist only once the kit of the case has made the units.
struct BuffFilterCase {
  const char* name;
  bool unitHas;
  Ids expectedMore;  // positions in {a, b, c}
  int32_t expectedOne;
};

TEST(TargetBuffFilterTest, TheFilterKeepsOrDropsBuffedUnits) {
  // a and c carry buff 701; b does not.
  const std::vector<BuffFilterCase> cases = {
      {"must have", true, {0, 2}, 0},
      {"must lack", false, {1}, 1},
  };
  for (const BuffFilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    HateKit kit;
    kit.Buff(701);
    HalvoUnit* me = kit.Add(0);
    std::vector<HalvoUnit*> units = {kit.Add(1, 5, 0), kit.Add(1, 1, 0), kit.Add(1, 3, 0)};
    TestHateSystem& hate = kit.Hate(me);
    for (HalvoUnit* u : units) hate.AddUnit(*u);
    ASSERT_TRUE(kit.Give(units[0], 701));
    ASSERT_TRUE(kit.Give(units[2], 701));
    // None of the units had its hit points changed, so MaxHP is a tie and the earliest unit that
    // passes the filter wins: position 0 with the buff, position 1 without it.
    auto select = HateKit::Select(CastTarget::Enemy, TargetType::MaxHP);
    select->CheckBuffTemplateId = 701;
    select->CheckBuffUnitHas = c.unitHas;
    Ids expected;
    for (uint32_t i : c.expectedMore) expected.push_back(units[i]->ID());
    // The count of 5 is above the number of candidates, so the filtered units come back in list
    // order without being ranked.
    EXPECT_EQ(HateKit::Ids(hate.GetMoreTargets(select.get(), 5, kSkillMode)), expected);
    EXPECT_EQ(hate.GetSelectTarget(*select, kSkillMode).get(), units[c.expectedOne]);
  }
}

TEST(TargetBuffFilterTest, AnEmptiedListAnswersTheFirstCandidateButGivesNoTargets) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* far = kit.Add(1, 9, 0);
  HalvoUnit* near = kit.Add(1, 1, 0);
  TestHateSystem& hate = kit.Hate(me);
  hate.AddUnit(*far);
  hate.AddUnit(*near);
  auto select = HateKit::Select(CastTarget::Enemy, TargetType::Nearest);
  select->CheckBuffTemplateId = 777;  // nobody has it
  select->CheckBuffUnitHas = true;
  // The filter leaves nothing, and the answer is the first unfiltered candidate. It is the far
  // unit, although Nearest was asked for, so the fallback does not rank.
  EXPECT_EQ(hate.GetSelectTarget(*select, kSkillMode).get(), far);
  auto more = hate.GetMoreTargets(select.get(), 2, kSkillMode);
  // The caller gets an empty list and not null, which separates an emptied filter from a type that
  // cannot give units at all.
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->Count(), 0);
}

TEST(TargetBuffFilterTest, CheckBuffDrawsAmongMatchingUnits) {
  HateKit kit;
  kit.Buff(701);
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* a = kit.Add(1);
  HalvoUnit* b = kit.Add(1);
  HalvoUnit* c = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  for (HalvoUnit* u : {a, b, c}) hate.AddUnit(*u);
  ASSERT_TRUE(kit.Give(a, 701));
  ASSERT_TRUE(kit.Give(c, 701));
  auto select = HateKit::Select(CastTarget::Enemy, TargetType::CheckBuff);
  select->CheckBuffTemplateId = 701;

  // Two matching positions {0, 2}: the draw picks among them.
  kit.Replay({1});
  EXPECT_EQ(hate.GetSelectTarget(*select, kSkillMode).get(), c);
  EXPECT_EQ(kit.draws->Calls(), std::vector<RandomCall>{RandomCall::Range(0, 2)});

  // No match: none, without a draw.
  select->CheckBuffTemplateId = 702;
  // Replay also starts a new record, as the count of 0 below shows even though a draw was recorded
  // before it.
  kit.Replay({});
  EXPECT_EQ(hate.GetSelectTarget(*select, kSkillMode), nullptr);
  EXPECT_EQ(kit.draws->Count(), 0u);

  // Several targets, candidates not above the count: all of them untested.
  select->CheckBuffTemplateId = 701;
  // Unit b is included although it lacks the buff, because three candidates for a count of three
  // skip the choosing altogether.
  EXPECT_EQ(HateKit::Ids(hate.GetMoreTargets(select.get(), 3, kSkillMode)),
            (Ids{a->ID(), b->ID(), c->ID()}));
  // Above the count: each pass draws among the remaining matches, also
  // when one match is left among several candidates.
  kit.Replay({0, 0});
  // First pass: a and c match, and draw 0 takes a. Second pass: b and c are left, only c matches,
  // and draw 0 over a range of one takes it. The second draw has a single possible result but
  // still uses up a random value, so dropping it would shift later draws.
  EXPECT_EQ(HateKit::Ids(hate.GetMoreTargets(select.get(), 2, kSkillMode)), (Ids{a->ID(), c->ID()}));
  EXPECT_EQ(kit.draws->Calls(),
            (std::vector<RandomCall>{RandomCall::Range(0, 2), RandomCall::Range(0, 1)}));
}

// ---- Ranking ----

struct RankCase {
  TargetType type;
  int32_t expected;  // index into the units, -1 for none
};

// The numbers contain ties on purpose: units 1 and 3 share MP, attack and defence, and units 0 and
// 2 are both at 50 %. Each tie goes to the earlier unit, so MaxMP gives 1 and MinHPPer gives 0.
TEST(TargetRankTest, EachRankingTypePicksItsUnit) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  // {x, hp, maxHp, mp, atk, def}
  struct Stats {
    float x;
    int64_t hp, maxHp;
    int32_t mp, atk, def;
  };
  const std::vector<Stats> stats = {
      {4, 500, 1000, 30, 120, 15},  // 50 %
      {2, 900, 1000, 80, 90, 40},   // 90 %
      {6, 100, 200, 10, 150, 5},    // 50 %
      {3, 300, 300, 80, 90, 40},    // 100 %
  };
  std::vector<HalvoUnit*> units;
  TestHateSystem& hate = kit.Hate(me);
  for (const Stats& s : stats) {
    // The limits go in through the setup callback while the unit is created; the current values
    // and the attack and defence figures are set afterwards on the finished unit.
    HalvoUnit* u = kit.Add(1, s.x, 0, [&](HalvoActorProp& p) {
      p.InitHP = s.maxHp;
      p.MaxHP = s.maxHp;
      p.MaxSP = 1000;
    });
    u->CurrentHP(s.hp);
    u->CurrentMP(s.mp);
    V(u).Prop->Atk = s.atk;
    V(u).Prop->Def = s.def;
    hate.AddUnit(*u);
    units.push_back(u);
  }
  // Stops the test if the MP that was set did not stick, since the MaxMP row would then compare
  // other numbers than the table shows.
  ASSERT_EQ(units[1]->CurrentMP(), 80);
  const std::vector<RankCase> cases = {
      {TargetType::Nearest, 1},  {TargetType::Farest, 2},   {TargetType::MaxMP, 1},
      {TargetType::MaxHP, 1},    {TargetType::MinHP, 2},    {TargetType::MaxHPPer, 3},
      {TargetType::MinHPPer, 0}, {TargetType::MaxAtt, 2},   {TargetType::MinAtt, 1},
      {TargetType::MaxDef, 1},   {TargetType::MinDef, 2},
  };
  for (const RankCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, c.type), kSkillMode).get(),
              units[c.expected]);
  }
  // Ranking must not touch the random source, not even to settle the ties above.
  EXPECT_EQ(kit.draws->Count(), 0u);

  // Several targets ranked while the candidates outnumber the count.
  auto select = HateKit::Select(CastTarget::Enemy, TargetType::Nearest);
  // Each pass ranks the units that are left and takes the winner out: distances 2, 3 and 4 in
  // turn, leaving out the unit at 6. MinHP works the same way below with 100 and then 300.
  EXPECT_EQ(HateKit::Ids(hate.GetMoreTargets(select.get(), 3, kSkillMode)),
            (Ids{units[1]->ID(), units[3]->ID(), units[0]->ID()}));
  select->TarType = TargetType::MinHP;
  EXPECT_EQ(HateKit::Ids(hate.GetMoreTargets(select.get(), 2, kSkillMode)),
            (Ids{units[2]->ID(), units[3]->ID()}));
}

TEST(TargetRankTest, EqualKeysGoToTheEarliestCandidate) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  TestHateSystem& hate = kit.Hate(me);
  // Equal distance on both sides of the owner.
  HalvoUnit* right = kit.Add(1, 2, 0);
  HalvoUnit* left = kit.Add(1, -2, 0);
  hate.AddUnit(*right);
  hate.AddUnit(*left);
  // The same unit wins both Nearest and Farest, so a later candidate must be strictly better in
  // either direction to replace the current one.
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Nearest), kSkillMode).get(),
            right);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Farest), kSkillMode).get(),
            right);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::MaxHP), kSkillMode).get(),
            right);
}

TEST(TargetRankTest, DistanceKeysRoundAfterAddingAHalf) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  TestHateSystem& hate = kit.Hate(me);
  // 10000.4 + 0.5 and 10000.1 + 0.5 both round to 10001: a tie, so the
  // farther unit, added first, is the nearest.
  HalvoUnit* farther = kit.Add(1, 1.00004f, 0);
  HalvoUnit* nearer = kit.Add(1, 1.00001f, 0);
  hate.AddUnit(*farther);
  hate.AddUnit(*nearer);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Nearest), kSkillMode).get(),
            farther);
  // A clearly farther unit loses to the nearer one.
  HalvoUnit* clearlyFarther = kit.Add(1, 1.0002f, 0);
  // With the first unit gone the nearer one is earliest in the list, so the Nearest check alone
  // would also pass on a tie. The Farest check settles it: a tie would give the nearer unit again.
  hate.RemoveUnit(*farther);
  hate.AddUnit(*clearlyFarther);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Nearest), kSkillMode).get(),
            nearer);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Farest), kSkillMode).get(),
            clearlyFarther);
}

TEST(TargetRankTest, DistanceKeysRoundHalvesToEven) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  TestHateSystem& hate = kit.Hate(me);
  // 2.5 and 1.5 both give 2: a tie that the earlier, farther unit wins.
  HalvoUnit* farther = kit.Add(1, 0.0002f, 0);
  HalvoUnit* nearer = kit.Add(1, 0.0001f, 0);
  hate.AddUnit(*farther);
  hate.AddUnit(*nearer);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Nearest), kSkillMode).get(),
            farther);
  // 3.5 gives 4, clearly above.
  HalvoUnit* further = kit.Add(1, 0.0003f, 0);
  hate.RemoveUnit(*farther);
  hate.AddUnit(*further);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::Nearest), kSkillMode).get(),
            nearer);
}

TEST(TargetRankTest, HugeHitPointsNeverBeatTheMinHPStart) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  TestHateSystem& hate = kit.Hate(me);
  const auto huge = [](HalvoActorProp& p) {
    p.InitHP = 3000000000LL;
    p.MaxHP = 3000000000LL;
  };
  HalvoUnit* a = kit.Add(1, 1, 0, huge);
  HalvoUnit* b = kit.Add(1, 2, 0, huge);
  hate.AddUnit(*a);
  hate.AddUnit(*b);
  // Makes sure that the hit points really are above the largest 32-bit value, the start that MinHP
  // compares against. Otherwise the missing answer below would have another cause.
  ASSERT_GT(a->CurrentHP(), 2147483647LL);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::MinHP), kSkillMode),
            nullptr);
  // MaxHP is not affected by that start: both units beat it, and the tie goes to the first one.
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::MaxHP), kSkillMode).get(),
            a);
  // A single candidate is the answer untested.
  hate.RemoveUnit(*b);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::MinHP), kSkillMode).get(),
            a);
}

TEST(TargetRankTest, ChoosersAnswerNoneForATypeTheyDoNotRank) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* a = kit.Add(1);
  HalvoUnit* b = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  using ChooserFn = std::function<Ref<HalvoUnit>(HalvoBaseHateSystem::UnitList&)>;
  // Each chooser is paired with a type that belongs to a different one, so none of them has a rule
  // for what it is asked.
  const std::vector<ChooserFn> choosers = {
      [&](auto& l) { return hate.ComDis(l, TargetType::MaxHP, false); },
      [&](auto& l) { return hate.ComMP(l, TargetType::Nearest, false); },
      [&](auto& l) { return hate.ComHP(l, TargetType::MaxAtt, false); },
      [&](auto& l) { return hate.ComAtk(l, TargetType::MaxDef, false); },
      [&](auto& l) { return hate.ComDef(l, TargetType::MinHP, false); },
  };
  for (const ChooserFn& choose : choosers) {
    // The lists are built anew for each chooser because a chooser changes the list it is given: a
    // returned unit is taken out, while an answer of none leaves both entries in place.
    HalvoBaseHateSystem::UnitList two{CommonLang::RefOf(a), CommonLang::RefOf(b)};
    EXPECT_EQ(choose(two), nullptr);
    EXPECT_EQ(two.Count(), 2);
    HalvoBaseHateSystem::UnitList one{CommonLang::RefOf(b)};
    // A lone unit is returned before the type is looked at, so even a type that the chooser does
    // not rank gets an answer.
    EXPECT_EQ(choose(one).get(), b);
    EXPECT_EQ(one.Count(), 0);
  }
}

// ---- Several targets ----

class MoreTargetsTest : public ::testing::Test {
 protected:
  // Gives the units different orders to tell results apart: the list order is a, b, c, while both
  // the hit points (90, 60, 40) and the distances (1, 2, 3) order them as b, c, a.
  void SetUp() override {
    for (HalvoUnit* u : {a, b, c}) hate.AddUnit(*u);
    b->CurrentHP(90);
    a->CurrentHP(40);
    c->CurrentHP(60);
  }
  // Asks for enemies only and returns the ids in the order picked. Tests that expect a null list
  // call GetMoreTargets directly, so that null is not confused with an empty list.
  Ids More(TargetType type, int32_t count, bool canRepeated = false) {
    auto select = HateKit::Select(CastTarget::Enemy, type);
    select->CanRepeated = canRepeated;
    return HateKit::Ids(hate.GetMoreTargets(select.get(), count, kSkillMode));
  }

  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* a = kit.Add(1, 3, 0);
  HalvoUnit* b = kit.Add(1, 1, 0);
  HalvoUnit* c = kit.Add(1, 2, 0);
  TestHateSystem& hate = kit.Hate(me);
};

TEST_F(MoreTargetsTest, NoMoreCandidatesThanTheCountTakesThemAllUnranked) {
  // A ranked answer would begin with b, so the list order shows that no ranking took place. The
  // same holds for a count equal to the number of candidates, and for a position type.
  EXPECT_EQ(More(TargetType::MaxHP, 5), (Ids{a->ID(), b->ID(), c->ID()}));
  EXPECT_EQ(More(TargetType::Nearest, 3), (Ids{a->ID(), b->ID(), c->ID()}));
  EXPECT_EQ(More(TargetType::RandomScenePos, 3), (Ids{a->ID(), b->ID(), c->ID()}));
  EXPECT_EQ(kit.draws->Count(), 0u);
}

TEST_F(MoreTargetsTest, RepeatsRankTheSameUnitEveryPass) {
  // Allowing repeats turns off the shortcut for few candidates: three units for a count of five
  // still go through five ranked passes. The winner stays in the list, so b is picked each time.
  EXPECT_EQ(More(TargetType::MaxHP, 5, true), (Ids(5, b->ID())));
  EXPECT_EQ(More(TargetType::Nearest, 2), (Ids{b->ID(), c->ID()}));
  // With a count of 0 there are no passes, and the result is empty.
  EXPECT_EQ(More(TargetType::MaxHP, 0, true), Ids{});
}

TEST_F(MoreTargetsTest, RandomDrawsTwentySlotsPerCandidate) {
  // Without repeats each pass draws over the remaining candidates.
  kit.Replay({59, 0});
  EXPECT_EQ(More(TargetType::Random, 2), (Ids{c->ID(), a->ID()}));
  EXPECT_EQ(kit.draws->Calls(),
            (std::vector<RandomCall>{RandomCall::Range(0, 60), RandomCall::Range(0, 40)}));
  // With repeats every pass draws over all three again.
  kit.Replay({20, 39, 40, 0});
  // 20 and 39 are the two ends of the slots for b, and 40 is the first slot for c, so both edges
  // of a slot block are covered.
  EXPECT_EQ(More(TargetType::Random, 4, true), (Ids{b->ID(), b->ID(), c->ID(), a->ID()}));
  EXPECT_EQ(kit.draws->Calls(), std::vector<RandomCall>(4, RandomCall::Range(0, 60)));
}

TEST_F(MoreTargetsTest, RandomWithTheZonesSeededSource) {
  // The expected picks follow from the recorded results: index = value / 20.
  auto select = HateKit::Select(CastTarget::Enemy, TargetType::Random);
  select->CanRepeated = true;
  // Nothing is replayed here, so the values come from the zone's own source. The expected picks
  // are worked out from the recorded values, which keeps the test independent of the seed.
  auto picks = hate.GetMoreTargets(select.get(), 6, kSkillMode);
  ASSERT_EQ(kit.draws->Count(), 6u);
  const std::vector<HalvoUnit*> order = {a, b, c};
  Ids expected;
  for (const auto& d : kit.draws->Draws()) {
    EXPECT_EQ(d.call, RandomCall::Range(0, 60));
    // The bounds are asserted before the value is used as an index: below 60, the division by 20
    // stays within the three entries of the order list.
    ASSERT_GE(d.value, 0);
    ASSERT_LT(d.value, 60);
    expected.push_back(order[d.value / 20]->ID());
  }
  EXPECT_EQ(HateKit::Ids(picks), expected);
}

TEST_F(MoreTargetsTest, PositionTypesAndSelf) {
  EXPECT_EQ(hate.GetMoreTargets(HateKit::Select(CastTarget::Enemy, TargetType::ScenePos).get(), 2,
                                kSkillMode),
            nullptr);
  EXPECT_EQ(hate.GetMoreTargets(
                HateKit::Select(CastTarget::Enemy, TargetType::FormationIndexRandom).get(), 2,
                kSkillMode),
            nullptr);
  // Self gives the owner once, however large the count, and an empty list once the owner is
  // exiled.
  EXPECT_EQ(More(TargetType::Self, 3), Ids{me->ID()});
  V(me).IsExicle = true;
  EXPECT_EQ(More(TargetType::Self, 3), Ids{});
  // Past the count a position type picks nothing.
  EXPECT_EQ(More(TargetType::RandomBorderSide, 2), Ids{});
}

TEST_F(MoreTargetsTest, FormationTypesAskTheDerivedKind) {
  // Ascending order is a position type: the chooser runs even for few
  // candidates, once per pass.
  EXPECT_EQ(More(TargetType::FormationIndexAsc, 5), (Ids{c->ID(), b->ID(), a->ID()}));
  // The count was 5, but there were three candidates to take out, so the passes end after three
  // calls.
  EXPECT_EQ(hate.formationCalls, 3);
  // This type is not handled as a position type, so three candidates for a count of five are taken
  // as they stand, and the call counter does not move.
  EXPECT_EQ(More(TargetType::FormationIndexFirst, 5), (Ids{a->ID(), b->ID(), c->ID()}));
  EXPECT_EQ(hate.formationCalls, 3);
  EXPECT_EQ(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::FormationIndexLast),
                                 kSkillMode)
                .get(),
            c);
  // A single selection asks the chooser once, which raises the counter from 3 to 4.
  EXPECT_EQ(hate.formationCalls, 4);
}

TEST_F(MoreTargetsTest, BindUnitIsNotComparedWhileTheThreatListIsEmpty) {
  auto select = HateKit::Select(CastTarget::Enemy, TargetType::BindUnit);
  select->BindUnitId = c->ID();
  // Three candidates for a count of three are all taken, so the bound id plays no part.
  EXPECT_EQ(HateKit::Ids(hate.GetMoreTargets(select.get(), 3, kSkillMode)),
            (Ids{a->ID(), b->ID(), c->ID()}));
  // Now the bound id would matter, but without threat entries no candidate is compared, and even a
  // listed unit is not found.
  EXPECT_EQ(HateKit::Ids(hate.GetMoreTargets(select.get(), 2, kSkillMode)), Ids{});
  // With engine threat entries the first positions are compared.
  hate.Add(*a);
  hate.Add(*b);
  select->BindUnitId = b->ID();
  EXPECT_EQ(HateKit::Ids(hate.GetMoreTargets(select.get(), 2, kSkillMode)), Ids{b->ID()});
  select->BindUnitId = c->ID();
  EXPECT_EQ(HateKit::Ids(hate.GetMoreTargets(select.get(), 2, kSkillMode)), Ids{});
}

TEST_F(MoreTargetsTest, ScratchListsGoBackAlsoWhenAChooserThrows) {
  using Pool = CommonLang::ListObjectPool<Ref<HalvoUnit>>;
  // One ordinary selection runs before the count is read. The pool is shared, so the test compares
  // with this baseline instead of expecting zero.
  More(TargetType::Nearest, 2);
  const int64_t active = Pool::Pool().countActive();
  // Makes the formation chooser throw in the middle of a selection, while scratch lists are in
  // use. The unchanged count at the end shows that both the list form and the single form return
  // them while the exception passes through.
  hate.throwInFormation = true;
  EXPECT_THROW(More(TargetType::FormationIndexAsc, 2), CommonLang::InvalidOperationException);
  EXPECT_THROW(hate.GetSelectTarget(*HateKit::Select(CastTarget::Enemy, TargetType::FormationIndexAsc),
                                    kSkillMode),
               CommonLang::InvalidOperationException);
  EXPECT_EQ(Pool::Pool().countActive(), active);
}

// ---- Random picks ----

TEST(TargetRandomTest, GetRandomTargetDrawsOverTheTargetableCount) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  TestHateSystem& hate = kit.Hate(me);
  std::vector<HalvoUnit*> u = {kit.Add(1), kit.Add(1), kit.Add(1)};
  // Wraps plain pointers into the engine's list type. GetRandomTarget works on the list it is
  // given, so none of these units has to be added to a side.
  const auto listOf = [](std::vector<HalvoUnit*> units) {
    HalvoBaseHateSystem::EngineUnitList list;
    for (HalvoUnit* x : units) list.Add(CommonLang::RefOf<CommonAI::Zone::Instance::InstanceUnit>(x));
    return list;
  };
  EXPECT_EQ(hate.GetRandomTarget(listOf({})), nullptr);
  u[0]->Info()->IsCanBeTarget = false;
  u[1]->Info()->IsCanBeTarget = false;
  // A single unit is returned without looking at its template flag, whereas two forbidden units
  // give none. None of these early answers draws.
  EXPECT_EQ(hate.GetRandomTarget(listOf({u[0]})).get(), u[0]);
  EXPECT_EQ(hate.GetRandomTarget(listOf({u[0], u[1]})), nullptr);
  EXPECT_EQ(kit.draws->Count(), 0u);
  // One targetable unit at the end: a draw over one gives the list's first.
  EXPECT_EQ(hate.GetRandomTarget(listOf({u[0], u[1], u[2]})).get(), u[0]);
  EXPECT_EQ(kit.draws->Calls(), std::vector<RandomCall>{RandomCall::Range(0, 1)});
  // Two targetable of three: the index never reaches the last unit.
  u[1]->Info()->IsCanBeTarget = true;
  kit.Replay({1});
  EXPECT_EQ(hate.GetRandomTarget(listOf({u[0], u[1], u[2]})).get(), u[1]);
  EXPECT_EQ(kit.draws->Calls(), std::vector<RandomCall>{RandomCall::Range(0, 2)});
}

TEST(TargetRandomTest, RandomPicksDrawOnceOverTheirCandidates) {
  HateKit kit;
  // Professions are set while the units are created. The owner, the ally and one foe are mages and
  // the other foe is a tank, so the queries by profession meet one, two or three candidates.
  HalvoUnit* me = kit.Add(0, 0, 0, [](HalvoActorProp& p) { p.Prof = ProfEnum::ProfMage; });
  HalvoUnit* ally = kit.Add(0, 0, 0, [](HalvoActorProp& p) { p.Prof = ProfEnum::ProfMage; });
  HalvoUnit* tank = kit.Add(1, 0, 0, [](HalvoActorProp& p) { p.Prof = ProfEnum::ProfTank; });
  HalvoUnit* mage = kit.Add(1, 0, 0, [](HalvoActorProp& p) { p.Prof = ProfEnum::ProfMage; });
  TestHateSystem& hate = kit.Hate(me);
  for (HalvoUnit* x : {ally, tank, mage}) hate.AddUnit(*x);
  using Pick = std::function<Ref<HalvoUnit>()>;
  struct Case {
    const char* name;
    Pick pick;
    int32_t value;
    int32_t n;
    HalvoUnit* expected;
  };
  // The value is the position in the candidate list, which runs friends, enemies, owner. For mages
  // of both sides that is ally, mage, me, so 2 gives the owner; without the owner, 1 gives the
  // enemy mage.
  const std::vector<Case> cases = {
      {"enemy", [&] { return hate.GetRandomEnemyUnit(); }, 1, 2, mage},
      {"allies with self", [&] { return hate.GetRandomAlliesUnitIncludeSelf(); }, 1, 2, me},
      {"allies without self", [&] { return hate.GetRandomAlliesUnitExcludeSelf(); }, 0, 1, ally},
      {"enemy tank", [&] { return hate.GetRandomEnemyUnitByProf(ProfEnum::ProfTank); }, 0, 1, tank},
      {"allies mage", [&] { return hate.GetRandomAlliesUnitIncludeSelfByProf(ProfEnum::ProfMage); },
       1, 2, me},
      {"allies mage without self",
       [&] { return hate.GetRandomAlliesUnitExcludeSelfByProf(ProfEnum::ProfMage); }, 0, 1, ally},
      {"everyone mage", [&] { return hate.GetRandomEveryOneUnitIncludeSelfByProf(ProfEnum::ProfMage); },
       2, 3, me},
      {"everyone mage without self",
       [&] { return hate.GetRandomEveryOneUnitExcludeSelfByProf(ProfEnum::ProfMage); }, 1, 2, mage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit.Replay({c.value});
    EXPECT_EQ(c.pick().get(), c.expected);
    // Exactly one draw is made even when there is just one candidate, unlike the Random target
    // type, which draws only among several.
    EXPECT_EQ(kit.draws->Calls(), std::vector<RandomCall>{RandomCall::Range(0, c.n)});
  }
  kit.Replay({});
  // Nobody has this profession, so the answer is none and the random source is left untouched.
  EXPECT_EQ(hate.GetRandomEnemyUnitByProf(ProfEnum::ProfRange), nullptr);
  EXPECT_EQ(kit.draws->Count(), 0u);
}

TEST(TargetRandomTest, OneTargetRandomDrawsOnlyAmongSeveral) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* a = kit.Add(1);
  HalvoUnit* b = kit.Add(1);
  TestHateSystem& hate = kit.Hate(me);
  hate.AddUnit(*a);
  auto select = HateKit::Select(CastTarget::Enemy, TargetType::Random);
  EXPECT_EQ(hate.GetSelectTarget(*select, kSkillMode).get(), a);
  EXPECT_EQ(kit.draws->Count(), 0u);
  hate.AddUnit(*b);
  // Two candidates make 40 slots, and 39 divided by 20 gives position 1, the unit added last.
  kit.Replay({39});
  EXPECT_EQ(hate.GetSelectTarget(*select, kSkillMode).get(), b);
  EXPECT_EQ(kit.draws->Calls(), std::vector<RandomCall>{RandomCall::Range(0, 40)});
}

// ---- Area queries ----

Ids VirtualIds(const Ref<HalvoBaseHateSystem::VirtualList>& list) {
  Ids ids;
  if (list != nullptr) {
    for (const auto& v : *list) ids.push_back(v->Unit->ID());
  }
  return ids;
}

TEST(TargetAreaTest, RoundsAndFans) {
  HateKit kit;
  HalvoUnit* me = kit.Add(0, 0, 0);
  HalvoUnit* east = kit.Add(1, 3, 0);
  HalvoUnit* north = kit.Add(1, 0, 3);
  HalvoUnit* farEast = kit.Add(1, 8, 0);
  HalvoUnit* aside = kit.Add(1, 10, 10);
  TestHateSystem& hate = kit.Hate(me);
  EXPECT_EQ(VirtualIds(hate.GetInRoundTargets(CastTarget::Enemy, 5)), Ids{});
  // Without enemies the round query around the owner still gives a list, while the round query by
  // position and the fan query give null. Callers have to be ready for both.
  ASSERT_NE(hate.GetInRoundTargets(CastTarget::Enemy, 5), nullptr);
  EXPECT_EQ(hate.GetInRoundTargetsByPos(CastTarget::Enemy, 0, 0, 5), nullptr);
  EXPECT_EQ(hate.GetInFanTargets(CastTarget::Enemy, 1, 5), nullptr);

  for (HalvoUnit* u : {east, north, farEast, aside}) hate.AddUnit(*u);
  EXPECT_EQ(VirtualIds(hate.GetInRoundTargets(CastTarget::Enemy, 5)), (Ids{east->ID(), north->ID()}));
  // The centre is the given point and not the owner: the unit at (10, 10) is about 1.41 away from
  // (9, 9) and so within 2, though it is about 14.1 from the owner.
  EXPECT_EQ(VirtualIds(hate.GetInRoundTargetsByPos(CastTarget::Enemy, 9, 9, 2)), Ids{aside->ID()});
  // Facing +x, a quarter turn wide.
  me->faceTo(0);
  // The width is the full angle, so the fan reaches 45 degrees to either side. The unit to the
  // north is within range but 90 degrees off, and the second one to the east is at 8, beyond the
  // range of 5.
  EXPECT_EQ(VirtualIds(hate.GetInFanTargets(CastTarget::Enemy, 1.5707964f, 5)), Ids{east->ID()});
  // The longer range takes in the unit at 8. The unit at (10, 10) stays out through its distance
  // of about 14.1.
  EXPECT_EQ(VirtualIds(hate.GetInFanTargets(CastTarget::Enemy, 1.5707964f, 9)),
            (Ids{east->ID(), farEast->ID()}));
  // The camp still filters: no allies around.
  EXPECT_EQ(VirtualIds(hate.GetInRoundTargets(CastTarget::AlliesExcludeSelf, 50)), Ids{});
}

}  // namespace
}  // namespace HalvoCommon
