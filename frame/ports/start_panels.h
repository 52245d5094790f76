#pragma once

// StartPanels: the presentation layer's start-up panels that the consent
// gate opens. The presentation layer installs its panels; until then no
// panel is shown: the consent panel is not made (so no answer comes) and
// the splash panel, which would start the version update, does nothing.
//
// Threading: main thread only.

#include <functional>
#include <memory>

#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"

class IStartPanels {
 public:
  virtual ~IStartPanels() = default;
  // Opens the consent panel on the top UI layer; it later calls
  // `onAgreePermission` once with the player's choice. Returns the panel's
  // object, empty when none was made.
  virtual Platform::Engine::Handle<Platform::Engine::SceneObject> ShowPanelPermission(
      std::function<void(bool agree)> onAgreePermission) = 0;
  // Opens the splash panel (it starts the version and bundle update).
  virtual void ShowPanelSharp() = 0;
};

// The installed panels.
IStartPanels& StartPanels();
// Installs `panels` (null: the default); returns the panels they replace.
std::shared_ptr<IStartPanels> SetStartPanels(std::shared_ptr<IStartPanels> panels);
