#pragma once

// TypeOf<T>(): the description of a C++ type, and the boxing rules between
// C++ values and dynamic values (DynTraits<T>).
//
// Described types:
// - primitives, Str (text) and Dyn / Ref<Object> (the root object type);
// - classes with CL_REFLECT and structs with CL_REFLECT_STRUCT (their
//   static StaticType()), enums with CL_ENUM_DECLARE (found by ADL);
// - Ref<T> is described as T; the collections describe themselves.
// Any other type is opaque: it has a description so that containers of it
// compile, but data can never name it.

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/lang/equality.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

namespace detail {

template <class T>
using IsRef = IsSharedPtr<T>;

template <class T>
concept HasStaticType = requires {
  { T::StaticType() } -> std::same_as<const TypeMeta&>;
};

template <class T>
concept HasAdlType = requires(T* p) {
  { ClTypeOf(p) } -> std::same_as<const TypeMeta&>;
};

template <class T>
constexpr PrimitiveId PrimitiveIdOf() {
  if constexpr (std::is_same_v<T, bool>) return PrimitiveId::Bool;
  else if constexpr (std::is_same_v<T, char16_t>) return PrimitiveId::Char16;
  else if constexpr (std::is_same_v<T, int8_t>) return PrimitiveId::Int8;
  else if constexpr (std::is_same_v<T, uint8_t>) return PrimitiveId::UInt8;
  else if constexpr (std::is_same_v<T, int16_t>) return PrimitiveId::Int16;
  else if constexpr (std::is_same_v<T, uint16_t>) return PrimitiveId::UInt16;
  else if constexpr (std::is_same_v<T, int32_t>) return PrimitiveId::Int32;
  else if constexpr (std::is_same_v<T, uint32_t>) return PrimitiveId::UInt32;
  else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, long long>) return PrimitiveId::Int64;
  else if constexpr (std::is_same_v<T, uint64_t> || std::is_same_v<T, unsigned long long>) return PrimitiveId::UInt64;
  else if constexpr (std::is_same_v<T, float>) return PrimitiveId::Float32;
  else return PrimitiveId::Float64;
}

template <class T>
concept IsPrimitiveValue =
    std::is_same_v<T, bool> || std::is_same_v<T, char16_t> || std::is_same_v<T, int8_t> ||
    std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> ||
    std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> ||
    std::is_same_v<T, uint64_t> || std::is_same_v<T, long long> || std::is_same_v<T, unsigned long long> ||
    std::is_same_v<T, float> || std::is_same_v<T, double>;

// The description of a C++ type that data cannot name.
const TypeMeta& OpaqueType(std::type_index cppType);

}  // namespace detail

template <class T>
const TypeMeta& TypeOf();

template <class T>
struct TypeTraits {
  static const TypeMeta& Meta() {
    if constexpr (detail::IsPrimitiveValue<T>) {
      return PrimitiveType(detail::PrimitiveIdOf<T>());
    } else if constexpr (std::is_same_v<T, Str>) {
      return StringType();
    } else if constexpr (std::is_same_v<T, Dyn> || std::is_same_v<T, Object>) {
      return ObjectType();
    } else if constexpr (detail::IsRef<T>::value) {
      return TypeOf<typename detail::IsRef<T>::Element>();
    } else if constexpr (detail::HasStaticType<T>) {
      return T::StaticType();
    } else if constexpr (detail::HasAdlType<T>) {
      return ClTypeOf(static_cast<T*>(nullptr));
    } else {
      return detail::OpaqueType(typeid(T));
    }
  }
};

template <class T>
const TypeMeta& TypeOf() {
  return TypeTraits<std::remove_cv_t<T>>::Meta();
}

// The run-time type of an object: its most derived described class.
inline const TypeMeta& TypeOf(const Object& value) { return value.GetTypeMeta(); }
// The exact type of a non-null dynamic value. Throws ArgumentNullException
// for null.
const TypeMeta& TypeOf(const Dyn& value);

namespace detail {
// True when values of T can be held as dynamic values.
template <class T>
concept Boxable = IsPrimitiveValue<T> || std::is_same_v<T, Str> || std::is_same_v<T, Dyn> ||
                  std::is_enum_v<T> || (HasStaticType<T> && !std::is_base_of_v<Object, T>) ||
                  (IsRef<T>::value && (std::is_base_of_v<Object, typename IsRef<T>::Element> ||
                                       std::is_polymorphic_v<typename IsRef<T>::Element>));
}  // namespace detail

