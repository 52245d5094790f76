#include "chat/mail/mail_text_reader.h"

#include <charconv>
#include <system_error>

#include "base/lang/utf.h"

bool MailTextReader::AtEnd() {
  SkipBlanks();
  return mPos == mText.size();
}

bool MailTextReader::ReadValue(Value& value) {
  if (mPos >= mText.size()) return false;
  const char c = mText[mPos];
  if (c == '"') {
    value.kind = Value::Kind::Text;
    return ReadText(value.text);
  }
  if (c == '-' || (c >= '0' && c <= '9')) {
    value.kind = Value::Kind::Integer;
    return ReadInteger(value.integer);
  }
  if (mText.substr(mPos, 4) == "null") {
    mPos += 4;
    value.kind = Value::Kind::Null;
    return true;
  }
  return false;
}

bool MailTextReader::ReadText(std::string_view& text) {
  if (!Expect('"')) return false;
  const size_t start = mPos;
  // Most texts hold no escape: a view into the text.
  while (mPos < mText.size()) {
    const auto c = static_cast<unsigned char>(mText[mPos]);
    if (c == '"') {
      text = mText.substr(start, mPos - start);
      ++mPos;
      return true;
    }
    if (c == '\\') break;
    if (c >= 0x80) return false;
    ++mPos;
  }
  if (mPos >= mText.size()) return false;
  mUnescaped.assign(mText.substr(start, mPos - start));
  while (mPos < mText.size()) {
    const auto c = static_cast<unsigned char>(mText[mPos]);
    if (c == '"') {
      text = mUnescaped;
      ++mPos;
      return true;
    }
    if (c >= 0x80) return false;
    if (c != '\\') {
      // The run up to the next quote, escape or non-ASCII byte at once.
      size_t end = mPos + 1;
      while (end < mText.size()) {
        const auto d = static_cast<unsigned char>(mText[end]);
        if (d == '"' || d == '\\' || d >= 0x80) break;
        ++end;
      }
      mUnescaped.append(mText.substr(mPos, end - mPos));
      mPos = end;
      continue;
    }
    if (!ReadEscape()) return false;
  }
  return false;
}

// One escape at the position into mUnescaped; the chat code's reader
// takes \' too.
bool MailTextReader::ReadEscape() { return CommonLang::ReadJsonEscape(mText, mPos, mUnescaped, true); }

bool MailTextReader::ReadInteger(int64_t& number) {
  const size_t start = mPos;
  if (mText[mPos] == '-') ++mPos;
  const size_t digits = mPos;
  while (mPos < mText.size() && mText[mPos] >= '0' && mText[mPos] <= '9') ++mPos;
  if (mPos == digits || (mText[digits] == '0' && mPos - digits > 1)) return false;
  if (mPos < mText.size() && (mText[mPos] == '.' || mText[mPos] == 'e' || mText[mPos] == 'E')) return false;
  const char* first = mText.data() + start;
  const char* last = mText.data() + mPos;
  const auto [end, ec] = std::from_chars(first, last, number);
  return ec == std::errc() && end == last;
}
