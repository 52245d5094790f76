#pragma once

// IInputStream: the reader of the record format, the counterpart of
// IOutputStream. A concrete reader implements the fifteen primitive slots;
// var-ints, enums, records with their type id, collections and typed
// values are read here once, through those slots alone.
//
// Collection readers: a count above ARRAY_LIMIT fails right after the
// count, before anything is made; any negative count gives null, 0 an
// empty collection. Room made ahead of the elements is bounded by
// ReserveFor, so an untrusted count allocates little before the data is
// there. A failing element read drops the partly built collection.
//
// Nesting: every record read inside another (GetExtAny, GetExt, the record
// and value-record collections, typed values holding records) passes one
// depth counter of the stream; past kMaxDepth levels the read throws
// IOException before the deeper record is made, so hostile bytes cannot
// exhaust the stack. The counter unwinds with the reads, thrown or not.
//
// Threading: one thread at a time; element callables run on the caller's
// thread between the elements and must read from this same stream. The
// factory is not owned and must outlive the stream's use of it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/containers/hash_map.h"
#include "base/io/data_type.h"
#include "base/io/externalizable.h"
#include "base/io/io_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/stream_collection_internal.h"
#include "base/lang/array.h"
#include "base/lang/equality.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/str.h"

namespace CommonLang {

// The element reader of the collection operations: reads one T. Callers
// bind it to an operation of the same stream (GetS32, GetUTF, GetExt...).
// Unrelated to the typed-value operation IInputStream::GetData(), which
// shares the name (inside the class, write CommonLang::GetData<T>).
template <class T>
using GetData = std::function<T()>;

class IInputStream : public IOStream {
 public:
  // The deepest nesting of records a read follows (the XML reader's bound).
  static constexpr int32_t kMaxDepth = 512;
  // The most elements a collection read makes room for before they arrive.
  static constexpr int32_t kReserveAhead = 1024;

  ~IInputStream() override = default;

  // Counts one level of record nesting while it lives. A reader that reads
  // a child record by calling its ReadExternal itself holds one around the
  // call. Throws IOException when the level would pass kMaxDepth.
  class Nested {
   public:
    explicit Nested(IInputStream& input);
    ~Nested() { --mInput.mDepth; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    IInputStream& mInput;
  };

  // The levels of record nesting being read right now (0 between reads).
  int32_t Depth() const { return mDepth; }

  // The bytes (characters for the text form) still to read where the
  // source knows them, else -1. Only a bound on room made ahead of data.
  virtual int64_t RemainingHint() const { return -1; }
  // The room to make for `count` elements read from this stream before any
  // has arrived: count, but no more than kReserveAhead nor the bytes left
  // (each element takes at least one); 0 for a negative count.
  int32_t ReserveFor(int32_t count) const;

  IExternalizableFactory* Factory() const { return mFactory; }
  void SetFactory(IExternalizableFactory* factory) { mFactory = factory; }

  // ---- Primitive slots ----
  // Reads a byte block with its count; null and empty differ.
  virtual Ref<ByteArray> GetBytes() = 0;
  // Fills `data` exactly.
  virtual void GetRawData(std::span<uint8_t> data) = 0;
  // The fixed-width fields: from a binary stream over memory they are
  // taken from its bytes here, with no call through the reader; other
  // sources read them through the DoGet slots.
  bool GetBool() {
    uint8_t v;
    return TakeLittle(v) ? v != 0 : DoGetBool();
  }
  uint8_t GetU8() {
    uint8_t v;
    return TakeLittle(v) ? v : DoGetU8();
  }
  int8_t GetS8() {
    uint8_t v;
    return TakeLittle(v) ? static_cast<int8_t>(v) : DoGetS8();
  }
  uint16_t GetU16() {
    uint16_t v;
    return TakeLittle(v) ? v : DoGetU16();
  }
  int16_t GetS16() {
    uint16_t v;
    return TakeLittle(v) ? static_cast<int16_t>(v) : DoGetS16();
  }
  uint32_t GetU32() {
    uint32_t v;
    return TakeLittle(v) ? v : DoGetU32();
  }
  int32_t GetS32() {
    uint32_t v;
    return TakeLittle(v) ? static_cast<int32_t>(v) : DoGetS32();
  }
  uint64_t GetU64() {
    uint64_t v;
    return TakeLittle(v) ? v : DoGetU64();
  }
  int64_t GetS64() {
    uint64_t v;
    return TakeLittle(v) ? static_cast<int64_t>(v) : DoGetS64();
  }
  float GetF32() {
    uint32_t v;
    return TakeLittle(v) ? std::bit_cast<float>(v) : DoGetF32();
  }
  double GetF64() {
    uint64_t v;
    return TakeLittle(v) ? std::bit_cast<double>(v) : DoGetF64();
  }
  char16_t GetUnicode() {
    uint16_t v;
    return TakeLittle(v) ? static_cast<char16_t>(v) : DoGetUnicode();
  }
  virtual Str GetUTF() = 0;

