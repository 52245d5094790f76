#pragma once

// ScriptedUnit: one unit in a test zone and the collection that runs its
// scripts; EmptyScript makes a script with nothing in its lists. Make a
// ScriptedUnit inside a FormulaScope, as every kit zone.

#include <cstdint>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone/data/unit_event.h"
#include "zone/tests/kit/kit.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/unit_event_trigger_collection.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::testing {

inline CommonLang::Ref<UnitEvent> EmptyScript(const char* name, bool active = true,
                                              int32_t delayMS = 0) {
  auto e = CommonLang::New<UnitEvent>();
  e->Name = CommonLang::Str(name);
  e->Active = active;
  e->DelayTimeMS = delayMS;
  e->Triggers->Datas->Clear();
  e->Conditions->Datas->Clear();
  e->Actions->Datas->Clear();
  return e;
}

struct ScriptedUnit {
  ScriptedUnit() {
    zone = CommonLang::New<TestZone>();
    unit = zone->AddUnit(UnitBuilder(1).HP(100).Build(), "u", 1, 10, 10);
    group = CommonLang::New<ZoneEditor::EventTrigger::UnitEventTriggerCollection>(*unit);
  }
  ~ScriptedUnit() {
    group->Dispose();
    zone->Dispose();
  }
  ScriptedUnit(const ScriptedUnit&) = delete;
  ScriptedUnit& operator=(const ScriptedUnit&) = delete;

  // Binds `scripts` to the unit; the first one's adapter.
  ZoneEditor::EventTrigger::EventTriggerAdapter& Bind(
      const std::vector<CommonLang::Ref<UnitEvent>>& scripts) {
    auto list = CommonLang::New<CommonLang::List<CommonLang::Ref<UnitEvent>>>();
    for (const auto& s : scripts) list->Add(s);
    group->Bind(list);
    return *group->GetEditEvent(scripts.front()->Name);
  }

  CommonLang::Ref<TestZone> zone;
  Instance::InstanceUnit* unit = nullptr;
  CommonLang::Ref<ZoneEditor::EventTrigger::UnitEventTriggerCollection> group;
};

}  // namespace CommonAI::Zone::testing
