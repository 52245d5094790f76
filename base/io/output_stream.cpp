/*
 * Writes byte arrays, floating-point values and text onto the byte stream, with counts ahead of
 * variable-sized data.
 */
#include "base/io/output_stream.h"

#include <bit>
#include <string>

#include "base/io/utf_wire_internal.h"

namespace CommonLang {

void OutputStream::PutBytes(const Ref<ByteArray>& bytes) {
  if (PutBytesCount(bytes)) _stream->Write(bytes->Span());
}

void OutputStream::PutRawData(std::span<const uint8_t> data) {
  _stream->Write(data);
}

void OutputStream::DoPutF32(float value) {
  // The bit pattern goes out unchanged, so -0.0 keeps its sign; 1.0f becomes 00 00 80 3F.
  PutLittle(std::bit_cast<uint32_t>(value));
}

void OutputStream::DoPutF64(double value) {
  PutLittle(std::bit_cast<uint64_t>(value));
}

void OutputStream::PutUTF(const Str& value) {
  if (value.IsNull()) {
    PutU16(0xFFFF);
    return;
  }
  if (value.empty()) {
    PutU16(0);
    return;
  }
  // Must outlive the view below, which may point into it.
  std::string scratch;
  const std::string_view bytes = detail::WireUtf8(value.view(), scratch);
  // 0xFFFF as a count marks null, so the longest text is 65534 bytes.
  if (bytes.size() >= 0xFFFF)
    throw IOException("PutUTF overflow : " + std::string(bytes) +
                      "\nSize=" + std::to_string(bytes.size()));
  PutU16(static_cast<uint16_t>(bytes.size()));
  _stream->Write(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace CommonLang
