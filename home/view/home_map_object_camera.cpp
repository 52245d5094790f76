// The home map view's camera moves: to a cell, to a building (choosing
// it), the close-up of a building's function details, following a unit,
// and the merchant ship's move.

#include <memory>

#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/player_home.h"
#include "home/view/home_map_object.h"
#include "home/view/home_work_unit_obj.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/map_basic_layer.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"

using Platform::Engine::Ease;
using Platform::Engine::HandleOf;
using Platform::Engine::Tweens;
using Platform::Engine::Vector3;

namespace {

// The engine's vector equality, the target's z taken as 0.
bool HmcCameraStandsAt(const Platform::Engine::Camera& camera, float x, float y) {
  // z counts towards the distance too, so a camera at the right x and y with a z other than 0 does
  // not match. The limit applies to the squared distance: 1e-10 corresponds to about 0.00001
  // units.
  const Vector3 at = camera.GetTransform().GetPosition();
  const float dx = at.x - x;
  const float dy = at.y - y;
  return dx * dx + dy * dy + at.z * at.z < 1e-10f;
}

}  // namespace

void HomeMapObject::OnFocusGrid(int32_t col, int32_t row) {
  // Without a player map the request is dropped. No callback is passed, so nothing follows the
  // move.
  if (playerHomeMap != nullptr) playerHomeMap->BaseCameraMoveTo(col, row, nullptr);
}

void HomeMapObject::CameraMoveToBuilding(int64_t buildingUid, bool isSelect) {
  HomeBuildingObj* view = GetHomeBuildingObj(buildingUid);
  // Everything the move needs is checked before the camera is unbound, so a failed call leaves a
  // running follow as it was.
  if (view == nullptr || view->GetHomeBuildingDE() == nullptr || playerHomeMap == nullptr) return;
  const BuildingLocationComp* location = view->GetHomeBuildingDE()->Location();
  if (location == nullptr) return;
  // An empty handle ends any follow first; a camera still bound to a unit would compete with the
  // move.
  playerHomeMap->BaseCameraBindObject({});
  const Platform::Engine::Vector2 centre = location->CenterPos();
  // The move can outlast this view, so the callback keeps a handle and looks the view up again
  // instead of capturing this.
  const Platform::Engine::Handle<HomeMapObject> self = HandleOf(this);
  // The choice comes with the touch and choice handling; here the camera
  // only settles on the building.
  const auto settle = [self, isSelect](bool throughLayer) {
    HomeMapObject* map = self.Get();
    if (map == nullptr) return;
    if (isSelect) map->HideMapEffectBuildingSelect();
    if (throughLayer) {
      // After a real move the zoom is reset through the map layer; when the camera did not have to
      // move, it goes through the player map.
      if (::MapBasicLayer* layer = map->MapBasicLayer()) layer->ScaleToNormal(true, 0);
    } else if (map->playerHomeMap != nullptr) {
      map->playerHomeMap->BaseCameraScaleToNormal(true, 0);
    }
  };
  const Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  // A camera already on the spot settles at once, without starting a move of no length.
  if (camera != nullptr && HmcCameraStandsAt(*camera, centre.x, centre.y)) {
    settle(false);
    return;
  }
  playerHomeMap->BaseCameraMoveTo(centre.x, centre.y, [settle] { settle(true); });
}

