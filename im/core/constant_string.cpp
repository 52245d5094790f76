/*
 * Keeps four shared preview texts behind one mutex. Getters and setters name a text by pointer to
 * member and pass it to one read and one write helper, which do the locking.
 */
#include "im/core/constant_string.h"

#include <mutex>

namespace {

struct ConstantStringTexts {
  std::mutex lock;
  CommonLang::Str text{""};
  CommonLang::Str image{"[图片]"};
  CommonLang::Str audio{"[语音]"};
  CommonLang::Str video{"[视频]"};
};

ConstantStringTexts& ConstantStringShared() {
  static ConstantStringTexts texts;
  return texts;
}

// Returns by value: the copy is made while the lock is held, so no caller keeps a reference into
// the shared texts.
CommonLang::Str ConstantStringRead(CommonLang::Str ConstantStringTexts::*field) {
  ConstantStringTexts& texts = ConstantStringShared();
  const std::lock_guard guard(texts.lock);
  return texts.*field;
}

void ConstantStringWrite(CommonLang::Str ConstantStringTexts::*field, const CommonLang::Str& value) {
  ConstantStringTexts& texts = ConstantStringShared();
  const std::lock_guard guard(texts.lock);
  texts.*field = value;
}

}  // namespace

CommonLang::Str ConstantString::Flag_Text() { return ConstantStringRead(&ConstantStringTexts::text); }
CommonLang::Str ConstantString::Flag_Image() { return ConstantStringRead(&ConstantStringTexts::image); }
CommonLang::Str ConstantString::Flag_Audio() { return ConstantStringRead(&ConstantStringTexts::audio); }
CommonLang::Str ConstantString::Flag_Video() { return ConstantStringRead(&ConstantStringTexts::video); }

void ConstantString::setFlagImage(const CommonLang::Str& text) { ConstantStringWrite(&ConstantStringTexts::image, text); }
void ConstantString::setFlagAudio(const CommonLang::Str& text) { ConstantStringWrite(&ConstantStringTexts::audio, text); }
void ConstantString::setFlagVideo(const CommonLang::Str& text) { ConstantStringWrite(&ConstantStringTexts::video, text); }

void ConstantString::ResetForTests() {
  ConstantStringTexts& texts = ConstantStringShared();
  // One lock covers all four writes. Calling ConstantStringWrite from here would lock the same
  // non-recursive mutex twice.
  const std::lock_guard guard(texts.lock);
  // These literals repeat the initial values in ConstantStringTexts, so a change there must be
  // made here too.
  texts.text = CommonLang::Str("");
  texts.image = CommonLang::Str("[图片]");
  texts.audio = CommonLang::Str("[语音]");
  texts.video = CommonLang::Str("[视频]");
}
