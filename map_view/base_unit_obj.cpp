/*
 * Shows one unit on the map: places it, plays its animation, faces it by its force and carries its
 * bound effects. SetMapUnit stores the owner and the unit or cell, then AttachAnimation marks the
 * view active and runs OnInit and OnActive. Cell queries ask the live unit first and fall back to
 * the view's stored cell. Visibility follows the view area and the camera layer. Disable undoes
 * the set-up and drops the owner, so a second call ends early. Delayed and registered callbacks
 * hold a handle to the view, so its part of the work is skipped once it is gone.
 */
#include "map_view/base_unit_obj.h"

#include <algorithm>
#include <string>

#include "account/local_data_manager.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/effects/map_effect_object.h"
#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/unit_animation.h"
#include "anim/skeleton/unit_animation_tools.h"
#include "anim/unit_animation_interface.h"
#include "map/base_map_unit.h"
#include "map/frame/game_base_map.h"
#include "map/frame/map_main.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_location_comp.h"
#include "map/unit_status.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_do_action.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_block_logic.h"
#include "map_data/map_view_data.h"
#include "map_view/map_object.h"
#include "map_view/map_sorting_layer.h"
#include "map_view/unit_obj_pos_comp.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "ui/animation/ui_animation_tools.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::Vector3;

namespace {

// One bit per force number: 0xcc has bits 2, 3, 6 and 7 set, and 0x132 has bits 1, 4, 5 and 8.
// Force 0 is in neither, so it turns the unit to no side.
constexpr uint32_t kUnitObjLeftMask = 0xcc;
constexpr uint32_t kUnitObjRightMask = 0x132;
constexpr float kUnitObjZSize = 100000.0f;

bool UnitObjForceIn(int32_t force, uint32_t mask) noexcept {
  // The range check must come before the shift: a negative force cast to unsigned would shift by
  // more than the width of the type, which is undefined.
  if (force < 0 || force > 8) return false;
  return ((1u << static_cast<uint32_t>(force)) & mask) != 0;
}

}  // namespace

BaseUnitObj::BaseUnitObj() = default;
BaseUnitObj::~BaseUnitObj() = default;

bool BaseUnitObj::IsLeftForce(int32_t force) noexcept { return UnitObjForceIn(force, kUnitObjLeftMask); }
bool BaseUnitObj::IsRightForce(int32_t force) noexcept { return UnitObjForceIn(force, kUnitObjRightMask); }

// ---- ISortItem ----

int64_t BaseUnitObj::SortItemID() const {
  const ::BaseMapUnit* unit = LiveUnit();
  return unit != nullptr ? unit->ID() : -1;
}

Platform::Engine::Transform* BaseUnitObj::Transform() const { return mTransform.Get(); }

// The live unit's location wins because it follows the unit; the stored cell serves views made
// from a bare id and cell.
int32_t BaseUnitObj::GridCol() const {
  if (const ::BaseMapUnit* unit = LiveUnit(); unit != nullptr && unit->Location() != nullptr)
    return unit->Location()->GridCol();
  return gridCol;
}

int32_t BaseUnitObj::GridRow() const {
  if (const ::BaseMapUnit* unit = LiveUnit(); unit != nullptr && unit->Location() != nullptr)
    return unit->Location()->GridRow();
  return gridRow;
}

int32_t BaseUnitObj::GridIndex() const {
  if (const ::BaseMapUnit* unit = LiveUnit(); unit != nullptr && unit->Location() != nullptr)
    return unit->Location()->GridIndex();
  return gridIndex;
}

// The view data's block grid is preferred and the basic data's is the fallback. Without a live
// unit the result is -1, even if the view has a stored cell.
int32_t BaseUnitObj::LTBlockIndex() const {
  ::MapObject* owner = MapObject();
  if (LiveUnit() == nullptr || owner == nullptr) return -1;
  const MapBlockLogic* blocks = nullptr;
  if (::MapViewData* view = owner->MapViewData(); view != nullptr && view->MapViewBlock2525 != nullptr)
    blocks = &view->MapViewBlock2525->MapBlock2525;
  if (blocks == nullptr) {
    ::MapBasicData* basic = owner->MapBasicData();
    if (basic == nullptr) return -1;
    blocks = &basic->MapBlock2525;
  }
  return blocks->MapPointToBlock(GridIndex());
}

