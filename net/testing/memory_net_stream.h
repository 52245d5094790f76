#pragma once

// MemoryNetStream: a NetStream over bytes in memory, for tests, the fuzzer
// and benchmarks. Reads hand out the input at most `readChunk` bytes at a
// time and then report the end of the stream; writes collect into
// `written` or fail as set. One reader and one writer thread at a time.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "net/net_stream.h"

namespace NetTesting {

class MemoryNetStream final : public NetStream {
 public:
  explicit MemoryNetStream(std::string input = {}, size_t readChunk = SIZE_MAX)
      : mInput(std::move(input)), mReadChunk(readChunk) {}

  void Write(std::span<const std::byte> bytes) override {
    const std::lock_guard guard(mLock);
    if (mClosed) throw NetIoException(NetIoException::Kind::Closed, "Cannot access a disposed object");
    if (mWriteFailure) throw NetIoException(mWriteFailure->first, mWriteFailure->second);
    mWritten.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void Flush() override { ++mFlushes; }
  size_t Read(std::span<std::byte> into) override {
    const std::lock_guard guard(mLock);
    if (mClosed) throw NetIoException(NetIoException::Kind::Closed, "Cannot access a disposed object");
    mLargestRead = std::max(mLargestRead, into.size());
    const size_t count = std::min({into.size(), mReadChunk, mInput.size() - mAt});
    std::memcpy(into.data(), mInput.data() + mAt, count);
    mAt += count;
    ++mReads;
    return count;
  }
  void Close() noexcept override {
    const std::lock_guard guard(mLock);
    mClosed = true;
  }

  // Later writes throw `kind` with `text` (nullopt: writes succeed again).
  void FailWrites(std::optional<std::pair<NetIoException::Kind, std::string>> failure) {
    const std::lock_guard guard(mLock);
    mWriteFailure = std::move(failure);
  }
  std::string Written() const {
    const std::lock_guard guard(mLock);
    return mWritten;
  }
  void ClearWritten() {
    const std::lock_guard guard(mLock);
    mWritten.clear();
  }
  size_t LargestRead() const {
    const std::lock_guard guard(mLock);
    return mLargestRead;
  }
  int Flushes() const { return mFlushes; }
  // Starts the input over (benchmarks replay one burst).
  void Rewind() {
    const std::lock_guard guard(mLock);
    mAt = 0;
  }

 private:
  mutable std::mutex mLock;
  std::string mInput;
  size_t mAt = 0;
  size_t mReadChunk;
  size_t mLargestRead = 0;
  int mReads = 0;
  std::atomic<int> mFlushes{0};
  bool mClosed = false;
  std::string mWritten;
  std::optional<std::pair<NetIoException::Kind, std::string>> mWriteFailure;
};

}  // namespace NetTesting
