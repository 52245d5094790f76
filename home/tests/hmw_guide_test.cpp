// The home map view's script-placed things: the tutorial's guide units
// (kept by id, walked along found routes, removed on the next update),
// its bonfires, ambient walkers and props, and the shake tweens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "anim/skeleton/unit_animation.h"
#include "home/home_map_block_comp.h"
#include "home/testing/worker_fixtures.h"
#include "home/tests/hmw_fixture.h"
#include "home/view/atmosphere_unit_obj.h"
#include "home/view/home_atmosphere_object.h"
#include "home/view/home_bonfire_object.h"
#include "map_view/choice_map_item_type.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Vector3 = Platform::Engine::Vector3;

// Checks what a script can place on the home map by going through the view's own calls and then
// looking the result up by id or by the returned pointer. Guide units load asynchronously, so a
// test settles some frames before it asks for one; walking then needs the worker clock to tick and
// the view's guide update to run after each tick. Bonfires and props are created at once, and
// their destruction is checked through an object handle after a further frame. The callbacks add
// distinct amounts to a counter, so a wrong call shows in the sum.
class HmwGuideTest : public HmwTesting::HmwTest {
 protected:
  bool DayNight(int64_t id) const {
    const auto& units = view->UseDayNightUnits();
    return std::find(units.begin(), units.end(), id) != units.end();
  }
  // Turns a map cell index into the logic point at the middle of that cell, the unit in which
  // LogicPoint() answers. Comparing a unit's point with a bare cell index would mix two grids.
  int32_t Middle(int32_t mapGrid) const { return map->HomeBlockComp()->MapToMiddleLogic(mapGrid); }
  // A guide unit on `mapGrid`, loaded.
  AtmosphereUnitObj* Guide(int64_t id, int32_t mapGrid) {
    // The unit exists only after its animation has loaded, hence the frames before the lookup. A
    // failed load returns null, which callers assert against.
    view->AppendHomeGuideUnitObj(id, HmwTesting::kHeroCid, mapGrid, nullptr);
    Settle();
    return view->GetGuideHomeUnitObj(id);
  }
  // Logic steps of 100 ms, each followed by the view's guide update.
  void Walk(HomeTesting::WorkerHomeClock& clock, int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) {
      clock.Tick(100);
      // Has to run after every tick: queued removals are also carried out by this update, not by
      // the clock.
      view->UpdateGuideHomeUnitObjs();
    }
  }
};

TEST_F(HmwGuideTest, GuideUnitsAreKeptByIdAndGoOnTheNextUpdate) {
  int32_t called = 0;
  view->AppendHomeGuideUnitObj(1, HmwTesting::kHeroCid, 12, [&] { ++called; });
  EXPECT_EQ(view->GetGuideHomeUnitObj(1), nullptr) << "made when the animation is in";
  Settle();
  AtmosphereUnitObj* unit = view->GetGuideHomeUnitObj(1);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(unit->LogicPoint(), Middle(12));
  EXPECT_TRUE(DayNight(1));
  // 1.5 is the BodyScale that the fixture's template 7 carries.
  EXPECT_FLOAT_EQ(unit->BaseScaleValue(), 1.5f);

  // Appended again: stopped and put on the new cell at once.
  view->AppendHomeGuideUnitObj(1, HmwTesting::kHeroCid, 15, [&] { ++called; });
  // No frame has passed since the second append, so the callback ran inside the call: the unit was
  // already loaded and there was nothing to wait for.
  EXPECT_EQ(called, 2);
  EXPECT_EQ(unit->LogicPoint(), Middle(15));
  EXPECT_EQ(view->AllGuideUnits().size(), 1u);

  // A unit without a template is not recorded and never calls back.
  view->AppendHomeGuideUnitObj(2, 99, 12, [&] { ++called; });
  Settle();
  EXPECT_EQ(view->GetGuideHomeUnitObj(2), nullptr);
  EXPECT_EQ(called, 2);

  // Removal only queues the id. The pointer stays obtainable until the update below, which also
  // takes the id out of the day and night list.
  view->RemoveHomeGuideUnitObj(1);
  EXPECT_NE(view->GetGuideHomeUnitObj(1), nullptr) << "queued until the next update";
  view->UpdateGuideHomeUnitObjs();
  EXPECT_EQ(view->GetGuideHomeUnitObj(1), nullptr);
  EXPECT_FALSE(DayNight(1));
}

