#pragma once

// Object: the root of every record, template, message, collection and zone
// object. Such objects have reference semantics: they are held by Ref<T>
// (a shared pointer); back links are raw or weak pointers.

#include <cstdint>
#include <memory>

#include "base/lang/str.h"

namespace CommonLang {

class TypeMeta;

template <class T>
using Ref = std::shared_ptr<T>;

template <class T>
using WeakRef = std::weak_ptr<T>;

template <class T, class... Args>
Ref<T> New(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) noexcept : std::enable_shared_from_this<Object>() {}
  Object& operator=(const Object&) noexcept { return *this; }
  virtual ~Object() = default;

  // Returns the description of the object's most derived described class.
  virtual const TypeMeta& GetTypeMeta() const;
  // Returns the object's text form; by default its type's full name.
  virtual Str ToString() const;
  // Returns true iff `other` is the same object, unless the type defines an
  // equality of its own.
  virtual bool Equals(const Object& other) const { return this == &other; }
  // Returns a hash consistent with Equals (identity by default; not stable
  // across runs, so never used where order is observable).
  virtual int32_t GetHashCode() const;
};

// Returns the Ref that holds `self`.
// REQUIRES: `self` is held by a Ref.
template <class T>
Ref<T> RefOf(T* self) {
  return std::static_pointer_cast<T>(static_cast<Object*>(self)->shared_from_this());
}
template <class T>
Ref<const T> RefOf(const T* self) {
  return std::static_pointer_cast<const T>(static_cast<const Object*>(self)->shared_from_this());
}

// The Ref that holds `self`, or null when `self` is null or not held by
// one (a back link to an object that is going away).
template <class T>
Ref<T> RefIfHeld(T* self) {
  if (self == nullptr) return nullptr;
  return std::static_pointer_cast<T>(static_cast<Object*>(self)->weak_from_this().lock());
}

}  // namespace CommonLang
