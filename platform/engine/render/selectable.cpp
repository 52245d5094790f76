#include "platform/engine/render/selectable.h"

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

void ButtonClickedEvent::AddListener(std::function<void()> listener) {
  if (listener) mListeners.push_back(std::make_shared<Listener>(Listener{std::move(listener)}));
}

void ButtonClickedEvent::RemoveAllListeners() {
  for (const std::shared_ptr<Listener>& l : mListeners) l->removed = true;
  mListeners.clear();
}

void ButtonClickedEvent::Invoke() const {
  const std::vector<std::shared_ptr<Listener>> listeners = mListeners;
  for (const std::shared_ptr<Listener>& l : listeners)
    if (!l->removed) l->call();
}

bool Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  mOnClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
  Press();
}

}  // namespace Platform::Engine
