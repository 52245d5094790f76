/*
 * Connects scale buttons to the UI framework by forwarding each port call to UIManager or to the
 * button's ButtonStyleHelper. The style helper leaves here as a plain Behaviour handle and comes
 * back to SetButtonImageGray, which casts it down again.
 */
#include "ui/widgets/scale_button_ui_port.h"

#include "platform/engine/camera.h"
#include "platform/engine/scene_object.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/button_style_helper.h"

void ScaleButtonUiPort::ClearOnOpening() {
  UIManager::OnOpening = false;
}

const Platform::Engine::Camera* ScaleButtonUiPort::UICamera() {
  // Existing, not Instance: asking for the camera must not make a manager.
  const UIManager* manager = UIManager::Existing();
  return manager != nullptr ? manager->UICamera().Get() : nullptr;
}

Platform::Engine::Handle<Platform::Engine::Behaviour> ScaleButtonUiPort::FindStyleHelper(
    Platform::Engine::SceneObject& object) {
  return Platform::Engine::HandleCast<Platform::Engine::Behaviour>(object.GetComponent<ButtonStyleHelper>());
}

void ScaleButtonUiPort::SetButtonImageGray(Platform::Engine::Behaviour& styleHelper, bool isGray,
                                           Platform::Engine::Image* btnImg) {
  // A behaviour of another type fails the cast and is ignored.
  if (auto* helper = dynamic_cast<ButtonStyleHelper*>(&styleHelper)) helper->SetButtonImageGray(isGray, btnImg);
}