int32_t BaseUnitObj::SetSortingOrder(int32_t order) {
  // The animation may get its renderer later than the view is set up, so it is fetched here on
  // demand.
  if (Renderer.Get() == nullptr && unitAnimation != nullptr) Renderer = unitAnimation->GetRenderer();
  if (Platform::Engine::Renderer* renderer = Renderer.Get()) {
    renderer->SetSortingLayerName(kSortingLayer);
    renderer->SetSortingOrder(order);
  }
  // Must follow the renderer's update, because the effects read their order back from the
  // renderer. Without a renderer they get 0.
  SetEffectsSortingOrder();
  // The view takes one order step, so the returned value is the next free one: 7 in gives 8 out.
  return order + 1;
}

bool BaseUnitObj::IsInExploreArea() {
  ::MapObject* owner = MapObject();
  ::GameBaseMap* map = owner != nullptr ? owner->GameBaseMap() : nullptr;
  return map != nullptr && !map->IsLock(GridIndex());
}

void BaseUnitObj::EnterViewArea() {
  if (isEnterViewArea) return;
  isEnterViewArea = true;
  ::MapObject* owner = MapObject();
  // A missing owner counts as layer 0, which shows the unit.
  const int32_t layer = owner != nullptr ? owner->CameraLayer() : 0;
  if (layer < 1) {
    OnShow();
  } else {
    OnHide();
    if (unitAnimation != nullptr) unitAnimation->SetRenderEnabled(false);
  }
  if (onEnterViewHandler) onEnterViewHandler(true);
}

void BaseUnitObj::OuterViewArea() {
  if (!isEnterViewArea) return;
  isEnterViewArea = false;
  // A unit already hidden, for example by the camera layer, skips the hide; the handler below is
  // told either way.
  if (unitAnimation != nullptr && unitAnimation->RenderEnabled()) {
    unitAnimation->SetRenderEnabled(false);
    OnHide();
  }
  if (onEnterViewHandler) onEnterViewHandler(false);
}

// ---- IMapItemObj ----

Handle<Platform::Engine::SceneObject> BaseUnitObj::Object() const {
  if (IsDestroyed()) return {};
  return HandleOf(&GetSceneObject());
}

// The returned pointer shares ownership of this engine object while pointing at its effect-item
// base. It is null when no shared owner exists, as during destruction.
std::shared_ptr<IMapEffectItem> BaseUnitObj::SelfItem() {
  std::shared_ptr<Platform::Engine::EngineObject> owner = weak_from_this().lock();
  if (owner == nullptr) return nullptr;
  return std::shared_ptr<IMapEffectItem>(owner, static_cast<IMapEffectItem*>(this));
}

void BaseUnitObj::BindEffect(MapEffectObject* effectObject) {
  if (effectObject == nullptr) return;
  if (effectList == nullptr) effectList = std::make_unique<std::vector<Handle<MapEffectObject>>>();
  // A second bind of the same effect must stop here, since the scaling below multiplies the
  // current scale and would compound.
  for (const auto& bound : *effectList)
    if (bound.Get() == effectObject) return;
  effectList->push_back(HandleOf(effectObject));
  effectObject->BindObject(SelfItem(), unitId);
  // An effect scale of 1.5 on a map with a unit scale of 2 makes the effect's local scale three
  // times what it was.
  float factor = effectObject->mapEffect != nullptr ? effectObject->mapEffect->Scale() : 1.0f;
  if (::MapObject* owner = MapObject()) factor *= owner->configParam.ScaleBaseUnit();
  Platform::Engine::Transform& trans = effectObject->GetTransform();
  trans.SetLocalScale(trans.GetLocalScale() * factor);
  // A new effect takes over the animation's present visibility, so one bound to a hidden unit does
  // not appear alone. Without an animation it is shown.
  effectObject->RenderEnable(unitAnimation == nullptr || unitAnimation->RenderEnabled());
}

