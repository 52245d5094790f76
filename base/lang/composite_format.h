#pragma once

// Composite formatting of the system's message texts: "{0}", "{1,5}",
// "{0:X8}", "{0:F5}", "{0:0,0}", with "{{" and "}}" for braces. Format
// texts can come from data, so they never reach fmt's own syntax.
//
// FormatArg is a non-owning view of one argument; it lives for the call.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

class Dyn;
class TypeMeta;

namespace detail {
template <class T>
concept HasEnumDescription = requires(T* p) {
  { ClTypeOf(p) } -> std::same_as<const TypeMeta&>;
};
}  // namespace detail

class FormatArg {
 public:
  enum class Kind : uint8_t { Null, Bool, Signed, Unsigned, Float, Double, Text, Char, Object, Enum };

  FormatArg() noexcept : mKind(Kind::Null) {}
  FormatArg(std::nullptr_t) noexcept : mKind(Kind::Null) {}
  FormatArg(bool v) noexcept : mKind(Kind::Bool) { mU.b = v; }
  FormatArg(char v) noexcept : mKind(Kind::Char) { mU.c = static_cast<uint8_t>(v); }
  FormatArg(char16_t v) noexcept : mKind(Kind::Char) { mU.c = v; }
  template <std::signed_integral I>
    requires(!std::is_same_v<I, char> && !std::is_same_v<I, bool>)
  FormatArg(I v) noexcept : mKind(Kind::Signed), mWidth(sizeof(I)) {
    mU.i = v;
  }
  template <std::unsigned_integral I>
    requires(!std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
             !std::is_same_v<I, char16_t> && !std::is_same_v<I, char8_t> &&
             !std::is_same_v<I, char32_t>)
  FormatArg(I v) noexcept : mKind(Kind::Unsigned), mWidth(sizeof(I)) {
    mU.u = v;
  }
  // A described enum prints its member's name; others their number.
  template <class E>
    requires std::is_enum_v<E>
  FormatArg(E v) noexcept : FormatArg(static_cast<std::underlying_type_t<E>>(v)) {
    if constexpr (detail::HasEnumDescription<E>) {
      mKind = Kind::Enum;
      mEnumType = &ClTypeOf(static_cast<E*>(nullptr));
      mU.i = static_cast<int64_t>(v);
    }
  }
  // A dynamic value prints as its own text form.
  FormatArg(const Dyn& v) noexcept;
  FormatArg(float v) noexcept : mKind(Kind::Float) { mU.d = v; }
  FormatArg(double v) noexcept : mKind(Kind::Double) { mU.d = v; }
  FormatArg(const char* v) noexcept : mKind(v ? Kind::Text : Kind::Null) {
    if (v) mText = v;
  }
  FormatArg(std::string_view v) noexcept : mKind(Kind::Text), mText(v) {}
  FormatArg(const std::string& v) noexcept : mKind(Kind::Text), mText(v) {}
  FormatArg(const Str& v) noexcept : mKind(v.IsNull() ? Kind::Null : Kind::Text), mText(v.view()) {}
  FormatArg(const Object& v) noexcept : mKind(Kind::Object) { mU.obj = &v; }
  template <class U>
    requires std::is_base_of_v<Object, U>
  FormatArg(const Ref<U>& v) noexcept : mKind(v ? Kind::Object : Kind::Null) {
    mU.obj = v.get();
  }

  Kind GetKind() const noexcept { return mKind; }
  bool IsNull() const noexcept { return mKind == Kind::Null; }

  // Returns the argument's default text form ("" for null).
  std::string Text() const;
  // Appends the text form under `spec` (the part after ':'); throws
  // FormatException on a specifier that does not apply.
  void AppendTo(std::string& out, std::string_view spec) const;

 private:
  Kind mKind;
  uint8_t mWidth = 0;  // bytes of an integer argument, for hex forms
  union {
    bool b;
    uint32_t c;
    int64_t i;
    uint64_t u;
    double d;
    const Object* obj;
  } mU{};
  std::string_view mText;
  const TypeMeta* mEnumType = nullptr;
};

// Fills `format` with `args`. A malformed format or an index past the
// arguments throws FormatException.
std::string Format(std::string_view format, std::span<const FormatArg> args);

inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
}

template <class... A>
std::string FormatOf(std::string_view format, const A&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  return Format(format, std::span<const FormatArg>(list, sizeof...(A)));
}

// Number texts shared by the formatters and parsers of the system.
// Shortest round-trip text of a float ("1.5", "1E+20", "NaN", "Infinity").
std::string FloatToText(float v);
std::string DoubleToText(double v);
// Fixed-point text with `decimals` decimals, rounded half away from zero on
// the exact binary value (1.005 is below 1.005, so it gives "1.00").
std::string FormatFixed(double v, int decimals);
// "True" / "False".
inline const char* BoolToText(bool v) noexcept { return v ? "True" : "False"; }

}  // namespace CommonLang
