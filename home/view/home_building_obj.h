#pragma once

// HomeBuildingObj: the engine component that shows one home building
// (HomeBuildingDE) on the newer home map. It owns the look (BuildingAvatar)
// and adds placement from the location component, fixed sorting orders per
// state (rest 320, chosen 330, preview 340, dragged 350; the floor is always
// 19 below; menu canvas 380 at rest, 390 chosen), the drag float, the map
// light, the working effect, hiding by camera zoom layer and the tap test.
//
// The home map view reaches it through IHomeBuildingHost, the few things a
// building view needs of the map view; this file knows nothing else of it.
//
// FarmBuildingObject adds the crops of a producing farm.
//
// Object template: children "Container" (with sprite renderers
// "IconSprite" and "BackSprite") and "MenusParent" (a canvas); a canvas
// group on the root.
//
// Ownership: the host and the building are not owned; the host outlives
// its views, the building its binding.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "home/home_building_comps.h"
#include "home/view/building_avatar.h"
#include "map_view/choice_map_item_type.h"
#include "map_view/i_choice_map_item.h"
#include "map_view/i_map_item_obj.h"
#include "map_view/i_sort_item.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Canvas;
class CanvasGroup;
class ComponentRegistry;
class Material;
}  // namespace Platform::Engine

class HomeBuildingDE;
class MapEffectObject;

// What a building view needs of the home map view. Defaults: a view with
// no lights, effects, scripts or workers, at camera layer 0.
class IHomeBuildingHost {
 public:
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  virtual ~IHomeBuildingHost() = default;
  virtual bool IsHostDestroyed() const { return false; }
  // The map's camera (zoom) layer.
  virtual int32_t CameraLayer() const { return 0; }
  // The script layer's skin hook, run before every change of look.
  virtual void SetBuildingSkinParam(int32_t /*upgradeCfgId*/, const std::shared_ptr<BuildingAvatarParam>& /*param*/) {}
  virtual void AddOrUpdateStaticLight(int64_t /*id*/, float /*x*/, float /*y*/, float /*r*/, int32_t /*type*/) {}
  virtual void RemoveStaticLight(int64_t /*id*/) {}
  // Plays effect file `fileName` at `filePath` under `parent`; the
  // effect's object, or empty.
  virtual ObjectHandle PlayEffect(const std::string& /*fileName*/, const std::string& /*filePath*/,
                                  Platform::Engine::Transform* /*parent*/, bool /*loop*/) {
    return {};
  }
  virtual void DestroyEffect(const ObjectHandle& /*effect*/) {}
  // Asks for the avatar effect of `param`; the answer may come later
  // through `deliver`. Handed back with ReturnAvatarEffect.
  virtual void RequestAvatarEffect(const BuildingAvatarParam& /*param*/,
                                   std::function<void(const ObjectHandle&)> /*deliver*/) {}
  virtual void ReturnAvatarEffect(const std::string& /*fileName*/, const ObjectHandle& /*effect*/) {}
  // Shows map effect `mapEffectId` bound to building `bindItemId`.
  virtual ObjectHandle ShowMapEffect(const std::string& /*mapEffectId*/, int64_t /*bindItemId*/) { return {}; }
  virtual void DisposeMapEffect(const ObjectHandle& /*effect*/) {}
  // Gives every worker view of building `buildingUid` the order.
  virtual void SetWorkerSortingOrder(int64_t /*buildingUid*/, int32_t /*order*/) {}
};

class HomeBuildingObj : public LifecycleComp, public ISortItem, public IChoiceMapItem, public IMapItemObj {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using StatusEnum = BuildingStatusComp::StatusEnum;

  static constexpr float ScaleBindEffect = 0.06f;
  static constexpr int32_t kShowLayer = 4;
  static constexpr int32_t OrderRest = 320;
  static constexpr int32_t OrderChosen = 330;
  static constexpr int32_t OrderWorkingEffect = 331;
  static constexpr int32_t OrderPreview = 340;
  static constexpr int32_t OrderDragged = 350;
  static constexpr int32_t OrderMenuRest = 380;
  static constexpr int32_t OrderMenuChosen = 390;
  static constexpr int32_t FloorBelow = 19;
  static constexpr float PreviewAlpha = 0.65f;
  // Camera layers from this one up hide buildings.
  static constexpr int32_t HideCameraLayer = 5;

