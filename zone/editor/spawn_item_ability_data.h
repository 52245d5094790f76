#pragma once

// SpawnItemAbilityData: a region that spawns items in waves: which items
// (with chance), when, how many per wave and in all, for which force and
// with which names and effect.

#include <cstdint>

#include "base/lang/list.h"
#include "zone/data/launch_effect.h"
#include "zone/editor/ability_data.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::List;

class SpawnItemAbilityData : public RegionAbilityData {
  CL_REFLECT(SpawnItemAbilityData)

  // One candidate item, spawned with a chance of Percent percent.
  class SpawnItem : public CommonLang::Object, public CommonLang::IExternalizable {
    CL_REFLECT(SpawnItem)
    int32_t ItemTemplateID = 0;
    float Percent = 100.0f;

    // The template id in decimal.
    Str ToString() const override;
    void WriteExternal(IOutputStream& output) override;
    void ReadExternal(IInputStream& input) override;
  };

  Ref<List<Ref<SpawnItem>>> ItemTemplates = CommonLang::New<List<Ref<SpawnItem>>>();
  int32_t StartTimeDelayMS = 0;
  int32_t IntervalMS = 5000;
  int32_t OnceCount = 5;
  int32_t TotalLimit = 0;
  int32_t AliveLimit = 0;
  bool WithoutAlive = false;
  uint8_t Force = 0;
  Str UnitTag;
  Str UnitName;
  Ref<LaunchEffect> SpawnEffect;
  float StartDirection = -1.0f;

  // "物品刷新点: " + the number of candidates + "种类型".
  Str ToString() const override;
  // After Name: ItemTemplates, StartTimeDelayMS .. AliveLimit, WithoutAlive,
  // Force, UnitName, UnitTag (names in this order), SpawnEffect,
  // StartDirection.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
