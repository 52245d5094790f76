#pragma once

// IOutputStream: the writer of the record format. A concrete writer
// implements the fifteen primitive slots; everything else (var-ints,
// enums, records with their type id, and the collections built on top)
// is written here once, through those slots alone, so it works unchanged
// on the binary and the text writers.
//
// Threading: one thread at a time. The factory is not owned and must
// outlive the stream's use of it.

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "base/binding/dyn.h"
#include "base/io/externalizable.h"
#include "base/io/io_stream.h"
#include "base/lang/array.h"
#include "base/lang/exceptions.h"
#include "base/lang/str.h"

namespace CommonLang {

class IOutputStream : public IOStream {
 public:
  ~IOutputStream() override = default;

  IExternalizableFactory* Factory() const { return mFactory; }
  void SetFactory(IExternalizableFactory* factory) { mFactory = factory; }

  // ---- Primitive slots ----
  // Writes a byte block with its count; null and empty differ.
  virtual void PutBytes(const Ref<ByteArray>& bytes) = 0;
  // Writes the bytes as they are, without a count.
  virtual void PutRawData(std::span<const uint8_t> data) = 0;
  virtual void PutBool(bool value) = 0;
  virtual void PutU8(uint8_t value) = 0;
  virtual void PutS8(int8_t value) = 0;
  virtual void PutU16(uint16_t value) = 0;
  virtual void PutS16(int16_t value) = 0;
  virtual void PutU32(uint32_t value) = 0;
  virtual void PutS32(int32_t value) = 0;
  virtual void PutU64(uint64_t value) = 0;
  virtual void PutS64(int64_t value) = 0;
  virtual void PutF32(float value) = 0;
  virtual void PutF64(double value) = 0;
  // Writes one UTF-16 code unit.
  virtual void PutUnicode(char16_t value) = 0;
  // Writes a text; null and empty differ.
  virtual void PutUTF(const Str& value) = 0;

  // Writes b[offset .. offset+count); throws an argument error when the
  // range is not inside `b`.
  void PutRawData(const ByteArray& b, int32_t offset, int32_t count) {
    PutRawData(detail::CheckedRange(b.Span(), offset, count));
  }

  // ---- Var-ints ----
  void PutVU32(uint32_t value) { PutVU64(value); }
  void PutVU64(uint64_t value);
  // Signed codes: 2v for v >= 0, 1 - 2v below (so -1 is 3). This is not
  // zig-zag; the peers' readers expect exactly this mapping.
  void PutVS32(int32_t value);
  void PutVS64(int64_t value);

  // ---- Enums ----
  // `value` must hold an enum whose underlying type is uint8 (PutEnum8) or
  // int32 (PutEnum32); anything else throws InvalidCastException.
  void PutEnum8(const Dyn& value);
  void PutEnum32(const Dyn& value);
  // Throws OverflowException when the value is outside 0..255.
  template <class E>
  requires std::is_enum_v<E>
  void PutEnum8(E value) {
    const auto raw = static_cast<std::underlying_type_t<E>>(value);
    if (!std::in_range<uint8_t>(raw))
      throw OverflowException("Value was either too large or too small for an unsigned byte.");
    PutU8(static_cast<uint8_t>(raw));
  }
  // Throws OverflowException when the value is outside the int32 range.
  template <class E>
  requires std::is_enum_v<E>
  void PutEnum32(E value) {
    const auto raw = static_cast<std::underlying_type_t<E>>(value);
    if (!std::in_range<int32_t>(raw))
      throw OverflowException("Value was either too large or too small for an Int32.");
    PutS32(static_cast<int32_t>(raw));
  }

  // ---- Records with their type id ----
  // Writes the s32 id of the record's run-time class, then its fields; a
  // null record is the id 0. A class the factory does not know (or a
  // stream without a factory) writes 0 and then throws IOException.
  // REQUIRES: a non-null record is also an Object.
  void PutExt(IExternalizable* record);
  template <class T>
  void PutExt(const Ref<T>& record) {
    PutExt(detail::AsExternalizable(record.get()));
  }

 protected:
  explicit IOutputStream(IExternalizableFactory* factory) : mFactory(factory) {}
  // Writes the s32 count of a byte block, -1 for null; returns false for
  // null. Throws IOException "Bytes overflow : n" before writing when n is
  // above BYTES_LIMIT.
  bool PutBytesCount(const Ref<ByteArray>& bytes);

 private:
  IExternalizableFactory* mFactory;
};

}  // namespace CommonLang
