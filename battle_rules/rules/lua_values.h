#pragma once

// Script results read as the battle rules' numbers and flags. Every script
// caller converts through these, so a script's 2.5 means the same damage,
// id or count everywhere, and a script that answers something else (a
// text, a table, a function, an object) fails naming its function instead
// of counting as 0 or nil.

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "battle_rules/scenes/i_lua_state.h"

namespace HalvoCommon {

// A script result with no native form (a table, a function, a coroutine),
// carried as an object so that a conversion can refuse it by kind instead
// of reading it as nil.
class LuaScriptValue final : public CommonLang::Object {
 public:
  explicit LuaScriptValue(std::string kind) : mKind(std::move(kind)) {}
  // Lua's type name: "table", "function", "thread", "userdata".
  const std::string& Kind() const noexcept { return mKind; }

 private:
  std::string mKind;
};

// What a script value is, for error messages: "nil", "a boolean",
// "a number", "a text", "a table", "an object" ...
inline std::string LuaKindOf(const LuaValue& value) {
  if (IsNil(value)) return "nil";
  if (std::holds_alternative<bool>(value)) return "a boolean";
  if (std::holds_alternative<CommonLang::Str>(value)) return "a text";
  if (const auto* obj = std::get_if<CommonLang::Ref<CommonLang::Object>>(&value)) {
    if (const auto* script = dynamic_cast<const LuaScriptValue*>(obj->get())) return "a " + script->Kind();
    return "an object";
  }
  return "a number";
}

[[noreturn]] inline void ThrowLuaResult(const std::string& func, const LuaValue& value, const char* due) {
  throw CommonLang::InvalidCastException(func + " answered " + LuaKindOf(value) + " where " + due +
                                         " is due");
}

// Whole numbers as they are, script numbers rounded to the nearest integer
// with halves to even (the default rounding mode), nil 0, a boolean 1 or
// 0; anything else throws InvalidCastException naming `func`.
inline int32_t LuaToS32(const LuaValue& value, const std::string& func) {
  if (IsNil(value)) return 0;
  if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const auto* u = std::get_if<uint8_t>(&value)) return *u;
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  if (const auto* l = std::get_if<int64_t>(&value)) return static_cast<int32_t>(static_cast<uint32_t>(*l));
  if (const auto* d = std::get_if<double>(&value)) return CommonLang::TruncToS32(std::nearbyint(*d));
  ThrowLuaResult(func, value, "a number");
}

// nil gives `nilValue`, a boolean is itself, a number is true unless 0;
// anything else throws InvalidCastException naming `func`.
inline bool LuaToBool(const LuaValue& value, bool nilValue, const std::string& func) {
  if (IsNil(value)) return nilValue;
  if (const auto* b = std::get_if<bool>(&value)) return *b;
  if (std::holds_alternative<CommonLang::Str>(value) ||
      std::holds_alternative<CommonLang::Ref<CommonLang::Object>>(value))
    ThrowLuaResult(func, value, "a boolean");
  return LuaToS32(value, func) != 0;
}

// A script's yes-or-no answer: nil is no, a boolean as it is; anything else
// (a number included) throws InvalidCastException naming `func`.
inline bool LuaToCheckedBool(const LuaValue& value, const std::string& func) {
  if (IsNil(value)) return false;
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  ThrowLuaResult(func, value, "a boolean");
}
// The same, for checks made every frame: `nameOf()` spells the function's
// name only when the result is wrong.
template <class NameOf>
  requires std::is_invocable_r_v<std::string, NameOf>
inline bool LuaToCheckedBool(const LuaValue& value, NameOf&& nameOf) {
  if (IsNil(value)) return false;
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  ThrowLuaResult(nameOf(), value, "a boolean");
}

}  // namespace HalvoCommon
