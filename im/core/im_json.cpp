/*
 * Parses JSON text into a tree of IMJsonValue and writes such a tree back as text. Reader moves a
 * single cursor, mPos, over the text: ReadValue picks a method by the first character, and that
 * method leaves the cursor just past its token, where the caller goes on. Objects and arrays
 * recurse through ReadValue, and any error ends the whole parse with an exception. WriteValue
 * recurses over the tree in the same way, the typed reads fetch members of a parsed object, and
 * RawNonAscii works on finished JSON text without parsing it.
 */
#include "im/core/im_json.h"

#include <charconv>
#include <system_error>

#include "base/lang/exceptions.h"
#include "base/lang/utf.h"
#include "game_utils/json_text_writer.h"

using CommonLang::FormatException;
using CommonLang::Str;

IMJsonValue IMJsonValue::Bool(bool value) {
  IMJsonValue v;
  v.mKind = Kind::Bool;
  v.mBool = value;
  return v;
}

IMJsonValue IMJsonValue::Integer(int64_t value) {
  IMJsonValue v;
  v.mKind = Kind::Integer;
  v.mInteger = value;
  return v;
}

IMJsonValue IMJsonValue::Double(double value) {
  IMJsonValue v;
  v.mKind = Kind::Double;
  v.mDouble = value;
  return v;
}

IMJsonValue IMJsonValue::String(const Str& text) {
  IMJsonValue v;
  // `v` is still the null value here, so a null text is written as null and ReadString gives a
  // null text back for it.
  if (text.IsNull()) return v;
  v.mKind = Kind::String;
  v.mText = text.str();
  return v;
}

IMJsonValue IMJsonValue::Array() {
  IMJsonValue v;
  v.mKind = Kind::Array;
  return v;
}

IMJsonValue IMJsonValue::Object() {
  IMJsonValue v;
  v.mKind = Kind::Object;
  return v;
}

void IMJsonValue::Append(IMJsonValue value) {
  // This check keeps mItems empty for every other kind, which Items promises.
  if (mKind != Kind::Array) throw CommonLang::InvalidOperationException("not a JSON array");
  mItems.push_back(std::move(value));
}

// Scans in member order, so the cost grows with the object. The pointer aims into mMembers and can
// go stale once a later Set appends a member.
const IMJsonValue* IMJsonValue::Find(std::string_view key) const noexcept {
  for (const auto& [name, value] : mMembers) {
    if (name == key) return &value;
  }
  return nullptr;
}

// Replacing in place keeps names unique and the order stable: setting a=1, b=2, a=3 leaves a=3
// before b=2. The returned reference is good only until a later append moves the vector's storage.
IMJsonValue& IMJsonValue::Set(std::string_view key, IMJsonValue value) {
  if (mKind != Kind::Object) throw CommonLang::InvalidOperationException("not a JSON object");
  for (auto& [name, old] : mMembers) {
    if (name == key) {
      old = std::move(value);
      return old;
    }
  }
  mMembers.emplace_back(std::string(key), std::move(value));
  return mMembers.back().second;
}

namespace im_json_internal {

// Holds a view of the text, not a copy, so the text must outlive the reader. The cursor is not
// reset, so one reader serves one document.
class Reader {
 public:
  explicit Reader(std::string_view text) : mText(text) {}

  IMJsonValue ReadDocument() {
    SkipBlanks();
    if (mPos >= mText.size()) Fail("empty JSON text");
    IMJsonValue value = ReadValue(0);
    SkipBlanks();
    if (mPos != mText.size()) Fail("text after the JSON value");
    return value;
  }

 private:
  // Puts the cursor's byte offset in the message, so callers leave mPos at the offending place.
  // Being noreturn, it may end a function that has to return a value.
  [[noreturn]] void Fail(std::string_view what) const {
    throw FormatException("JSON: " + std::string(what) + " at " + std::to_string(mPos));
  }

  void SkipBlanks() {
    while (mPos < mText.size()) {
      const char c = mText[mPos];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++mPos;
    }
  }

  // Moves the cursor only on a full match. It doesn't look at what follows: in "nullx" the word is
  // taken, and the caller then fails on the x.
  bool Consume(std::string_view word) {
    if (mText.substr(mPos, word.size()) != word) return false;
    mPos += word.size();
    return true;
  }

