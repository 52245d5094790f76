#pragma once

// Dyn: a dynamic value, as the binding code handles values of types it
// does not know at compile time. It is null, a primitive, an enum value, a
// text, a boxed value record or a reference to an object, and always knows
// its exact type. Primitives and texts are held inline.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

class TypeMeta;

enum class PrimitiveId : uint8_t {
  Bool,
  Char16,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Float32,
  Float64,
};

// The fixed descriptions of the primitives, of text and of the root object
// type. Their full names are data (files carry them) and never change:
// "bool", "char16", "int8", "uint8", "int16", "uint16", "int32", "uint32",
// "int64", "uint64", "float32", "float64", "string", "object".
const TypeMeta& PrimitiveType(PrimitiveId id);
// The id of a primitive description. REQUIRES: type.IsPrimitive().
PrimitiveId PrimitiveTypeId(const TypeMeta& type);
const TypeMeta& StringType();
const TypeMeta& ObjectType();

class Dyn {
 public:
  Dyn() noexcept = default;
  Dyn(std::nullptr_t) noexcept {}
  Dyn(bool v) : Dyn(PrimitiveId::Bool) { mBits.u = v ? 1 : 0; }
  Dyn(char16_t v) : Dyn(PrimitiveId::Char16) { mBits.u = v; }
  Dyn(int8_t v) : Dyn(PrimitiveId::Int8) { mBits.i = v; }
  Dyn(uint8_t v) : Dyn(PrimitiveId::UInt8) { mBits.u = v; }
  Dyn(int16_t v) : Dyn(PrimitiveId::Int16) { mBits.i = v; }
  Dyn(uint16_t v) : Dyn(PrimitiveId::UInt16) { mBits.u = v; }
  Dyn(int32_t v) : Dyn(PrimitiveId::Int32) { mBits.i = v; }
  Dyn(uint32_t v) : Dyn(PrimitiveId::UInt32) { mBits.u = v; }
  Dyn(long v) : Dyn(static_cast<int64_t>(v), PrimitiveId::Int64) {}
  Dyn(long long v) : Dyn(static_cast<int64_t>(v), PrimitiveId::Int64) {}
  Dyn(unsigned long v) : Dyn(PrimitiveId::UInt64) { mBits.u = v; }
  Dyn(unsigned long long v) : Dyn(PrimitiveId::UInt64) { mBits.u = v; }
  Dyn(float v) : Dyn(PrimitiveId::Float32) { mBits.d = v; }
  Dyn(double v) : Dyn(PrimitiveId::Float64) { mBits.d = v; }
  // A null text gives a null value.
  Dyn(const Str& v);
  Dyn(Str&& v);
  Dyn(const char* v) : Dyn(Str(v)) {}
  Dyn(std::string v) : Dyn(Str(std::move(v))) {}
  // A null reference gives a null value; the type is the object's own.
  Dyn(Ref<Object> v);
  template <class U>
    requires(std::is_base_of_v<Object, U> && !std::is_same_v<U, Object>)
  Dyn(const Ref<U>& v) : Dyn(std::static_pointer_cast<Object>(v)) {}

  // An enum value of `type` with the raw underlying value.
  static Dyn Enum(const TypeMeta& type, int64_t raw);
  // A boxed value record (`box` holds the value; its type is `type`).
  static Dyn Boxed(const TypeMeta& type, Ref<Object> box);
  // A primitive of the given kind from raw bits (integers sign- or
  // zero-extended, floats as double).
  static Dyn Primitive(PrimitiveId id, int64_t raw);
  static Dyn PrimitiveFloat(PrimitiveId id, double value);

  bool IsNull() const noexcept { return mType == nullptr; }
  explicit operator bool() const noexcept { return mType != nullptr; }
  // The exact type; null for a null value.
  const TypeMeta* Type() const noexcept { return mType; }
  bool IsPrimitive() const noexcept { return mPrimitive; }
  PrimitiveId Primitive() const noexcept { return mPrim; }
  bool IsText() const noexcept;
  bool IsEnum() const noexcept;
  bool IsObject() const noexcept { return mObject != nullptr && !mBoxed; }
  bool IsBoxed() const noexcept { return mBoxed; }

  // Raw payloads. Integers and enums: Signed()/Unsigned(); floats:
  // Double(); text: Text(); objects and boxes: ObjectRef().
  int64_t Signed() const noexcept { return mBits.i; }
  uint64_t Unsigned() const noexcept { return mBits.u; }
  double Double() const noexcept { return mBits.d; }
  bool Bool() const noexcept { return mBits.u != 0; }
  const Str& Text() const noexcept { return mText; }
  const Ref<Object>& ObjectRef() const noexcept { return mObject; }

  // Same type and same value for primitives, enums, texts and boxes; the
  // object's own Equals for objects; null equals null.
  bool Equals(const Dyn& other) const;
  int32_t GetHashCode() const;
  // The value's text form ("" for null).
  Str ToString() const;

 private:
  explicit Dyn(PrimitiveId id);
  Dyn(int64_t v, PrimitiveId id) : Dyn(id) { mBits.i = v; }

  const TypeMeta* mType = nullptr;
  union {
    int64_t i;
    uint64_t u;
    double d;
  } mBits{};
  PrimitiveId mPrim = PrimitiveId::Bool;
  bool mPrimitive = false;
  bool mBoxed = false;
  Str mText;
  Ref<Object> mObject;
};

}  // namespace CommonLang
