/*
 * Walks units across the home map's logic points and returns their bone effects when they are
 * removed. HomeUnitObjMoveRouteComp acts as the clock, feeding route points one per step time to
 * HomeUnitObjPosComp, which queues them and moves in straight segments. That component keeps a
 * logical position, curPos, and lets the transform chase it smoothly. It calls back into its
 * HomeBaseUnitObj for the run and idle animations and for completion. SetPosComp must come before
 * SetRoute, which otherwise does nothing.
 */
#include "home/view/home_base_unit_obj.h"

#include <cmath>
#include <limits>

#include "anim/effects/client_effect_comp.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/skeleton/actor_bone_effect.h"
#include "anim/skeleton/unit_animation.h"
#include "base/math/math_wrapper.h"
#include "home/home_map_block_comp.h"
#include "home/view/atmosphere_unit_obj.h"
#include "home/view/home_work_unit_obj.h"
#include "home/view/worker_mood_comp.h"
#include "map_view/unit_obj_pos_comp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::HandleOf;

// Gives 0 when no engine runtime exists, so callers need no test of their own.
float HomeUnitFrameTime() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->DeltaTime() : 0.0f;
}

// ---------------------------------------------------------------- HomeBaseUnitObj

HomeUnitObjPosComp* HomeBaseUnitObj::PosComp() {
  // Once removal has begun this returns null, so a late call cannot add a new component to an
  // object being torn down. Before that, the component is found or added on first use and given
  // its link back to this unit.
  if (selfDestroy) return nullptr;
  if (HomeUnitObjPosComp* comp = posComp.Get()) return comp;
  posComp = GetSceneObject().GetComponent<HomeUnitObjPosComp>();
  if (!posComp) posComp = GetSceneObject().AddComponent<HomeUnitObjPosComp>();
  if (HomeUnitObjPosComp* comp = posComp.Get()) comp->SetUnitObj(this);
  return posComp.Get();
}

HomeMapBlockComp* HomeBaseUnitObj::BlockComp() const {
  return mapObject != nullptr ? mapObject->HomeBlockComp() : nullptr;
}

// Also decides how movement is shown: AppendTo makes a unit that is not active jump to its point
// instead of walking there.
bool HomeBaseUnitObj::IsActive() const {
  return GetSceneObject().ActiveInHierarchy() && mapObject != nullptr && mapObject->IsForeground();
}

void HomeBaseUnitObj::OnPlayMoveAct() {
  if (unitAnimation) unitAnimation->PlayRun(nullptr, nullptr);
}

void HomeBaseUnitObj::OnPlayIdleAct() {
  if (unitAnimation) unitAnimation->PlayIdle(nullptr, nullptr);
}

void HomeBaseUnitObj::FaceTo(const Vector3& position) {
  if (HomeUnitObjPosComp* comp = PosComp()) comp->FaceTo(position);
}

// Makes the effect follow a bone and lists it under effectInsId for later removal. If the effect,
// the animation or its skeleton is missing, nothing is attached or listed.
void HomeBaseUnitObj::BindBoneEffect(IClientEffectComp* effectComp, int32_t effectInsId, const std::string& boneName,
                                     const Vector3& offset) {
  if (effectComp == nullptr || effectComp->IsDestroy() || !unitAnimation) return;
  const auto& skeleton = unitAnimation->SkeletonAnimation();
  if (!skeleton) return;
  Platform::Engine::SceneObject& effectObject = effectComp->GetSceneObject();
  // An effect that already has a follower gets it bound again, so followers do not pile up on one
  // object.
  auto follower = effectObject.GetComponent<ActorBoneEffect>();
  if (!follower) follower = effectObject.AddComponent<ActorBoneEffect>();
  if (!follower) return;
  follower->BindBone(skeleton, boneName, offset.x, offset.y, offset.z);
  if (bindEffects == nullptr) bindEffects = std::make_unique<std::map<int32_t, Platform::Engine::Handle<IClientEffectComp>>>();
  (*bindEffects)[effectInsId] = HandleOf(effectComp);
}

void HomeBaseUnitObj::RemoveBindEffect(int32_t instanceId) {
  if (bindEffects == nullptr) return;
  auto it = bindEffects->find(instanceId);
  if (it == bindEffects->end()) return;
  // The handle is copied because erasing the entry destroys it. Erasing before the pool call also
  // means a nested removal of the same id finds nothing.
  const Platform::Engine::Handle<IClientEffectComp> effect = it->second;
  bindEffects->erase(it);
  if (IClientEffectComp* comp = effect.Get(); comp != nullptr && !comp->IsDestroy()) {
    if (ClientEffectResPool* pool = ClientEffectResPool::Shared()) pool->DestroyEffectComp(effect);
  }
}

