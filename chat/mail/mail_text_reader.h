#pragma once

// MailTextReader: reads the plain form of the mail's stored texts in place,
// without building a document: one object (or array) whose members are
// texts, integers or null, with the blanks, escapes and number forms the
// chat code's JSON reader takes. It answers only where that reader would
// give the same values: anything else (a nested container, a fraction, a
// boolean, a raw non-ASCII byte, an escaped or repeated name, a lone
// surrogate, malformed text) is "not plain", and the caller reads the text
// with IMJson, which gives the answer or the error.
//
// Plain values, no locks; a reader holds views into the text it reads.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/lang/str.h"
#include "base/lang/utf.h"

class MailTextReader : private CommonLang::PlainJsonCursor {
 public:
  struct Value {
    enum class Kind : uint8_t { Null, Text, Integer };
    Kind kind = Kind::Null;
    std::string_view text;  // Kind::Text: unescaped, valid until the next member
    int64_t integer = 0;    // Kind::Integer

    // The text's value as ReadString gives it: null for null. REQUIRES: not an integer.
    CommonLang::Str ToStr() const { return kind == Kind::Null ? CommonLang::Str() : CommonLang::Str(text); }
  };

  explicit MailTextReader(std::string_view text) : PlainJsonCursor(text) {}

  // Reads the object's members in order, calling `member(name, value)` for
  // each; false when the text is not plain or `member` returns false.
  template <class F>
  bool ReadObject(F&& member);
  // Reads an array of texts, calling `element(text)` for each; false as
  // ReadObject.
  template <class F>
  bool ReadTextArray(F&& element);

 private:
  bool AtEnd();
  // The name at the position: plain ASCII, no escapes (the chat code's
  // reader takes control bytes in names).
  bool ReadName(std::string_view& name) { return PlainJsonCursor::ReadName(name, true); }
  bool ReadValue(Value& value);
  bool ReadText(std::string_view& text);
  bool ReadInteger(int64_t& number);
  bool ReadEscape();

  std::string mUnescaped;  // the last text that held escapes
};

template <class F>
bool MailTextReader::ReadObject(F&& member) {
  SkipBlanks();
  if (!Expect('{')) return false;
  SkipBlanks();
  if (Expect('}')) return AtEnd();
  while (true) {
    SkipBlanks();
    std::string_view name;
    if (!ReadName(name)) return false;
    SkipBlanks();
    if (!Expect(':')) return false;
    SkipBlanks();
    Value value;
    if (!ReadValue(value) || !member(name, value)) return false;
    SkipBlanks();
    if (Expect(',')) continue;
    if (!Expect('}')) return false;
    return AtEnd();
  }
}

template <class F>
bool MailTextReader::ReadTextArray(F&& element) {
  SkipBlanks();
  if (!Expect('[')) return false;
  SkipBlanks();
  if (Expect(']')) return AtEnd();
  while (true) {
    SkipBlanks();
    std::string_view text;
    if (!ReadText(text) || !element(text)) return false;
    SkipBlanks();
    if (Expect(',')) continue;
    if (!Expect(']')) return false;
    return AtEnd();
  }
}
