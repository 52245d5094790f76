#pragma once

// Selectable: a UI control that can be switched off for input
// (interactable). IsInteractable also asks the canvas groups above it.
//
// Button: a selectable with a click event. A pointer click reaches it
// through the engine's pointer events (IPointerHandler) and invokes
// onClick when the button is live and interactable.
//
// ButtonClickedEvent: listeners run in the order added; one added during
// Invoke waits for the next Invoke, one removed during Invoke (by
// RemoveAllListeners) no longer runs. An exception of a listener stops the
// call and goes to the caller.
//
// A copy made by Runtime::Instantiate takes the interactable switch; its
// click event starts without listeners (they belong to the code that
// added them).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/pointer_events.h"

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

class ButtonClickedEvent {
 public:
  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();
  int32_t ListenerCount() const noexcept { return static_cast<int32_t>(mListeners.size()); }
  void Invoke() const;

 private:
  struct Listener {
    std::function<void()> call;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Listener>> mListeners;
};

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

}  // namespace Platform::Engine
