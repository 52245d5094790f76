#pragma once

// HalvoConfigProp: the game's global battle constants, the engine's
// extended configuration. The editor data's "config_ext" fills it; fields
// it does not name keep these defaults. Rates are parts per ten thousand.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/array.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/properties.h"

namespace HalvoCommon {

class HalvoConfigProp : public CommonLang::Object, public CommonAI::Zone::ICommonConfig {
  CL_REFLECT(HalvoConfigProp)
  HalvoConfigProp();

  // The logic version; report verification relies on it matching.
  CommonLang::Str Version = "1.0.0";
  // Whether units use their script functions.
  bool IsUseLua = true;
  int32_t MinDamRate = 1000;
  int32_t MaxDamRate = 20000;
  int32_t BaseCritEffect = 20000;
  int32_t MinCritEffect = 12500;
  int32_t MaxCritEffect = 27500;
  int32_t MinCurerEffect = 5000;
  int32_t MaxCurerEffect = 15000;
  int32_t MinCuredEffect = 0;
  int32_t MaxCuredEffect = 15000;
  int32_t MinBuffTimeEffect = 3000;
  int32_t MaxBuffTimeEffect = 15000;
  // The share of maximum HP a hit must reach to keep its damage flag in
  // the block test.
  int32_t MinBlockPer = 2000;
  // The fear walk: largest offsets of a flight point, and the distance
  // below which a new one is chosen.
  float MaxOffsetX = 1.0f;
  float MaxOffsetY = 2.0f;
  float MinDis = 0.3f;
  int32_t KillAddMP = 200;
  // Move speed towards the next stage.
  float GotoNextSpeed = 13.0f;
  // Dodge-against-hit interval bounds and each interval's coefficient.
  CommonLang::Ref<CommonLang::Array<int32_t>> DodgeSide;
  CommonLang::Ref<CommonLang::Array<int32_t>> DodgeRate;
};

}  // namespace HalvoCommon
