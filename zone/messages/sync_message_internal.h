#pragma once

// Helpers shared by the sync record, scene event and zone event sources.

#include <cstdint>
#include <string>

#include "base/binding/type_builder.h"
#include "base/io/i_input_stream.h"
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

}  // namespace CommonAI::Zone::detail
