// Externs: ground height, screen to ground, and screen points in UI
// rectangles.

#include <optional>

#include "game_utils/externs.h"
#include "game_utils/ports/ui_manager_port.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/camera.h"
#include "platform/engine/physics.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_utility.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// The camera the UI is drawn with; none (an overlay canvas) until the UI
// manager sets one.
const Platform::Engine::Camera* ExternsUICamera() {
  return UIManagerPort::uiCamera.Get();
}

Vector3 ExternsLocalPoint(Platform::Engine::SceneObject& uiObject, const Vector2& screen,
                          const Platform::Engine::Camera* camera) {
  const Platform::Engine::RectTransform* rect = TransformHelper::RectTransform(&uiObject);
  const std::optional<Vector2> local =
      Platform::Engine::RectUtility::ScreenPointToLocalPointInRectangle(*rect, screen, camera);
  // A miss gives zeros, which a caller cannot tell from a true hit at the rectangle's local
  // origin.
  return local ? Vector3{local->x, local->y, 0} : Vector3{};
}

}  // namespace

void Externs::TerrainPos(Vector3& position) {
  // Covers 10 above to 10 below the given height: from y = 3 the ray runs from 13 down to -7.
  // Ground outside that span leaves the position as it was; x and z never change.
  const Platform::Engine::Ray down{{position.x, position.y + 10, position.z}, {0, -1, 0}};
  if (const auto hit = Platform::Engine::Physics::Raycast(down, 20, kGroundLayerMask))
    position.y = hit->point.y;
}

Externs::Vector3 Externs::TerrainPosByLua(Vector3 position) {
  TerrainPos(position);
  return position;
}

Externs::Vector3 Externs::ScreenToWorldY0(const Vector2& screenPos, const Camera& camera) {
  if (camera.IsDestroyed()) Platform::Engine::ThrowAbsentObject(camera.GetInstanceID());
  const Platform::Engine::Ray ray = camera.ScreenPointToRay({screenPos.x, screenPos.y, 0});
  if (const auto hit = Platform::Engine::Physics::Raycast(ray, 1000, kGroundLayerMask))
    return hit->point;
  // Depth 1 gives a second point on the line of sight, which with the camera's position fixes the
  // direction d.
  const Vector3 p = camera.ScreenToWorldPoint({screenPos.x, screenPos.y, 1});
  const Vector3 c = camera.GetTransform().GetPosition();
  const Vector3 d{p.x - c.x, p.y - c.y, p.z - c.z};
  Vector3 point = p;
  if (d.y != 0) {
    // Solves p.y - d.y × along = 0. With the camera at height 10 and p at 9, d.y is -1 and along
    // is -9, so the point moves nine more steps of d and lands at y = 0. A camera above zero that
    // looks upward gets a crossing behind it.
    const float along = p.y / d.y;
    point = {p.x - d.x * along, p.y - d.y * along, p.z - d.z * along};
  }
  // After a crossing the search starts from height 0, so only ground between -10 and 10 is found;
  // otherwise the point stays on y = 0.
  TerrainPos(point);
  return point;
}

Externs::Vector3 Externs::MouseScreenPointToLocalPoint(SceneObject& uiObject) {
  return MouseScreenPointToLocalPoint(uiObject, ExternsUICamera());
}

Externs::Vector3 Externs::MouseScreenPointToLocalPoint(SceneObject& uiObject,
                                                       const Camera* uiCamera) {
  const Vector3 mouse = Platform::Engine::Input::MousePosition();
  return ExternsLocalPoint(uiObject, {mouse.x, mouse.y}, uiCamera);
}

Externs::Vector3 Externs::GetScreenPointToLocalPoint(SceneObject& uiObject,
                                                     const SceneObject& target) {
  return GetScreenPointToLocalPoint(uiObject, target, ExternsUICamera());
}

Externs::Vector3 Externs::GetScreenPointToLocalPoint(SceneObject& uiObject,
                                                     const SceneObject& target,
                                                     const Camera* uiCamera) {
  if (target.IsDestroyed()) Platform::Engine::ThrowAbsentObject(target.GetInstanceID());
  // The same camera must serve this projection and the local conversion below, or the screen point
  // would be read through a different view than the one that produced it.
  const Vector2 screen = Platform::Engine::RectUtility::WorldToScreenPoint(
      uiCamera, target.GetTransform().GetPosition());
  return ExternsLocalPoint(uiObject, screen, uiCamera);
}
