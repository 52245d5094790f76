#pragma once

// GameRedDotModule: the red-dot module (type RedDot). It carries the dot
// requests of the UI to the script layer and the script layer's answers
// back to the listeners. Requests queue, each dot type once, and are
// handed to the start hook (RegistHandler) one at a time from the head by
// the module's routine: a step runs when OnInit starts it and then every
// waitTime seconds, on the module manager's component, and hands requests
// over only while GameApp::InGame is set. A request taken while no hook is
// installed is dropped.
//
// Listeners are kept one per key. OnTrigger passes an answer to every
// listener that listens for its dot type and receives triggers and drops,
// after the walk, those that were destroyed. A listener registered or
// removed, or taking a dot type on, while OnTrigger walks the table takes
// effect at the next walk; one that lets its types go meanwhile hears no
// more of them.
//
// Threading: main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/game_module.h"
#include "frame/listener_walks_internal.h"
#include "platform/engine/routine.h"

// Aligned to a cache line, so a listener's vtable pointer and the state
// a walk reads right after it share one.
class alignas(64) IRedDotListener {
 public:
  virtual ~IRedDotListener() = default;
  virtual std::string Key() const = 0;
  virtual bool ListenerEnabled() const = 0;
  virtual bool ListenerDestroy() const = 0;
  virtual void OnTrigger(int32_t dotType, bool enabled) = 0;
  virtual void Canceled() = 0;
  // One answer in one call: OnTrigger when enabled; true when the listener
  // reads as destroyed.
  virtual bool Answer(int32_t dotType, bool enabled) {
    const bool destroyed = ListenerDestroy();
    if (ListenerEnabled()) OnTrigger(dotType, enabled);
    return destroyed;
  }
  // Whether answers for `dotType` may concern the listener: a walk passes
  // the others by. A listener whose answer is false for a type it took
  // on later says so with GameRedDotModule::DotTypesChanged.
  virtual bool Listens(int32_t /*dotType*/) const { return true; }

 protected:
  // A listener with mAnswersInPlace answers from this state: destroyed
  // when mListenerDestroyed is set, calling mOnAnswer for the listed dot
  // types. Type t (0 to 63) listed: bit t set; other types are looked up
  // in mDotTypes, which lists them all.
  bool ShowsInPlace(int32_t dotType) const noexcept {
    if (dotType >= 0 && dotType < 64) return (mSmallDotTypes >> dotType & 1u) != 0;
    return std::find(mDotTypes.begin(), mDotTypes.end(), dotType) != mDotTypes.end();
  }

  // What a walk reads lies beside the vtable pointer, in its line.
  bool mAnswersInPlace = false;
  bool mListenerDestroyed = false;
  uint64_t mSmallDotTypes = 0;
  GameFrame::InPlaceHandler<int32_t, bool> mOnAnswer;
  std::vector<int32_t> mDotTypes;

 private:
  friend class GameRedDotModule;
  using AnswerHold = GameFrame::InPlaceHandler<int32_t, bool>::Hold;

  // A walk's call, under an AnswerHold: Answer, or, for a listener that
  // answers in place, the same read from the state above with no virtual
  // call and no write.
  bool Hear(int32_t dotType, bool enabled) {
    if (!mAnswersInPlace) return Answer(dotType, enabled);
    const bool destroyed = mListenerDestroyed;
    if (ShowsInPlace(dotType)) mOnAnswer.CallHeld(dotType, enabled);
    return destroyed;
  }
};

class GameRedDotModule : public IGameModule, public std::enable_shared_from_this<GameRedDotModule> {
 public:
  using RedDotStartHandler = std::function<void(int32_t)>;
  using OnRedDotEnableHandler = std::function<void(int32_t, bool)>;

  static constexpr float waitTime = 0.5f;

  // Installs the script layer's start hook, class-wide (empty: none).
  static void RegistHandler(RedDotStartHandler startHandler);
  static const RedDotStartHandler& StartHandler() noexcept { return redDotStartHandler; }

  // Cancels and replaces the listener of `key`, the same one included.
  // The module holds the listener weakly; its owner keeps it alive.
  void RegistRedDotListener(const std::string& key, IRedDotListener* listener);
  void RemoveRedDotListener(const std::string& key);
  // Drops every entry of `listener`, whatever its key: for a listener that
  // is going away while still in the table.
  void ForgetListener(const IRedDotListener* listener);
  bool HasListener(const std::string& key) const;
  // A listener's answer of Listens changed: the walks pick their listeners
  // again.
  void DotTypesChanged() noexcept { mWalks.Changed(); }
  size_t ListenerCount() const noexcept { return allListeners.size(); }

  // Queues a check of `dotType` unless it is waiting already.
  void AddDotStartTask(int32_t dotType);
  const std::vector<int32_t>& PendingDotTypes() const noexcept { return allStartDotTask; }

  // The script layer's answer for `dotType`.
  void OnTrigger(int32_t dotType, bool dotEnabled);

  // --- IGameModule ---
  GameModuleTypeEnum ModuleType() const override { return GameModuleTypeEnum::RedDot; }
  // Turns the module on and starts its routine on the module manager
  // (throws CommonLang::NullReferenceException when there is none).
  void OnInit() override;
  bool Enable() const override { return enable; }
  void Enable(bool value) override { enable = value; }
  // Forgets the listeners and the queued dot types.
  void OnDestroy() override;
  void ConfigLoadSuccess() override {}
  void OnEnterGameSuccess() override {}
  void OnStartOuterGame(bool /*toLogin*/) override {}

 private:
  Platform::Engine::Routine StartDotRoutine();
  // Hands every queued request over; the caller checks InGame.
  void HandOverRequests();

  static inline RedDotStartHandler redDotStartHandler;

  bool enable = false;
  std::map<std::string, IRedDotListener*> allListeners;
  std::vector<int32_t> allStartDotTask;
  // Told of every change of allListeners and of the listeners' types.
  GameFrame::ListenerWalks<IRedDotListener> mWalks;
  // Each dot type's listeners as its last walk took them (never erased:
  // a walk under way holds its dot type's).
  std::unordered_map<int32_t, GameFrame::ListenerWalks<IRedDotListener>::Spare> mDotWalks;
};
