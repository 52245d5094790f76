/*
 * Runs the interactive controls: buttons, toggles, sliders and text fields. User input is let
 * through only while the control is active, enabled and interactable, whereas the setters work
 * regardless. A change is stored first and its event is raised afterwards, so listeners read the
 * new state. Text is held as UTF-8 while caret positions count UTF-16 units, so each edit converts
 * the text, changes it and converts it back.
 */
#include "platform/engine/render/selectable.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/lang/utf.h"
#include "platform/engine/described_params.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

bool Selectable::IsInteractable() const {
  // The control's own switch is not enough: the canvas groups that apply to its object must allow
  // input too.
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
  // Setting the same value raises no event, which also ends the loop when two toggles' listeners
  // set each other.
  if (isOn == mIsOn) return;
  mIsOn = isOn;
  mOnValueChanged.Invoke(mIsOn);
}

void Toggle::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"isOn"});
  // Writes the field directly, so a described start value raises no event.
  ReadParam(params, "isOn", mIsOn);
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!mIsOn);
}

void Toggle::CloneInto(Component& copy) const {
  Selectable::CloneInto(copy);
  static_cast<Toggle&>(copy).mIsOn = mIsOn;
}

void Slider::SetValue(float value) {
  // NaN would pass through std::clamp and, never being equal to mValue, raise the event on each
  // call; it becomes the minimum instead.
  const float clamped = std::isnan(value) ? mMinValue : std::clamp(value, mMinValue, mMaxValue);
  if (clamped == mValue) return;
  mValue = clamped;
  mOnValueChanged.Invoke(mValue);
}

void Slider::SetMinValue(float value) {
  mMinValue = value;
  // A minimum above the maximum pushes the maximum up, since std::clamp needs them in order. With
  // range 0 to 1 and value 0.5, a minimum of 2 makes all three 2 and raises one event.
  mMaxValue = std::max(mMaxValue, mMinValue);
  SetValue(mValue);
}

void Slider::SetMaxValue(float value) {
  // Here the minimum wins: a maximum below it is raised to it.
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

namespace {

bool IsHighSurrogate(char16_t unit) noexcept {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) noexcept {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// `position` clamped to `units` and moved off the middle of a pair.
int32_t CaretInside(const std::u16string& units, int32_t position) noexcept {
  const int32_t size = static_cast<int32_t>(units.size());
  int32_t caret = std::clamp(position, 0, size);
  // For one letter followed by a surrogate pair, position 2 lies between the halves and moves on
  // to 3; position 9 is first clamped to 3.
  if (caret > 0 && caret < size && IsLowSurrogate(units[static_cast<size_t>(caret)]) &&
      IsHighSurrogate(units[static_cast<size_t>(caret - 1)]))
    ++caret;
  return caret;
}

}  // namespace

int32_t InputField::Length() const noexcept {
  return CommonLang::Utf16Length(mText);
}

void InputField::SetText(std::string text) {
  if (text == mText) return;
  mText = std::move(text);
  // The old caret is kept where it still fits: at 5 in "abcdef", it becomes 2 when the text turns
  // into "ab".
  mCaret = CaretInside(CommonLang::Utf8ToUtf16(mText), mCaret);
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
  mCaret = CaretInside(CommonLang::Utf8ToUtf16(mText), position);
}

void InputField::InsertAtCaret(std::u16string_view inserted) {
  std::u16string units = CommonLang::Utf8ToUtf16(mText);
  const int32_t caret = CaretInside(units, mCaret);
  units.insert(static_cast<size_t>(caret), inserted);
  mText = CommonLang::Utf16ToUtf8(units);
  // The caret ends up behind the insertion: "X" put into "ab" at 1 gives "aXb" and caret 2.
  mCaret = caret + static_cast<int32_t>(inserted.size());
  mOnValueChanged.Invoke(mText);
}

// Takes the input one character at a time and returns the number of UTF-16 units inserted, so a
// surrogate pair counts as 2. Returns 0 without focus.
int32_t InputField::TypeText(std::string_view utf8) {
  if (!mFocused || !IsActiveAndEnabled() || !IsInteractable()) return 0;
  int32_t typed = 0;
  size_t pos = 0;
  while (pos < utf8.size()) {
    std::string one;
    CommonLang::AppendUtf8(one, CommonLang::DecodeUtf8At(utf8, pos));
    std::u16string units = CommonLang::Utf8ToUtf16(one);
    bool dropped = false;
    for (size_t i = 0; i < units.size(); ++i) {
      // The validator sees single units and may replace them; a zero for either half drops the
      // whole character.
      if (onValidateInput)
        units[i] = onValidateInput(mText, mCaret + static_cast<int32_t>(i), units[i]);
      dropped = dropped || units[i] == u'\0';
    }
    // A half pair left alone would not survive the UTF-8 text.
    if (dropped ||
        (units.size() == 2 && (!IsHighSurrogate(units[0]) || !IsLowSurrogate(units[1]))) ||
        (units.size() == 1 && (IsHighSurrogate(units[0]) || IsLowSurrogate(units[0]))))
      continue;
    // Inserting at once raises one event per character and lets the validator see the earlier ones
    // in mText.
    InsertAtCaret(units);
    typed += static_cast<int32_t>(units.size());
  }
  return typed;
}

bool InputField::Backspace() {
  if (!mFocused || !IsActiveAndEnabled() || !IsInteractable()) return false;
  std::u16string units = CommonLang::Utf8ToUtf16(mText);
  const int32_t caret = CaretInside(units, mCaret);
  if (caret == 0) return false;
  // Removes a pair as a whole: with a letter and a pair before caret 3, `from` goes from 2 to 1,
  // two units are erased and the caret becomes 1.
  int32_t from = caret - 1;
  if (from > 0 && IsLowSurrogate(units[static_cast<size_t>(from)]) &&
      IsHighSurrogate(units[static_cast<size_t>(from - 1)]))
    --from;
  units.erase(static_cast<size_t>(from), static_cast<size_t>(caret - from));
  mText = CommonLang::Utf16ToUtf8(units);
  mCaret = from;
  mOnValueChanged.Invoke(mText);
  return true;
}

void InputField::MoveTextEnd() noexcept {
  mCaret = Length();
}

void InputField::CloneInto(Component& copy) const {
  Selectable::CloneInto(copy);
  auto& other = static_cast<InputField&>(copy);
  // Text and caret are copied together so that the caret still fits; focus, listeners and the
  // validator are not passed on.
  other.mText = mText;
  other.mCaret = mCaret;
}

}  // namespace Platform::Engine
