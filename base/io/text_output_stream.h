#pragma once

// TextOutputStream: the readable text form of the record format. Every
// primitive becomes one field, its text followed by a comma, with nothing
// else between fields ("-5,3,a,b,True,"). The derived operations of
// IOutputStream work unchanged on it.
//
// Ownership: the text buffer is not owned and must outlive the writer.
// Threading: one thread at a time.

#include <string>
#include <string_view>

#include "base/io/i_output_stream.h"

namespace CommonLang {

class TextOutputStream : public IOutputStream {
 public:
  TextOutputStream(std::string& output, IExternalizableFactory* factory)
      : IOutputStream(factory), output(&output) {}

  // Appends `text` and a comma.
  void PutNext(std::string_view text);

  using IOutputStream::PutRawData;

  // The length as an s32 field, then (when not 0) one text field of the
  // bytes in decimal joined by commas: {1, 2, 255} is "3,7,1,2,255,".
  // Null is the length -1 and reads back as null.
  void PutBytes(const Ref<ByteArray>& bytes) override;
  // Throws NotImplementedException: the text form has no raw blocks.
  void PutRawData(std::span<const uint8_t> data) override;
  // The length in UTF-16 units, a comma, the text and a comma. Null and
  // empty both write "0,,".
  void PutUTF(const Str& value) override;

 protected:
  void DoPutBool(bool value) override;
  void DoPutU8(uint8_t value) override;
  void DoPutS8(int8_t value) override;
  void DoPutU16(uint16_t value) override;
  void DoPutS16(int16_t value) override;
  void DoPutU32(uint32_t value) override;
  void DoPutS32(int32_t value) override;
  void DoPutU64(uint64_t value) override;
  void DoPutS64(int64_t value) override;
  // The shortest text that reads back to the same value.
  void DoPutF32(float value) override;
  void DoPutF64(double value) override;
  // The character itself; a lone surrogate is written as U+FFFD.
  void DoPutUnicode(char16_t value) override;

 private:
  std::string* output;
};

}  // namespace CommonLang
