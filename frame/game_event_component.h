#pragma once

// GameEventComponent: a listener group of the event bus, the handlers of
// one owner under its tag, at most one handler per key. A plain shared
// object; the bus makes groups on registration, and a caller may build
// one itself (for instance marked UnClear) and add it with
// GameEventManager::AddGameEventComponent.
//
// Keys are found by a linear scan: groups hold a handful of them. A
// handler may change its own group while it runs (it is kept alive for
// the call). Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/game_event_manager.h"

class GameEventComponent {
 public:
  // One registration.
  struct ListenerData {
    std::string key;
    GameEventManager::EventHandler eventHandler;
  };

  explicit GameEventComponent(std::string tag, bool unClear = false);
  virtual ~GameEventComponent();
  GameEventComponent(const GameEventComponent&) = delete;
  GameEventComponent& operator=(const GameEventComponent&) = delete;

  const std::string& Tag() const noexcept { return mTag; }
  // The not-to-clear mark: a marked group ignores
  // GameEventManager::UnRegistByTag and survives GameEventManager::Clear.
  bool UnClear() const noexcept { return mUnClear; }
  void SetUnClear(bool unClear) noexcept { mUnClear = unClear; }

  // Registers `eventHandler` for `key`, replacing (and moving to the end)
  // an earlier handler of the key.
  void RegistGameEvent(std::string_view key, GameEventManager::EventHandler eventHandler);
  // Removes the handler of `key`; nothing when there is none.
  void UnRegistGameEvent(std::string_view key);
  // Calls the handler of the event's key, if any. A handler that throws is
  // logged ("Tag: " + tag + "\n" + the error's text) and unregistered.
  // A subclass may deliver otherwise; an error it lets out fails the
  // bus's whole pass.
  virtual void InvokeGameEvent(const GameEventManager::EventData& eventData);
  bool ContainsKey(std::string_view key) const;
  // The position of the key's entry, or -1.
  int32_t IndexOfKey(std::string_view key) const;
  // Removes every handler.
  void Clear();

 private:
  void RemoveKey(std::string_view key);

  const std::string mTag;
  bool mUnClear;
  // Shared entries: a running handler outlives its own removal.
  std::vector<std::shared_ptr<const ListenerData>> listeners;
  std::vector<std::string> listenerKeys;  // listenerKeys[i] is the key of listeners[i]
};
