/*
 * Keeps the chosen index valid as the options change: SetOptions and SetValue pass it through
 * Clamped, ClearOptions resets it, and AddOptions only lengthens the list.
 */
#include "platform/engine/render/dropdown.h"

#include <utility>

namespace Platform::Engine {

// With 3 options, 7 becomes 2 and -1 becomes 0.
int32_t Dropdown::Clamped(int32_t value) const noexcept {
  const auto count = static_cast<int32_t>(mOptions.size());
  if (count == 0 || value < 0) return 0;
  return value >= count ? count - 1 : value;
}

void Dropdown::SetOptions(std::vector<DropdownOptionData> options) {
  mOptions = std::move(options);
  mValue = Clamped(mValue);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) mOptions.push_back({text});
}

void Dropdown::AddOptions(const std::vector<DropdownOptionData>& options) {
  mOptions.insert(mOptions.end(), options.begin(), options.end());
}

void Dropdown::ClearOptions() {
  mOptions.clear();
  mValue = 0;
}

void Dropdown::SetValue(int32_t value) {
  const int32_t clamped = Clamped(value);
  // The clamped value is compared, so with 3 options and index 2 chosen, SetValue(9) notifies
  // nobody.
  if (clamped == mValue) return;
  mValue = clamped;
  // Invoked after the store, so a listener calling GetValue reads the new index.
  mOnValueChanged.Invoke(mValue);
}

std::string Dropdown::GetCaptionText() const {
  return mOptions.empty() ? std::string() : mOptions[static_cast<size_t>(mValue)].text;
}

void Dropdown::CloneInto(Component& copy) const {
  Selectable::CloneInto(copy);
  auto& other = static_cast<Dropdown&>(copy);
  other.mOptions = mOptions;
  other.mValue = mValue;
}

}  // namespace Platform::Engine
