/*
 * Turns byte or bit counts into KB and MB texts; the integer divisions truncate, and only the
 * 64-bit ToKB shows a fraction.
 */
#include "base/ext/number_ext.h"

#include <string>

#include "base/lang/composite_format.h"

namespace CommonLang {

Str NumberExt::ToKB(int32_t num, bool isBit) {
  if (num < 0) return Str::Empty();
  const int32_t n = isBit ? num / 8 : num;
  return Str(std::to_string(n / 1024) + "KB");
}

Str NumberExt::ToKB(int64_t num, bool isBit) {
  if (num < 0) return Str::Empty();
  const int64_t n = isBit ? num / 8 : num;
  // A float holds 24 significant bits, so counts above 16777216 may be rounded here.
  const float kb = static_cast<float>(n) * 0.0009765625f;
  return Str(FormatOf("{0:F5}KB", kb));
}

Str NumberExt::ToMB(int32_t num, bool isBit) {
  if (num < 0) return Str::Empty();
  const int32_t n = isBit ? num / 8 : num;
  return Str(std::to_string(n / 1048576) + "MB");
}

Str NumberExt::ToMB(int64_t num, bool isBit) {
  if (num < 0) return Str::Empty();
  // 20000000 bits become 2500000 bytes, which give "2MB".
  const int64_t n = isBit ? num / 8 : num;
  return Str(std::to_string(n / 1048576) + "MB");
}

}  // namespace CommonLang
