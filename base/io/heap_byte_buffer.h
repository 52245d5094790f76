#pragma once

// HeapByteBuffer: the byte buffer over a heap ByteArray, which it may share
// with the caller and with its slices and duplicates. Bulk operations are
// single block copies and stay correct when source and target overlap
// (shared arrays, Compact). Not thread-safe (see buffer.h).

#include <cstdint>
#include <span>
#include <string_view>

#include "base/io/byte_buffer.h"

namespace CommonLang {

class HeapByteBuffer : public ByteBuffer {
 public:
  // A new zeroed array of `cap` bytes; no mark, position 0, limit `lim`.
  // Throws as the Buffer constructor does ("Negative capacity: -1", ...).
  HeapByteBuffer(int32_t cap, int32_t lim);
  // The Wrap form over `buf` itself: capacity buf->Length(), position
  // `off`, limit `off + len`, array offset 0. Throws
  // "IllegalArgumentException" when that window does not fit, and
  // ArgumentNullException for a null `buf`.
  HeapByteBuffer(Ref<ByteArray> buf, int32_t off, int32_t len);
  // Every field given. Throws as the Buffer constructor does, and
  // IndexOutOfRangeException unless the window [off, off + cap) lies in
  // `buf`.
  HeapByteBuffer(Ref<ByteArray> buf, int32_t mark, int32_t pos, int32_t lim, int32_t cap,
                 int32_t off);

  bool IsReadOnly() const override { return false; }

  Ref<ByteBuffer> Slice() override;
  Ref<ByteBuffer> Duplicate() override;

  using ByteBuffer::Get;
  using ByteBuffer::Put;
  uint8_t Get() override;
  uint8_t Get(int32_t i) const override;
  ByteBuffer& Get(std::span<uint8_t> dst, int32_t off, int32_t len) override;
  ByteBuffer& Put(uint8_t b) override;
  ByteBuffer& Put(int32_t i, uint8_t b) override;
  ByteBuffer& Put(std::span<const uint8_t> src, int32_t off, int32_t len) override;
  // Block-copies when `src` is a HeapByteBuffer too, byte by byte otherwise.
  ByteBuffer& Put(ByteBuffer& src) override;
  ByteBuffer& Compact() override;

 protected:
  std::string_view KindName() const override { return "HeapByteBuffer"; }

 private:
  // Returns the array index of window index `i`.
  int32_t ix(int32_t i) const noexcept { return i + offset; }
};

}  // namespace CommonLang