void BaseUnitObj::RemoveEffect(MapEffectObject* effectObject) {
  if (effectList == nullptr || effectObject == nullptr) return;
  auto it = std::find_if(effectList->begin(), effectList->end(),
                         [effectObject](const Handle<MapEffectObject>& h) { return h.Get() == effectObject; });
  if (it == effectList->end()) return;
  // Erased before the dispose, so a call back into this view no longer finds the effect in the
  // list. An effect that is not in the list is not disposed.
  effectList->erase(it);
  effectObject->Dispose();
}

void BaseUnitObj::DisposeEffect() {
  if (effectList == nullptr) return;
  // The list is moved out first, so disposing an effect cannot change the vector being walked if
  // it reaches back into this view.
  auto taken = std::move(effectList);
  for (const auto& bound : *taken)
    if (MapEffectObject* effect = bound.Get()) effect->Dispose();
}

void BaseUnitObj::UpdateUnit(float deltaTime) {
  if (effectList == nullptr) return;
  // Ended effects are gathered first because RemoveEffect erases from the list and would
  // invalidate the running loop.
  std::vector<MapEffectObject*> ended;
  for (const auto& bound : *effectList)
    if (MapEffectObject* effect = bound.Get(); effect != nullptr && effect->UpdateLife(deltaTime))
      ended.push_back(effect);
  for (MapEffectObject* effect : ended) RemoveEffect(effect);
}

void BaseUnitObj::SetEffectsSortingOrder() {
  if (effectList == nullptr) return;
  const int32_t order = SortingOrder();
  for (const auto& bound : *effectList)
    if (MapEffectObject* effect = bound.Get()) effect->SetSortingOrder(order);
}

void BaseUnitObj::RenderBindEffects(bool enable) {
  if (effectList == nullptr) return;
  for (const auto& bound : *effectList)
    if (MapEffectObject* effect = bound.Get(); effect != nullptr && !effect->IsDestroy) effect->RenderEnable(enable);
}

// ---- taps ----

bool BaseUnitObj::IsInChoiceRange(float mapPosX, float mapPosY) {
  // The position is the bottom centre of the tap box, and the edges do not count. At (10, 5) with
  // width 2 and height 3, x must lie between 9 and 11 and y between 5 and 8.
  const float half = itemW / 2;
  return position.x - half < mapPosX && mapPosX < position.x + half && position.y < mapPosY &&
         mapPosY < position.y + itemH;
}

// ---- set-up ----

::MapObject* BaseUnitObj::MapObject() const { return mapObject.Get(); }

bool BaseUnitObj::HasPosComp() const { return posComp.Get() != nullptr; }

// Asking for the component creates it when it is missing; HasPosComp tests for it without that
// effect.
UnitObjPosComp* BaseUnitObj::PosComp() {
  if (posComp.Get() == nullptr && !IsDestroyed()) {
    posComp = GetSceneObject().GetComponent<UnitObjPosComp>();
    if (posComp.Get() == nullptr) posComp = GetSceneObject().AddComponent<UnitObjPosComp>();
  }
  return posComp.Get();
}

int32_t BaseUnitObj::SortingOrder() const {
  const Platform::Engine::Renderer* renderer = Renderer.Get();
  return renderer != nullptr ? renderer->GetSortingOrder() : 0;
}

void BaseUnitObj::OnCreate() {
  LifecycleComp::OnCreate();
  mTransform = HandleOf(&GetTransform());
}

void BaseUnitObj::Start() {
  // A renderer already taken from the animation by SetSortingOrder is kept.
  if (Renderer.Get() == nullptr) Renderer = GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>();
}

void BaseUnitObj::OnRemoved() {
  // Set before the clean-up so that code reached from it already sees the view as destroyed.
  isDestroy = true;
  LifecycleComp::OnRemoved();
  Disable();
}

void BaseUnitObj::SetUpScales(::MapObject* owner) {
  mScale = owner != nullptr ? owner->configParam.ScaleBaseUnit() : 1.0f;
  // The x scale starts positive, which SetForce reads as facing right.
  scale = {mScale, mScale, 1};
  mapObject = HandleOf(owner);
}

