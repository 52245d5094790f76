#pragma once

// BaseUnitObj: the view of one map unit, a component on the unit's scene
// object. It shows the unit's animation at the unit's place, turns it to
// the unit's facing, plays its acts, carries the map effects bound to it,
// shows and hides it with the view area and the camera zoom layer (it
// shows only at layer 0), and answers taps. Its moves between cells are
// its position component's (UnitObjPosComp, made on first use).
//
// Facing: the sprite is mirrored through the local scale's x. A skeletal
// animation turns at once; a frame animation keeps its side until its turn
// act ("RunTurn" or "IdleTurn") has played.
//
// A view set up by unit id and cell (no logic unit) stands on that cell,
// reports -1 as its sort id and view blocks, and plays idle when it
// becomes active.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "map/unit_status_enum.h"
#include "map_view/i_choice_map_item.h"
#include "map_view/i_map_item_obj.h"
#include "map_view/i_sort_item.h"
#include "map_view/unit_march_line.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
class Renderer;
}  // namespace Platform::Engine

class ActorAnimation;
class BaseMapUnit;
class MapEffectObject;
class MapObject;
class UnitObjPosComp;

class BaseUnitObj : public LifecycleComp,
                    public ISortItem,
                    public IMapItemObj,
                    public IChoiceMapItem,
                    public IMarchLineUnit {
 public:
  using OnUnitExploreHandler = std::function<void(bool explore)>;
  using OnUnitEnterViewHandler = std::function<void(bool isEnter)>;
  using DieCallback = std::function<void(int64_t unitId)>;
  using Callback = std::function<void()>;
  using ActFinished = std::function<void()>;

  static constexpr const char* kSortingLayer = "MapSorting";
  static constexpr const char* kRunTurnAct = "RunTurn";
  static constexpr const char* kIdleTurnAct = "IdleTurn";
  static constexpr const char* kDeathEffect = "Stage_Monster_Death";
  static constexpr int32_t kDeathEffectOrder = 330;
  static constexpr float kDeathEffectScale = 1.2f;
  // The disappear timeline, in seconds from its start.
  static constexpr float kDisappearEffectDelay = 0.06f;
  static constexpr float kDisappearFadeDelay = 0.1f;
  static constexpr float kDisappearFadeTime = 1.0f;
  static constexpr float kDisappearDieAfterFade = 0.3f;
  static constexpr float kDisappearUpDelay = 0.45f;

  // Animation speed of every act started here.
  static inline float TimeScale = 1.5f;

  BaseUnitObj();
  ~BaseUnitObj() override;

  // ---- ISortItem ----
  int32_t ShowLayer() const override { return 0; }
  int64_t SortItemID() const override;
  Platform::Engine::Transform* Transform() const override;
  int32_t GridCol() const override;
  int32_t GridRow() const override;
  int32_t GridIndex() const override;
  int32_t LTBlockIndex() const override;
  void LTBlockIndex(int32_t /*blockIndex*/) override {}
  int32_t RBBlockIndex() const override { return LTBlockIndex(); }
  void RBBlockIndex(int32_t /*blockIndex*/) override {}
  float X() const override { return position.x; }
  float Y() const override { return position.y; }
  float Z() const override { return position.z; }
  // Puts the renderer on "MapSorting" at `order` and the bound effects at
  // the renderer's order; returns order + 1.
  int32_t SetSortingOrder(int32_t order) override;
  bool OnFog() const override { return onFog; }
  void OnFog(bool fog) override { onFog = fog; }
  bool IsInExploreArea() override;
  bool fogCheck() const override { return true; }
  bool IsInViewArea(int32_t index) override { return index == GridIndex(); }
  bool UpFog() const override { return false; }
  bool IsEnterViewArea() const override { return isEnterViewArea; }
  void OuterViewArea() override;
  void EnterViewArea() override;
  void OnExplore(bool /*explore*/) override {}

  // ---- IMapItemObj ----
  Platform::Engine::Handle<Platform::Engine::SceneObject> Object() const override;
  int32_t ItemSortingOrder() const override { return SortingOrder(); }
  bool Moveable() const override { return true; }
  void BindEffect(MapEffectObject* effectObject) override;
  void RemoveEffect(MapEffectObject* effectObject) override;
  void DisposeEffect() override;

  // ---- IChoiceMapItem ----
  bool IsDestroy() const override { return isDestroy || LifecycleComp::IsDestroy(); }
  int64_t ChoiceMapItemId() const override { return unitId; }
  float MapZ() const override { return position.z; }
  float ItemW() const override { return itemW; }
  void ItemW(float width) override { itemW = width; }
  float ItemH() const override { return itemH; }
  void ItemH(float height) override { itemH = height; }
  // Strictly inside the box of ItemW around x and ItemH above y.
  bool IsInChoiceRange(float mapPosX, float mapPosY) override;
  int32_t ItemType() const override { return WorkerChoiceType; }
  int32_t MapLocation() const override { return GridIndex(); }
  Platform::Engine::Handle<Platform::Engine::SceneObject> ItemObject() const override { return Object(); }

  // ---- the view's own operations ----
  virtual UnitObjPosComp* PosComp();
  virtual void OnSyncForce() {}
  virtual void SetMapUnit(MapObject* mapObject, std::shared_ptr<ActorAnimation> actorAnimation,
                          BaseMapUnit* baseMapUnit);
  virtual void SetMapUnit(MapObject* mapObject, std::shared_ptr<ActorAnimation> actorAnimation,
                          int64_t unitId, int32_t gridIndex);
  virtual void OnActive();
  virtual void Disable();
  virtual void OnInit();
  virtual void OnSetPosition(float /*x*/, float /*y*/, float /*z*/) {}
  // Fades a live skeleton out and calls the three callbacks on its
  // timeline; anything else is disabled at once without callbacks.
  virtual void PlayDisappearEffect(DieCallback dieCallback, Callback upCallback,
                                   Callback effectCallback);
  virtual void SetForce();
  virtual void OnChangeAct();
  virtual void SetUnitStatus(UnitStatusEnum /*status*/) {}
  virtual bool CanPlayRunAct() { return true; }
  virtual void OnMoveComplete();
  virtual void OnPlayMoveAct();
  virtual void changeAct(UnitStatusEnum statusEnum);
  // Plays the act deferred until the move completed.
  virtual void OnComplete();
  virtual void OnPlayAct(const std::string& actName, bool isLoop, ActFinished finishFunc);
  virtual void OnVisible(bool isVisible);
  virtual void OnCameraLayerChanged(int32_t layer);
  virtual void OnShow();
  virtual void OnHide();
  virtual void UpdateUnit(float deltaTime);
  virtual void SetEffectsSortingOrder();

  // ---- non-virtual members ----
  void RegistOnExploreHandler(OnUnitExploreHandler handler) { onExploreHandler = std::move(handler); }
  void ClearOnExploreHandler() { onExploreHandler = nullptr; }
  void RegistOnEnterViewHandler(OnUnitEnterViewHandler handler) { onEnterViewHandler = std::move(handler); }
  void ClearOnEnterViewHandler() { onEnterViewHandler = nullptr; }
  float MScale() const noexcept { return mScale; }
  int64_t MapUnitID() const noexcept override { return unitId; }
  bool IsExplore() const noexcept { return isExplore; }
  ::MapObject* MapObject() const;
  // The logic unit shown; null once it is gone (a view may outlive it).
  ::BaseMapUnit* BaseMapUnit() const noexcept { return LiveUnit(); }
  const std::shared_ptr<::ActorAnimation>& ActorAnimation() const noexcept { return unitAnimation; }
  bool IsActive() const noexcept { return isActive; }
  bool HasPosComp() const;
  int32_t SizeCol() const { return 1; }
  int32_t SizeRow() const { return 1; }
  int32_t FogDynamicIndex() const noexcept { return fogDynamicIndex; }
  void FogDynamicIndex(int32_t index) noexcept { fogDynamicIndex = index; }
  int32_t SortingOrder() const;
  const Platform::Engine::Vector3& Position() const noexcept { return position; }
  void SetPosition(const Platform::Engine::Vector3& pos) noexcept { position = pos; }
  const Platform::Engine::Vector3& LocalScale() const noexcept { return scale; }
  int32_t NewForce() const noexcept { return newForce; }
  bool IsSameForce() const noexcept { return isSameForce; }
  UnitStatusEnum WillAct() const noexcept { return willAct; }
  size_t BindEffectCount() const noexcept { return effectList == nullptr ? 0 : effectList->size(); }
  void PlayDeadEffect();
  void PlayIdleTurn();
  void PlayRunTurn();
  void TurnFinish();
  bool UnitIdleTurn();
  bool UnitMoveTurn();
  void PlayIdleAct();
  void ShowAllBindEffect() { RenderBindEffects(true); }
  void HideAllBindEffect() { RenderBindEffects(false); }

  // Whether `force` (a ForceEnum code) mirrors the sprite to face left.
  static bool IsLeftForce(int32_t force) noexcept;
  static bool IsRightForce(int32_t force) noexcept;

  // ---- state the script layer and derived views reach ----
  OnUnitExploreHandler onExploreHandler;
  OnUnitEnterViewHandler onEnterViewHandler;
  float BaseScaleValue = 0;
  bool CanSyncView = false;
  int32_t WorkerChoiceType = 1;
  float mHeight = 0;

 protected:
  void Start() override;
  void OnCreate() override;
  void OnRemoved() override;

  // The current logic status's action, played as a signal act.
  void PlayStatusAction();
  // Plays the frame animation's turn act `actName` unless it plays already.
  void PlayTurnAct(const char* actName);
  void RenderBindEffects(bool enable);
  void SetUpScales(::MapObject* owner);
  void AttachAnimation(std::shared_ptr<::ActorAnimation> actorAnimation);
  std::shared_ptr<IMapEffectItem> SelfItem();

  Platform::Engine::Handle<::MapObject> mapObject;
  ::BaseMapUnit* LiveUnit() const noexcept { return baseMapUnitLife.expired() ? nullptr : baseMapUnit; }
  ::BaseMapUnit* baseMapUnit = nullptr;
  std::weak_ptr<::BaseMapUnit> baseMapUnitLife;  // tells when the unit is gone
  std::shared_ptr<::ActorAnimation> unitAnimation;
  int64_t unitId = 0;
  bool isActive = false;
  Platform::Engine::Handle<UnitObjPosComp> posComp;
  Platform::Engine::Vector3 position{};
  Platform::Engine::Handle<Platform::Engine::Renderer> Renderer;
  float mScale = 1;
  bool isExplore = false;
  Platform::Engine::Vector3 scale{1, 1, 1};
  Platform::Engine::Handle<Platform::Engine::Transform> mTransform;
  int32_t gridCol = -1;
  int32_t gridRow = -1;
  int32_t gridIndex = -1;
  float itemH = 0;
  float itemW = 0;
  bool onFog = false;
  int32_t fogDynamicIndex = -1;
  bool isDestroy = false;
  int32_t lastForce = 0;
  int32_t newForce = 1;
  bool isSameForce = true;
  UnitStatusEnum willAct = UnitStatusEnum::None;
  std::unique_ptr<std::vector<Platform::Engine::Handle<MapEffectObject>>> effectList;
  bool isEnterViewArea = true;
};

// Registers the unit and light view components (BaseUnitObj,
// UnitObjPosComp, MoveCtrlComp, UnitPlayActComp, MapLight, MapRenderer,
// HomeMapRenderer); what is registered already is kept.
void RegisterMapUnitViewComponents(Platform::Engine::ComponentRegistry& registry);

// UnitMoveCompleteTask: an empty record type.
class UnitMoveCompleteTask {
 public:
  UnitMoveCompleteTask() = default;
};
