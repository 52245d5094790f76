#pragma once

// Battle lengths and coordinates compared or stored in ten-thousandths:
// v × 10000 + 0.5 in single precision, truncated toward zero (an infinite
// value gives -2147483648). Every battle kind uses this one rounding, so
// ties break alike wherever a distance decides.

#include <cstdint>

#include "base/lang/numeric.h"

namespace HalvoCommon {

inline int32_t ToTenThousandths(float v) {
  return CommonLang::TruncToS32(static_cast<double>(v * 10000.0f + 0.5f));
}

}  // namespace HalvoCommon
