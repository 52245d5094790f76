#pragma once

// TypeCaseCache: which case of a dispatch each dynamic type falls in. A
// dispatch that picks a case by testing an object against its classes in
// turn (dynamic_cast after dynamic_cast) gives every object of one dynamic
// type the same case; the cache runs those tests once per type and answers
// from the object's type_info after that, so a message costs one look-up
// instead of a chain of casts.
//
// Threading: not shared; keep one per thread (a function-local
// thread_local). The table grows by one entry per dynamic type seen, so it
// is bounded by the program's classes.

#include <cstdint>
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

}  // namespace CommonAI::Zone::Instance
