#pragma once

// Describes a message's flag-byte bit as a bool property, from the get and
// set overloads that share its name.

#include "base/binding/type_builder.h"

namespace CommonAI::Zone::detail {

template <class C>
void FlagProperty(CommonLang::TypeBuilder<C>& t, const char* name, bool (C::*get)() const,
                  void (C::*set)(bool)) {
  t.template PropertyFn<bool>(
      name, [get](const C& c) { return (c.*get)(); }, [set](C& c, bool v) { (c.*set)(v); });
}

}  // namespace CommonAI::Zone::detail
