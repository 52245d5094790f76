#pragma once

// HalvoSyncUnitInfo: the game's visible data of a unit, carried in the
// engine's unit snapshots (and so in battle replays): its formation slot,
// what kind of unit it is, and its level, quality and stars.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "zone/messages/sync_records.h"

namespace HalvoCommon {

class HalvoSyncUnitInfo : public CommonLang::Object, public CommonAI::Zone::IUnitVisibleData {
  CL_REFLECT(HalvoSyncUnitInfo)
  HalvoSyncUnitInfo() = default;
  explicit HalvoSyncUnitInfo(int32_t formationIndex) : index(formationIndex) {}

  int32_t index = 0;  // formation slot
  bool IsSummon = false;
  bool IsPet = false;
  bool IsTrigger = false;
  int32_t Level = 0;
  int32_t Quality = 0;
  int32_t StarLevel = 0;

  // Level, Quality and StarLevel travel as signed var-ints.
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
