#pragma once

// GameEventManager: the client's deferred, string-keyed event bus. Code
// raises an event by key with an argument array; the bus queues it and,
// on its next delivery pass, hands it to every listener group (one
// GameEventComponent per tag) that has a handler for the key. Passes run
// in a routine on the bus component: one when the component is made, then
// one on the first frame after each 0.05 s wait.
//
// A pass: pending groups join the active table, then the tags dropped
// since the last pass leave it; the queue becomes the batch; every active
// group, as they stand then, sees event k of the batch before any sees
// event k + 1. Active groups are kept in the order they joined. Changes
// made by handlers: an event raised during a pass waits for the next one;
// a group made during a pass joins at the next one; unregistering takes
// effect at once.
//
// Failures: a handler that throws is logged with its group's tag and
// unregistered, and the pass goes on. Any other error of a pass is logged;
// the pass ends and its batch is dropped (never delivered twice).
//
// Keys and tags are exact, case-sensitive texts. The static entry points
// act on the instance (the bus component made last and not destroyed);
// without one they do nothing. Threading: main thread only, no locks.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/binding/dyn.h"
#include "base/lang/array.h"
#include "base/lang/object.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class GameEventComponent;

class GameEventManager : public Platform::Engine::Behaviour {
 public:
  // The raiser's argument array, shared by every handler of the event;
  // may be null.
  using EventArgs = CommonLang::Ref<CommonLang::Array<CommonLang::Dyn>>;
  // Receives the key it was registered for and the raiser's arguments.
  using EventHandler = std::function<void(const std::string& eventKey, const EventArgs& args)>;

  // One raised event.
  struct EventData {
    std::string key;
    EventArgs parames;
  };

  GameEventManager();
  ~GameEventManager() override;

  // Registers the component type ("GameEventManager", short and full name).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The bus, or null when none exists.
  static GameEventManager* Instance();

  // Registers `e` for `key` in the group of `tag`, making the group when
  // there is none; replaces a handler of `key` already in that group.
  static void RegistEvent(std::string_view key, std::string_view tag, EventHandler e);
  // Removes the handler of `key` from the group of `tag`, if any.
  static void UnRegistEvent(std::string_view key, std::string_view tag);
  // Empties the group of `tag` now and drops it at the next pass; nothing
  // for an empty tag, an unknown tag or a group marked UnClear.
  static void UnRegistByTag(std::string_view tag);
  // Queues an event. With `isCover`, first removes the oldest queued event
  // of `key` (one at most), so the event moves to the end of the queue
  // with the new arguments.
  static void CallEvent(std::string_view key, bool isCover, EventArgs args);
  // Drops every active group not marked UnClear at once; their handlers
  // stay in place, so a running pass still serves them.
  static void Clear();

  // Returns the group of `tag`, active or pending; null when none.
  std::shared_ptr<GameEventComponent> Get(std::string_view tag) const;
  // Puts `group` among the pending groups. Throws
  // CommonLang::ArgumentNullException for null, and
  // CommonLang::DuplicateKeyException when its tag is active ("Has Same Tag
  // Component! Tag : " + tag) or pending; the bus is then unchanged.
  void AddGameEventComponent(std::shared_ptr<GameEventComponent> group);
  // Drops the group of `tag` at the next pass, as it is: its handlers are
  // not cleared and its mark is not read.
  void RemoveGameEventComponent(std::string_view tag);

  // The static entry points' work, on this bus.
  void RegistGameEvent(std::string_view key, std::string_view tag, EventHandler e);
  void UnRegistGameEvent(std::string_view key, std::string_view tag);
  void UnRegistEventsByTag(std::string_view tag);
  void CallGameEvent(std::string_view key, bool isCover, EventArgs args);
  void ClearAll();

  // Runs one delivery pass. Nothing when called from inside a pass.
  void DispatchEvents();
  // The endless delivery routine: a pass, then a pass on the first frame
  // after each 0.05 s wait. Started once, when the component is made.
  Platform::Engine::Routine Dispatch();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Tag → group, iterated in the order the groups were added.
  class GroupTable {
   public:
    std::shared_ptr<GameEventComponent> Find(std::string_view tag) const;
    bool Contains(std::string_view tag) const { return mByTag.find(tag) != mByTag.end(); }
    // Returns false, changing nothing, when the tag is present.
    bool Add(const std::shared_ptr<GameEventComponent>& group);
    void Remove(std::string_view tag);
    void Clear();
    bool Empty() const noexcept { return mOrder.empty(); }
    const std::vector<std::shared_ptr<GameEventComponent>>& Groups() const noexcept {
      return mOrder;
    }

   private:
    std::map<std::string, std::shared_ptr<GameEventComponent>, std::less<>> mByTag;
    std::vector<std::shared_ptr<GameEventComponent>> mOrder;
  };

  // Delivers the batch to the active groups.
  void DeliverBatch();

  static Platform::Engine::Handle<GameEventManager> instance;

  GroupTable listeners;                     // active groups
  GroupTable insertList;                    // groups made since the last pass
  std::vector<EventData> insertEventList;   // the queue
  std::vector<EventData> eventList;         // the batch of the running pass
  std::vector<std::string> tempRemoveTags;  // leave `listeners` at the next pass
  const Platform::Engine::WaitSeconds wait;
  bool mDispatching = false;
};
