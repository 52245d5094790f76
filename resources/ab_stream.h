#pragma once

// ABStream: the file stream bundle files are read through. Bundle files are
// scrambled by a fixed XOR pattern, the same for reading and writing, over
// the bytes of one call: from the call's first byte, blocks of 13 bytes are
// XORed with the key, each followed by a skip of plain bytes; a block is
// XORed only when more than 13 bytes remain from its start, so the last
// block is plain when it would reach to or past the end, and a call of 13
// bytes or fewer changes nothing. The pattern starts at the call, not at
// the file position: a file is read, and written, in one call.
//
// Key and skip length: ab_stream_settings.h.
//
// Threading: one thread at a time, as the file stream.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/io/file_stream.h"

class ABStream : public CommonLang::FileStream {
 public:
  // Opens `path` as the file stream does (throws CommonLang::IOException).
  ABStream(const std::string& path, CommonLang::FileMode mode, CommonLang::FileAccess access);
  // Read-only for FileMode::Open, read-write otherwise.
  ABStream(const std::string& path, CommonLang::FileMode mode);

  // Reads up to `count` bytes into `array` at `offset` and unscrambles the
  // `count` bytes there; returns the number of bytes read. Throws
  // CommonLang::ArgumentOutOfRangeException for a negative offset or count,
  // CommonLang::ArgumentException when they reach past the array.
  int32_t Read(std::span<uint8_t> array, int32_t offset, int32_t count);
  // Read(buffer, 0, size).
  int32_t Read(std::span<uint8_t> buffer) override;
  // Scrambles the `count` bytes of `array` at `offset` in place (the
  // caller's bytes stay scrambled) and writes them. Throws as Read.
  void Write(std::span<uint8_t> array, int32_t offset, int32_t count);
  // Writes a scrambled copy of `buffer`.
  void Write(std::span<const uint8_t> buffer) override;

  // Applies the pattern to `bytes` (the bytes of one call). The pattern is
  // its own inverse: a whole file read by other means is unscrambled so.
  static void Scramble(std::span<uint8_t> bytes) noexcept;

 private:
  // Thirty-two bytes XORed at once (one AVX2 or two SSE2 operations).
  using ABStreamWord = uint8_t __attribute__((vector_size(32)));

  struct Pattern {
    std::array<uint8_t, 13> keyBytes{};
    size_t period = 0;  // the key and the skip after it
    // The key followed by the skip's zeros, repeated to a few kilobytes
    // and one period more, so the pattern runs from any phase as a plain
    // XOR of two buffers.
    std::vector<uint8_t> mask;
  };
  // Built once from the settings.
  static const Pattern& ThePattern();

  static void CheckRange(std::span<const uint8_t> array, int32_t offset, int32_t count);
  // Where the pattern of a call of `count` bytes ends: no byte at or past
  // it changes.
  static size_t PatternEnd(size_t count) noexcept;
  // Applies the pattern to the `n` bytes at `data`, which are the bytes of
  // the call from position `first`, up to the call's pattern end `end`.
  static void XorPattern(uint8_t* data, size_t first, size_t n, size_t end) noexcept;
};
