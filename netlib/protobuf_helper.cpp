/*
 * Stateless conversions: text sizes, 64-bit patterns carried as two doubles, and a checksum
 * computed by zlib. Splitting and joining use bit_cast, so the double that holds the 64 bits is
 * only a container and its numeric value plays no part.
 */
#include "netlib/protobuf_helper.h"

#include <zlib.h>

#include <bit>
#include <string>

#include "base/lang/numeric.h"
#include "base/lang/utf.h"

namespace CommonNetWork {
namespace {

// Signed and unsigned spellings of a half meet in one pattern: -1 and 4294967295 both give
// 0xFFFFFFFF.
uint32_t ProtobufHelperHalf(double v) {
  if (v < 0) return static_cast<uint32_t>(CommonLang::SaturateCast<int32_t>(v));
  return CommonLang::SaturateCast<uint32_t>(v);
}

}  // namespace

int32_t ProtobufHelper::StringSize(std::string_view s) { return static_cast<int32_t>(s.size()); }

int32_t ProtobufHelper::BytesSize(std::string_view s) { return CommonLang::Utf16Length(s) * 2; }

double ProtobufHelper::UInt64FromHL(double h, double l) {
  const uint64_t bits = (static_cast<uint64_t>(ProtobufHelperHalf(h)) << 32) | ProtobufHelperHalf(l);
  return std::bit_cast<double>(bits);
}

void ProtobufHelper::UInt64ToHL(double v, double& h, double& l) {
  const auto bits = std::bit_cast<uint64_t>(v);
  l = static_cast<double>(static_cast<uint32_t>(bits));
  h = static_cast<double>(static_cast<uint32_t>(bits >> 32));
}

int32_t ProtobufHelper::GetCRC32(std::string_view msg) {
  std::string ascii;
  ascii.reserve(msg.size());
  for (size_t at = 0; at < msg.size();) {
    const char32_t cp = CommonLang::DecodeUtf8At(msg, at);
    // DecodeUtf8At moves `at` past the whole character, so a three-byte character adds one '?',
    // not three.
    ascii.push_back(cp < 0x80 ? static_cast<char>(cp) : '?');
  }
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(ascii.data()), static_cast<uInt>(ascii.size()));
  return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

}  // namespace CommonNetWork
