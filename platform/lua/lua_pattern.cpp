/*
 * Tests one Lua pattern at one subject offset by recursive backtracking. MatchAt resets the
 * capture level and depth, then Match walks the pattern in a loop and recurses only where it may
 * have to come back: captures and repetitions. Each recursive call matches the whole rest of the
 * pattern, so a result other than kNoMatch is the end of the complete match. Failed branches undo
 * their capture changes, which leaves the slots describing the successful path for GetCapture.
 * Steps gather in mPending and reach the host in batches.
 */
#include "platform/lua/lua_pattern.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Platform::Lua {

namespace {

enum : uint16_t {
  kAlpha = 1 << 0,
  kDigit = 1 << 1,
  kSpace = 1 << 2,
  kUpper = 1 << 3,
  kLower = 1 << 4,
  kPunct = 1 << 5,
  kControl = 1 << 6,
  kHex = 1 << 7,
};

// The classes of the C locale; bytes past 127 are in none.
constexpr std::array<uint16_t, 256> MakeClasses() {
  std::array<uint16_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    uint16_t f = 0;
    if (c >= 'a' && c <= 'z') f |= kAlpha | kLower;
    if (c >= 'A' && c <= 'Z') f |= kAlpha | kUpper;
    if (c >= '0' && c <= '9') f |= kDigit | kHex;
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) f |= kHex;
    if (c == ' ' || (c >= '\t' && c <= '\r')) f |= kSpace;
    if (c < 32 || c == 127) f |= kControl;
    // Must come after the letter and digit tests, because it reads the flags they set: '_' has
    // neither and becomes punctuation.
    if (c > 32 && c < 127 && (f & (kAlpha | kDigit)) == 0) f |= kPunct;
    t[static_cast<size_t>(c)] = f;
  }
  return t;
}

constexpr std::array<uint16_t, 256> kClasses = MakeClasses();

// True when the byte has at least one of `flags`. Taking an unsigned char keeps the index within
// the 256 entries.
bool Has(unsigned char c, uint16_t flags) {
  return (kClasses[c] & flags) != 0;
}

// `c` against the class letter `cl` (%a, %D ...), or `cl` itself when it
// names no class.
bool MatchClass(unsigned char c, unsigned char cl) {
  bool in = false;
  switch (cl | 0x20) {  // the lower-case letter; other bytes fall through to default
    case 'a': in = Has(c, kAlpha); break;
    case 'c': in = Has(c, kControl); break;
    case 'd': in = Has(c, kDigit); break;
    case 'g': in = Has(c, kAlpha | kDigit | kPunct); break;
    case 'l': in = Has(c, kLower); break;
    case 'p': in = Has(c, kPunct); break;
    case 's': in = Has(c, kSpace); break;
    case 'u': in = Has(c, kUpper); break;
    case 'w': in = Has(c, kAlpha | kDigit); break;
    case 'x': in = Has(c, kHex); break;
    case 'z': in = c == 0; break;  // no longer documented, still understood
    default: return cl == c;  // only letters reach the cases above
  }
  // An upper-case class letter complements the result: %D accepts 'x', and %A accepts every byte
  // past 127.
  return Has(cl, kUpper) ? !in : in;
}

}  // namespace

size_t PatternMatcher::MatchAt(size_t at, size_t patternStart) {
  mLevel = 0;
  mDepth = 0;
  const size_t end = Match(at, patternStart);
  // Charges the remainder, so matches shorter than one batch are counted too.
  Flush();
  return end;
}

// A capture can still be open after a successful match: "(a" matches "a", and the error comes only
// when the capture is read here.
PatternMatcher::Capture PatternMatcher::GetCapture(int i) const {
  const Slot& slot = mCaptures[i];
  if (slot.length == kUnclosed) mHost.Fail("unfinished capture");
  if (slot.length == kPositionCapture) return {slot.start, 0, true};
  return {slot.start, static_cast<size_t>(slot.length), false};
}

void PatternMatcher::Flush() {
  const uint32_t pending = mPending;
  // Cleared before the call because Charge may raise; the same steps must not be charged twice.
  mPending = 0;
  if (pending > 0) mHost.Charge(pending);
}

