// DateTime's texts: writing by pattern and the two parses, in the
// invariant culture.

#include <string>

#include "base/lang/exceptions.h"
#include "game_utils/date_time.h"
#include "platform/engine/text_cursor.h"
#include "platform/engine/wall_clock.h"

namespace {

using Platform::Engine::InvariantCulture;

// Carried by failures of the text itself; a fault in the pattern throws a FormatException without
// this message.
constexpr const char* kDateTimeNotParsed = "String was not recognized as a valid DateTime.";

// --- writing ---

void DateTimeAppendPadded(std::string& out, int64_t value, int width) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  const std::string digits = std::to_string(value);
  // The width is a minimum: 7 at width 2 becomes 07, while 123 at width 2 is written whole. The
  // size test also keeps the unsigned subtraction from going below zero. A minus sign is already
  // out and not counted, so -5 at width 2 gives -05.
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
  out += digits;
}

// Counts the character at i itself, so the result is at least 1 and a loop that steps by it always
// advances; i must lie inside the pattern. For "yyyy-MM" it gives 4 at index 0 and 2 at index 5.
size_t DateTimePatternRun(std::string_view pattern, size_t i) {
  size_t n = 1;
  while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
  return n;
}

// Expands a one-letter pattern for ToString and refuses any other lone letter. ParseExact does not
// come here, so to it a lone "d" means a day of one or two digits, not the short date.
std::string_view DateTimeStandardPattern(char letter) {
  switch (letter) {
    case 'D': return InvariantCulture::kLongDatePattern;
    case 'd': return InvariantCulture::kShortDatePattern;
    case 'T': return InvariantCulture::kLongTimePattern;
    case 't': return InvariantCulture::kShortTimePattern;
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    default: throw CommonLang::FormatException();
  }
}

// --- reading ---

using DateTimeCursor = Platform::Engine::TextCursor;

// Reads a fraction of `minDigits` to `maxDigits` digits as ticks.
bool DateTimeFraction(DateTimeCursor& in, int64_t& ticks, int minDigits, int maxDigits) {
  int64_t value = 0;
  const int n = in.Digits(value, minDigits, maxDigits);
  if (n == 0) return false;
  // Scales the digits read to seven places, since a tick is a ten-millionth of a second. The text
  // "5" has n = 1 and is multiplied six times to 5000000 ticks, half a second; "0000005" stays 5.
  for (int k = n; k < 7; ++k) value *= 10;
  ticks = value;
  return true;
}

// The defaults stand for whatever the text does not give: reading "08:30" by "HH:mm" yields 08:30
// on day 1 of month 1 of year 1.
struct DateTimeFields {
  int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
};

DateTime DateTimeFromFields(const DateTimeFields& f) {
  // Fields hold at most four digits, so they fit the constructor's ints.
  const auto narrow = [](int64_t v) { return static_cast<int32_t>(v); };
  // The parses check layout and digit counts only; ranges such as month 13 are left to the
  // constructor. Its range exception is turned into a FormatException here, so callers meet one
  // exception type for unreadable text.
  try {
    return DateTime(narrow(f.year), narrow(f.month), narrow(f.day), narrow(f.hour), narrow(f.minute),
                    narrow(f.second))
        .AddTicks(f.fraction);
  } catch (const CommonLang::ArgumentOutOfRangeException&) {
    throw CommonLang::FormatException(kDateTimeNotParsed);
  }
}

[[noreturn]] void DateTimeParseFails() { throw CommonLang::FormatException(kDateTimeNotParsed); }

}  // namespace

