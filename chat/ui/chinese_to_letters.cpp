/*
 * Maps each character of a name to one index letter by way of its code page 936 bytes.
 * GetCodstring decodes the UTF-8 text, converts character by character, and passes two-byte
 * results to LetterOfCode, which looks them up in a fixed table.
 */
#include "chat/ui/chinese_to_letters.h"

#include <iconv.h>

#include <array>
#include <cerrno>

#include "base/lang/utf.h"

namespace {

// One run of codes with both ends included, where a code is the first byte × 256 plus the second.
struct LetterRange {
  int first;
  int last;
  char letter;
};

// GB2312 level one is ordered by pronunciation, so each initial is one run.
constexpr std::array<LetterRange, 23> kLetterRanges{{
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB4ED, 'C'}, {0xB4EE, 0xB6E9, 'D'},
    {0xB6EA, 0xB7A1, 'E'}, {0xB7A2, 0xB8C0, 'F'}, {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'},
    {0xBBF7, 0xBFA5, 'J'}, {0xBFA6, 0xC0AB, 'K'}, {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'},
    {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'}, {0xC5BE, 0xC6D9, 'P'}, {0xC6DA, 0xC8BA, 'Q'},
    {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'}, {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'},
    {0xCEF4, 0xD1B8, 'X'}, {0xD1B9, 0xD4D0, 'Y'}, {0xD4D1, 0xD7F9, 'Z'},
}};

// Owns one iconv descriptor for its lifetime. Copying is deleted because two owners would close
// the same descriptor twice.
class Cp936Converter {
 public:
  Cp936Converter() : mHandle(iconv_open("CP936", "UTF-8")) {}
  ~Cp936Converter() {
    if (Ok()) iconv_close(mHandle);
  }
  Cp936Converter(const Cp936Converter&) = delete;
  Cp936Converter& operator=(const Cp936Converter&) = delete;

  // iconv_open reports failure as -1 cast to iconv_t, not as null.
  bool Ok() const noexcept { return mHandle != reinterpret_cast<iconv_t>(-1); }

  // The code page bytes of one character; empty when it has none.
  std::string Convert(const std::string& character) {
    // Resets the conversion state, so a character that failed before cannot affect this one.
    iconv(mHandle, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 16> out{};
    char* in = const_cast<char*>(character.data());
    size_t inLeft = character.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    if (iconv(mHandle, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
      return {};
    return std::string(out.data(), static_cast<size_t>(outPtr - out.data()));
  }

 private:
  iconv_t mHandle;
};

}  // namespace

// The table's runs adjoin without gaps, so codes from 0xB0A1 to 0xD7F9 find a letter. I, U and V
// have no run.
char ChineseToLetters::LetterOfCode(int code) noexcept {
  for (const LetterRange& range : kLetterRanges)
    if (code >= range.first && code <= range.last) return range.letter;
  return '#';
}

std::string ChineseToLetters::GetCodstring(std::string_view UnName) {
  Cp936Converter converter;
  std::string result;
  size_t pos = 0;
  while (pos < UnName.size()) {
    std::string character;
    CommonLang::AppendUtf8(character, CommonLang::DecodeUtf8At(UnName, pos));
    // Converted one character at a time, so a character the code page
    // lacks costs only its own letter.
    const std::string bytes = converter.Ok() ? converter.Convert(character) : std::string();
    if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) {
      result += bytes[0];
    } else if (bytes.size() == 2) {
      // The casts keep bytes above 0x7F from turning negative where char is signed. Bytes 0xD6
      // 0xD0 give 214 × 256 + 208 = 0xD6D0, which lies in the run for 'Z'.
      const int code = static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]);
      result += LetterOfCode(code);
    } else {
      // Also reached for every character, ASCII included, when the converter could not be opened.
      // The result still has one letter per decoded character.
      result += '#';
    }
  }
  return result;
}
