/*
 * Turns numbers, times, file sizes, sprite indexes and binary streams into text, and reads the
 * stream text back. Small helpers append to a string supplied by the caller, while the public
 * methods choose the unit and the branch; unit words and phrases come from the language table
 * through ConfigToolsHooks. Some methods build in member buffers kept between calls, so they clear
 * these first and return a copy. The stream pair runs a caller's function over a memory stream and
 * reports its failure through a second callback.
 */
#include "game_utils/format_tools.h"

#include <charconv>
#include <exception>
#include <optional>
#include <utility>

#include "base/ext/base64.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "base/lang/utf.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/string_builder_pool.h"
#include "game_utils/used_res_font_port.h"

namespace {

constexpr int64_t kFmtSecondsPerDay = 86400;
constexpr int64_t kFmtSecondsPerHour = 3600;

// The sprite pattern split around its one placeholder, so a tag is two
// appends and a number instead of a format call.
constexpr std::string_view kFmtSpriteHead =
    FormatTools::StrFormateNumSprite.substr(0, FormatTools::StrFormateNumSprite.find("{0}"));
// The 3 is the length of "{0}". The pattern must contain that placeholder: without it find returns
// npos, and adding 3 wraps round to 2, so the tail would start inside the pattern.
constexpr std::string_view kFmtSpriteTail =
    FormatTools::StrFormateNumSprite.substr(FormatTools::StrFormateNumSprite.find("{0}") + 3);

void FmtAppendInt(std::string& out, int64_t value) {
  // The longest 64-bit value has 19 digits and a sign, 20 characters, so 24 are enough and
  // to_chars can't run out of room. That is why its error code isn't looked at.
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof(digits), value);
  out.append(digits, r.ptr);
}

std::string FmtIntText(int64_t value) {
  std::string out;
  FmtAppendInt(out, value);
  return out;
}

// Characters of the decimal text, a minus sign included.
int FmtDecimalLength(int64_t value) {
  char digits[24];
  return static_cast<int>(std::to_chars(digits, digits + sizeof(digits), value).ptr - digits);
}

// "{0:0,0}" on an integer, done here on the integer itself: the composite
// formatter takes its patterns through a double, which is inexact beyond
// 2^53.
void FmtAppendGrouped(std::string& out, int64_t value) {
  // The negation is done on the unsigned type because the smallest 64-bit value has no positive
  // counterpart; negating it as signed would overflow.
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof(digits), magnitude);
  const size_t n = static_cast<size_t>(r.ptr - digits);
  if (value < 0) out.push_back('-');
  if (n == 1) out.push_back('0');  // the pattern's two zeros: never fewer than two digits
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[i]);
    // A comma follows a digit when the digits still to come are a nonzero multiple of three. For
    // 1234567 that holds with 6 and with 3 left, giving 1,234,567.
    const size_t left = n - i - 1;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
}

std::string FmtGrouped(int64_t value) {
  std::string out;
  FmtAppendGrouped(out, value);
  return out;
}

// At least two digits.
void FmtAppendTwoDigits(std::string& out, int64_t value) {
  // 7 becomes 07, while negative values are written without padding, so -7 stays -7.
  if (value >= 0 && value < 10) out.push_back('0');
  FmtAppendInt(out, value);
}

// Hours are not reduced to a day, so a large count simply gets wider: 100 hours and 5 seconds give
// 100:00:05.
void FmtAppendClock(std::string& out, int64_t hours, int64_t minutes, int64_t seconds) {
  FmtAppendTwoDigits(out, hours);
  out.push_back(':');
  FmtAppendTwoDigits(out, minutes);
  out.push_back(':');
  FmtAppendTwoDigits(out, seconds);
}

void FmtAppendLanguage(std::string& out, int32_t id) {
  // The view is consumed within this statement, while the value it came from is still alive.
  out += ConfigToolsHooks::GetLanguageValue(id).view();
}

void FmtAppendSprite(std::string& out, int32_t index) {
  out += kFmtSpriteHead;
  FmtAppendInt(out, index);
  out += kFmtSpriteTail;
}

