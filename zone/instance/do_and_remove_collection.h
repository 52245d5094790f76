#pragma once

// DoAndRemoveCollection::UpdateAndRemove: calls `test` once on every
// element (it may change the element) and then removes the elements it
// answered true for. Matches are gathered first and removed after the
// walk, so the test never sees the collection change under it.
//
// - List: the test runs from the last index down to 0; the matches are
//   removed lowest index first, each by value (the first equal element).
// - std::list: the test runs from the last node to the first; the
//   matching nodes are unlinked in that order.
// - Any other collection with Remove(value): the test runs in its own
//   enumeration order; the matches are removed by value, last found first.
//
// Scratch lists come from the list pool.

#include <list>

#include "base/lang/list.h"
#include "base/pools/list_object_pool.h"

namespace CommonAI::Zone::Instance {

class DoAndRemoveCollection {
 public:
  template <class T, class Test>
  static void UpdateAndRemove(CommonLang::List<T>& list, Test&& test) {
    auto matches = CommonLang::ListObjectPool<T>::AllocAutoRelease();
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
      if (test(list[i])) matches->Add(list[i]);
    }
    for (int32_t i = matches->Count() - 1; i >= 0; --i) list.Remove((*matches)[i]);
  }

  template <class T, class Test>
  static void UpdateAndRemove(std::list<T>& list, Test&& test) {
    std::list<typename std::list<T>::iterator> matches;
    for (auto it = list.end(); it != list.begin();) {
      --it;
      if (test(*it)) matches.push_back(it);
    }
    for (const auto& it : matches) list.erase(it);
  }

  template <class Collection, class Test>
  static void UpdateAndRemove(Collection& collection, Test&& test) {
    using T = std::remove_cvref_t<decltype(*collection.begin())>;
    auto matches = CommonLang::ListObjectPool<T>::AllocAutoRelease();
    for (auto& e : collection) {
      if (test(e)) matches->Add(e);
    }
    for (int32_t i = matches->Count() - 1; i >= 0; --i) collection.Remove((*matches)[i]);
  }
};

}  // namespace CommonAI::Zone::Instance
