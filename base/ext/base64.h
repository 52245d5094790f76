#pragma once

// Base64: RFC 4648's standard alphabet with '=' padding, no line breaks.
//
// Two readings of a text: Lenient skips blanks (space, tab, line breaks)
// and drops the bits under the padding, as editor tools write it;
// Canonical takes only what EncodeBase64 writes (whole groups of four,
// '=' only as the last one or two characters, zero bits under them).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CommonLang {

std::string EncodeBase64(std::span<const uint8_t> bytes);

enum class Base64Form { Lenient, Canonical };

// Throws FormatException whose message names the first fault ("its length
// 5 is not a multiple of 4", "character 3 is outside the alphabet", ...).
std::vector<uint8_t> DecodeBase64(std::string_view text, Base64Form form);

}  // namespace CommonLang
