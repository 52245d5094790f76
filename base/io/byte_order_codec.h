#pragma once

// ByteOrderCodec: the shared body of the static fixed-order codecs
// LittleEdian and BigEdian; they differ only in the order of integer
// bytes (floats are least significant byte first in both).
//
// Array form: (data, pos, ...) reads or writes at data[pos] and advances
// pos past the bytes; a value that does not fit throws
// IndexOutOfRangeException before anything is touched.
// Stream form: (stream, ...) at the stream's place; a stream that ends
// early throws EndOfStreamException "EOF of stream".
//
// Strings here are not those of the record streams: null and empty both
// write the count 0, the count 0 reads as null, and up to 65535 bytes are
// allowed. Threading: stateless.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>

#include "base/binding/dyn.h"
#include "base/io/stream.h"
#include "base/lang/array.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/str.h"

namespace CommonLang {

template <bool kBigEndian>
class ByteOrderCodec {
 public:
  template <class T>
  using GetData = std::function<T(Stream&)>;
  template <class T>
  using PutData = std::function<void(Stream&, const T&)>;

  static constexpr int32_t kMaxUTF = 0xFFFF;
  static constexpr int32_t kMaxCount = 0xFFFF;

  // ---- Array form ----
  static bool GetBool(std::span<const uint8_t> data, int32_t& pos) { return GetU8(data, pos) != 0; }
  static uint8_t GetU8(std::span<const uint8_t> data, int32_t& pos) {
    return Take(data, pos, 1)[0];
  }
  static int8_t GetS8(std::span<const uint8_t> data, int32_t& pos) {
    return static_cast<int8_t>(GetU8(data, pos));
  }
  static uint16_t GetU16(std::span<const uint8_t> data, int32_t& pos) {
    return Decode<uint16_t>(Take(data, pos, 2));
  }
  static int16_t GetS16(std::span<const uint8_t> data, int32_t& pos) {
    return static_cast<int16_t>(GetU16(data, pos));
  }
  static uint32_t GetU32(std::span<const uint8_t> data, int32_t& pos) {
    return Decode<uint32_t>(Take(data, pos, 4));
  }
  static int32_t GetS32(std::span<const uint8_t> data, int32_t& pos) {
    return static_cast<int32_t>(GetU32(data, pos));
  }
  static uint64_t GetU64(std::span<const uint8_t> data, int32_t& pos) {
    return Decode<uint64_t>(Take(data, pos, 8));
  }
  static int64_t GetS64(std::span<const uint8_t> data, int32_t& pos) {
    return static_cast<int64_t>(GetU64(data, pos));
  }
  // The u16 count, then the UTF-8 bytes; the count 0 gives null.
  static Str GetUTF(std::span<const uint8_t> data, int32_t& pos);
  // The s32 count that PutBytes writes, then the bytes into a new array
  // (empty for 0). A negative count, or one past the data, throws
  // IndexOutOfRangeException.
  static Ref<ByteArray> GetBytes(std::span<const uint8_t> data, int32_t& pos);

  static void PutBool(std::span<uint8_t> data, int32_t& pos, bool value) {
    PutU8(data, pos, value ? 1 : 0);
  }
  static void PutU8(std::span<uint8_t> data, int32_t& pos, uint8_t value) {
    Room(data, pos, 1)[0] = value;
  }
  static void PutS8(std::span<uint8_t> data, int32_t& pos, int8_t value) {
    PutU8(data, pos, static_cast<uint8_t>(value));
  }
  static void PutU16(std::span<uint8_t> data, int32_t& pos, uint16_t value) {
    Encode(Room(data, pos, 2), value);
  }
  static void PutS16(std::span<uint8_t> data, int32_t& pos, int16_t value) {
    PutU16(data, pos, static_cast<uint16_t>(value));
  }
  static void PutU32(std::span<uint8_t> data, int32_t& pos, uint32_t value) {
    Encode(Room(data, pos, 4), value);
  }
  static void PutS32(std::span<uint8_t> data, int32_t& pos, int32_t value) {
    PutU32(data, pos, static_cast<uint32_t>(value));
  }
  static void PutU64(std::span<uint8_t> data, int32_t& pos, uint64_t value) {
    Encode(Room(data, pos, 8), value);
  }
  static void PutS64(std::span<uint8_t> data, int32_t& pos, int64_t value) {
    PutU64(data, pos, static_cast<uint64_t>(value));
  }
  // Throws IOException "PutUTF overflow : ..." for more than 65535 bytes.
  static void PutUTF(std::span<uint8_t> data, int32_t& pos, const Str& value);
  // The s32 count (0 for null), then the bytes.
  static void PutBytes(std::span<uint8_t> data, int32_t& pos, const Ref<ByteArray>& value);

  // Copies value[offset .. offset+length) to data at pos; no count.
  static void Put(std::span<uint8_t> data, int32_t& pos, std::span<const uint8_t> value,
                  int32_t offset, int32_t length);
  // Copies `length` bytes of data at pos to value[offset ..).
  static void Get(std::span<const uint8_t> data, int32_t& pos, std::span<uint8_t> value,
                  int32_t offset, int32_t length);