  IMJsonValue ReadValue(int32_t depth) {
    // The top value has depth 0, so depths 0 to 255 are read. 256 nested arrays pass if the
    // innermost is empty; one more level, even a plain number inside it, is refused.
    if (depth >= IMJson::kMaxDepth) Fail("nesting too deep");
    SkipBlanks();
    if (mPos >= mText.size()) Fail("value expected");
    const char c = mText[mPos];
    if (c == '{') return ReadObject(depth);
    if (c == '[') return ReadArray(depth);
    if (c == '"') return IMJsonValue::String(Str(ReadString()));
    if (Consume("null")) return IMJsonValue();
    if (Consume("true")) return IMJsonValue::Bool(true);
    if (Consume("false")) return IMJsonValue::Bool(false);
    if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber();
    Fail("value expected");
  }

  IMJsonValue ReadObject(int32_t depth) {
    ++mPos;  // '{'
    IMJsonValue object = IMJsonValue::Object();
    SkipBlanks();
    // The empty object is handled first because the loop insists on a member name. For the same
    // reason {"a":1,} fails: after the comma a quote must follow.
    if (mPos < mText.size() && mText[mPos] == '}') {
      ++mPos;
      return object;
    }
    while (true) {
      SkipBlanks();
      if (mPos >= mText.size() || mText[mPos] != '"') Fail("member name expected");
      std::string name = ReadString();
      SkipBlanks();
      if (mPos >= mText.size() || mText[mPos] != ':') Fail("':' expected");
      ++mPos;
      // Going through Set is what lets a repeated name overwrite the earlier value instead of
      // adding a second member.
      object.Set(name, ReadValue(depth + 1));
      SkipBlanks();
      if (mPos >= mText.size()) Fail("'}' expected");
      if (mText[mPos] == ',') {
        ++mPos;
        continue;
      }
      if (mText[mPos] != '}') Fail("'}' expected");
      ++mPos;
      return object;
    }
  }

  IMJsonValue ReadArray(int32_t depth) {
    ++mPos;  // '['
    IMJsonValue array = IMJsonValue::Array();
    SkipBlanks();
    if (mPos < mText.size() && mText[mPos] == ']') {
      ++mPos;
      return array;
    }
    while (true) {
      // After a comma another value is required, so [1,] fails in ReadValue on the closing
      // bracket.
      array.Append(ReadValue(depth + 1));
      SkipBlanks();
      if (mPos >= mText.size()) Fail("']' expected");
      if (mText[mPos] == ',') {
        ++mPos;
        continue;
      }
      if (mText[mPos] != ']') Fail("']' expected");
      ++mPos;
      return array;
    }
  }

  int32_t HexDigit(char c) const {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    Fail("hexadecimal digit expected");
  }

  // Units are gathered as UTF-16 so that escaped surrogate pairs join and
  // a lone one turns into U+FFFD on the way back to UTF-8.
  std::string ReadString() {
    ++mPos;  // '"'
    std::u16string units;
    while (true) {
      if (mPos >= mText.size()) Fail("unterminated string");
      const char c = mText[mPos];
      if (c == '"') {
        ++mPos;
        return Str::FromUtf16(units).str();
      }
      if (c != '\\') {
        if (static_cast<unsigned char>(c) < 0x80) {
          units.push_back(static_cast<char16_t>(c));
          ++mPos;
        } else {
          // Nothing else in this branch moves the cursor, so the loop depends on DecodeUtf8At
          // advancing mPos past the character.
          AppendUnits(units, CommonLang::DecodeUtf8At(mText, mPos));
        }
        continue;
      }
      if (mPos + 1 >= mText.size()) Fail("unterminated string");
      const char e = mText[mPos + 1];
      mPos += 2;
      switch (e) {
        case '"':
          units.push_back(u'"');
          break;
        case '\'':
          units.push_back(u'\'');
          break;
        case '/':
          units.push_back(u'/');
          break;
        case '\\':
          units.push_back(u'\\');
          break;
        case 'b':
          units.push_back(u'\b');
          break;
        case 'f':
          units.push_back(u'\f');
          break;
        case 'n':
          units.push_back(u'\n');
          break;
        case 'r':
          units.push_back(u'\r');
          break;
        case 't':
          units.push_back(u'\t');
          break;
        case 'u': {
          // All four digits must be inside the text before the loop below indexes them. For 00e9
          // the loop builds 0, 0, 14 and then 14 * 16 + 9 = 233, or U+00E9.
          if (mPos + 4 > mText.size()) Fail("short \\u escape");
          int32_t unit = 0;
          for (int32_t i = 0; i < 4; ++i) unit = unit * 16 + HexDigit(mText[mPos + i]);
          mPos += 4;
          units.push_back(static_cast<char16_t>(unit));
          break;
        }
        default:
          // Steps back onto the character after the backslash, so the reported offset points at
          // it.
          mPos -= 1;
          Fail("unknown escape");
      }
    }
  }

