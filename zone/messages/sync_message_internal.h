#pragma once

// Helpers shared by the sync record, scene event and zone event sources.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/io/i_input_stream.h"
#include "base/lang/array.h"
#include "base/lang/exceptions.h"

namespace CommonAI::Zone::detail {

// Describes a flag-byte bit as a bool property, from the get and set
// overloads that share its name.
template <class C>
void FlagProperty(CommonLang::TypeBuilder<C>& t, const char* name, bool (C::*get)() const,
                  void (C::*set)(bool)) {
  t.template PropertyFn<bool>(
      name, [get](const C& c) { return (c.*get)(); }, [set](C& c, bool v) { (c.*set)(v); });
}

// Reads a VS32 element count. Refuses a negative count (as making the
// collection would) and one above the stream's collection limit, before
// anything is allocated.
inline int32_t GetVarCount(CommonLang::IInputStream& input) {
  const int32_t n = input.GetVS32();
  if (n < 0)
    throw CommonLang::ArgumentOutOfRangeException("capacity", "Non-negative number required.");
  if (n > input.ARRAY_LIMIT)
    throw CommonLang::IOException("Collection overflow : " + std::to_string(n) + " > " +
                                  std::to_string(input.ARRAY_LIMIT));
  return n;
}

// A new array of GetVarCount elements, each filled by `read(slot)`. A count
// beyond the room the stream makes ahead is gathered as the elements
// arrive, so a false count ends in "EOF of stream" before it allocates.
template <class T, class F>
CommonLang::Ref<CommonLang::Array<T>> ReadVarArray(CommonLang::IInputStream& input, F&& read) {
  const int32_t n = GetVarCount(input);
  if (n <= input.ReserveFor(n)) {
    auto array = CommonLang::New<CommonLang::Array<T>>(n);
    for (T& slot : *array) read(slot);
    return array;
  }
  std::vector<T> items;
  items.reserve(static_cast<size_t>(input.ReserveFor(n)));
  for (int32_t i = 0; i < n; ++i) read(items.emplace_back());
  auto array = CommonLang::New<CommonLang::Array<T>>(n);
  std::move(items.begin(), items.end(), array->begin());
  return array;
}

}  // namespace CommonAI::Zone::detail
