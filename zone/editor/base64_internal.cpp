#include "zone/editor/base64_internal.h"

#include "base/lang/exceptions.h"

namespace CommonAI::Zone::ZoneEditor::detail {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

[[noreturn]] void ThrowMalformed() {
  throw CommonLang::FormatException(
      "The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
      "two padding "
      "characters, or an illegal character among the padding characters.");
}

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::vector<uint8_t> DecodeBase64(std::string_view text) {
  std::string chars;
  chars.reserve(text.size());
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') chars += c;
  if (chars.size() % 4 != 0) ThrowMalformed();
  size_t padding = 0;
  while (padding < chars.size() && padding < 3 && chars[chars.size() - 1 - padding] == '=')
    ++padding;
  if (padding > 2) ThrowMalformed();

  std::vector<uint8_t> out;
  out.reserve(chars.size() / 4 * 3);
  const size_t data = chars.size() - padding;
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < data; ++i) {
    const int v = SextetOf(chars[i]);
    if (v < 0) ThrowMalformed();  // '=' inside the text lands here too
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  return out;
}

}  // namespace CommonAI::Zone::ZoneEditor::detail
