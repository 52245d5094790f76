#pragma once

// FormatTools: the client's UI text formatting.
//
// Threading: any thread.

#include <span>
#include <string>
#include <string_view>

#include "base/binding/dyn.h"

class FormatTools {
 public:
  // The composite format ("{0}", "{1:0,0}", ...) filled with `values` in
  // order. Throws CommonLang::FormatException for a malformed format or an
  // index past the values.
  static std::string FormatStringMore(std::string_view format,
                                      std::span<const CommonLang::Dyn> values);
};
