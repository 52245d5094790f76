#pragma once

// TextMeasureHelper: the preferred size a text would take in a label, with
// the label's settings (or, for the width, with another label's font),
// without changing what the label shows. It serves world-space labels,
// which have no layout of their own to ask.
//
// Threading: main thread only.

#include <string>

#include "platform/engine/placement.h"

namespace Platform::Engine {
class RichText;
}

class TextMeasureHelper {
 public:
  // With `textInfo`'s font; the label's own font is put back.
  static float GetPreferredTextWidth(Platform::Engine::RichText& label, const std::string& text,
                                     const Platform::Engine::RichText& textInfo);
  static float GetPreferredTextWidth(Platform::Engine::RichText& label, const std::string& text);
  static float GetPreferredTextHeight(Platform::Engine::RichText& label, const std::string& text);
  static Platform::Engine::Vector2 GetPreferredTextSize(Platform::Engine::RichText& label, const std::string& text);
};
