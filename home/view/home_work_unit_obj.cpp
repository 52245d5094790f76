/*
 * Turns the state and events of a home worker into what its view shows. SetMapUnit ties the two
 * together: it stores the worker, hooks the view's methods to the worker's components, then starts
 * the animation and applies act, visibility and facing. After that control arrives through the
 * hooks; a move builds a tween whose callbacks refresh the depth and end in MoveCompleted, and
 * acts asked for meanwhile wait in playerAct or willAct. Disable undoes the binding and must reach
 * the worker before letting go of it.
 */
#include "home/view/home_work_unit_obj.h"

#include <cmath>
#include <utility>

#include "anim/skeleton/unit_animation.h"
#include "base/math/math_wrapper.h"
#include "home/home_worker_unit.h"
#include "home/player_home_type.h"
#include "home/production_order.h"
#include "home/reward_evt_order.h"
#include "home/view/worker_mood_comp.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_avatar_comp.h"
#include "map_view/map_object.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_animation.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;

namespace {

// Indexed by worker type. Kinds may repeat: types 0 and 4 both give kind 7.
constexpr int32_t kScaleKinds[] = {7, 8, 2, 5, 7, 1, 3, 6};

}  // namespace

// Valid types are 0 to 7, so type 3 gives 5 and type 8 gives -1. The -1 that WorkerTypeValue
// returns for a missing worker is caught by the same check before the array is read.
int32_t HomeWorkUnitObj::ScaleKindOf(int32_t workerType) noexcept {
  if (workerType < 0 || workerType >= static_cast<int32_t>(std::size(kScaleKinds))) return -1;
  return kScaleKinds[workerType];
}

int32_t HomeWorkUnitObj::WorkerTypeValue() const {
  const WorkerUnitInfoComp* info = Worker() != nullptr ? Worker()->UnitInfoComp() : nullptr;
  return info != nullptr ? static_cast<int32_t>(info->GetWorkerType()) : -1;
}

int32_t HomeWorkUnitObj::GridIndex() const {
  const WorkerUnitLocationComp* location = Worker() != nullptr ? Worker()->WorkerLocation() : nullptr;
  return location != nullptr ? location->MapLocation() : -1;
}

int32_t HomeWorkUnitObj::LogicPoint() const {
  const WorkerUnitLocationComp* location = Worker() != nullptr ? Worker()->WorkerLocation() : nullptr;
  return location != nullptr ? location->LogicLocation() : -1;
}

WorkerMoodComp* HomeWorkUnitObj::MoodComp() const { return moodComp.Get(); }

// ---------------------------------------------------------------- binding

void HomeWorkUnitObj::SetMapUnit(::MapObject* owner, std::shared_ptr<::ActorAnimation> actorAnimation,
                                 ::BaseMapUnit* baseMapUnit) {
  // A unit of another kind is turned away before any field is written, so the view keeps its
  // earlier binding.
  auto* worker = dynamic_cast<HomeWorkerUnit*>(baseMapUnit);
  if (worker == nullptr) return;
  SetUpScales(owner);
  // A failed cast leaves homeMapObject alone, so a host given earlier through SetHomeHost survives
  // the bind.
  if (auto* host = dynamic_cast<IHomeWorkerHost*>(owner)) homeMapObject = host;
  this->baseMapUnit = baseMapUnit;
  baseMapUnitLife = baseMapUnit->weak_from_this();
  unitId = baseMapUnit->ID();
  // Worker() answers from this pointer while the unit lives. RegisterListeners uses Worker()
  // without a null check, so the unit fields have to be set before it runs.
  workerUnitPtr = worker;
  RegisterListeners();
  // Has to come before SetForce, which faces the view by setting scale.x to plus or minus mScale.
  SetScale();
  GetSceneObject().SetName(std::to_string(unitId));
  unitAnimation = std::move(actorAnimation);
  // Kept as it stands: binding a worker view resets the time scale every
  // map unit view shares.
  BaseUnitObj::TimeScale = 1;
  if (unitAnimation != nullptr) {
    unitAnimation->SetTimeScale(1);
    OnInit();
    // Raised before OnActive because OnActChange, called from there, plays nothing while isActive
    // is false. SetForce has the same guard.
    isActive = true;
    OnActive();
    SetForce();
  }
  InitMood(Worker()->WorkerMoodType());
  CheckProductionEffect();
}

