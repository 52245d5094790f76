#pragma once

// MemoryStream: a growable in-memory stream. Capacity is kept when the
// length shrinks, so a pooled stream reuses its storage.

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

  int32_t Read(std::span<uint8_t> buffer) override;
  void Write(std::span<const uint8_t> buffer) override;
  int32_t ReadByte() override;
  void WriteByte(uint8_t value) override;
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