// `value` / `unit` with two decimals, half away from zero, on the exact
// quotient (`value` >= 0, `unit` a power of two up to 2^20).
void FmtAppendHundredths(std::string& out, int64_t value, int64_t unit) {
  int64_t whole = value / unit;
  // Adding half the unit before dividing does the rounding. With 1536 and 1024 the rest is 512,
  // and (51200 + 512) / 1024 is 50, so the text is 1.50.
  int64_t hundredths = (value % unit * 100 + unit / 2) / unit;
  // Rounding can reach a full unit: 2047 over 1024 leaves 1023, which gives 100 hundredths.
  // Without the carry the text would be 1.100 instead of 2.00.
  if (hundredths == 100) {
    ++whole;
    hundredths = 0;
  }
  FmtAppendInt(out, whole);
  out.push_back('.');
  FmtAppendTwoDigits(out, hundredths);
}

std::string FmtFillLanguage(int32_t id, int64_t count) {
  // The language text is itself the pattern, and the count fills its placeholder.
  return CommonLang::Format(ConfigToolsHooks::GetLanguageValue(id).view(), {CommonLang::FormatArg(count)});
}

// Only the canonical form the encoder writes is a stream text.
std::vector<uint8_t> FmtBase64Decode(std::string_view text) {
  try {
    return CommonLang::DecodeBase64(text, CommonLang::Base64Form::Canonical);
  } catch (const CommonLang::FormatException& e) {
    // The exception type is kept and only the message gets a prefix, so the reader can tell a bad
    // text from a failure inside the decoding function.
    throw CommonLang::FormatException(std::string("Stream text is not Base64: ") + e.Message());
  }
}

std::string FmtFailureText(std::string_view where, const std::exception& e) {
  std::string text = e.what();
  // An exception with an empty message still yields a text that names the method.
  return text.empty() ? std::string(where) + " failed" : text;
}

}  // namespace

// ---- Numbers ----

std::string FormatTools::formatNumValue(int64_t value, bool changeStyle) {
  // The length includes the sign, so -100 counts as four characters and takes the grouped path.
  // The text is the same either way, as three digits get no comma.
  if (FmtDecimalLength(value) < 4) return FmtIntText(value);
  // The shortened style needs both the flag and a value of at least 1000000; negative values
  // therefore stay grouped.
  if (changeStyle && value >= 1000000) return formatCurrencyNumValue(value);
  return FmtGrouped(value);
}

std::string FormatTools::formatCurrencyNumValue(int64_t value) {
  const int length = FmtDecimalLength(value);
  if (length < 4) return FmtIntText(value);
  // Four characters are still shown in full, as in 1,234. Shortening starts at five.
  if (length == 4) return FmtGrouped(value);
  const bool tenThousands = length <= 8;
  // Up to eight characters count in units of 10000, longer ones in units of 100000000. So 12345
  // becomes 1.2 and the first unit word, and 123456789 becomes 1.2 and the second.
  const int64_t unit = tenThousands ? 10000 : 100000000;
  std::string out;
  FmtAppendInt(out, value / unit);
  const int64_t rest = value % unit;
  // The decimal is left out when it would be zero: 10999 leaves 999, which is below 1000, so only
  // 1 and the unit word appear.
  if (rest >= unit / 10) {  // the next digit, cut, never rounded
    out.push_back('.');
    FmtAppendInt(out, rest / (unit / 10));
  }
  FmtAppendLanguage(out, tenThousands ? kLangTenThousand : kLangHundredMillion);
  return out;
}

std::string FormatTools::formatCurrencyENNumValue(int64_t value) {
  const int length = FmtDecimalLength(value);
  // Values below 1 and those of up to four digits are grouped, not shortened. Through the
  // two-digit rule of the grouping, 0 gives 00 and 7 gives 07.
  if (value < 1 || length <= 4) return FmtGrouped(value);
  std::string out;
  // The divisions cut and don't round: 12345 gives 12K and 999999 gives 999K, while 1000000 has
  // seven digits and gives 1M.
  if (length <= 6) {
    FmtAppendInt(out, value / 1000);
    out.push_back('K');
  } else if (length <= 9) {
    FmtAppendInt(out, value / 1000000);
    out.push_back('M');
  } else {
    FmtAppendInt(out, value / 1000000000);
    out.push_back('B');
  }
  return out;
}

