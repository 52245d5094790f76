#pragma once

// FormatTools: the client's UI text formatting: amounts, countdowns, file
// sizes, picture-font rich text, composite formats and the stream text
// that carries typed values for the script layer.
//
// Unit words come from ConfigToolsHooks::GetLanguageValue at every call (so a
// language switch shows at once); with no language hook they are empty.
// "Grouped" below is the composite pattern "{0:0,0}": groups of three
// digits split by ",", never fewer than two digits (5 gives "05"), exact
// over the whole signed 64-bit range.
//
// Threading: SetCountdown, FormatNumSpritesText and FormatPicFontText
// refill shared builders and the picture-font cache: main thread only.
// Everything else may be called from any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/binding/dyn.h"
#include "base/lang/str.h"

namespace CommonLang {
class IExternalizableFactory;
class InputStream;
class OutputStream;
}  // namespace CommonLang

class FormatTools {
 public:
  // The tag of one sprite of a picture font.
  static constexpr std::string_view StrFormateNumSprite = "<sprite={0}>";
  static constexpr int64_t ByteSize_M = 1048576;

  // Language ids of the unit words and span texts.
  static constexpr int32_t kLangDay = 910010011;
  static constexpr int32_t kLangHour = 910010012;
  static constexpr int32_t kLangMinute = 910010013;
  static constexpr int32_t kLangSecond = 910010014;
  static constexpr int32_t kLangTenThousand = 910210121;
  static constexpr int32_t kLangHundredMillion = 910210131;
  static constexpr int32_t kLangSpanDays = 911110041;  // "{0}" is the count
  static constexpr int32_t kLangSpanHours = 911110042;
  static constexpr int32_t kLangSpanMinutes = 911110043;
  static constexpr int32_t kLangSpanSeconds = 911110044;
  static constexpr int32_t kLangSpanUnderSecond = 911110045;  // no number

  using EncodeFunc = std::function<void(CommonLang::OutputStream& stream)>;
  using DecodeFunc = std::function<void(CommonLang::InputStream& stream)>;
  // Hears why a stream text could not be made or read.
  using ExpectionFunc = std::function<void(const std::string& message)>;

  // ---- Numbers ----
  // Below four characters (a minus sign counts) the plain decimal text;
  // 1000000 or more with `changeStyle` the Chinese short form; otherwise
  // grouped.
  static std::string formatNumValue(int64_t value, bool changeStyle);
  // Chinese short form: four characters grouped; five to eight the
  // ten-thousands with a cut (never rounded) thousands digit when not 0,
  // then word 910210121; nine or more the hundred-millions with a cut
  // ten-millions digit, then word 910210131; shorter the plain text.
  // A negative value takes the rule of its length, divisions toward zero.
  static std::string formatCurrencyNumValue(int64_t value);
  // English short form: below 1 or under five characters grouped; five or
  // six characters thousands and "K", seven to nine millions and "M", more
  // billions and "B", divisions dropping the remainder.
  static std::string formatCurrencyENNumValue(int64_t value);
  // "X:{x}  Y:{y}".
  static std::string formatPosition(int32_t x, int32_t y);

  // ---- Times (seconds; the _Milliseconds, _M and Day forms take ms) ----
  // "[<days><day word> ]HH:MM:SS"; negative counts as 0.
  static std::string SetCountdown_1(int64_t seconds);
  static std::string SetCountdown_2(int64_t seconds);
  static std::string SetCountdown_Milliseconds(int64_t milliseconds);
  // At most two unit words, no separators ("1<d>1<h>", "2<m>5<s>"); refills
  // CountdownBuilder. Negative gives "", except a whole negative number of
  // minutes, which gives "0" and the second word.
  static std::string SetCountdown(int64_t seconds);
  // Total hours (not reduced to days, two digits or more), "HH:MM:SS".
  static std::string SetCountdown_3(int64_t seconds);
  static std::string SetCountdown_3_Milliseconds(int64_t milliseconds);
  // Minutes and seconds within the hour, "MM:SS".
  static std::string SetCountdown_4(int64_t seconds);
  // Whole days plus 1, then the day word: day N counting from day 1.
  static std::string SetTimeStyle_Day(int64_t milliseconds);
  // The span in its largest unit through texts 911110041 to 911110044
  // ("{0}" filled with the count); below 1 s text 911110045 unfilled.
  // Throws CommonLang::FormatException when a language text is malformed.
  static std::string SetCountdown_OutTime(int64_t seconds);
  static std::string SetCountdown_OutTime_M(int64_t milliseconds);