  // Fills b[offset .. offset+count); throws an argument error when the
  // range is not inside `b`.
  void GetRawData(ByteArray& b, int32_t offset, int32_t count) {
    GetRawData(detail::CheckedRange(b.Span(), offset, count));
  }

  // ---- Var-ints ----
  // Read at most ten bytes; a longer run of continuation bytes ends there.
  uint32_t GetVU32() { return static_cast<uint32_t>(GetVU64()); }
  uint64_t GetVU64();
  // The low 32 bits of GetVS64 (no range check).
  int32_t GetVS32() { return static_cast<int32_t>(static_cast<uint64_t>(GetVS64())); }
  // Odd codes are negative, even ones not; the code 1 reads as 0.
  int64_t GetVS64();

  // ---- Enums ----
  // The member of E with the value read, or E's zero value when E declares
  // no member with exactly that value (a combination of flags included).
  // REQUIRES: E is a described enum.
  template <class E>
  requires std::is_enum_v<E> E GetEnum8() { return EnumOrZero<E>(GetU8()); }
  template <class E>
  requires std::is_enum_v<E> E GetEnum32() { return EnumOrZero<E>(GetS32()); }

  // ---- Records with their type id ----
  // Reads the s32 id and a new record of the id's class; null for 0.
  // Throws IOException for an id the factory does not know and
  // InvalidCastException when the class is not an IExternalizable.
  Ref<Object> GetExtAny();
  // As GetExtAny, the result as a T (InvalidCastException otherwise).
  template <class T>
  Ref<T> GetExt() {
    Ref<Object> any = GetExtAny();
    if (any == nullptr) return nullptr;
    Ref<T> out = std::dynamic_pointer_cast<T>(any);
    if (out == nullptr) ThrowCast(TypeOf(*any), TypeOf<T>());
    return out;
  }
  // Reads into `ret`, which the caller holds: the id 0 gives null and
  // leaves `ret` untouched. Otherwise the id's class must be the class of
  // `ret` or one of its bases, else IOException as for an unknown id.
  template <class T>
  Ref<T> GetExt(Ref<T> ret) {
    const int32_t id = GetS32();
    if (id == 0) return nullptr;
    const TypeMeta* type = ResolveType(id);
    IExternalizable* ext = nullptr;
    if constexpr (std::is_base_of_v<IExternalizable, T>) {
      ext = ret.get();
    } else {
      ext = dynamic_cast<IExternalizable*>(ret.get());
    }
    if (type == nullptr || ext == nullptr || !type->IsInstance(ToDyn(ret))) ThrowUnresolved(id);
    const Nested level(*this);
    ext->ReadExternal(*this);
    return ret;
  }

  // ---- Collections ----
  // A new array of count elements, each `action()`.
  template <class T>
  Ref<Array<T>> GetArray(const std::type_identity_t<CommonLang::GetData<T>>& action) {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    return ReadArray<T>(n, [&](T& slot) { slot = action(); });
  }
  // A new list with room for count elements, each `action()` appended.
  template <class T>
  Ref<List<T>> GetList(const std::type_identity_t<CommonLang::GetData<T>>& action) {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    auto list = New<List<T>>(ReserveFor(n));
    for (int32_t i = 0; i < n; ++i) list->Add(action());
    return list;
  }
  // A new TList from its parameterless constructor, each `action()` added.
  template <class TList, class T = detail::ElementOf<TList>>
  Ref<TList> GetGenericList(const std::type_identity_t<CommonLang::GetData<T>>& action) {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    auto list = New<TList>();
    for (int32_t i = 0; i < n; ++i) list->Add(action());
    return list;
  }
  // A new map with room for count entries; per entry the key (`kAction`)
  // and then the value (`vAction`), stored with Put, so a key that comes
  // twice keeps its last value. A none key throws IOException.
  template <class K, class V>
  Ref<HashMap<K, V>> GetMap(const std::type_identity_t<CommonLang::GetData<K>>& kAction,
                            const std::type_identity_t<CommonLang::GetData<V>>& vAction) {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    auto map = New<HashMap<K, V>>(ReserveFor(n));
    ReadEntries(*map, n, kAction, vAction);
    return map;
  }
  // The same into a new TMap from its parameterless constructor.
  template <class TMap, class K = typename TMap::key_type, class V = typename TMap::mapped_type>
  Ref<TMap> GetGenericMap(const std::type_identity_t<CommonLang::GetData<K>>& kAction,
                          const std::type_identity_t<CommonLang::GetData<V>>& vAction) {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    auto map = New<TMap>();
    ReadEntries(*map, n, kAction, vAction);
    return map;
  }

