#pragma once

// ListExt: emptiness tests and small in-place helpers of lists.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/str.h"

namespace CommonLang {

class ListExt {
 public:
  template <class T>
  static bool IsNullOrEmpty(const Ref<List<T>>& list) {
    return list == nullptr || list->Count() < 1;
  }
  template <class T>
  static bool IsNotEmpty(const Ref<List<T>>& list) {
    return list != nullptr && list->Count() >= 1;
  }

  // Returns the last element; the default value for a null or empty list.
  template <class T>
  static T Last(const Ref<List<T>>& list) {
    if (IsNullOrEmpty(list)) return T{};
    return (*list)[list->Count() - 1];
  }

  // Removes every null or empty text in place, keeping the order of the
  // rest. Duplicates stay (kept as the name's long-standing meaning). A
  // null list is left alone.
  static void Unique(const Ref<List<Str>>& resNameList) {
    if (resNameList == nullptr) return;
    resNameList->RemoveAll([](const Str& s) { return s.IsNullOrEmpty(); });
  }
};

}  // namespace CommonLang
