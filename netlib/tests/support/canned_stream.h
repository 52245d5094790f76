#pragma once

// An in-memory stream in both directions for the client tests, fuzzers and
// benchmark: reads come from the given bytes, at most `readLimit` bytes a
// read (0: no limit), so a response arrives in pieces; writes are kept.

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "base/io/stream.h"

namespace CommonNetWork::Testing {

class CannedStream : public CommonLang::Stream {
 public:
  explicit CannedStream(std::string_view input, size_t readLimit = 0)
      : mInput(input), mLimit(readLimit) {}

  bool CanRead() const override { return true; }
  bool CanWrite() const override { return true; }
  bool CanSeek() const override { return false; }
  int64_t Length() const override { return static_cast<int64_t>(mInput.size()); }
  int64_t Position() const override { return static_cast<int64_t>(mAt); }
  void SetPosition(int64_t) override {}
  void SetLength(int64_t) override {}
  int32_t Read(std::span<uint8_t> buffer) override {
    size_t n = std::min(buffer.size(), mInput.size() - mAt);
    if (mLimit != 0) n = std::min(n, mLimit);
    if (n > 0) std::memcpy(buffer.data(), mInput.data() + mAt, n);
    mAt += n;
    return static_cast<int32_t>(n);
  }
  void Write(std::span<const uint8_t> buffer) override {
    mWritten.append(reinterpret_cast<const char*>(buffer.data()), buffer.size());
  }
  const std::string& Written() const { return mWritten; }

 private:
  std::string_view mInput;
  size_t mLimit;
  size_t mAt = 0;
  std::string mWritten;
};

}  // namespace CommonNetWork::Testing
