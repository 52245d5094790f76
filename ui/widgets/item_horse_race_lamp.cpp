/*
 * Runs one announcement through a fixed cycle. SetInfo stores the text, its measured width, the
 * wait and the callback; Play activates the item and scrolls by that stored width; PlayEnd hides
 * and resets it, then starts the wait before the callback. SetInfo has to come before Play, which
 * does not measure the text itself. The delayed steps hold a handle to the item and test it, since
 * the item may be gone by the time they run.
 */
#include "ui/widgets/item_horse_race_lamp.h"

#include <cmath>
#include <utility>

#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/widgets/tab_select_effects.h"

namespace {

// Find takes one child name, not a path.
Platform::Engine::RectTransform* HorseLampRectAt(Platform::Engine::Transform& root, const char* path) {
  // A missing child and a child whose transform is not a RectTransform both come out as null.
  return dynamic_cast<Platform::Engine::RectTransform*>(TabSelectEffects::FindPath(root, path).Get());
}

}  // namespace

void Item_HorseRaceLamp::OnCreate() {
  LifecycleComp::OnCreate();
  using Platform::Engine::HandleOf;
  Platform::Engine::Transform& self = GetTransform();
  _transRect = HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(&self));
  // Two levels up: this is the grandparent's rect, not the direct parent's.
  if (const auto parent = self.GetParent())
    _parentRect = HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(parent->GetParent().Get()));
  _textParentRect = HandleOf(HorseLampRectAt(self, "Content"));
  _textRect = HandleOf(HorseLampRectAt(self, "Content/Text"));
  if (_textRect) _valueText = _textRect->GetSceneObject().GetComponent<LangText>();
  _closeBtnTrans = self.Find("CloseBtn");
}

void Item_HorseRaceLamp::SetInfo(const std::string& value, float time, Action callBack) {
  if (_valueText) _valueText->SetText(CommonLang::Str(value));
  endWaitCallBack = std::move(callBack);
  intervalTime = time / 1000;
  // Rounded up so the text box is not narrower than the text; without a text part the width is 0.
  const float width = _valueText ? std::ceil(_valueText->GetPreferredWidth()) : 0.0f;
  tempTextSizeDelta = CVector2(width, kTextHeight);
  if (_textRect) _textRect->SetSizeDelta({width, kTextHeight});
}

void Item_HorseRaceLamp::Play() {
  GetSceneObject().SetActive(true);
  // Ends a run still under way, so that two tweens do not move the same text.
  UIAnimationTools::StopAni(_twTextMoveX);
  const float w = tempTextSizeDelta.x;
  const float W = _transRect ? _transRect->GetRect().width : 0.0f;
  const float S = ConfigMain::constant != nullptr ? static_cast<float>(ConfigMain::constant->BroadOffsetTime) : 0.0f;
  // With w 300, W 600 and S 10 the distance is 1608, the time 1608 * 10 / 1000 = 16.08 s and the
  // end position 708 - 300 - 600 = -192.
  tempDistance = w + kRestX + W;
  textMoveTime = tempDistance * S / 1000;
  tempEndPosX = kRestX - w - W;
  const auto self = Platform::Engine::HandleOf(this);
  _twTextMoveX = UIAnimationTools::OnDOAnchorPosX(
      _textRect.Get(), tempEndPosX, textMoveTime,
      [self] {
        if (!self) return;
        UIAnimationTools::StopAni(self->_twTextMoveX);
        self->PlayEnd();
      },
      UIAnimationTools::GetEase_Liner());
  UIAnimationTools::OnTweenToDelayed(0.3f, [self] {
    if (self && self->_closeBtnTrans) self->_closeBtnTrans->GetSceneObject().SetActive(true);
  });
}

void Item_HorseRaceLamp::PlayEnd() {
  GetSceneObject().SetActive(false);
  if (_valueText) _valueText->SetText(CommonLang::Str(std::string()));
  if (_closeBtnTrans) _closeBtnTrans->GetSceneObject().SetActive(false);
  // Play sets no start position, so the next run relies on this return to the rest place.
  if (_textRect) _textRect->SetAnchoredPosition({normalPos.x, normalPos.y});
  if (!endWaitCallBack) return;
  const auto self = Platform::Engine::HandleOf(this);
  UIAnimationTools::OnTweenToDelayed(intervalTime, [self] {
    // A callback cleared or replaced meanwhile decides at the end of the wait.
    if (self && self->endWaitCallBack) self->endWaitCallBack();
  });
}

void Item_HorseRaceLamp::Dispose() {
  LifecycleComp::Dispose();
}
