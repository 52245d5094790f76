/*
 * Answers size questions through MeasureTextLines, using settings passed by the caller and keeping
 * no state.
 */
#include "platform/engine/render/text_generator.h"

#include "platform/engine/render/text.h"

namespace Platform::Engine {

// scaleFactor keeps its default of 1, as a label has none to give.
TextGenerationSettings TextGenerationSettings::Of(const Text& label, const Vector2& extents) {
  TextGenerationSettings settings;
  settings.fontSize = label.GetFontSize();
  settings.lineSpacing = label.GetLineSpacing();
  settings.wrapping = label.GetWrapping();
  settings.generationExtents = extents;
  return settings;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) const {
  return MeasureTextLines(text, static_cast<float>(settings.fontSize), 0).width * settings.scaleFactor;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) const {
  const float wrapWidth = settings.wrapping ? settings.generationExtents.x : 0;
  // Wrapping happens in unscaled units, with the scale applied afterwards. "abc" at fontSize 10 in
  // width 12 takes 2 lines; spacing 1.5 and scale 2 make the height 60.
  const int32_t lines = MeasureTextLines(text, static_cast<float>(settings.fontSize), wrapWidth).lines;
  return static_cast<float>(lines) * static_cast<float>(settings.fontSize) * settings.lineSpacing *
         settings.scaleFactor;
}

}  // namespace Platform::Engine
