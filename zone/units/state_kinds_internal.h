#pragma once

// Small questions the state classes ask of one another (what kind a
// requested state is) and the countdown pool their timers come from.
// Internal to the unit's state code.

#include "base/lang/numeric.h"
#include "base/time/time_pools.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance::StateKinds {

// Whether `s` is a T or derived from one.
template <class T>
bool Is(const InstanceUnit::State& s) {
  return dynamic_cast<const T*>(&s) != nullptr;
}

// A skill state whose template is a counter skill.
inline bool IsCounterSkill(const InstanceUnit::State& s) {
  const auto* skill = dynamic_cast<const InstanceUnit::StateSkill*>(&s);
  return skill != nullptr && skill->SkillData()->IsCounter;
}

// Seconds of a script or command as whole milliseconds, truncated.
inline int32_t SecondsToMS(float timeSEC) { return CommonLang::TruncToS32(timeSEC * 1000.0f); }

inline CommonLang::IntTimeExpirePool& Timers() { return CommonLang::IntTimeExpirePool::TimePool; }

// Whether (x, y) lies within `r` of the unit, by the unit's range test.
bool UnitIncludes(InstanceUnit& unit, float r, float x, float y);

}  // namespace CommonAI::Zone::Instance::StateKinds
