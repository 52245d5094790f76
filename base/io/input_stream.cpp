/*
 * Takes record values off the byte stream through IOUtil's exact reads, so a short stream throws
 * instead of giving a partly filled value.
 */
#include "base/io/input_stream.h"

#include <algorithm>
#include <bit>
#include <string>

#include "base/io/io_util.h"
#include "base/io/utf_wire_internal.h"

namespace CommonLang {

void InputStream::Fill(size_t count) {
  IOUtil::ReadToEnd(*_stream, std::span<uint8_t>(_buff, count));
}

Ref<ByteArray> InputStream::GetBytes() {
  const int32_t n = GetBytesCount();
  if (n < 0) return nullptr;
  return IOUtil::ReadExpect(*_stream, n);
}

void InputStream::GetRawData(std::span<uint8_t> data) {
  IOUtil::ReadToEnd(*_stream, data);
}

uint8_t InputStream::DoGetU8() {
  return IOUtil::TryReadByte(*_stream);
}

int64_t InputStream::RemainingHint() const {
  if (_stream == nullptr || !_stream->CanSeek()) return -1;
  // Clamped at 0 because a position past the end would give a negative difference, and -1 already
  // means that the length is unknown.
  return std::max<int64_t>(_stream->Length() - _stream->Position(), 0);
}

float InputStream::DoGetF32() {
  return std::bit_cast<float>(GetLittle<uint32_t>());
}

double InputStream::DoGetF64() {
  return std::bit_cast<double>(GetLittle<uint64_t>());
}

Str InputStream::GetUTF() {
  const uint16_t n = GetU16();
  if (n == 0) return Str::Empty();
  if (n == 0xFFFF) return Str();
  // When TakeRead gives null, control falls through to the copying path, whose exact read throws
  // if the n bytes are not there.
  if (Memory() != nullptr)
    if (const uint8_t* text = Memory()->TakeRead(n))
      return detail::TextFromWire(std::string(reinterpret_cast<const char*>(text), n));
  std::string bytes(n, '\0');
  IOUtil::ReadToEnd(*_stream,
                    std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  return detail::TextFromWire(std::move(bytes));
}

}  // namespace CommonLang
