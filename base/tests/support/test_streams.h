#pragma once

// BytesOf, and byte streams that misbehave the way sockets and pipes do, for the exact
// read paths: at most `chunk` bytes per read, no seeking, and a record of
// the largest read asked for; a stream that only passes operations on.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "base/io/memory_stream.h"

namespace CommonLang::testing {

// The bytes of `ms` from 0 to its length.
inline std::vector<uint8_t> BytesOf(const MemoryStream& ms) {
  const auto bytes = ms.Bytes();
  return {bytes.begin(), bytes.end()};
}

class TrickleStream : public Stream {
 public:
  explicit TrickleStream(std::vector<uint8_t> bytes, int32_t chunk = 1)
      : mInner(std::span<const uint8_t>(bytes)), mChunk(chunk) {}

  bool CanRead() const override { return true; }
  bool CanWrite() const override { return true; }
  bool CanSeek() const override { return false; }
  int64_t Length() const override { throw NotSupportedException(); }
  int64_t Position() const override { throw NotSupportedException(); }
  void SetPosition(int64_t) override { throw NotSupportedException(); }
  void SetLength(int64_t) override { throw NotSupportedException(); }

  int32_t Read(std::span<uint8_t> buffer) override {
    ++mReads;
    mLargestAsk = std::max(mLargestAsk, buffer.size());
    return mInner.Read(buffer.first(std::min(buffer.size(), static_cast<size_t>(mChunk))));
  }
  int32_t ReadByte() override {
    ++mReads;
    return mInner.ReadByte();
  }
  void Write(std::span<const uint8_t> buffer) override { mInner.Write(buffer); }

  // The bytes not read yet.
  int64_t Remaining() const { return mInner.Length() - mInner.Position(); }
  size_t LargestAsk() const { return mLargestAsk; }
  int32_t Reads() const { return mReads; }

 private:
  MemoryStream mInner;
  int32_t mChunk;
  size_t mLargestAsk = 0;
  int32_t mReads = 0;
};

// Every operation passed on to a memory stream, so that the readers and
// writers see some stream that is not one and take their general path.
class ForwardingStream : public Stream {
 public:
  explicit ForwardingStream(MemoryStream& inner) : mInner(inner) {}

  bool CanRead() const override { return mInner.CanRead(); }
  bool CanWrite() const override { return mInner.CanWrite(); }
  bool CanSeek() const override { return mInner.CanSeek(); }
  int64_t Length() const override { return mInner.Length(); }
  int64_t Position() const override { return mInner.Position(); }
  void SetPosition(int64_t position) override { mInner.SetPosition(position); }
  void SetLength(int64_t length) override { mInner.SetLength(length); }
  int32_t Read(std::span<uint8_t> buffer) override { return mInner.Read(buffer); }
  void Write(std::span<const uint8_t> buffer) override { mInner.Write(buffer); }
  int32_t ReadByte() override { return mInner.ReadByte(); }
  void WriteByte(uint8_t value) override { mInner.WriteByte(value); }

 private:
  MemoryStream& mInner;
};

}  // namespace CommonLang::testing
