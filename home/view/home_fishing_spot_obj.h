#pragma once

// HomeFishingSpotObj: the view of one fishing spot, a one-cell tappable
// map item with a quality, the effects the script layer puts on it, the
// fisherman bound to it and the camera move onto the fisherman that
// opens the fishing screen. Pooled by the home map view: OnInitParam on
// every use, Dispose before it goes back.
//
// The fishing screen gets a close action that gives input and UI back;
// when no screen can open (the show-form hook unset) that action runs at
// once, so the home never stays untouchable.
//
// Ownership: the host and the worker are not owned.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "game_utils/lifecycle_comp.h"
#include "home/view/home_prop_host.h"
#include "map_view/choice_map_item_type.h"
#include "map_view/i_choice_map_item.h"
#include "map_view/i_map_item_obj.h"
#include "map_view/i_sort_item.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class HomeWorkerUnit;

class HomeFishingSpotObj : public LifecycleComp, public ISortItem, public IChoiceMapItem, public IMapItemObj {
 public:
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Action = std::function<void()>;

  static constexpr int32_t FunctionId = 35;
  static constexpr float MoveTime = 0.5f;
  static constexpr float ZoomOrthoSize = 0.5f;
  static constexpr float ShowFormDelay = 0.25f;
  static constexpr int32_t EffectOrder = 320;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Nothing when `homeMapObject` is null or destroyed.
  void OnInitParam(IHomePropHost* homeMapObject, int32_t mapLocation, int32_t quality);
  void OnInitFisherman();
  void AppendEffect(IClientEffectComp* tempEffectComp);
  void BindFishermanWorker(HomeWorkerUnit* homeWorkerUnit);
  // Effects back to the pool; the fisherman leaves the home's workers.
  void Dispose() override;
  // Zooms onto the spot and opens the fishing screen; nothing while the
  // function is closed or a move runs.
  void CameraMoveToFisherman(Action viewCallback);
  // The fishing screen's close action: UI and input back, zoom back.
  void CloseFishing();

  int32_t RBGridIndex() const noexcept { return rbGridIndex; }
  float RBGridPosX() const noexcept { return rbGridPosX; }
  float RBGridPosY() const noexcept { return rbGridPosY; }
  int32_t Quality() const noexcept { return quality; }
  HomeWorkerUnit* FishermanWorker() const noexcept { return fishermanWorker; }
  const std::vector<EffectCompHandle>& EffectComps() const noexcept { return effectComps; }
  const Platform::Engine::Vector3& MoveToEndPos() const noexcept { return moveToEndPos; }

  // ---- ISortItem ----
  int32_t ShowLayer() const override { return 4; }
  int64_t SortItemID() const override { return 0; }
  Platform::Engine::Transform* Transform() const override { return &GetTransform(); }
  int32_t GridCol() const override { return rbGridCol; }
  int32_t GridRow() const override { return rbGridRow; }
  int32_t GridIndex() const override { return pivotGridIndex; }
  int32_t LTBlockIndex() const override { return ltBlockIndex; }
  void LTBlockIndex(int32_t blockIndex) override { ltBlockIndex = blockIndex; }
  int32_t RBBlockIndex() const override { return rbBlockIndex; }
  void RBBlockIndex(int32_t blockIndex) override { rbBlockIndex = blockIndex; }
  float X() const override;
  float Y() const override;
  float Z() const override;
  int32_t SetSortingOrder(int32_t order) override { return order; }
  bool OnFog() const override { return onFog; }
  void OnFog(bool fog) override { onFog = fog; }
  bool IsInExploreArea() override { return true; }
  bool fogCheck() const override { return false; }
  bool IsInViewArea(int32_t index) override;
  bool UpFog() const override { return false; }
  bool IsEnterViewArea() const override { return isEnterViewArea; }
  void OuterViewArea() override { isEnterViewArea = false; }
  void EnterViewArea() override { isEnterViewArea = true; }
  void OnExplore(bool /*explore*/) override {}
  void OnShow() {}
  void OnHide() {}

  // ---- IChoiceMapItem ----
  bool IsDestroy() const override { return LifecycleComp::IsDestroy(); }
  int64_t ChoiceMapItemId() const override { return 0; }
  float MapZ() const override { return Z(); }
  float ItemW() const override { return itemW; }
  void ItemW(float width) override { itemW = width; }
  float ItemH() const override { return itemH; }
  void ItemH(float height) override { itemH = height; }
  // The point's cell (kept in tempGrid) is the spot's cell.
  bool IsInChoiceRange(float mapPosX, float mapPosY) override;
  int32_t ItemType() const override { return ChoiceMapItemType::HomeFishingSpot; }
  int32_t MapLocation() const override { return pivotGridIndex; }
  ObjectHandle ItemObject() const override;

  // ---- IMapItemObj ----
  ObjectHandle Object() const override { return ItemObject(); }
  bool Moveable() const override { return false; }
  int32_t ItemSortingOrder() const override { return 0; }
  void BindEffect(MapEffectObject* effectObject) override;
  void RemoveEffect(MapEffectObject* effectObject) override;
  void DisposeEffect() override;

  Platform::Engine::Vector2Int tempGrid{};

 private:
  bool InCell(int32_t col, int32_t row) const;

  IHomePropHost* homeMapObject = nullptr;
  int32_t rbGridIndex = 0, rbGridCol = 0, rbGridRow = 0;
  float rbGridPosX = 0, rbGridPosY = 0;
  int32_t pivotGridIndex = 0, pivotGridCol = 0, pivotGridRow = 0;
  int32_t quality = 0;
  std::vector<EffectCompHandle> effectComps;
  HomeWorkerUnit* fishermanWorker = nullptr;
  Platform::Engine::Vector3 moveToEndPos{};
  int32_t ltBlockIndex = 0, rbBlockIndex = 0;
  bool onFog = false;
  bool isEnterViewArea = true;
  PropMapEffects effectList;
  float itemW = 0, itemH = 0;
  float orthoSize = 0;
  Platform::Engine::TweenHandle sizeTween, moveTween, delayTween;
};
