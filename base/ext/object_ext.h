#pragma once

// ObjectExt: null tests and run-time class names of any value.

#include <type_traits>

#include "base/binding/dyn.h"
#include "base/binding/type_of.h"
#include "base/lang/equality.h"
#include "base/lang/exceptions.h"
#include "base/lang/object.h"
#include "base/log/debuger.h"

namespace CommonLang {

class ObjectExt {
 public:
  // True iff `obj` is a null reference, text or dynamic value; values of
  // value types are never null.
  template <class T>
  static bool IsNull(const T& obj) {
    if constexpr (std::is_same_v<T, Dyn>) {
      return obj.IsNull();
    } else {
      return IsNullValue(obj);
    }
  }
  template <class T>
  static bool IsNotNull(const T& obj) {
    return !IsNull(obj);
  }

  // The short and the namespace-qualified name of the object's run-time
  // type. REQUIRES: obj is not null (ArgumentNullException otherwise).
  static Str GetClassName(const Object& obj) { return Str(TypeOf(obj).Name()); }
  static Str GetFullClassName(const Object& obj) { return Str(TypeOf(obj).FullName()); }
  template <class T>
  static Str GetClassName(const Ref<T>& obj) {
    return GetClassName(Deref(obj));
  }
  template <class T>
  static Str GetFullClassName(const Ref<T>& obj) {
    return GetFullClassName(Deref(obj));
  }

  // Returns the name of the method that calls it; `obj` is not used.
  template <class T>
  static Str GetFuncName(const T& /*obj*/, DebugerCaller caller = DebugerCaller::Current()) {
    return MethodName(caller);
  }

 private:
  template <class T>
  static const Object& Deref(const Ref<T>& obj) {
    if (obj == nullptr) throw ArgumentNullException("obj");
    return *obj;
  }
  static Str MethodName(const DebugerCaller& caller);
};

}  // namespace CommonLang
