#pragma once

// Base64 (the standard alphabet, with '=' padding) for the editor plug-in
// messages. Not for callers outside zone/editor.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CommonAI::Zone::ZoneEditor::detail {

std::string EncodeBase64(std::span<const uint8_t> bytes);
// Ignores spaces, tabs and line breaks. Throws FormatException when the
// rest is not whole groups of four alphabet characters, with at most two
// '=' and only at the end.
std::vector<uint8_t> DecodeBase64(std::string_view text);

}  // namespace CommonAI::Zone::ZoneEditor::detail
