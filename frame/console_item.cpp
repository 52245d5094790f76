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
  const Platform::Engine::SceneObject& object = GetSceneObject();
  text = object.GetComponentInChildren<Platform::Engine::Text>(true);
  btn = object.GetComponentInChildren<Platform::Engine::Button>(true);
}

void ConsoleItem::Set(const std::string& value, std::function<void()> action) {
  if (Platform::Engine::Text* label = text.Get()) label->SetText(value);
  Platform::Engine::Button* button = btn.Get();
  if (button == nullptr) return;
  button->OnClick().RemoveAllListeners();
  if (action) button->OnClick().AddListener(std::move(action));
}
