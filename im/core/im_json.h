#pragma once

// The chat code's JSON: a small value type, a writer and a lenient reader.
//
// Writer: no blanks between tokens, object members in the order they were
// set, integers in decimal. Inside strings '"' and '\\' get a backslash,
// \b \t \n \f \r stand for those controls, 0x20-0x7E pass through and
// every other UTF-16 unit is written as \uXXXX in upper-case hex (a
// character beyond U+FFFF as two escapes). A null text writes the literal
// null.
//
// Reader: standard JSON, plus the escape \' (an apostrophe) and raw
// control characters inside strings. A lone surrogate escape reads as
// U+FFFD. A repeated member name keeps the last value in the first one's
// place. Nesting deeper than kMaxDepth is refused, so hostile texts cannot
// exhaust the stack. Malformed text throws CommonLang::FormatException.
//
// Plain values, no locks.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lang/str.h"

class IMJsonValue {
 public:
  enum class Kind : uint8_t { Null, Bool, Integer, Double, String, Array, Object };

  IMJsonValue() = default;  // null

  static IMJsonValue Bool(bool value);
  static IMJsonValue Integer(int64_t value);
  static IMJsonValue Double(double value);
  // A null text gives the null value.
  static IMJsonValue String(const CommonLang::Str& text);
  static IMJsonValue Array();
  static IMJsonValue Object();

  Kind GetKind() const noexcept { return mKind; }
  bool IsNull() const noexcept { return mKind == Kind::Null; }
  bool IsString() const noexcept { return mKind == Kind::String; }
  bool IsInteger() const noexcept { return mKind == Kind::Integer; }
  bool IsArray() const noexcept { return mKind == Kind::Array; }
  bool IsObject() const noexcept { return mKind == Kind::Object; }

  // REQUIRES: the matching kind (otherwise false, 0 or the empty text).
  bool AsBool() const noexcept { return mBool; }
  int64_t AsInt64() const noexcept { return mInteger; }
  double AsDouble() const noexcept {
    return mKind == Kind::Integer ? static_cast<double>(mInteger) : mDouble;
  }
  const std::string& AsString() const noexcept { return mText; }

  // Array elements; empty for every other kind.
  const std::vector<IMJsonValue>& Items() const noexcept { return mItems; }
  // REQUIRES: an array.
  void Append(IMJsonValue value);

  // Object members in order; empty for every other kind.
  const std::vector<std::pair<std::string, IMJsonValue>>& Members() const noexcept {
    return mMembers;
  }
  // The member `key`, or null when absent or not an object.
  const IMJsonValue* Find(std::string_view key) const noexcept;
  // Replaces the member `key` in place, or appends it. REQUIRES: an object.
  IMJsonValue& Set(std::string_view key, IMJsonValue value);

 private:
  Kind mKind = Kind::Null;
  bool mBool = false;
  int64_t mInteger = 0;
  double mDouble = 0;
  std::string mText;
  std::vector<IMJsonValue> mItems;
  std::vector<std::pair<std::string, IMJsonValue>> mMembers;
};

class IMJson {
 public:
  IMJson() = delete;

  static constexpr int32_t kMaxDepth = 256;

  // Reads one JSON value (blanks around it allowed, nothing else).
  // Throws CommonLang::FormatException for malformed or empty text.
  static IMJsonValue Parse(std::string_view text);
  // Parse, requiring an object at the top.
  static IMJsonValue ParseObject(std::string_view text);

  static std::string Write(const IMJsonValue& value);
  // Appends `text` as a JSON string, or null for a null text.
  static void AppendString(std::string& out, const CommonLang::Str& text);

  // Typed member reads for the decoders. Each throws
  // CommonLang::FormatException when the member is missing or of another
  // kind. A string member accepts a string, or null (giving a null text).
  static CommonLang::Str ReadString(const IMJsonValue& object, std::string_view key);
  // Any JSON integer within 64 bits.
  static int64_t ReadInt64(const IMJsonValue& object, std::string_view key);
  // Any JSON integer within 64 bits, keeping its low 32 bits.
  static int32_t ReadInt32(const IMJsonValue& object, std::string_view key);

  // Turns the \uXXXX escapes of units from 0x80 up (a surrogate pair as
  // one character) back into raw UTF-8; every other escape is kept. The
  // result is still valid JSON with the same meaning, but reads as plain
  // text where it is not ASCII.
  static std::string RawNonAscii(std::string_view json);
};
