#pragma once

// IInputStream: the reader of the record format, the counterpart of
// IOutputStream. A concrete reader implements the fifteen primitive slots;
// var-ints, enums and records with their type id are read here once,
// through those slots alone.
//
// Threading: one thread at a time. The factory is not owned and must
// outlive the stream's use of it.

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/io/externalizable.h"
#include "base/io/io_stream.h"
#include "base/lang/array.h"
#include "base/lang/exceptions.h"
#include "base/lang/str.h"

namespace CommonLang {

class IInputStream : public IOStream {
 public:
  ~IInputStream() override = default;

  IExternalizableFactory* Factory() const { return mFactory; }
  void SetFactory(IExternalizableFactory* factory) { mFactory = factory; }

  // ---- Primitive slots ----
  // Reads a byte block with its count; null and empty differ.
  virtual Ref<ByteArray> GetBytes() = 0;
  // Fills `data` exactly.
  virtual void GetRawData(std::span<uint8_t> data) = 0;
  virtual bool GetBool() = 0;
  virtual uint8_t GetU8() = 0;
  virtual int8_t GetS8() = 0;
  virtual uint16_t GetU16() = 0;
  virtual int16_t GetS16() = 0;
  virtual uint32_t GetU32() = 0;
  virtual int32_t GetS32() = 0;
  virtual uint64_t GetU64() = 0;
  virtual int64_t GetS64() = 0;
  virtual float GetF32() = 0;
  virtual double GetF64() = 0;
  virtual char16_t GetUnicode() = 0;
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
    ext->ReadExternal(*this);
    return ret;
  }

 protected:
  explicit IInputStream(IExternalizableFactory* factory) : mFactory(factory) {}
  // Reads the s32 count of a byte block; negative means null. Throws
  // IOException "Bytes overflow : n", reading nothing more, when n is above
  // BYTES_LIMIT.
  int32_t GetBytesCount();

 private:
  template <class E, class V>
  static E EnumOrZero(V v) {
    static_assert(detail::HasAdlType<E>, "GetEnum8/GetEnum32 need a described enum");
    using U = std::underlying_type_t<E>;
    if (!std::in_range<U>(v)) return E{};
    const auto raw = static_cast<U>(v);
    if (!TypeOf<E>().IsEnumDefined(static_cast<int64_t>(raw))) return E{};
    return static_cast<E>(raw);
  }

  // The class of `id`, or null (also when there is no factory).
  const TypeMeta* ResolveType(int32_t id) const;
  [[noreturn]] static void ThrowUnresolved(int32_t id);
  [[noreturn]] static void ThrowCast(const TypeMeta& from, const TypeMeta& to);

  IExternalizableFactory* mFactory;
};

}  // namespace CommonLang