size_t PatternMatcher::Match(size_t s, size_t p) {
  // A failure here happens before `leave` exists, so the increment stays until MatchAt resets the
  // depth.
  if (++mDepth > kMaxDepth) mHost.Fail("pattern too complex");
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{mDepth};
  const size_t m = mPattern.size();
  const size_t n = mSubject.size();
  for (;;) {
    Step();
    if (p == m) return s;
    switch (mPattern[p]) {
      case '(':
        if (p + 1 < m && mPattern[p + 1] == ')') return OpenCapture(s, p + 2, kPositionCapture);
        return OpenCapture(s, p + 1, kUnclosed);
      case ')':
        return CloseCapture(s, p + 1);
      case '$':
        if (p + 1 == m) return s == n ? s : kNoMatch;
        break;  // elsewhere a plain character
      case '%':
        if (p + 1 >= m) break;  // ClassEnd reports it
        if (mPattern[p + 1] == 'b') {
          s = MatchBalance(s, p + 2);
          if (s == kNoMatch) return kNoMatch;
          // Skips '%', 'b' and the two delimiters.
          p += 4;
          continue;
        }
        if (mPattern[p + 1] == 'f') {
          p += 2;
          if (p >= m || mPattern[p] != '[') mHost.Fail("missing '[' after '%f' in pattern");
          const size_t ep = ClassEnd(p);
          // Both ends of the subject count as a zero byte. On "ab", %f[%a] matches at 0 (zero
          // byte, then 'a') and %f[%A] matches at 2 ('b', then zero byte).
          const auto before = static_cast<unsigned char>(s == 0 ? '\0' : mSubject[s - 1]);
          const auto here = static_cast<unsigned char>(s < n ? mSubject[s] : '\0');
          if (MatchSet(before, p, ep - 1) || !MatchSet(here, p, ep - 1)) return kNoMatch;
          p = ep;
          continue;
        }
        if (mPattern[p + 1] >= '0' && mPattern[p + 1] <= '9') {
          s = MatchBackReference(s, mPattern[p + 1]);
          if (s == kNoMatch) return kNoMatch;
          p += 2;
          continue;
        }
        break;
      default:
        break;
    }
    const size_t ep = ClassEnd(p);
    const bool here = s < n && SingleMatch(static_cast<unsigned char>(mSubject[s]), p, ep);
    const char suffix = ep < m ? mPattern[ep] : '\0';
    switch (suffix) {
      case '?':
        if (here) {
          // Tries with the character first; if the rest fails, the loop goes on without it, which
          // needs no further nesting.
          const size_t end = Match(s + 1, ep + 1);
          if (end != kNoMatch) return end;
        }
        p = ep + 1;
        continue;
      case '+':
        // The first character is already checked, so MaxExpand may give back all the others and
        // still leave one.
        return here ? MaxExpand(s + 1, p, ep) : kNoMatch;
      case '*':
        return MaxExpand(s, p, ep);
      case '-':
        return MinExpand(s, p, ep);
      default:
        if (!here) return kNoMatch;
        // A plain single match advances within the loop, so long literal text adds no depth.
        ++s;
        p = ep;
        continue;
    }
  }
}

// As many repetitions as fit, then fewer until the rest matches.
size_t PatternMatcher::MaxExpand(size_t s, size_t p, size_t ep) {
  size_t count = 0;
  while (s + count < mSubject.size() &&
         SingleMatch(static_cast<unsigned char>(mSubject[s + count]), p, ep)) {
    Step();
    ++count;
  }
  // With "a*ab" on "aab", two 'a' are taken and the rest fails at 2; with one 'a' it matches at 1
  // and the result is 3.
  for (;;) {
    const size_t end = Match(s + count, ep + 1);
    if (end != kNoMatch) return end;
    if (count == 0) return kNoMatch;
    --count;
  }
}

// As few repetitions as let the rest match.
size_t PatternMatcher::MinExpand(size_t s, size_t p, size_t ep) {
  for (;;) {
    // The rest is tried before each extension: ".-b" on "aab" fails at 0 and 1, matches at 2 and
    // returns 3.
    const size_t end = Match(s, ep + 1);
    if (end != kNoMatch) return end;
    if (s >= mSubject.size() || !SingleMatch(static_cast<unsigned char>(mSubject[s]), p, ep))
      return kNoMatch;
    ++s;
  }
}

size_t PatternMatcher::OpenCapture(size_t s, size_t p, ptrdiff_t what) {
  if (mLevel >= kMaxCaptures) mHost.Fail("too many captures");
  mCaptures[mLevel] = {s, what};
  ++mLevel;
  const size_t end = Match(s, p);
  // Gives the slot back, so the next alternative numbers its captures from the same level.
  if (end == kNoMatch) --mLevel;
  return end;
}

