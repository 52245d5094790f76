#pragma once

// UIBarsPort: the bars that forms borrow from the main panel (the economy
// bar, the main bottom bar, the player-info bar). Closing every form sends
// them home. The main panel installs the real bars; until then the default
// has none, so nothing is sent anywhere.
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include "frame/ports/installed_port.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/transform.h"

class IUIBarsPort {
 public:
  virtual ~IUIBarsPort() = default;
  // Each bar's ResetParent, when the bar exists.
  virtual void ResetEconomyParent() {}
  virtual void ResetMainBottomParent() {}
  virtual void ResetPlayerInfoParent() {}
};

class UIBarsPort : public FramePorts::InstalledPort<IUIBarsPort> {};

// The bars' home nodes in the form manager: where the bottom bar
// (baseBottomTrans) and the player-info bar (baseInfoParent) go back to.
// Set by the script layer (as UIManager's "baseBottomTrans" and
// "baseInfoParent") when the main panel lays them out; empty until then.

class UIBarsHome {
 public:
  UIBarsHome() = delete;
  static inline Platform::Engine::Handle<Platform::Engine::Transform> baseBottomTrans;
  static inline Platform::Engine::Handle<Platform::Engine::Transform> baseInfoParent;
  static void Reset() noexcept {
    baseBottomTrans = nullptr;
    baseInfoParent = nullptr;
  }
};
