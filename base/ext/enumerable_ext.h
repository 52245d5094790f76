#pragma once

// EnumerableExt: emptiness tests of any sequence held by reference.

#include <iterator>

#include "base/lang/object.h"

namespace CommonLang {

class EnumerableExt {
 public:
  // True iff `source` is not null and yields no element; null gives false.
  template <class R>
  static bool IsEmpty(const Ref<R>& source) {
    return source != nullptr && std::begin(*source) == std::end(*source);
  }
  template <class R>
  static bool IsEmpty(const R* source) {
    return source != nullptr && std::begin(*source) == std::end(*source);
  }
  // True iff `source` is not null and yields an element; only the first
  // is fetched.
  template <class R>
  static bool IsNotEmpty(const Ref<R>& source) {
    return source != nullptr && std::begin(*source) != std::end(*source);
  }
  template <class R>
  static bool IsNotEmpty(const R* source) {
    return source != nullptr && std::begin(*source) != std::end(*source);
  }
};

}  // namespace CommonLang