  // Registers "HomeBuildingObj" and "FarmBuildingObject".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // HomeResSizeScale / 10000 once the constant table is loaded (kept);
  // 0.1 until then.
  static float Scale();
  // The working effect id of a building sub kind; "" for none.
  static std::string_view WorkingEffectId(int32_t buildingSub);

  virtual void SetBuildingDE(IHomeBuildingHost* host, HomeBuildingDE* building);
  virtual void OnBuildingChangeStatus(StatusEnum status);
  virtual void ShowProductionFinish(int32_t /*productCid*/) {}
  virtual void HideProductionFinish() {}
  virtual void ShowBack();
  virtual void HideBack();
  virtual void ShowCannotCompose();
  virtual void HideCannotCompose();
  virtual void SetAvatar(int32_t upgradeCfgId);
  virtual void OnSyncLocation();
  virtual void SyncSortingOrder();
  // From the sorting layer: only re-synchronises ornaments and crops.
  int32_t SetSortingOrder(int32_t order) override;
  virtual void StartDrag();
  virtual void CancelDrag();
  virtual void OnCameraLayerChanged(int32_t layer);
  void EnterViewArea() override;
  void OuterViewArea() override;
  virtual void OnShow();
  virtual void OnHide();
  virtual void UpdateUnit(float deltaTime);
  virtual void SetEffectsSortingOrder();
  void BindEffect(MapEffectObject* effectObject) override;
  void RemoveEffect(MapEffectObject* effectObject) override;
  void DisposeEffect() override;
  void Dispose() override;

  // ---- ISortItem ----
  int32_t ShowLayer() const override { return kShowLayer; }
  int64_t SortItemID() const override;
  Platform::Engine::Transform* Transform() const override { return &GetTransform(); }
  int32_t GridCol() const override;
  int32_t GridRow() const override;
  int32_t GridIndex() const override;
  int32_t LTBlockIndex() const override { return ltBlockIndex; }
  void LTBlockIndex(int32_t blockIndex) override { ltBlockIndex = blockIndex; }
  int32_t RBBlockIndex() const override { return rbBlockIndex; }
  void RBBlockIndex(int32_t blockIndex) override { rbBlockIndex = blockIndex; }
  float X() const override { return position.x; }
  float Y() const override { return position.y; }
  float Z() const override { return position.z; }
  bool OnFog() const override { return onFog; }
  void OnFog(bool fog) override { onFog = fog; }
  bool IsInExploreArea() override { return true; }
  bool fogCheck() const override { return false; }
  bool IsInViewArea(int32_t index) override;
  bool UpFog() const override { return false; }
  bool IsEnterViewArea() const override { return isEnterViewArea; }
  void OnExplore(bool /*explore*/) override {}

  // ---- IChoiceMapItem and IMapItemObj ----
  // The view's own flag, which nothing sets.
  bool IsDestroy() const override { return isDestroy; }
  int64_t ChoiceMapItemId() const override { return SortItemID(); }
  float MapZ() const override { return position.z; }
  float ItemW() const override { return itemW; }
  void ItemW(float width) override { itemW = width; }
  float ItemH() const override { return itemH; }
  void ItemH(float height) override { itemH = height; }
  bool IsInChoiceRange(float mapPosX, float mapPosY) override;
  int32_t ItemType() const override { return ChoiceMapItemType::HomeBuilding; }
  int32_t MapLocation() const override { return GridIndex(); }
  ObjectHandle ItemObject() const override { return Platform::Engine::HandleOf(&GetSceneObject()); }
  ObjectHandle Object() const override { return ItemObject(); }
  bool Moveable() const override { return true; }
  int32_t ItemSortingOrder() const override;

