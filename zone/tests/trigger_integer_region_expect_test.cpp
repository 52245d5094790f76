// RegionExpectUnitCount: a condition run per unit inside a region, inside
// a running script only, on a copy of the firing's arguments.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "zone/editor/region_data.h"
#include "zone/editor/zone_event.h"
#include "zone/instance/zone_region.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/probe_unit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceFlag;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Instance::ZoneRegion;
using testing::KitFactoryScope;
using testing::ProbeUnit;
using testing::TestZone;
using testing::UnitBuilder;
using GivenFlag = testing::Given<FlagValue>;
using PlainAdapter = testing::ValueAdapter;

// A running script of the zone, without a bound unit.
class RegionScript : public EventTriggerAdapter {
 public:
  // The base gets a fresh ZoneEvent and a null second argument; the zone is reached through the
  // ZoneAPI override, which hands out the pointer stored here.
  explicit RegionScript(InstanceZone* zone)
      : EventTriggerAdapter(New<ZoneEvent>(), nullptr), mZone(zone) {}
  InstanceZone* ZoneAPI() const override { return mZone; }
  InstanceUnit* UnitAPI() const override { return nullptr; }

 private:
  // Borrowed, not owned: the zone must outlive the script. That holds here because the tests keep
  // their scripts as locals while the fixture keeps the zone.
  InstanceZone* mZone;
};

// Holds for iterating units of force 1; records the iterating unit and
// the arguments object of every call.
class IteratingOfForce1 : public BooleanValue {
 public:
  // Records before it tests, so units that fail the force check, or a null iterating unit, are
  // logged as well. The null check has to come before the call to Force().
  bool GetValue(IEditorValueAdapter&, const EventArguments& a) override {
    seen.push_back(a.IteratingUnit.get());
    argsSeen.push_back(&a);
    return a.IteratingUnit != nullptr && a.IteratingUnit->Force() == 1;
  }
  std::vector<InstanceUnit*> seen;
  // Addresses for comparison only. The objects may be gone once the evaluation has returned, so do
  // not dereference them later.
  std::vector<const EventArguments*> argsSeen;
};

class IntegerValuesRegionExpect : public ::testing::Test {
 protected:
  IntegerValuesRegionExpect() {
    // The hook is set before the zone is built, so that units added through Add are ProbeUnits.
    rules.factory->makeUnit = [](InstanceZone& z, const Ref<UnitInfo>& info, const Str& name,
                                 uint8_t force, int32_t level) -> Ref<InstanceUnit> {
      return InstanceUnit::Create<ProbeUnit>(z, info, name, force, level);
    };
    zone = New<TestZone>();
    RegionData d;
    d.X = 50;
    d.Y = 50;
    d.W = 20;
    region = New<ZoneRegion>(*zone, d);
  }
  ~IntegerValuesRegionExpect() override { zone->Dispose(); }

  InstanceUnit* Add(uint8_t force, float x, float y) {
    return zone->AddUnit(UnitBuilder(1).HP(100), Str("u"), force, x, y);
  }

  // Members are destroyed in reverse order, so the factory rules, declared first, outlive the
  // region and the zone.
  KitFactoryScope rules;
  Ref<TestZone> zone;
  Ref<ZoneRegion> region;
};

TEST_F(IntegerValuesRegionExpect, CountsTheUnitsInsideThatPassOnACopyOfTheArguments) {
  InstanceUnit* a = Add(1, 50, 50);
  InstanceUnit* b = Add(2, 52, 50);
  InstanceUnit* c = Add(1, 48, 50);
  Add(1, 80, 50);  // outside
  auto script = New<RegionScript>(zone.get());
  EventArguments args;
  // Stands far from the region and has force 3, so it would show up in the recorded units if the
  // caller's own iterating unit were passed on.
  InstanceUnit* outer = Add(3, 0, 0);
  args.IteratingUnit = CommonLang::RefOf(outer);

  IntegerValue::RegionExpectUnitCount count;
  auto condition = New<IteratingOfForce1>();
  count.Region = New<GivenFlag>(region);
  count.Condition = condition;
  // Units a and c pass. Unit b is inside but has force 2, and the unit at x = 80 has force 1 but
  // is outside, so both filters are needed to reach 2.
  EXPECT_EQ(count.GetValue(*script, args), 2);
  // Each unit inside once, in the order the region lists them.
  const auto inside = region->getObjectsInRegion<InstanceUnit>();
  EXPECT_EQ(condition->seen, std::vector<InstanceUnit*>(inside->begin(), inside->end()));
  // The check above compares against the region's own list and would also pass if both were empty;
  // this one pins the members to a, b and c.
  EXPECT_EQ(std::set<InstanceUnit*>(condition->seen.begin(), condition->seen.end()),
            (std::set<InstanceUnit*>{a, b, c}));
  for (const EventArguments* seen : condition->argsSeen) EXPECT_NE(seen, &args);
  // The loop changes the iterating unit in its copy, so the caller still sees the one it set.
  EXPECT_EQ(args.IteratingUnit.get(), outer);
}

TEST_F(IntegerValuesRegionExpect, DefaultConditionAsksWhetherTheTriggeringUnitLives) {
  InstanceUnit* a = Add(1, 50, 50);
  Add(2, 52, 50);
  auto script = New<RegionScript>(zone.get());
  IntegerValue::RegionExpectUnitCount count;
  count.Region = New<GivenFlag>(region);
  EXPECT_EQ(count.ToString().str(), "遍历区域(given)内满足(单位(触发的单位)活着)的单位数量");
  // The default tests the triggering unit, not the one being visited.
  EXPECT_EQ(count.GetValue(*script, EventArguments()), 0);
  EventArguments args;
  args.TriggingUnit = CommonLang::RefOf(a);
  // The living unit a makes the condition true on both visits, so the force 2 unit counts too.
  EXPECT_EQ(count.GetValue(*script, args), 2);
}

TEST_F(IntegerValuesRegionExpect, OutsideAScriptOrWithoutARegionGivesZero) {
  Add(1, 50, 50);
  EventArguments args;
  IntegerValue::RegionExpectUnitCount count;
  auto flag = New<GivenFlag>(region);
  auto condition = New<IteratingOfForce1>();
  count.Region = flag;
  count.Condition = condition;

  // Knows the zone but is not an EventTriggerAdapter, which is enough to end the evaluation before
  // the region expression is touched.
  PlainAdapter plain(zone.get());
  EXPECT_EQ(count.GetValue(plain, args), 0);
  EXPECT_EQ(flag->evaluations, 0);  // nothing is evaluated
  EXPECT_TRUE(condition->seen.empty());

  auto script = New<RegionScript>(zone.get());
  flag->value = nullptr;
  EXPECT_EQ(count.GetValue(*script, args), 0);
  // The count runs on from the plain call, which added nothing, so 1 means the region was
  // evaluated once and came back null.
  EXPECT_EQ(flag->evaluations, 1);
  EXPECT_TRUE(condition->seen.empty());
  EXPECT_EQ(args.IteratingUnit, nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
