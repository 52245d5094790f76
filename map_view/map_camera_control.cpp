/*
 * Moves the shared map camera with tweens and measures how far it is from a target position or
 * size. An accepted move stores its hooks in the public handler fields, and the tween calls
 * whatever those fields hold at that moment. The two flags are checked before anything is changed,
 * so a refused or swallowed move leaves the hooks of the current one in place.
 */
#include "map_view/map_camera_control.h"

#include <algorithm>
#include <utility>

#include "map/frame/map_main.h"
#include "platform/engine/camera.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/transform.h"

MapCameraControl::~MapCameraControl() {
  // The tween callbacks capture `this`, so a tween outliving this object would call into freed
  // memory.
  for (const Platform::Engine::TweenHandle& tween : cameraPlaySequence) tween->Kill();
}

float MapCameraControl::DistanceWithCameraPos(float x, float y) const {
  const Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return 0;
  const Platform::Engine::Vector3 pos = camera->GetTransform().GetPosition();
  // The z difference is set to 0, so only the map plane counts: a camera at (3, 4, -10) is 5 away
  // from (0, 0).
  return Platform::Engine::Magnitude(Platform::Engine::Vector3{x - pos.x, y - pos.y, 0});
}

float MapCameraControl::DistanceWithCameraSize(float size) const {
  const Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  return size - (camera != nullptr ? camera->GetOrthographicSize() : 0.0f);
}

bool MapCameraControl::PlayCameraMoveTo(const MapViewObjectHandle& /*mapObject*/, float x, float y,
                                        float time, Ease ease, Handler updateAct, Handler finishAct,
                                        bool /*onlyOne*/) {
  if (MoveOnlyOnePlaying) return false;
  // The handlers passed to a swallowed call are dropped and never run, although the result is
  // true.
  if (PlayingMove) return true;
  Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return false;
  CameraMoveUpdateHandler = std::move(updateAct);
  CameraMoveCompletedHandler = std::move(finishAct);
  const Platform::Engine::Handle<Platform::Engine::Transform> node =
      Platform::Engine::HandleOf(&camera->GetTransform());
  // Getter and setter hold a handle instead of a pointer, so a step after the camera is destroyed
  // writes nothing.
  Platform::Engine::TweenHandle tween = Platform::Engine::Tweens::To(
      [node] { return node ? node->GetPosition() : Platform::Engine::Vector3{}; },
      [node](Platform::Engine::Vector3 value) {
        if (Platform::Engine::Transform* t = node.Get()) t->SetPosition(value);
      },
      Platform::Engine::Vector3{x, y, 0}, time);
  tween->SetEase(ease).SetTarget(Platform::Engine::HandleOf(camera));
  tween->OnUpdate([this] {
    if (CameraMoveUpdateHandler) CameraMoveUpdateHandler();
  });
  tween->OnComplete([this] {
    if (CameraMoveCompletedHandler) CameraMoveCompletedHandler();
  });
  // Ended tweens are dropped here, before the new one joins, which keeps the list from growing
  // with each move.
  std::erase_if(cameraPlaySequence,
                [](const Platform::Engine::TweenHandle& joined) { return !joined->IsActive(); });
  cameraPlaySequence.push_back(std::move(tween));
  PlayingMove = true;
  return true;
}

void MapCameraControl::PlayCameraScaleTo(const MapViewObjectHandle& /*mapObject*/, float /*size*/,
                                         float /*time*/, Ease /*ease*/, Handler /*updateAct*/,
                                         Handler /*finishAct*/) {}
