/*
 * Checks the questions a zone layer answers about its objects: who may be targeted, what is
 * nearest, what touches, what can be picked up, and what is reported when there is no terrain. The
 * fixture builds units and items from cloned templates and puts them into the layer through
 * ZoneLayerTestPeer. Objects stay in the layer for the rest of a test, and a tie in distance goes
 * to the newest one, so the order in which a test creates them is part of its expectation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "zone/data/skill_template.h"
#include "zone_client/tests/zone_layer_fixture.h"

namespace CommonAIClient {
namespace {

using namespace testing_layer;
using CastTarget = Zone::SkillTemplate::CastTarget;

// A unit whose liveness the test sets.
class TestUnit : public ZoneUnit {
 public:
  TestUnit(const Ref<Zone::UnitInfo>& info, const Ref<Zone::SyncUnitInfo>& syn, ZoneLayer& layer)
      : ZoneUnit(info, syn, layer, nullptr) {}
  bool IsActive() const override { return active; }
  // May change after the unit has joined the layer, because IsActive reads it on each call.
  bool active = true;
};

class ZoneLayerQueryTest : public LayerTest {
 protected:
  // The template's info is cloned first, so a pet type or body size set here stays with this one
  // unit. With the default body of 1, two units touch up to a centre distance of 2.
  TestUnit& Unit(uint32_t id, float x, float y, uint8_t force, bool pet = false, float body = 1.0f) {
    auto info = root->Templates().getUnit(kUnitTemplate)->CloneUnitInfo();
    if (pet) info->UType = Zone::UnitInfo::UnitType::TYPE_PET;
    info->BodySize = body;
    info->BodyHitSize = body;
    auto unit = New<TestUnit>(info, UnitSync(id, x, y, force), *layer);
    ZoneLayerTestPeer::Add(*layer, unit);
    return *unit;
  }
  ZoneItem& Item(uint32_t id, float x, float y, uint8_t force, bool pickable, bool forAll) {
    auto info = std::static_pointer_cast<Zone::ItemTemplate>(root->Templates().getItem(kItemTemplate)->Clone());
    info->Pickable = pickable;
    info->DropForAll = forAll;
    auto item = ZoneItem::Create(info, ItemSync(id, x, y, force), *layer, nullptr);
    ZoneLayerTestPeer::Add(*layer, item);
    return *item;
  }
};

TEST_F(ZoneLayerQueryTest, IsAttackableFollowsTheCastTarget) {
  TestUnit& me = Unit(1, 0, 0, 0);
  TestUnit& friendUnit = Unit(2, 1, 0, 0);
  TestUnit& enemy = Unit(3, 2, 0, 1);
  TestUnit& pet = Unit(4, 3, 0, 0, true);
  // Expected answers for me on me, me on friendUnit, me on enemy and pet on friendUnit. The pet is
  // on force 0 as well, so PetForMaster tells the two casters apart by their type, not by their
  // side.
  struct Case {
    CastTarget expect;
    bool self, ally, foe, petToAlly;
  };
  const std::vector<Case> cases = {
      {CastTarget::Enemy, false, false, true, false},
      {CastTarget::Alias, false, true, false, true},
      {CastTarget::Self, true, false, false, false},
      {CastTarget::PetForMaster, false, false, false, true},
      {CastTarget::EveryOne, true, true, true, true},
      {CastTarget::NA, false, false, false, false},
      {CastTarget::AlliesExcludeSelf, false, true, false, true},
      {CastTarget::AlliesIncludeSelf, true, true, false, true},
      {CastTarget::EveryOneExcludeSelf, false, true, true, true},
      {CastTarget::SceneValidArea, false, false, false, false},
      {static_cast<CastTarget>(42), false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.expect));
    EXPECT_EQ(layer->IsAttackable(me, me, c.expect), c.self);
    EXPECT_EQ(layer->IsAttackable(me, friendUnit, c.expect), c.ally);
    EXPECT_EQ(layer->IsAttackable(me, enemy, c.expect), c.foe);
    EXPECT_EQ(layer->IsAttackable(pet, friendUnit, c.expect), c.petToAlly);
  }
  // An inactive target overrides the whole table, EveryOne included. In the second call friendUnit
  // is still active, so the target's state alone is enough for a no.
  enemy.active = false;
  me.active = false;
  for (const Case& c : cases) {
    EXPECT_FALSE(layer->IsAttackable(me, enemy, c.expect));
    EXPECT_FALSE(layer->IsAttackable(friendUnit, me, c.expect));
  }
}

TEST_F(ZoneLayerQueryTest, GetNearUnitTakesTheClosestAndTheFirstWalkedOnATie) {
  Unit(1, 3, 0, 1);
  Unit(2, 0, 3, 1);  // as close; walked first (newest first)
  Unit(3, 6, 0, 1);
  auto any = [](ZoneUnit&) { return true; };
  EXPECT_EQ(layer->GetNearUnit<ZoneUnit>(0, 0, 5, any), layer->GetUnit(2));
  // Centres are compared, not bodies: a unit 3 away with a radius of 1 reaches in to 2, yet a
  // range of 2.9 finds nothing.
  EXPECT_EQ(layer->GetNearUnit<ZoneUnit>(0, 0, 2.9f, any), nullptr);
  EXPECT_EQ(layer->GetNearUnit<ZoneUnit>(0, 0, 10, [](ZoneUnit& u) { return u.ObjectID() != 2; }),
            layer->GetUnit(1));

  TestUnit& me = Unit(4, 5, 0, 0);
  // From (5, 0) unit 3 is 1 away and unit 1 is 2 away. The ally query below finds nobody, since
  // units 1 to 3 are on force 1 and the asking unit is excluded.
  EXPECT_EQ(layer->GetNearTarget(me, 2, CastTarget::Enemy), layer->GetUnit(3));
  EXPECT_EQ(layer->GetNearTarget(me, 2, CastTarget::AlliesExcludeSelf), nullptr);
}

TEST_F(ZoneLayerQueryTest, TouchTestsUseTheSumOfTheRadii) {
  TestUnit& a = Unit(1, 0, 0, 0);
  TestUnit& b = Unit(2, 2, 0, 0);
  // The limit is inclusive: the radii 1 + 1 equal the distance of 2. Trying a at x = -0.1 makes
  // the distance 2.1 and fails, while x = 4 gives 2 again from the other side. An object does not
  // touch itself.
  EXPECT_TRUE(layer->TouchObject2(a, b));
  EXPECT_FALSE(layer->TouchObject2(a, a));
  EXPECT_FALSE(layer->TryTouchObject2(a, -0.1f, 0, b));
  EXPECT_TRUE(layer->TryTouchObject2(a, 4, 0, b));
  EXPECT_EQ(layer->TouchUnit(a), nullptr);  // the mirrors here do not touch objects
}

TEST_F(ZoneLayerQueryTest, IsPickableItemNeedsTouchPickableAndTheRightSide) {
  TestUnit& owner = Unit(1, 0, 0, 0);
  struct Case {
    float x;
    uint8_t force;
    bool pickable, forAll, noTouch, expected;
  };
  const std::vector<Case> cases = {
      {1, 0, true, false, false, true},   // own side, touching
      {1, 1, true, false, false, false},  // another side, not for all
      {1, 1, true, true, false, true},    // dropped for all
      {1, 0, false, true, false, false},  // not pickable
      {9, 0, true, false, false, false},  // out of reach
      {9, 0, true, false, true, true},    // reach not asked
  };
  uint32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    ZoneItem& item = Item(id++, c.x, 0, c.force, c.pickable, c.forAll);
    EXPECT_EQ(layer->IsPickableItem(owner, item, c.noTouch), c.expected);
  }
  // The items of all cases are still in the layer. Items 10 and 12 both qualify at distance 1;
  // item 15 passed above because reach was not asked, and here it is too far away.
  EXPECT_EQ(layer->GetNearPickableItem(owner), layer->GetObject(12));  // the newest pickable in reach
}

TEST_F(ZoneLayerQueryTest, SkillTargetsAreAttackableUnitsWhoseHitCircleMeetsTheRange) {
  TestUnit& me = Unit(1, 0, 0, 0);
  // The range of 5 is held against the near edge of the hit circle: 5.5 - 1 = 4.5 is inside, 7 - 1
  // = 6 is not.
  Unit(2, 5.5f, 0, 1);       // hit circle reaches into the range
  Unit(3, 7, 0, 1);          // too far
  Unit(4, 1, 0, 0);          // an ally
  auto skill = New<Zone::SkillTemplate>();
  skill->AttackRange = 5;
  skill->ExpectTarget = CastTarget::Enemy;
  const std::vector<ZoneUnit*> found = layer->GetSkillAttackableUnits(me, *skill);
  EXPECT_EQ(found, std::vector<ZoneUnit*>{layer->GetUnit(2)});
}

TEST_F(ZoneLayerQueryTest, WithoutTerrainNothingBlocksAndThereIsNoWay) {
  Enter();
  TestUnit& me = Unit(1, 3, 4, 0);
  EXPECT_FALSE(layer->TouchMap(me));
  // With no terrain there are no bounds to leave, so even these far coordinates count as free.
  EXPECT_FALSE(layer->TryTouchMap(me, -100, 1e9f));
  EXPECT_EQ(layer->FindPath(0, 0, 10, 10), nullptr);
  // Stays null when there is no way, so the result code has to be looked at before the way points.
  Ref<Zone::Helper::AstarManhattan::MWayPoint> wp;
  EXPECT_EQ(layer->FindPathResult(0, 0, 10, 10, wp), Zone::Helper::AstarManhattan::FindPathResult::NoWay);
  EXPECT_EQ(wp, nullptr);
  EXPECT_EQ(layer->GetArea(1, 1), nullptr);
  EXPECT_EQ(layer->Terrain(), nullptr);
}

}  // namespace
}  // namespace CommonAIClient