void BaseUnitObj::AttachAnimation(std::shared_ptr<::ActorAnimation> actorAnimation) {
  GetSceneObject().SetName(std::to_string(unitId));
  unitAnimation = std::move(actorAnimation);
  // Without an animation the view stays inactive: it is not placed, not turned, and OnPlayAct
  // ignores requests.
  if (unitAnimation == nullptr) return;
  unitAnimation->SetTimeScale(TimeScale);
  // Must be set before OnInit, whose SetForce call returns at once on an inactive view.
  isActive = true;
  OnInit();
  OnActive();
}

void BaseUnitObj::SetMapUnit(::MapObject* owner, std::shared_ptr<::ActorAnimation> actorAnimation,
                             ::BaseMapUnit* mapUnit) {
  SetUpScales(owner);
  baseMapUnit = mapUnit;
  // The weak pointer is kept beside the raw one because the view does not own the unit and the
  // unit may go first.
  baseMapUnitLife = mapUnit != nullptr ? mapUnit->weak_from_this() : std::weak_ptr<::BaseMapUnit>{};
  unitId = mapUnit != nullptr ? mapUnit->ID() : 0;
  if (mapUnit != nullptr) {
    // The unit may outlive this view, so the listeners capture a handle and test it before use.
    Handle<BaseUnitObj> self = HandleOf(this);
    if (UnitLocationComp* location = mapUnit->Location())
      location->AddListener(UnitLocationComp::ListenerKind::SyncForce, std::function<void()>([self] {
                              if (BaseUnitObj* view = self.Get()) view->OnSyncForce();
                            }));
    // This replaces the action set on the status, so one view at a time hears status changes;
    // Disable clears it again.
    if (UnitStatusComp* status = mapUnit->Status())
      status->ChangeStatusAction = [self](UnitStatus& changed) {
        if (BaseUnitObj* view = self.Get()) view->SetUnitStatus(changed.StatusEnum());
      };
  }
  AttachAnimation(std::move(actorAnimation));
}

void BaseUnitObj::SetMapUnit(::MapObject* owner, std::shared_ptr<::ActorAnimation> actorAnimation,
                             int64_t id, int32_t cell) {
  SetUpScales(owner);
  unitId = id;
  gridIndex = cell;
  ::MapBasicData* basic = owner != nullptr ? owner->MapBasicData() : nullptr;
  // Without basic data the cell number cannot be split, so it stands in as the column, with row 0.
  gridCol = basic != nullptr ? basic->Col(cell) : cell;
  gridRow = basic != nullptr ? basic->Row(cell) : 0;
  AttachAnimation(std::move(actorAnimation));
}

void BaseUnitObj::OnInit() {
  mTransform = HandleOf(&GetTransform());
  if (const ::BaseMapUnit* unit = LiveUnit(); unit != nullptr && unit->Location() != nullptr) {
    const UnitLocationComp& location = *unit->Location();
    // Dividing by the negative size turns a higher order into a smaller z: an order of 250 gives
    // -0.0025.
    position = {location.Position().x, location.Position().y,
                static_cast<float>(location.ZOrder()) / -kUnitObjZSize};
  } else if (::MapObject* owner = MapObject(); owner != nullptr && owner->MapBasicData() != nullptr) {
    // A view on its own cell stands at the cell's centre and depth.
    const ::MapBasicData& basic = *owner->MapBasicData();
    position = {basic.PosX(gridIndex), basic.PosY(gridIndex), basic.PosZ1_1(gridIndex)};
  }
  GetTransform().SetPosition(position);
  SetForce();
}

void BaseUnitObj::OnActive() {
  if (::BaseMapUnit* unit = LiveUnit(); unit != nullptr && unit->Avatar() != nullptr) {
    // changeAct acts on DoAction and Battle; any other status starts nothing here.
    changeAct(unit->Avatar()->PlayStatus());
  } else {
    PlayIdleAct();
  }
}

void BaseUnitObj::OnChangeAct() {
  // An inactive view is skipped; AttachAnimation calls OnActive itself once it becomes active.
  if (isActive) OnActive();
}

