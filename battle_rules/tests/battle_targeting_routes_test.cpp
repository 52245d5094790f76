// How targeting reaches the game units: the battle scene's attackability
// test, the formula's target hooks, the view sensor filling the side
// lists, and taunts naming the taunting unit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/tests/kit/hate_kit.h"
#include "zone/data/unit_info.h"
#include "zone/instance/view_trigger.h"

namespace HalvoCommon {
namespace {

using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
using CommonAI::Zone::Helper::AttackReason;
using Testing::HateKit;

// gtest builds a new fixture for each test, so the hate systems, charm flags and kills that one
// test sets up do not reach the next.
class BattleTargetingRoutesTest : public ::testing::Test {
 protected:
  // Dereferences src, which therefore has to be a real unit, while target is handed on as a
  // pointer. The reason is fixed to Attack, so the answers below differ just by units, camp and
  // state.
  bool Attackable(HalvoUnit* src, HalvoUnit* target, CastTarget camp) {
    return kit.scene->IsAttackable(*src, target, camp, AttackReason::Attack, nullptr);
  }

  HateKit kit;
};

TEST_F(BattleTargetingRoutesTest, TheSceneAsksTheCastTargetAfterTheHateSystem) {
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* ally = kit.Add(0, 1, 0);
  HalvoUnit* foe = kit.Add(1, 2, 0);
  struct Case {
    CastTarget camp;
    bool self, ally, foe;
  };
  const Case cases[] = {
      {CastTarget::Enemy, false, false, true},
      {CastTarget::Alias, true, true, false},
      {CastTarget::AlliesIncludeSelf, true, true, false},
      {CastTarget::AlliesExcludeSelf, true, true, false},
      {CastTarget::Self, true, false, false},
      {CastTarget::EveryOne, true, true, true},
      {CastTarget::EveryOneExcludeSelf, false, true, true},
      {CastTarget::NA, false, false, false},
      {CastTarget::SceneValidArea, false, false, false},
  };
  // Without a hate system only the cast target decides.
  me->HateSystem = nullptr;
  // Nine camps against three targets give 27 answers. The trace prints the camp's number, since a
  // failing line alone would not tell which row it came from.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.camp));
    EXPECT_EQ(Attackable(me, me, c.camp), c.self);
    EXPECT_EQ(Attackable(me, ally, c.camp), c.ally);
    EXPECT_EQ(Attackable(me, foe, c.camp), c.foe);
  }
  // A missing target is an ordinary refusal, shown with Enemy because that camp has just accepted
  // foe.
  EXPECT_FALSE(kit.scene->IsAttackable(*me, nullptr, CastTarget::Enemy, AttackReason::Attack, nullptr));

  // A hate system that does not list the foe refuses it; once listed it agrees.
  auto& hate = kit.Hate(me);
  // me has a hate system again from here on, with nobody listed yet. Enemy accepted foe a moment
  // ago without one, so the empty list alone accounts for this refusal.
  EXPECT_FALSE(Attackable(me, foe, CastTarget::Enemy));
  hate.AddUnit(*foe);
  EXPECT_TRUE(Attackable(me, foe, CastTarget::Enemy));

  // Charmed, the source may act on its own side as enemies, and on nothing else.
  HateKit::V(me).IsCharm = true;
  // The list holds foe and not ally, so it would refuse ally whatever the charm says. Clearing the
  // hate system leaves the charm and the camp to decide.
  me->HateSystem = nullptr;
  // Compared with the table above, Enemy has swapped its answers: ally true, foe false. EveryOne
  // does not depend on the side and still accepts foe.
  EXPECT_TRUE(Attackable(me, ally, CastTarget::Enemy));
  EXPECT_FALSE(Attackable(me, foe, CastTarget::Enemy));
  EXPECT_FALSE(Attackable(me, ally, CastTarget::Alias));
  EXPECT_TRUE(Attackable(me, foe, CastTarget::EveryOne));

