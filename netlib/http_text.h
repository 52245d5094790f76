#pragma once

// ASCII text helpers of the HTTP clients: head names and values are
// compared without case and trimmed of blanks.

#include <cctype>
#include <string>
#include <string_view>

namespace CommonNetWork {

inline std::string HttpLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

inline std::string HttpTrim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(b, e - b));
}

inline bool HttpStartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && HttpLower(text.substr(0, prefix.size())) == HttpLower(prefix);
}

inline bool HttpContainsNoCase(std::string_view text, std::string_view part) {
  return HttpLower(text).find(HttpLower(part)) != std::string::npos;
}

}  // namespace CommonNetWork