void HomeWorkUnitObj::RegisterListeners() {
  Handle<HomeWorkUnitObj> self = HandleOf(this);
  // Wraps a member function as a callable that holds a handle instead of this. The handle is
  // resolved at each call, so an event raised after the view is destroyed does nothing.
  auto with = [self](auto fn) {
    return [self, fn](auto&&... args) {
      if (HomeWorkUnitObj* view = self.Get()) (view->*fn)(std::forward<decltype(args)>(args)...);
    };
  };
  if (WorkerUnitLocationComp* location = Worker()->WorkerLocation()) {
    location->AddListener(SetLogicLocationHandler{with(&HomeWorkUnitObj::SetLogicPosition)});
    location->AddListener(MoveToLogicLocationHandler{with(&HomeWorkUnitObj::MoveToLogicPosition)});
    location->AddListener(ChangeForceHandler{with(&HomeWorkUnitObj::OnChangeForce)});
    location->AddListener(MoveFinishedHandler{with(&HomeWorkUnitObj::OnMoveFinished)});
    location->AddListener(StopMoveHandler{with(&HomeWorkUnitObj::OnStopMove)});
  }
  if (WorkerUnitOperateComp* operate = Worker()->WorkerOperate()) {
    operate->AddListener(OnChangeAvatarHandler{with(&HomeWorkUnitObj::OnAvatarChange)});
    operate->AddListener(OnVisibleHandler{with(&HomeWorkUnitObj::OnVisible)});
    operate->AddListener(OnActHandler{with(&HomeWorkUnitObj::OnActChange)});
    operate->AddListener(OnChangeSizeHandler{with(&HomeWorkUnitObj::OnChangeSize)});
    operate->AddListener(OnDragHandler{with(&HomeWorkUnitObj::OnDrag)});
    operate->AddListener(OnCancelDragHandler{with(&HomeWorkUnitObj::OnCancelDrag)});
    operate->AddListener(IsKickingHandler{with(&HomeWorkUnitObj::SetKicking)});
    operate->AddListener(OnBuildingDragHandler{with(&HomeWorkUnitObj::OnBuildingDrag)});
  }
  Worker()->AddMoodChangeAction(with(&HomeWorkUnitObj::ChangeMood));
}

// Uses the components' clear-all operations instead of removing this view's hooks one by one. If
// the worker is already gone there is nothing left to unhook.
void HomeWorkUnitObj::ClearListeners() {
  if (Worker() == nullptr) return;
  if (WorkerUnitLocationComp* location = Worker()->WorkerLocation()) location->ClearAllListener();
  if (WorkerUnitOperateComp* operate = Worker()->WorkerOperate()) operate->ClearAllListeners();
  Worker()->WorkerMoodChagne = nullptr;
}

// The configured scale is in parts per 10000, so 12000 gives 1.2 on each axis. An unknown worker
// type keeps the kind stored earlier, and a worker without an avatar is looked up with skin 0. The
// result is positive on x, so a mirrored view faces left again only after SetForce.
void HomeWorkUnitObj::SetScale() {
  const int32_t kind = ScaleKindOf(WorkerTypeValue());
  if (kind >= 0) tempType = kind;
  const UnitAvatarComp* avatar = Worker() != nullptr ? Worker()->Avatar() : nullptr;
  const int32_t skinCid = avatar != nullptr ? avatar->UnitSkinCid() : 0;
  tempScale = GetHeroHomeScale ? GetHeroHomeScale(skinCid, tempType) : 10000;
  mScale = static_cast<float>(tempScale) / 10000.0f;
  scale = {mScale, mScale, mScale};
}

// Depth is the negated order over kZSize: order 250 gives z -0.0025, and a higher order gives a
// lower z. Without a location component the stored position is used as it is.
void HomeWorkUnitObj::OnInit() {
  mTransform = HandleOf(&GetTransform());
  if (const WorkerUnitLocationComp* location = Worker() != nullptr ? Worker()->WorkerLocation() : nullptr) {
    position = {location->LocationPos().x, location->LocationPos().y,
                static_cast<float>(-location->Zorder()) / kZSize};
  }
  GetTransform().SetPosition(position);
  SetEngineLayer(kLayerInView);
}

