#include "frame/game_event_component.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "frame/game_event_internal.h"
#include "game_utils/fun.h"

GameEventComponent::GameEventComponent(std::string tag, bool unClear)
    : mTag(std::move(tag)), mUnClear(unClear) {}

GameEventComponent::~GameEventComponent() = default;

void GameEventComponent::RegistGameEvent(std::string_view key,
                                         GameEventManager::EventHandler eventHandler) {
  const int32_t at = IndexOfKey(key);
  if (at >= 0) listeners.erase(listeners.begin() + at);
  listeners.push_back(std::make_shared<const ListenerData>(
      ListenerData{std::string(key), std::move(eventHandler)}));
  if (!ContainsKey(key)) listenerKeys.emplace_back(key);
}

void GameEventComponent::UnRegistGameEvent(std::string_view key) {
  if (IndexOfKey(key) >= 0) RemoveKey(key);
}

void GameEventComponent::InvokeGameEvent(const GameEventManager::EventData& eventData) {
  if (!ContainsKey(eventData.key)) return;
  const int32_t at = IndexOfKey(eventData.key);
  if (at < 0) return;
  // Held here: the handler may unregister itself or clear the group.
  const std::shared_ptr<const ListenerData> entry = listeners[static_cast<size_t>(at)];
  try {
    entry->eventHandler(eventData.key, eventData.parames);
  } catch (...) {
    // Unregistered before the line is written, so a failing log cannot
    // leave the handler in place.
    RemoveKey(eventData.key);
    Fun::LogErr("Tag: " + mTag + "\n" + GameEventErrorText(std::current_exception()));
  }
}

bool GameEventComponent::ContainsKey(std::string_view key) const {
  return std::find(listenerKeys.begin(), listenerKeys.end(), key) != listenerKeys.end();
}

int32_t GameEventComponent::IndexOfKey(std::string_view key) const {
  for (size_t i = 0; i < listeners.size(); ++i)
    if (listeners[i]->key == key) return static_cast<int32_t>(i);
  return -1;
}

void GameEventComponent::Clear() {
  listeners.clear();
  listenerKeys.clear();
}

void GameEventComponent::RemoveKey(std::string_view key) {
  const int32_t at = IndexOfKey(key);
  if (at >= 0) listeners.erase(listeners.begin() + at);
  std::erase(listenerKeys, key);
}
