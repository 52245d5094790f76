#pragma once

// Encoding: a text encoding between Str (UTF-8 in memory) and bytes.
// UTF8Encoding is the system's UTF-8: it never fails, malformed input
// becoming U+FFFD, and a byte-order mark is neither added by GetBytes nor
// removed by GetString (it decodes as U+FEFF). Whether it writes a mark is
// its preamble only, which writers put in front of a file.
//
// Encodings hold no state; they are shared freely between threads.

#include <cstdint>
#include <span>
#include <string>

#include "base/lang/array.h"
#include "base/lang/str.h"

namespace CommonLang {

class Encoding {
 public:
  constexpr Encoding() = default;
  virtual ~Encoding() = default;

  // Returns the bytes of `text`. Throws ArgumentNullException for null.
  virtual Ref<ByteArray> GetBytes(const Str& text) const = 0;
  // Returns the bytes of `text` as a byte string.
  virtual std::string Encode(std::string_view text) const = 0;
  // Returns the text of `bytes`.
  virtual Str GetString(std::span<const uint8_t> bytes) const = 0;
  // Returns the mark written in front of encoded files (may be empty).
  virtual Ref<ByteArray> GetPreamble() const = 0;
  virtual const char* WebName() const = 0;
};

class UTF8Encoding final : public Encoding {
 public:
  constexpr explicit UTF8Encoding(bool emitIdentifier) : mEmitIdentifier(emitIdentifier) {}

  Ref<ByteArray> GetBytes(const Str& text) const override;
  std::string Encode(std::string_view text) const override;
  Str GetString(std::span<const uint8_t> bytes) const override;
  // EF BB BF when made with `emitIdentifier`, else empty.
  Ref<ByteArray> GetPreamble() const override;
  const char* WebName() const override { return "utf-8"; }

 private:
  bool mEmitIdentifier;
};

}  // namespace CommonLang
