#include "app/cli/mail_push_reader.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <charconv>
#include <cstdint>
#include <deque>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "base/lang/utf.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"

namespace tolvane {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// The fields of one message type the plain form may name, found by name.
struct MprFields {
  const Descriptor* type = nullptr;
  std::vector<std::pair<std::string_view, const FieldDescriptor*>> byName;
};

bool MprPlainField(const FieldDescriptor& field) {
  if (field.name() != field.json_name() || field.is_map() || field.containing_oneof() != nullptr) return false;
  if (field.index() >= 64) return false;  // past the bits that mark a field read
  switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT64:
    case FieldDescriptor::CPPTYPE_BOOL:
      return true;
    case FieldDescriptor::CPPTYPE_INT32:
      return field.type() == FieldDescriptor::TYPE_INT32;
    case FieldDescriptor::CPPTYPE_STRING:
      return field.type() == FieldDescriptor::TYPE_STRING;
    case FieldDescriptor::CPPTYPE_MESSAGE:
      // Well-known types have JSON forms of their own.
      return field.message_type()->file()->package() != "google.protobuf";
    default:
      return false;
  }
}

// The text at `pos` of the plain form (see PlainJsonCursor).
class MprScanner : public CommonLang::PlainJsonCursor {
 public:
  explicit MprScanner(std::string_view text) : PlainJsonCursor(text) {}

  bool AtEnd() const { return mPos == mText.size(); }

  // protobuf's JSON reader refuses control bytes in names.
  bool ReadName(std::string_view& name) { return PlainJsonCursor::ReadName(name, false); }

  // One value of any kind, not checked: the document reader reads it.
  // Texts are passed over by JSON's rules, so a valid text splits here as
  // there; the value ends at a ',' or the object's end outside it.
  bool SkipValue() {
    int32_t depth = 0;
    while (mPos < mText.size()) {
      const char c = mText[mPos];
      if (c == '"') {
        ++mPos;
        while (mPos < mText.size() && mText[mPos] != '"') mPos += mText[mPos] == '\\' ? 2 : 1;
        if (mPos >= mText.size()) return false;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (depth == 0) return true;
        --depth;
      } else if (c == ',' && depth == 0) {
        return true;
      }
      ++mPos;
    }
    return false;
  }

  // Reads one message's object into `message`.
  bool ReadMessage(Message& message) {
    if (!Expect('{')) return false;
    const MprFields& fields = FieldsOf(*message.GetDescriptor());
    uint64_t seen = 0;
    SkipBlanks();
    if (Expect('}')) return true;
    while (true) {
      SkipBlanks();
      std::string_view name;
      if (!ReadName(name)) return false;
      const FieldDescriptor* field = nullptr;
      for (const auto& [known, f] : fields.byName)
        if (known == name) {
          field = f;
          break;
        }
      if (field == nullptr) return false;  // unknown, or in no plain form
      const uint64_t bit = uint64_t{1} << field->index();
      if ((seen & bit) != 0) return false;  // the document keeps the last
      seen |= bit;
      SkipBlanks();
      if (!Expect(':')) return false;
      SkipBlanks();
      if (!ReadField(*field, message)) return false;
      SkipBlanks();
      if (Expect(',')) continue;
      return Expect('}');
    }
  }

 private:
  const MprFields& FieldsOf(const Descriptor& type) {
    for (const MprFields& known : mFields)
      if (known.type == &type) return known;
    MprFields fields;
    fields.type = &type;
    for (int i = 0; i < type.field_count(); ++i)
      if (MprPlainField(*type.field(i))) fields.byName.emplace_back(type.field(i)->name(), type.field(i));
    mFields.push_back(std::move(fields));
    return mFields.back();
  }

  bool ReadField(const FieldDescriptor& field, Message& message) {
    if (!field.is_repeated()) return ReadFieldValue(field, message);
    if (!Expect('[')) return false;
    SkipBlanks();
    if (Expect(']')) return true;
    while (true) {
      SkipBlanks();
      if (!ReadFieldValue(field, message)) return false;
      SkipBlanks();
      if (Expect(',')) continue;
      return Expect(']');
    }
  }