TEST_F(HmwGuideTest, AGuideWalksTheFoundRouteAndCallsBackOnce) {
  AtmosphereUnitObj* unit = Guide(3, map->GetPlayerHome()->GetMapBasicData()->ToIndex(1, 1));
  ASSERT_NE(unit, nullptr);
  HomeTesting::WorkerHomeClock clock(world, *map->GetPlayerHome());
  const int32_t goal = map->GetPlayerHome()->GetMapBasicData()->ToIndex(4, 1);
  int32_t done = 0;
  // Off the map there is no route, and no callback ever.
  view->GuideHomeUnitObjMoveTo(3, 100000, 100, [&] { done += 100; });
  Walk(clock, 5);
  EXPECT_EQ(done, 0);
  view->GuideHomeUnitObjMoveTo(3, goal, 100, [&] { ++done; });
  // 40 steps of 100 ms give the walk 4 s to cover three cells. The count must still be 1 at the
  // end, so arriving does not repeat the callback in the steps left over.
  Walk(clock, 40);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(unit->LogicPoint(), Middle(goal));
  EXPECT_TRUE(unit->IsMoveable());

  // A stop when not walking plays idle and runs the last walk's callback
  // again.
  unit->StopMove();
  EXPECT_EQ(done, 2);
  // A one-point route on its own cell neither moves it nor calls back.
  unit->SetMoveRoute({unit->LogicPoint()}, 0.1f, [&] { done += 10; });
  Walk(clock, 5);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(unit->LogicPoint(), Middle(goal));
}

TEST_F(HmwGuideTest, ACheckedStopEndsTheWalkEarlyWithTheCallback) {
  AtmosphereUnitObj* unit = Guide(4, map->GetPlayerHome()->GetMapBasicData()->ToIndex(1, 1));
  ASSERT_NE(unit, nullptr);
  HomeTesting::WorkerHomeClock clock(world, *map->GetPlayerHome());
  int32_t done = 0;
  view->GuideHomeUnitObjMoveTo(4, map->GetPlayerHome()->GetMapBasicData()->ToIndex(8, 1), 100, [&] { ++done; });
  Walk(clock, 1);  // the route is in
  int32_t checks = 0;
  // Answers true on its third call. The walk must end there with its callback run, and checks
  // staying at 3 shows that the handler is not asked again during the remaining steps.
  unit->RegistCheckStopHandler([&](Vector3) { return ++checks == 3; });
  Walk(clock, 40);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(checks, 3);
  EXPECT_NE(unit->LogicPoint(), Middle(map->GetPlayerHome()->GetMapBasicData()->ToIndex(8, 1)));
}

TEST_F(HmwGuideTest, BonfiresAreOneAnIdAndTappableOfTheirOwnKind) {
  HomeBonfireObject* fire = view->CreateGuideBonfireObject(7, 22, 1.5f);
  ASSERT_NE(fire, nullptr);
  // The id decides: asking for 7 again returns the first fire, and the new cell 33 is ignored, as
  // the location of 22 below shows.
  EXPECT_EQ(view->CreateGuideBonfireObject(7, 33, 2.0f), fire);
  EXPECT_EQ(view->GetGuideBonfireObject(7), fire);
  EXPECT_EQ(fire->MapLocation(), 22);
  EXPECT_EQ(fire->ItemType(), ChoiceMapItemType::HomeGuideBonfire);
  EXPECT_EQ(view->GetChoiceItem(fire->ChoiceMapItemId()), fire);
  // Taken before the removal, because the handle can still be tested once the object is destroyed,
  // while fire itself must not be used to reach it.
  const auto object = fire->ItemObject();

  view->RemoveAllGuideBonfireObj();
  world.Step();
  EXPECT_EQ(view->GetGuideBonfireObject(7), nullptr);
  const auto& items = view->AllMapChoiceItems();
  EXPECT_EQ(std::find(items.begin(), items.end(), static_cast<IChoiceMapItem*>(fire)), items.end());
  EXPECT_FALSE(object);
}

