/*
 * Passes red-dot requests from a queue to the start hook and spreads the answers over the
 * registered listeners. AddDotStartTask fills the queue, the routine started by OnInit empties it
 * through HandOverRequests, and OnTrigger brings an answer back in. mWalks is told of changes to
 * the listener table, because OnTrigger works from a stored snapshot for each dot type.
 */
#include "frame/game_red_dot_module.h"

#include <algorithm>
#include <utility>

#include "base/lang/exceptions.h"
#include "frame/game_app.h"
#include "frame/game_module_mgr.h"

void GameRedDotModule::RegistHandler(RedDotStartHandler startHandler) {
  redDotStartHandler = std::move(startHandler);
}

void GameRedDotModule::RegistRedDotListener(const std::string& key, IRedDotListener* listener) {
  if (const auto held = allListeners.find(key); held != allListeners.end()) {
    // Copied out first, because the erase invalidates `held`.
    IRedDotListener* previous = held->second;
    allListeners.erase(held);
    mWalks.Changed();  // before the cancel, which may trigger
    // The cancelled listener removes its key itself; it is gone already.
    if (previous != nullptr) previous->Canceled();
  }
  if (listener != nullptr) allListeners[key] = listener;
  mWalks.Changed();
}

void GameRedDotModule::RemoveRedDotListener(const std::string& key) {
  if (allListeners.erase(key) != 0) mWalks.Changed();
}

void GameRedDotModule::ForgetListener(const IRedDotListener* listener) {
  if (std::erase_if(allListeners, [listener](const auto& entry) { return entry.second == listener; }) != 0)
    mWalks.Changed();
  mWalks.Forget(listener);
}

bool GameRedDotModule::HasListener(const std::string& key) const {
  return allListeners.contains(key);
}

void GameRedDotModule::AddDotStartTask(int32_t dotType) {
  // A type is turned away while it waits; once handed over it can be queued again.
  if (std::find(allStartDotTask.begin(), allStartDotTask.end(), dotType) == allStartDotTask.end())
    allStartDotTask.push_back(dotType);
}

void GameRedDotModule::OnTrigger(int32_t dotType, bool dotEnabled) {
  bool anyDead = false;
  const IRedDotListener::AnswerHold hold;
  mWalks.Run(
      mDotWalks[dotType],
      [this, dotType](std::vector<IRedDotListener*>& snapshot) {
        for (const auto& [key, listener] : allListeners)
          if (listener != nullptr && listener->Listens(dotType)) snapshot.push_back(listener);
      },
      [&](const std::vector<IRedDotListener*>& listeners) {
        GameFrame::EachListener(listeners, [&](IRedDotListener* listener) {
          // `|=` does not short-circuit, so the listeners after a destroyed one still hear the
          // answer.
          anyDead |= listener->Hear(dotType, dotEnabled);
        });
      });
  // The table is searched again for destroyed listeners only when the walk met one, and after it,
  // so the walk itself erases nothing.
  if (anyDead &&
      std::erase_if(allListeners, [](const auto& e) { return e.second != nullptr && e.second->ListenerDestroy(); }) != 0)
    mWalks.Changed();
}

void GameRedDotModule::OnInit() {
  enable = true;
  GameModuleMgr* mgr = GameModuleMgr::Instance();
  if (mgr == nullptr)
    throw CommonLang::NullReferenceException("No GameModuleMgr exists to run the red-dot routine.");
  mgr->StartModuleCoroutine(StartDotRoutine());
}

void GameRedDotModule::OnDestroy() {
  // Listeners are dropped without a Canceled call. The class-wide start hook stays installed.
  allListeners.clear();
  mWalks.Changed();
  allStartDotTask.clear();
}

void GameRedDotModule::HandOverRequests() {
  while (!allStartDotTask.empty()) {
    // Removed before the hook runs, so a hook that queues the same type again gets a new entry,
    // handled in this same loop.
    const int32_t dotType = allStartDotTask.front();
    allStartDotTask.erase(allStartDotTask.begin());
    // Copied: the hook may install another while it runs.
    if (const RedDotStartHandler hook = redDotStartHandler) hook(dotType);
  }
}

Platform::Engine::Routine GameRedDotModule::StartDotRoutine() {
  // Owned modules are watched weakly, so a module dropped before the
  // manager ends its routine instead of being reached after it is gone.
  const std::weak_ptr<GameRedDotModule> owned = weak_from_this();
  // False when no shared_ptr owns the module; `self` is then used unchecked and the module must
  // outlive the routine.
  const bool shared = !owned.expired();
  GameRedDotModule* self = this;
  const Platform::Engine::WaitSeconds wait(waitTime);
  while (true) {
    std::shared_ptr<GameRedDotModule> keep;
    if (shared) {
      keep = owned.lock();
      if (keep == nullptr) co_return;
    }
    if (GameApp::InGame.load()) self->HandOverRequests();
    // Released before the wait: a reference held across it would keep the module alive, and the
    // lock above could not fail.
    keep.reset();
    co_await wait;
  }
}
