#pragma once

// Lua 5.4 patterns, as the reference manual describes them: single
// character classes (`.`, `%a` and its kin, escapes, sets with ranges and
// classes, complements), the repetitions `*`, `+`, `-` and `?`, captures
// (position captures `()` included), back-references `%1`..`%9`,
// balanced matches `%bxy`, frontiers `%f[set]`, and the anchors `^` and
// `$`. Classes follow the C locale whatever the process locale is.
//
// Matching backtracks, so its work can grow exponentially with the
// pattern. Every elementary step is charged to the host, which stops a
// runaway match by raising; nesting (repetitions and captures waiting for
// the rest of the pattern) past kMaxDepth fails as "pattern too complex".
// The matcher keeps views of the subject and pattern: both must outlive
// it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Lua {

class PatternHost {
 public:
  // Accounts for `steps` elementary steps; raises (never returns) when
  // the work must stop.
  virtual void Charge(uint64_t steps) = 0;
  // Reports a malformed pattern or a bad capture; never returns.
  [[noreturn]] virtual void Fail(const std::string& message) = 0;

 protected:
  ~PatternHost() = default;
};

class PatternMatcher {
 public:
  static constexpr int kMaxCaptures = 32;
  static constexpr int kMaxDepth = 200;
  static constexpr size_t kNoMatch = static_cast<size_t>(-1);

  struct Capture {
    size_t start = 0;
    size_t length = 0;
    bool position = false;  // a `()` capture: its value is start + 1
  };

  PatternMatcher(std::string_view subject, std::string_view pattern, PatternHost& host)
      : mSubject(subject), mPattern(pattern), mHost(host) {}

  // Matches the pattern from offset `patternStart` (past a leading `^`,
  // say) at subject offset `at`; returns the offset just past the match,
  // or kNoMatch.
  size_t MatchAt(size_t at, size_t patternStart);

  // Explicit captures of the last successful match.
  int CaptureCount() const noexcept { return mLevel; }
  // Capture `i` of the last match; Fail for one that was never closed.
  // REQUIRES: i < CaptureCount().
  Capture GetCapture(int i) const;

 private:
  static constexpr ptrdiff_t kUnclosed = -1;
  static constexpr ptrdiff_t kPositionCapture = -2;
  static constexpr uint32_t kChargeBatch = 1024;

  size_t Match(size_t s, size_t p);
  size_t MaxExpand(size_t s, size_t p, size_t ep);
  size_t MinExpand(size_t s, size_t p, size_t ep);
  size_t OpenCapture(size_t s, size_t p, ptrdiff_t what);
  size_t CloseCapture(size_t s, size_t p);
  size_t MatchBalance(size_t s, size_t p);
  size_t MatchBackReference(size_t s, char digit);
  // The end of the single character class starting at `p`.
  size_t ClassEnd(size_t p) const;
  bool SingleMatch(unsigned char c, size_t p, size_t ep) const;
  // `c` against the set from `p` (its '[') to `ec` (its ']').
  bool MatchSet(unsigned char c, size_t p, size_t ec) const;
  void Step() {
    if (++mPending >= kChargeBatch) Flush();
  }
  void Flush();

  std::string_view mSubject;
  std::string_view mPattern;
  PatternHost& mHost;
  int mLevel = 0;
  int mDepth = 0;
  uint32_t mPending = 0;
  struct Slot {
    size_t start;
    ptrdiff_t length;  // or kUnclosed / kPositionCapture
  } mCaptures[kMaxCaptures] = {};
};

}  // namespace Platform::Lua