  void SetDayNightMaterial(const std::shared_ptr<Platform::Engine::Material>& material);
  void LightOn();
  void LightOff();
  void VisibleStatusEffect(bool isVisible, StatusEnum status);
  void ShowWorkingEffect();
  void OnChangeInstanceId(int64_t lastId);
  void OnChangeAvatar(int32_t upgradeCfgId) { SetAvatar(upgradeCfgId); }
  void Show();
  void Hide();
  // The five requests of an effect the script layer's map-effect hook
  // picks (no effect id); each effect is drawn at 330.
  void VisibleSelectEffect() { ShowRequestedEffect(); }
  void VisibleUnselectEffect() { ShowRequestedEffect(); }
  void VisibleUpgradeEffect() { ShowRequestedEffect(); }
  void VisibleRuinEffect() { ShowRequestedEffect(); }
  void VisibleComposeEffect() { ShowRequestedEffect(); }
  void CancelComposeEffect();
  // A named looping effect under the view at 330; one live effect a name.
  void ShowExpandEffect(const std::string& effectName, const std::string& filePath, const Vector3& effectPos,
                        const Vector3& effectScale);
  void HideExpandEffect(const std::string& effectName);
  // The small bounce of a selected building.
  void PlaySelectAniEffect();
  // This view as a map-effect item, sharing its ownership; null once gone.
  std::shared_ptr<IMapEffectItem> SelfItem();
  // Where reward fly effects start; empty without a collect component.
  Platform::Engine::Handle<Platform::Engine::Transform> GetRewardTrans() const;
  const std::map<std::string, ObjectHandle>& ExpandEffects() const noexcept { return expandEffectDic; }
  const std::vector<Platform::Engine::Handle<MapEffectObject>>& BoundEffects() const noexcept { return effectList; }

  // ---- reads ----
  IHomeBuildingHost* HomeMapObject() const noexcept { return homeMapObject; }
  HomeBuildingDE* GetHomeBuildingDE() const noexcept { return homeBuildingDE; }
  BuildingAvatar* Avatar() const noexcept { return buildingAvatar.get(); }
  Platform::Engine::Canvas* MenusCanvas() const { return menusCanvas.Get(); }
  Platform::Engine::CanvasGroup* GetCanvasGroup() const { return canvasGroup.Get(); }
  float CenterPosX() const noexcept { return centerPos.x; }
  float CenterPosY() const noexcept { return centerPos.y; }
  bool IsLight() const noexcept { return isLight; }
  const Vector3& Position() const noexcept { return position; }
  const ObjectHandle& StatusEffect() const noexcept { return bindStateEffect; }
  StatusEnum CurrentStatus() const noexcept { return currentStatus; }
  const Platform::Engine::TweenHandle& DragTweener() const noexcept { return dragTweener; }
  const Platform::Engine::Vector2Int& TempGrid() const noexcept { return tempGrid; }

  float floatHeightOffset1 = 0;
  float floatHeightOffset2 = 0.007f;

 protected:
  void OnCreate() override;
  void SetUp();
  bool IsPreview() const;

  IHomeBuildingHost* homeMapObject = nullptr;
  HomeBuildingDE* homeBuildingDE = nullptr;
  std::unique_ptr<BuildingAvatar> buildingAvatar;

 private:
  Platform::Engine::Handle<Platform::Engine::Canvas> menusCanvas;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> iconSprite;
  Vector3 position{0, 0, 0};
  Vector2 centerPos{0, 0};
  Platform::Engine::TweenHandle dragTweener;
  // The select bounce puts the view back where it started; a new place
  // for the building ends it first.
  Platform::Engine::TweenHandle selectBounce;
  Vector3 startDragPos{0, 0, 0};
  ObjectHandle bindStateEffect;
  StatusEnum currentStatus = StatusEnum::Idle;
  bool isEnterViewArea = true;
  bool isLight = false;
  int32_t statusListenerId = -1;
  BuildingStatusComp* listenedStatus = nullptr;
  Platform::Engine::Vector2Int tempGrid{0, 0};
  std::map<std::string, ObjectHandle> expandEffectDic;
  std::vector<Platform::Engine::Handle<MapEffectObject>> effectList;
  float itemW = 0;
  float itemH = 0;
  bool onFog = false;
  bool isDestroy = false;
  int32_t ltBlockIndex = 0;
  int32_t rbBlockIndex = 0;
  void ShowRequestedEffect();
  int32_t MapLayer() const;
  int32_t CacheLayer() const;
};

// A farm's view: shows the crops while the farm produces.
class FarmBuildingObject final : public HomeBuildingObj {
 public:
  void OnBuildingChangeStatus(StatusEnum status) override;
  void ShowProductionFinish(int32_t productCid) override;
  void HideProductionFinish() override;
  void SetAvatar(int32_t upgradeCfgId) override;
  void CancelDrag() override;

  void SetPlants(int32_t plantConfigId, int64_t remainTimePct);
  // Crops for the product growing now (the working status), else none.
  void ChangeSplitAvatar();
  void ResetFarmBuildingPos();
  // The share of production time still to run, in parts per 10000.
  int64_t RemainingShare() const;

 private:
  bool IsFarmBound() const;
};
