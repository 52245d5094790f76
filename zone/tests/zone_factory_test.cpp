/*
 * Checks what the default zone factory hands out and how the distance-based hate system orders
 * targets. The factory comes from TemplateManager and picks the unit class from the template's
 * type number, falling back to a guard for a number it does not know. The rest covers random
 * sources, scene seeds and the comparison that sorts hated units.
 */
#include "zone/instance/instance_zone_factory.h"

#include <gtest/gtest.h>

#include <cmath>

#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/instance/simple_hate_systems.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/units/instance_building.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_manual.h"
#include "zone/units/instance_nature.h"
#include "zone/units/instance_pet.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_summon.h"
#include "zone/units/instance_trigger_unit.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;

// A null unit gives false, so a failed creation shows up as a failed check.
template <class Kind>
bool Is(const Ref<InstanceUnit>& unit) {
  return dynamic_cast<Kind*>(unit.get()) != nullptr;
}

TEST(ZoneFactoryTest, DefaultUnitsByTemplateType) {
  InstanceZoneFactory& factory = TemplateManager::Factory();
  auto zone = MakeTestZone();
  const auto make = [&](int type) {
    auto info = New<UnitInfo>();
    // The cast from int lets the test pass 0, which names no defined type.
    info->UType = static_cast<UnitInfo::UnitType>(type);
    return factory.CreateUnit(*zone, info, "u", 1, 1);
  };
  EXPECT_TRUE(Is<InstancePlayer>(make(1)));
  EXPECT_TRUE(Is<InstanceGuard>(make(2)));
  // Types 2 and 3 share one class.
  EXPECT_TRUE(Is<InstanceGuard>(make(3)));
  EXPECT_TRUE(Is<InstancePet>(make(4)));
  EXPECT_TRUE(Is<InstanceSummon>(make(5)));
  EXPECT_TRUE(Is<InstanceBuilding>(make(6)));
  EXPECT_TRUE(Is<InstanceManual>(make(7)));
  EXPECT_TRUE(Is<InstanceTriggerUnit>(make(8)));
  EXPECT_TRUE(Is<InstanceNature>(make(9)));
  EXPECT_TRUE(Is<InstanceGuard>(make(0)));  // an undefined type

  Ref<TestUnit> ownerRef = TestUnit::Make(*zone, 1);

  TestUnit& owner = *ownerRef;
  EXPECT_NE(std::dynamic_pointer_cast<SimpleHateSystem>(factory.CreateHateSystem(owner)), nullptr);
  EXPECT_EQ(factory.CreateUnitVirtual(owner), nullptr);
  auto info = New<UnitInfo>();
  info->Name = "Knight";
  EXPECT_EQ(factory.ToClientDisplayName(*info, nullptr), "Knight");
}

TEST(ZoneFactoryTest, RandomSourcesAndSceneSeeds) {
  InstanceZoneFactory& factory = TemplateManager::Factory();
  auto a = factory.CreateRandom(42);
  auto b = factory.CreateRandom(42);
  // Equal seeds must give equal sequences, draw by draw.
  for (int i = 0; i < 5; i++) EXPECT_EQ(a->Next(1000), b->Next(1000));
  EXPECT_EQ(InstanceZoneFactory::EditorSceneSeed(7), 7);
  for (int i = 0; i < 3; i++) {
    // Seed 0 asks for a random seed from 0 to 999, while any other value tried here, such as 7, is
    // returned unchanged.
    const int32_t seed = InstanceZoneFactory::EditorSceneSeed(0);
    EXPECT_GE(seed, 0);
    EXPECT_LE(seed, 999);
  }
}

TEST(ZoneFactoryTest, DistanceHateSystemPutsNearerTargetsFirst) {
  auto zone = MakeTestZone();
  auto owner = MakeUnit<TestUnit>(*zone, 1);
  auto far = MakeUnit<TestUnit>(*zone, 2);
  auto near = MakeUnit<TestUnit>(*zone, 3);
  owner->Place(0, 0);
  far->Place(2, 0);
  near->Place(1, 0);
  SimpleDistanceHateSystem hate(*owner);
  // The farther unit is added first, so insertion order alone would give the wrong answer.
  hate.Add(*far);
  hate.Add(*near);
  EXPECT_EQ(hate.GetHated(), near);

  // Squared distances 4.2 and 4.9 differ by less than 1: equal.
  auto a = MakeUnit<TestUnit>(*zone, 4);
  auto b = MakeUnit<TestUnit>(*zone, 5);
  // The root makes the squared distance from the owner at the origin 4.2.
  a->Place(std::sqrt(4.2f), 0);
  b->Place(std::sqrt(4.9f), 0);
  HateSystem::HateInfo x(a);
  HateSystem::HateInfo y(b);
  EXPECT_EQ(hate.Compare(x, y), 0);
  // The result is the difference of squared distances cut to a whole number: 1 - 4 = -3 here, and
  // 4.2 - 4.9 = -0.7 became 0 above.
  EXPECT_EQ(hate.Compare(HateSystem::HateInfo(near), HateSystem::HateInfo(far)), -3);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
