#pragma once

// IOutputStream: the writer of the record format. A concrete writer
// implements the fifteen primitive slots; everything else (var-ints,
// enums, records with their type id, collections, typed values and
// objects as XML text) is written here once, through those slots alone,
// so it works unchanged on the binary and the text writers.
//
// Collections are an s32 count (-1 for null) and then the elements, with
// no type or size on the wire: writer and reader must use matching
// operations and element forms. A count above ARRAY_LIMIT is refused
// before anything of the collection is written.
//
// Threading: one thread at a time; element callables run on the caller's
// thread between the elements and must write to this same stream. The
// factory is not owned and must outlive the stream's use of it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <utility>

#include "base/binding/dyn.h"
#include "base/io/externalizable.h"
#include "base/io/io_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/stream_collection_internal.h"
#include "base/lang/array.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/str.h"

namespace CommonLang {

// The element writer of the collection operations: writes one T. Callers
// bind it to an operation of the same stream (PutS32, PutUTF, PutExt...).
// Unrelated to the typed-value operation IOutputStream::PutData(value),
// which shares the name (inside the class, write CommonLang::PutData<T>).
template <class T>
using PutData = std::function<void(const T&)>;

class IOutputStream : public IOStream {
 public:
  ~IOutputStream() override = default;

  IExternalizableFactory* Factory() const { return mFactory; }
  void SetFactory(IExternalizableFactory* factory) { mFactory = factory; }

  // ---- Primitive slots ----
  // The fixed-width fields go straight into the bytes of a binary stream
  // over memory, with no call through the writer; other targets write
  // them through the DoPut slots.
  // Writes a byte block with its count; null and empty differ.
  virtual void PutBytes(const Ref<ByteArray>& bytes) = 0;
  // Writes the bytes as they are, without a count.
  virtual void PutRawData(std::span<const uint8_t> data) = 0;
  void PutBool(bool value) {
    if (!PutLittle(static_cast<uint8_t>(value ? 1 : 0))) DoPutBool(value);
  }
  void PutU8(uint8_t value) {
    if (!PutLittle(static_cast<uint8_t>(value))) DoPutU8(value);
  }
  void PutS8(int8_t value) {
    if (!PutLittle(static_cast<uint8_t>(static_cast<uint8_t>(value)))) DoPutS8(value);
  }
  void PutU16(uint16_t value) {
    if (!PutLittle(static_cast<uint16_t>(value))) DoPutU16(value);
  }
  void PutS16(int16_t value) {
    if (!PutLittle(static_cast<uint16_t>(static_cast<uint16_t>(value)))) DoPutS16(value);
  }
  void PutU32(uint32_t value) {
    if (!PutLittle(static_cast<uint32_t>(value))) DoPutU32(value);
  }
  void PutS32(int32_t value) {
    if (!PutLittle(static_cast<uint32_t>(static_cast<uint32_t>(value)))) DoPutS32(value);
  }
  void PutU64(uint64_t value) {
    if (!PutLittle(static_cast<uint64_t>(value))) DoPutU64(value);
  }
  void PutS64(int64_t value) {
    if (!PutLittle(static_cast<uint64_t>(static_cast<uint64_t>(value)))) DoPutS64(value);
  }
  void PutF32(float value) {
    if (!PutLittle(static_cast<uint32_t>(std::bit_cast<uint32_t>(value)))) DoPutF32(value);
  }
  void PutF64(double value) {
    if (!PutLittle(static_cast<uint64_t>(std::bit_cast<uint64_t>(value)))) DoPutF64(value);
  }
  // Writes one UTF-16 code unit.
  void PutUnicode(char16_t value) {
    if (!PutLittle(static_cast<uint16_t>(static_cast<uint16_t>(value)))) DoPutUnicode(value);
  }
  // Writes a text; null and empty differ.
  virtual void PutUTF(const Str& value) = 0;

