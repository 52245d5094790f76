/*
 * Keeps a trail of positions and moves follower units along it. AppendPos links records from
 * OldestData to LatestData, each with the path length covered so far, and GetFollowPos compares
 * those lengths to pick a follower's next record. UsePos marks records as used up, and
 * RecoverCompletedData returns them from the old end to a pool that all trails share.
 * UnitFollowPosInfo is the follower's side: it takes over a record's position and face, then
 * smooths or places its animation there.
 */
#include "map_view/follow_pos_ctrl.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include "anim/skeleton/unit_animation.h"
#include "base/math/math_wrapper.h"
#include "map_view/base_unit_obj.h"
#include "map_view/map_object.h"
#include "map_view/unit_obj_pos_comp.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"

namespace {

// Guards FollowPool; hold it for every access to the vector.
std::mutex& FollowPoolLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::shared_ptr<FollowPosData>>& FollowPool() {
  static std::vector<std::shared_ptr<FollowPosData>> pool;
  return pool;
}

// Height does not count: from (0, 0) to (3, 4) is 5 whatever the z values are.
float FollowPlanar(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  return static_cast<float>(CommonLang::MathSqrt(dx * dx + dy * dy));
}

}  // namespace

// ---- FollowPosData ----

std::shared_ptr<FollowPosData> FollowPosData::Get() {
  {
    // The lock covers only the pool; a new record is allocated after it is released.
    std::lock_guard<std::mutex> guard(FollowPoolLock());
    auto& pool = FollowPool();
    if (!pool.empty()) {
      std::shared_ptr<FollowPosData> data = std::move(pool.back());
      pool.pop_back();
      return data;
    }
  }
  return std::make_shared<FollowPosData>();
}

void FollowPosData::Put(const std::shared_ptr<FollowPosData>& data) {
  if (data == nullptr) return;
  // The reset comes before the record enters the pool, where another thread could take it at once.
  // It also drops next, so a pooled record does not keep the rest of its trail alive.
  data->Reset();
  std::lock_guard<std::mutex> guard(FollowPoolLock());
  FollowPool().push_back(data);
}

size_t FollowPosData::PoolCount() {
  std::lock_guard<std::mutex> guard(FollowPoolLock());
  return FollowPool().size();
}

void FollowPosData::ClearPool() {
  std::lock_guard<std::mutex> guard(FollowPoolLock());
  FollowPool().clear();
}

void FollowPosData::Reset() {
  next = nullptr;
  posX = posY = posZ = 0;
  id = 0;
  useCount = 0;
  distance = 0;
  face = 0;
  completed = false;
}

void FollowPosData::SetPos(const Vector3& pos, int32_t faceValue, const std::shared_ptr<FollowPosData>& father) {
  posX = pos.x;
  posY = pos.y;
  posZ = pos.z;
  face = faceValue;
  useCount = 0;
  distance = 0;
  // Distances add up along the trail: a father at (0, 0) with distance 5 and a new point at (3, 4)
  // give 10. The link uses shared_from_this, so the record must already be held by a shared_ptr,
  // as those from Get are.
  if (father != nullptr) {
    distance = father->distance + FollowPlanar(father->posX, father->posY, posX, posY);
    father->next = shared_from_this();
  }
}

// ---- FollowPosCtrl ----

void FollowPosCtrl::AppendPos(const Vector3& pos, int32_t face) {
  std::shared_ptr<FollowPosData> data = FollowPosData::Get();
  if (LatestData != nullptr) {
    data->SetPos(pos, face, LatestData);
    LatestData = data;
  } else {
    data->SetPos(pos, face, nullptr);
    LatestData = data;
    OldestData = data;
  }
  ++Count;
  // Ids start at 1, because 0 marks a record that has been reset.
  data->id = ++ID;
}

std::shared_ptr<FollowPosData> FollowPosCtrl::GetFollowPos(float distance,
                                                           const std::shared_ptr<FollowPosData>& posData) const {
  if (OldestData == nullptr || LatestData == nullptr) return nullptr;
  // A follower without a record, or holding one that has gone back to the pool, starts at the
  // oldest record once the trail is long enough.
  if (posData == nullptr || posData->id == 0)
    return LatestData->distance - OldestData->distance >= distance ? OldestData : nullptr;
  // The gap is measured from the follower's current record to the newest. With the newest at 10
  // and a distance of 3, a follower at 6 moves on to the next record, while one at 8 gets null and
  // waits.
  if (LatestData->distance - posData->distance < distance) return nullptr;
  return posData->next;
}

void FollowPosCtrl::UsePos(FollowPosData& posData, int32_t limitCount) {
  if (posData.Use() >= limitCount) posData.completed = true;
}

void FollowPosCtrl::RecoverCompletedData() {
  // Stops at the first record still in use, so a completed one behind it waits its turn and the
  // chain stays whole.
  while (OldestData != nullptr && OldestData->completed) {
    std::shared_ptr<FollowPosData> done = OldestData;
    // Read next before Put, which clears it.
    OldestData = done->next;
    --Count;
    FollowPosData::Put(done);
  }
  // Otherwise AppendPos would link its next record to one already in the pool.
  if (OldestData == nullptr) LatestData = nullptr;
}

void FollowPosCtrl::Clear() {
  std::shared_ptr<FollowPosData> data = OldestData;
  while (data != nullptr) {
    std::shared_ptr<FollowPosData> next = data->next;
    FollowPosData::Put(data);
    data = next;
  }
  LatestData = nullptr;
  OldestData = nullptr;
  Count = 0;
  ID = 0;
}

// ---- UnitFollowPosInfo ----

Platform::Engine::Transform* UnitFollowPosInfo::AnimationTrans() const {
  return animation != nullptr ? animation->Transform() : nullptr;
}

