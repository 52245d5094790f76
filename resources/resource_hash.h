#pragma once

// ResourceHash: the 64-bit path hash that keys every resource table, and
// the canonical form of a path. The bundle build computes the same hash
// into "ABMap.dat", so it must agree bit for bit: FNV-1 (multiply, then
// XOR) over the path's UTF-16 units, each unit lower-cased by its Unicode
// simple mapping and "\" taken as "/".

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/lang/str.h"

class ResourceHash {
 public:
  static constexpr uint64_t FNV_offset_basis = 0xcbf29ce484222325ULL;
  static constexpr uint64_t FNV_prime = 0x100000001b3ULL;

  // Returns the hash of `str`'s UTF-16 units; 0 for null.
  static uint64_t FNVHashForPath(const CommonLang::Str& str) noexcept;
  // Returns the hash of `str`; 0 for none.
  static uint64_t FNVHashForPath(std::optional<std::u16string_view> str) noexcept;
  // Returns `str` with every unit lower-cased as in the hash and "\" as
  // "/": one shared instance per distinct value. Null gives null.
  // Thread-safe.
  static const CommonLang::Str& GetUniquePath(const CommonLang::Str& str);

  // Returns the unit as the hash takes it.
  static char16_t FoldUnit(char16_t c) noexcept;
};
