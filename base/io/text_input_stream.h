#pragma once

// TextInputStream: reads the text form that TextOutputStream writes, one
// comma-ended field per primitive. The text is held in memory and read one
// UTF-16 character at a time, so text lengths count as the writer counts
// them.
//
// Parse errors are FormatException (OverflowException for numbers out of
// the field's range). Reading past the end gives empty fields.
// Threading: one thread at a time.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/io/i_input_stream.h"

namespace CommonLang {

class TextInputStream : public IInputStream {
 public:
  // Reads `input` (UTF-8; malformed bytes read as U+FFFD).
  TextInputStream(std::string_view input, IExternalizableFactory* factory);

  // Returns the characters up to the next comma (or the end of the text)
  // and consumes the comma; empty at the end.
  Str GetNext();

  using IInputStream::GetRawData;

  // The s32 length; 0 gives an empty array and reads nothing more, a
  // negative length null. Otherwise one text field whose comma-separated
  // pieces are the bytes; their number must be the length.
  Ref<ByteArray> GetBytes() override;
  // Throws NotImplementedException.
  void GetRawData(std::span<uint8_t> data) override;
  // An s32 count field, exactly that many characters, then the closing
  // comma. A count of 0 gives the empty text, never null. Throws
  // EndOfStreamException "EOF of stream" when the text is shorter.
  Str GetUTF() override;

  // The characters not read yet.
  int64_t RemainingHint() const override { return static_cast<int64_t>(input.size() - mPosition); }

 protected:
  // "True"/"False" in any letter case, else a byte: non-zero is true.
  bool DoGetBool() override;
  uint8_t DoGetU8() override;
  int8_t DoGetS8() override;
  uint16_t DoGetU16() override;
  int16_t DoGetS16() override;
  uint32_t DoGetU32() override;
  int32_t DoGetS32() override;
  uint64_t DoGetU64() override;
  int64_t DoGetS64() override;
  float DoGetF32() override;
  double DoGetF64() override;
  // The field must be exactly one character.
  char16_t DoGetUnicode() override;

 private:
  std::u16string NextField();

  std::u16string input;
  size_t mPosition = 0;
};

}  // namespace CommonLang
