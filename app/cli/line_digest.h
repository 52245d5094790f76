#pragma once

// The digest tolvane prints for a run whose lines must come out alike on
// every run: FNV-1a (64 bits) over the lines, each ended by '\n'.

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane {

inline constexpr uint64_t kLineDigestStart = 1469598103934665603ull;

// Adds `line` and its line end to `digest`.
inline void AddLineToDigest(uint64_t& digest, std::string_view line) {
  constexpr uint64_t kPrime = 1099511628211ull;
  for (const char c : line) {
    digest ^= static_cast<uint8_t>(c);
    digest *= kPrime;
  }
  digest ^= static_cast<uint8_t>('\n');
  digest *= kPrime;
}

// The digest as 16 lower-case hex digits.
inline std::string DigestText(uint64_t digest) { return fmt::format("{:016x}", digest); }

}  // namespace tolvane
