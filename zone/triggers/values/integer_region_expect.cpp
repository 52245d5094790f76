// RegionExpectUnitCount: the one integer kind that runs a condition per
// unit, so it needs the running script and a scratch list.
#include <fmt/format.h>

#include "base/binding/desc_attributes.h"
#include "base/pools/list_object_pool.h"
#include "zone/instance/zone_region.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::ListObjectPool;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceUnit;
using Instance::ZoneRegion;

CL_TYPE(IntegerValue::RegionExpectUnitCount,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+RegionExpectUnitCount", IntegerValue) {
  t.Attr<DescAttribute>("遍历区域内满足条件单位数量", "区域");
  CL_FIELDS(t, Region, Condition);
}

IntegerValue::RegionExpectUnitCount::RegionExpectUnitCount()
    : Region(New<FlagValue::EditorRegion>()), Condition(New<BooleanValue::UnitIsAlived>()) {}

// Counts the units in the region for which Condition holds. With three units and a condition true
// for two of them, the result is 2.
int32_t IntegerValue::RegionExpectUnitCount::GetValue(IEditorValueAdapter& adapter,
                                                      const EventArguments& args) {
  // Under any other adapter the result is 0, and neither Region nor Condition is evaluated.
  if (dynamic_cast<EventTriggerAdapter*>(&adapter) == nullptr) return 0;
  // A null flag and a flag that is not a region both come out of the cast as null.
  const Ref<ZoneRegion> region =
      std::dynamic_pointer_cast<ZoneRegion>(Eval(Region, adapter, args, "Region"));
  if (region == nullptr) return 0;

  auto inside = ListObjectPool<InstanceUnit*>::AllocAutoRelease();
  region->getObjectsInRegion<InstanceUnit>(*inside);
  // Held while the condition runs, in case it removes a unit.
  auto units = ListObjectPool<Ref<InstanceUnit>>::AllocAutoRelease();
  // All references are taken before the first condition runs; taking them inside the loop below
  // would be too late for a unit removed by an earlier pass. The list is also a snapshot, so units
  // entering meanwhile are not tested.
  for (InstanceUnit* u : *inside) units->Add(CommonLang::RefOf(u));

  // The caller's arguments are const and may belong to an outer loop, so the iterating unit is set
  // on a clone.
  const Ref<EventArguments> each = args.Clone();
  int32_t count = 0;
  for (const Ref<InstanceUnit>& u : *units) {
    each->IteratingUnit = u;
    const bool held = Eval(Condition, adapter, *each, "Condition");
    // Cleared after each test, so the clone does not keep pointing at a unit whose turn is over.
    each->IteratingUnit = nullptr;
    if (held) ++count;
  }
  return count;
}

Str IntegerValue::RegionExpectUnitCount::ToString() const {
  return Str(
      fmt::format("遍历区域({0})内满足({1})的单位数量", Text(Region).str(), Text(Condition).str()));
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
