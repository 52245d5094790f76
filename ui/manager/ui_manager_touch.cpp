// Touch feedback: "OnMouseDown" / "OnMouseUp" for every touch and the
// click effect at each press.

#include <cmath>
#include <string>

#include "config/config_main.h"
#include "config/constant_config.h"
#include "frame/game_event_manager.h"
#include "game_utils/fun.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "resources/particle_effect.h"
#include "resources/particle_effect_pool.h"
#include "ui/manager/ui_manager.h"

void UIManager::UpdateTouches() {
  using Platform::Engine::Input;
  using Platform::Engine::TouchPhase;
  for (int32_t i = 0; i < Input::TouchCount(); ++i) {
    const Platform::Engine::Touch touch = Input::GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Began:
        // During a drag a further finger's press is dropped: no effect, no event, and
        // lastPressPosition keeps the point the drag is measured from.
        if (isDragging) break;
        lastPressPosition = {touch.position.x, touch.position.y, 0};
        LoadUIClickEffect(lastPressPosition);
        // Replacing a queued event: listeners hear one press per delivery.
        GameEventManager::CallEvent("OnMouseDown", true, nullptr);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // The end of any finger's touch ends the drag, since the flag is shared by all touches.
        // "OnMouseUp" is sent after a drag as well as after a plain press.
        isDragging = false;
        GameEventManager::CallEvent("OnMouseUp", true, nullptr);
        break;
      case TouchPhase::Moved: {
        const float dx = touch.position.x - lastPressPosition.x;
        const float dy = touch.position.y - lastPressPosition.y;
        // Straight-line distance from the last press: dx = 3 and dy = 4 give 5, a drag only if
        // kDragDistance is below 5. Once set, the flag stays on even if the finger moves back.
        if (std::sqrt(dx * dx + dy * dy) > kDragDistance) isDragging = true;
        break;
      }
      default:
        break;
    }
  }
}

void UIManager::LoadUIClickEffect(Vector3 screenPoint) {
  // The effect's name comes from the constant table, so presses before the config is loaded show
  // nothing.
  if (!ConfigMain::ready || ConfigMain::constant == nullptr) return;
  Tools::Pool::ParticleEffectPool& pool = Tools::Pool::ParticleEffectPool::Instance();
  // The last effect goes back to the pool before a new one is fetched, so at most one click effect
  // is held at a time.
  if (Tools::Pool::ParticleEffect* previous = clickUIEffect.Get()) {
    previous->Dispose();
    pool.Put(clickUIEffect);
  }
  // Cleared before the fetch: if the pool yields nothing, the early return must not leave a handle
  // to an effect already given back.
  clickUIEffect = nullptr;
  const std::string name = ConfigMain::constant->ClickScreenVFX.str();
  const Platform::Engine::Handle<Tools::Pool::ParticleEffect> effect =
      pool.Get(name, TopLayer().Get(), nullptr, Fun::GetSpritePath(name), true);
  if (!effect) return;
  clickUIEffect = effect;
  Platform::Engine::Transform& placed = effect->GetTransform();
  effect->GetSceneObject().SetActive(true);
  const Platform::Engine::Camera* camera = uiCamera.Get();
  const Vector3 screen{screenPoint.x, screenPoint.y, 0};
  // Without a UI camera the screen point itself serves as the world position.
  placed.SetPosition(camera != nullptr ? camera->ScreenToWorldPoint(screen) : screen);
  Vector3 local = placed.GetLocalPosition();
  // The world point carries a depth that comes from the camera. Zeroing the local z puts the
  // effect in the plane of its parent, the top layer.
  local.z = 0;
  placed.SetLocalPosition(local);
  effect->Play({}, true);
}
