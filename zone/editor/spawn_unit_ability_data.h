#pragma once

// SpawnUnitAbilityData: a region that spawns units in waves: which units
// (with level and chance), when, how many per wave and in all, for which
// force, with which names, from which way point, with which effect and in
// which formation. The spawn trigger of the zone reads these settings.

#include <cstdint>

#include "base/lang/list.h"
#include "zone/data/launch_effect.h"
#include "zone/data/team_formation.h"
#include "zone/editor/ability_data.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::List;

class SpawnUnitAbilityData : public RegionAbilityData {
  CL_REFLECT(SpawnUnitAbilityData)

  // One candidate unit: spawned at UnitLevel with a chance of Percent
  // percent when its turn comes.
  class SpawnUnit : public CommonLang::Object, public CommonLang::IExternalizable {
    CL_REFLECT(SpawnUnit)
    int32_t UnitTemplateID = 0;
    int32_t UnitLevel = 0;
    float Percent = 100.0f;

    // The template id in decimal.
    Str ToString() const override;
    void WriteExternal(IOutputStream& output) override;
    void ReadExternal(IInputStream& input) override;
  };

  Ref<List<Ref<SpawnUnit>>> UnitTemplates = CommonLang::New<List<Ref<SpawnUnit>>>();
  // The older form: ids spawned at UnitLevel with a chance of 100.
  Ref<List<int32_t>> UnitTemplatesID = CommonLang::New<List<int32_t>>();
  int32_t UnitLevel = 0;
  int32_t StartTimeDelayMS = 0;
  int32_t IntervalMS = 5000;
  int32_t OnceCount = 5;
  int32_t TotalLimit = 0;  // 0: no limit
  int32_t AliveLimit = 0;  // 0: no limit
  bool WithoutAlive = false;
  uint8_t Force = 0;
  Str UnitTag;
  Str UnitName;
  bool ResetOnWithoutAlive = false;
  Str StartPointName;
  int32_t StartPathHoldMinTimeMS = 0;
  int32_t StartPathHoldMaxTimeMS = 0;
  // Only values of 0 or more count.
  float StartDirection = -1.0f;
  Ref<LaunchEffect> SpawnEffect;
  Ref<TeamFormation> TFormation;

  // "怪物刷新点: " + the number of candidates of both forms + "种类型".
  Str ToString() const override;
  // After Name, in this order (not the field order): UnitTemplates,
  // UnitTemplatesID, UnitLevel .. WithoutAlive, Force, UnitName, UnitTag,
  // StartPointName, the hold times, StartDirection, SpawnEffect,
  // TFormation, ResetOnWithoutAlive.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