void UnitFollowPosInfo::SetLeader(UnitObjPosComp* leaderPosComp) {
  leader = Platform::Engine::HandleOf(leaderPosComp);
}

void UnitFollowPosInfo::Clear() {
  leader = nullptr;
  animation = nullptr;
  PosData = nullptr;
  selfPos = {};
}

void UnitFollowPosInfo::PlayIdle() {
  if (animation != nullptr) animation->PlayIdle(nullptr, nullptr);
}

void UnitFollowPosInfo::PlayRun() {
  if (animation != nullptr) animation->PlayRun(nullptr, nullptr);
}

void UnitFollowPosInfo::SetUnit(std::shared_ptr<UnitAnimation> unitAnimation) {
  animation = std::move(unitAnimation);
  if (animation == nullptr) return;
  if (PosData != nullptr) {
    SetAnimationFace();
    PlaceAt();
  } else {
    // Without a record the unit starts at the leader's position, or the origin if there is none.
    // The step in z per index keeps followers waiting at the same spot apart in depth.
    Vector3 pos{};
    if (UnitObjPosComp* lead = leader.Get()) pos = lead->GetTransform().GetPosition();
    pos.z += static_cast<float>(index) * kZStep;
    selfPos = pos;
    PlaceAt();
  }
  if (isMove) {
    PlayRun();
  } else {
    PlayIdle();
  }
}

void UnitFollowPosInfo::SetAnimationFace() {
  Platform::Engine::Transform* trans = AnimationTrans();
  if (trans == nullptr) return;
  Vector3 scale = trans->GetLocalScale();
  // Taking the absolute value first makes repeated calls harmless: a scale of -2 with face 1
  // becomes 2, and with face -1 stays -2. A face of 1 or -1 keeps the size.
  scale.x = std::fabs(scale.x) * static_cast<float>(selfFace);
  trans->SetLocalScale(scale);
}

void UnitFollowPosInfo::PlayAnimationRun() {
  UnitObjPosComp* lead = leader.Get();
  if (lead != nullptr && lead->CanFollowerPlayRun()) {
    PlayRun();
  } else {
    PlayIdle();
  }
}

bool UnitFollowPosInfo::IsOutDistance(float x, float y) const {
  return FollowPlanar(selfPos.x, selfPos.y, x, y) >= IntervalLeaderDis;
}

// Callers check for null first. Keeping the record lets SetUnit place a new animation at the right
// spot later.
void UnitFollowPosInfo::TakeRecord(const std::shared_ptr<FollowPosData>& posData) {
  selfPos = {posData->posX, posData->posY, posData->posZ};
  selfFace = posData->face;
  PosData = posData;
}

// Makes one frame's step towards selfPos, not the whole way. The velocity member carries over
// between calls, which keeps the motion continuous.
void UnitFollowPosInfo::SmoothTo(float smoothTime) {
  Platform::Engine::Transform* trans = AnimationTrans();
  if (trans == nullptr) return;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  const float dt = runtime != nullptr ? runtime->DeltaTime() : 0.0f;
  trans->SetPosition(Platform::Engine::SmoothDamp(trans->GetPosition(), selfPos, velocity, smoothTime,
                                                  std::numeric_limits<float>::infinity(), dt));
}

void UnitFollowPosInfo::PlaceAt() {
  if (Platform::Engine::Transform* trans = AnimationTrans()) trans->SetPosition(selfPos);
}

void UnitFollowPosInfo::StartMoveToPos(const std::shared_ptr<FollowPosData>& posData) {
  if (posData == nullptr) return;
  TakeRecord(posData);
  // Set before the animation check, so a follower without one still counts as moving and SetUnit
  // starts it running.
  isMove = true;
  if (animation == nullptr) return;
  PlayRun();
  SetAnimationFace();
  SmoothTo(kSmoothTime);
}

void UnitFollowPosInfo::MoveToPos(const std::shared_ptr<FollowPosData>& posData, int32_t count) {
  if (posData == nullptr) return;
  TakeRecord(posData);
  if (animation == nullptr) return;
  PlayAnimationRun();
  SetAnimationFace();
  // A larger count gives a slower approach: 2 doubles the smoothing time.
  SmoothTo(static_cast<float>(count) * kSmoothTime);
}

void UnitFollowPosInfo::JumpToPos(const std::shared_ptr<FollowPosData>& posData) {
  if (posData == nullptr) return;
  TakeRecord(posData);
  if (animation == nullptr) return;
  SetAnimationFace();
  PlaceAt();
}

// Leaves PosData as it was, since there is no record behind this position.
void UnitFollowPosInfo::JumpToPos(const Vector3& pos, int32_t face) {
  selfPos = pos;
  selfFace = face;
  if (animation == nullptr) return;
  SetAnimationFace();
  PlaceAt();
}

void UnitFollowPosInfo::WillStopMove(const std::shared_ptr<FollowPosData>& posData) {
  // A null record keeps the current target.
  if (posData != nullptr) TakeRecord(posData);
  if (animation == nullptr) {
    isMove = false;
    return;
  }
  PlayAnimationRun();
  SetAnimationFace();
  UnitObjPosComp* lead = leader.Get();
  BaseUnitObj* view = lead != nullptr ? lead->UnitObj() : nullptr;
  MapObject* map = view != nullptr ? view->MapObject() : nullptr;
  // Smoothing is used only on a foreground map; otherwise, or when the leader, its view or its map
  // is missing, the unit is put on the target at once.
  if (map != nullptr && map->IsForeground()) {
    SmoothTo(kSmoothTime);
  } else {
    PlaceAt();
  }
  isMove = false;
  PlayIdle();
}

void UnitFollowPosInfo::OnMoveComplete() {
  isMove = false;
  PlayIdle();
}
