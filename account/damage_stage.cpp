/*
 * Shows one floating number or word at a time. Both show methods follow the same path: cancel the
 * pending hide, set the canvas order, switch the object on, start a random fly animation, then
 * start a new hide routine whose handle is kept in mHide.
 */
#include "account/damage_stage.h"

#include <fmt/format.h>

#include "config/lang_text.h"
#include "game_utils/fun.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/scene_object.h"

namespace {

constexpr int32_t kDamageNumberFontSize = 40;
constexpr int32_t kDamageRestFontSize = 30;

void DamageShow(const std::shared_ptr<IDamageFlyWord>& word, bool shown) {
  if (word != nullptr) word->SetShown(shown);
}

}  // namespace

void DamageStage::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<DamageStage, Platform::Engine::Behaviour>("DamageStage", "DamageStage");
}

void DamageStage::ShowDamage(int32_t num) {
  // The old timer must stop first; otherwise a number shown 0.9 s after the last one would vanish
  // 0.1 s later.
  Release();
  if (Canvas) Canvas->SetSortingOrder(numOrder);
  GetSceneObject().SetActive(true);
  if (numTxt) numTxt->GetSceneObject().SetActive(true);
  PlayFly();
  if (numTxt) {
    numTxt->SetPicText(num, mSpriteAsset, true);
    numTxt->ChangeFontSize(kDamageNumberFontSize);
  }
  HideLater();
}

void DamageStage::ShowFlyWord(const CommonLang::Str& content, int32_t style, int32_t force) {
  Release();
  if (Canvas) Canvas->SetSortingOrder(TextOrder);
  if (numTxt) numTxt->GetSceneObject().SetActive(false);
  GetSceneObject().SetActive(true);
  // A style other than Up or Down falls back to the base widget, and an empty slot simply shows no
  // word.
  const std::shared_ptr<IDamageFlyWord>& word = style == Up ? UpTextWord : style == Down ? DownTextWord : BaseTextWord;
  if (word != nullptr) {
    word->SetShown(true);
    word->SetWord(content, style, force != 0 ? ColorRight : ColorLeft);
  }
  PlayFly();
  HideLater();
}

void DamageStage::Release() {
  if (mHide) StopRoutine(mHide);
  mHide = {};
}

void DamageStage::Hide() {
  if (numTxt) numTxt->ChangeFontSize(kDamageRestFontSize);
  GetSceneObject().SetActive(false);
  DamageShow(BaseTextWord, false);
  DamageShow(UpTextWord, false);
  DamageShow(DownTextWord, false);
}

void DamageStage::PlayFly() {
  flyIndex = mRandom ? mRandom(0, kFlyAnimations) : Fun::RandomRange(0, kFlyAnimations);
  // Index 0 has no suffix: 0 plays "DamageFly" and 3 plays "DamageFly 3".
  flyName = flyIndex == 0 ? std::string() : fmt::format(" {}", flyIndex);
  if (animator) animator->Play("DamageFly" + flyName);
}

void DamageStage::HideLater() { mHide = StartRoutine(HideAfter()); }

Platform::Engine::Routine DamageStage::HideAfter() {
  co_await Platform::Engine::WaitSeconds(kShowSeconds);
  // The routine has run its course, so its handle is dropped before hiding.
  mHide = {};
  Hide();
}
