#pragma once

// Small helpers the channel and friend panels share: child look-up by a
// literal "A/B/C" path, the list reload that keeps the scroll fraction, and
// the two calls into the chat window.

#include <string_view>

#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

class UI_Chat;

namespace Platform::Scroller {
class Scroller;
}

namespace ChatPanels {

// The object at `path` below `root` (each step a direct child by name);
// null when a step is missing.
Platform::Engine::Transform* FindPath(Platform::Engine::Transform& root, std::string_view path);

template <class T>
Platform::Engine::Handle<T> FindAt(Platform::Engine::Transform& root, std::string_view path) {
  Platform::Engine::Transform* at = FindPath(root, path);
  return at != nullptr ? at->GetSceneObject().template GetComponent<T>() : Platform::Engine::Handle<T>();
}

// Shows or hides the object of a component; nothing for a missing one.
template <class T>
void SetShown(const Platform::Engine::Handle<T>& part, bool shown) {
  if (T* p = part.Get()) p->GetSceneObject().SetActive(shown);
}
template <class T>
bool IsShown(const Platform::Engine::Handle<T>& part) {
  const T* p = part.Get();
  return p != nullptr && p->GetSceneObject().ActiveSelf();
}

// Reloads `scroller` at its current position as a fraction of the
// scrollable length (0 when nothing scrolls).
void ReloadKeepingPosition(Platform::Scroller::Scroller& scroller);

// The chat window's selection refresh and empty-list state; nothing
// without a window.
void WindowSelectChannelAction(UI_Chat* window);
void WindowShowNullChannelList(UI_Chat* window);

}  // namespace ChatPanels