void HomeBaseUnitObj::OnRemoved() {
  // Set before the base class runs, so PosComp() already answers null during the rest of the
  // teardown.
  selfDestroy = true;
  LifecycleComp::OnRemoved();
  if (HomeUnitObjPosComp* comp = posComp.Get()) {
    if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current()) runtime->Destroy(comp);
  }
  posComp = {};
  unitAnimation.reset();
  mapObject = nullptr;
  if (bindEffects != nullptr) {
    ClientEffectResPool* pool = ClientEffectResPool::Shared();
    for (auto& [id, effect] : *bindEffects) {
      IClientEffectComp* comp = effect.Get();
      // The handle test skips effects destroyed in the meantime; the others go back to the pool.
      if (comp != nullptr && !comp->IsDestroy() && pool != nullptr) pool->DestroyEffectComp(effect);
    }
    bindEffects.reset();
  }
}

// ---------------------------------------------------------------- HomeUnitObjPosComp

// The same quadrants as the map unit views'.
int32_t HomeUnitObjPosComp::GetForce(float direction) noexcept { return UnitObjPosComp::GetForce(direction); }

HomeBaseUnitObj* HomeUnitObjPosComp::UnitObj() const { return unitObj.Get(); }

IHomeUnitHost* HomeUnitObjPosComp::MapObject() const {
  HomeBaseUnitObj* owner = UnitObj();
  return owner != nullptr ? owner->MapObject() : nullptr;
}

HomeMapBlockComp* HomeUnitObjPosComp::BlockComp() const {
  HomeBaseUnitObj* owner = UnitObj();
  return owner != nullptr ? owner->BlockComp() : nullptr;
}

void HomeUnitObjPosComp::SetUnitObj(HomeBaseUnitObj* owner) { unitObj = HandleOf(owner); }

// Gives the point's position on the map, or kOutside on all three axes when there is no block
// component or the point is negative or off the grid. Callers thus get a defined position without
// a separate error path.
void HomeUnitObjPosComp::LogicPointToPos(int32_t logicPoint, Vector3& pos) const {
  const HomeMapBlockComp* block = BlockComp();
  if (block == nullptr || logicPoint < 0 ||
      !HomeMapBlockComp::IsInLogicGrid(HomeMapBlockComp::LogicCol(logicPoint), HomeMapBlockComp::LogicRow(logicPoint))) {
    pos = {kOutside, kOutside, kOutside};
    return;
  }
  pos = block->LogicPos3(logicPoint);
}

// Jumps: unlike StartMove alone, it writes the transform as well, without smoothing.
void HomeUnitObjPosComp::SetCurPoint(int32_t logicPoint) {
  StartMove(logicPoint);
  GetTransform().SetPosition(curPos);
}

// Makes current and target point equal, which AppendTo reads as "no segment under way". The
// transform is left alone, so it keeps its place until movement or SetCurPoint changes it.
void HomeUnitObjPosComp::StartMove(int32_t fromPoint) {
  curLogicPoint = moveToLogicPoint = fromPoint;
  LogicPointToPos(fromPoint, curPos);
  moveToPos = curPos;
}

// Queues a point, then decides whether to act on it now. An inactive unit jumps to the front
// point. An active one in mid-segment leaves the queue for ReachPoint, and one between segments
// starts walking, unless the point is where it already stands.
void HomeUnitObjPosComp::AppendTo(int32_t point) {
  logicRoute.push_back(point);
  HomeBaseUnitObj* owner = UnitObj();
  if (owner == nullptr || !owner->IsActive()) {
    const int32_t next = logicRoute.front();
    logicRoute.pop_front();
    SetCurPoint(next);
    if (next == stopLogicPoint) ToFinalPoint();
    return;
  }
  if (curLogicPoint != moveToLogicPoint) return;
  const int32_t next = logicRoute.front();
  logicRoute.pop_front();
  if (next != curLogicPoint) MoveTo(next);
}

// Starts a segment from curPos, not from the transform, which may lag behind. From (0, 0) to (3,
// 4) with cfgUseTime 0.5, the distance is 5 and the speed 10 units per second.
void HomeUnitObjPosComp::MoveTo(int32_t toPoint) {
  isMove = true;
  LogicPointToPos(toPoint, moveToPos);
  moveToLogicPoint = toPoint;
  // Needs moveToPos to be set already, since the direction is taken from curPos to it.
  SyncForce();
  if (HomeBaseUnitObj* owner = UnitObj()) owner->OnPlayMoveAct();
  const float dx = moveToPos.x - curPos.x;
  const float dy = moveToPos.y - curPos.y;
  distance = static_cast<float>(CommonLang::MathSqrt(dx * dx + dy * dy));
  // A zero segment time arrives on the next frame.
  moveSpeed = cfgUseTime > 0 ? distance / cfgUseTime : std::numeric_limits<float>::infinity();
  // Height changes at its own constant rate over the same time. With a zero time it stays put
  // until ReachPoint copies the target position.
  zSpeed = cfgUseTime > 0 ? (moveToPos.z - curPos.z) / cfgUseTime : 0;
}

