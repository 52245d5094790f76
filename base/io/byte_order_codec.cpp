#include "base/io/byte_order_codec.h"

#include <bit>
#include <cstring>

#include "base/binding/type_meta.h"
#include "base/io/io_stream.h"
#include "base/io/io_util.h"
#include "base/io/utf_wire_internal.h"

namespace CommonLang {
namespace {

// Returns pos and moves it past n bytes; throws IndexOutOfRangeException
// when [pos, pos+n) passes either end of a `size`-byte array.
size_t Claim(size_t size, int32_t& pos, int32_t n) {
  if (pos < 0 || n < 0 || static_cast<uint64_t>(pos) + static_cast<uint64_t>(n) > size)
    throw IndexOutOfRangeException();
  const auto at = static_cast<size_t>(pos);
  pos += n;
  return at;
}

Str DecodeUTF(std::span<const uint8_t> bytes) {
  return detail::TextFromWire(
      std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

template <bool B>
std::span<const uint8_t> ByteOrderCodec<B>::Take(std::span<const uint8_t> data, int32_t& pos,
                                                 int32_t n) {
  return data.subspan(Claim(data.size(), pos, n), static_cast<size_t>(n));
}

template <bool B>
std::span<uint8_t> ByteOrderCodec<B>::Room(std::span<uint8_t> data, int32_t& pos, int32_t n) {
  return data.subspan(Claim(data.size(), pos, n), static_cast<size_t>(n));
}

template <bool B>
void ByteOrderCodec<B>::ReadExact(Stream& data, std::span<uint8_t> bytes) {
  IOUtil::ReadToEnd(data, bytes);
}

template <bool B>
std::string ByteOrderCodec<B>::EncodeUTF(const Str& value) {
  std::string scratch;
  std::string bytes(detail::WireUtf8(value.view(), scratch));
  if (bytes.size() > static_cast<size_t>(kMaxUTF))
    throw IOException("PutUTF overflow : " + bytes + "\nSize=" + std::to_string(bytes.size()));
  return bytes;
}

template <bool B>
void ByteOrderCodec<B>::ThrowOverflow(const char* what, const Object& collection, int32_t count) {
  throw IOException(std::string(what) + " overflow : " + collection.ToString().str() +
                    "\nSize=" + std::to_string(count));
}

template <bool B>
Str ByteOrderCodec<B>::GetUTF(std::span<const uint8_t> data, int32_t& pos) {
  int32_t at = pos;
  const uint16_t n = GetU16(data, at);
  if (n == 0) {
    pos = at;
    return Str();
  }
  Str text = DecodeUTF(Take(data, at, n));
  pos = at;
  return text;
}

template <bool B>
Ref<ByteArray> ByteOrderCodec<B>::GetBytes(std::span<const uint8_t> data, int32_t& pos) {
  int32_t at = pos;
  const int32_t n = GetS32(data, at);
  if (n < 0) throw IndexOutOfRangeException();
  auto bytes = New<ByteArray>(Take(data, at, n));
  pos = at;
  return bytes;
}

template <bool B>
void ByteOrderCodec<B>::PutUTF(std::span<uint8_t> data, int32_t& pos, const Str& value) {
  if (value.IsNullOrEmpty()) {
    PutU16(data, pos, 0);
    return;
  }
  const std::string bytes = EncodeUTF(value);
  const auto n = static_cast<int32_t>(bytes.size());
  int32_t at = pos;
  std::span<uint8_t> room = Room(data, at, 2 + n);
  Encode<uint16_t>(room.first(2), static_cast<uint16_t>(n));
  std::memcpy(room.data() + 2, bytes.data(), bytes.size());
  pos = at;
}

template <bool B>
void ByteOrderCodec<B>::PutBytes(std::span<uint8_t> data, int32_t& pos,
                                 const Ref<ByteArray>& value) {
  const int32_t n = value == nullptr ? 0 : value->Length();
  int32_t at = pos;
  std::span<uint8_t> room = Room(data, at, 4 + n);
  Encode<uint32_t>(room.first(4), static_cast<uint32_t>(n));
  if (n > 0) std::memcpy(room.data() + 4, value->data(), static_cast<size_t>(n));
  pos = at;
}

template <bool B>
void ByteOrderCodec<B>::Put(std::span<uint8_t> data, int32_t& pos, std::span<const uint8_t> value,
                            int32_t offset, int32_t length) {
  const std::span<const uint8_t> from = detail::CheckedRange(value, offset, length);
  std::span<uint8_t> to = Room(data, pos, length);
  if (!from.empty()) std::memcpy(to.data(), from.data(), from.size());
}

template <bool B>
void ByteOrderCodec<B>::Get(std::span<const uint8_t> data, int32_t& pos, std::span<uint8_t> value,
                            int32_t offset, int32_t length) {
  std::span<uint8_t> to = detail::CheckedRange(value, offset, length);
  int32_t at = pos;
  const std::span<const uint8_t> from = Take(data, at, length);
  if (!from.empty()) std::memcpy(to.data(), from.data(), from.size());
  pos = at;
}

template <bool B>
uint8_t ByteOrderCodec<B>::GetU8(Stream& data) {
  return IOUtil::TryReadByte(data);
}

// Floats are least significant byte first in both orders.
template <bool B>
float ByteOrderCodec<B>::GetF32(Stream& data) {
  return std::bit_cast<float>(ByteOrderCodec<false>::GetU32(data));
}

template <bool B>
double ByteOrderCodec<B>::GetF64(Stream& data) {
  return std::bit_cast<double>(ByteOrderCodec<false>::GetU64(data));
}

template <bool B>
void ByteOrderCodec<B>::PutF32(Stream& data, float value) {
  ByteOrderCodec<false>::PutU32(data, std::bit_cast<uint32_t>(value));
}

template <bool B>
void ByteOrderCodec<B>::PutF64(Stream& data, double value) {
  ByteOrderCodec<false>::PutU64(data, std::bit_cast<uint64_t>(value));
}

template <bool B>
Str ByteOrderCodec<B>::GetUTF(Stream& data) {
  const uint16_t n = GetU16(data);
  if (n == 0) return Str();
  std::string bytes(n, '\0');
  ReadExact(data, std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  return detail::TextFromWire(std::move(bytes));
}

template <bool B>
void ByteOrderCodec<B>::PutUTF(Stream& data, const Str& value) {
  if (value.IsNullOrEmpty()) {
    PutU16(data, 0);
    return;
  }
  const std::string bytes = EncodeUTF(value);
  PutU16(data, static_cast<uint16_t>(bytes.size()));
  data.Write(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

template <bool B>
void ByteOrderCodec<B>::PutEnum8(Stream& data, const Dyn& enumData) {
  if (!enumData.IsEnum()) throw InvalidCastException("Specified cast is not valid.");
  PutU8(data, static_cast<uint8_t>(enumData.Unsigned()));
}

template class ByteOrderCodec<false>;
template class ByteOrderCodec<true>;

}  // namespace CommonLang