  // Splits a character beyond U+FFFF into a surrogate pair. For U+1F600 the remainder is 0xF600:
  // its upper bits, 0x3D, give 0xD83D, and its low ten, 0x200, give 0xDE00.
  static void AppendUnits(std::u16string& units, char32_t cp) {
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
  }

  // Checks the JSON grammar by hand first, since from_chars alone would accept forms JSON forbids,
  // such as 012. A fraction or exponent makes the value a Double even when it is whole: 5 is an
  // Integer, 5.0 and 5e0 are not.
  IMJsonValue ReadNumber() {
    const size_t start = mPos;
    if (mText[mPos] == '-') ++mPos;
    const size_t digits = mPos;
    while (mPos < mText.size() && mText[mPos] >= '0' && mText[mPos] <= '9') ++mPos;
    if (mPos == digits) Fail("digit expected");
    // `digits` lies after any minus sign, so -012 is refused like 012, while 0, -0 and 0.5 pass.
    if (mText[digits] == '0' && mPos - digits > 1) Fail("leading zero");
    bool integral = true;
    if (mPos < mText.size() && mText[mPos] == '.') {
      integral = false;
      ++mPos;
      const size_t frac = mPos;
      while (mPos < mText.size() && mText[mPos] >= '0' && mText[mPos] <= '9') ++mPos;
      if (mPos == frac) Fail("digit expected");
    }
    if (mPos < mText.size() && (mText[mPos] == 'e' || mText[mPos] == 'E')) {
      integral = false;
      ++mPos;
      if (mPos < mText.size() && (mText[mPos] == '+' || mText[mPos] == '-')) ++mPos;
      const size_t exp = mPos;
      while (mPos < mText.size() && mText[mPos] >= '0' && mText[mPos] <= '9') ++mPos;
      if (mPos == exp) Fail("digit expected");
    }
    const char* first = mText.data() + start;
    const char* last = mText.data() + mPos;
    if (integral) {
      int64_t value = 0;
      const auto r = std::from_chars(first, last, value);
      // 9223372036854775807 still fits and returns here; 9223372036854775808 is out of range and
      // goes on to be read as a double.
      if (r.ec == std::errc() && r.ptr == last) return IMJsonValue::Integer(value);
      // Beyond 64 bits: kept as a number, which no integer read accepts.
    }
    double value = 0;
    const auto r = std::from_chars(first, last, value);
    // The grammar has been checked, so a value outside the range of double is accepted, not
    // reported as malformed.
    if (r.ptr != last || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) {
      Fail("malformed number");
    }
    return IMJsonValue::Double(value);
  }

  std::string_view mText;
  size_t mPos = 0;
};

// Appends to `out` instead of returning pieces, so the whole tree is written into one buffer. The
// recursion goes as deep as the tree.
void WriteValue(std::string& out, const IMJsonValue& value) {
  switch (value.GetKind()) {
    case IMJsonValue::Kind::Null:
      out += "null";
      return;
    case IMJsonValue::Kind::Bool:
      out += value.AsBool() ? "true" : "false";
      return;
    case IMJsonValue::Kind::Integer:
      out += std::to_string(value.AsInt64());
      return;
    case IMJsonValue::Kind::Double:
      GameUtils::JsonTextWriter::AppendDouble(out, value.AsDouble());
      return;
    case IMJsonValue::Kind::String:
      GameUtils::JsonTextWriter::AppendQuoted(out, value.AsString());
      return;
    case IMJsonValue::Kind::Array: {
      out.push_back('[');
      bool first = true;
      for (const IMJsonValue& item : value.Items()) {
        // The comma goes before each item but the first, so an empty array comes out as [] and no
        // comma trails.
        if (!first) out.push_back(',');
        first = false;
        WriteValue(out, item);
      }
      out.push_back(']');
      return;
    }
    case IMJsonValue::Kind::Object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [name, member] : value.Members()) {
        if (!first) out.push_back(',');
        first = false;
        GameUtils::JsonTextWriter::AppendQuoted(out, name);
        out.push_back(':');
        WriteValue(out, member);
      }
      out.push_back('}');
      return;
    }
  }
}

