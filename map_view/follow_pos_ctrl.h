#pragma once

// Follow chains: a row of followers walking behind a unit. The leader's
// path is recorded as a chain of position records (FollowPosData) with the
// planar path length run so far; FollowPosCtrl is the chain, and
// UnitFollowPosInfo one follower, which takes the next record once the
// leader has gone far enough beyond its own and walks or jumps its
// animation there. The owner of the row decides the order of appending,
// asking, marking uses and recovering records; these are its blocks.
//
// Records are pooled process-wide (FollowPosData::Get and Put). A record
// a follower still holds may be pooled and reused by the chain: the owner
// recovers only records every follower has used.
//
// Threading: the pool is safe from any thread; the rest is main thread
// only.

#include <cstdint>
#include <memory>

#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class Transform;
}

class UnitAnimation;
class UnitObjPosComp;

class FollowPosData : public std::enable_shared_from_this<FollowPosData> {
 public:
  using Vector3 = Platform::Engine::Vector3;

  // A record from the pool, else a new one.
  static std::shared_ptr<FollowPosData> Get();
  // Resets `data` and pools it; nothing for null.
  static void Put(const std::shared_ptr<FollowPosData>& data);
  static size_t PoolCount();
  static void ClearPool();

  void Reset();
  // With a `father`, the distance runs on from it and it links to this.
  // REQUIRES: held by std::shared_ptr (Get makes every record so).
  void SetPos(const Vector3& pos, int32_t face, const std::shared_ptr<FollowPosData>& father);
  int32_t Use() { return ++useCount; }

  float posX = 0;
  float posY = 0;
  float posZ = 0;
  std::shared_ptr<FollowPosData> next;
  int32_t useCount = 0;
  float distance = 0;
  int32_t face = 0;
  bool completed = false;
  int32_t id = 0;
};

class FollowPosCtrl {
 public:
  using Vector3 = Platform::Engine::Vector3;

  FollowPosCtrl() = default;
  ~FollowPosCtrl() { Clear(); }
  FollowPosCtrl(const FollowPosCtrl&) = delete;
  FollowPosCtrl& operator=(const FollowPosCtrl&) = delete;

  void AppendPos(const Vector3& pos, int32_t face);
  // The record to walk to from `posData` (none: from the start) once the
  // trail beyond it is at least `distance` long; null otherwise.
  std::shared_ptr<FollowPosData> GetFollowPos(float distance, const std::shared_ptr<FollowPosData>& posData) const;
  // Completes the record on its `limitCount`th use.
  void UsePos(FollowPosData& posData, int32_t limitCount);
  // Pools the completed records at the old end, up to the first that is not.
  void RecoverCompletedData();
  void Clear();

  std::shared_ptr<FollowPosData> LatestData;
  std::shared_ptr<FollowPosData> OldestData;
  int32_t Count = 0;
  int32_t ID = 0;
};

class UnitFollowPosInfo {
 public:
  using Vector3 = Platform::Engine::Vector3;

  static constexpr float kSmoothTime = 0.1f;
  static constexpr float kZStep = 0.001f;

  explicit UnitFollowPosInfo(int32_t index) : index(index) {}

  Platform::Engine::Transform* AnimationTrans() const;
  void SetLeader(UnitObjPosComp* leaderPosComp);
  void RemoveUnit() { animation = nullptr; }
  void Clear();
  void SetUnit(std::shared_ptr<UnitAnimation> unitAnimation);
  void SetAnimationFace();
  void PlayAnimationRun();
  bool IsOutDistance(float x, float y) const;
  void StartMoveToPos(const std::shared_ptr<FollowPosData>& posData);
  void MoveToPos(const std::shared_ptr<FollowPosData>& posData, int32_t count);
  void JumpToPos(const std::shared_ptr<FollowPosData>& posData);
  void JumpToPos(const Vector3& pos, int32_t face);
  void WillStopMove(const std::shared_ptr<FollowPosData>& posData);
  void OnMoveComplete();

  bool IsMove() const noexcept { return isMove; }
  int32_t Index() const noexcept { return index; }
  const Vector3& SelfPos() const noexcept { return selfPos; }
  int32_t SelfFace() const noexcept { return selfFace; }

  float IntervalLeaderDis = 0;
  int32_t RunRouteIndex = 0;
  std::shared_ptr<FollowPosData> PosData;

 private:
  void TakeRecord(const std::shared_ptr<FollowPosData>& posData);
  void SmoothTo(float smoothTime);
  void PlaceAt();
  void PlayIdle();
  void PlayRun();

  bool isMove = false;
  Platform::Engine::Handle<UnitObjPosComp> leader;
  std::shared_ptr<UnitAnimation> animation;
  Vector3 velocity{};
  int32_t index = 0;
  Vector3 selfPos{};
  int32_t selfFace = 1;
};
