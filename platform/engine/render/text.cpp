#include "platform/engine/render/text.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "base/lang/utf.h"
#include "platform/engine/described_params.h"
#include "platform/engine/rect_transform.h"

namespace Platform::Engine {

void Text::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"color", "raycastTarget", "text", "fontSize", "alignment"});
  ReadGraphicParams(params);
  ReadParam(params, "text", mText);
  ReadParam(params, "fontSize", mFontSize);
  int32_t alignment = static_cast<int32_t>(mAlignment);
  ReadParam(params, "alignment", alignment);
  SetAlignmentValue(alignment);
}

TextExtent MeasureTextLines(std::string_view text, float fontSize, float wrapWidth) {
  TextExtent extent;
  if (text.empty()) return extent;
  extent.lines = 1;
  float hardLine = 0;  // the line so far, up to the last '\n'
  float softLine = 0;  // the same, since the last wrap
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = CommonLang::DecodeUtf8At(text, pos);
    if (cp == U'\n') {
      extent.width = std::max(extent.width, hardLine);
      hardLine = softLine = 0;
      ++extent.lines;
      continue;
    }
    const float advance = cp < 0x80 ? fontSize * 0.5f : fontSize;
    if (wrapWidth > 0 && softLine > 0 && softLine + advance > wrapWidth) {
      ++extent.lines;
      softLine = 0;
    }
    softLine += advance;
    hardLine += advance;
  }
  extent.width = std::max(extent.width, hardLine);
  return extent;
}

void Text::SetAlignmentValue(int32_t alignment) {
  if (alignment < 0 || alignment > 8)
    throw CommonLang::ArgumentOutOfRangeException(
        "alignment", "A text alignment is 0 to 8, not " + std::to_string(alignment) + ".");
  mAlignment = static_cast<TextAnchor>(alignment);
}

TextExtent Text::Measure(float wrapWidth) const {
  return MeasureTextLines(mText, static_cast<float>(mFontSize), wrapWidth);
}

float Text::WrapWidth() const {
  if (!mWrapping) return 0;
  const RectTransform* rect = GetRectTransform();
  return rect != nullptr ? rect->GetRect().width : 0;
}

float Text::GetPreferredWidth() const {
  return Measure(0).width;
}

float Text::GetPreferredHeight() const {
  return static_cast<float>(Measure(WrapWidth()).lines) * static_cast<float>(mFontSize) *
         mLineSpacing;
}

void Text::CloneInto(Component& copy) const {
  Graphic::CloneInto(copy);
  auto& other = static_cast<Text&>(copy);
  other.mText = mText;
  other.mFontSize = mFontSize;
  other.mAlignment = mAlignment;
  other.mLineSpacing = mLineSpacing;
  other.mWrapping = mWrapping;
}

}  // namespace Platform::Engine
