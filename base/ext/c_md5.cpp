#include "base/ext/c_md5.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/ext/c_utils.h"
#include "base/io/file_stream.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

// MD5 as RFC 1321 describes it, here rather than from a crypto library:
// loading and initialising one cost a process more than all its digests.

// Per-round shift amounts, four per round.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The integer part of 2^32 * |sin(i + 1)|.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee,
    0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
    0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa,
    0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
    0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05,
    0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039,
    0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
    0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

class Md5 {
 public:
  void Update(std::span<const uint8_t> data) {
    mLength += data.size();
    size_t at = 0;
    if (mUsed > 0) {
      const size_t take = std::min(data.size(), sizeof mBlock - mUsed);
      std::memcpy(mBlock + mUsed, data.data(), take);
      mUsed += take;
      at = take;
      if (mUsed < sizeof mBlock) return;
      Transform(mBlock);
      mUsed = 0;
    }
    for (; data.size() - at >= sizeof mBlock; at += sizeof mBlock) Transform(data.data() + at);
    std::memcpy(mBlock, data.data() + at, data.size() - at);
    mUsed = data.size() - at;
  }

  std::array<uint8_t, 16> Final() {
    const uint64_t bits = mLength * 8;
    static constexpr uint8_t kPad[64] = {0x80};
    Update(std::span<const uint8_t>(kPad, mUsed < 56 ? 56 - mUsed : 120 - mUsed));
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (8 * i));
    Update(length);
    std::array<uint8_t, 16> out;
    const uint32_t words[4] = {mState[0], mState[1], mState[2], mState[3]};
    for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    return out;
  }

 private:
  void Transform(const uint8_t* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
      m[i] = static_cast<uint32_t>(block[4 * i]) | static_cast<uint32_t>(block[4 * i + 1]) << 8 |
             static_cast<uint32_t>(block[4 * i + 2]) << 16 | static_cast<uint32_t>(block[4 * i + 3]) << 24;
    uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      const uint32_t next = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
      a = d;
      d = c;
      c = b;
      b = next;
    }
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
  }

  uint32_t mState[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  uint64_t mLength = 0;  // bytes hashed so far
  uint8_t mBlock[64] = {};
  size_t mUsed = 0;
};

Str ToText(const std::array<uint8_t, 16>& digest) { return CUtils::ToHexString(std::span<const uint8_t>(digest)); }

}  // namespace

Str CMD5::CalculateMD5(Stream& stream) {
  Md5 md5;
  std::array<uint8_t, 8192> buffer;
  for (int32_t n; (n = stream.Read(buffer)) > 0;) md5.Update(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)));
  return ToText(md5.Final());
}

Str CMD5::CalculateMD5(std::span<const uint8_t> data) {
  Md5 md5;
  md5.Update(data);
  return ToText(md5.Final());
}

Str CMD5::CalculateMD5(const Str& text, const Encoding& encoding) {
  return CalculateMD5(encoding.GetBytes(text)->Span());
}

Str CMD5::CalculateMD5(const Str& fullPath) {
  if (fullPath.IsNull()) throw ArgumentNullException("path");
  FileStream file(fullPath.str(), FileMode::Open,
                  FileAccess::Read);  // closed by its destructor on every path
  return CalculateMD5(file);
}

}  // namespace CommonLang