void HomeMapObject::CameraMoveToFuncDetails(int64_t buildingUid) {
  HomeConstructionComp* construction = playerHome != nullptr ? playerHome->Constrcution() : nullptr;
  const auto building = construction != nullptr ? construction->Get(buildingUid) : nullptr;
  Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  if (building == nullptr || building->Location() == nullptr || camera == nullptr) return;
  const ::MapBasicData* data = playerHome->GetMapBasicData().get();
  // Without map data the tile height is 0, so the offset vanishes and the camera aims at the
  // building's centre.
  const float tileH = data != nullptr ? data->viewTiledH : 0;
  const Platform::Engine::Vector2 centre = building->Location()->CenterPos();
  // The target lies below the centre by a number of tile heights, which leaves the building above
  // the middle of the screen.
  const Vector3 target{centre.x, centre.y - kFuncDetailsOffsetTiles * tileH, 0};
  Platform::Engine::Transform& trans = camera->GetTransform();
  if (!HmcCameraStandsAt(*camera, target.x, target.y))
    Tweens::To([&trans] { return trans.GetPosition(); }, [&trans](Vector3 v) { trans.SetPosition(v); }, target,
               kFuncDetailsTime)
        ->SetEase(Ease::Linear)
        .SetTarget(HandleOf(&trans));
  // Position and zoom are tweened separately over the same time, and either is skipped when it
  // already has its final value. The old size is stored before the tween starts overwriting it.
  if (camera->GetOrthographicSize() != kFuncDetailsOrthoSize) {
    cameraOrthoSize = camera->GetOrthographicSize();
    Tweens::To([camera] { return camera->GetOrthographicSize(); },
               [camera](float size) { camera->SetOrthographicSize(size); }, kFuncDetailsOrthoSize, kFuncDetailsTime)
        ->SetEase(Ease::Linear)
        .SetTarget(HandleOf(camera));
  }
}

void HomeMapObject::BindCameraFollowUnit(int64_t unitUid) {
  ::MapBasicLayer* layer = MapBasicLayer();
  if (layer == nullptr) return;
  // Any earlier follow ends first, including when the new uid has no view, so a failed call leaves
  // the camera unbound.
  layer->SetBindObject({});
  if (unitUid == kStopFollowUid) return;
  // Buildings are looked up before work units, so a uid known to both follows the building.
  Platform::Engine::Behaviour* view = GetHomeBuildingObj(unitUid);
  if (view == nullptr) view = GetWorkUnitObj(unitUid);
  if (view == nullptr) return;
  const ObjectHandle object = HandleOf(&view->GetSceneObject());
  const Vector3 at = view->GetTransform().GetPosition();
  const Platform::Engine::Handle<::MapBasicLayer> follow = HandleOf(layer);
  // The tween heads for where the view stood at the call. Binding is left to the callback, so that
  // following does not pull at the camera during the approach.
  layer->MoveCameraByTween(
      at.x, at.y, kFollowMoveTime,
      [follow, object] {
        if (::MapBasicLayer* l = follow.Get()) l->SetBindObject(object);
      },
      Ease::InOutQuad);
}

void HomeMapObject::MerchantShipMove(int64_t buildingUid) {
  HomeBuildingObj* view = GetHomeBuildingObj(buildingUid);
  if (view == nullptr) return;
  // An earlier ship tween still running would write the same local position as the new one, so it
  // is killed first.
  if (shipTween && shipTween->IsActive()) shipTween->Kill(false);
  Platform::Engine::Transform& trans = view->GetTransform();
  // The end point is fixed in the parent's space; only z is kept, so the ship's depth does not
  // change on the way.
  const Vector3 to{-2.8f, -1.792f, trans.GetLocalPosition().z};
  shipTween = Tweens::To([&trans] { return trans.GetLocalPosition(); },
                         [&trans](Vector3 v) { trans.SetLocalPosition(v); }, to, kShipMoveTime);
  shipTween->SetEase(Ease::Linear).SetTarget(HandleOf(&trans));
}

Vector3 HomeMapObject::CalculateBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
  // Quadratic curve: the weights u*u, 2*u*t and t*t add up to 1. With t = 0.5 and x values 0, 4
  // and 4 the result is 0 + 2 + 1 = 3. t is not clamped, so values outside 0 to 1 run past the end
  // points.
  const float u = 1 - t;
  return {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y,
          u * u * p0.z + 2 * u * t * p1.z + t * t * p2.z};
}