void HomeUnitObjPosComp::SyncForce() {
  direction = CommonLang::MathAtan2F(moveToPos.y - curPos.y, moveToPos.x - curPos.x);
  OnSyncForce(GetForce(direction));
}

// Turns the unit without touching `direction`, so facing something during a walk does not change
// its course.
void HomeUnitObjPosComp::FaceTo(const Vector3& targetPos) {
  OnSyncForce(GetForce(CommonLang::MathAtan2F(targetPos.y - curPos.y, targetPos.x - curPos.x)));
}

void HomeUnitObjPosComp::OnSyncForce(int32_t force) {
  faceTo = force == 1 || force == 3 ? -1 : 1;
  Platform::Engine::Transform& trans = GetTransform();
  Vector3 scale = trans.GetLocalScale();
  // Taking the absolute value first keeps the size and makes repeated calls harmless: -0.5 with
  // faceTo 1 gives 0.5, and again 0.5.
  scale.x = std::fabs(scale.x) * static_cast<float>(faceTo);
  trans.SetLocalScale(scale);
}

void HomeUnitObjPosComp::Update() { Step(HomeUnitFrameTime()); }

void HomeUnitObjPosComp::Step(float deltaTime) {
  if (!isMove) return;
  const float moveD = deltaTime * moveSpeed;
  const float ddx = moveToPos.x - curPos.x;
  const float ddy = moveToPos.y - curPos.y;
  // Arrival is tested per axis against this frame's step. At speed 10 and 0.1 s per frame the step
  // is 1, so the walk from (0, 0) to (3, 4) stands at (2.4, 3.2) after four frames; the remaining
  // 0.6 and 0.8 are both below 1, and the fifth frame arrives.
  if (std::fabs(ddx) < moveD && std::fabs(ddy) < moveD) {
    Platform::Engine::Transform& trans = GetTransform();
    trans.SetPosition(Platform::Engine::SmoothDamp(trans.GetPosition(), moveToPos, velocity, kSmoothTime,
                                                   std::numeric_limits<float>::infinity(), deltaTime));
    ReachPoint();
    return;
  }
  curPos.x += CommonLang::MathCosF(direction) * moveD;
  curPos.y += CommonLang::MathSinF(direction) * moveD;
  curPos.z += zSpeed * deltaTime;
  SyncUnitPosition();
}

void HomeUnitObjPosComp::SyncUnitPosition() {
  Platform::Engine::Transform& trans = GetTransform();
  // The transform eases towards curPos, and `velocity` carries the smoothing state from one frame
  // to the next.
  trans.SetPosition(Platform::Engine::SmoothDamp(trans.GetPosition(), curPos, velocity, kSmoothTime,
                                                 std::numeric_limits<float>::infinity(), HomeUnitFrameTime()));
}

void HomeUnitObjPosComp::ReachPoint() {
  if (curLogicPoint != moveToLogicPoint) {
    curLogicPoint = moveToLogicPoint;
    // Copying the target exactly keeps rounding errors from adding up over a long route.
    curPos = moveToPos;
  }
  if (!logicRoute.empty()) {
    const int32_t next = logicRoute.front();
    logicRoute.pop_front();
    // With no point queued and the stop point not reached, isMove stays set. Later frames then
    // come back here, so a stop point that is set afterwards is still noticed.
    MoveTo(next);
  } else if (curLogicPoint == stopLogicPoint) {
    ToFinalPoint();
  }
}

void HomeUnitObjPosComp::ToFinalPoint() {
  // Cleared before the owner is told, because its MoveComplete may start another walk, which
  // clearing afterwards would cancel.
  isMove = false;
  HomeBaseUnitObj* owner = UnitObj();
  if (owner == nullptr) return;
  if (owner->UnitAnimation()) owner->OnPlayIdleAct();
  owner->MoveComplete();
}

void HomeUnitObjPosComp::MoveComplete(int32_t point) {
  // Must be set before AppendTo, which compares against it at once when the unit is inactive.
  stopLogicPoint = point;
  AppendTo(point);
}

void HomeUnitObjPosComp::StopMove() {
  isMove = false;
  if (HomeBaseUnitObj* owner = UnitObj()) owner->StopMove();
}

