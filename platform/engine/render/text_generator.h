#pragma once

// TextGenerator: measures a text the way a Text label does (text.h), with
// no label: the engine's layout service that scripts ask for the size a
// string would take. TextGenerationSettings: what the measure depends on,
// as a label gives them (Text::GetGenerationSettings) or set by hand.
//
// Preferred width: the widest line as split at '\n' only. Preferred
// height: lines × fontSize × lineSpacing, lines broken at the extents'
// width when wrapping (and the width is above 0). Both are multiplied by
// the scale factor.
//
// Threading: plain values; any thread.

#include <cstdint>
#include <string_view>

#include "platform/engine/placement.h"

namespace Platform::Engine {

class Text;

struct TextGenerationSettings {
  int32_t fontSize = 14;
  float lineSpacing = 1;
  float scaleFactor = 1;
  bool wrapping = true;
  Vector2 generationExtents;  // the rectangle text is laid out in

  // The settings `label` draws with, in a rectangle of `extents`.
  static TextGenerationSettings Of(const Text& label, const Vector2& extents);
};

class TextGenerator {
 public:
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) const;
  float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) const;
};

}  // namespace Platform::Engine
