#include "frame/game_event_component.h"

#include <exception>
#include <utility>

#include "frame/game_event_internal.h"
#include "game_utils/fun.h"

GameEventComponent::GameEventComponent(std::string tag, bool unClear)
    : mTag(std::move(tag)), mUnClear(unClear) {}

GameEventComponent::~GameEventComponent() = default;

void GameEventComponent::RegistGameEvent(std::string_view key,
                                         GameEventManager::EventHandler eventHandler) {
  auto entry =
      std::make_shared<const ListenerData>(ListenerData{std::string(key), std::move(eventHandler)});
  std::string entryKey(key);
  listeners.reserve(listeners.size() + 1);  // nothing below can fail now
  listenerKeys.reserve(listenerKeys.size() + 1);
  RemoveKey(key);
  listeners.push_back(std::move(entry));
  listenerKeys.push_back(std::move(entryKey));
}

void GameEventComponent::UnRegistGameEvent(std::string_view key) {
  RemoveKey(key);
}

void GameEventComponent::InvokeGameEvent(const GameEventManager::EventData& eventData) {
  const int32_t at = IndexOfKey(eventData.key);  // also the key-list test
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
  return IndexOfKey(key) >= 0;
}

int32_t GameEventComponent::IndexOfKey(std::string_view key) const {
  // The key list runs parallel to the entries and is one contiguous scan.
  for (size_t i = 0; i < listenerKeys.size(); ++i)
    if (listenerKeys[i] == key) return static_cast<int32_t>(i);
  return -1;
}

void GameEventComponent::Clear() {
  listeners.clear();
  listenerKeys.clear();
}

void GameEventComponent::RemoveKey(std::string_view key) {
  const int32_t at = IndexOfKey(key);
  if (at < 0) return;
  listeners.erase(listeners.begin() + at);
  listenerKeys.erase(listenerKeys.begin() + at);
}
