#include "resources/ab_stream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "resources/ab_stream_settings.h"

namespace {

constexpr size_t kABStreamMaskBytes = 4096;
// A quarter of a core's second-level cache: a slice is still there when
// the pattern runs over it, and a 1 MB file takes four reads.
constexpr size_t kABStreamSliceBytes = size_t{256} << 10;

CommonLang::FileAccess ABStreamDefaultAccess(CommonLang::FileMode mode) {
  return mode == CommonLang::FileMode::Open ? CommonLang::FileAccess::Read : CommonLang::FileAccess::ReadWrite;
}

}  // namespace

ABStream::ABStream(const std::string& path, CommonLang::FileMode mode, CommonLang::FileAccess access)
    : FileStream(path, mode, access) {}

ABStream::ABStream(const std::string& path, CommonLang::FileMode mode)
    : ABStream(path, mode, ABStreamDefaultAccess(mode)) {}

const ABStream::Pattern& ABStream::ThePattern() {
  static const Pattern pattern = [] {
    Pattern p;
    std::memcpy(p.keyBytes.data(), ABStreamSettings::kKeyText.data(), p.keyBytes.size());
    p.period = p.keyBytes.size() + static_cast<size_t>(ABStreamSettings::kSkipLength);
    p.mask.assign(((kABStreamMaskBytes + p.period - 1) / p.period + 1) * p.period, 0);
    for (size_t block = 0; block < p.mask.size(); block += p.period)
      std::copy(p.keyBytes.begin(), p.keyBytes.end(), p.mask.begin() + static_cast<std::ptrdiff_t>(block));
    return p;
  }();
  return pattern;
}

size_t ABStream::PatternEnd(size_t count) noexcept {
  // Kept for parity with the bundle build: a block is XORed only while
  // p + k < count, so a block ending exactly at the end stays plain.
  const Pattern& pattern = ThePattern();
  const size_t k = pattern.keyBytes.size();
  if (count <= k) return 0;
  const size_t period = pattern.period;
  const size_t blocks = (count - k - 1) / period + 1;
  // The mask's skip bytes are zero, so XORing the whole run from the first
  // block to the end of the last one is the same pattern.
  return (blocks - 1) * period + k;
}

// Built for AVX2 and for the baseline; the loader picks what the CPU runs.
// Not in sanitized builds: there the library is a shared object whose
// clone chooser runs while the loader relocates it, before the sanitizer
// runtime that the chooser's instrumentation calls can be reached.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define AB_STREAM_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(AB_STREAM_SANITIZED)
#define AB_STREAM_CLONES
#else
#define AB_STREAM_CLONES __attribute__((target_clones("avx2", "default")))
#endif
AB_STREAM_CLONES void ABStream::XorPattern(uint8_t* data, size_t first, size_t n, size_t end) noexcept {
  if (first >= end) return;
  if (n > end - first) n = end - first;
  const Pattern& pattern = ThePattern();
  const std::vector<uint8_t>& maskBytes = pattern.mask;
  const size_t period = pattern.period;
  constexpr size_t word = sizeof(ABStreamWord);
  constexpr size_t stride = 4 * word;
  // From the phase of the call's position `first + at`; the mask holds a
  // period more than a run from there.
  const auto maskAt = [&](size_t at) { return maskBytes.data() + (first + at) % period; };
  const size_t run = maskBytes.size() - period;

  if (stride % period != 0) {
    // A period that does not divide the stride: the mask is read beside the
    // bytes, a run of it at a time.
    const uint8_t* mask = maskAt(0);
    for (size_t at = 0; at < n; at += run) {
      const size_t len = std::min(run, n - at);
      uint8_t* out = data + at;
      size_t i = 0;
      for (; i + word <= len; i += word) {
        ABStreamWord a;
        ABStreamWord b;
        std::memcpy(&a, out + i, word);
        std::memcpy(&b, mask + i, word);
        a ^= b;
        std::memcpy(out + i, &a, word);
      }
      for (; i < len; ++i) out[i] ^= mask[i];
    }
    return;
  }

  // A stride holds whole periods, so one stride of the mask, kept in
  // registers, serves every stride; the loop is bound by the cache, not by
  // the XOR. Bytes up to a word boundary go first, so that no word load
  // straddles two cache lines, and the tail goes last.
  size_t i = std::min(n, static_cast<size_t>(-reinterpret_cast<uintptr_t>(data) % word));
  const uint8_t* head = maskAt(0);
  for (size_t j = 0; j < i; ++j) data[j] ^= head[j];
  const uint8_t* mask = maskAt(i);
  ABStreamWord m0, m1, m2, m3;
  std::memcpy(&m0, mask, word);
  std::memcpy(&m1, mask + word, word);
  std::memcpy(&m2, mask + 2 * word, word);
  std::memcpy(&m3, mask + 3 * word, word);
  // Written out by hand: the compiler keeps a loop over an array of words
  // in memory.
  for (; i + stride <= n; i += stride) {
    uint8_t* out = data + i;
    ABStreamWord a0, a1, a2, a3;
    std::memcpy(&a0, out, word);
    std::memcpy(&a1, out + word, word);
    std::memcpy(&a2, out + 2 * word, word);
    std::memcpy(&a3, out + 3 * word, word);
    a0 ^= m0;
    a1 ^= m1;
    a2 ^= m2;
    a3 ^= m3;
    std::memcpy(out, &a0, word);
    std::memcpy(out + word, &a1, word);
    std::memcpy(out + 2 * word, &a2, word);
    std::memcpy(out + 3 * word, &a3, word);
  }
  const uint8_t* tail = maskAt(i);
  for (size_t j = 0; i + j < n; ++j) data[i + j] ^= tail[j];
}

void ABStream::Scramble(std::span<uint8_t> bytes) noexcept {
  XorPattern(bytes.data(), 0, bytes.size(), PatternEnd(bytes.size()));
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
  const size_t end = PatternEnd(bytes.size());
  // Read in slices, each unscrambled while it is still in the cache; the
  // pattern still runs from the call's first byte.
  size_t done = 0;
  while (done < bytes.size()) {
    const int32_t n = FileStream::Read(bytes.subspan(done, std::min(kABStreamSliceBytes, bytes.size() - done)));
    if (n <= 0) break;
    XorPattern(bytes.data() + done, done, static_cast<size_t>(n), end);
    done += static_cast<size_t>(n);
  }
  // Kept for parity: the pattern follows count, not what was read.
  if (done < bytes.size()) XorPattern(bytes.data() + done, done, bytes.size() - done, end);
  return static_cast<int32_t>(done);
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