Platform::Skeleton::SkeletonAnimation* HomeWorkUnitObj::Skeleton() const { return skeletonAnimation.Get(); }

// The animation's own skeleton comes first; the component on this view's scene object is the
// fallback, also when the animation's handle is empty.
void HomeWorkUnitObj::FindSkeleton() {
  auto* skelan = dynamic_cast<UnitAnimation*>(unitAnimation.get());
  skeletonAnimation = skelan != nullptr ? skelan->SkeletonAnimation() : Handle<Platform::Skeleton::SkeletonAnimation>{};
  if (!skeletonAnimation) skeletonAnimation = GetSceneObject().GetComponent<Platform::Skeleton::SkeletonAnimation>();
}

void HomeWorkUnitObj::OnActive() {
  FindSkeleton();
  if (Worker() == nullptr) return;
  const UnitAvatarComp* avatar = Worker()->Avatar();
  if (avatar != nullptr && !avatar->SkinName().empty()) {
    if (auto* skelan = dynamic_cast<UnitAnimation*>(unitAnimation.get())) skelan->SetSkin(avatar->SkinName().str());
  }
  const WorkerUnitInfoComp* info = Worker()->UnitInfoComp();
  // Without an info component the act is empty, which clears playerAct and plays nothing. The
  // empty second argument leaves the run action's name unchanged.
  OnActChange(info != nullptr ? info->CurrentAct() : std::string(), {});
  OnVisible(Worker()->IsValid());
}

void HomeWorkUnitObj::OnVisible(bool visible) {
  if (IsDestroy()) return;
  GetSceneObject().SetActive(visible);
  if (visible) {
    OnShow();
  } else {
    OnHide();
  }
}

void HomeWorkUnitObj::SetEngineLayer(int32_t layer) { GetSceneObject().SetLayer(layer); }

// ---------------------------------------------------------------- facing and placement

void HomeWorkUnitObj::SetForce() {
  if (IsDestroy() || !isActive) return;
  // Read before scale.x changes, so lastForce holds the earlier facing: a scale.x of -1.2 gives
  // -1.
  lastForce = scale.x > 0 ? 1 : -1;
  if (scale.y == 0) scale.y = mScale;
  const WorkerUnitLocationComp* location = Worker() != nullptr ? Worker()->WorkerLocation() : nullptr;
  const int32_t force = location != nullptr ? static_cast<int32_t>(location->Force()) : 0;
  if (IsLeftForce(force)) {
    scale.x = -mScale;
    newForce = -1;
  } else if (IsRightForce(force)) {
    scale.x = mScale;
    newForce = 1;
  }
  GetTransform().SetLocalScale(scale);
}

void HomeWorkUnitObj::OnChangeForce(ForceEnum /*force*/) { SetForce(); }

bool HomeWorkUnitObj::IsMoveTweenPlaying() const { return moveTween != nullptr && moveTween->IsPlaying(); }

// A jump that arrives while the move tween is playing is dropped, since the tween writes the same
// transform.
void HomeWorkUnitObj::SetLogicPosition(const Vector3& locationPos, int32_t zOrder) {
  if (IsDestroy() || IsMoveTweenPlaying()) return;
  position = {locationPos.x, locationPos.y, static_cast<float>(-zOrder) / kZSize};
  GetTransform().SetPosition(position);
}

// The second callback reports through a handle whether the view is turning, and answers false once
// the view is gone.
void HomeWorkUnitObj::PlayRunWithTurn() {
  if (unitAnimation == nullptr) return;
  Handle<BaseUnitObj> self = HandleOf<BaseUnitObj>(this);
  unitAnimation->SetTimeScale(TimeScale);
  unitAnimation->PlayRun(nullptr, [self] {
    BaseUnitObj* view = self.Get();
    return view != nullptr && view->UnitMoveTurn();
  });
}

