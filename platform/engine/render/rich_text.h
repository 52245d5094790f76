#pragma once

// RichText: the text package's rich-text label. On top of Text it keeps
// what the client's labels set and read: a four-corner vertex colour
// gradient (drawn only while the gradient switch is on), the font asset and
// its weight, the auto-size range, and margins inside the rectangle.
// Nothing is drawn.
//
// Rich text: tags of the kinds b, i, size and color ("<color=#FF0000>",
// "</color>", ...) mark the text up and take no room when measured; any
// other text between '<' and '>' is text.
//
// Margins (x left, y top, z right, w bottom) lie inside the rectangle:
// lines wrap within the rectangle less the left and right margins, and
// the preferred sizes include the margins. As a layout element the label
// gives min sizes 0, no flexible sizes and its preferred sizes, at layout
// priority 0 (an explicit LayoutElement wins).
//
// Fonts: a new label uses the package's built-in default font
// (DefaultFont()) until it is given another; fonts are told apart by
// identity. A description names a label's font with the param "font"
// (NamedFont: one asset a name for the whole process), beside Text's.
//
// A copy made by Runtime::Instantiate takes every setting.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/layout.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/text.h"
#include "platform/engine/render/vector4.h"

namespace Platform::Engine {

// A font asset of the text package, known by its name.
struct FontAsset {
  std::string name;
};

// The colours of a label's four corners.
struct VertexGradient {
  Color topLeft{1, 1, 1, 1};
  Color topRight{1, 1, 1, 1};
  Color bottomLeft{1, 1, 1, 1};
  Color bottomRight{1, 1, 1, 1};

  friend bool operator==(const VertexGradient&, const VertexGradient&) = default;
};

// Returns `text` without its rich text tags.
std::string RichTextWithoutTags(std::string_view text);

class RichText : public Text, public ILayoutElement {
 public:
  // The font a label has until it is given another; the same object for
  // the whole process.
  static const std::shared_ptr<const FontAsset>& DefaultFont();

  // The font asset named `name`, the same object for the whole process.
  static std::shared_ptr<const FontAsset> NamedFont(std::string_view name);

  RichText();

  // Text's params and "font", a font's name.
  void ApplyParams(const nlohmann::json& params) override;

  const VertexGradient& GetColorGradient() const noexcept { return mGradient; }
  void SetColorGradient(const VertexGradient& gradient) noexcept { mGradient = gradient; }
  // Off by default.
  bool GetEnableVertexGradient() const noexcept { return mEnableGradient; }
  void SetEnableVertexGradient(bool enable) noexcept { mEnableGradient = enable; }

  const std::shared_ptr<const FontAsset>& GetFontAsset() const noexcept { return mFont; }
  // Null goes back to the default font.
  void SetFontAsset(std::shared_ptr<const FontAsset> font);
  // 400 (regular) by default.
  int32_t GetFontWeight() const noexcept { return mFontWeight; }
  void SetFontWeight(int32_t weight) noexcept { mFontWeight = weight; }

  // Off by default, over 18 to 72.
  bool GetEnableAutoSizing() const noexcept { return mAutoSizing; }
  void SetEnableAutoSizing(bool enable) noexcept { mAutoSizing = enable; }
  float GetFontSizeMin() const noexcept { return mFontSizeMin; }
  void SetFontSizeMin(float size) noexcept { mFontSizeMin = size; }
  float GetFontSizeMax() const noexcept { return mFontSizeMax; }
  void SetFontSizeMax(float size) noexcept { mFontSizeMax = size; }

  const Vector4& GetMargin() const noexcept { return mMargin; }
  void SetMargin(const Vector4& margin) noexcept { mMargin = margin; }

  // The size `text` would need, unwrapped, with the margins (at least 0
  // on each axis).
  Vector2 GetPreferredValues(std::string_view text) const;

  // Brings the label's layout up to date before the layout pass reads it;
  // counted (measures are computed when read, so nothing is stale here).
  void Rebuild() noexcept { ++mRebuildCount; }
  int32_t RebuildCount() const noexcept { return mRebuildCount; }

  float MinWidth() const override { return 0; }
  float PreferredWidth() const override;
  float FlexibleWidth() const override { return -1; }
  float MinHeight() const override { return 0; }
  float PreferredHeight() const override;
  float FlexibleHeight() const override { return -1; }
  int32_t LayoutPriority() const override { return 0; }

 protected:
  // Measures the text without its tags, wrapped within the margins.
  TextExtent Measure(float wrapWidth) const override;
  void CloneInto(Component& copy) const override;

 private:
  VertexGradient mGradient;
  bool mEnableGradient = false;
  std::shared_ptr<const FontAsset> mFont;
  int32_t mFontWeight = 400;
  bool mAutoSizing = false;
  float mFontSizeMin = 18;
  float mFontSizeMax = 72;
  Vector4 mMargin;
  int32_t mRebuildCount = 0;
};

}  // namespace Platform::Engine
