#pragma once

// SafeParse: texts to numbers, bools and enum values without raising. Each
// operation returns true with the parsed value in `result`, or false with
// `defaultValue` in `result` after writing one error line to the engine log
// ("Failed to ParseToInt: <text>" and alike). A null text, an empty or
// malformed one and a number outside the result type all fail.
//
// Numbers and bools are read in the system's one (invariant) notation:
// ASCII blanks around the text, one leading sign, decimal digits;
// floats may also have ',' between integer digits, a decimal point, an
// exponent, NaN or Infinity; bools are "True" or "False" in any letter
// case. Enum values need the enum's description (CL_ENUM): member names,
// names joined by ',' (or-ed), or a decimal number, which is taken even
// when no member has it.
//
// Threading: every member may be called from any thread.

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "base/lang/str.h"

namespace CommonLang {
class TypeMeta;
}

namespace CommonComponent {

namespace detail {
// Writes "<prefix><text>" as an error entry of the engine log.
void LogSafeParseFailure(const char* prefix, const CommonLang::Str& text);
// The raw value (sign-extended) of `value` read as a value of the enum
// `type`; false when it does not parse.
bool TryParseEnumValue(const CommonLang::Str& value, bool ignoreCase,
                       const CommonLang::TypeMeta& type, int64_t& raw);

template <class T>
concept DescribedEnum = std::is_enum_v<T> && requires(T* p) {
  { ClTypeOf(p) } -> std::same_as<const CommonLang::TypeMeta&>;
};
}  // namespace detail

class SafeParse {
 public:
  SafeParse() = delete;

  static bool ParseToInt(const CommonLang::Str& s, int32_t defaultValue, int32_t& result);
  static bool ParseToUint(const CommonLang::Str& s, uint32_t defaultValue, uint32_t& result);
  static bool ParseToInt64(const CommonLang::Str& s, int64_t defaultValue, int64_t& result);
  static bool ParseToUint64(const CommonLang::Str& s, uint64_t defaultValue, uint64_t& result);
  static bool ParseToFloat(const CommonLang::Str& s, float defaultValue, float& result);
  static bool ParseToBool(const CommonLang::Str& s, bool defaultValue, bool& result);

  // Letter case of member names is ignored iff `ingoreCase`. A number
  // outside the enum's underlying type fails.
  template <detail::DescribedEnum T>
  static bool ParseToEnum(const CommonLang::Str& value, bool ingoreCase, T defaultValue,
                          T& result) {
    int64_t raw = 0;
    if (detail::TryParseEnumValue(value, ingoreCase, ClTypeOf(static_cast<T*>(nullptr)), raw)) {
      result = static_cast<T>(raw);
      return true;
    }
    result = defaultValue;
    detail::LogSafeParseFailure("Failed to ParseToEnum: ", value);
    return false;
  }
};

}  // namespace CommonComponent
