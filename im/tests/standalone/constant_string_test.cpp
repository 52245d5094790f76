// The media preview texts of session summaries.

#include "im/core/constant_string.h"

#include <gtest/gtest.h>

namespace {

// The preview texts are process-wide, so the test resets them before reading and again at the end,
// which also proves that the defaults return. Setting a null string is kept as null and does not
// fall back to the default text, as the video case shows.
TEST(ConstantStringTest, StartsWithThePreviewTextsAndTakesReplacements) {
  ConstantString::ResetForTests();
  EXPECT_EQ(ConstantString::Flag_Text(), CommonLang::Str(""));
  EXPECT_EQ(ConstantString::Flag_Image(), CommonLang::Str("[图片]"));
  EXPECT_EQ(ConstantString::Flag_Audio(), CommonLang::Str("[语音]"));
  EXPECT_EQ(ConstantString::Flag_Video(), CommonLang::Str("[视频]"));

  ConstantString::setFlagImage(CommonLang::Str("[Picture]"));
  ConstantString::setFlagAudio(CommonLang::Str("[Voice]"));
  ConstantString::setFlagVideo(CommonLang::Str());
  EXPECT_EQ(ConstantString::Flag_Image(), CommonLang::Str("[Picture]"));
  EXPECT_EQ(ConstantString::Flag_Audio(), CommonLang::Str("[Voice]"));
  EXPECT_TRUE(ConstantString::Flag_Video().IsNull());
  ConstantString::ResetForTests();
  EXPECT_EQ(ConstantString::Flag_Image(), CommonLang::Str("[图片]"));
}

}  // namespace