std::string FormatTools::formatPosition(int32_t x, int32_t y) {
  std::string out = "X:";
  FmtAppendInt(out, x);
  out += "  Y:";
  FmtAppendInt(out, y);
  return out;
}

// ---- Times ----

std::string FormatTools::SetCountdown_1(int64_t seconds) {
  // A negative count is treated as 0 and shows 00:00:00.
  const int64_t t = seconds < 0 ? 0 : seconds;
  std::string out;
  // The day part appears only from one full day on. 90061 seconds give 1, the day word, a space
  // and 01:01:01.
  const int64_t days = t / kFmtSecondsPerDay;
  if (days > 0) {
    FmtAppendInt(out, days);
    FmtAppendLanguage(out, kLangDay);
    out.push_back(' ');
  }
  const int64_t r = t % kFmtSecondsPerDay;
  FmtAppendClock(out, r / kFmtSecondsPerHour, r % kFmtSecondsPerHour / 60, r % 60);
  return out;
}

std::string FormatTools::SetCountdown_2(int64_t seconds) {
  return SetCountdown_1(seconds);
}

std::string FormatTools::SetCountdown_Milliseconds(int64_t milliseconds) {
  // Division cuts toward zero, so 1999 milliseconds count as 1 second and -500 as 0.
  return SetCountdown_1(milliseconds / 1000);
}

// Shows at most the two largest units. 90061 gives 1 day and 1 hour, 3661 gives 1 hour and 1
// minute, and 61 gives 1 minute and 1 second. Unlike the clock forms it does not raise negative
// counts to 0.
std::string FormatTools::SetCountdown(int64_t seconds) {
  const int64_t t = seconds;
  const int64_t days = t / kFmtSecondsPerDay;
  const int64_t r = t % kFmtSecondsPerDay;
  const int64_t hours = r / kFmtSecondsPerHour;
  const int64_t s = r % kFmtSecondsPerHour;
  const int64_t minutes = s / 60;
  const int64_t secs = s % 60;
  std::string& sb = CountdownBuilder;
  // The buffer still holds the text of the previous call, so it must be emptied before anything is
  // appended.
  sb.clear();
  if (t >= kFmtSecondsPerDay) {
    FmtAppendInt(sb, days);
    FmtAppendLanguage(sb, kLangDay);
  }
  // The test is on the rest after whole days, so exactly one day shows no zero hours.
  if (r >= kFmtSecondsPerHour) {
    FmtAppendInt(sb, hours);
    FmtAppendLanguage(sb, kLangHour);
  }
  // Once a full day is shown, minutes and seconds are dropped altogether.
  if (t < kFmtSecondsPerDay) {
    if (s >= 60) {
      FmtAppendInt(sb, minutes);
      FmtAppendLanguage(sb, kLangMinute);
    }
    // A negative count keeps the truncating remainders: only a whole
    // number of minutes leaves seconds of 0 to show.
    if (r < kFmtSecondsPerHour && secs >= 0) {
      FmtAppendInt(sb, secs);
      FmtAppendLanguage(sb, kLangSecond);
    }
  }
  // The return type is a value, so the caller gets a copy that later calls can't change.
  return sb;
}

std::string FormatTools::SetCountdown_3(int64_t seconds) {
  const int64_t t = seconds < 0 ? 0 : seconds;
  std::string out;
  // Days are folded into the hours: 90061 seconds give 25:01:01.
  FmtAppendClock(out, t / kFmtSecondsPerHour, t % kFmtSecondsPerHour / 60, t % 60);
  return out;
}

std::string FormatTools::SetCountdown_3_Milliseconds(int64_t milliseconds) {
  return SetCountdown_3(milliseconds / 1000);
}

std::string FormatTools::SetCountdown_4(int64_t seconds) {
  // Whole hours are dropped, not carried into the minutes, so 3661 shows 01:01. This suits counts
  // below an hour.
  const int64_t t = (seconds < 0 ? 0 : seconds) % kFmtSecondsPerHour;
  std::string out;
  FmtAppendTwoDigits(out, t / 60);
  out.push_back(':');
  FmtAppendTwoDigits(out, t % 60);
  return out;
}