// Box<T>: a value record held as an object, so it can be a dynamic value.
// Two boxes of one record type are equal when their values are, as a
// value type's equality is by value.
template <class T>
class Box final : public Object {
 public:
  explicit Box(T v) : value(std::move(v)) {}
  const TypeMeta& GetTypeMeta() const override { return TypeOf<T>(); }
  bool Equals(const Object& other) const override {
    if constexpr (std::equality_comparable<T>) {
      const auto* box = dynamic_cast<const Box*>(&other);
      return box != nullptr && value == box->value;
    } else {
      return this == &other;
    }
  }
  int32_t GetHashCode() const override {
    if constexpr (requires(const T& v) { { v.GetHashCode() } -> std::convertible_to<int32_t>; }) {
      return value.GetHashCode();
    } else if constexpr (std::equality_comparable<T>) {
      return 0;  // equal values must hash alike; T gives no hash of its own
    } else {
      return Object::GetHashCode();
    }
  }
  T value;
};

// Boxing of C++ values as dynamic values and back.
template <class T>
struct DynTraits {
  // The dynamic value of `v` (a new box for value records).
  static Dyn Box(const T& v) {
    if constexpr (detail::IsPrimitiveValue<T>) {
      if constexpr (std::is_same_v<T, long long>) {
        return Dyn(static_cast<int64_t>(v));
      } else if constexpr (std::is_same_v<T, unsigned long long>) {
        return Dyn(static_cast<uint64_t>(v));
      } else {
        return Dyn(v);
      }
    } else if constexpr (std::is_same_v<T, Str>) {
      return Dyn(v);
    } else if constexpr (std::is_same_v<T, Dyn>) {
      return v;
    } else if constexpr (detail::IsRef<T>::value) {
      using U = typename detail::IsRef<T>::Element;
      if (v == nullptr) return Dyn();
      if constexpr (std::is_base_of_v<Object, U>) {
        return Dyn(std::static_pointer_cast<Object>(v));
      } else {
        // An interface reference: reach the object through the run-time type.
        return Dyn(std::dynamic_pointer_cast<Object>(v));
      }
    } else if constexpr (std::is_enum_v<T>) {
      return Dyn::Enum(TypeOf<T>(), static_cast<int64_t>(v));
    } else if constexpr (detail::HasStaticType<T> && !std::is_base_of_v<Object, T>) {
      return Dyn::Boxed(TypeOf<T>(), New<CommonLang::Box<T>>(v));
    } else {
      static_assert(sizeof(T) == 0, "this type cannot be held as a dynamic value");
    }
  }

  // Stores `d` into `out` iff it is assignable to T (null is assignable to
  // references and texts only). Returns whether it did.
  static bool TryUnbox(const Dyn& d, T& out) {
    if constexpr (detail::IsPrimitiveValue<T>) {
      if (!d.IsPrimitive() || d.Primitive() != detail::PrimitiveIdOf<T>()) return false;
      if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(d.Double());
      } else if constexpr (std::is_signed_v<T> && !std::is_same_v<T, bool>) {
        out = static_cast<T>(d.Signed());
      } else {
        out = static_cast<T>(d.Unsigned());
      }
      return true;
    } else if constexpr (std::is_same_v<T, Str>) {
      if (d.IsNull()) {
        out = Str();
        return true;
      }
      if (!d.IsText()) return false;
      out = d.Text();
      return true;
    } else if constexpr (std::is_same_v<T, Dyn>) {
      out = d;
      return true;
    } else if constexpr (detail::IsRef<T>::value) {
      using U = typename detail::IsRef<T>::Element;
      if (d.IsNull()) {
        out = nullptr;
        return true;
      }
      if (d.ObjectRef() == nullptr) return false;  // primitives, texts, enums
      if constexpr (std::is_same_v<U, Object>) {
        out = d.ObjectRef();
        return true;
      } else {
        auto cast = std::dynamic_pointer_cast<U>(d.ObjectRef());
        if (cast == nullptr) return false;
        out = std::move(cast);
        return true;
      }
    } else if constexpr (std::is_enum_v<T>) {
      if (d.Type() != &TypeOf<T>()) return false;
      out = static_cast<T>(d.Signed());
      return true;
    } else if constexpr (detail::HasStaticType<T> && !std::is_base_of_v<Object, T>) {
      if (d.Type() != &TypeOf<T>() || !d.IsBoxed()) return false;
      out = static_cast<const CommonLang::Box<T>&>(*d.ObjectRef()).value;
      return true;
    } else {
      static_assert(sizeof(T) == 0, "this type cannot be held as a dynamic value");
    }
  }

  // As TryUnbox; throws InvalidCastException when `d` is not a T.
  static T Unbox(const Dyn& d) {
    T out{};
    if (!TryUnbox(d, out)) throw InvalidCastException("Specified cast is not valid.");
    return out;
  }
};

// The value of `d` as a T; throws InvalidCastException when it is not one.
template <class T>
T DynCast(const Dyn& d) {
  return DynTraits<T>::Unbox(d);
}

template <class T>
Dyn ToDyn(const T& v) {
  return DynTraits<T>::Box(v);
}

}  // namespace CommonLang
