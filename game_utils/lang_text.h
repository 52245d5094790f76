#pragma once

// LangText: the client's text label, a rich text graphic. Its core here is
// what the utilities need of it; the localisation layer grows it.
//
// Rich text: tags of the kinds b, i, size and color ("<color=#FF0000>",
// "</color>", ...) mark the text up and take no room when measured.
//
// Gray: SetGray wraps the text in kGrayTagOpen ... kGrayTagClose unless it
// begins with kGrayTagOpen already; CancelGray takes that wrap off again,
// so a gray and cancel round trip gives back the text as it was.
//
// Margins (x left, y top, z right, w bottom) lie inside the rectangle:
// lines wrap within the rectangle less the left and right margins, and
// the preferred size includes the margins. As a layout element the label
// gives min sizes 0, no flexible sizes and its preferred sizes, at layout
// priority 0 (an explicit LayoutElement wins).
//
// A copy made by Runtime::Instantiate takes the text settings and the
// margins.
//
// Threading: main thread only.

#include <cstdint>
#include <string_view>

#include "platform/engine/layout.h"
#include "platform/engine/render/text.h"
#include "platform/engine/render/vector4.h"

class LangText : public Platform::Engine::Text, public Platform::Engine::ILayoutElement {
 public:
  static constexpr std::string_view kGrayTagOpen = "<color=#808080>";
  static constexpr std::string_view kGrayTagClose = "</color>";

  // Wraps the text in the gray tag unless it already begins with it.
  void SetGray();
  // Takes the gray tag off: the opening tag at the start and, after it,
  // the closing tag at the end. Nothing when the text is not gray.
  void CancelGray();
  // True iff the text begins with the gray tag.
  bool IsGray() const;

  const Platform::Engine::Vector4& GetMargin() const noexcept { return mMargin; }
  void SetMargin(const Platform::Engine::Vector4& margin) noexcept { mMargin = margin; }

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
  Platform::Engine::TextExtent Measure(float wrapWidth) const override;
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  Platform::Engine::Vector4 mMargin;
  int32_t mRebuildCount = 0;
};
