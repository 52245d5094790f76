#pragma once

// TypeCaseCache: which case of a dispatch each dynamic type falls in. A
// dispatch that picks a case by testing an object against its classes in
// turn (dynamic_cast after dynamic_cast) gives every object of one dynamic
// type the same case; the cache runs those tests once per type and answers
// from the object's type_info after that, so a message costs one look-up
// instead of a chain of casts.
//
// Threading: not shared; keep one per thread (a function-local
// thread_local, as CachedCast and IsExactly do). The table grows by one
// entry per dynamic type seen, so it is bounded by the program's classes.

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace CommonAI::Zone::Instance {

class TypeCaseCache {
 public:
  // The case of `type`, from `classify()` the first time `type` is seen.
  template <class Classify>
  int32_t CaseOf(const std::type_info& type, Classify&& classify) {
    for (const Entry& e : mEntries)
      if (e.type == &type) return e.kase;
    const int32_t kase = classify();
    mEntries.push_back({&type, kase});
    return kase;
  }

 private:
  struct Entry {
    const std::type_info* type;
    int32_t kase;
  };
  std::vector<Entry> mEntries;
};

// `obj` as a T, or null: the answer of dynamic_cast<T*>(obj), found once
// per dynamic type (one cache per thread and T). REQUIRES: T derives from
// B, and no class `obj` may be holds B more than once.
template <class T, class B>
T* CachedCast(B* obj) {
  static_assert(std::is_base_of_v<std::remove_cv_t<B>, std::remove_cv_t<T>>);
  if (obj == nullptr) return nullptr;
  static thread_local TypeCaseCache cache;
  const bool is = cache.CaseOf(typeid(*obj), [obj] { return dynamic_cast<T*>(obj) != nullptr; });
  return is ? static_cast<T*>(obj) : nullptr;
}

// Whether the dynamic type of `obj` is exactly T, found once per type.
template <class T, class B>
bool IsExactly(const B* obj) {
  if (obj == nullptr) return false;
  static thread_local TypeCaseCache cache;
  return cache.CaseOf(typeid(*obj), [obj] { return typeid(*obj) == typeid(T); }) != 0;
}

}  // namespace CommonAI::Zone::Instance
