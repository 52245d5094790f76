#pragma once

// UnitStatusFollow: a follower trails its leader: once the leader moves,
// it waits order x 200 ms, then asks its view to move to where the leader
// stands. It never gives way to another status.

#include <cstdint>
#include <functional>

#include "map/unit_status.h"
#include "platform/engine/placement.h"

class FollowUnit;

class UnitStatusFollow : public UnitStatus {
 public:
  enum class State : int32_t { Stop = 0, Wait = 1, Move = 2 };

  // Set once, to the map's half tile width, by the first follow status.
  static inline float DIS = 0;

  explicit UnitStatusFollow(UnitStatusComp& statusComp);

  bool IsMove() const override { return true; }
  UnitStatusEnum StatusEnum() const override { return UnitStatusEnum::Follow; }
  bool Block(const UnitStatus& /*newStatus*/) override { return false; }
  void Update(int64_t currentTimeMS, int32_t frame) override;

  State GetState() const noexcept { return state; }
  int64_t WaitTime() const noexcept { return waitTime; }
  const Platform::Engine::Vector3& Pos() const noexcept { return pos; }

  std::function<void(bool)> moveStateAction;
  std::function<void(const Platform::Engine::Vector3& pos, int32_t waitMS)> setMoveTargetAction;

 private:
  FollowUnit* followUnit;
  State state = State::Stop;
  int64_t waitTime = 0;
  Platform::Engine::Vector3 pos{};
};
