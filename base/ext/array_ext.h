#pragma once

// ArrayExt: emptiness tests of arrays and the UTF-8 text of byte arrays.

#include <cstdint>

#include "base/lang/array.h"
#include "base/lang/str.h"

namespace CommonLang {

class ArrayExt {
 public:
  // True iff `array` is null or has no element.
  template <class A>
  requires requires(const A& a) { a.Length(); }
  static bool IsNullOrEmpty(const Ref<A>& array) {
    return array == nullptr || array->Length() == 0;
  }
  template <class A>
  requires requires(const A& a) { a.Length(); }
  static bool IsNotEmpty(const Ref<A>& array) { return array != nullptr && array->Length() > 0; }

  // The UTF-8 text of all bytes (malformed bytes become U+FFFD).
  static Str GetString(const ByteArray& array);
  // The UTF-8 text of `count` bytes from `index`. Throws
  // ArgumentOutOfRangeException when they do not lie in the array.
  static Str GetString(const ByteArray& array, int32_t index, int32_t count);
};

}  // namespace CommonLang