// The reference points into `object`, which must outlive its use.
const IMJsonValue& Member(const IMJsonValue& object, std::string_view key) {
  const IMJsonValue* value = object.Find(key);
  if (value == nullptr) throw FormatException("JSON: missing member \"" + std::string(key) + "\"");
  return *value;
}

// Goes by the kind, not the numeric value: 5.0 and integers beyond 64 bits were read as doubles
// and are refused here.
int64_t IntegerMember(const IMJsonValue& object, std::string_view key) {
  const IMJsonValue& value = Member(object, key);
  if (!value.IsInteger()) {
    throw FormatException("JSON: member \"" + std::string(key) + "\" is not a 64-bit integer");
  }
  return value.AsInt64();
}

// Unlike Reader's HexDigit this reports a bad digit with -1, because RawNonAscii has to copy odd
// text through, not throw.
int32_t HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The unit of the \uXXXX escape at `pos`, or -1.
int32_t EscapedUnitAt(std::string_view text, size_t pos) {
  // The length test comes first, so `pos` may equal the text's size, as happens when RawNonAscii
  // looks for a second escape after the last one.
  if (pos + 6 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') return -1;
  int32_t unit = 0;
  for (size_t i = pos + 2; i < pos + 6; ++i) {
    const int32_t d = HexValue(text[i]);
    if (d < 0) return -1;
    unit = unit * 16 + d;
  }
  return unit;
}

}  // namespace im_json_internal

IMJsonValue IMJson::Parse(std::string_view text) {
  return im_json_internal::Reader(text).ReadDocument();
}

IMJsonValue IMJson::ParseObject(std::string_view text) {
  IMJsonValue value = Parse(text);
  if (!value.IsObject()) throw FormatException("JSON: an object was expected");
  return value;
}

std::string IMJson::Write(const IMJsonValue& value) {
  std::string out;
  im_json_internal::WriteValue(out, value);
  return out;
}

// Writes straight into the caller's buffer, with no IMJsonValue made on the way.
void IMJson::AppendString(std::string& out, const Str& text) {
  if (text.IsNull()) {
    out += "null";
  } else {
    GameUtils::JsonTextWriter::AppendQuoted(out, text.view());
  }
}

Str IMJson::ReadString(const IMJsonValue& object, std::string_view key) {
  const IMJsonValue& value = im_json_internal::Member(object, key);
  if (value.IsNull()) return Str();
  if (!value.IsString())
    throw FormatException("JSON: member \"" + std::string(key) + "\" is not a string");
  return Str(value.AsString());
}

int64_t IMJson::ReadInt64(const IMJsonValue& object, std::string_view key) {
  return im_json_internal::IntegerMember(object, key);
}

// The unsigned steps keep the low 32 bits without a range error: 4294967295 gives -1 and
// 4294967296 gives 0.
int32_t IMJson::ReadInt32(const IMJsonValue& object, std::string_view key) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<uint64_t>(im_json_internal::IntegerMember(object, key))));
}

std::string IMJson::RawNonAscii(std::string_view json) {
  std::string out;
  // The result is never longer than the input: a six-byte escape shrinks to at most three bytes,
  // and a pair of twelve to four.
  out.reserve(json.size());
  size_t pos = 0;
  while (pos < json.size()) {
    if (json[pos] != '\\' || pos + 1 >= json.size()) {
      out.push_back(json[pos++]);
      continue;
    }
    const int32_t unit = im_json_internal::EscapedUnitAt(json, pos);
    if (unit < 0x80) {
      // Another escape, or a control or ASCII one: kept as it stands.
      out.append(json.substr(pos, 2));
      pos += 2;
      continue;
    }
    char32_t cp = static_cast<char32_t>(unit);
    size_t next = pos + 6;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const int32_t low = im_json_internal::EscapedUnitAt(json, next);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Joins the two halves: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = U+1F600. Without a
        // matching low half `next` stays at the following escape, which is then examined by
        // itself.
        cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
             (static_cast<char32_t>(low) - 0xDC00);
        next += 6;
      }
    }
    // A joined pair is at least 0x10000, so only an unpaired high or low half gets in here.
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A lone surrogate has no UTF-8 form; its escape stays.
      out.append(json.substr(pos, 6));
    } else {
      CommonLang::AppendUtf8(out, cp);
    }
    pos = next;
  }
  return out;
}
