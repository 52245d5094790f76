/*
 * Measures rich text without its markup, hands out font assets and applies a label's font and
 * margins. Tags are stripped by one left-to-right scan before the text is measured, and margins
 * are then added to preferred sizes or taken off the wrap width. Font assets live in process-wide
 * statics, so comparing pointers is enough to tell them apart.
 */
#include "platform/engine/render/rich_text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/engine/described_params.h"

namespace Platform::Engine {

namespace {

// The length of the rich text tag at `pos` of `text`; 0 when none starts
// there.
size_t RichTextTagLength(std::string_view text, size_t pos) {
  // Names match in lower case only and must be followed by '=' or the end of the tag: "<b>" gives
  // 3 and "</b>" gives 4, while "<br>" gives 0 and stays text. `pos` must lie inside `text`.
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
    if (rest.empty() || rest.front() == '=') return close + 1 - pos;
  }
  return 0;
}

}  // namespace

std::string RichTextWithoutTags(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    if (const size_t tag = RichTextTagLength(text, pos); tag > 0) {
      // The output is not scanned again, so "<<b>b>" comes out as "<b>".
      pos += tag;
      continue;
    }
    shown.push_back(text[pos++]);
  }
  return shown;
}

const std::shared_ptr<const FontAsset>& RichText::DefaultFont() {
  static const std::shared_ptr<const FontAsset> font =
      std::make_shared<const FontAsset>(FontAsset{"Default Font Asset"});
  return font;
}

std::shared_ptr<const FontAsset> RichText::NamedFont(std::string_view name) {
  // Entries are never removed, so a name keeps its object. The table does not know DefaultFont:
  // asking for the default font's name gives a different object.
  static std::map<std::string, std::shared_ptr<const FontAsset>, std::less<>> fonts;
  auto found = fonts.find(name);
  if (found == fonts.end())
    found = fonts.emplace(std::string(name), std::make_shared<const FontAsset>(FontAsset{std::string(name)})).first;
  return found->second;
}

RichText::RichText() : mFont(DefaultFont()) {}

void RichText::ApplyParams(const nlohmann::json& params) {
  const auto font = params.find("font");
  if (font == params.end()) return Text::ApplyParams(params);
  // The name is checked before anything is applied, and the font is set last, so a bad name leaves
  // the label untouched and an exception from Text leaves its font as it was.
  std::string name;
  ReadParam(params, "font", name);
  if (name.empty()) throw CommonLang::FormatException("'font': expected a font's name");
  nlohmann::json rest = params;
  rest.erase("font");
  Text::ApplyParams(rest);
  SetFontAsset(NamedFont(name));
}

void RichText::SetFontAsset(std::shared_ptr<const FontAsset> font) {
  mFont = font != nullptr ? std::move(font) : DefaultFont();
}

Vector2 RichText::GetPreferredValues(std::string_view text) const {
  const float size = static_cast<float>(GetFontSize());
  // The 0 asks for no wrapping. Two lines at size 20 and spacing 1 are 40 high, or 50 with top and
  // bottom margins of 5.
  const TextExtent extent = MeasureTextLines(RichTextWithoutTags(text), size, 0);
  const float height = static_cast<float>(extent.lines) * size * GetLineSpacing();
  return {std::max(0.f, extent.width + mMargin.x + mMargin.z),
          std::max(0.f, height + mMargin.y + mMargin.w)};
}

float RichText::PreferredWidth() const {
  // Margins may be negative: a width of 30 with a left margin of -40 would give -10, so the result
  // stops at 0.
  return std::max(0.f, GetPreferredWidth() + mMargin.x + mMargin.z);
}

float RichText::PreferredHeight() const {
  return std::max(0.f, GetPreferredHeight() + mMargin.y + mMargin.w);
}

TextExtent RichText::Measure(float wrapWidth) const {
  // A width of 100 with side margins 10 and 20 wraps at 70; with 60 and 60 the result would be
  // -20, so the smallest positive float is used instead.
  if (wrapWidth > 0)  // margins never turn wrapping off: at worst one character a line
    wrapWidth = std::max(wrapWidth - mMargin.x - mMargin.z, std::numeric_limits<float>::min());
  return MeasureTextLines(RichTextWithoutTags(GetText()), static_cast<float>(GetFontSize()),
                          wrapWidth);
}

// mRebuildCount is not taken over, since it counts work done on this label alone.
void RichText::CloneInto(Component& copy) const {
  Text::CloneInto(copy);
  auto& other = static_cast<RichText&>(copy);
  other.mGradient = mGradient;
  other.mEnableGradient = mEnableGradient;
  other.mFont = mFont;
  other.mFontWeight = mFontWeight;
  other.mAutoSizing = mAutoSizing;
  other.mFontSizeMin = mFontSizeMin;
  other.mFontSizeMax = mFontSizeMax;
  other.mMargin = mMargin;
}

}  // namespace Platform::Engine
