#pragma once

// TargetCamp: the camps the skill scripts name when they ask for units.
// The targeting rules themselves work with the engine's cast targets.

#include <cstdint>

#include "base/binding/type_builder.h"

namespace HalvoCommon {

enum class TargetCamp : uint8_t {
  All = 0,
  Ours = 1,
  Alliance = 2,
  Enemy = 3,
};
CL_ENUM_DECLARE(TargetCamp);

}  // namespace HalvoCommon
