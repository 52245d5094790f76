/*
 * Appends JSON tokens to the caller's string while a stack of frames, one per open container,
 * decides which token may come next. Value writers run BeginValue, append their text, then run
 * EndValue; a container spreads that pair over its start and end calls, so it counts as one value
 * of its parent. Structure checks come before the append, so a rejected call leaves the string as
 * it was. The quoting and number formatting are static and need no frames.
 */
#include "game_utils/json_text_writer.h"

#include <charconv>
#include <cmath>

#include "base/lang/exceptions.h"
#include "base/lang/utf.h"

namespace GameUtils {
namespace {

constexpr char kJsonHexDigits[] = "0123456789ABCDEF";

void JsonAppendUnitEscape(std::string& out, uint32_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kJsonHexDigits[(unit >> shift) & 0xF]);
}

[[noreturn]] void JsonStructureError(const char* what) {
  throw CommonLang::InvalidOperationException(std::string("JSON text: ") + what);
}

}  // namespace

void JsonTextWriter::Reset() {
  // The next value may again be a top-level one, and it lands directly behind the text already
  // there.
  mFrames.clear();
  mComplete = false;
}

void JsonTextWriter::BeginValue() {
  if (mComplete) JsonStructureError("the top-level value is already complete");
  if (mFrames.empty()) return;
  Frame& top = mFrames.back();
  if (top.isObject) {
    // No comma is written here for an object member, because WritePropertyName has already put it
    // before the name.
    if (!top.awaitingValue)
      JsonStructureError("a value inside an object needs a property name first");
  } else if (top.count > 0) {
    mText->push_back(',');
  }
}

void JsonTextWriter::EndValue() {
  // With no frame left, the value just finished was the top-level one, and later values or names
  // are refused.
  if (mFrames.empty()) {
    mComplete = true;
    return;
  }
  Frame& top = mFrames.back();
  top.awaitingValue = false;
  ++top.count;
}

void JsonTextWriter::WriteObjectStart() {
  BeginValue();
  mText->push_back('{');
  mFrames.push_back(Frame{true, false, 0});
}

void JsonTextWriter::WriteArrayStart() {
  BeginValue();
  mText->push_back('[');
  mFrames.push_back(Frame{false, false, 0});
}

void JsonTextWriter::EndContainer(bool isObject) {
  if (mFrames.empty() || mFrames.back().isObject != isObject)
    JsonStructureError(isObject ? "no object is open here" : "no array is open here");
  if (mFrames.back().awaitingValue)
    JsonStructureError("a property name is still waiting for its value");
  mText->push_back(isObject ? '}' : ']');
  // Pop before EndValue, so that the count goes to the parent: in [[1],2] the inner array raises
  // the outer count to 1, which makes the 2 get its comma.
  mFrames.pop_back();
  EndValue();
}

void JsonTextWriter::WriteObjectEnd() {
  EndContainer(true);
}
void JsonTextWriter::WriteArrayEnd() {
  EndContainer(false);
}

void JsonTextWriter::WritePropertyName(std::string_view name) {
  if (mComplete) JsonStructureError("the top-level value is already complete");
  if (mFrames.empty() || !mFrames.back().isObject)
    JsonStructureError("a property name needs an open object");
  Frame& top = mFrames.back();
  if (top.awaitingValue) JsonStructureError("the previous property name has no value yet");
  if (top.count > 0) mText->push_back(',');
  AppendQuoted(*mText, name);
  mText->push_back(':');
  top.awaitingValue = true;
}

void JsonTextWriter::WriteInt(int32_t value) {
  WriteLong(value);
}

void JsonTextWriter::WriteLong(int64_t value) {
  BeginValue();
  // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion cannot
  // run out of room.
  char digits[24];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
  mText->append(digits, r.ptr);
  EndValue();
}

void JsonTextWriter::WriteBool(bool value) {
  BeginValue();
  mText->append(value ? "true" : "false");
  EndValue();
}

void JsonTextWriter::WriteDouble(double value) {
  BeginValue();
  AppendDouble(*mText, value);
  EndValue();
}

void JsonTextWriter::WriteString(std::string_view value) {
  BeginValue();
  AppendQuoted(*mText, value);
  EndValue();
}

void JsonTextWriter::AppendDouble(std::string& out, double value) {
  const size_t start = out.size();
  if (std::isnan(value)) {
    out += "NaN";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
  } else {
    // Fifteen significant digits with sign, point and exponent stay well under 32 characters, so
    // the result needs no error check.
    char digits[32];
    const std::to_chars_result r =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    for (char* p = digits; p != r.ptr; ++p) {
      if (*p == 'e') *p = 'E';
    }
    out.append(digits, r.ptr);
  }
  // The search begins at this number's first character; a point in earlier text would otherwise
  // suppress the suffix. 100 becomes 100.0, while 1E+20 stays.
  if (out.find_first_of(".E", start) == std::string::npos) out += ".0";
}

void JsonTextWriter::AppendQuoted(std::string& out, std::string_view value) {
  out.push_back('"');
  size_t pos = 0;
  while (pos < value.size()) {
    const auto byte = static_cast<unsigned char>(value[pos]);
    if (byte >= 0x80) {
      // The decoder moves pos past the sequence itself, which is why this branch skips the
      // increment below.
      const char32_t cp = CommonLang::DecodeUtf8At(value, pos);
      if (cp >= 0x10000) {
        // Splits the 20 bits above 0x10000 into a surrogate pair: U+1F600 leaves 0xF600, giving
        // D83D and DE00.
        const uint32_t v = static_cast<uint32_t>(cp) - 0x10000;
        JsonAppendUnitEscape(out, 0xD800 + (v >> 10));
        JsonAppendUnitEscape(out, 0xDC00 + (v & 0x3FF));
      } else {
        JsonAppendUnitEscape(out, static_cast<uint32_t>(cp));
      }
      continue;
    }
    ++pos;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte >= 0x20 && byte <= 0x7E) {
          out.push_back(static_cast<char>(byte));
        } else {
          // Reached by the remaining control characters and by 0x7F.
          JsonAppendUnitEscape(out, byte);
        }
    }
  }
  out.push_back('"');
}

}  // namespace GameUtils