  // ---- Other texts ----
  // "1023B", "1.50KB", "1.50M" (two decimals, half away from zero).
  static std::string FormateFileSize(int64_t bytes);
  // One "<sprite=i>" per character of `value` ("+" first when above 0 and
  // `useAdd`) in the digit font `key`; null when no digit font has `key`.
  // Refills formateNumSb.
  static CommonLang::Str FormatNumSpritesText(std::string_view key, int32_t value, bool useAdd);
  // One "<sprite=i>" per UTF-16 unit of `text` in the picture font `key`
  // (-1 when no font has it, 0 for a character it lacks). Refills
  // picFondStrBuilder.
  static std::string FormatPicFontText(std::string_view key, std::string_view text);
  // `keyText` is "key_text" (text ends at a second "_", if any); the
  // result is cached by the whole of `keyText` and never recomputed.
  // Throws CommonLang::ArgumentException when `keyText` has no "_".
  static std::string FormatPicFontText(std::string_view keyText);

  // The composite format ("{0}", "{1:0,0}", ...) filled with `value` /
  // `values` in order. Throws CommonLang::FormatException for a malformed
  // format, a pattern that does not apply or an index past the values.
  static std::string FormatString(std::string_view format, const CommonLang::Dyn& value);
  static std::string FormatStringMore(std::string_view format,
                                      std::span<const CommonLang::Dyn> values);
  // The integer value of values[0], an enum value or an integer. Throws
  // CommonLang::ArgumentException for no values, InvalidCastException for
  // anything else, OverflowException outside the 32-bit range.
  static int32_t GetEnumValue(std::span<const CommonLang::Dyn> values);
  static bool IsStrIsNullOrEmpty(const CommonLang::Str& text) { return text.IsNullOrEmpty(); }
  // True iff `text` is 2 to 5 characters, each an ASCII letter, a digit or
  // one of ! @ # $ % ^ & *.
  static bool CheckContentIsLegitimate(std::string_view text);

  // ---- Stream text: typed values as standard Base64 (RFC 4648, padded,
  // no line breaks) of the little-endian record stream ----
  // Calls `encodeFunc` with a fresh stream over memory whose factory is
  // `codec` (the message codec, where the caller's values need one) and
  // returns the text of the bytes written. On any failure of the stream or
  // the callback: calls `expectionFunc` with the reason and returns null.
  // Throws CommonLang::ArgumentNullException when `expectionFunc` is empty.
  static CommonLang::Str FormateToStreamString(const EncodeFunc& encodeFunc,
                                               const ExpectionFunc& expectionFunc,
                                               CommonLang::IExternalizableFactory* codec = nullptr);
  // Null or empty `text`: nothing. Otherwise decodes it and calls
  // `decodeFunc` with a stream over the bytes (bytes left unread are not a
  // failure). Text that is not canonical Base64, a read past the end or any
  // failure in `decodeFunc` calls `expectionFunc` with the reason.
  // Throws CommonLang::ArgumentNullException when `expectionFunc` is empty
  // and `text` is not.
  static void DecodeStreamString(const CommonLang::Str& text, const DecodeFunc& decodeFunc,
                                 const ExpectionFunc& expectionFunc,
                                 CommonLang::IExternalizableFactory* codec = nullptr);

  static void OutputStreamPutU8(CommonLang::OutputStream& stream, uint8_t value);
  static void OutputStreamPutS32(CommonLang::OutputStream& stream, int32_t value);
  static void OutputStreamPutS64(CommonLang::OutputStream& stream, int64_t value);
  static void OutputStreamPutBool(CommonLang::OutputStream& stream, bool value);
  // Throws CommonLang::IOException "PutUTF overflow : ..." for 65535 UTF-8
  // bytes or more.
  static void OutputStreamPutUTF(CommonLang::OutputStream& stream, const CommonLang::Str& value);
  // Each throws CommonLang::EndOfStreamException "EOF of stream" past the
  // end.
  static uint8_t InputStreamGetU8(CommonLang::InputStream& stream);
  static int32_t InputStreamGetS32(CommonLang::InputStream& stream);
  static int64_t InputStreamGetS64(CommonLang::InputStream& stream);
  static bool InputStreamGetBool(CommonLang::InputStream& stream);
  static CommonLang::Str InputStreamGetUTF(CommonLang::InputStream& stream);

  // Picture-font texts cached for the one-argument form; beyond this many
  // distinct texts the rest are built at each call instead.
  static constexpr size_t kPicFontCacheLimit = 4096;
  // Tests only: empties the picture-font cache, which the game never does.
  static void TEST_ClearPicFontCache() { allPicFontKV.clear(); }

 private:
  // Shared builders, reused so the per-second and per-frame texts allocate
  // nothing once they have grown.
  static inline std::string CountdownBuilder;
  static inline std::string formateNumSb;
  static inline std::string picFondStrBuilder;
  static inline std::vector<int32_t> numsIndexScratch;
  static inline std::map<std::string, std::string, std::less<>> allPicFontKV;
};
