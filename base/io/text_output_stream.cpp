/*
 * Renders each primitive as text and sends it through PutNext, the one function here that touches
 * the output string and adds the comma. Byte arrays go out as a count and then as a PutUTF text,
 * whose own count field lets the text contain commas without any escaping.
 */
#include "base/io/text_output_stream.h"

#include <string>

#include "base/io/utf_wire_internal.h"
#include "base/lang/composite_format.h"
#include "base/lang/utf.h"

namespace CommonLang {

void TextOutputStream::PutNext(std::string_view text) {
  output->append(text);
  output->push_back(',');
}

void TextOutputStream::PutBytes(const Ref<ByteArray>& bytes) {
  // Null and empty arrays stop after the count: the reader takes no text field after a length of 0
  // or below, so an extra one would shift every later field.
  if (!PutBytesCount(bytes) || bytes->Length() == 0) return;
  std::string joined;
  joined.reserve(static_cast<size_t>(bytes->Length()) * 4);
  for (const uint8_t b : bytes->Span()) {
    if (!joined.empty()) joined.push_back(',');
    joined += std::to_string(b);
  }
  PutUTF(Str(std::move(joined)));
}

void TextOutputStream::PutRawData(std::span<const uint8_t>) {
  throw NotImplementedException("The method or operation is not implemented.");
}

void TextOutputStream::DoPutBool(bool value) {
  PutNext(BoolToText(value));
}
void TextOutputStream::DoPutU8(uint8_t value) {
  PutNext(std::to_string(value));
}
void TextOutputStream::DoPutS8(int8_t value) {
  PutNext(std::to_string(value));
}
void TextOutputStream::DoPutU16(uint16_t value) {
  PutNext(std::to_string(value));
}
void TextOutputStream::DoPutS16(int16_t value) {
  PutNext(std::to_string(value));
}
void TextOutputStream::DoPutU32(uint32_t value) {
  PutNext(std::to_string(value));
}
void TextOutputStream::DoPutS32(int32_t value) {
  PutNext(std::to_string(value));
}
void TextOutputStream::DoPutU64(uint64_t value) {
  PutNext(std::to_string(value));
}
void TextOutputStream::DoPutS64(int64_t value) {
  PutNext(std::to_string(value));
}
void TextOutputStream::DoPutF32(float value) {
  PutNext(FloatToText(value));
}
void TextOutputStream::DoPutF64(double value) {
  PutNext(DoubleToText(value));
}

void TextOutputStream::DoPutUnicode(char16_t value) {
  std::string text;
  AppendUtf8(text, value);
  PutNext(text);
}

void TextOutputStream::PutUTF(const Str& value) {
  std::string scratch;
  // Malformed bytes are replaced before counting, so the count matches the characters that follow;
  // one above U+FFFF counts as 2.
  const std::string_view text = detail::WireUtf8(value.view(), scratch);
  PutNext(std::to_string(Utf16Length(text)));
  PutNext(text);
}

}  // namespace CommonLang
