#pragma once

// EmbattleRendererPort: the battle line-up renderer (BattleEmbattleRenderer)
// that the form manager puts on its loaded renderer object and shows or
// hides. The battle flow installs the real one; until then the default
// adds the component only when a type of that name is registered, and
// showing or hiding does nothing (no script to call).
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include "frame/ports/installed_port.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"

class IEmbattleRendererPort {
 public:
  virtual ~IEmbattleRendererPort() = default;
  // Adds the renderer component to `renderer`; empty when it cannot.
  virtual Platform::Engine::Handle<Platform::Engine::Component> AddRenderer(Platform::Engine::SceneObject& renderer) {
    return renderer.AddComponent("BattleEmbattleRenderer");
  }
  // BattleEmbattleRenderer::Show / Hide; `renderer` may be null.
  virtual void Show(Platform::Engine::Component* /*renderer*/) {}
  virtual void Hide(Platform::Engine::Component* /*renderer*/) {}
};

class EmbattleRendererPort : public FramePorts::InstalledPort<IEmbattleRendererPort> {};
