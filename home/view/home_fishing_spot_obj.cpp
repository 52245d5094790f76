/*
 * Drives one fishing cell of the home map through its pooled life and through the camera trip that
 * opens its screen. OnInitParam must run first: it takes the host, derives the cell and position
 * from the map index and has the host create an effect and a worker, which Dispose later gives up.
 * CameraMoveToFisherman uses that position as its target, stores the camera size and hands the
 * screen a close action. That action is CloseFishing, which brings back UI and input and tweens
 * the camera to the stored size. The host's move flag is shared by both halves and keeps a second
 * trip from starting during one.
 */
#include "home/view/home_fishing_spot_obj.h"

#include <algorithm>
#include <utility>

#include "anim/effects/map_effect_object.h"
#include "game_utils/ports/data_tools.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/view/home_prop_host.h"
#include "home/worker_unit_comps.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"

using Platform::Engine::Vector3;

void HomeFishingSpotObj::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // The base type is ensured first because the registration below names it as parent. The lookup
  // lets this be called again without registering the type twice.
  GameUtils::EnsureLifecycleCompRegistered(registry);
  if (registry.Find("HomeFishingSpotObj") == nullptr)
    registry.Register<HomeFishingSpotObj, LifecycleComp>("HomeFishingSpotObj", "Game.Map.Home.HomeFishingSpotObj");
}

HomeFishingSpotObj::ObjectHandle HomeFishingSpotObj::ItemObject() const { return Platform::Engine::HandleOf(&GetSceneObject()); }

void HomeFishingSpotObj::OnInitParam(IHomePropHost* host, int32_t mapLocation, int32_t spotQuality) {
  if (host == nullptr || host->IsHostDestroyed()) return;
  homeMapObject = host;
  rbGridIndex = mapLocation;
  quality = spotQuality;
  // The index alone cannot give a place on the map: size, column, row and position are all derived
  // from the host's map data, and only when it has some.
  const std::shared_ptr<const MapBasicData> grid = host->BasicData();
  if (grid != nullptr) {
    itemW = grid->viewTiledW;
    itemH = grid->viewTiledH;
    rbGridCol = grid->Col(mapLocation);
    rbGridRow = grid->Row(mapLocation);
    rbGridPosX = grid->PosX(mapLocation);
    rbGridPosY = grid->PosY(mapLocation);
  }
  // The pivot is the same cell as the right-bottom one, which makes the range test in InCell cover
  // exactly one cell.
  pivotGridIndex = rbGridIndex;
  pivotGridCol = rbGridCol;
  pivotGridRow = rbGridRow;
  // Position and cell fields are complete before the host receives this object below, so its
  // create calls see the new cell and not the one from the previous use.
  GetTransform().SetPosition({rbGridPosX, rbGridPosY, 0});
  // The effects of an earlier cell are forgotten: their owner took them
  // back in Dispose.
  effectComps.clear();
  host->CreateFishingSpotEffect(*this);
  host->CreateFishingSpotWorker(*this);
  OnInitFisherman();
}

void HomeFishingSpotObj::OnInitFisherman() {
  moveToEndPos.x = rbGridPosX;
  moveToEndPos.y = rbGridPosY;
}

// An effect already listed is ignored, compared by pointer, so Dispose gives each one back once.
// Order and visibility are set only for an effect that is really added.
void HomeFishingSpotObj::AppendEffect(IClientEffectComp* effect) {
  if (effect == nullptr) return;
  for (const EffectCompHandle& listed : effectComps)
    if (listed.Get() == effect) return;
  effect->SetSortingOrder(MapEffectObject::kSortingLayer, EffectOrder);
  effect->EnableRender(true);
  effectComps.push_back(effect->Self());
}

// Null unbinds the worker. Otherwise a building bound to the worker is told this spot's map index
// as its working location.
void HomeFishingSpotObj::BindFishermanWorker(HomeWorkerUnit* worker) {
  fishermanWorker = worker;
  if (worker != nullptr && worker->BindBuilding() != nullptr) worker->BindBuilding()->WorkingMapLocation = rbGridIndex;
}

