#include "game_utils/safe_parse.h"

#include <string>
#include <string_view>

#include "base/binding/convert.h"
#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"

namespace CommonComponent {
namespace {

// Stores the T that `s` denotes in `result`, or, for a null, malformed or
// out-of-range text, `defaultValue` after logging `failurePrefix` + `s`.
template <class T>
bool SafeParseOrDefault(const CommonLang::Str& s, T defaultValue, T& result,
                        const char* failurePrefix) {
  if (!s.IsNull()) {
    try {
      result =
          CommonLang::DynCast<T>(CommonLang::PrimitiveFromText(s.view(), CommonLang::TypeOf<T>()));
      return true;
    } catch (const CommonLang::Exception&) {
      // falls through to the default
    }
  }
  result = defaultValue;
  detail::LogSafeParseFailure(failurePrefix, s);
  return false;
}

// True when the enum text is a number (its first non-blank character is a
// digit or a sign), which the enum's underlying type must hold.
bool SafeParseIsEnumNumber(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string_view::npos) return false;
  const char c = text[first];
  return (c >= '0' && c <= '9') || c == '-' || c == '+';
}

}  // namespace

bool detail::TryParseEnumValue(const CommonLang::Str& value, bool ignoreCase,
                               const CommonLang::TypeMeta& type, int64_t& raw) {
  if (value.IsNull()) return false;
  try {
    // The underlying integer carries the range check the enum parse lacks
    // (it would fit a wider number into the type).
    const CommonLang::Dyn parsed =
        SafeParseIsEnumNumber(value.view())
            ? CommonLang::PrimitiveFromText(value.view(), *type.UnderlyingType())
            : type.ParseEnum(value.view(), ignoreCase);
    raw = parsed.Signed();
    return true;
  } catch (const CommonLang::Exception&) {
    return false;  // unmatched name, malformed or out-of-range number
  }
}

void detail::LogSafeParseFailure(const char* prefix, const CommonLang::Str& text) {
  Platform::Engine::EngineLog::Error(std::string(prefix) + text.str());
}

bool SafeParse::ParseToInt(const CommonLang::Str& s, int32_t defaultValue, int32_t& result) {
  return SafeParseOrDefault(s, defaultValue, result, "Failed to ParseToInt: ");
}

bool SafeParse::ParseToUint(const CommonLang::Str& s, uint32_t defaultValue, uint32_t& result) {
  return SafeParseOrDefault(s, defaultValue, result, "Failed to ParseToUint: ");
}

bool SafeParse::ParseToInt64(const CommonLang::Str& s, int64_t defaultValue, int64_t& result) {
  return SafeParseOrDefault(s, defaultValue, result, "Failed to ParseToInt64: ");
}

bool SafeParse::ParseToUint64(const CommonLang::Str& s, uint64_t defaultValue, uint64_t& result) {
  return SafeParseOrDefault(s, defaultValue, result, "Failed to ParseToUint64: ");
}

bool SafeParse::ParseToFloat(const CommonLang::Str& s, float defaultValue, float& result) {
  return SafeParseOrDefault(s, defaultValue, result, "Failed to ParseToFloat: ");
}

bool SafeParse::ParseToBool(const CommonLang::Str& s, bool defaultValue, bool& result) {
  return SafeParseOrDefault(s, defaultValue, result, "Failed to ParseToBool: ");
}

}  // namespace CommonComponent