  // Records without type ids: each a new T (parameterless constructor)
  // filled by its ReadExternal.
  template <class T>
  Ref<Array<Ref<T>>> GetExtArray() {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    return ReadArray<Ref<T>>(n, [&](Ref<T>& slot) { slot = ReadRecord<T>(); });
  }
  // The same appended to a new list, started empty.
  template <class T>
  Ref<List<Ref<T>>> GetExtList() {
    return GetGenericExtList<List<Ref<T>>, T>();
  }
  template <class TList, class T = detail::PointeeOf<detail::ElementOf<TList>>>
  Ref<TList> GetGenericExtList() {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    auto list = New<TList>();
    for (int32_t i = 0; i < n; ++i) list->Add(ReadRecord<T>());
    return list;
  }

  // Value records without type ids: count zero-valued T, each filled in
  // place by T::ReadExternal.
  template <class T>
  Ref<Array<T>> GetStructArray() {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    return ReadArray<T>(n, [&](T& slot) {
      const Nested level(*this);
      slot.ReadExternal(*this);
    });
  }
  // Each a zero-valued T filled by ReadExternal, appended to a new list.
  template <class T>
  Ref<List<T>> GetStructList() {
    return GetGenericStructList<List<T>, T>();
  }
  template <class TList, class T = detail::ElementOf<TList>>
  Ref<TList> GetGenericStructList() {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    auto list = New<TList>();
    for (int32_t i = 0; i < n; ++i) {
      T value{};
      {
        const Nested level(*this);
        value.ReadExternal(*this);
      }
      list->Add(std::move(value));
    }
    return list;
  }

  // Records with their type ids (GetExtAny each), into a new list with
  // room for count; a null record (id 0) is skipped, so the list may be
  // shorter than count. Throws InvalidCastException for a record that is
  // not a T.
  template <class T>
  Ref<List<Ref<T>>> GetListAny() {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    auto list = New<List<Ref<T>>>(ReserveFor(n));
    ReadAny<T>(*list, n);
    return list;
  }
  template <class TList, class T = detail::PointeeOf<detail::ElementOf<TList>>>
  Ref<TList> GetGenericListAny() {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    auto list = New<TList>();
    ReadAny<T>(*list, n);
    return list;
  }

  // Texts read with GetUTF (null elements stay null).
  Ref<Array<Str>> GetUTFArray();
  Ref<List<Str>> GetUTFList();
  template <class TList>
  Ref<TList> GetGenericUTFList() {
    const int32_t n = GetCollectionCount();
    if (n < 0) return nullptr;
    auto list = New<TList>();
    for (int32_t i = 0; i < n; ++i) list->Add(GetUTF());
    return list;
  }

  // ---- Typed values ----
  // Reads a DataType tag and the value after it, as a dynamic value of
  // exactly the written type (GetUTF for UTF, GetExtAny for EXT). NA and
  // an unknown tag give null and read nothing more; `type` then is NA.
  Dyn GetData();
  Dyn GetData(DataType& type);

  // ---- Objects as XML text ----
  // Receives the binding problems met while an object is built from XML.
  using XmlErrorHandler = std::function<void(const std::exception&)>;
  // Reads a byte block written by PutObj2Xml and builds the object its
  // root element's "type" attribute names (XmlUtil::XmlToObject, which
  // reports binding problems to `error`). A null or empty block, or an
  // object that reads as null, gives T's default value; an object that is
  // not a T throws InvalidCastException; text that does not parse throws
  // XmlException. Malformed UTF-8 decodes as U+FFFD.
  template <class T>
  T GetXml2Obj(const XmlErrorHandler& error) {
    const Dyn obj = GetXml2ObjAny(error);
    if (obj.IsNull()) return T{};
    T out{};
    if (!DynTraits<T>::TryUnbox(obj, out)) ThrowCast(*obj.Type(), TypeOf<T>());
    return out;
  }

