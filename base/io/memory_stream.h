#pragma once

// MemoryStream: a growable in-memory stream. Capacity is kept when the
// length shrinks, so a pooled stream reuses its storage.
//
// Its reads and writes are final, so TakeRead and TakeWrite are always the
// same as Read and Write: the record readers and writers use them to move
// a field without a call through the stream.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/io/stream.h"
#include "base/lang/array.h"

namespace CommonLang {

class MemoryStream : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(int32_t capacity);
  // A stream over a copy of `bytes`, positioned at 0.
  explicit MemoryStream(std::span<const uint8_t> bytes);

  bool CanRead() const override { return !mClosed; }
  bool CanWrite() const override { return !mClosed; }
  bool CanSeek() const override { return !mClosed; }

  int64_t Length() const override { return static_cast<int64_t>(mLength); }
  int64_t Position() const override { return static_cast<int64_t>(mPosition); }
  void SetPosition(int64_t position) override;
  void SetLength(int64_t length) override;
  int32_t Capacity() const { return static_cast<int32_t>(mBuffer.size()); }
  void SetCapacity(int32_t capacity);

  int32_t Read(std::span<uint8_t> buffer) final;
  void Write(std::span<const uint8_t> buffer) final;
  int32_t ReadByte() final;
  void WriteByte(uint8_t value) final;

  // The `n` bytes at the position, which moves past them; null, and
  // nothing moves, when the stream is closed or holds fewer.
  const uint8_t* TakeRead(size_t n) noexcept {
    if (mClosed || mPosition >= mLength || mLength - mPosition < n) return nullptr;
    const uint8_t* bytes = mBuffer.data() + mPosition;
    mPosition += n;
    return bytes;
  }
  // Room for `n` bytes at the position, which moves past them (the length
  // follows); null, and nothing moves, when the stream is closed, the
  // position is past the end or the storage would have to grow.
  uint8_t* TakeWrite(size_t n) noexcept {
    if (mClosed || mPosition > mLength || mBuffer.size() - mPosition < n) return nullptr;
    uint8_t* bytes = mBuffer.data() + mPosition;
    mPosition += n;
    if (mPosition > mLength) mLength = mPosition;
    return bytes;
  }
  void Close() override { mClosed = true; }

  // The bytes from 0 to Length(); valid until the next write.
  std::span<const uint8_t> Bytes() const { return {mBuffer.data(), mLength}; }
  // A new array holding the bytes from 0 to Length().
  Ref<ByteArray> ToArray() const;

 private:
  void CheckOpen() const;
  void EnsureCapacity(size_t size);

  std::vector<uint8_t> mBuffer;  // size() is the capacity
  size_t mLength = 0;
  size_t mPosition = 0;
  bool mClosed = false;
};

}  // namespace CommonLang
