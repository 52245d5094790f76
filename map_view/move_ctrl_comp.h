#pragma once

// MoveCtrlComp: a self-contained mover for any IMoveItem: straight moves
// at the item's configured speed, stepped every frame while the item is
// moveable. IMoveItem: what such an item offers the mover.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/placement.h"

class IMoveItem {
 public:
  virtual ~IMoveItem() = default;
  virtual Platform::Engine::Transform* MoveItemTrans() = 0;
  virtual bool IsMoveable() const = 0;
  virtual float CfgMoveSpeed() const = 0;
  virtual void OnMoveComplete() = 0;
  // `face` is a direction code 0 to 3 (UnitObjPosComp::GetForce).
  virtual void OnSyncForce(int32_t face) = 0;
  virtual void OnSyncPlayMoveAct(bool isPlayMove) = 0;
};

class MoveCtrlComp : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;

  static constexpr const char* kReachedLog = "MoveCtrlComp  Move dis = ";

  // The item is not owned; it must outlive the mover or be unset first.
  void SetMoveItem(IMoveItem* item);
  void SetMoveSpeed(float speed) noexcept {
    if (speed != 0) cfgMoveSpeed = speed;
  }
  void StandToPosition();
  void MoveTo(float x, float y, float z);
  void Move(float detailTime);
  // Direction code of the move; normalises the stored direction.
  int32_t GetForce();
  bool IsMove() const noexcept { return move; }
  const Vector3& From() const noexcept { return from; }

 protected:
  void Update() override;

 private:
  IMoveItem* moveItem = nullptr;
  Vector3 from{};
  Vector3 to{};
  float cfgMoveSpeed = 0;
  float moveSpeedSec = 0;
  float moveDirection = 0;
  float moveDistance = 0;
  bool move = false;
  float ddx = 0;
  float ddy = 0;
  float dis = 0;
};
