#pragma once

// Message bytes as the protocol tests write them: upper-case hex pairs
// separated by one blank ("0A 02 41 6E"), and back.

#include <string>

namespace protocol_test {

inline std::string WireHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// REQUIRES: `hex` is in WireHex's form (or empty).
inline std::string WireBytes(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 3) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace protocol_test
