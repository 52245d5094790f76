/*
 * Measures text by asking the label for its preferred size, whose x is the width and y the height.
 */
#include "ui/widgets/text_measure_helper.h"

#include <memory>

#include "platform/engine/render/rich_text.h"

float TextMeasureHelper::GetPreferredTextWidth(Platform::Engine::RichText& label, const std::string& text,
                                               const Platform::Engine::RichText& textInfo) {
  // Holding the label's own font in a shared pointer keeps it alive while the other font is set,
  // so that it can be put back once the width is read.
  const std::shared_ptr<const Platform::Engine::FontAsset> own = label.GetFontAsset();
  label.SetFontAsset(textInfo.GetFontAsset());
  const float width = label.GetPreferredValues(text).x;
  label.SetFontAsset(own);
  return width;
}

float TextMeasureHelper::GetPreferredTextWidth(Platform::Engine::RichText& label, const std::string& text) {
  return label.GetPreferredValues(text).x;
}

float TextMeasureHelper::GetPreferredTextHeight(Platform::Engine::RichText& label, const std::string& text) {
  return label.GetPreferredValues(text).y;
}

Platform::Engine::Vector2 TextMeasureHelper::GetPreferredTextSize(Platform::Engine::RichText& label,
                                                                  const std::string& text) {
  return label.GetPreferredValues(text);
}