void HomeWorkUnitObj::MoveToLogicPosition(const Vector3& locationPos, const Vector3& moveToPos, int32_t moveMS,
                                          ForceEnum /*force*/, int32_t /*zOrder*/) {
  if (IsDestroy()) return;
  // A new move clears the finished mark of the last one; its tweens are
  // silenced by the generation instead.
  moveFinished = false;
  const uint64_t generation = ++moveGeneration;
  if (isActive) PlayRunWithTurn();
  SetForce();
  const float dx = moveToPos.x - locationPos.x;
  const float dy = moveToPos.y - locationPos.y;
  const float dz = moveToPos.z - locationPos.z;
  moveDis = static_cast<float>(CommonLang::MathSqrt(dx * dx + dy * dy + dz * dz));
  // Only x and y are taken as the target. OnMoveUpdate works out the depth from them along the
  // way, so the target's z serves the distance alone.
  movePos.x = moveToPos.x;
  movePos.y = moveToPos.y;
  // A step of 500 ms gives 0.5 * 3 = 1.5 seconds.
  const float seconds = static_cast<float>(moveMS) / 1000.0f * kTweenSteps;
  Handle<HomeWorkUnitObj> self = HandleOf(this);
  // Resolves the view for the tween callbacks, or gives null when it is destroyed or a later move
  // has begun. If move 4 starts while the tween of move 3 still runs, 3 no longer equals
  // moveGeneration and the older callbacks fall silent.
  auto live = [self, generation]() -> HomeWorkUnitObj* {
    HomeWorkUnitObj* view = self.Get();
    return view != nullptr && !view->IsDestroy() && view->moveGeneration == generation ? view : nullptr;
  };
  Platform::Engine::Transform& trans = GetTransform();
  Handle<Platform::Engine::Transform> transHandle = HandleOf(&trans);
  moveTween = Platform::Engine::Tweens::To(
      [transHandle] {
        Platform::Engine::Transform* t = transHandle.Get();
        return t != nullptr ? t->GetPosition() : Vector3{};
      },
      [transHandle, live](Vector3 value) {
        Platform::Engine::Transform* t = transHandle.Get();
        if (t != nullptr && live() != nullptr) t->SetPosition(value);
      },
      movePos, seconds);
  moveTween->SetEase(Platform::Engine::Ease::Linear);
  moveTween->SetTarget(HandleOf<Platform::Engine::EngineObject>(&trans));
  moveTween->OnUpdate([live] {
    if (HomeWorkUnitObj* view = live()) view->OnMoveUpdate();
  });
  moveTween->OnComplete([live] {
    if (HomeWorkUnitObj* view = live()) view->MoveCompleted();
  });
}

// The tween has just written an interpolated position, and this replaces its z with the depth for
// that x and y. A worker crossing the map therefore sorts correctly at each update; a PositionToZ
// result of 40000 gives z -0.4.
void HomeWorkUnitObj::OnMoveUpdate() {
  if (moveFinished) return;
  const WorkerUnitLocationComp* location = Worker() != nullptr ? Worker()->WorkerLocation() : nullptr;
  if (location == nullptr) return;
  Vector3 pos = GetTransform().GetPosition();
  z = location->PositionToZ(pos.x, pos.y);
  pos.z = static_cast<float>(-z) / kZSize;
  position = pos;
  GetTransform().SetPosition(pos);
}

void HomeWorkUnitObj::PlayDoAction() { PlayStatusAction(); }

void HomeWorkUnitObj::MoveCompleted() {
  if (moveFinished) return;
  // Cleared before an act is started, because changeAct, OnActChange and OnPlayAct take a handle
  // that is not null to mean the worker is still moving.
  moveTween = nullptr;
  // An act named by the worker goes before the status kept in willAct. With no name, willAct
  // decides and is then reset, so a waiting status is played once; any name but "Move" is played
  // looped.
  if (playerAct.empty()) {
    if (unitAnimation != nullptr) unitAnimation->SetTimeScale(TimeScale);
    switch (willAct) {
      case UnitStatusEnum::None:
        PlayIdleAct();
        SetForce();
        moveFinished = false;
        return;
      case UnitStatusEnum::DoAction:
        PlayDoAction();
        break;
      case UnitStatusEnum::Idle:
        PlayIdleAct();
        break;
      default:
        break;
    }
    willAct = UnitStatusEnum::None;
  } else if (playerAct == "Move") {
    if (unitAnimation != nullptr) unitAnimation->SetTimeScale(TimeScale);
    PlayIdleAct();
    // The next completed move finds "Idle" here and plays it as a named act instead of taking this
    // branch again.
    playerAct = "Idle";
    return;
  } else if (unitAnimation != nullptr) {
    unitAnimation->PlaySignalAct(playerAct, true, nullptr, nullptr);
  }
  SetForce();
}

