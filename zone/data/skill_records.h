#pragma once

// Small serial-numbered records of skills: LaunchSkill grants a skill to a
// unit; EnergyProp changes a unit's energy.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone/data/isn_data.h"

namespace CommonAI::Zone {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class LaunchSkill : public ISNData {
  CL_REFLECT(LaunchSkill)
  LaunchSkill() = default;
  explicit LaunchSkill(int32_t skillID) : SkillID(skillID) {}

  int32_t SkillID = 0;
  // Launch weight; no engine code reads it.
  int32_t Priority = 0;
  // The unit's own AI may launch it.
  bool AutoLaunch = true;

  Ref<LaunchSkill> CloneLaunchSkill() const;
  static Ref<List<Ref<LaunchSkill>>> CloneList(const Ref<List<Ref<LaunchSkill>>>& list);
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The binary form carries the serial number only: both values travel in the
// XML form alone, and a record read from bytes changes nothing.
class EnergyProp : public ISNData {
  CL_REFLECT(EnergyProp)
  int32_t EnergyValue = 0;
  int32_t EnergyPercent = 0;

  // Both values; the copy keeps the new serial its constructor drew.
  Ref<EnergyProp> CloneEnergyProp() const;
};

}  // namespace CommonAI::Zone
