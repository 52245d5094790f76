#pragma once

// Parser: the one text form of values. It turns text into a value of a
// requested type and a value back into text, for the XML binding (value
// elements, array "ranges"), the key=value properties and the CSV cells.
//
//   integers   "-12"             floats     "9.80" (the float format "F")
//   booleans   "True" / "False"  characters the character itself
//   enums      the member name   decimals   "1.50"
//   arrays     "1,2,3" and "{1,2},{3,4}"   lists  "1,2,3"
//
// There is no escaping: an item whose text holds ',' (or, in a rank-2
// array, '{' or '}') does not read back as written.
//
// Special types are handled by converters registered per exact type
// (ParserAdapter); lists of the fifteen common element types are
// registered on first use. The registry and the float format are shared
// by all threads; changing them is meant for start-up, but is locked, so
// it never races with conversions on other threads.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

class Parser {
 public:
  // A converter for one exact type. A null result means "not handled":
  // Parser then goes on with its own rules.
  class ParserAdapter : public Object {
   public:
    explicit ParserAdapter(const TypeMeta& type) : ParserType(&type) {}
    // Returns the value `text` denotes, or null.
    virtual Dyn StringToObject(const Str& text) = 0;
    // Returns the text of `obj`, or null.
    virtual Str ObjectToString(const Dyn& obj) = 0;

    const TypeMeta* const ParserType;
  };

  template <class T>
  class ListParser;

  // Returns the value of `type` that `text` denotes, or null (no value) for
  // null or empty text, an unknown enum name, an unsupported type or a
  // rank-2 text without braces. Throws FormatException or
  // OverflowException when the text does not fit the type's form or range,
  // and IndexOutOfRangeException for a rank-2 row longer than the first.
  static Dyn StringToObject(const Str& text, const TypeMeta& type);
  static Dyn StringToObject(const Str& text, const TypeMeta* type);

  // The same with T as the type, catching failures: true and the value on
  // success; false and T's default on a failure and, for a value type T,
  // also when there is no value. For a reference type T, no value gives
  // true and null.
  template <class T>
  static bool StringToObject(const Str& text, T& ret) {
    try {
      const Dyn value = StringToObject(text, TypeOf<T>());
      if (value.IsNull()) {
        ret = T{};
        return !TypeOf<T>().IsValueType();
      }
      if (DynTraits<T>::TryUnbox(value, ret)) return true;
    } catch (const std::exception&) {
    }
    ret = T{};
    return false;
  }

  // Returns the text of `obj`: "" for null; null only for an enum value
  // that has no member name.
  static Str ObjectToString(const Dyn& obj);

  // Stores `parser` under its ParserType, replacing an earlier one.
  static void RegistParser(Ref<ParserAdapter> parser);
  // True once a converter for a primitive, enum or text type is stored;
  // until then StringToObject of a primitive is PrimitiveFromText.
  static bool HasScalarParsers();

  // The format used to write floating values; "F" from the start.
  static std::string FloatFormat();
  // Replaces the float format for later writes: "F" or "F" and a digit
  // count, or any numeric format of the composite formatter ("N2", "0.00").
  // Throws FormatException for a format that cannot print a float.
  static void SetFloatFormat(std::string_view format);

  // True and `target` = `src` when `src` is an instance of `targetType`;
  // else, when both types are primitive, true iff ConvertTo succeeds;
  // otherwise (null `src` included) false and `target` null.
  static bool TryConvertTo(const Dyn& src, const TypeMeta& targetType, Dyn& target);
  static bool TryConvertTo(const Dyn& src, const TypeMeta& targetType);

 private:
  static Ref<ParserAdapter> FindParser(const TypeMeta* type);
};

namespace detail {
// Splits `text` at every ',' (empty pieces kept).
std::vector<std::string_view> SplitListText(std::string_view text);
[[noreturn]] void ThrowNullListItem(const TypeMeta& elementType);
}  // namespace detail

// The converter of List<T>: items split at every ',' (empty pieces kept)
// and each converted with Parser::StringToObject. An empty piece gives a
// null item in a list of texts or objects, and fails in a list of values.
template <class T>
class Parser::ListParser : public Parser::ParserAdapter {
 public:
  ListParser() : ParserAdapter(TypeOf<Ref<List<T>>>()) {}

  Dyn StringToObject(const Str& text) override {
    const TypeMeta& element = TypeOf<T>();
    auto list = New<List<T>>();
    for (std::string_view piece : detail::SplitListText(text.view())) {
      const Dyn value = Parser::StringToObject(Str(piece), element);
      if (value.IsNull() && element.IsValueType()) detail::ThrowNullListItem(element);
      list->Add(DynCast<T>(value));
    }
    return Dyn(list);
  }

  Str ObjectToString(const Dyn& obj) override {
    Ref<List<T>> list;
    if (!DynTraits<Ref<List<T>>>::TryUnbox(obj, list) || list == nullptr) return Str();
    std::string out;
    for (int32_t i = 0; i < list->Count(); ++i) {
      if (i > 0) out.push_back(',');
      out.append(Parser::ObjectToString(DynTraits<T>::Box((*list)[i])).view());
    }
    return Str(std::move(out));
  }
};

}  // namespace CommonLang
