/*
 * Converts bytes to Base64 text and back by regrouping bits, three bytes to four characters of six
 * bits each. Both forms of decoding share one loop and differ only in blanks being removed before
 * it and leftover bits being checked after it.
 */
#include "base/ext/base64.h"

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsBase64Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t group =
        (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kBase64Alphabet[group >> 18]);
    out.push_back(kBase64Alphabet[(group >> 12) & 63]);
    out.push_back(kBase64Alphabet[(group >> 6) & 63]);
    out.push_back(kBase64Alphabet[group & 63]);
  }
  const size_t left = bytes.size() - i;
  if (left > 0) {
    // Missing bytes count as zero bits: the single byte 77 gives sextets 19 and 16, hence "TQ==".
    const uint32_t group =
        (uint32_t{bytes[i]} << 16) | (left == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
    out.push_back(kBase64Alphabet[group >> 18]);
    out.push_back(kBase64Alphabet[(group >> 12) & 63]);
    out.push_back(left == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::vector<uint8_t> DecodeBase64(std::string_view text, Base64Form form) {
  std::string kept;
  if (form == Base64Form::Lenient) {
    kept.reserve(text.size());
    for (const char c : text)
      if (!IsBase64Blank(c)) kept.push_back(c);
    // The view now points into `kept`, which must therefore outlive the loop below. Character
    // positions in error messages count without the blanks.
    text = kept;
  }
  if (text.size() % 4 != 0)
    throw FormatException("its length " + std::to_string(text.size()) +
                          " is not a multiple of 4");
  size_t pad = 0;
  if (!text.empty() && text.back() == '=')
    pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  const size_t body = text.size() - pad;
  uint32_t group = 0;
  int bits = 0;
  for (size_t i = 0; i < body; ++i) {
    const int v = Base64Sextet(text[i]);  // a third '=' from the end lands here too
    if (v < 0)
      throw FormatException("character " + std::to_string(i) + " is outside the alphabet");
    // `group` holds the `bits` bits not yet written. For "TWE=", 19 and 22 make 12 bits: 77 goes
    // out and 4 bits (value 6) stay; E (4) makes 388 in 10 bits, so 97 goes out and 2 zero bits
    // stay.
    group = (group << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(group >> bits));
      group &= (1u << bits) - 1;
    }
  }
  // What remains are the bits under the padding: "TWF=" also decodes to 77, 97 but leaves 1 here.
  if (form == Base64Form::Canonical && group != 0)
    throw FormatException("non-zero bits before the padding");
  return bytes;
}

}  // namespace CommonLang
