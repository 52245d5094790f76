#pragma once

// AppendLogValue: appends the text of one logged value to a line. Texts go
// in as they are, integers in decimal, floating values in their shortest
// round-trip form, bools as "True"/"False", pointers as what they point
// to, other types through their ToString(). A missing value (a null
// pointer, a null Str) appends nothing and returns false.

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/lang/str.h"

namespace GameUtils {

template <class V>
bool AppendLogValue(std::string& out, const V& v) {
  using D = std::decay_t<V>;
  if constexpr (std::is_array_v<V>) {
    out += std::string_view(v);
  } else if constexpr (std::is_same_v<D, bool>) {
    out += v ? "True" : "False";
  } else if constexpr (std::is_same_v<D, char>) {
    out += v;
  } else if constexpr (std::is_integral_v<D>) {
    out += std::to_string(v);
  } else if constexpr (std::is_floating_point_v<D>) {
    char digits[64];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    if (v == nullptr) return false;
    out += v;
  } else if constexpr (std::is_same_v<D, CommonLang::Str>) {
    if (v.IsNull()) return false;
    out += v.view();
  } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
    out += std::string_view(v);
  } else if constexpr (requires {
                         v == nullptr;
                         *v;
                       }) {
    if (v == nullptr) return false;
    return AppendLogValue(out, *v);
  } else {
    static_assert(
        requires { v.ToString(); }, "no text for this value type");
    return AppendLogValue(out, v.ToString());
  }
  return true;
}

}  // namespace GameUtils
