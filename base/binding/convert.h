#pragma once

// ConvertTo: a dynamic value converted to another type.
// - A value already of that type is returned unchanged.
// - Between primitives by value: integer targets are range-checked
//   (OverflowException), a float becomes an integer by rounding to the
//   nearest with ties to even, a 64-bit float narrows to 32 bits by
//   rounding; bools convert to 1 and 0 and back.
// - Text to a primitive by parsing (FormatException when it does not
//   parse); anything to text by its text form.
// - Null to a reference type gives null; null to a value type fails.
// - Objects convert to any type they are assignable to.
// Everything else throws InvalidCastException.

#include <string_view>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"

namespace CommonLang {

Dyn ConvertTo(const Dyn& value, const TypeMeta& type);

// Like ConvertTo; returns false instead of throwing.
bool TryConvertTo(const Dyn& value, const TypeMeta& type, Dyn& out);

// The value of primitive `type` that `text` denotes in the text form of
// Parser::StringToObject, read in place: ASCII blanks around; integers in
// decimal with one sign; "true" or "false" in any case; a character as
// exactly one UTF-16 unit (blanks kept); floats in the invariant form
// (',' between integer digits skipped, "NaN" without a sign, "Infinity"
// with one, either in any case). Unlike ConvertTo of a text, which reads
// floats by the shortest form alone. Throws FormatException, also for
// empty text, or OverflowException. REQUIRES: type.IsPrimitive().
Dyn PrimitiveFromText(std::string_view text, const TypeMeta& type);

}  // namespace CommonLang