void BaseUnitObj::Disable() {
  WorkerChoiceType = 1;
  ClearOnExploreHandler();
  ::MapObject* owner = MapObject();
  // This also ends a repeated call, since the last step below clears the owner. The steps after it
  // need a live map object.
  if (owner == nullptr || owner->IsDestroy) return;
  DisposeEffect();
  // The listeners must come off before the unit pointer is dropped, as it is the way to reach
  // them.
  if (::BaseMapUnit* unit = LiveUnit()) {
    if (UnitLocationComp* location = unit->Location())
      location->RemoveListener(UnitLocationComp::ListenerKind::SyncForce);
    if (UnitStatusComp* status = unit->Status()) status->ChangeStatusAction = nullptr;
    baseMapUnit = nullptr;
  }
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (isActive) {
    // A UnitAnimation is handed back to the map object for destruction; for other kinds only this
    // view's reference is released.
    if (auto skelan = std::dynamic_pointer_cast<UnitAnimation>(unitAnimation)) owner->DestroyUnitAnimation(skelan);
    unitAnimation = nullptr;
    // An active view removes just its component, leaving the scene object; one that was never
    // activated removes the whole scene object.
    if (runtime != nullptr && !IsDestroyed()) runtime->Destroy(this);
  } else if (runtime != nullptr && !IsDestroyed()) {
    runtime->Destroy(&GetSceneObject());
  }
  isActive = false;
  mapObject = nullptr;
}

// ---- facing ----

void BaseUnitObj::SetForce() {
  if (IsDestroy() || !isActive) return;
  // Taken from the sign of x before the branches below change it, so it holds the facing before
  // this call.
  lastForce = scale.x > 0 ? 1 : -1;
  // A zero y scale would draw the unit flat, so the unit scale is restored.
  if (scale.y == 0) scale.y = mScale;
  const ::BaseMapUnit* unit = LiveUnit();
  const int32_t force = unit != nullptr ? static_cast<int32_t>(unit->Force()) : 0;
  const bool frames = unitAnimation != nullptr && unitAnimation->ResType() == ActorAnimationResType::Frames;
  if (IsLeftForce(force)) {
    newForce = -1;
    if (!frames) {
      scale.x = -mScale;
    } else if (lastForce != -1) {
      isSameForce = false;
    }
  } else if (IsRightForce(force)) {
    newForce = 1;
    const bool wasPositive = scale.x > 0;
    scale.x = mScale;
    if (!wasPositive) isSameForce = false;
  }
  GetTransform().SetLocalScale(scale);
}

void BaseUnitObj::TurnFinish() {
  // With a unit scale of 0.8 and a new force of -1, x becomes -0.8.
  scale.x = mScale * static_cast<float>(newForce);
  if (!IsDestroyed()) GetTransform().SetLocalScale(scale);
  // Clearing the mark stops the idle and run checks from asking for another turn.
  isSameForce = true;
  lastForce = newForce;
}

void BaseUnitObj::PlayTurnAct(const char* actName) {
  if (unitAnimation == nullptr || unitAnimation->ResType() != ActorAnimationResType::Frames) return;
  // A repeated request while the turn is playing neither restarts it nor adds a second finish
  // callback.
  if (unitAnimation->CurrentPlayActName() == actName) return;
  Handle<BaseUnitObj> self = HandleOf(this);
  unitAnimation->PlayTurn(actName, [self] {
    if (BaseUnitObj* view = self.Get()) view->TurnFinish();
  });
}

void BaseUnitObj::PlayRunTurn() { PlayTurnAct(kRunTurnAct); }

void BaseUnitObj::PlayIdleTurn() { PlayTurnAct(kIdleTurnAct); }

// The result is false whether or not a turn was started; the same holds for UnitIdleTurn.
bool BaseUnitObj::UnitMoveTurn() {
  if (!isSameForce) PlayRunTurn();
  return false;
}

bool BaseUnitObj::UnitIdleTurn() {
  if (!isSameForce) PlayIdleTurn();
  return false;
}

// ---- acts ----

