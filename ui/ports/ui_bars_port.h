#pragma once

// UIBarsPort: the bars that forms borrow from the main panel (the economy
// bar, the main bottom bar, the player-info bar). Closing every form sends
// them home. The main panel installs the real bars; until then the default
// has none, so nothing is sent anywhere.
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include "frame/ports/installed_port.h"

class IUIBarsPort {
 public:
  virtual ~IUIBarsPort() = default;
  // Each bar's ResetParent, when the bar exists.
  virtual void ResetEconomyParent() {}
  virtual void ResetMainBottomParent() {}
  virtual void ResetPlayerInfoParent() {}
};

class UIBarsPort : public FramePorts::InstalledPort<IUIBarsPort> {};