  // One value of `field` (an element, for a repeated one).
  bool ReadFieldValue(const FieldDescriptor& field, Message& message) {
    const Reflection& r = *message.GetReflection();
    const bool repeated = field.is_repeated();
    switch (field.cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT64: {
        int64_t n = 0;
        if (mPos < mText.size() && mText[mPos] == '"') {
          std::string_view text;
          if (!ReadText(text) || !DecimalText(text, n)) return false;
        } else if (!ReadInteger(n)) {
          return false;
        }
        repeated ? r.AddInt64(&message, &field, n) : r.SetInt64(&message, &field, n);
        return true;
      }
      case FieldDescriptor::CPPTYPE_INT32: {
        int64_t n = 0;
        if (!ReadInteger(n) || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
          return false;
        repeated ? r.AddInt32(&message, &field, static_cast<int32_t>(n))
                 : r.SetInt32(&message, &field, static_cast<int32_t>(n));
        return true;
      }
      case FieldDescriptor::CPPTYPE_BOOL: {
        bool b = false;
        if (mText.substr(mPos, 4) == "true") {
          b = true;
          mPos += 4;
        } else if (mText.substr(mPos, 5) == "false") {
          mPos += 5;
        } else {
          return false;
        }
        repeated ? r.AddBool(&message, &field, b) : r.SetBool(&message, &field, b);
        return true;
      }
      case FieldDescriptor::CPPTYPE_STRING: {
        std::string_view text;
        if (!ReadText(text)) return false;
        repeated ? r.AddString(&message, &field, std::string(text))
                 : r.SetString(&message, &field, std::string(text));
        return true;
      }
      case FieldDescriptor::CPPTYPE_MESSAGE:
        return ReadMessage(repeated ? *r.AddMessage(&message, &field) : *r.MutableMessage(&message, &field));
      default:
        return false;
    }
  }

  // A JSON integer: no fraction, no exponent, within 64 bits.
  bool ReadInteger(int64_t& number) {
    const size_t start = mPos;
    if (mPos < mText.size() && mText[mPos] == '-') ++mPos;
    const size_t digits = mPos;
    while (mPos < mText.size() && mText[mPos] >= '0' && mText[mPos] <= '9') ++mPos;
    if (mPos == digits || (mText[digits] == '0' && mPos - digits > 1)) return false;
    if (mPos < mText.size() && (mText[mPos] == '.' || mText[mPos] == 'e' || mText[mPos] == 'E')) return false;
    const auto [end, ec] = std::from_chars(mText.data() + start, mText.data() + mPos, number);
    return ec == std::errc() && end == mText.data() + mPos;
  }

  // A decimal text of a 64-bit integer, as the document's reading of the
  // push takes one: a sign, digits without a leading zero.
  static bool DecimalText(std::string_view text, int64_t& number) {
    const char* first = text.data();
    const char* last = first + text.size();
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || (*digits == '0' && last - digits > 1)) return false;
    const auto [end, ec] = std::from_chars(first, last, number);
    return ec == std::errc() && end == last;
  }

  // A JSON text, unescaped: a view into the text when it holds no escape.
  // Raw bytes are printable ASCII or valid UTF-8, as JSON requires.
  bool ReadText(std::string_view& text) {
    if (!Expect('"')) return false;
    const size_t start = mPos;
    bool escaped = false;
    mUnescaped.clear();
    while (mPos < mText.size()) {
      const auto c = static_cast<unsigned char>(mText[mPos]);
      if (c == '"') {
        if (!escaped) text = mText.substr(start, mPos - start);
        else text = mUnescaped;
        ++mPos;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!escaped) mUnescaped.assign(mText.substr(start, mPos - start));
        escaped = true;
        if (!ReadEscape()) return false;
        continue;
      }
      const size_t from = mPos;
      if (c >= 0x80 && !SkipUtf8()) return false;
      if (c < 0x80) ++mPos;
      if (escaped) mUnescaped.append(mText.substr(from, mPos - from));
    }
    return false;
  }

  // One well-formed UTF-8 sequence of two or more bytes.
  bool SkipUtf8() {
    const auto at = [this](size_t i) { return static_cast<unsigned char>(mText[i]); };
    const unsigned char b0 = at(mPos);
    size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      need = 2;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      need = 3;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (mPos + need >= mText.size()) return false;
    for (size_t i = 1; i <= need; ++i) {
      const unsigned char b = at(mPos + i);
      if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return false;
    }
    mPos += need + 1;
    return true;
  }

  // One escape into mUnescaped; JSON's escapes only.
  bool ReadEscape() { return CommonLang::ReadJsonEscape(mText, mPos, mUnescaped); }

  std::string mUnescaped;
  std::deque<MprFields> mFields;  // stays in place as it grows
};

}  // namespace

std::optional<MailPushText> ReadPlainMailPush(std::string_view text, gamepb::NewMailS2C& push) {
  const int before = push.mail_size();
  const auto notPlain = [&]() -> std::optional<MailPushText> {
    push.mutable_mail()->DeleteSubrange(before, push.mail_size() - before);
    return std::nullopt;
  };
  MprScanner s(text);
  s.SkipBlanks();
  if (!s.Expect('{')) return notPlain();
  size_t pushStart = 0;
  size_t pushEnd = 0;
  s.SkipBlanks();
  if (s.Expect('}')) return notPlain();  // no push
  while (true) {
    s.SkipBlanks();
    std::string_view name;
    if (!s.ReadName(name)) return notPlain();
    s.SkipBlanks();
    if (!s.Expect(':')) return notPlain();
    s.SkipBlanks();
    if (name != "push") {
      if (!s.SkipValue()) return notPlain();
    } else {
      if (pushEnd != 0) return notPlain();  // twice: the document keeps the last
      pushStart = s.Pos();
      if (!s.Expect('[')) return notPlain();
      s.SkipBlanks();
      if (!s.Expect(']')) {
        while (true) {
          s.SkipBlanks();
          if (!s.ReadMessage(*push.add_mail())) return notPlain();
          s.SkipBlanks();
          if (s.Expect(',')) continue;
          if (!s.Expect(']')) return notPlain();
          break;
        }
      }
      pushEnd = s.Pos();
    }
    s.SkipBlanks();
    if (s.Expect(',')) continue;
    if (!s.Expect('}')) return notPlain();
    break;
  }
  s.SkipBlanks();
  if (!s.AtEnd() || pushEnd == 0) return notPlain();
  MailPushText rest;
  rest.rest.reserve(text.size() - (pushEnd - pushStart) + 4);
  rest.rest.append(text.substr(0, pushStart));
  rest.rest.append("null");
  rest.rest.append(text.substr(pushEnd));
  return rest;
}

}  // namespace tolvane
