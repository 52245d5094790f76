#pragma once

// Client actions: what a player's client asks of the unit it controls
// (move, turn, steer, stop, guard, attack towards a point, focus, launch a
// skill, use or pick up an item, report its own position, switch the sync
// mode, cancel a buff, set a sub-state, report ready), and the statistics
// request with its response.
//
// Actions never write their unit's id: the deliverer sets `object_id` and
// `sender` in the same process. The statistics request and response are
// the only zone messages that put MessageID on the wire.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/containers/hash_map.h"
#include "base/io/externalizable.h"
#include "base/lang/array.h"
#include "base/math/bit_set.h"
#include "base/math/vector2.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone {

using CommonLang::Array;
using CommonLang::HashMap;
using CommonLang::Vector::Vector2;

// Who moves a player's unit. No value is 1.
enum class SyncMode : uint8_t {
  ForceByServer = 0,
  // The client moves the unit and reports it with UnitUpdatePosAction.
  MoveByClient_PreSkillByClient = 2,
};
CL_ENUM_DECLARE(SyncMode);

class UnitGuardAction : public ObjectAction {
  CL_REFLECT(UnitGuardAction)
  UnitGuardAction() = default;
  UnitGuardAction(uint32_t unit_id, bool guard_) : ObjectAction(unit_id), guard(guard_) {}
  UnitGuardAction(uint32_t unit_id, bool guard_, Str reason_)
      : ObjectAction(unit_id), guard(guard_), reason(std::move(reason_)) {}

  bool guard = false;
  Str reason;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// Walk to the point.
class UnitMoveAction : public ObjectAction {
  CL_REFLECT(UnitMoveAction)
  UnitMoveAction() = default;
  UnitMoveAction(uint32_t unit_id, float x_, float y_) : ObjectAction(unit_id), x(x_), y(y_) {}

  float x = 0;
  float y = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// Turn to the angle (radians).
class UnitFaceToAction : public ObjectAction {
  CL_REFLECT(UnitFaceToAction)
  UnitFaceToAction() = default;
  UnitFaceToAction(uint32_t unit_id, float d) : ObjectAction(unit_id), Direction(d) {}

  float Direction = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A point; no unit kind of the engine acts on it.
class UnitSlipAction : public ObjectAction {
  CL_REFLECT(UnitSlipAction)
  UnitSlipAction() = default;
  UnitSlipAction(uint32_t unit_id, float x_, float y_) : ObjectAction(unit_id), x(x_), y(y_) {}