TEST_F(HmwGuideTest, AmbientWalkersAndProps) {
  AtmosphereUnitObj* walker = nullptr;
  bool called = false;
  view->CreateAtmosphereUnitObj(HmwTesting::kHeroCid, view->SortingNode(), [&](AtmosphereUnitObj* unit) {
    called = true;
    walker = unit;
  });
  Settle();
  ASSERT_TRUE(called);
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->MapObject(), static_cast<IHomeUnitHost*>(view));
  EXPECT_EQ(walker->UnitAnimation()->SortingOrder(), HomeMapObject::kUnitSortingOrder);
  // Cleared so that the next check can't pass on the first walker's call. No frames are settled
  // after the second request, so its callback has to run before the call returns.
  called = false;
  view->CreateAtmosphereUnitObj(99, view->SortingNode(), [&](AtmosphereUnitObj* unit) {
    called = true;
    EXPECT_EQ(unit, nullptr);
  });
  EXPECT_TRUE(called) << "a missing template answers at once, with nothing";

  const int32_t logic = Middle(23);
  HomeAtmosphereObject* mess = view->CreateAtmosphereMessObject("Mess_01", "Effect/Mess", logic);
  ASSERT_NE(mess, nullptr);
  EXPECT_EQ(mess->SortingOrder, HomeMapObject::kUnitSortingOrder);
  EXPECT_EQ(mess->LogicPoint, logic);
  EXPECT_EQ(mess->InstanceId, mess->GetSceneObject().GetInstanceID());
  EXPECT_EQ(mess->GetTransform().GetPosition(), view->LogicPointToPosition(logic));
  EXPECT_FLOAT_EQ(view->GetLogicDistance(view->LogicPointToPosition(logic), logic), 0.0f);
  const auto object = mess->Object();
  view->DestroyHomeAtmosphereObject(mess);
  world.Step();
  EXPECT_FALSE(object);
  EXPECT_EQ(view->CreateAtmosphereDecorateObject("no_such_sprite", logic), nullptr);
}

TEST_F(HmwGuideTest, ShakesSwingBackAndForthForever) {
  auto object = world.engine.CreateObject("Leaf");
  Platform::Engine::Transform& leaf = object->GetTransform();
  leaf.SetPosition({1, 2, 3});
  auto swing = view->ShakeObjectRotation(&leaf, 8, 0.5f);
  // The angle is read back in the range 0 to 360, so -8 appears as 352.
  EXPECT_NEAR(leaf.GetLocalEulerAngles().z, 352, 1e-3) << "starts at -8 degrees";
  auto sway = view->ShakeObjectPos(&leaf, 0.5f, 0.25f, 0, 0.5f);
  // The tween applies its start at once: x goes from 1 to 1 - 0.5 = 0.5, while y begins at 2 and
  // climbs to 2.25.
  EXPECT_EQ(leaf.GetPosition(), (Vector3{0.5f, 2, 3}));
  // Brings the angle back to a signed value, so 352 reads as -8 and both ends of the swing compare
  // directly.
  const auto angle = [&] {
    const float z = leaf.GetLocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
  };
  for (int32_t i = 0; i < 16; ++i) world.Step();  // 0.5 s
  EXPECT_NEAR(angle(), 8, 1e-3);
  EXPECT_NEAR(leaf.GetPosition().x, 1.5f, 1e-5);
  EXPECT_NEAR(leaf.GetPosition().y, 2.25f, 1e-5);
  // Another 16 frames at 1/32 s bring both tweens back to their starting ends; still being active
  // there shows that one round trip does not finish them.
  for (int32_t i = 0; i < 16; ++i) world.Step();
  EXPECT_NEAR(angle(), -8, 1e-3);
  EXPECT_NEAR(leaf.GetPosition().x, 0.5f, 1e-5);
  EXPECT_TRUE(swing->IsActive());
  EXPECT_TRUE(sway->IsActive());
}

}  // namespace
