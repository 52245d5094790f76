/*
 * Moves an item in a straight line over the x-y plane, working from its own stored position and
 * writing that to the transform. SetMoveItem comes first, MoveTo fixes direction and speed, and
 * Update then steps the move each frame until it arrives.
 */
#include "map_view/move_ctrl_comp.h"

#include <cmath>

#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "game_utils/fun.h"
#include "map_view/unit_obj_pos_comp.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"

void MoveCtrlComp::SetMoveItem(IMoveItem* item) {
  moveItem = item;
  if (item == nullptr) return;
  if (Platform::Engine::Transform* trans = item->MoveItemTrans()) from = trans->GetPosition();
  // A configured speed of zero keeps the speed set before.
  if (item->CfgMoveSpeed() != 0) cfgMoveSpeed = item->CfgMoveSpeed();
}

void MoveCtrlComp::StandToPosition() {
  if (moveItem != nullptr && moveItem->MoveItemTrans() != nullptr) from = moveItem->MoveItemTrans()->GetPosition();
  move = false;
}

int32_t MoveCtrlComp::GetForce() {
  moveDirection = CommonLang::CMath::OpitimizeRadians(moveDirection);
  return UnitObjPosComp::GetForce(moveDirection);
}

void MoveCtrlComp::MoveTo(float x, float y, float z) {
  // The speed is a divisor below, so zero and negative values are refused.
  if (cfgMoveSpeed <= 0 || moveItem == nullptr || !moveItem->IsMoveable()) return;
  to = {x, y, z};
  if (to.x == from.x && to.y == from.y && to.z == from.z) return;
  moveDirection = CommonLang::MathAtan2F(to.y - from.y, to.x - from.x);
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  moveDistance = static_cast<float>(CommonLang::MathSqrt(dx * dx + dy * dy));
  // Distance 8 with cfgMoveSpeed 2 gives 8 / 2 * 0.25 = 1 unit per second.
  moveSpeedSec = moveDistance / cfgMoveSpeed * 0.25f;
  move = true;
  // GetForce also normalises moveDirection in place, and Move steps along that normalised angle.
  moveItem->OnSyncForce(GetForce());
  moveItem->OnSyncPlayMoveAct(true);
}

void MoveCtrlComp::Move(float detailTime) {
  if (!move || moveItem == nullptr) return;
  dis = moveSpeedSec * detailTime;
  ddx = from.x - to.x;
  ddy = from.y - to.y;
  Platform::Engine::Transform* trans = moveItem->MoveItemTrans();
  // Arrival means that one step exceeds the remaining distance on both axes.
  if (dis > std::fabs(ddx) && dis > std::fabs(ddy)) {
    Fun::OutputLog(1, kReachedLog, dis, " ddx = ", ddx, " ddy = ", ddy, " time = ", detailTime);
    from.z = to.z;
    if (trans != nullptr) trans->SetPosition(from);
    // Cleared before the callbacks, so a MoveTo made inside OnMoveComplete keeps its own move
    // flag.
    move = false;
    moveItem->OnSyncPlayMoveAct(false);
    moveItem->OnMoveComplete();
    return;
  }
  from.x += dis * CommonLang::MathCosF(moveDirection);
  from.y += dis * CommonLang::MathSinF(moveDirection);
  if (trans != nullptr) trans->SetPosition(from);
}

void MoveCtrlComp::Update() {
  if (moveItem == nullptr || !moveItem->IsMoveable()) return;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  // Without a runtime the step is zero and the item stays put.
  Move(runtime != nullptr ? runtime->DeltaTime() : 0.0f);
}