size_t PatternMatcher::CloseCapture(size_t s, size_t p) {
  // Finds the innermost open capture; position captures carry their own marker and are passed
  // over.
  int open = mLevel - 1;
  while (open >= 0 && mCaptures[open].length != kUnclosed) --open;
  if (open < 0) mHost.Fail("invalid pattern capture");
  mCaptures[open].length = static_cast<ptrdiff_t>(s - mCaptures[open].start);
  const size_t end = Match(s, p);
  // Reopens the capture so that backtracking can close it elsewhere: "(a*)ab" on "aab" closes at
  // 2, fails, then closes at 1.
  if (end == kNoMatch) mCaptures[open].length = kUnclosed;
  return end;
}

size_t PatternMatcher::MatchBalance(size_t s, size_t p) {
  if (p + 1 >= mPattern.size()) mHost.Fail("malformed pattern (missing arguments to '%b')");
  const char open = mPattern[p];
  const char close = mPattern[p + 1];
  if (s >= mSubject.size() || mSubject[s] != open) return kNoMatch;
  size_t depth = 1;
  for (size_t i = s + 1; i < mSubject.size(); ++i) {
    Step();
    const char c = mSubject[i];
    // The closer is tested first, so with equal delimiters the second one ends the match. For %b()
    // on "(a(b)c)" the depth runs 1, 2, 1, 0 and the result is 7.
    if (c == close) {
      if (--depth == 0) return i + 1;
    } else if (c == open) {
      ++depth;
    }
  }
  return kNoMatch;
}

size_t PatternMatcher::MatchBackReference(size_t s, char digit) {
  const int i = digit - '1';
  // A capture cannot refer to itself while open, so "(a%1)" fails here, as does %0.
  if (i < 0 || i >= mLevel || mCaptures[i].length == kUnclosed)
    mHost.Fail(std::string("invalid capture index %") + std::to_string(i + 1));
  if (mCaptures[i].length == kPositionCapture) return kNoMatch;  // a position is no text
  const auto length = static_cast<size_t>(mCaptures[i].length);
  // The comparison costs one step per 16 bytes, capped at a batch so the sum fits the counter; 40
  // bytes add 2.
  mPending += static_cast<uint32_t>(std::min<size_t>(length / 16, kChargeBatch));
  if (mPending >= kChargeBatch) Flush();
  // Subtracting is sound because s never passes the subject's end.
  if (mSubject.size() - s < length ||
      std::memcmp(mSubject.data() + mCaptures[i].start, mSubject.data() + s, length) != 0)
    return kNoMatch;
  return s + length;
}

// Returns the offset after the class, where a repetition suffix may stand. It also validates the
// class, so SingleMatch and MatchSet can index without bounds checks.
size_t PatternMatcher::ClassEnd(size_t p) const {
  const size_t m = mPattern.size();
  const char c = mPattern[p++];
  if (c == '%') {
    if (p >= m) mHost.Fail("malformed pattern (ends with '%')");
    return p + 1;
  }
  if (c != '[') return p;
  if (p < m && mPattern[p] == '^') ++p;
  // The first character belongs to the set even when it is ']'.
  do {
    if (p >= m) mHost.Fail("malformed pattern (missing ']')");
    const char d = mPattern[p++];
    if (d == '%') {
      if (p >= m) mHost.Fail("malformed pattern (missing ']')");
      // The escaped character is skipped, so "%]" does not end the set.
      ++p;
    }
    if (p >= m) mHost.Fail("malformed pattern (missing ']')");
  } while (mPattern[p] != ']');
  return p + 1;
}

bool PatternMatcher::SingleMatch(unsigned char c, size_t p, size_t ep) const {
  switch (mPattern[p]) {
    case '.': return true;
    case '%': return MatchClass(c, static_cast<unsigned char>(mPattern[p + 1]));
    case '[': return MatchSet(c, p, ep - 1);
    default: return static_cast<unsigned char>(mPattern[p]) == c;
  }
}

bool PatternMatcher::MatchSet(unsigned char c, size_t p, size_t ec) const {
  bool in = true;
  ++p;  // past '['
  if (mPattern[p] == '^') {
    in = false;
    ++p;
  }
  while (p < ec) {
    const auto first = static_cast<unsigned char>(mPattern[p]);
    if (first == '%') {
      if (MatchClass(c, static_cast<unsigned char>(mPattern[p + 1]))) return in;
      p += 2;
    } else if (mPattern[p + 1] == '-' && p + 2 < ec) {
      // A range needs an end before the closing ']': in "[a-]" both 'a' and '-' are literals.
      if (first <= c && c <= static_cast<unsigned char>(mPattern[p + 2])) return in;
      p += 3;
    } else {
      if (first == c) return in;
      ++p;
    }
  }
  // No item matched: false for a plain set, true for a complemented one.
  return !in;
}

}  // namespace Platform::Lua