void BaseUnitObj::PlayIdleAct() {
  if (unitAnimation == nullptr) return;
  Handle<BaseUnitObj> self = HandleOf(this);
  unitAnimation->SetTimeScale(TimeScale);
  // The callback returns false when the view is gone, the same answer UnitIdleTurn gives.
  unitAnimation->PlayIdle(nullptr, [self] {
    BaseUnitObj* view = self.Get();
    return view != nullptr && view->UnitIdleTurn();
  });
}

void BaseUnitObj::OnPlayMoveAct() {
  if (unitAnimation == nullptr) return;
  Handle<BaseUnitObj> self = HandleOf(this);
  unitAnimation->SetTimeScale(TimeScale);
  unitAnimation->PlayRun(nullptr, [self] {
    BaseUnitObj* view = self.Get();
    return view != nullptr && view->UnitMoveTurn();
  });
}

void BaseUnitObj::OnPlayAct(const std::string& actName, bool isLoop, ActFinished finishFunc) {
  // When the act cannot be played, finishFunc is dropped without being called, so a caller must
  // not rely on it to continue.
  if (!isActive || unitAnimation == nullptr) return;
  unitAnimation->PlaySignalAct(actName, isLoop, std::move(finishFunc), nullptr);
}

void BaseUnitObj::PlayStatusAction() {
  ::BaseMapUnit* unit = LiveUnit();
  if (unitAnimation == nullptr || unit == nullptr || unit->Status() == nullptr) return;
  // Only a DoAction status carries an act name and a loop flag; any other kind leaves the current
  // animation running.
  auto* doAction = dynamic_cast<UnitStatusDoAction*>(unit->Status()->GetUnitStatus());
  if (doAction == nullptr) return;
  unitAnimation->SetTimeScale(TimeScale);
  unitAnimation->PlaySignalAct(doAction->ActionName.str(), doAction->IsLoop, nullptr, nullptr);
}

void BaseUnitObj::changeAct(UnitStatusEnum statusEnum) {
  if (statusEnum == UnitStatusEnum::DoAction) {
    // A moving unit keeps its run animation: the act is noted in willAct and played by OnComplete
    // when the move ends. The field is tested directly because PosComp would create the component.
    if (posComp.Get() != nullptr && posComp->IsMove()) {
      willAct = UnitStatusEnum::DoAction;
      return;
    }
    PlayStatusAction();
  } else if (statusEnum == UnitStatusEnum::Battle) {
    SetForce();
  }
}

void BaseUnitObj::OnComplete() {
  // Nothing was put off during the move, so the team force is not stored either.
  if (willAct == UnitStatusEnum::None) return;
  if (willAct == UnitStatusEnum::DoAction) PlayStatusAction();
  if (const ::BaseMapUnit* unit = LiveUnit(); unit != nullptr && LocalDataManager::Instance != nullptr)
    LocalDataManager::Instance->ChangeTeamForce(unit->ID(), static_cast<int32_t>(unit->Force()));
  willAct = UnitStatusEnum::None;
}

void BaseUnitObj::OnMoveComplete() {
  // Idle comes first so that an act put off during the move can replace it; the other way round
  // idle would cut that act off.
  PlayIdleAct();
  OnComplete();
  if (::MapObject* owner = MapObject()) owner->OnUnitObjMoveComplete(unitId);
}

// ---- visibility ----

void BaseUnitObj::OnVisible(bool isVisible) {
  // Switches the animation's rendering alone and leaves the bound effects as they are, unlike
  // OnShow and OnHide.
  if (isActive && unitAnimation != nullptr) unitAnimation->SetRenderEnabled(isVisible);
}

void BaseUnitObj::OnShow() {
  if (unitAnimation != nullptr) unitAnimation->SetRenderEnabled(true);
  ShowAllBindEffect();
}

void BaseUnitObj::OnHide() {
  if (unitAnimation != nullptr) unitAnimation->SetRenderEnabled(false);
  HideAllBindEffect();
}