void HomeWorkUnitObj::OnStopMove() {
  moveFinished = true;
  if (moveTween != nullptr) {
    // The generation goes up before Kill, so a callback the tween might still make finds itself
    // out of date. The view stays where the tween left it.
    ++moveGeneration;
    if (moveTween->IsActive()) moveTween->Kill();
    moveTween = nullptr;
  }
}

// ---------------------------------------------------------------- acts

void HomeWorkUnitObj::changeAct(UnitStatusEnum statusEnum) {
  // DoAction and Idle wait for a running move, while Move starts the run animation at once.
  // willAct has room for one status, so a later request replaces an earlier one.
  switch (statusEnum) {
    case UnitStatusEnum::DoAction:
      if (moveTween == nullptr) {
        PlayDoAction();
      } else {
        willAct = UnitStatusEnum::DoAction;
      }
      break;
    case UnitStatusEnum::Move:
      PlayRunWithTurn();
      break;
    case UnitStatusEnum::Idle:
      if (moveTween == nullptr) {
        PlayIdleAct();
      } else {
        willAct = UnitStatusEnum::Idle;
      }
      break;
    default:
      break;
  }
}

void HomeWorkUnitObj::OnActChange(const std::string& actName, const std::string& moveActName) {
  // Stored before the guards, so a name that arrives during a move is there for MoveCompleted. An
  // empty name hands the choice back to willAct.
  playerAct = actName;
  if (!isActive || unitAnimation == nullptr) return;
  if (!moveActName.empty()) unitAnimation->RunActionName = moveActName;
  if (moveTween == nullptr && !actName.empty()) unitAnimation->PlaySignalAct(actName, true, nullptr, nullptr);
}

// During a move only the name is kept. MoveCompleted then plays it looped and without finishFunc.
void HomeWorkUnitObj::OnPlayAct(const std::string& actName, bool isLoop, ActFinished finishFunc) {
  playerAct = actName;
  if (!isActive || unitAnimation == nullptr || moveTween != nullptr) return;
  unitAnimation->PlaySignalAct(actName, isLoop, std::move(finishFunc), nullptr);
}

void HomeWorkUnitObj::OnAvatarChange() {
  if (homeMapObject == nullptr || Worker() == nullptr) return;
  const UnitAvatarComp* avatar = Worker()->Avatar();
  if (avatar == nullptr) return;
  Handle<HomeWorkUnitObj> self = HandleOf(this);
  // The skin may arrive later, so the callback checks the view and its worker again and reads the
  // avatar afresh for the current status. Idle is played before the render data is swapped, and
  // changeAct then restores the status. Without data the old render stays, but the status is still
  // applied.
  homeMapObject->ChangeAnimation(avatar->AvatarFileName().str(), [self](IHomeWorkerHost::SkeletonData data) {
    HomeWorkUnitObj* view = self.Get();
    if (view == nullptr || view->IsDestroy() || view->Worker() == nullptr) return;
    view->PlayIdleAct();
    if (auto* skelan = dynamic_cast<UnitAnimation*>(view->unitAnimation.get()); skelan != nullptr && data)
      skelan->ChangeRender(data);
    if (const UnitAvatarComp* now = view->Worker()->Avatar()) view->changeAct(now->PlayStatus());
  });
}

// Scales the animation's object and leaves mScale and scale untouched, so a later SetForce still
// works from the configured scale.
void HomeWorkUnitObj::OnChangeSize(float size) {
  if (unitAnimation == nullptr) return;
  if (auto object = unitAnimation->GameObject()) object->GetTransform().SetLocalScale({size, size, size});
}

// ---------------------------------------------------------------- view area

