#pragma once

// UIAnimationEnum: the show and close types of a form's animation, as the
// form config names them (plain ints there). The config tables take it
// from here.

#include <cstdint>

enum class UIAnimationEnum : int32_t {
  Amplify = 0,
  Narrow = 1,
  LeftIn = 2,
  LeftOut = 3,
  RightIn = 4,
  RightOut = 5,
  UpIn = 6,
  Upout = 7,
  DownIn = 8,
  DownOut = 9,
  AboutIn = 10,
  AboutOut = 11,
  UpDownIn = 12,
  UpDownOut = 13,
  AllAroundIn = 14,
  AllAroundOut = 15,
  FadeIn = 16,
  FadeOut = 17,
  Custom = 18,
  PopupLv1 = 19,
  PopupLv2 = 20,
};
