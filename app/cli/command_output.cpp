/*
 * Collects a command's text lines, JSON object and failure reason and writes one of the two forms
 * at the end. JSON goes through a recursive escape first, so bytes that are not UTF-8 stay
 * readable instead of breaking the dump.
 */
#include "app/cli/command_output.h"

#include <ostream>

#include "app/cli/data_folder.h"

namespace tolvane {

namespace {

// The length of the valid UTF-8 sequence at `i`, or 0 (no overlongs, no
// surrogates, nothing past U+10FFFF).
size_t SequenceAt(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return 1;
  size_t n;
  // Bounds of the second byte. Four lead bytes narrow them: E0 and F0 to shut out overlong forms,
  // ED surrogates, F4 values past the last code point.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and the check keeps the reads below
  // inside it.
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

// Each bad byte becomes four characters, a backslash, x and two hex digits; scanning resumes at
// the next byte. Backslashes already in the text are not doubled.
std::string EscapeInvalidUtf8(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = SequenceAt(text, i);
    if (n == 0) {
      const auto b = static_cast<unsigned char>(text[i]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

nlohmann::json EscapedJson(const nlohmann::json& value) {
  if (value.is_string()) return EscapeInvalidUtf8(value.get_ref<const std::string&>());
  if (value.is_array()) {
    auto out = nlohmann::json::array();
    for (const auto& item : value) out.push_back(EscapedJson(item));
    return out;
  }
  if (value.is_object()) {
    auto out = nlohmann::json::object();
    // Keys are escaped too, because the dump checks them like values.
    for (const auto& [key, item] : value.items()) out[EscapeInvalidUtf8(key)] = EscapedJson(item);
    return out;
  }
  return value;
}

void CommandOutput::Fail(std::string reason) {
  // The first reason wins; later calls change nothing.
  if (mFailReason.empty()) mFailReason = std::move(reason);
}

void CommandOutput::Write(std::ostream& out) const {
  if (mJson) {
    // Works on an escaped copy, so writing leaves the collected object unchanged and "error"
    // appears only in the output.
    nlohmann::json object = EscapedJson(mObject);
    if (!mFailReason.empty()) object["error"] = EscapeInvalidUtf8(mFailReason);
    // Escaped above; the handler only guards against what slipped through.
    out << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return;
  }
  // Text is read by people: bundled paths show from the checkout.
  for (const auto& line : mLines) out << ShownText(line) << '\n';
}

}  // namespace tolvane
