#pragma once

// UIRedDotListenerComp: the red-dot listener on a UI object. It lists the
// dot types it shows, asks the red-dot module to check them (StartCheck)
// and runs its script callback for answers of a listed type. Cancelled
// (its key taken by another listener) it forgets its dot types and its
// key; destroyed it does the same, removing its key only when it was not
// cancelled, so a listener that took the key over stays registered. A
// callback may replace itself, or destroy its object, while it runs.
//
// The module is the one of GameModuleMgr::Instance(); without a manager or
// module, registering and checking do nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "frame/game_red_dot_module.h"
#include "frame/listener_walks_internal.h"
#include "platform/engine/component.h"

namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
}  // namespace Platform::Engine

class UIRedDotListenerComp : public Platform::Engine::Behaviour, public IRedDotListener {
 public:
  UIRedDotListenerComp() { mAnswersInPlace = true; }
  ~UIRedDotListenerComp() override;

  // Registers the component as "UIRedDotListenerComp"
  // ("Game.UIRedDotListenerComp").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The object's listener (added when it has none), registered under
  // `key`. Throws CommonLang::ArgumentNullException for a null object.
  static UIRedDotListenerComp* AddRedDotListenerComp(Platform::Engine::SceneObject* object,
                                                     const std::string& key);

  void RegistRedDot(int32_t dotType);
  // Replaces any earlier callback; empty: none.
  void RegistOnRedDotEnableHandler(GameRedDotModule::OnRedDotEnableHandler handler);
  // Queues a check of every listed dot type, in order.
  void StartCheck();
  const std::vector<int32_t>& DotTypes() const noexcept { return mDotTypes; }
  bool IsDestroy() const noexcept { return mListenerDestroyed; }

  // --- IRedDotListener ---
  std::string Key() const override { return key; }
  bool ListenerEnabled() const override { return true; }
  bool ListenerDestroy() const override { return mListenerDestroyed; }
  void OnTrigger(int32_t dotType, bool enabled) override;
  void Canceled() override;
  bool Answer(int32_t dotType, bool enabled) final {
    const bool destroyed = mListenerDestroyed;
    if (ShowsInPlace(dotType)) mOnAnswer(dotType, enabled);
    return destroyed;
  }
  bool Listens(int32_t dotType) const final { return ShowsInPlace(dotType); }

 protected:
  void OnDestroy() override;

 private:
  void ForgetDotTypes() noexcept;

  bool isCanceled = false;
  std::string key;
};