void HomeWorkUnitObj::EnterViewArea() {
  if (isEnterViewArea) return;
  isEnterViewArea = true;
  SetEngineLayer(kLayerInView);
  OnVisible(true);
}

void HomeWorkUnitObj::OuterViewArea() {
  if (!isEnterViewArea) return;
  isEnterViewArea = false;
  // In a local home the flag still goes down, although layer and visibility stay as they are. The
  // next EnterViewArea therefore passes its own guard and applies both again.
  if (homeMapObject != nullptr && homeMapObject->IsLocalHome()) return;
  SetEngineLayer(kLayerOutOfView);
  OnVisible(false);
}

// ---------------------------------------------------------------- sorting

void HomeWorkUnitObj::ChangeSortingOrder(int32_t order) {
  // The renderer is looked up once, at the first call that finds an animation, and the sorting
  // layer is set at that moment. Later calls change only the order on the stored handle.
  if (!sortingRendererTaken && unitAnimation != nullptr) {
    Renderer = unitAnimation->GetRenderer();
    sortingRendererTaken = true;
    if (Platform::Engine::Renderer* renderer = Renderer.Get()) renderer->SetSortingLayerName(kSortingLayer);
  }
  if (Platform::Engine::Renderer* renderer = Renderer.Get()) renderer->SetSortingOrder(order);
}

void HomeWorkUnitObj::SetKicking(bool isKicking) {
  if (!isKicking) {
    ChangeSortingOrder(kOrderNormal);
    return;
  }
  const int64_t chosen = homeMapObject != nullptr ? homeMapObject->SelectedBuildingUid() : 0;
  // With no building chosen the sorting order stays as it was. A worker without an order counts as
  // kicking elsewhere and gets kOrderKickOther.
  if (chosen == 0) return;
  auto order = Worker() != nullptr ? Worker()->CurrentOrder<BaseWorkerOrder>() : nullptr;
  ChangeSortingOrder(order != nullptr && order->TargetBuildingID() == chosen ? kOrderFront : kOrderKickOther);
}

// Only ever raises the worker to the front. SetKicking(false) is what puts it back to
// kOrderNormal.
void HomeWorkUnitObj::CheckProductionEffect() {
  if (Worker() == nullptr) return;
  const WorkerUnitInfoComp* info = Worker()->UnitInfoComp();
  if (info == nullptr || !info->IsShowLeisureEffect) return;
  auto order = Worker()->CurrentOrder<ProductionOrder>();
  if (order == nullptr) return;
  const int32_t status = order->CurrentStatus();
  if (status == PlayerHomeType::UnitStatus_Move || status == PlayerHomeType::UnitStatus_Work ||
      order->IsFarmlandWait) {
    ChangeSortingOrder(kOrderFront);
  }
}

// ---------------------------------------------------------------- drags

void HomeWorkUnitObj::OnDrag(int32_t mapCol, int32_t mapRow) {
  // The drag comes from the operate component and is passed on to the location component; the view
  // does not move itself here.
  if (WorkerUnitLocationComp* location = Worker() != nullptr ? Worker()->WorkerLocation() : nullptr)
    location->OnDrag(mapCol, mapRow);
}

void HomeWorkUnitObj::OnCancelDrag(int32_t oldMapGrid) {
  if (WorkerUnitLocationComp* location = Worker() != nullptr ? Worker()->WorkerLocation() : nullptr)
    location->SetMapLocation(oldMapGrid);
}

void HomeWorkUnitObj::OnBuildingDrag(int64_t buildingUid) {
  // Doubles as the null check for Worker() below, since a missing worker gives -1.
  if (WorkerTypeValue() != static_cast<int32_t>(WorkerType::Production)) return;
  auto order = Worker()->CurrentOrder<ProductionOrder>();
  if (order != nullptr && order->TargetBuildingID() == buildingUid) order->BuildingDrag();
}

// ---------------------------------------------------------------- alpha

float HomeWorkUnitObj::TintAlpha() const {
  const Platform::Skeleton::SkeletonAnimation* skeleton = Skeleton();
  // The cast is needed because GetSkeleton is not a const member; the skeleton is only read here.
  // Without one the alpha counts as 1.
  auto* s = skeleton != nullptr ? const_cast<Platform::Skeleton::SkeletonAnimation*>(skeleton)->GetSkeleton() : nullptr;
  return s != nullptr ? s->A : 1.0f;
}