std::string FormatTools::SetTimeStyle_Day(int64_t milliseconds) {
  const int64_t ms = milliseconds < 0 ? 0 : milliseconds;
  std::string out;
  // Counts the day in progress, so the number is at least 1: 0 milliseconds give 1, and 86400000
  // give 2.
  FmtAppendInt(out, ms / (kFmtSecondsPerDay * 1000) + 1);
  FmtAppendLanguage(out, kLangDay);
  return out;
}

std::string FormatTools::SetCountdown_OutTime(int64_t seconds) {
  const int64_t t = seconds;
  // The tests run from the largest unit down and the first match wins, so only one unit is shown,
  // cut to a whole number: 7199 seconds count as 1 hour.
  if (t >= kFmtSecondsPerDay) return FmtFillLanguage(kLangSpanDays, t / kFmtSecondsPerDay);
  if (t >= kFmtSecondsPerHour) return FmtFillLanguage(kLangSpanHours, t / kFmtSecondsPerHour);
  if (t >= 60) return FmtFillLanguage(kLangSpanMinutes, t / 60);
  if (t >= 1) return FmtFillLanguage(kLangSpanSeconds, t);
  // Reached for 0 and for negative counts; this text is used as it stands, without a number.
  return ConfigToolsHooks::GetLanguageValue(kLangSpanUnderSecond).str();
}

std::string FormatTools::SetCountdown_OutTime_M(int64_t milliseconds) {
  // Anything under 1000 milliseconds becomes 0 and so gets the under-a-second text.
  return SetCountdown_OutTime(milliseconds / 1000);
}

// ---- Other texts ----

std::string FormatTools::FormateFileSize(int64_t bytes) {
  StringBuilderPool& pool = StringBuilderPool::Instance();
  StringBuilder sb = pool.Get();
  // Negative sizes also take this branch, which keeps them away from FmtAppendHundredths, where
  // the value must not be negative.
  if (bytes < 1024) {
    FmtAppendInt(*sb, bytes);
    *sb += "B";
  } else if (bytes < ByteSize_M) {
    FmtAppendHundredths(*sb, bytes, 1024);
    *sb += "KB";
  } else {
    FmtAppendHundredths(*sb, bytes, ByteSize_M);
    *sb += "M";
  }
  // The text is copied out before the builder goes back, because Put takes it by move and it must
  // not be read afterwards.
  std::string out = *sb;
  pool.Put(std::move(sb));
  return out;
}

CommonLang::Str FormatTools::FormatNumSpritesText(std::string_view key, int32_t value,
                                                  bool useAdd) {
  GameUtils::UsedResFontPort* fonts = GameUtils::UsedResFontPort::Current();
  // Without a font port there are no indexes to look up, so the result is a default Str. The same
  // is returned when GetNumsIndex reports failure.
  if (fonts == nullptr) return CommonLang::Str();
  numsIndexScratch.clear();
  if (!fonts->GetNumsIndex(key, value, useAdd, numsIndexScratch)) return CommonLang::Str();
  formateNumSb.clear();
  // Each index becomes one sprite tag, in the order in which GetNumsIndex delivered them.
  for (const int32_t index : numsIndexScratch) FmtAppendSprite(formateNumSb, index);
  return CommonLang::Str(formateNumSb);
}