std::string DateTime::ToString(std::string_view pattern) const {
  // Must come before the one-letter test, which then expands this "G" into the full date and time.
  if (pattern.empty()) pattern = "G";
  if (pattern.size() == 1) pattern = DateTimeStandardPattern(pattern[0]);
  const int32_t year = Year(), month = Month(), day = Day();
  std::string out;
  out.reserve(pattern.size() + 8);
  for (size_t i = 0; i < pattern.size();) {
    const char ch = pattern[i];
    if (ch == '/' || ch == ':') {  // each separator is a token of its own
      out.append(ch == '/' ? InvariantCulture::kDateSeparator : InvariantCulture::kTimeSeparator);
      i += 1;
      continue;
    }
    const size_t n = DateTimePatternRun(pattern, i);
    // For month, day, hour, minute and second, one letter writes the bare number and a longer run
    // pads to two digits: hour 8 is 8 for H and 08 for HH.
    const int w = n >= 2 ? 2 : 1;
    switch (ch) {
      case 'y':
        // Up to two letters keep only the last two digits of the year. Year 2005 gives 5 for y, 05
        // for yy, 2005 for yyyy and 02005 for yyyyy.
        DateTimeAppendPadded(out, n <= 2 ? year % 100 : year, n == 1 ? 1 : static_cast<int>(n));
        break;
      case 'M':
        if (n >= 4) out += InvariantCulture::kMonthNames[static_cast<size_t>(month - 1)];
        else if (n == 3) out += InvariantCulture::kAbbreviatedMonthNames[static_cast<size_t>(month - 1)];
        else DateTimeAppendPadded(out, month, w);
        break;
      case 'd':
        if (n >= 4) out += InvariantCulture::kDayNames[static_cast<size_t>(GetDayOfWeek())];
        else if (n == 3) out += InvariantCulture::kAbbreviatedDayNames[static_cast<size_t>(GetDayOfWeek())];
        else DateTimeAppendPadded(out, day, w);
        break;
      case 'H': DateTimeAppendPadded(out, Hour(), w); break;
      case 'm': DateTimeAppendPadded(out, Minute(), w); break;
      case 's': DateTimeAppendPadded(out, Second(), w); break;
      case 'f': {
        if (n > 7) throw CommonLang::FormatException();
        int64_t fraction = mTicks % TimeSpan::TicksPerSecond;
        // Drops digits from the right without rounding, leaving the first n of seven. With 0045678
        // ticks past the second, fff divides four times to 4, and padding to width 3 restores the
        // leading zeros as 004.
        for (size_t k = n; k < 7; ++k) fraction /= 10;
        DateTimeAppendPadded(out, fraction, static_cast<int>(n));
        break;
      }
      case '\'':
      case '"': {
        // Quoted text goes out unchanged, pattern letters included. It ends at the next quote of
        // the same kind, so the other kind may stand inside. The run length is ignored here, so
        // two adjacent quotes are an empty literal.
        const size_t close = pattern.find(ch, i + 1);
        if (close == std::string_view::npos) throw CommonLang::FormatException();
        out.append(pattern.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      case '\\':
        if (i + 1 >= pattern.size()) throw CommonLang::FormatException();
        out += pattern[i + 1];
        i += 2;
        continue;
      default:
        out += ch;
        i += 1;
        continue;
    }
    // Reached by the letter fields alone; the separators, quotes, escapes and plain characters
    // advance i themselves and continue.
    i += n;
  }
  return out;
}

DateTime DateTime::Parse(const CommonLang::Str& text) {
  if (text.IsNull()) throw CommonLang::ArgumentNullException("s");
  DateTimeCursor in(text.view());
  DateTimeFields f;
  in.SkipBlanks();
  int64_t a = 0, b = 0, c = 0;
  const int na = in.Digits(a, 1, 4);
  if (na == 0) DateTimeParseFails();
  const char sep = in.Peek();
  if (sep != '-' && sep != '/' && sep != '.') DateTimeParseFails();
  in.Eat(sep);
  if (in.Digits(b, 1, 2) == 0 || !in.Eat(sep)) DateTimeParseFails();
  const int nc = in.Digits(c, 1, 4);
  // The count of digits, not their value, tells which group is the year. A leading four-digit year
  // works with any of the three separators. Month first needs slashes: 03/05/2024 is the fifth of
  // March, while 03-05-2024 fails.
  if (na == 4 && nc >= 1 && nc <= 2) {
    f.year = a, f.month = b, f.day = c;
  } else if (sep == '/' && na <= 2 && nc == 4) {
    f.month = a, f.day = b, f.year = c;
  } else {
    DateTimeParseFails();
  }
  const size_t blanks = in.SkipBlanks();
  if (!in.AtEnd()) {
    // A time must be set off by blanks or by a T directly after the date, not both: "2024-03-05
    // T08:30" fails at the hour. A date alone, even with blanks after it, means midnight.
    if (blanks == 0 && !in.Eat('T')) DateTimeParseFails();
    if (in.Digits(f.hour, 1, 2) == 0 || !in.Eat(':') || in.Digits(f.minute, 1, 2) == 0)
      DateTimeParseFails();
    if (in.Eat(':')) {
      if (in.Digits(f.second, 1, 2) == 0) DateTimeParseFails();
      if (in.Eat('.') && !DateTimeFraction(in, f.fraction, 1, 7)) DateTimeParseFails();
    }
    in.SkipBlanks();
    if (!in.AtEnd()) DateTimeParseFails();
  }
  return DateTimeFromFields(f);
}

DateTime DateTime::ParseExact(const CommonLang::Str& text, std::string_view pattern) {
  if (text.IsNull()) throw CommonLang::ArgumentNullException("s");
  if (pattern.empty()) throw CommonLang::FormatException();
  DateTimeCursor in(text.view());
  DateTimeFields f;
  // Each character of a literal must come next in the text. Unlike Parse, this method skips no
  // blanks, so a space matches only where the pattern has one.
  const auto literal = [&](std::string_view s) {
    for (char ch : s)
      if (!in.Eat(ch)) DateTimeParseFails();
  };
  for (size_t i = 0; i < pattern.size();) {
    const char ch = pattern[i];
    const size_t n = DateTimePatternRun(pattern, i);
    // One letter accepts one or two digits and two letters demand both: d reads 5 or 15, dd needs
    // 05.
    const int lo = n >= 2 ? 2 : 1;
    int64_t* field = nullptr;
    switch (ch) {
      case 'y':
        // Only the four-letter year can be read back. The shorter forms ToString writes lack the
        // century or have no fixed length, so they count as a pattern fault.
        if (n != 4) throw CommonLang::FormatException();
        if (in.Digits(f.year, 4, 4) == 0) DateTimeParseFails();
        i += n;
        continue;
      case 'M': field = &f.month; break;
      case 'd': field = &f.day; break;
      case 'H': field = &f.hour; break;
      case 'm': field = &f.minute; break;
      case 's': field = &f.second; break;
      case 'f':
        if (n > 7) throw CommonLang::FormatException();
        if (!DateTimeFraction(in, f.fraction, static_cast<int>(n), static_cast<int>(n))) DateTimeParseFails();
        i += n;
        continue;
      case '/': literal(InvariantCulture::kDateSeparator); i += 1; continue;
      case ':': literal(InvariantCulture::kTimeSeparator); i += 1; continue;
      case '\'':
      case '"': {
        const size_t close = pattern.find(ch, i + 1);
        if (close == std::string_view::npos) throw CommonLang::FormatException();
        literal(pattern.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      case '\\':
        if (i + 1 >= pattern.size()) throw CommonLang::FormatException();
        literal(pattern.substr(i + 1, 1));
        i += 2;
        continue;
      default:
        literal(pattern.substr(i, 1));
        i += 1;
        continue;
    }
    // Catches runs such as MMM or dddd, which ToString writes as names but which cannot be read
    // here. The five fields chosen in the switch share this check and the read below.
    if (n > 2) throw CommonLang::FormatException();
    if (in.Digits(*field, lo, 2) == 0) DateTimeParseFails();
    i += n;
  }
  if (!in.AtEnd()) DateTimeParseFails();
  return DateTimeFromFields(f);
}