 protected:
  explicit IInputStream(IExternalizableFactory* factory) : mFactory(factory) {}
  // Reads the s32 count of a byte block; negative means null. Throws
  // IOException "Bytes overflow : n", reading nothing more, when n is above
  // BYTES_LIMIT.
  int32_t GetBytesCount();
  // Reads the s32 count of a collection; negative means null. Throws
  // IOException "Collection overflow : n > limit", reading nothing more,
  // when n is above ARRAY_LIMIT.
  int32_t GetCollectionCount();

  // The reader's own reads of the fixed-width fields.
  virtual bool DoGetBool() = 0;
  virtual uint8_t DoGetU8() = 0;
  virtual int8_t DoGetS8() = 0;
  virtual uint16_t DoGetU16() = 0;
  virtual int16_t DoGetS16() = 0;
  virtual uint32_t DoGetU32() = 0;
  virtual int32_t DoGetS32() = 0;
  virtual uint64_t DoGetU64() = 0;
  virtual int64_t DoGetS64() = 0;
  virtual float DoGetF32() = 0;
  virtual double DoGetF64() = 0;
  virtual char16_t DoGetUnicode() = 0;

  // The bytes the fixed-width fields are taken from directly, or null.
  // The stream's reads are final, so taking its bytes is the same as
  // reading them.
  void SetMemory(MemoryStream* memory) { mMemory = memory; }
  MemoryStream* Memory() const { return mMemory; }

 private:
  template <class U>
  bool TakeLittle(U& value) {
    const uint8_t* bytes = mMemory != nullptr ? mMemory->TakeRead(sizeof(U)) : nullptr;
    if (bytes == nullptr) return false;
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    value = v;
    return true;
  }

  // A new array of `n` elements, each filled by `fill(slot)` in place.
  template <class T, class F>
  Ref<Array<T>> ReadArray(int32_t n, F&& fill) {
    if (n <= ReserveFor(n)) {
      auto array = New<Array<T>>(n);
      for (T& slot : *array) fill(slot);
      return array;
    }
    // A count beyond what may be made ahead: the elements are gathered as
    // they arrive rather than allocating what the count claims.
    List<T> items(ReserveFor(n));
    for (int32_t i = 0; i < n; ++i) {
      items.Add(T{});
      fill(items[i]);
    }
    auto array = New<Array<T>>(n);
    for (int32_t i = 0; i < n; ++i) (*array)[i] = std::move(items[i]);
    return array;
  }

  template <class TMap, class K, class V>
  void ReadEntries(TMap& map, int32_t n, const CommonLang::GetData<K>& kAction,
                   const CommonLang::GetData<V>& vAction) {
    for (int32_t i = 0; i < n; ++i) {
      K key = kAction();
      // No map holds a none key, so no writer gives one: the bytes are bad.
      if (IsNullValue(key)) throw IOException("Map key is none");
      V value = vAction();
      map.Put(key, std::move(value));
    }
  }

  template <class T>
  Ref<T> ReadRecord() {
    static_assert(std::is_default_constructible_v<T>,
                  "records read without type ids need a parameterless constructor");
    const Nested level(*this);
    auto record = New<T>();
    detail::AsExternalizable(record.get())->ReadExternal(*this);
    return record;
  }

  template <class T, class TList>
  void ReadAny(TList& list, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      Ref<Object> any = GetExtAny();
      if (any == nullptr) continue;
      Ref<T> record = std::dynamic_pointer_cast<T>(any);
      if (record == nullptr) ThrowCast(TypeOf(*any), TypeOf<T>());
      list.Add(std::move(record));
    }
  }

  template <class E, class V>
  static E EnumOrZero(V v) {
    static_assert(detail::HasAdlType<E>, "GetEnum8/GetEnum32 need a described enum");
    using U = std::underlying_type_t<E>;
    if (!std::in_range<U>(v)) return E{};
    const auto raw = static_cast<U>(v);
    if (!TypeOf<E>().IsEnumDefined(static_cast<int64_t>(raw))) return E{};
    return static_cast<E>(raw);
  }

  // The object of an XML block; null for a null or empty block.
  Dyn GetXml2ObjAny(const XmlErrorHandler& error);

  // The class of `id`, or null (also when there is no factory).
  const TypeMeta* ResolveType(int32_t id) const;
  [[noreturn]] static void ThrowUnresolved(int32_t id);
  [[noreturn]] static void ThrowCast(const TypeMeta& from, const TypeMeta& to);

  IExternalizableFactory* mFactory;
  MemoryStream* mMemory = nullptr;
  int32_t mDepth = 0;
};

}  // namespace CommonLang
