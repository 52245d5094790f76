#pragma once

// FishingAroundPoint: a fishing point with the logic cell where a fisherman
// is to stand by it.

#include <cstdint>

#include "base/lang/object.h"

class FishingAroundPoint : public CommonLang::Object {
 public:
  int32_t fishingMapGrid = 0;
  int32_t fishingLogicGrid = 0;  // not filled by the home's picks
  int32_t targetLogicGrid = 0;
};
