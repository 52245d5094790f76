#pragma once

// BaseMapItemObj: the base of a sortable item on a map: a view on a cell
// that takes part in depth sorting, hides under fog and outside the view
// area, and shows only from its camera layer on. A concrete item supplies
// its position (X, Y, Z), its view test and what showing and hiding mean
// for it. Each change of view area or camera layer is taken once; a repeat
// changes nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "map_view/i_sort_item.h"
#include "platform/engine/engine_object.h"

class MapEffectObject;
class MapObject;

class BaseMapItemObj : public LifecycleComp, public ISortItem {
 public:
  // ---- ISortItem ----
  int32_t ShowLayer() const override { return showLayer; }
  int64_t SortItemID() const override { return objItemId; }
  Platform::Engine::Transform* Transform() const override;
  int32_t GridCol() const override { return posCol; }
  int32_t GridRow() const override { return posRow; }
  int32_t GridIndex() const override { return posIndex; }
  int32_t LTBlockIndex() const override { return ltBlockIndex; }
  void LTBlockIndex(int32_t blockIndex) override { ltBlockIndex = blockIndex; }
  int32_t RBBlockIndex() const override { return rbBlockIndex; }
  void RBBlockIndex(int32_t blockIndex) override { rbBlockIndex = blockIndex; }
  // Throw CommonLang::NotImplementedException unless a concrete item
  // supplies them.
  float X() const override;
  float Y() const override;
  float Z() const override;
  // Stores `order` and returns it.
  int32_t SetSortingOrder(int32_t order) override;
  bool OnFog() const override { return isOnFog; }
  void OnFog(bool onFog) override;
  bool IsInExploreArea() override;
  bool fogCheck() const override { return needCheckFog; }
  bool UpFog() const override { return inExploreUpFogLayer; }
  bool IsEnterViewArea() const override { return isInViewArea; }
  void OnExplore(bool /*explore*/) override {}
  void EnterViewArea() override;
  void OuterViewArea() override;

  // ---- the item's own operations ----
  virtual void InvokeOnFog() = 0;
  bool IsInViewArea(int32_t mapGrid) override = 0;
  virtual void OnShow() { isVisible = true; }
  virtual void OnHide() { isVisible = false; }
  virtual void OnCameraLayerChanged(int32_t cameraLayer);
  virtual void InvokeCameraLayerShow() = 0;
  virtual void InvokeCameraLayerHide() = 0;
  virtual void InvokeVisible(bool isVisible, bool isOnFog, bool isInViewArea, bool isInCameraLayer) = 0;

  bool IsVisible() const noexcept { return isVisible; }
  bool IsInCameraLayer() const noexcept { return isInCameraLayer; }
  int32_t SortingOrder() const noexcept { return sortingOrder; }

 protected:
  Platform::Engine::Handle<::MapObject> mapObject;
  int32_t sortingOrder = 0;
  int32_t showLayer = 0;
  int64_t objItemId = 0;
  int32_t posCol = 0;
  int32_t posRow = 0;
  int32_t posIndex = 0;
  bool isOnFog = false;
  bool needCheckFog = true;
  bool inExploreUpFogLayer = false;
  bool isInViewArea = false;
  bool isInCameraLayer = false;
  bool isVisible = false;
  std::vector<Platform::Engine::Handle<MapEffectObject>> bindEffects;
  std::vector<Platform::Engine::Handle<LifecycleComp>> bindUIComp;
  int32_t ltBlockIndex = 0;
  int32_t rbBlockIndex = 0;
};