std::string FormatTools::FormatPicFontText(std::string_view key, std::string_view text) {
  GameUtils::UsedResFontPort* fonts = GameUtils::UsedResFontPort::Current();
  std::string& sb = picFondStrBuilder;
  sb.clear();
  const auto appendUnit = [&](char16_t unit) {
    // Without a port every unit still gets a tag, with index -1, so the number of tags doesn't
    // depend on the port.
    FmtAppendSprite(sb, fonts != nullptr ? fonts->GetCharIndex(key, unit) : -1);
  };
  for (size_t pos = 0; pos < text.size();) {
    // The decoder moves pos forward itself; the loop header has no step of its own.
    const char32_t cp = CommonLang::DecodeUtf8At(text, pos);
    if (cp < 0x10000) {
      appendUnit(static_cast<char16_t>(cp));
    } else {  // two surrogate units, each its own sprite
      // The surrogate pair is worked out by hand. For U+1F600 the offset is 0xF600, whose upper
      // bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
      appendUnit(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      appendUnit(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  return sb;
}

std::string FormatTools::FormatPicFontText(std::string_view keyText) {
  // The cache is keyed by the whole text, so a hit skips both the splitting and the sprite
  // lookups.
  if (const auto it = allPicFontKV.find(keyText); it != allPicFontKV.end()) return it->second;
  const size_t cut = keyText.find('_');
  if (cut == std::string_view::npos)
    throw CommonLang::ArgumentException(
        "FormatPicFontText takes a text of the form key_text, not \"" + std::string(keyText) + "\"",
        "keyText");
  const std::string_view rest = keyText.substr(cut + 1);
  // The key ends at the first underscore and the text at the second, if there is one: gold_12_x
  // uses key gold and text 12. A key therefore can't contain an underscore itself.
  std::string result = FormatPicFontText(keyText.substr(0, cut), rest.substr(0, rest.find('_')));
  // At the limit new results are still returned but no longer stored, and nothing is evicted, so
  // the cache stops growing.
  if (allPicFontKV.size() < kPicFontCacheLimit) allPicFontKV.emplace(keyText, result);
  return result;
}

std::string FormatTools::FormatString(std::string_view format, const CommonLang::Dyn& value) {
  // The single value is viewed as a span of length one, so both forms share one path.
  return FormatStringMore(format, std::span<const CommonLang::Dyn>(&value, 1));
}

std::string FormatTools::FormatStringMore(std::string_view format,
                                          std::span<const CommonLang::Dyn> values) {
  std::vector<CommonLang::FormatArg> args(values.begin(), values.end());
  return CommonLang::Format(format, args);
}

int32_t FormatTools::GetEnumValue(std::span<const CommonLang::Dyn> values) {
  if (values.empty())
    throw CommonLang::ArgumentException("GetEnumValue needs at least one value", "values");
  // Only the first value counts; further ones are ignored.
  const CommonLang::Dyn& v = values[0];
  int64_t raw = 0;
  if (v.IsEnum()) {
    raw = v.Signed();
  } else if (v.IsPrimitive()) {
    using CommonLang::PrimitiveId;
    switch (v.Primitive()) {
      case PrimitiveId::Int8:
      case PrimitiveId::Int16:
      case PrimitiveId::Int32:
      case PrimitiveId::Int64:
        raw = v.Signed();
        break;
      case PrimitiveId::UInt8:
      case PrimitiveId::UInt16:
      case PrimitiveId::UInt32:
      case PrimitiveId::UInt64:
        // The check comes before the cast to signed. Otherwise the largest 64-bit unsigned value
        // would turn into -1 and pass the range check at the end.
        if (v.Unsigned() > static_cast<uint64_t>(INT32_MAX))
          throw CommonLang::OverflowException("GetEnumValue: " + std::to_string(v.Unsigned()) +
                                              " is outside the 32-bit range");
        raw = static_cast<int64_t>(v.Unsigned());
        break;
      default:
        // The remaining primitive kinds are refused, not converted.
        throw CommonLang::InvalidCastException("GetEnumValue needs an enum value or an integer");
    }
  } else {
    throw CommonLang::InvalidCastException("GetEnumValue needs an enum value or an integer");
  }
  // Covers enums and signed integers wider than 32 bits: 2147483648 throws here where the cast
  // would change its value.
  if (raw < INT32_MIN || raw > INT32_MAX)
    throw CommonLang::OverflowException("GetEnumValue: " + std::to_string(raw) +
                                        " is outside the 32-bit range");
  return static_cast<int32_t>(raw);
}

bool FormatTools::CheckContentIsLegitimate(std::string_view text) {
  // The size is in bytes. Accepted characters are all single-byte ASCII, so for an accepted text
  // this equals two to five characters; any multi-byte character fails the test below.
  if (text.size() < 2 || text.size() > 5) return false;
  for (const char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::string_view("!@#$%^&*").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// ---- Stream text ----

CommonLang::Str FormatTools::FormateToStreamString(const EncodeFunc& encodeFunc,
                                                   const ExpectionFunc& expectionFunc,
                                                   CommonLang::IExternalizableFactory* codec) {
  // Checked outside the guard, because without a handler there is nobody to report a failure to.
  // This is thrown to the caller directly.
  if (!expectionFunc) throw CommonLang::ArgumentNullException("expectionFunc");
  std::optional<std::string> failure;
  std::string text;
  try {
    // An absent encodeFunc is thrown inside the guard, so it reaches the handler like any failure
    // of the function itself.
    if (!encodeFunc)
      throw CommonLang::ArgumentNullException("encodeFunc",
                                              "FormateToStreamString: encodeFunc is absent");
    CommonLang::MemoryStream memory;
    CommonLang::OutputStream stream(&memory, codec);
    encodeFunc(stream);
    // Runs only after encodeFunc has returned, so output from a function that failed halfway is
    // never handed out.
    text = CommonLang::EncodeBase64(memory.Bytes());
  } catch (const std::exception& e) {
    failure = FmtFailureText("FormateToStreamString", e);
  } catch (...) {
    // Catches thrown values that aren't std::exception and so carry no message to pass on.
    failure = "FormateToStreamString: encodeFunc failed with an unknown error";
  }
  // Called outside the guard: a failure of the caller's own handler is the
  // caller's.
  if (failure) {
    expectionFunc(*failure);
    return CommonLang::Str();
  }
  return CommonLang::Str(std::move(text));
}

void FormatTools::DecodeStreamString(const CommonLang::Str& text, const DecodeFunc& decodeFunc,
                                     const ExpectionFunc& expectionFunc,
                                     CommonLang::IExternalizableFactory* codec) {
  // Null or empty text means nothing to decode: neither function is called, and an absent handler
  // goes unnoticed. Encoding zero bytes gives an empty text, so such a result comes back without a
  // call to decodeFunc.
  if (text.IsNullOrEmpty()) return;
  if (!expectionFunc) throw CommonLang::ArgumentNullException("expectionFunc");
  std::optional<std::string> failure;
  try {
    if (!decodeFunc)
      throw CommonLang::ArgumentNullException("decodeFunc",
                                              "DecodeStreamString: decodeFunc is absent");
    // A text that is not canonical Base64 throws here, before decodeFunc has seen anything, and is
    // reported to the handler.
    const std::vector<uint8_t> bytes = FmtBase64Decode(text.view());
    CommonLang::MemoryStream memory(bytes);
    CommonLang::InputStream stream(&memory, codec);
    decodeFunc(stream);
  } catch (const std::exception& e) {
    failure = FmtFailureText("DecodeStreamString", e);
  } catch (...) {
    failure = "DecodeStreamString: decodeFunc failed with an unknown error";
  }
  // Called at most once, after the streams are gone and outside the guard, so an exception from
  // the handler reaches the caller.
  if (failure) expectionFunc(*failure);
}

// The Put functions only forward to the stream. What encodeFunc writes with them has to be read
// back by decodeFunc with the matching Get functions in the same order.
void FormatTools::OutputStreamPutU8(CommonLang::OutputStream& stream, uint8_t value) {
  stream.PutU8(value);
}
void FormatTools::OutputStreamPutS32(CommonLang::OutputStream& stream, int32_t value) {
  stream.PutS32(value);
}
void FormatTools::OutputStreamPutS64(CommonLang::OutputStream& stream, int64_t value) {
  stream.PutS64(value);
}
void FormatTools::OutputStreamPutBool(CommonLang::OutputStream& stream, bool value) {
  stream.PutBool(value);
}
void FormatTools::OutputStreamPutUTF(CommonLang::OutputStream& stream,
                                     const CommonLang::Str& value) {
  stream.PutUTF(value);
}

// The Get functions add no checks of their own; an exception thrown by the stream passes through
// and, inside DecodeStreamString, ends up at its handler.
uint8_t FormatTools::InputStreamGetU8(CommonLang::InputStream& stream) {
  return stream.GetU8();
}
int32_t FormatTools::InputStreamGetS32(CommonLang::InputStream& stream) {
  return stream.GetS32();
}
int64_t FormatTools::InputStreamGetS64(CommonLang::InputStream& stream) {
  return stream.GetS64();
}
bool FormatTools::InputStreamGetBool(CommonLang::InputStream& stream) {
  return stream.GetBool();
}
CommonLang::Str FormatTools::InputStreamGetUTF(CommonLang::InputStream& stream) {
  return stream.GetUTF();
}