  float x = 0;
  float y = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitFocuseTargetAction : public ObjectAction {
  CL_REFLECT(UnitFocuseTargetAction)
  UnitFocuseTargetAction() = default;
  UnitFocuseTargetAction(uint32_t unit_id, uint32_t target_id) : ObjectAction(unit_id), targetUnitID(target_id) {}

  uint32_t targetUnitID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The target id and the point travel only when present; writing sets their
// mask bits from the fields.
class UnitLaunchSkillAction : public ObjectAction {
  CL_REFLECT(UnitLaunchSkillAction)
  UnitLaunchSkillAction() = default;
  UnitLaunchSkillAction(uint32_t unit_id, int32_t skill_id, bool autoFocuseTarget, uint32_t targetObjID,
                        Ref<Vector2> spellTargetPos);

  // Bit 0 IsAutoFocusNearTarget, bit 1 IsTargetID, bit 2 IsTargetPos.
  CommonLang::BitSet8 mask;
  int32_t SkillID = 0;
  // 0 for none.
  uint32_t TargetObjID = 0;
  Ref<Vector2> SpellTargetPos;

  bool IsAutoFocusNearTarget() const { return mask.Get(0); }
  void IsAutoFocusNearTarget(bool value) { mask.Set(0, value); }
  bool IsTargetID() const { return mask.Get(1); }
  void IsTargetID(bool value) { mask.Set(1, value); }
  bool IsTargetPos() const { return mask.Get(2); }
  void IsTargetPos(bool value) { mask.Set(2, value); }

  void WriteExternal(IOutputStream& output) override;
  // A new SpellTargetPos only under IsTargetPos.
  void ReadExternal(IInputStream& input) override;
};

class UnitAttackToAction : public ObjectAction {
  CL_REFLECT(UnitAttackToAction)
  UnitAttackToAction() = default;
  UnitAttackToAction(uint32_t unit_id, float x, float y, bool attack_)
      : ObjectAction(unit_id), targetX(x), targetY(y), attack(attack_) {}

  float targetX = 0;
  float targetY = 0;
  bool attack = false;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// Steering with a joystick axis. Only the direction travels, as cos and
// sin × 100 cut toward zero, so the receiver gets a unit-length axis in
// steps of 0.01; a zero axis (stop steering) travels as (0, 0), which no
// direction gives.
class UnitAxisAction : public ObjectAction {
  CL_REFLECT(UnitAxisAction)
  UnitAxisAction() = default;
  explicit UnitAxisAction(uint32_t unit_id) : ObjectAction(unit_id) {}

  float dx = 0;
  float dy = 0;

  bool IsZero() const { return dx == 0 && dy == 0; }
  // True iff `other` is present with equal dx and dy.
  bool AxisEquals(const UnitAxisAction* other) const {
    return other != nullptr && other->dx == dx && other->dy == dy;
  }

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitStopMoveAction : public ObjectAction {
  CL_REFLECT(UnitStopMoveAction)
  UnitStopMoveAction() = default;
  explicit UnitStopMoveAction(uint32_t unit_id) : ObjectAction(unit_id) {}
};

class UnitUseItemAction : public ObjectAction {
  CL_REFLECT(UnitUseItemAction)
  UnitUseItemAction() = default;
  UnitUseItemAction(uint32_t unit_id, int32_t index, int32_t count)
      : ObjectAction(unit_id), Index(index), Count(count) {}

  // The inventory slot.
  int32_t Index = 0;
  int32_t Count = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitPickObjectAction : public ObjectAction {
  CL_REFLECT(UnitPickObjectAction)
  UnitPickObjectAction() = default;
  UnitPickObjectAction(uint32_t unit_id, uint32_t item_obj_id) : ObjectAction(unit_id), PickableObjectID(item_obj_id) {}

  uint32_t PickableObjectID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The client's own position of its unit, in the compact form when isHalf.
class UnitUpdatePosAction : public ObjectAction {
  CL_REFLECT(UnitUpdatePosAction)
  UnitUpdatePosAction() = default;
  UnitUpdatePosAction(uint32_t unit_id, bool half, float x_, float y_, float d_, uint8_t s)
      : ObjectAction(unit_id), isHalf(half), x(x_), y(y_), d(d_), st(s) {}

  bool isHalf = false;
  float x = 0;
  float y = 0;
  float d = 0;
  // A UnitActionStatus value, kept as the byte it is.
  uint8_t st = 0;

  // True iff `other` is present with equal x, y, d and st (isHalf aside).
  bool DataEquals(const UnitUpdatePosAction* other) const {
    return other != nullptr && other->x == x && other->y == y && other->d == d && other->st == st;
  }

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitSetSyncModeAction : public ObjectAction {
  CL_REFLECT(UnitSetSyncModeAction)
  UnitSetSyncModeAction() = default;
  UnitSetSyncModeAction(uint32_t unit_id, SyncMode mode) : ObjectAction(unit_id), Mode(mode) {}

  SyncMode Mode = SyncMode::ForceByServer;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitCancelBuffAction : public ObjectAction {
  CL_REFLECT(UnitCancelBuffAction)
  UnitCancelBuffAction() = default;
  UnitCancelBuffAction(uint32_t unit_id, int32_t buffID) : ObjectAction(unit_id), BuffID(buffID) {}

  // The buff template to cancel.
  int32_t BuffID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitSetSubStateAction : public ObjectAction {
  CL_REFLECT(UnitSetSubStateAction)
  UnitSetSubStateAction() = default;
  UnitSetSubStateAction(uint32_t unit_id, uint8_t state) : ObjectAction(unit_id), UnitSubState(state) {}

  uint8_t UnitSubState = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The client is ready.
class UnitReadAction : public ObjectAction {
  CL_REFLECT(UnitReadAction)
  UnitReadAction() = default;
  explicit UnitReadAction(uint32_t unit_id) : ObjectAction(unit_id) {}
};

// ---- Battle statistics ----

// The battle statistics of one unit. Carries a type id of its own so that
// a statistics response, which tags its records, can be encoded.
class UnitStatisticData : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(UnitStatisticData)
  uint32_t ObjectID = 0;
  int32_t DeadCount = 0;
  int32_t KillUnitCount = 0;
  int32_t KillPlayerCount = 0;
  int64_t SelfDamage = 0;
  int64_t TotalDamage = 0;
  int64_t PlayerDamage = 0;
  int64_t TotalHealing = 0;
  int64_t PlayerHealing = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// Asks for the statistics of the listed units; numbered by MessageID.
class UnitGetStatisticRequest : public ActorRequest {
  CL_REFLECT(UnitGetStatisticRequest)
  UnitGetStatisticRequest() = default;
  UnitGetStatisticRequest(uint32_t objID, Ref<Array<uint32_t>> objectsID)
      : ActorRequest(objID), RequestObjectsID(std::move(objectsID)) {}

  Ref<Array<uint32_t>> RequestObjectsID;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The statistics of the requested ids that name units, under their ids;
// MessageID is the request's.
class UnitGetStatisticResponse : public ActorResponse {
  CL_REFLECT(UnitGetStatisticResponse)
  UnitGetStatisticResponse();

  Ref<HashMap<uint32_t, Ref<UnitStatisticData>>> Statistics;

  // None Statistics is written as no entries.
  void WriteExternal(IOutputStream& output) override;
  // A record of another class is kept as none under its key.
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
