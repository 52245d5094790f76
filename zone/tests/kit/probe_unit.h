#pragma once

// ProbeUnit: a plain unit whose silence a test sets and whose state slots
// it can read or fill directly.
//
//   auto* u = zone->AddUnitAs<ProbeUnit>(UnitBuilder(1).HP(100), "u", 1, 10, 10);
//   u->Enter(New<InstanceUnit::StateIdle>(*u));

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::testing {

class ProbeUnit : public Instance::InstanceUnit {
 public:
  ProbeUnit(CreateKey key, Instance::InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
            const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}

  bool IsSilent() const override { return silent; }
  State* Current() const { return current_state.get(); }
  State* Next() const { return next_state.get(); }
  // Makes `s` the started current state without a request.
  void Enter(const CommonLang::Ref<State>& s) {
    next_state = nullptr;
    current_state = s;
    s->start();
  }
  bool silent = false;
};

}  // namespace CommonAI::Zone::testing
