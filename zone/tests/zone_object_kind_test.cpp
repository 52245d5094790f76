// The kind tag of zone objects: every kind of unit, spell, item and a plain
// object answers AsUnit/AsSpell/AsItem and ZoneObjectCast exactly as a
// dynamic_cast would, and the registry files objects by the tag.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/lang/object.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_object_map.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/units/i_guard_unit.h"
#include "zone/units/i_summoned_unit.h"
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
using CommonLang::Ref;

// Returns the base reference, so each UnitOf<X> has the signature of Case::make and can stand in
// the table without a lambda.
template <class T>
Ref<InstanceZoneObject> UnitOf(InstanceZone& zone) {
  return InstanceUnit::Create<T>(zone, Zone::testing::UnitBuilder().Build(), "u", 1, 1);
}

// Holds a factory instead of an object, so that each test makes fresh objects in its own zone. The
// name serves the failure messages.
struct Case {
  std::string name;
  std::function<Ref<InstanceZoneObject>(InstanceZone&)> make;
  ZoneObjectKind kind;
};

// The registry test depends on the makeup of this table: nine units, one spell, one item and one
// plain object, with the plain object last. A new row means new counts there.
std::vector<Case> Cases() {
  return {
      {"test unit",
       [](InstanceZone& z) { return Ref<InstanceZoneObject>(TestUnit::MakeNotAdded(z)); },
       ZoneObjectKind::Unit},
      {"guard", UnitOf<InstanceGuard>, ZoneObjectKind::Unit},
      {"summon", UnitOf<InstanceSummon>, ZoneObjectKind::Unit},
      {"pet", UnitOf<InstancePet>, ZoneObjectKind::Unit},
      {"player", UnitOf<InstancePlayer>, ZoneObjectKind::Unit},
      {"nature", UnitOf<InstanceNature>, ZoneObjectKind::Unit},
      {"manual", UnitOf<InstanceManual>, ZoneObjectKind::Unit},
      {"building", UnitOf<InstanceBuilding>, ZoneObjectKind::Unit},
      {"trigger unit", UnitOf<InstanceTriggerUnit>, ZoneObjectKind::Unit},
      {"spell",
       [](InstanceZone& z) {
         // Only the zone is given. Construction, tryAdd and Dispose must therefore all work with
         // the other four arguments null.
         return Ref<InstanceZoneObject>(New<InstanceSpell>(z, nullptr, nullptr, nullptr, nullptr));
       },
       ZoneObjectKind::Spell},
      {"item",
       [](InstanceZone& z) {
         return Ref<InstanceZoneObject>(New<InstanceItem>(z, nullptr, "item", 1, nullptr));
       },
       ZoneObjectKind::Item},
      {"plain object",
       [](InstanceZone& z) { return Ref<InstanceZoneObject>(New<StubObject>(z, 0)); },
       ZoneObjectKind::Other},
  };
}

// ZoneObjectCast<T> and dynamic_cast<T*> agree on `obj`.
template <class T>
void ExpectSameCast(InstanceZoneObject* obj, const std::string& name) {
  // Compares the resulting addresses, not just whether the cast succeeds. An interface base can
  // lie at another address than the object itself, so returning the input pointer unchanged would
  // not do. typeid ignores const, so the InstanceUnit and const InstanceUnit checks print the same
  // type name.
  EXPECT_EQ(ZoneObjectCast<T>(obj), dynamic_cast<T*>(obj)) << name << " as " << typeid(T).name();
}

