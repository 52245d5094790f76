// The scripts' counted listener: what it counts and when it lets go.

#include <gtest/gtest.h>

#include "battle_rules/rules/halvo_listener_adapter.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using Testing::BuffUnitKit;
using ListenType = HalvoListenerAdapter::ListenerType;

// Holds one battle scene with an owner unit on force 0. Each test subscribes adapters for that
// owner, or for another unit, then kills units and reads how much allowance is left and how many
// listeners remain.
class ListenerAdapterTest : public ::testing::Test {
 protected:
  // Runs once the test body's local adapter references have gone, so the scene is disposed last.
  void TearDown() override { kit.scene->Dispose(); }

  static HalvoUnitVirtual& V(HalvoUnit* u) { return BuffUnitKit::V(u); }
  // Goes to the scene directly because the template needs a rebirth time of 3000. The cast gives
  // null if the scene made a unit of another type.
  HalvoUnit* Rebirthable(uint8_t force) {
    auto info = CommonAI::Zone::testing::UnitBuilder(1001).Name("unit").HP(100).RebirthTime(3000).Build();
    return dynamic_cast<HalvoUnit*>(kit.scene->AddUnit(info, "unit", force, 1, 0, 0, 0));
  }
  HalvoUnit* Summoned(uint8_t force) {
    HalvoUnit* u = kit.AddUnit(force);
    u->SyncProp->IsSummon = true;
    return u;
  }
  // Sets the allowance before subscribing. A null `on` means the fixture's owner.
  Ref<HalvoListenerAdapter> Adapter(ListenType type, int32_t times, HalvoUnit* on = nullptr) {
    auto a = New<HalvoListenerAdapter>();
    a->SetEffectTimes(times);
    a->AddListener(kit.scene.get(), &V(on != nullptr ? on : owner), type, 30101);
    return a;
  }
  int32_t ZoneListeners() const { return kit.scene->OnUnitDead().Count(); }

  BuffUnitKit kit;
  HalvoUnit* owner = kit.AddUnit(0);
  // Initialised after the owner has joined, since members are built in declaration order. It holds
  // the listeners the zone already has, so one live adapter reads as baseline + 1.
  int32_t baseline = ZoneListeners();
};

// Two enemy deaths take the allowance from 2 to 1 to 0. Reaching 0 also ends the zone
// subscription, so the third death changes nothing.
TEST_F(ListenerAdapterTest, TheAllowanceRunsOutAndTheAdapterLetsGo) {
  auto a = Adapter(ListenType::OnEnemyDead, 2);
  EXPECT_EQ(a->SkillID(), 30101);
  EXPECT_EQ(a->Owner(), &V(owner));
  EXPECT_EQ(ZoneListeners(), baseline + 1);
  kit.AddUnit(1)->Kill(false);
  EXPECT_EQ(a->EffectTimes(), 1);
  kit.AddUnit(1)->Kill(false);
  EXPECT_EQ(a->EffectTimes(), 0);
  EXPECT_EQ(ZoneListeners(), baseline);
  kit.AddUnit(1)->Kill(false);
  EXPECT_EQ(a->EffectTimes(), 0);
}

// The count is lowered before it is tested, so 0 becomes -1 and the listener goes. This -1 marks a
// spent allowance, unlike an allowance set to -1 at the start.
TEST_F(ListenerAdapterTest, AnAllowanceOfZeroEndsAtMinusOneAfterTheFirstOccurrence) {
  auto a = Adapter(ListenType::OnUnitDead, 0);
  kit.AddUnit(1)->Kill(false);
  EXPECT_EQ(a->EffectTimes(), -1);
  EXPECT_EQ(ZoneListeners(), baseline);
}

TEST_F(ListenerAdapterTest, DeathFiltersByKind) {
  HalvoUnit* ally = kit.AddUnit(0);
  HalvoUnit* enemy = kit.AddUnit(1);
  HalvoUnit* summonedEnemy = Summoned(1);
  HalvoUnit* rebirthEnemy = Rebirthable(1);
  auto onEnemy = Adapter(ListenType::OnEnemyDead, 10);
  auto onAlly = Adapter(ListenType::OnAllianceDead, 10);
  auto onAny = Adapter(ListenType::OnUnitDead, 10);
  const struct {
    const char* who;
    HalvoUnit* dead;
    // Each row gives the running remainders after that death, so the rows depend on their order.
    // The owner counts as its own ally: its death takes allyLeft from 9 to 8 and anyLeft from 8 to
    // 7. Summoned and rebirth-able units leave even OnUnitDead at 10.
    int32_t enemyLeft, allyLeft, anyLeft;
  } steps[] = {
      {"summoned enemy", summonedEnemy, 10, 10, 10},
      {"rebirth-able enemy", rebirthEnemy, 10, 10, 10},
      {"ally", ally, 10, 9, 9},
      {"enemy", enemy, 9, 9, 8},
      {"owner", owner, 9, 8, 7},
  };
  for (const auto& s : steps) {
    s.dead->Kill(false);
    EXPECT_EQ(onEnemy->EffectTimes(), s.enemyLeft) << s.who;
    EXPECT_EQ(onAlly->EffectTimes(), s.allyLeft) << s.who;
    EXPECT_EQ(onAny->EffectTimes(), s.anyLeft) << s.who;
  }
}

