#pragma once

// MessageUuid: the id of a message made on this device, a random UUID in its
// 36-character text form (lower-case hex, groups of 8-4-4-4-12).
// The random source is process-wide and replaceable, so tests can pin ids.
// Thread-safe.

#include <array>
#include <cstdint>
#include <functional>

#include "base/lang/str.h"

class MessageUuid {
 public:
  using Bytes = std::array<uint8_t, 16>;
  using Source = std::function<Bytes()>;

  // Returns a new id from the current source, with the version 4 and variant
  // bits set.
  static CommonLang::Str NewText();
  // Returns the text form of `bytes` as they stand.
  static CommonLang::Str Format(const Bytes& bytes);
  // Replaces the random source; an empty function restores the default.
  static void SetSource(Source source);
  static void ResetForTests() { SetSource(nullptr); }
};