  // Writes b[offset .. offset+count); throws an argument error when the
  // range is not inside `b`.
  void PutRawData(const ByteArray& b, int32_t offset, int32_t count) {
    PutRawData(detail::CheckedRange(b.Span(), offset, count));
  }

  // ---- Var-ints ----
  void PutVU32(uint32_t value) { PutVU64(value); }
  void PutVU64(uint64_t value);
  // Signed codes: 2v for v >= 0, 1 - 2v below (so -1 is 3). This is not
  // zig-zag; the peers' readers expect exactly this mapping.
  void PutVS32(int32_t value);
  void PutVS64(int64_t value);

  // ---- Enums ----
  // `value` must hold an enum whose underlying type is uint8 (PutEnum8) or
  // int32 (PutEnum32); anything else throws InvalidCastException.
  void PutEnum8(const Dyn& value);
  void PutEnum32(const Dyn& value);
  // Throws OverflowException when the value is outside 0..255.
  template <class E>
  requires std::is_enum_v<E>
  void PutEnum8(E value) {
    const auto raw = static_cast<std::underlying_type_t<E>>(value);
    if (!std::in_range<uint8_t>(raw))
      throw OverflowException("Value was either too large or too small for an unsigned byte.");
    PutU8(static_cast<uint8_t>(raw));
  }
  // Throws OverflowException when the value is outside the int32 range.
  template <class E>
  requires std::is_enum_v<E>
  void PutEnum32(E value) {
    const auto raw = static_cast<std::underlying_type_t<E>>(value);
    if (!std::in_range<int32_t>(raw))
      throw OverflowException("Value was either too large or too small for an Int32.");
    PutS32(static_cast<int32_t>(raw));
  }

  // ---- Records with their type id ----
  // Writes the s32 id of the record's run-time class, then its fields; a
  // null record is the id 0. A class the factory does not know (or a
  // stream without a factory) writes 0 and then throws IOException.
  // REQUIRES: a non-null record is also an Object.
  void PutExt(IExternalizable* record);
  template <class T>
  void PutExt(const Ref<T>& record) {
    PutExt(detail::AsExternalizable(record.get()));
  }

  // ---- Collections ----
  // Each element with `action`, in index order.
  template <class T>
  void PutArray(const Ref<Array<T>>& array,
                const std::type_identity_t<CommonLang::PutData<T>>& action) {
    if (!PutCollectionCount(array != nullptr, array != nullptr ? array->Length() : 0)) return;
    for (const T& e : *array) action(e);
  }
  // Each element with `action`, in index order; any List<T> or subclass.
  template <class TList>
  void PutList(const Ref<TList>& list,
               const std::type_identity_t<CommonLang::PutData<detail::ElementOf<TList>>>& action) {
    if (!PutCollectionCount(list != nullptr, list != nullptr ? list->Count() : 0)) return;
    for (const auto& e : *list) action(e);
  }
  // For each entry in the map's iteration order, the key with `kAction`
  // and then the value with `vAction`. Any keyed collection whose
  // iteration yields Key/Value pairs (HashMap and its subclasses).
  template <class TMap>
  void PutMap(
      const Ref<TMap>& map,
      const std::type_identity_t<CommonLang::PutData<typename TMap::key_type>>& kAction,
      const std::type_identity_t<CommonLang::PutData<typename TMap::mapped_type>>& vAction) {
    if (!PutCollectionCount(map != nullptr, map != nullptr ? map->Count() : 0)) return;
    const TMap& entries = *map;
    for (const auto& e : entries) {
      kAction(e.Key);
      vAction(e.Value);
    }
  }

  // Each record's own fields, without type ids. Throws
  // ArgumentNullException, before writing anything, when an element is
  // null.
  template <class T>
  void PutExtArray(const Ref<Array<Ref<T>>>& array) {
    PutExtElements(array, array != nullptr ? array->Length() : 0);
  }
  template <class TList>
  void PutExtList(const Ref<TList>& list) {
    PutExtElements(list, list != nullptr ? list->Count() : 0);
  }

