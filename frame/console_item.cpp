/*
 * Fills a console row with a text and a click action, after finding the row's label and button
 * among its scene objects. Awake and Set share one lookup, which searches only for a reference
 * that is still empty.
 */
#include "frame/console_item.h"

#include <utility>

#include "platform/engine/component_registry.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"

void ConsoleItem::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ConsoleItem, Platform::Scroller::ScrollerCellView>("ConsoleItem",
                                                                       "Game.ConsoleItem");
}

void ConsoleItem::Awake() {
  LookUp();
}

void ConsoleItem::LookUp() {
  const Platform::Engine::SceneObject& object = GetSceneObject();
  if (!text) text = object.GetComponentInChildren<Platform::Engine::Text>(true);
  if (!btn) btn = object.GetComponentInChildren<Platform::Engine::Button>(true);
}

void ConsoleItem::Set(const std::string& value, std::function<void()> action) {
  LookUp();  // a row described before its children
  if (Platform::Engine::Text* label = text.Get()) label->SetText(value);
  Platform::Engine::Button* button = btn.Get();
  if (button == nullptr) return;
  // The list reuses rows, so without this a click would also run the action of the entry shown
  // before.
  button->OnClick().RemoveAllListeners();
  if (action) button->OnClick().AddListener(std::move(action));
}
