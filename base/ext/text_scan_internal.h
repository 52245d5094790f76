#pragma once

// Text scanning shared by the extension helpers: white space, integer
// parsing with the system's rules, and splitting at separator characters.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace CommonLang::text_scan {

// True for the Unicode white-space characters (the set the platform's
// text trimming and splitting use).
bool IsWhiteSpace(char32_t c) noexcept;

// Returns `text` without leading and trailing white space.
std::string_view Trim(std::string_view text) noexcept;

// Parses a signed 32-bit decimal integer: ASCII blanks (tab, line feed,
// vertical tab, form feed, carriage return, space) around it, one leading
// '+' or '-', ASCII digits. False on anything else and on overflow.
bool TryParseInt32(std::string_view text, int32_t& out) noexcept;

// Splits `text` at every code point that `isSeparator` accepts; empty
// parts are dropped. The parts view `text`.
std::vector<std::string_view> SplitAny(std::string_view text,
                                       const std::function<bool(char32_t)>& isSeparator);

// Splits at any code point of `separators`; an empty set splits at
// `fallback` instead.
std::vector<std::string_view> SplitAnyOf(std::string_view text, std::string_view separators,
                                         char32_t fallback);

}  // namespace CommonLang::text_scan