// Each adapter reacts to its own unit alone. The fixture owner's death touches neither, the
// mortal's death leaves 5, and the phoenix's takes 5 to 4.
TEST_F(ListenerAdapterTest, RebirthBeginCountsTheOwnersDeathOnlyWhenItCanBeReborn) {
  HalvoUnit* mortal = kit.AddUnit(0);
  HalvoUnit* phoenix = Rebirthable(0);
  auto onMortal = Adapter(ListenType::OnRebirthBegion, 5, mortal);
  auto onPhoenix = Adapter(ListenType::OnRebirthBegion, 5, phoenix);
  owner->Kill(false);
  mortal->Kill(false);
  phoenix->Kill(false);
  EXPECT_EQ(onMortal->EffectTimes(), 5);
  EXPECT_EQ(onPhoenix->EffectTimes(), 4);
}

TEST_F(ListenerAdapterTest, ScriptCalledKindsSubscribeNothingAndCountTheirCalls) {
  const int32_t deadBefore = owner->OnDead().Count();
  const int32_t rebirthBefore = owner->OnRebirth().Count();
  auto a = Adapter(ListenType::OnFatalDeadHit, 2);
  EXPECT_EQ(ZoneListeners(), baseline);
  EXPECT_EQ(owner->OnDead().Count(), deadBefore);
  EXPECT_EQ(owner->OnRebirth().Count(), rebirthBefore);
  kit.AddUnit(1)->Kill(false);
  EXPECT_EQ(a->EffectTimes(), 2);
  // Both calls use up allowance, though the adapter was added for OnFatalDeadHit only: 2 goes to 1
  // and then 0. The counting methods do not compare themselves with the subscribed kind.
  a->OnFatalDeadHit(nullptr, nullptr);
  a->OnRescueEnter(nullptr);
  EXPECT_EQ(a->EffectTimes(), 0);
}

TEST_F(ListenerAdapterTest, RebirthCountsEveryRebirthOfTheOwner) {
  const int32_t before = owner->OnRebirth().Count();
  auto a = Adapter(ListenType::OnSelfUnitRebirth, 1);
  EXPECT_EQ(owner->OnRebirth().Count(), before + 1);
  // Raises the event by hand, with no death needed. The allowance of 1 runs out inside this call,
  // so the handler is removed while its own event is being invoked.
  owner->OnRebirth().Invoke(*owner);
  EXPECT_EQ(a->EffectTimes(), 0);
  EXPECT_EQ(owner->OnRebirth().Count(), before);
}

TEST_F(ListenerAdapterTest, UnlimitedStaysUntilRemoved) {
  auto a = Adapter(ListenType::OnUnitDead, -1);
  kit.AddUnit(1)->Kill(false);
  kit.AddUnit(1)->Kill(false);
  EXPECT_EQ(a->EffectTimes(), -1);
  EXPECT_EQ(ZoneListeners(), baseline + 1);
  a->RemoveListener();
  EXPECT_EQ(ZoneListeners(), baseline);
}

// Either null makes AddListener return before it stores anything, so the skill ID stays 0 although
// 1 was passed.
TEST_F(ListenerAdapterTest, MissingZoneOrOwnerDoesNothing) {
  auto a = New<HalvoListenerAdapter>();
  a->AddListener(nullptr, &V(owner), ListenType::OnUnitDead, 1);
  a->AddListener(kit.scene.get(), nullptr, ListenType::OnUnitDead, 1);
  EXPECT_EQ(ZoneListeners(), baseline);
  EXPECT_EQ(a->Type(), ListenType::None);
  EXPECT_EQ(a->SkillID(), 0);
}

TEST_F(ListenerAdapterTest, ADisposedAdapterCanStillLetGo) {
  auto a = Adapter(ListenType::OnAllianceDead, 3);
  a->Dispose();
  EXPECT_EQ(a->Owner(), nullptr);
  // Without its owner no force can be compared: nothing counts.
  kit.AddUnit(0)->Kill(false);
  EXPECT_EQ(a->EffectTimes(), 3);
  a->RemoveListener();
  EXPECT_EQ(ZoneListeners(), baseline);
}

// The second call swaps kind and skill but keeps the allowance of 5. Had the first subscription
// stayed, one enemy death would count twice and leave 3.
TEST_F(ListenerAdapterTest, SubscribingAgainReplacesTheEarlierSubscription) {
  auto a = Adapter(ListenType::OnUnitDead, 5);
  a->AddListener(kit.scene.get(), &V(owner), ListenType::OnEnemyDead, 7);
  EXPECT_EQ(ZoneListeners(), baseline + 1);
  kit.AddUnit(1)->Kill(false);
  EXPECT_EQ(a->EffectTimes(), 4);  // counted once
  EXPECT_EQ(a->SkillID(), 7);
}

}  // namespace
}  // namespace HalvoCommon
