/*
 * Converts screen, UI, map and battle positions into local positions of the bottom UI layer. Every
 * conversion first gets a screen point, from the UI, map or battle camera or straight from the
 * caller, and then ends in ScreenPosToUILocalPos. Cameras and layer are read from the ports on
 * each call, so nothing is cached between calls.
 */
#include "game_utils/position_tools.h"

#include <optional>
#include <string>

#include "base/lang/exceptions.h"
#include "game_utils/ports/camera_ports.h"
#include "game_utils/ports/ui_manager_port.h"
#include "platform/engine/camera.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/rect_utility.h"

namespace {

using Platform::Engine::Camera;
using Platform::Engine::Handle;

// `what` only completes the error text: "map" gives "PositionTools: the map camera is missing".
// This runs before the layer check, so with both absent the exception names the camera.
const Camera& PositionToolsCamera(const Handle<Camera>& camera, const char* what) {
  const Camera* live = camera.Get();
  if (live == nullptr)
    throw CommonLang::NullReferenceException(std::string("PositionTools: the ") + what +
                                             " camera is missing");
  return *live;
}

PositionTools::Vector2 PositionToolsProjected(const Camera& camera,
                                              const PositionTools::Vector3& world) {
  const PositionTools::Vector3 screen = camera.WorldToScreenPoint(world);
  return PositionTools::ScreenPosToUILocalPos(screen);
}

}  // namespace

PositionTools::Vector2 PositionTools::ScreenPosToUILocalPos(const Vector3& screenPos) {
  const Platform::Engine::RectTransform* layer = UIManagerPort::BottomLayer.Get();
  if (layer == nullptr)
    throw CommonLang::NullReferenceException("PositionTools: the bottom UI layer is missing");
  const std::optional<Vector2> local =
      Platform::Engine::RectUtility::ScreenPointToLocalPointInRectangle(
          *layer, {screenPos.x, screenPos.y}, UIManagerPort::uiCamera.Get());
  // (0, 0) is also a valid local position, so a caller cannot tell a miss from a hit on the
  // layer's origin.
  return local.value_or(Vector2{0, 0});
}

PositionTools::Vector2 PositionTools::UITransformToUILocalPos(const Transform& transform) {
  // The UI camera is passed on even when null, unlike the map and battle cameras, because an
  // overlay UI has none.
  const Vector2 screen = Platform::Engine::RectUtility::WorldToScreenPoint(
      UIManagerPort::uiCamera.Get(), transform.GetPosition());
  return ScreenPosToUILocalPos({screen.x, screen.y, 0});
}

PositionTools::Vector2 PositionTools::MapWorldPosToUILocalPos(float wx, float wy, float wz) {
  return PositionToolsProjected(PositionToolsCamera(MapCameraPort::MapCamera, "map"), {wx, wy, wz});
}

PositionTools::Vector2 PositionTools::MapUITransformToUILocalPos(const Transform& transform) {
  return PositionToolsProjected(PositionToolsCamera(MapCameraPort::MapCamera, "map"),
                                transform.GetPosition());
}

PositionTools::Vector2 PositionTools::MapTransformToUILocalPos(const Transform& transform,
                                                               float transPaddingX,
                                                               float transPaddingY,
                                                               float transPaddingZ) {
  using Platform::Engine::operator+;
  // The padding is added in world space before projecting, so its size on screen depends on the
  // camera. An object at (10, 0, 5) with padding (0, 2, 0) is projected from (10, 2, 5).
  return PositionToolsProjected(
      PositionToolsCamera(MapCameraPort::MapCamera, "map"),
      transform.GetPosition() + Vector3{transPaddingX, transPaddingY, transPaddingZ});
}

PositionTools::Vector2 PositionTools::BattleUITransformToUILocalPos(const Transform& transform) {
  return PositionToolsProjected(PositionToolsCamera(BattleCameraPort::BattleCamera, "battle"),
                                transform.GetPosition());
}
