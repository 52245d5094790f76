#pragma once

// Text: a plain text graphic with a deterministic measure, so layouts come
// out the same on every machine.
//
// Measure: a character is fontSize × 0.5 wide when it is ASCII and
// fontSize wide otherwise (code points, UTF-8 decoded). Lines are split at
// each '\n'; with wrapping on and a rectangle wider than 0, a line is also
// broken before the character that would make it wider than the
// rectangle (characters are never split; a line always takes at least
// one). Preferred width: the widest line as split at '\n' only. Preferred
// height: lines × fontSize × lineSpacing. An empty text measures 0 × 0.
//
// A label that shows something else than its raw text (rich text, tags)
// overrides Measure and can reuse MeasureTextLines on what it shows.
//
// A copy made by Runtime::Instantiate takes every setting.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/render/graphic.h"

namespace Platform::Engine {

// The nine places a text can sit in its rectangle.
enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// The size of a measured text: its widest line and its line count.
struct TextExtent {
  float width = 0;
  int32_t lines = 0;

  friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// Measures `text` as Text does (see the top comment); `wrapWidth` <= 0
// does not wrap.
TextExtent MeasureTextLines(std::string_view text, float fontSize, float wrapWidth);

class Text : public Graphic {
 public:
  void ApplyParams(const nlohmann::json& params) override;
  const std::string& GetText() const noexcept { return mText; }
  void SetText(std::string text) { mText = std::move(text); }
  // 14 by default.
  int32_t GetFontSize() const noexcept { return mFontSize; }
  void SetFontSize(int32_t size) noexcept { mFontSize = size; }
  TextAnchor GetAlignment() const noexcept { return mAlignment; }
  void SetAlignment(TextAnchor alignment) noexcept { mAlignment = alignment; }
  // Takes an alignment as its number; throws
  // CommonLang::ArgumentOutOfRangeException outside 0 to 8.
  void SetAlignmentValue(int32_t alignment);
  // 1 by default.
  float GetLineSpacing() const noexcept { return mLineSpacing; }
  void SetLineSpacing(float spacing) noexcept { mLineSpacing = spacing; }
  // Wraps at the rectangle's width; on by default.
  bool GetWrapping() const noexcept { return mWrapping; }
  void SetWrapping(bool wrapping) noexcept { mWrapping = wrapping; }

  float GetPreferredWidth() const;
  float GetPreferredHeight() const;

 protected:
  // Measures what the label shows, broken at `wrapWidth` (<= 0: not
  // wrapped).
  virtual TextExtent Measure(float wrapWidth) const;
  // The width lines wrap at: the rectangle's when wrapping is on, else 0.
  float WrapWidth() const;
  void CloneInto(Component& copy) const override;

 private:
  std::string mText;
  int32_t mFontSize = 14;
  TextAnchor mAlignment = TextAnchor::UpperLeft;
  float mLineSpacing = 1;
  bool mWrapping = true;
};

}  // namespace Platform::Engine
