#pragma once

// Dropdown: the text package's drop-down control, a selectable holding a
// list of options (each a text) and the index of the one chosen.
//
// The value is kept within the options (0 to count - 1; 0 without any).
// Setting it tells onValueChanged when it changes; SetValueWithoutNotify
// and a change of the options that moves it do not. The caption shows the
// chosen option's text (empty without options); RefreshShownValue stands
// for redrawing it and is counted.
//
// A copy made by Runtime::Instantiate takes the options, the value and the
// interactable switch; its event starts without listeners.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/render/selectable.h"
#include "platform/engine/render/ui_event.h"

namespace Platform::Engine {

class DropdownEvent : public UiEvent<int32_t> {};

// One option of the list.
struct DropdownOptionData {
  std::string text;

  friend bool operator==(const DropdownOptionData&, const DropdownOptionData&) = default;
};

class Dropdown : public Selectable {
 public:
  const std::vector<DropdownOptionData>& GetOptions() const noexcept { return mOptions; }
  void SetOptions(std::vector<DropdownOptionData> options);
  // Appends one option a text.
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<DropdownOptionData>& options);
  void ClearOptions();

  int32_t GetValue() const noexcept { return mValue; }
  void SetValue(int32_t value);
  void SetValueWithoutNotify(int32_t value) noexcept { mValue = Clamped(value); }
  // The chosen option's text.
  std::string GetCaptionText() const;
  void RefreshShownValue() noexcept { ++mRefreshCount; }
  int32_t RefreshCount() const noexcept { return mRefreshCount; }

  DropdownEvent& OnValueChanged() noexcept { return mOnValueChanged; }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  int32_t Clamped(int32_t value) const noexcept;

  std::vector<DropdownOptionData> mOptions;
  int32_t mValue = 0;
  int32_t mRefreshCount = 0;
  DropdownEvent mOnValueChanged;
};

}  // namespace Platform::Engine
