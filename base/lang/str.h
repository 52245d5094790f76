#pragma once

// Str: the nullable UTF-8 text value. Null and empty differ on the wire and
// in data files, so a default-constructed Str is null, not empty.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>  // also declares std::hash
#include <string_view>

namespace CommonLang {

class Str {
 public:
  Str() noexcept = default;  // null
  Str(std::nullptr_t) noexcept {}
  Str(const char* text) : mNull(text == nullptr) {  // a null pointer gives null
    if (text != nullptr) mValue = text;
  }
  Str(std::string text) noexcept : mValue(std::move(text)), mNull(false) {}
  Str(std::string_view text) : mValue(text), mNull(false) {}

  static Str Null() noexcept { return Str(); }
  static Str Empty() { return Str(std::string()); }
  // Returns the UTF-8 form of `units`, lone surrogates replaced by U+FFFD.
  static Str FromUtf16(std::u16string_view units);

  bool IsNull() const noexcept { return mNull; }
  bool IsNullOrEmpty() const noexcept { return mNull || mValue.empty(); }
  bool empty() const noexcept { return mValue.empty(); }  // true for null too

  // The text; null reads as empty.
  const std::string& str() const noexcept { return mValue; }
  std::string_view view() const noexcept { return mValue; }
  const char* c_str() const noexcept { return mValue.c_str(); }
  size_t size() const noexcept { return mValue.size(); }  // bytes

  // The number of UTF-16 units (0 for null).
  int32_t Length() const;
  std::u16string ToUtf16() const;

  // Null equals only null; otherwise content, exactly.
  friend bool operator==(const Str& a, const Str& b) noexcept {
    return a.mNull == b.mNull && a.mValue == b.mValue;
  }
  friend bool operator==(const Str& a, std::string_view b) noexcept {
    return !a.mNull && a.mValue == b;
  }
  friend bool operator==(const Str& a, const char* b) noexcept {
    return b == nullptr ? a.mNull : (!a.mNull && a.mValue == b);
  }
  // Byte order of the UTF-8 form (code point order), null first.
  friend std::strong_ordering operator<=>(const Str& a, const Str& b) noexcept {
    if (a.mNull || b.mNull) return b.mNull <=> a.mNull;
    return a.mValue.compare(b.mValue) <=> 0;
  }

  // Concatenation treats null as empty and yields a non-null text.
  friend Str operator+(const Str& a, const Str& b) { return Str(a.mValue + b.mValue); }
  friend Str operator+(const Str& a, std::string_view b) {
    std::string s = a.mValue;
    s.append(b);
    return Str(std::move(s));
  }
  friend Str operator+(const Str& a, const char* b) { return a + std::string_view(b ? b : ""); }
  Str& operator+=(std::string_view b) {
    mValue.append(b);
    mNull = false;
    return *this;
  }

  friend std::ostream& operator<<(std::ostream& os, const Str& s);

 private:
  std::string mValue;
  bool mNull = true;
};

// Content hash of UTF-8 bytes (FNV-1a, 32 bits); 0 for null.
int32_t HashText(std::string_view text) noexcept;

}  // namespace CommonLang

template <>
struct std::hash<CommonLang::Str> {
  size_t operator()(const CommonLang::Str& s) const noexcept {
    return s.IsNull() ? 0 : std::hash<std::string>()(s.str());
  }
};