void HomeFishingSpotObj::Dispose() {
  // The list is emptied before any effect is destroyed, so a call that comes back into this spot
  // finds nothing left to release. The clear is needed because a moved-from vector has no
  // guaranteed content.
  std::vector<EffectCompHandle> taken = std::move(effectComps);
  effectComps.clear();
  for (const EffectCompHandle& effect : taken) {
    IClientEffectComp* comp = effect.Get();
    // A handle may have outlived its effect, and an effect may already be marked destroyed; both
    // are passed over.
    if (comp == nullptr || comp->IsDestroy()) continue;
    if (homeMapObject != nullptr)
      homeMapObject->DestroyEffectComp(effect);
    else
      DestroyHomePropEffect(effect);
  }
  if (fishermanWorker != nullptr) {
    // The member is nulled before the worker is removed, so code run by the removal no longer
    // finds it bound here.
    HomeWorkerUnit* worker = std::exchange(fishermanWorker, nullptr);
    if (PlayerHome* home = worker->GetPlayerHome(); home != nullptr && home->Worker() != nullptr)
      home->Worker()->RemoveWorkerUnit(worker->ID());
  }
  LifecycleComp::Dispose();
}

float HomeFishingSpotObj::X() const { return GetTransform().GetPosition().x; }
float HomeFishingSpotObj::Y() const { return GetTransform().GetPosition().y; }
float HomeFishingSpotObj::Z() const { return GetTransform().GetPosition().z; }

// Both ends count. With pivot and right-bottom at column 12, row 7, only (12, 7) passes; (13, 7)
// fails the column test.
bool HomeFishingSpotObj::InCell(int32_t col, int32_t row) const {
  return col >= pivotGridCol && col <= rbGridCol && row >= pivotGridRow && row <= rbGridRow;
}

bool HomeFishingSpotObj::IsInViewArea(int32_t index) {
  const std::shared_ptr<const MapBasicData> grid = homeMapObject != nullptr ? homeMapObject->BasicData() : nullptr;
  return grid != nullptr && InCell(grid->Col(index), grid->Row(index));
}

bool HomeFishingSpotObj::IsInChoiceRange(float mapPosX, float mapPosY) {
  const std::shared_ptr<const MapBasicData> grid = homeMapObject != nullptr ? homeMapObject->BasicData() : nullptr;
  if (grid == nullptr) return false;
  tempGrid = grid->Grid(mapPosX, mapPosY);
  return InCell(tempGrid.x, tempGrid.y);
}

