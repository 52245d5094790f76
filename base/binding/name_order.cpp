#include "base/binding/name_order.h"

#include "base/lang/utf.h"

namespace CommonLang {
namespace {

// Primary weight: class, then the case-folded character.
uint64_t PrimaryWeight(char32_t c) {
  if (c < 0x80) {
    if (c >= 'A' && c <= 'Z') return (uint64_t{2} << 32) | (c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return (uint64_t{2} << 32) | c;
    if (c >= '0' && c <= '9') return (uint64_t{1} << 32) | c;
    return c;  // punctuation, '_' and blanks first
  }
  return (uint64_t{3} << 32) | c;  // other letters after ASCII ones, by code point
}

bool IsUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

int CompareNames(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  int caseOrder = 0;  // the first difference in case, used only on a tie
  while (i < a.size() && j < b.size()) {
    const char32_t ca = DecodeUtf8At(a, i);
    const char32_t cb = DecodeUtf8At(b, j);
    const uint64_t wa = PrimaryWeight(ca), wb = PrimaryWeight(cb);
    if (wa != wb) return wa < wb ? -1 : 1;
    if (caseOrder == 0 && ca != cb) caseOrder = IsUpper(ca) ? 1 : -1;
  }
  if (i < a.size()) return 1;   // b is a prefix of a
  if (j < b.size()) return -1;  // a is a prefix of b
  return caseOrder;
}

int CompareNames(const Str& a, const Str& b) {
  if (a.IsNull() || b.IsNull()) return static_cast<int>(!a.IsNull()) - static_cast<int>(!b.IsNull());
  return CompareNames(a.view(), b.view());
}

}  // namespace CommonLang