  // ---- Stream form ----
  static bool GetBool(Stream& data) { return GetU8(data) != 0; }
  static uint8_t GetU8(Stream& data);
  static int8_t GetS8(Stream& data) { return static_cast<int8_t>(GetU8(data)); }
  static uint16_t GetU16(Stream& data) { return Read<uint16_t>(data); }
  static int16_t GetS16(Stream& data) { return static_cast<int16_t>(Read<uint16_t>(data)); }
  static uint32_t GetU32(Stream& data) { return Read<uint32_t>(data); }
  static int32_t GetS32(Stream& data) { return static_cast<int32_t>(Read<uint32_t>(data)); }
  static uint64_t GetU64(Stream& data) { return Read<uint64_t>(data); }
  static int64_t GetS64(Stream& data) { return static_cast<int64_t>(Read<uint64_t>(data)); }
  static float GetF32(Stream& data);
  static double GetF64(Stream& data);
  static Str GetUTF(Stream& data);

  static void PutBool(Stream& data, bool value) { PutU8(data, value ? 1 : 0); }
  static void PutU8(Stream& data, uint8_t value) { data.WriteByte(value); }
  static void PutS8(Stream& data, int8_t value) { data.WriteByte(static_cast<uint8_t>(value)); }
  static void PutU16(Stream& data, uint16_t value) { Write(data, value); }
  static void PutS16(Stream& data, int16_t value) { Write(data, static_cast<uint16_t>(value)); }
  static void PutU32(Stream& data, uint32_t value) { Write(data, value); }
  static void PutS32(Stream& data, int32_t value) { Write(data, static_cast<uint32_t>(value)); }
  static void PutU64(Stream& data, uint64_t value) { Write(data, value); }
  static void PutS64(Stream& data, int64_t value) { Write(data, static_cast<uint64_t>(value)); }
  static void PutF32(Stream& data, float value);
  static void PutF64(Stream& data, double value);
  static void PutUTF(Stream& data, const Str& value);

  // Writes the low 8 bits of an enum value; anything but an enum throws
  // InvalidCastException.
  static void PutEnum8(Stream& data, const Dyn& enumData);
  template <class E>
  requires std::is_enum_v<E>
  static void PutEnum8(Stream& data, E value) {
    PutU8(data, static_cast<uint8_t>(static_cast<std::underlying_type_t<E>>(value)));
  }
  template <class E>
  requires std::is_enum_v<E>
  static E GetEnum8(Stream& data) { return static_cast<E>(GetU8(data)); }

  // The u16 count (0 for null), then each element through `action`.
  // Throws IOException "PutArray overflow : ..." (nothing written) above
  // 65535 elements.
  template <class T>
  static void PutArray(Stream& data, const Ref<Array<T>>& array,
                       const std::type_identity_t<PutData<T>>& action) {
    if (array == nullptr) {
      PutU16(data, 0);
      return;
    }
    const int32_t count = array->Length();
    if (count > kMaxCount) ThrowOverflow("PutArray", *array, count);
    PutU16(data, static_cast<uint16_t>(count));
    for (const T& item : *array) action(data, item);
  }
  template <class T>
  static void PutList(Stream& data, const Ref<List<T>>& list,
                      const std::type_identity_t<PutData<T>>& action) {
    if (list == nullptr) {
      PutU16(data, 0);
      return;
    }
    const int32_t count = list->Count();
    if (count > kMaxCount) ThrowOverflow("PutList", *list, count);
    PutU16(data, static_cast<uint16_t>(count));
    for (int32_t i = 0; i < count; ++i) action(data, (*list)[i]);
  }
  // A new array or list of the u16 count of elements (empty, never null,
  // for 0).
  template <class T>
  static Ref<Array<T>> GetArray(Stream& data, const std::type_identity_t<GetData<T>>& action) {
    const uint16_t count = GetU16(data);
    auto array = New<Array<T>>(count);
    for (int32_t i = 0; i < count; ++i) (*array)[i] = action(data);
    return array;
  }
  template <class T>
  static Ref<List<T>> GetList(Stream& data, const std::type_identity_t<GetData<T>>& action) {
    const uint16_t count = GetU16(data);
    auto list = New<List<T>>(static_cast<int32_t>(count));
    for (int32_t i = 0; i < count; ++i) list->Add(action(data));
    return list;
  }

 private:
  template <class U>
  static U Decode(std::span<const uint8_t> bytes) {
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i) {
      const size_t at = kBigEndian ? sizeof(U) - 1 - i : i;
      value |= static_cast<U>(static_cast<U>(bytes[at]) << (8 * i));
    }
    return value;
  }
  template <class U>
  static void Encode(std::span<uint8_t> bytes, U value) {
    for (size_t i = 0; i < sizeof(U); ++i) {
      const size_t at = kBigEndian ? sizeof(U) - 1 - i : i;
      bytes[at] = static_cast<uint8_t>(value >> (8 * i));
    }
  }
  template <class U>
  static U Read(Stream& data) {
    uint8_t bytes[sizeof(U)];
    ReadExact(data, bytes);
    return Decode<U>(bytes);
  }
  template <class U>
  static void Write(Stream& data, U value) {
    uint8_t bytes[sizeof(U)];
    Encode<U>(bytes, value);
    data.Write(bytes);
  }

  // data[pos .. pos+n), advancing pos; IndexOutOfRangeException when the
  // range passes either end.
  static std::span<const uint8_t> Take(std::span<const uint8_t> data, int32_t& pos, int32_t n);
  static std::span<uint8_t> Room(std::span<uint8_t> data, int32_t& pos, int32_t n);
  static void ReadExact(Stream& data, std::span<uint8_t> bytes);
  // The UTF-8 bytes of a non-empty text; throws when there are too many.
  static std::string EncodeUTF(const Str& value);
  [[noreturn]] static void ThrowOverflow(const char* what, const Object& collection, int32_t count);
};

extern template class ByteOrderCodec<false>;
extern template class ByteOrderCodec<true>;

}  // namespace CommonLang