  // Each value record's own fields (T::WriteExternal), without type ids.
  template <class T>
  void PutStructArray(const Ref<Array<T>>& array) {
    if (!PutCollectionCount(array != nullptr, array != nullptr ? array->Length() : 0)) return;
    for (T& e : *array) e.WriteExternal(*this);
  }
  template <class TList>
  void PutStructList(const Ref<TList>& list) {
    if (!PutCollectionCount(list != nullptr, list != nullptr ? list->Count() : 0)) return;
    for (auto& e : *list) e.WriteExternal(*this);
  }

  // Each text with PutUTF; null elements are written as null texts.
  void PutUTFArray(const Ref<Array<Str>>& array);
  void PutUTFList(const Ref<List<Str>>& list);

  // ---- Typed values ----
  // Writes the DataType tag of `value`'s exact type and then the value:
  // the primitive of that type for u8..f64 and char16, PutUTF for a
  // text, PutExt for an IExternalizable record (its class must be known
  // to the factory). Null, bools, enums and any other value are the
  // single tag NA.
  void PutData(const Dyn& value);

  // ---- Objects as XML text ----
  // Writes `obj` in the binding form of the XML binding (the root element
  // named after its class, whose "type" attribute tells the reader what to
  // build), as UTF-8 text without a byte-order mark, with PutBytes. Null
  // is PutBytes(null), the s32 -1. Write failures of the binding (a cyclic
  // graph) reach the caller before anything is written.
  void PutObj2Xml(const Dyn& obj);

 protected:
  explicit IOutputStream(IExternalizableFactory* factory) : mFactory(factory) {}
  // Writes the s32 count of a byte block, -1 for null; returns false for
  // null. Throws IOException "Bytes overflow : n" before writing when n is
  // above BYTES_LIMIT.
  bool PutBytesCount(const Ref<ByteArray>& bytes);
  // Writes the s32 count of a collection, -1 when it is absent; returns
  // `present`. Throws IOException "Collection overflow : n > limit",
  // writing nothing, when `count` is above ARRAY_LIMIT.
  bool PutCollectionCount(bool present, int32_t count);

  // The writer's own writes of the fixed-width fields.
  virtual void DoPutBool(bool value) = 0;
  virtual void DoPutU8(uint8_t value) = 0;
  virtual void DoPutS8(int8_t value) = 0;
  virtual void DoPutU16(uint16_t value) = 0;
  virtual void DoPutS16(int16_t value) = 0;
  virtual void DoPutU32(uint32_t value) = 0;
  virtual void DoPutS32(int32_t value) = 0;
  virtual void DoPutU64(uint64_t value) = 0;
  virtual void DoPutS64(int64_t value) = 0;
  virtual void DoPutF32(float value) = 0;
  virtual void DoPutF64(double value) = 0;
  virtual void DoPutUnicode(char16_t value) = 0;

  // The stream the fixed-width fields are put into directly, or null.
  // Its writes are final, so this is the same as writing to it.
  void SetMemory(MemoryStream* memory) { mMemory = memory; }
  MemoryStream* Memory() const { return mMemory; }

 private:
  template <class U>
  bool PutLittle(U value) {
    uint8_t* bytes = mMemory != nullptr ? mMemory->TakeWrite(sizeof(U)) : nullptr;
    if (bytes == nullptr) return false;
    for (size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
  }

  template <class TList>
  void PutExtElements(const Ref<TList>& list, int32_t count) {
    if (list != nullptr) {
      for (int32_t i = 0; i < count; ++i)
        if ((*list)[i] == nullptr) ThrowNullElement(i);
    }
    if (!PutCollectionCount(list != nullptr, count)) return;
    for (const auto& e : *list) detail::AsExternalizable(e.get())->WriteExternal(*this);
  }
  [[noreturn]] static void ThrowNullElement(int32_t index);

  IExternalizableFactory* mFactory;
  MemoryStream* mMemory = nullptr;
};

}  // namespace CommonLang
