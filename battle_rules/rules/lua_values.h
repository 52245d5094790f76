#pragma once

// Script results read as the battle rules' numbers and flags. Every script
// caller converts through these, so a script's 2.5 means the same damage,
// id or count everywhere.

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "battle_rules/scenes/i_lua_state.h"

namespace HalvoCommon {

// Whole numbers as they are, script numbers rounded to the nearest integer
// with halves to even (the default rounding mode), nil 0, a boolean 1 or 0.
inline int32_t LuaToS32(const LuaValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const auto* u = std::get_if<uint8_t>(&value)) return *u;
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  if (const auto* l = std::get_if<int64_t>(&value)) return static_cast<int32_t>(static_cast<uint32_t>(*l));
  if (const auto* d = std::get_if<double>(&value)) return CommonLang::TruncToS32(std::nearbyint(*d));
  return 0;
}

// nil gives `nilValue`; texts and objects are true; a number is true
// unless 0.
inline bool LuaToBool(const LuaValue& value, bool nilValue) {
  if (IsNil(value)) return nilValue;
  if (const auto* b = std::get_if<bool>(&value)) return *b;
  if (std::holds_alternative<CommonLang::Str>(value) ||
      std::holds_alternative<CommonLang::Ref<CommonLang::Object>>(value))
    return true;
  return LuaToS32(value) != 0;
}

// A script's yes-or-no answer: nil is no, a boolean as it is; anything else
// throws InvalidCastException naming `func`.
inline bool LuaToCheckedBool(const LuaValue& value, const std::string& func) {
  if (IsNil(value)) return false;
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  throw CommonLang::InvalidCastException(func + " answered a value that is not a boolean");
}

}  // namespace HalvoCommon
