/*
 * Delivers queued events to groups of handlers in timed passes. New groups collect in insertList,
 * tags to drop in tempRemoveTags and raised events in insertEventList. DispatchEvents folds the
 * first two into the active table, swaps the queue into eventList and leaves delivery to
 * DeliverBatch. Because groups join before the queue is taken, a new group also hears events that
 * were raised before it existed. Outside the start of a pass, just ClearAll changes the active
 * table.
 */
#include "frame/game_event_manager.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"
#include "frame/game_event_component.h"
#include "frame/game_event_internal.h"
#include "game_utils/fun.h"
#include "platform/engine/component_registry.h"

namespace {

constexpr float kGameEventPassSeconds = 0.05f;

using GameEventGroupList = CommonLang::ListObjectPool<std::shared_ptr<GameEventComponent>>;

}  // namespace

// `error` must hold an exception, since rethrowing a null pointer is undefined; DeliverBatch meets
// this by calling from inside a catch block. The library's kinds are std::exceptions too, so their
// clause stands first, or the kind name and stack would be lost.
std::string GameEventErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const CommonLang::Exception& e) {
    std::string text = std::string(e.KindName()) + ": " + CommonLang::ErrorTextWithCauses(e);
    if (!e.StackTrace().empty()) text += "\n" + e.StackTrace();
    return text;
  } catch (const std::exception& e) {
    return CommonLang::ErrorTextWithCauses(e);
  } catch (...) {
    return "unknown exception";
  }
}

Platform::Engine::Handle<GameEventManager> GameEventManager::instance;

GameEventManager::GameEventManager() : wait(kGameEventPassSeconds) {}

GameEventManager::~GameEventManager() = default;

void GameEventManager::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<GameEventManager, Platform::Engine::Behaviour>("GameEventManager",
                                                                   "GameEventManager");
}

GameEventManager* GameEventManager::Instance() {
  return instance.Get();
}

void GameEventManager::RegistEvent(std::string_view key, std::string_view tag, EventHandler e) {
  if (GameEventManager* bus = Instance()) bus->RegistGameEvent(key, tag, std::move(e));
}

void GameEventManager::UnRegistEvent(std::string_view key, std::string_view tag) {
  if (GameEventManager* bus = Instance()) bus->UnRegistGameEvent(key, tag);
}

void GameEventManager::UnRegistByTag(std::string_view tag) {
  if (GameEventManager* bus = Instance()) bus->UnRegistEventsByTag(tag);
}

void GameEventManager::CallEvent(std::string_view key, bool isCover, EventArgs args) {
  if (GameEventManager* bus = Instance()) bus->CallGameEvent(key, isCover, std::move(args));
}

void GameEventManager::Clear() {
  if (GameEventManager* bus = Instance()) bus->ClearAll();
}

void GameEventManager::Awake() {
  // Set before the routine starts, so handlers reached from its passes find this bus through the
  // static entry points.
  instance = Platform::Engine::HandleOf(this);
  StartRoutine(Dispatch(), "Dispatch");
}

void GameEventManager::OnDestroy() {
  // Resets the handle just when it still names this bus. If bus A wakes, then B, destroying A
  // leaves the handle on B.
  if (instance.InstanceId() == GetInstanceID()) instance = nullptr;
}

std::shared_ptr<GameEventComponent> GameEventManager::Get(std::string_view tag) const {
  if (std::shared_ptr<GameEventComponent> group = listeners.Find(tag)) return group;
  return insertList.Find(tag);
}

void GameEventManager::AddGameEventComponent(std::shared_ptr<GameEventComponent> group) {
  if (group == nullptr) throw CommonLang::ArgumentNullException("group");
  if (listeners.Contains(group->Tag()))
    throw CommonLang::DuplicateKeyException("Has Same Tag Component! Tag : " + group->Tag());
  if (!insertList.Add(group)) throw CommonLang::DuplicateKeyException();
}

void GameEventManager::RemoveGameEventComponent(std::string_view tag) {
  tempRemoveTags.emplace_back(tag);
}

void GameEventManager::RegistGameEvent(std::string_view key, std::string_view tag, EventHandler e) {
  std::shared_ptr<GameEventComponent> group = Get(tag);
  if (group == nullptr) {
    group = std::make_shared<GameEventComponent>(std::string(tag));
    AddGameEventComponent(group);
  }
  group->RegistGameEvent(key, std::move(e));
}