void HomeFishingSpotObj::CameraMoveToFisherman(Action viewCallback) {
  if (homeMapObject == nullptr || homeMapObject->IsHostDestroyed()) return;
  // A hook that is not set counts as open; only a set hook answering false stops the move.
  if (const DataTools::IsFunctionOpenHandler isOpen = DataTools::IsFunctionOpen(); isOpen && !isOpen(FunctionId))
    return;
  if (homeMapObject->IsMoveToFisherman()) return;
  if (UIManager* ui = UIManager::Existing()) ui->HideAllUI();
  homeMapObject->IsMoveToFisherman(true);
  homeMapObject->BlockMapInput(true);
  Platform::Engine::Camera* camera = homeMapObject->MapCamera();
  if (camera != nullptr) {
    // CloseFishing zooms back to this size, so it has to be read before the tween starts changing
    // it.
    orthoSize = camera->GetOrthographicSize();
    // The tween functions hold handles, not pointers, because the camera can go while the tween
    // runs; the getter then yields zero and the setter does nothing.
    const auto cameraHandle = Platform::Engine::HandleOf(camera);
    sizeTween = Platform::Engine::Tweens::To(
        [cameraHandle] { return cameraHandle ? cameraHandle->GetOrthographicSize() : 0.0f; },
        [cameraHandle](float size) {
          if (cameraHandle) cameraHandle->SetOrthographicSize(size);
        },
        ZoomOrthoSize, MoveTime);
    Platform::Engine::Transform* trans = &camera->GetTransform();
    const auto transHandle = Platform::Engine::HandleOf(trans);
    moveTween = Platform::Engine::Tweens::To(
        [transHandle] { return transHandle ? transHandle->GetPosition() : Vector3{}; },
        [transHandle](Vector3 p) {
          if (transHandle) transHandle->SetPosition(p);
        },
        moveToEndPos, MoveTime);
    moveTween->SetEase(Platform::Engine::Ease::Linear).SetTarget(transHandle);
    sizeTween->SetTarget(cameraHandle);
  }
  IHomePropHost* host = homeMapObject;
  const auto finishMove = [host] { host->IsMoveToFisherman(false); };
  // The flag falls when the 0.5 second move completes. With no tween to wait for it falls at once,
  // as a flag left up would block each later call.
  if (moveTween)
    moveTween->OnComplete(finishMove);
  else
    finishMove();
  const auto self = Platform::Engine::HandleOf(this);
  // The delay of 0.25 seconds is half the move time, so the screen opens while the camera is still
  // travelling. Nothing opens if the spot is gone by then.
  delayTween = UIAnimationTools::OnTweenToDelayed(ShowFormDelay, [self, viewCallback = std::move(viewCallback)] {
    HomeFishingSpotObj* spot = self.Get();
    if (spot == nullptr) return;
    if (!UITools::ShowFormByFunc) {
      // No screen can open, so nothing would ever close it.
      spot->CloseFishing();
      return;
    }
    // The screen may outlive the spot, so the close action also goes through the handle. It is
    // passed as the single script argument.
    const std::function<void()> close = [self] {
      if (HomeFishingSpotObj* s = self.Get()) s->CloseFishing();
    };
    auto param = std::make_shared<UITools::UIParam>();
    param->args = std::make_shared<std::vector<Platform::Lua::LuaRef>>();
    param->args->push_back(UITools::ToScriptValue(close));
    UITools::ShowFormByFunc(FunctionId, param, viewCallback);
  });
}

void HomeFishingSpotObj::CloseFishing() {
  if (homeMapObject == nullptr) return;
  if (UIManager* ui = UIManager::Existing()) ui->ShowAllUI();
  // The flag goes up again for the zoom back, which makes CameraMoveToFisherman refuse until the
  // size tween completes. Input is released right away, and the camera's position is not moved.
  homeMapObject->IsMoveToFisherman(true);
  homeMapObject->BlockMapInput(false);
  IHomePropHost* host = homeMapObject;
  Platform::Engine::Camera* camera = host->MapCamera();
  if (camera == nullptr) {
    // Without a camera no tween will lower the flag, so it is lowered here.
    host->IsMoveToFisherman(false);
    return;
  }
  const auto cameraHandle = Platform::Engine::HandleOf(camera);
  sizeTween = Platform::Engine::Tweens::To(
      [cameraHandle] { return cameraHandle ? cameraHandle->GetOrthographicSize() : 0.0f; },
      [cameraHandle](float size) {
        if (cameraHandle) cameraHandle->SetOrthographicSize(size);
      },
      orthoSize, MoveTime);
  sizeTween->SetTarget(cameraHandle).OnComplete([host] { host->IsMoveToFisherman(false); });
}

void HomeFishingSpotObj::BindEffect(MapEffectObject* effectObject) {
  // The effect list gets a pointer to the interface that shares ownership with the component
  // itself. If no shared owner exists, a null item is bound.
  std::shared_ptr<Platform::Engine::EngineObject> owner = weak_from_this().lock();
  effectList.Bind(effectObject, owner ? std::shared_ptr<IMapEffectItem>(owner, static_cast<IMapEffectItem*>(this)) : nullptr,
                  0, 0);
}

void HomeFishingSpotObj::RemoveEffect(MapEffectObject* effectObject) { effectList.Remove(effectObject); }

void HomeFishingSpotObj::DisposeEffect() { effectList.DisposeAll(); }