void BaseUnitObj::OnCameraLayerChanged(int32_t layer) {
  // Outside the view area the change is ignored, because EnterViewArea reads the current layer
  // when the unit comes in.
  if (!isEnterViewArea || unitAnimation == nullptr) return;
  const bool visible = layer < 1;
  // Layers below 1 show the unit. A change from 1 to 2 keeps it hidden and stops here, so the hide
  // is not run again.
  if (unitAnimation->RenderEnabled() == visible) return;
  unitAnimation->SetRenderEnabled(visible);
  if (visible) {
    OnShow();
  } else {
    OnHide();
  }
}

// ---- death and disappearing ----

void BaseUnitObj::PlayDeadEffect() {
  MapMain* frame = MapMain::Instance();
  ::MapObject* owner = MapObject();
  if (frame == nullptr || owner == nullptr) return;
  const MapMain::MapMainPlayEffectHandler play = frame->LuaMapMainPlayEffect;
  if (!play) return;
  Handle<Platform::Engine::Transform> parent;
  // The effect hangs under the sorting layer rather than the unit, so removing the unit's object
  // does not take it along. Without that layer the parent is empty.
  if (::MapSortingLayer* sorting = owner->MapSortingLayerComp()) parent = HandleOf(&sorting->GetTransform());
  IClientEffectComp* effect = play(kDeathEffect, AnimationTypeEnum::Particels, parent, false);
  if (effect == nullptr) return;
  effect->SetSortingOrder(kSortingLayer, kDeathEffectOrder);
  // Nothing here keeps the effect, so its own finish callback hands it to the pool for
  // destruction.
  effect->SetPlayFinished([](const EffectCompHandle& comp) {
    if (ClientEffectResPool* pool = ClientEffectResPool::Shared()) pool->DestroyEffectComp(comp);
  });
  Platform::Engine::Transform& trans = effect->GetTransform();
  trans.SetPosition(GetTransform().GetPosition());
  trans.SetLocalScale({kDeathEffectScale, kDeathEffectScale, kDeathEffectScale});
}

void BaseUnitObj::PlayDisappearEffect(DieCallback dieCallback, Callback upCallback, Callback effectCallback) {
  auto skelan = std::dynamic_pointer_cast<UnitAnimation>(unitAnimation);
  ClientSkelanComp* comp = skelan != nullptr ? skelan->SkelanComp() : nullptr;
  // Without a live skeleton there is nothing to fade: the view is disabled at once and none of the
  // three callbacks is called.
  if (comp == nullptr || comp->IsDestroy() || comp->Animation() == nullptr) {
    Disable();
    return;
  }
  comp->UseSelfMesh = true;
  Handle<BaseUnitObj> self = HandleOf(this);
  // The id is copied because dieCallback may run after the view is gone.
  const int64_t id = unitId;
  // Capturing skelan keeps the animation object alive until the fade starts, whatever the view
  // does with its own reference.
  UIAnimationTools::OnTweenToDelayed(kDisappearFadeDelay, [self, skelan, id, dieCallback] {
    if (BaseUnitObj* view = self.Get()) {
      if (auto fade = SkelanTools::DoHideFade(skelan->SkeletonAnimation(), 0, kDisappearFadeTime))
        fade->OnComplete([self] {
          if (BaseUnitObj* faded = self.Get()) faded->Disable();
        });
      else
        view->Disable();
    }
    // This delay starts inside the first one, so the callback comes after kDisappearFadeDelay plus
    // kDisappearDieAfterFade. It does not depend on the view still being there.
    if (dieCallback)
      UIAnimationTools::OnTweenToDelayed(kDisappearDieAfterFade, [dieCallback, id] { dieCallback(id); });
  });
  UIAnimationTools::OnTweenToDelayed(kDisappearEffectDelay, [self] {
    if (BaseUnitObj* view = self.Get()) view->PlayDeadEffect();
  });
  // Timed with the death effect but scheduled on its own, so it runs even if the view is gone and
  // no effect is played; upCallback is likewise independent of the view.
  if (effectCallback) UIAnimationTools::OnTweenToDelayed(kDisappearEffectDelay, effectCallback);
  if (upCallback) UIAnimationTools::OnTweenToDelayed(kDisappearUpDelay, upCallback);
}
