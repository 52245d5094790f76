#pragma once

// CMD5: the MD5 digest (RFC 1321) of data, as 32 lowercase hex digits.
// The digest is a check value shared with the servers, not a security
// measure. Stateless; safe from any thread.

#include <cstdint>
#include <span>

#include "base/ext/encoding.h"
#include "base/io/stream.h"
#include "base/lang/array.h"
#include "base/lang/str.h"

namespace CommonLang {

class CMD5 {
 public:
  // Hashes `stream` from its current position to its end; the stream
  // stays open.
  static Str CalculateMD5(Stream& stream);
  static Str CalculateMD5(std::span<const uint8_t> data);
  static Str CalculateMD5(const ByteArray& data) { return CalculateMD5(data.Span()); }
  // Hashes the bytes of `text` in `encoding`.
  static Str CalculateMD5(const Str& text, const Encoding& encoding);
  // Hashes the file at `fullPath`, opened for reading and closed again,
  // also when reading fails. Throws IOException when it cannot be read.
  static Str CalculateMD5(const Str& fullPath);
};

}  // namespace CommonLang
