#pragma once

// ScaleButtonPort: what a ScaleButton needs of the UI framework, which
// sits above the utilities: clearing the form manager's "a form is
// opening" flag on a release, the camera that draws the UI, and the style
// component that grays a common button's background. The UI framework
// installs its own when it registers its button types.
//
// Without one installed: a release clears nothing (there is no form
// manager), the UI camera is UIManagerPort::uiCamera, and no object has a
// style component, so a button grays its images itself.
//
// Threading: main thread only, like the buttons.

#include <memory>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Behaviour;
class Camera;
class Image;
class SceneObject;
}  // namespace Platform::Engine

class ScaleButtonPort {
 public:
  virtual ~ScaleButtonPort() = default;

  // Clears the form manager's opening flag.
  virtual void ClearOnOpening() {}
  // The UI camera; null while there is none.
  virtual const Platform::Engine::Camera* UICamera();
  // The style component on `object`; empty for none.
  virtual Platform::Engine::Handle<Platform::Engine::Behaviour> FindStyleHelper(
      Platform::Engine::SceneObject& object);
  // Grays (`isGray`) or restores the background `btnImg` through
  // `styleHelper`, a component FindStyleHelper gave.
  virtual void SetButtonImageGray(Platform::Engine::Behaviour& styleHelper, bool isGray,
                                  Platform::Engine::Image* btnImg);

  // Makes `port` the current one; null goes back to the default.
  static void Install(std::shared_ptr<ScaleButtonPort> port);
  // The installed port, else the default; never null.
  static ScaleButtonPort& Current();
};
