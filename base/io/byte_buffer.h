#pragma once

// ByteBuffer: byte access through a Buffer cursor, with bulk copies,
// content equality and the factories. Allocate and Wrap make the one
// concrete kind, HeapByteBuffer (heap_byte_buffer.h).
//
// The backing array is shared: Wrap does not copy the caller's array, and
// Slice and Duplicate see the bytes of the buffer they came from. Not
// thread-safe and takes no lock (see buffer.h).

#include <cstdint>
#include <span>
#include <string_view>

// glibc's <endian.h> defines LITTLE_ENDIAN and BIG_ENDIAN as macros, which
// would rewrite the enumerators below. Pull it in once here and drop them;
// its own code only uses the underscored forms.
#if __has_include(<endian.h>)
#include <endian.h>
#endif
#undef LITTLE_ENDIAN
#undef BIG_ENDIAN

#include "base/io/buffer.h"
#include "base/lang/array.h"
#include "base/lang/object.h"

namespace CommonLang {

// A byte order. No buffer operation uses it.
enum class ByteOrder : int32_t { LITTLE_ENDIAN = 0, BIG_ENDIAN = 1 };

class ByteBuffer : public Buffer {
 public:
  // Returns a buffer over a new zeroed array of `capacity` bytes, position 0
  // and limit `capacity`. Throws "IllegalArgumentException" when
  // capacity < 0.
  static Ref<ByteBuffer> Allocate(int32_t capacity);
  // Returns a buffer over `array` itself (not a copy): capacity is its
  // length, position `offset`, limit `offset + length`. Throws
  // IndexOutOfRangeException when that window does not fit, and
  // ArgumentNullException for a null array.
  static Ref<ByteBuffer> Wrap(Ref<ByteArray> array, int32_t offset, int32_t length);
  static Ref<ByteBuffer> Wrap(Ref<ByteArray> array);

  // Returns a buffer over the remaining bytes: position 0, limit and
  // capacity Remaining(), no mark.
  virtual Ref<ByteBuffer> Slice() = 0;
  // Returns a buffer over the same bytes with the same indices.
  virtual Ref<ByteBuffer> Duplicate() = 0;

  // Reads the byte at the position and advances it. Throws
  // "BufferUnderflowException" at the limit.
  virtual uint8_t Get() = 0;
  // Writes `b` at the position and advances it. Throws
  // "BufferOverflowException" at the limit.
  virtual ByteBuffer& Put(uint8_t b) = 0;
  // Reads or writes the byte at `index` (0 <= index < Limit(), otherwise
  // IndexOutOfRangeException); the position does not move.
  virtual uint8_t Get(int32_t index) const = 0;
  virtual ByteBuffer& Put(int32_t index, uint8_t b) = 0;

  // Copies the next `len` bytes into dst[off, off + len) and advances the
  // position. Throws IndexOutOfRangeException when the range does not fit
  // `dst`, and "BufferUnderflowException" when fewer than `len` bytes
  // remain; nothing moves on failure.
  virtual ByteBuffer& Get(std::span<uint8_t> dst, int32_t off, int32_t len);
  // Fills all of `dst`.
  virtual ByteBuffer& Get(std::span<uint8_t> dst);
  // Moves all of src's remaining bytes here, advancing both positions.
  // Throws "IllegalArgumentException" when `src` is this buffer and
  // "BufferOverflowException" (nothing moved) when they do not fit.
  virtual ByteBuffer& Put(ByteBuffer& src);
  // Writes src[off, off + len) at the position and advances it. Throws
  // IndexOutOfRangeException when the range does not fit `src`, and
  // "BufferOverflowException" when fewer than `len` bytes remain; nothing
  // is written on failure.
  virtual ByteBuffer& Put(std::span<const uint8_t> src, int32_t off, int32_t len);
  // Writes all of `src`.
  virtual ByteBuffer& Put(std::span<const uint8_t> src);
  // Moves the remaining bytes to the start of the window, then sets the
  // position after them, the limit to the capacity, and unsets the mark.
  virtual ByteBuffer& Compact() = 0;

  bool HasArray() const override { return hb != nullptr; }
  // Return the backing array and the window's offset in it. Throw
  // "UnsupportedOperationException" when there is no array.
  Ref<ByteArray> Array() const override;
  int32_t ArrayOffset() const override;

  // Returns "<kind>[pos=<position> lim=<limit> cap=<capacity>]".
  Str ToString() const override;
  // Returns true iff `other` is a ByteBuffer whose remaining bytes equal
  // these; positions, capacities and marks do not matter.
  bool Equals(const Object& other) const override;
  // Returns a hash of the remaining bytes only, consistent with Equals.
  int32_t GetHashCode() const override;

 protected:
  // REQUIRES: a non-null `hb` holds the whole window, which is checked:
  // IndexOutOfRangeException unless 0 <= offset and
  // offset + cap <= hb->Length().
  ByteBuffer(int32_t mark, int32_t pos, int32_t lim, int32_t cap, Ref<ByteArray> hb,
             int32_t offset);

  // Returns the kind's short name for the text form.
  virtual std::string_view KindName() const = 0;

  // Returns `size` as an s32, saturating at its maximum (no window or range
  // reaches that far, so checks against it stay correct).
  static int32_t LengthOf(size_t size) noexcept;

  Ref<ByteArray> hb;   // the backing array, or null
  int32_t offset = 0;  // the array index of the window's byte 0
};

}  // namespace CommonLang
