/*
 * Supplies the default answers of the button port and the slot that holds an installed
 * replacement. The class is concrete, so it serves as its own fallback, and a subclass inherits
 * these defaults for whatever it leaves out.
 */
#include "game_utils/ports/scale_button_port.h"

#include <utility>

#include "game_utils/ports/ui_manager_port.h"
#include "platform/engine/component.h"

namespace {

std::shared_ptr<ScaleButtonPort>& ScaleButtonPortInstalled() {
  static std::shared_ptr<ScaleButtonPort> port;
  return port;
}

}  // namespace

const Platform::Engine::Camera* ScaleButtonPort::UICamera() {
  // Read anew on each call, so a camera set later is seen without reinstalling the port.
  return UIManagerPort::uiCamera.Get();
}

Platform::Engine::Handle<Platform::Engine::Behaviour> ScaleButtonPort::FindStyleHelper(
    Platform::Engine::SceneObject& /*object*/) {
  return nullptr;
}

void ScaleButtonPort::SetButtonImageGray(Platform::Engine::Behaviour& /*styleHelper*/,
                                         bool /*isGray*/, Platform::Engine::Image* /*btnImg*/) {}

void ScaleButtonPort::Install(std::shared_ptr<ScaleButtonPort> port) {
  ScaleButtonPortInstalled() = std::move(port);
}

ScaleButtonPort& ScaleButtonPort::Current() {
  static ScaleButtonPort fallback;
  ScaleButtonPort* installed = ScaleButtonPortInstalled().get();
  return installed != nullptr ? *installed : fallback;
}