TEST(ZoneObjectKindTest, TheTagAnswersAsTheTypeCastForEveryKind) {
  auto zone = MakeTestZone();
  for (const Case& c : Cases()) {
    Ref<InstanceZoneObject> obj = c.make(*zone);
    InstanceZoneObject* o = obj.get();
    // The const view selects the const overloads of AsUnit, AsSpell and AsItem, which need checks
    // of their own.
    const InstanceZoneObject* co = o;
    EXPECT_EQ(o->Kind(), c.kind) << c.name;
    EXPECT_EQ(o->AsUnit(), dynamic_cast<InstanceUnit*>(o)) << c.name;
    EXPECT_EQ(o->AsSpell(), dynamic_cast<InstanceSpell*>(o)) << c.name;
    EXPECT_EQ(o->AsItem(), dynamic_cast<InstanceItem*>(o)) << c.name;
    EXPECT_EQ(co->AsUnit(), dynamic_cast<const InstanceUnit*>(co)) << c.name;
    EXPECT_EQ(co->AsSpell(), dynamic_cast<const InstanceSpell*>(co)) << c.name;
    EXPECT_EQ(co->AsItem(), dynamic_cast<const InstanceItem*>(co)) << c.name;

    // The kinds' classes, classes below them, interfaces beside them.
    ExpectSameCast<InstanceZoneObject>(o, c.name);
    ExpectSameCast<InstanceUnit>(o, c.name);
    ExpectSameCast<const InstanceUnit>(o, c.name);
    ExpectSameCast<InstanceSpell>(o, c.name);
    ExpectSameCast<InstanceItem>(o, c.name);
    ExpectSameCast<InstanceGuard>(o, c.name);
    ExpectSameCast<InstanceSummon>(o, c.name);
    ExpectSameCast<InstancePlayer>(o, c.name);
    // The tag alone cannot settle a class below InstanceUnit. An InstanceGuard carries the Unit
    // tag too, yet asked for as TestUnit it must give null.
    ExpectSameCast<TestUnit>(o, c.name);
    ExpectSameCast<StubObject>(o, c.name);
    ExpectSameCast<IGuardUnit>(o, c.name);
    ExpectSameCast<ISummonedUnit>(o, c.name);
    ExpectSameCast<ViewTrigger::ViewTriggerListener>(o, c.name);
    obj->Dispose();
  }
  // Null must come back as null on each route: a class with its own tag, a class below it, and an
  // interface. A cast that read the tag first would dereference null here.
  EXPECT_EQ(ZoneObjectCast<InstanceUnit>(nullptr), nullptr);
  EXPECT_EQ(ZoneObjectCast<InstanceGuard>(nullptr), nullptr);
  EXPECT_EQ(ZoneObjectCast<IGuardUnit>(nullptr), nullptr);
}

TEST(ZoneObjectKindTest, TheRegistryMirrorsUnitsAndSpellsOnlyAndForgetsThemByTag) {
  auto zone = MakeTestZone();
  InstanceZoneObjectMap& registry = zone->Registry();
  std::vector<InstanceZoneObject*> raw;
  // After the loop this holds the id of the last object added, the plain one, for the two lookups
  // below.
  uint32_t id = 0;
  for (const Case& c : Cases()) {
    Ref<InstanceZoneObject> obj = c.make(*zone);
    // The id is read after tryAdd because the plain object is made with id 0. The objects need
    // distinct ids, as the registry refuses one that is already filed.
    obj->tryAdd(0.0f, 0.0f, 0.0f);
    id = obj->ID();
    registry.AddObject(obj);  // the registry holds the only reference
    raw.push_back(obj.get());
  }
  // 12 objects less 9 units and 1 spell leaves the item and the plain object, which are filed in
  // the common list only.
  EXPECT_EQ(registry.ObjectsCount(), 12);
  EXPECT_EQ(registry.UnitsCount(), 9);
  EXPECT_EQ(registry.SpellsCount(), 1);
  for (int32_t i = 0; i < registry.Units().Count(); ++i)
    EXPECT_EQ(registry.Units()[i]->Kind(), ZoneObjectKind::Unit);
  // The id is known, but the object behind it is not a unit, so the typed lookup gives null
  // instead of a wrongly typed pointer.
  EXPECT_EQ(registry.GetObject<InstanceUnit>(id), nullptr);  // the plain object, added last
  EXPECT_EQ(registry.GetObject<StubObject>(id), raw.back());

  // Removal reads the kind before the registry lets go of the object.
  for (InstanceZoneObject* o : raw) {
    // Dispose comes first, so the kind must still be readable on a disposed object. Once
    // RemoveObject returns, the object may be gone, as the registry held its last reference, so
    // the raw pointer is not used again.
    o->Dispose();
    EXPECT_TRUE(registry.RemoveObject(*o));
  }
  EXPECT_EQ(registry.ObjectsCount(), 0);
  EXPECT_EQ(registry.UnitsCount(), 0);
  EXPECT_EQ(registry.SpellsCount(), 0);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
