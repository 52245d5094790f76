#pragma once

// Small helpers the chat list rows share: finding parts by literal child
// paths, language texts, showing objects, profile names made safe for
// rich text, and the few calls they make into the chat window.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/lang/str.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"

class UI_Chat;

namespace ChatItemsSupport {

// Slides a row's content to x (linear, at once for a duration of 0) and
// then calls `onEnd`. One slide at a time: the slide `tween` holds is
// stopped first, so a recycled row's earlier slide cannot finish over the
// new one.
void SlideContent(Platform::Engine::RectTransform* content, Platform::Engine::TweenHandle& tween, float x,
                  float duration, std::function<void()> onEnd);

// The transform at `path` ("A/B/C", each step a direct child by name)
// below `root`; null when a step is missing.
Platform::Engine::Transform* FindPath(const Platform::Engine::Transform& root, std::string_view path);

// The T on the object at `path`; empty when the object or the T is missing.
template <class T>
Platform::Engine::Handle<T> FindAt(const Platform::Engine::Transform& root, std::string_view path) {
  Platform::Engine::Transform* at = FindPath(root, path);
  if (at == nullptr) return {};
  return at->GetSceneObject().GetComponent<T>();
}

// Switches the object of `component` on or off; nothing when it is gone.
void SetActive(const Platform::Engine::Component* component, bool active);

// The language text of `id` from the script layer's hook; empty while no
// hook answers.
std::string Lang(int32_t id);

// Another player's profile text made safe for rich text (EmojiMarkup::EscapeName).
std::string EscapeName(std::string_view name);

// The chat window calls the rows make; each is safe with null.
bool ChannelPanelShown(UI_Chat* chat);
void RefreshChannelPanelShow(UI_Chat* chat, bool isShow);
// Activates or deactivates the window's object.
void SetWindowActive(UI_Chat* chat, bool active);
Platform::Engine::Handle<UI_Chat> HandleOfWindow(UI_Chat* chat);
UI_Chat* WindowOf(const Platform::Engine::Handle<UI_Chat>& chat);

}  // namespace ChatItemsSupport
