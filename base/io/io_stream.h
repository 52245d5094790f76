#pragma once

// IOStream: the common base of the record streams, binary and text. It
// holds the two per-stream limits; every stream starts from the defaults,
// and the system never changes them.

#include <cstdint>
#include <span>
#include <type_traits>

#include "base/io/externalizable.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

class IOStream {
 public:
  static constexpr int32_t DEFAULT_ARRAY_LIMIT = 0xFFFF;
  static constexpr int32_t DEFAULT_BYTES_LIMIT = 104857600;  // 100 MiB

  virtual ~IOStream() = default;

  // The largest element count a collection operation writes or reads.
  int32_t ARRAY_LIMIT = DEFAULT_ARRAY_LIMIT;
  // The largest byte block PutBytes writes or GetBytes reads.
  int32_t BYTES_LIMIT = DEFAULT_BYTES_LIMIT;

 protected:
  IOStream() = default;
  IOStream(const IOStream&) = default;
  IOStream& operator=(const IOStream&) = default;
};

namespace detail {
// Returns data[offset .. offset+count); throws ArgumentOutOfRangeException
// for a negative offset or count and ArgumentException when the range
// passes the end.
std::span<uint8_t> CheckedRange(std::span<uint8_t> data, int32_t offset, int32_t count);
std::span<const uint8_t> CheckedRange(std::span<const uint8_t> data, int32_t offset, int32_t count);

// The record side of `record` (null for null). Throws InvalidCastException
// for an object that is not an IExternalizable.
template <class T>
IExternalizable* AsExternalizable(T* record) {
  if constexpr (std::is_base_of_v<IExternalizable, T>) {
    return record;
  } else {
    auto* ext = dynamic_cast<IExternalizable*>(record);
    if (record != nullptr && ext == nullptr)
      throw InvalidCastException("Unable to cast object to type 'CommonLang.IExternalizable'.");
    return ext;
  }
}
}  // namespace detail

}  // namespace CommonLang