void HomeUnitObjPosComp::OnDestroy() {
  isDestroy = true;
  curPos = {};
  moveToPos = {};
}

// ---------------------------------------------------------------- HomeUnitObjMoveRouteComp

void HomeUnitObjMoveRouteComp::SetPosComp(HomeUnitObjPosComp* comp) { posComp = HandleOf(comp); }

void HomeUnitObjMoveRouteComp::SetRoute(const std::vector<int32_t>& moveRoute, float stepTime) {
  HomeUnitObjPosComp* comp = posComp.Get();
  if (moveRoute.empty() || comp == nullptr) return;
  // A single point has no segment to walk, so the unit jumps there unless it already stands on it.
  if (moveRoute.size() == 1) {
    if (comp->CurLogicPoint() != moveRoute.front()) comp->SetCurPoint(moveRoute.front());
    return;
  }
  routes = moveRoute;
  moveSpeed = stepTime;
  curTime = 0;
  curIndex = 0;
  // The first point is the start, so the clock hands out index 1 next. For a route A, B, C, B is
  // appended after one step time and C is passed to MoveComplete after two.
  nextIndex = 1;
  comp->StartMove(routes.front());
}

void HomeUnitObjMoveRouteComp::OnUpdate(float deltaTime) {
  if (routes.empty()) return;
  HomeUnitObjPosComp* comp = posComp.Get();
  if (comp == nullptr) return;
  curTime += deltaTime;
  // stepTime is thus the wait between points; one call advances the route by at most one point,
  // however long the frame was.
  if (curTime < moveSpeed) return;
  curIndex = nextIndex;
  ++nextIndex;
  const int32_t last = static_cast<int32_t>(routes.size()) - 1;
  if (curIndex >= last) {
    const int32_t point = routes.back();
    // The last point is copied and the route cleared before MoveComplete, which can reach the
    // owner's code at once. A new route set from there would be wiped if Stop() came later.
    Stop();
    comp->MoveComplete(point);
    return;
  }
  // The handler is called through a copy, so it may replace or clear checkStopHandler while it
  // runs. One that answers true is dropped.
  if (const CheckStopHandler check = checkStopHandler; check && check(comp->CurPos())) {
    checkStopHandler = nullptr;
    comp->StopMove();
    return;
  }
  comp->AppendTo(routes[static_cast<size_t>(curIndex)]);
  curTime = 0;
}

void HomeUnitObjMoveRouteComp::Stop() {
  routes.clear();
  curIndex = 0;
  nextIndex = 0;
  curTime = 0;
}

void HomeUnitObjMoveRouteComp::OnDestroy() {
  isDestroy = true;
  checkStopHandler = nullptr;
  posComp = {};
}

// ---------------------------------------------------------------- registration

namespace {

// Looks the type up by typeid first, so a second registration pass over the same registry adds
// nothing.
template <class T, class Base>
void HomeUnitRegisterOnce(Platform::Engine::ComponentRegistry& registry, const char* shortName,
                          const char* fullName) {
  if (registry.Of(typeid(T)) == nullptr) registry.Register<T, Base>(shortName, fullName);
}

}  // namespace

void RegisterHomeUnitViewComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  // Base types come before the types built on them: LifecycleComp here, and HomeBaseUnitObj ahead
  // of AtmosphereUnitObj below. Keep that order when adding a component.
  GameUtils::EnsureLifecycleCompRegistered(registry);
  RegisterMapUnitViewComponents(registry);
  HomeUnitRegisterOnce<HomeBaseUnitObj, LifecycleComp>(registry, "HomeBaseUnitObj", "Game.Map.Home.HomeBaseUnitObj");
  HomeUnitRegisterOnce<HomeUnitObjPosComp, Behaviour>(registry, "HomeUnitObjPosComp",
                                                      "Game.Map.Home.HomeUnitObjPosComp");
  HomeUnitRegisterOnce<HomeUnitObjMoveRouteComp, Behaviour>(registry, "HomeUnitObjMoveRouteComp",
                                                            "Game.Map.Home.HomeUnitObjMoveRouteComp");
  HomeUnitRegisterOnce<HomeWorkUnitObj, BaseUnitObj>(registry, "HomeWorkUnitObj", "Game.Map.Home.HomeWorkUnitObj");
  HomeUnitRegisterOnce<WorkerMoodComp, LifecycleComp>(registry, "WorkerMoodComp", "Game.Map.Home.WorkerMoodComp");
  HomeUnitRegisterOnce<AtmosphereUnitObj, HomeBaseUnitObj>(registry, "AtmosphereUnitObj",
                                                           "Game.Map.Home.AtmosphereUnitObj");
}
