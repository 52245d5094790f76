#pragma once

// ActionControlFlags: the control flags of a playing skill action (who may
// steer, what may interrupt, what it passes through), set from the action
// when it starts and from its key frames' status changes. The zone's skill
// state and the client's skill playing keep the same flags.

#include "base/math/bit_set.h"
#include "zone/data/unit_action_data.h"

namespace CommonAI::Zone {

class ActionControlFlags {
 public:
  bool IsControlMoveable() const { return current_action_status.Get(0); }
  void IsControlMoveable(bool value) { current_action_status.Set(0, value); }
  bool IsControlFaceable() const { return current_action_status.Get(1); }
  void IsControlFaceable(bool value) { current_action_status.Set(1, value); }
  // Another skill may interrupt.
  bool IsCancelableBySkill() const { return current_action_status.Get(2); }
  void IsCancelableBySkill(bool value) { current_action_status.Set(2, value); }
  // Any other state may interrupt.
  bool IsCancelableByMove() const { return current_action_status.Get(3); }
  void IsCancelableByMove(bool value) { current_action_status.Set(3, value); }
  // Damage cannot interrupt.
  bool IsNoneBlock() const { return current_action_status.Get(4); }
  void IsNoneBlock(bool value) { current_action_status.Set(4, value); }
  // A key-frame move passes through units.
  bool IsNoneTouch() const { return current_action_status.Get(5); }
  void IsNoneTouch(bool value) { current_action_status.Set(5, value); }
  bool IsFaceToTarget() const { return current_action_status.Get(6); }
  void IsFaceToTarget(bool value) { current_action_status.Set(6, value); }

  // The flags an action starts with.
  void TakeActionFlags(const UnitActionData& action) {
    IsCancelableByMove(action.IsCancelable);
    IsCancelableBySkill(action.IsCancelableBySkill);
    IsNoneBlock(action.IsNoneBlock);
    IsNoneTouch(action.IsNoneTouch);
    IsFaceToTarget(action.IsFaceToTarget);
    IsControlFaceable(action.IsControlFaceable);
    IsControlMoveable(action.IsControlMoveable);
  }
  // The flags a key frame's status change sets.
  void TakeStatusChange(const UnitActionData::StatusChange& change) {
    IsNoneBlock(change.IsNoneBlock);
    IsNoneTouch(change.IsNoneTouch);
    IsFaceToTarget(change.IsFaceToTarget);
    IsCancelableByMove(change.IsCancelable);
    IsCancelableBySkill(change.IsCancelableBySkill);
    IsControlFaceable(change.IsControlFaceable);
    IsControlMoveable(change.IsControlMoveable);
  }

 protected:
  CommonLang::BitSet8 current_action_status;
};

}  // namespace CommonAI::Zone
