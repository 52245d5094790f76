#pragma once

// LangTextBase: the client's text label as the layers below the config
// tables see it: a rich text label with the gray tag. The label the client
// makes is LangText (config/lang_text.h), which grows this one; the
// utilities gray, measure and lay out any label through this class.
//
// Gray: SetGray puts kGrayTag in front of the text unless the text holds it
// already; CancelGray takes out every occurrence of it. The tag has no
// closing tag. A label that copies its text elsewhere (LangText) overrides
// both.
//
// Threading: main thread only.

#include <string_view>

#include "platform/engine/render/rich_text.h"

class LangTextBase : public Platform::Engine::RichText {
 public:
  static constexpr std::string_view kGrayTag = "<color=#747474>";

  // Puts the gray tag in front of the text unless the text holds it.
  virtual void SetGray();
  // Takes every gray tag out of the text.
  virtual void CancelGray();
  // True iff the text holds the gray tag.
  bool IsGray() const;
};
