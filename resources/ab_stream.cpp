#include "resources/ab_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "resources/ab_stream_settings.h"

namespace {

constexpr size_t kABStreamMaskBytes = 4096;

CommonLang::FileAccess ABStreamDefaultAccess(CommonLang::FileMode mode) {
  return mode == CommonLang::FileMode::Open ? CommonLang::FileAccess::Read : CommonLang::FileAccess::ReadWrite;
}

}  // namespace

ABStream::ABStream(const std::string& path, CommonLang::FileMode mode, CommonLang::FileAccess access)
    : FileStream(path, mode, access), mSkipLength(ABStreamSettings::kSkipLength) {
  std::memcpy(mKeyBytes.data(), ABStreamSettings::kKeyText.data(), mKeyBytes.size());
  const size_t period = mKeyBytes.size() + static_cast<size_t>(mSkipLength);
  mMask.assign((kABStreamMaskBytes + period - 1) / period * period, 0);
  for (size_t block = 0; block < mMask.size(); block += period)
    std::copy(mKeyBytes.begin(), mKeyBytes.end(), mMask.begin() + static_cast<std::ptrdiff_t>(block));
}

ABStream::ABStream(const std::string& path, CommonLang::FileMode mode)
    : ABStream(path, mode, ABStreamDefaultAccess(mode)) {}

void ABStream::Scramble(std::span<uint8_t> bytes) const noexcept {
  // Kept for parity with the bundle build: a block is XORed only while
  // p + k < count, so a block ending exactly at the end stays plain.
  const size_t k = mKeyBytes.size();
  const size_t count = bytes.size();
  if (count <= k) return;
  const size_t period = k + static_cast<size_t>(mSkipLength);
  const size_t blocks = (count - k - 1) / period + 1;
  // The mask's skip bytes are zero, so XORing the whole run from the first
  // block to the end of the last one is the same pattern.
  const size_t end = (blocks - 1) * period + k;
  uint8_t* data = bytes.data();
  const uint8_t* mask = mMask.data();
  for (size_t at = 0; at < end; at += mMask.size()) {
    const size_t n = std::min(mMask.size(), end - at);
    for (size_t i = 0; i < n; ++i) data[at + i] ^= mask[i];
  }
}

void ABStream::CheckRange(std::span<const uint8_t> array, int32_t offset, int32_t count) {
  if (offset < 0) throw CommonLang::ArgumentOutOfRangeException("offset", "Non-negative number required.");
  if (count < 0) throw CommonLang::ArgumentOutOfRangeException("count", "Non-negative number required.");
  if (static_cast<size_t>(offset) + static_cast<size_t>(count) > array.size())
    throw CommonLang::ArgumentException(
        "Offset and length were out of bounds for the array or count is greater than the number of elements "
        "from index to the end of the source collection.");
}

int32_t ABStream::Read(std::span<uint8_t> array, int32_t offset, int32_t count) {
  CheckRange(array, offset, count);
  const auto bytes = array.subspan(static_cast<size_t>(offset), static_cast<size_t>(count));
  const int32_t read = FileStream::Read(bytes);
  // Kept for parity: the pattern follows count, not what was read.
  Scramble(bytes);
  return read;
}

int32_t ABStream::Read(std::span<uint8_t> buffer) {
  if (buffer.size() > static_cast<size_t>(INT32_MAX))
    throw CommonLang::ArgumentOutOfRangeException("count", "A read holds at most 2147483647 bytes.");
  return Read(buffer, 0, static_cast<int32_t>(buffer.size()));
}

void ABStream::Write(std::span<uint8_t> array, int32_t offset, int32_t count) {
  CheckRange(array, offset, count);
  Fun::OutputLog(3, "ABStream Write offset = " + std::to_string(offset) + " count = " + std::to_string(count));
  const auto bytes = array.subspan(static_cast<size_t>(offset), static_cast<size_t>(count));
  Scramble(bytes);
  FileStream::Write(bytes);
}

void ABStream::Write(std::span<const uint8_t> buffer) {
  if (buffer.size() > static_cast<size_t>(INT32_MAX))
    throw CommonLang::ArgumentOutOfRangeException("count", "A write holds at most 2147483647 bytes.");
  std::vector<uint8_t> copy(buffer.begin(), buffer.end());
  Write(copy, 0, static_cast<int32_t>(copy.size()));
}