  // A template that may not be targeted, and a dead target.
  foe->Info()->IsCanBeTarget = false;
  // EveryOne accepted foe just before the flag changed, so the refusal comes from the flag and not
  // from the camp.
  EXPECT_FALSE(Attackable(me, foe, CastTarget::EveryOne));
  ally->Kill(false);
  EXPECT_FALSE(Attackable(me, ally, CastTarget::EveryOne));
}

TEST_F(BattleTargetingRoutesTest, TheFormulaPicksThroughAGameUnitsHateSystem) {
  GameFormula formula;
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* foe = kit.Add(1, 2, 0);
  me->HateSystem = nullptr;  // the factory's own would answer an empty list
  auto select = HateKit::Select(CastTarget::Enemy, TargetType::Nearest);
  const auto mode = CommonAI::Zone::ModeSelectTargetEnum::ModeSkill;
  // Without a hate system both hooks answer a null pointer; the second does not give an empty
  // list, so its callers have to test for null first.
  EXPECT_EQ(formula.TryGetTargetForTargetProperties(*me, select.get(), mode), nullptr);
  EXPECT_EQ(formula.TryGetMoreTargetByTargetProperties(*me, select.get(), 2, mode), nullptr);

  kit.Hate(me).AddUnit(*foe);
  EXPECT_EQ(formula.TryGetTargetForTargetProperties(*me, select.get(), mode), foe);
  // The 2 is an upper limit: with one enemy listed the result holds one unit and is not padded.
  auto more = formula.TryGetMoreTargetByTargetProperties(*me, select.get(), 2, mode);
  ASSERT_NE(more, nullptr);
  ASSERT_EQ(more->Count(), 1);
  EXPECT_EQ((*more)[0], foe);
  // A list of one makes the random pick predictable, so no seed is needed.
  CommonLang::List<CommonAI::Zone::Instance::InstanceUnit*> one;
  one.Add(foe);
  EXPECT_EQ(formula.TryGetTargetForRandom(*me, one), foe);
}

TEST_F(BattleTargetingRoutesTest, UnitsInViewJoinAndLeaveTheSideLists) {
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* ally = kit.Add(0, 1, 0);
  HalvoUnit* foe = kit.Add(1, 2, 0);
  auto& hate = kit.Hate(me);
  // The handlers are called by hand below, so the test does not wait for a scene update to notice
  // who is in range.
  auto trigger = CommonLang::New<CommonAI::Zone::Instance::ViewTriggerRoundCenter>(*kit.scene, 5.0f);
  me->onObjectEnterView(*trigger, *ally);
  me->onObjectEnterView(*trigger, *foe);
  EXPECT_EQ(HateKit::Ids(hate.AllAlliances()), std::vector<uint32_t>{ally->ID()});
  EXPECT_EQ(HateKit::Ids(hate.AllEnemys()), std::vector<uint32_t>{foe->ID()});
  me->onObjectLeaveView(*trigger, *foe);
  EXPECT_TRUE(HateKit::Ids(hate.AllEnemys()).empty());

  // select is the sensor's filter, separate from the lists: it accepts a living foe, and refuses
  // the unit itself and, after the kill, the same foe.
  EXPECT_TRUE(me->select(*trigger, *foe));
  EXPECT_FALSE(me->select(*trigger, *me));
  foe->Kill(false);
  EXPECT_FALSE(me->select(*trigger, *foe));
}

TEST_F(BattleTargetingRoutesTest, ATauntNamesItsSenderUntilItEnds) {
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* foe = kit.Add(1, 2, 0);
  auto& hate = kit.Hate(me);
  // The template has to be registered before getBuff(601) can find it.
  kit.Buff(601, BuffConType::Scoff);
  // foe is passed as the sender, and that is the unit ScoffUnit must name, not the carrier me.
  ASSERT_TRUE(me->addBuff(kit.scene->Templates().getBuff(601), foe, nullptr, false, 0));
  EXPECT_EQ(hate.ScoffUnit(), foe);
  HateKit::V(me).RemoveBuff(601);
  EXPECT_EQ(hate.ScoffUnit(), nullptr);
}

}  // namespace
}  // namespace HalvoCommon
