#pragma once

// Selectable: a UI control that can be switched off for input
// (interactable). IsInteractable also asks the canvas groups above it.
//
// Button: a selectable with a click event. A pointer click reaches it
// through the engine's pointer events (IPointerHandler) and invokes
// onClick when the button is live and interactable.
//
// Toggle: a selectable with an on/off value; a click flips it while live
// and interactable, and every change of the value (a click or SetIsOn)
// tells onValueChanged; SetIsOnWithoutNotify changes it silently. A
// template may set it ("params": {"isOn": false}), silently.
//
// ToggleGroup: the group a toggle belongs to, recorded on the toggle;
// it switches nothing here.
//
// Slider: a selectable holding a value between its min and max (0 and 1
// by default); every change of the value tells onValueChanged.
//
// InputField: a selectable holding a text, a focus and a caret (counted
// in UTF-16 units of the UTF-8 text, as the engine's string indexes are;
// a caret never sits inside a surrogate pair). Setting the text tells
// onValueChanged when it changes and keeps the caret inside;
// DeactivateInputField tells onEndEdit with the text. Gaining the focus
// (ActivateInputField on an unfocused field) tells onSelect, as the event
// system's selection would.
//
// Typing (TypeText, Backspace) is the keyboard's way in: only a live,
// interactable, focused field takes it. Each typed UTF-16 unit first goes
// through onValidateInput (text so far, caret, unit) when one is set; the
// unit it returns is inserted at the caret, u'\0' drops it. A surrogate
// pair is inserted only when both halves pass. Every inserted character
// moves the caret past it and tells onValueChanged, one call a character.
//
// The events are UiEvents (ui_event.h). A copy made by
// Runtime::Instantiate takes the interactable switch, a toggle's value, a
// slider's range and value and an input's text; its events start without
// listeners (they belong to the code that added them), and a copied input
// is not focused.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/render/ui_event.h"

namespace Platform::Engine {

class Selectable : public Behaviour {
 public:
  bool GetInteractable() const noexcept { return mInteractable; }
  void SetInteractable(bool interactable) noexcept { mInteractable = interactable; }
  // True iff interactable and every canvas group that counts allows it.
  bool IsInteractable() const;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  bool mInteractable = true;
};

class ButtonClickedEvent : public UiEvent<> {};
class ToggleEvent : public UiEvent<bool> {};
class SliderEvent : public UiEvent<float> {};
class InputFieldEvent : public UiEvent<const std::string&> {};
class SelectEvent : public UiEvent<> {};

class Button : public Selectable, public IPointerHandler {
 public:
  ButtonClickedEvent& OnClick() noexcept { return mOnClick; }
  // Invokes onClick iff the button is live and interactable; returns
  // whether it did.
  bool Press();

 protected:
  void OnPointerClick(const PointerEvent& event) override;

 private:
  ButtonClickedEvent mOnClick;
};

class ToggleGroup final : public Behaviour {};

class Toggle : public Selectable, public IPointerHandler, public IDescribedComponent {
 public:
  void ApplyParams(const nlohmann::json& params) override;
  const Handle<ToggleGroup>& GetGroup() const noexcept { return mGroup; }
  void SetGroup(Handle<ToggleGroup> group) noexcept { mGroup = std::move(group); }
  bool GetIsOn() const noexcept { return mIsOn; }
  void SetIsOn(bool isOn);
  void SetIsOnWithoutNotify(bool isOn) noexcept { mIsOn = isOn; }
  ToggleEvent& OnValueChanged() noexcept { return mOnValueChanged; }

 protected:
  void OnPointerClick(const PointerEvent& event) override;
  void CloneInto(Component& copy) const override;

 private:
  bool mIsOn = true;
  ToggleEvent mOnValueChanged;
  Handle<ToggleGroup> mGroup;
};

class Slider : public Selectable {
 public:
  float GetValue() const noexcept { return mValue; }
  // Clamped to the range; NaN gives the min.
  void SetValue(float value);
  float GetMinValue() const noexcept { return mMinValue; }
  float GetMaxValue() const noexcept { return mMaxValue; }
  // Each keeps the other end (a max below the min is taken as the min)
  // and brings the value inside.
  void SetMinValue(float value);
  void SetMaxValue(float value);
  SliderEvent& OnValueChanged() noexcept { return mOnValueChanged; }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  float mMinValue = 0;
  float mMaxValue = 1;
  float mValue = 0;
  SliderEvent mOnValueChanged;
};

class InputField : public Selectable {
 public:
  // (text, caret index in UTF-16 units, typed UTF-16 unit) -> the unit to
  // insert, or u'\0' to drop it.
  using OnValidateInput = std::function<char16_t(const std::string&, int32_t, char16_t)>;

  // Unset by default: every unit is taken as typed.
  OnValidateInput onValidateInput;

  const std::string& GetText() const noexcept { return mText; }
  void SetText(std::string text);
  bool IsFocused() const noexcept { return mFocused; }
  void ActivateInputField();
  void DeactivateInputField();
  // 0 to the text's length in UTF-16 units.
  int32_t GetCaretPosition() const noexcept { return mCaret; }
  // Clamped to the text; a position inside a surrogate pair moves past it.
  void SetCaretPosition(int32_t position) noexcept;
  // The caret after the last character.
  void MoveTextEnd() noexcept;
  // Types `utf8` at the caret one character at a time (see the top
  // comment); returns the number of UTF-16 units inserted. Invalid UTF-8
  // types as U+FFFD.
  int32_t TypeText(std::string_view utf8);
  // Deletes the character before the caret (both halves of a pair), as the
  // backspace key does; false when nothing was deleted.
  bool Backspace();
  InputFieldEvent& OnValueChanged() noexcept { return mOnValueChanged; }
  InputFieldEvent& OnEndEdit() noexcept { return mOnEndEdit; }
  SelectEvent& OnSelect() noexcept { return mOnSelect; }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  int32_t Length() const noexcept;
  // Inserts the UTF-16 units `units` at the caret and moves the caret past.
  void InsertAtCaret(std::u16string_view units);

  std::string mText;
  bool mFocused = false;
  int32_t mCaret = 0;
  InputFieldEvent mOnValueChanged;
  InputFieldEvent mOnEndEdit;
  SelectEvent mOnSelect;
};

}  // namespace Platform::Engine
