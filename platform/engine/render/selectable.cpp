#include "platform/engine/render/selectable.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

bool Selectable::IsInteractable() const {
  return mInteractable && CanvasGroup::EffectiveInteractable(GetSceneObject());
}

void Selectable::CloneInto(Component& copy) const {
  static_cast<Selectable&>(copy).mInteractable = mInteractable;
}

bool Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  mOnClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
  Press();
}

void Toggle::SetIsOn(bool isOn) {
  if (isOn == mIsOn) return;
  mIsOn = isOn;
  mOnValueChanged.Invoke(mIsOn);
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!mIsOn);
}

void Toggle::CloneInto(Component& copy) const {
  Selectable::CloneInto(copy);
  static_cast<Toggle&>(copy).mIsOn = mIsOn;
}

void Slider::SetValue(float value) {
  const float clamped = std::isnan(value) ? mMinValue : std::clamp(value, mMinValue, mMaxValue);
  if (clamped == mValue) return;
  mValue = clamped;
  mOnValueChanged.Invoke(mValue);
}

void Slider::SetMinValue(float value) {
  mMinValue = value;
  mMaxValue = std::max(mMaxValue, mMinValue);
  SetValue(mValue);
}

void Slider::SetMaxValue(float value) {
  mMaxValue = std::max(value, mMinValue);
  SetValue(mValue);
}

void Slider::CloneInto(Component& copy) const {
  Selectable::CloneInto(copy);
  auto& other = static_cast<Slider&>(copy);
  other.mMinValue = mMinValue;
  other.mMaxValue = mMaxValue;
  other.mValue = mValue;
}

int32_t InputField::Length() const noexcept {
  int32_t count = 0;
  for (const char c : mText) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

void InputField::SetText(std::string text) {
  if (text == mText) return;
  mText = std::move(text);
  mCaret = std::min(mCaret, Length());
  mOnValueChanged.Invoke(mText);
}

void InputField::ActivateInputField() {
  if (mFocused) return;
  mFocused = true;
  mOnSelect.Invoke();
}

void InputField::DeactivateInputField() {
  if (!mFocused) return;
  mFocused = false;
  mOnEndEdit.Invoke(mText);
}

void InputField::SetCaretPosition(int32_t position) noexcept {
  mCaret = std::clamp(position, 0, Length());
}

void InputField::MoveTextEnd() noexcept {
  mCaret = Length();
}

void InputField::CloneInto(Component& copy) const {
  Selectable::CloneInto(copy);
  auto& other = static_cast<InputField&>(copy);
  other.mText = mText;
  other.mCaret = mCaret;
}

}  // namespace Platform::Engine