void HomeWorkUnitObj::SetTintAlpha(float alpha) {
  if (Platform::Skeleton::SkeletonAnimation* skeleton = Skeleton()) {
    if (Platform::Skeleton::Skeleton* s = skeleton->GetSkeleton()) s->A = alpha;
  }
}

void HomeWorkUnitObj::ChangeAlpha(float alphaValue) {
  const int32_t type = WorkerTypeValue();
  if (type == static_cast<int32_t>(WorkerType::RewardEvent)) {
    auto order = Worker()->OrderComp() != nullptr ? Worker()->OrderComp()->WorkerOrder() : nullptr;
    if (order != nullptr && homeMapObject != nullptr) {
      auto reward = std::dynamic_pointer_cast<RewardEvtOrder>(order);
      // An alpha of 0.5 still shows the bubble, while 0 or a completed event hides it. When
      // hiding, the host gets null in place of the view.
      const bool visible = reward != nullptr && alphaValue != 0 && !reward->IsEventCompleted();
      homeMapObject->OnVisibleRewardEvtBubbleUI(visible, reward, visible ? this : nullptr);
    }
  } else if (type == static_cast<int32_t>(WorkerType::Production)) {
    auto order = Worker()->CurrentOrder<ProductionOrder>();
    // A production worker without a valid order is not brought back to full alpha: 1 is ignored,
    // while 0.5 still passes to the skeleton.
    if ((order == nullptr || !order->IsValid()) && alphaValue >= 1) return;
  }
  SetTintAlpha(alphaValue);
}

// ---------------------------------------------------------------- mood

void HomeWorkUnitObj::InitMood(int32_t moodType) {
  // Other kinds of worker, and production workers without a valid order, keep an empty moodComp,
  // which turns ChangeMood and RemoveMood into no-ops.
  if (WorkerTypeValue() != static_cast<int32_t>(WorkerType::Production)) return;
  auto order = Worker()->CurrentOrder<ProductionOrder>();
  if (order == nullptr || !order->IsValid()) return;
  const int32_t layer = homeMapObject != nullptr ? homeMapObject->MapRootLayer() : kLayerInView;
  moodComp = WorkerMoodComp::CreateWorkerMood(&GetTransform(), kSortingLayer, kOrderNormal, layer, this);
  if (WorkerMoodComp* mood = moodComp.Get()) mood->SetMoodShow(moodType);
}

void HomeWorkUnitObj::ChangeMood(int32_t moodType) {
  if (WorkerMoodComp* mood = moodComp.Get()) mood->SetMoodShow(moodType);
}

void HomeWorkUnitObj::ChangeVisible(bool visible) {
  if (homeMapObject == nullptr) return;
  homeMapObject->OnVisibleWorkerMoodBubble(unitId, visible, this,
                                           unitAnimation != nullptr ? unitAnimation->ResName : std::string());
}

void HomeWorkUnitObj::RemoveMood() {
  WorkerMoodComp* mood = moodComp.Get();
  if (mood == nullptr) return;
  // The host is told to hide its bubble while the mood component still exists. The component's
  // whole scene object is destroyed afterwards, and the handle is emptied last.
  ChangeVisible(false);
  mood->RemoveMood();
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current())
    runtime->Destroy(&mood->GetSceneObject());
  moodComp = {};
}

// ---------------------------------------------------------------- end

void HomeWorkUnitObj::Disable() {
  // The worker's hooks go before the base lets go of the worker.
  RemoveMood();
  ClearListeners();
  if (moveTween != nullptr) {
    // As in OnStopMove, the tween's callbacks are made stale before it is killed, so none of them
    // reaches a view that is being taken apart.
    ++moveGeneration;
    if (moveTween->IsActive()) moveTween->Kill();
    moveTween = nullptr;
  }
  BaseUnitObj::Disable();
  workerUnitPtr = nullptr;
  // The view destroys itself as the last step, after its hooks, tween and worker are released. The
  // test skips a view that is already destroyed.
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current(); runtime != nullptr && !IsDestroyed())
    runtime->Destroy(this);
}
