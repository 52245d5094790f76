/*
 * Wraps and unwraps label text in a gray colour tag, and measures it as it appears, without rich
 * text tags. The gray state is not stored but read from the start of the text, so replacing the
 * text can change it. Margins narrow the wrap width and are added back to the preferred sizes.
 */
#include "game_utils/lang_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

namespace {

// The length of the rich text tag at `pos` of `text`; 0 when none starts
// there.
size_t LangTextTagLength(std::string_view text, size_t pos) {
  static constexpr std::array<std::string_view, 4> kNames = {"b", "i", "size", "color"};
  if (text[pos] != '<') return 0;
  size_t at = pos + 1;
  if (at < text.size() && text[at] == '/') ++at;
  const size_t close = text.find('>', at);
  if (close == std::string_view::npos) return 0;
  const std::string_view body = text.substr(at, close - at);
  for (const std::string_view name : kNames) {
    if (!body.starts_with(name)) continue;
    const std::string_view rest = body.substr(name.size());
    // The name must be the whole body or be followed by '=', so <bold> is not taken for b. For
    // <size=20> the result is 9, both brackets included.
    if (rest.empty() || rest.front() == '=') return close + 1 - pos;
  }
  return 0;
}

std::string LangTextWithoutTags(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    if (const size_t tag = LangTextTagLength(text, pos); tag > 0) {
      pos += tag;
      continue;
    }
    // A '<' that starts no known tag is kept as visible text.
    shown.push_back(text[pos++]);
  }
  return shown;
}

}  // namespace

void LangText::SetGray() {
  if (IsGray()) return;
  std::string gray(kGrayTagOpen);
  gray += GetText();
  gray += kGrayTagClose;
  SetText(std::move(gray));
}

void LangText::CancelGray() {
  if (!IsGray()) return;
  std::string_view plain = GetText();
  plain.remove_prefix(kGrayTagOpen.size());
  if (plain.ends_with(kGrayTagClose)) plain.remove_suffix(kGrayTagClose.size());
  SetText(std::string(plain));
}

bool LangText::IsGray() const {
  return GetText().starts_with(kGrayTagOpen);
}

float LangText::PreferredWidth() const {
  // Negative margins can outweigh the text, so the sum is held at 0.
  return std::max(0.f, GetPreferredWidth() + mMargin.x + mMargin.z);
}

float LangText::PreferredHeight() const {
  return std::max(0.f, GetPreferredHeight() + mMargin.y + mMargin.w);
}

Platform::Engine::TextExtent LangText::Measure(float wrapWidth) const {
  // A width of 0 or less passes through unchanged. With side margins 10 and 20, a width of 100
  // becomes 70, and 25 becomes the smallest normal positive float.
  if (wrapWidth > 0)  // margins never turn wrapping off: at worst one character a line
    wrapWidth = std::max(wrapWidth - mMargin.x - mMargin.z, std::numeric_limits<float>::min());
  return Platform::Engine::MeasureTextLines(LangTextWithoutTags(GetText()),
                                            static_cast<float>(GetFontSize()), wrapWidth);
}

void LangText::CloneInto(Platform::Engine::Component& copy) const {
  Text::CloneInto(copy);
  // The cast relies on the copy being a LangText; its rebuild count is left alone.
  static_cast<LangText&>(copy).mMargin = mMargin;
}
