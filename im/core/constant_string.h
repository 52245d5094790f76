#pragma once

// ConstantString: the preview texts that stand for media messages in
// session summaries. Process-wide; readers take the current value, the
// setters replace it. Any thread.

#include "base/lang/str.h"

class ConstantString {
 public:
  static CommonLang::Str Flag_Text();
  static CommonLang::Str Flag_Image();
  static CommonLang::Str Flag_Audio();
  static CommonLang::Str Flag_Video();

  static void setFlagImage(const CommonLang::Str& text);
  static void setFlagAudio(const CommonLang::Str& text);
  static void setFlagVideo(const CommonLang::Str& text);

  // Back to the initial texts.
  static void ResetForTests();
};