void GameEventManager::UnRegistGameEvent(std::string_view key, std::string_view tag) {
  if (const std::shared_ptr<GameEventComponent> group = Get(tag)) group->UnRegistGameEvent(key);
}

void GameEventManager::UnRegistEventsByTag(std::string_view tag) {
  if (tag.empty()) return;
  const std::shared_ptr<GameEventComponent> group = Get(tag);
  if (group == nullptr || group->UnClear()) return;
  // Clearing silences the handlers at once, while the table entry stays until the next pass. A
  // pending group can be dropped this way too, because it joins before the tags are removed.
  group->Clear();
  tempRemoveTags.emplace_back(tag);
}

void GameEventManager::CallGameEvent(std::string_view key, bool isCover, EventArgs args) {
  if (isCover) {
    // Scans the waiting queue alone, so an event of the running batch is not taken back. With a1,
    // b1, a2 queued, covering with a3 leaves b1, a2, a3.
    for (auto it = insertEventList.begin(); it != insertEventList.end(); ++it) {
      if (it->key == key) {
        insertEventList.erase(it);
        break;
      }
    }
  }
  insertEventList.push_back(EventData{std::string(key), std::move(args)});
}

void GameEventManager::ClearAll() {
  GroupTable kept;
  // The survivors are gathered aside, as removing from the list being walked would invalidate the
  // loop. Pending groups and queued events are left alone.
  for (const std::shared_ptr<GameEventComponent>& group : listeners.Groups())
    if (group->UnClear()) kept.Add(group);
  listeners = std::move(kept);
}

void GameEventManager::DispatchEvents() {
  // A nested pass would swap eventList while DeliverBatch iterates over it.
  if (mDispatching) return;
  if (!insertList.Empty()) {
    for (const std::shared_ptr<GameEventComponent>& group : insertList.Groups())
      listeners.Add(group);
    insertList.Clear();
  }
  // Joining comes first: a group made and dropped within one interval
  // never receives.
  for (auto it = tempRemoveTags.rbegin(); it != tempRemoveTags.rend(); ++it) listeners.Remove(*it);
  tempRemoveTags.clear();
  // The batch is empty between passes, so the queue becomes it whole;
  // both keep their capacity.
  eventList.swap(insertEventList);
  if (eventList.empty()) return;
  DeliverBatch();
}

void GameEventManager::DeliverBatch() {
  // Ends the pass on every way out. The batch is dropped even after a
  // failure: delivering it again would repeat it to the groups already
  // served, and a failing event would fail every pass.
  struct PassEnd {
    GameEventManager& bus;
    ~PassEnd() {
      bus.eventList.clear();
      bus.mDispatching = false;
    }
  } end{*this};
  mDispatching = true;
  try {
    // The snapshot keeps the groups alive and their order fixed when a handler calls ClearAll,
    // which replaces the table. It is taken inside the try, so a failure here is logged like any
    // other.
    const auto snapshot = GameEventGroupList::AllocAutoRelease(listeners.Groups());
    for (const EventData& event : eventList)
      for (const std::shared_ptr<GameEventComponent>& group : *snapshot)
        group->InvokeGameEvent(event);
  } catch (...) {
    // Building or logging the text can throw as well; an error let out here would end the Dispatch
    // loop.
    try {
      Fun::LogErr(GameEventErrorText(std::current_exception()));
    } catch (...) {
      // Nothing left to tell it with.
    }
  }
}

Platform::Engine::Routine GameEventManager::Dispatch() {
  for (;;) {
    DispatchEvents();
    co_await wait;
  }
}

std::shared_ptr<GameEventComponent> GameEventManager::GroupTable::Find(std::string_view tag) const {
  const auto it = mByTag.find(tag);
  return it != mByTag.end() ? it->second : nullptr;
}

bool GameEventManager::GroupTable::Add(const std::shared_ptr<GameEventComponent>& group) {
  if (!mByTag.try_emplace(group->Tag(), group).second) return false;
  mOrder.push_back(group);
  return true;
}

void GameEventManager::GroupTable::Remove(std::string_view tag) {
  const auto it = mByTag.find(tag);
  if (it == mByTag.end()) return;
  // Must precede the map erase: `it->second` is passed by reference and dies with the map node.
  std::erase(mOrder, it->second);
  mByTag.erase(it);
}

void GameEventManager::GroupTable::Clear() {
  mByTag.clear();
  mOrder.clear();
}
