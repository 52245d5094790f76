/*
 * Registers the client actions and the statistics messages under their type ids and defines what
 * each puts on the wire. Bodies are plain value sequences, so a ReadExternal must take the same
 * widths in the same order as its WriteExternal. Three bodies need more care: the skill launch
 * picks its fields by a mask, the axis is reduced to two bytes, and the position report has two
 * forms chosen by a flag. The statistics request and response also carry a message id, by which an
 * answer can be matched to its question.
 */
#include "zone/messages/client_actions.h"

#include <algorithm>

#include "base/binding/message_type_attribute.h"
#include "base/io/io_stream.h"
#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "zone/data/record_io_internal.h"
#include "zone/space/move_helper.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using CommonLang::New;
using Helper::MoveHelper;

CL_ENUM(SyncMode, "CommonAI.Zone.SyncMode", ForceByServer, MoveByClient_PreSkillByClient) {}

CL_TYPE(UnitGuardAction, "CommonAI.Zone.UnitGuardAction", ObjectAction) {
  // The id stands ahead of the body in a frame and selects the class to create on the other side,
  // so both ends must agree on it and no two classes may share one.
  t.Attr<MessageTypeAttribute>(0x8200);
  CL_FIELDS(t, guard, reason);
}
CL_TYPE(UnitMoveAction, "CommonAI.Zone.UnitMoveAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8201);
  CL_FIELDS(t, x, y);
}
CL_TYPE(UnitFaceToAction, "CommonAI.Zone.UnitFaceToAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8202);
  CL_FIELDS(t, Direction);
}
CL_TYPE(UnitSlipAction, "CommonAI.Zone.UnitSlipAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8203);
  CL_FIELDS(t, x, y);
}
CL_TYPE(UnitFocuseTargetAction, "CommonAI.Zone.UnitFocuseTargetAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8204);
  CL_FIELDS(t, targetUnitID);
}
CL_TYPE(UnitLaunchSkillAction, "CommonAI.Zone.UnitLaunchSkillAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8205);
  CL_FIELDS(t, SkillID, TargetObjID, SpellTargetPos);
  using A = UnitLaunchSkillAction;
  // Getter and setter share one name, so the casts choose the overload; a bare member address
  // would be ambiguous. The three flags are registered as properties over the bits of mask, which
  // is not in the field list itself.
  t.Property("IsAutoFocusNearTarget", static_cast<bool (A::*)() const>(&A::IsAutoFocusNearTarget),
             static_cast<void (A::*)(bool)>(&A::IsAutoFocusNearTarget));
  t.Property("IsTargetID", static_cast<bool (A::*)() const>(&A::IsTargetID),
             static_cast<void (A::*)(bool)>(&A::IsTargetID));
  t.Property("IsTargetPos", static_cast<bool (A::*)() const>(&A::IsTargetPos),
             static_cast<void (A::*)(bool)>(&A::IsTargetPos));
}
CL_TYPE(UnitAttackToAction, "CommonAI.Zone.UnitAttackToAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8206);
  CL_FIELDS(t, targetX, targetY, attack);
}
CL_TYPE(UnitAxisAction, "CommonAI.Zone.UnitAxisAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8207);
  CL_FIELDS(t, dx, dy);
}
// Has no fields and defines no body of its own; receiving the type is the whole request.
CL_TYPE(UnitStopMoveAction, "CommonAI.Zone.UnitStopMoveAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8208);
}
CL_TYPE(UnitUseItemAction, "CommonAI.Zone.UnitUseItemAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8209);
  CL_FIELDS(t, Index, Count);
}
CL_TYPE(UnitPickObjectAction, "CommonAI.Zone.UnitPickObjectAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x820A);
  CL_FIELDS(t, PickableObjectID);
}
CL_TYPE(UnitUpdatePosAction, "CommonAI.Zone.UnitUpdatePosAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x820B);
  CL_FIELDS(t, isHalf, x, y, d, st);
}
CL_TYPE(UnitSetSyncModeAction, "CommonAI.Zone.UnitSetSyncModeAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x820C);
  CL_FIELDS(t, Mode);
}
CL_TYPE(UnitCancelBuffAction, "CommonAI.Zone.UnitCancelBuffAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x820D);
  CL_FIELDS(t, BuffID);
}
// 0x820F is this system's own choice (no other class uses it): responses
// tag their records, so the record needs an id to be encoded at all.
CL_TYPE(UnitStatisticData, "CommonAI.Zone.UnitStatisticData", CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x820F);
  CL_FIELDS(t, ObjectID, DeadCount, KillUnitCount, KillPlayerCount, SelfDamage, TotalDamage, PlayerDamage,
            TotalHealing, PlayerHealing);
}
CL_TYPE(UnitGetStatisticRequest, "CommonAI.Zone.UnitGetStatisticRequest", ActorRequest) {
  t.Attr<MessageTypeAttribute>(0x8210);
  CL_FIELDS(t, RequestObjectsID);
}
CL_TYPE(UnitGetStatisticResponse, "CommonAI.Zone.UnitGetStatisticResponse", ActorResponse) {
  t.Attr<MessageTypeAttribute>(0x8211);
  CL_FIELDS(t, Statistics);
}
CL_TYPE(UnitSetSubStateAction, "CommonAI.Zone.UnitSetSubStateAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8212);
  CL_FIELDS(t, UnitSubState);
}
CL_TYPE(UnitReadAction, "CommonAI.Zone.UnitReadAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8213);
}

// ---- Simple actions ----

void UnitGuardAction::WriteExternal(IOutputStream& output) {
  output.PutBool(guard);
  output.PutUTF(reason);
}

void UnitGuardAction::ReadExternal(IInputStream& input) {
  guard = input.GetBool();
  reason = input.GetUTF();
}

void UnitMoveAction::WriteExternal(IOutputStream& output) {
  output.PutF32(x);
  output.PutF32(y);
}

void UnitMoveAction::ReadExternal(IInputStream& input) {
  x = input.GetF32();
  y = input.GetF32();
}

void UnitFaceToAction::WriteExternal(IOutputStream& output) { output.PutF32(Direction); }
void UnitFaceToAction::ReadExternal(IInputStream& input) { Direction = input.GetF32(); }

void UnitSlipAction::WriteExternal(IOutputStream& output) {
  output.PutF32(x);
  output.PutF32(y);
}

void UnitSlipAction::ReadExternal(IInputStream& input) {
  x = input.GetF32();
  y = input.GetF32();
}

void UnitFocuseTargetAction::WriteExternal(IOutputStream& output) { output.PutU32(targetUnitID); }
void UnitFocuseTargetAction::ReadExternal(IInputStream& input) { targetUnitID = input.GetU32(); }

// ---- UnitLaunchSkillAction ----

UnitLaunchSkillAction::UnitLaunchSkillAction(uint32_t unit_id, int32_t skill_id, bool autoFocuseTarget,
                                             uint32_t targetObjID, Ref<Vector2> spellTargetPos)
    : ObjectAction(unit_id), SkillID(skill_id), TargetObjID(targetObjID), SpellTargetPos(std::move(spellTargetPos)) {
  // Sets bit 0 only. The other two bits are worked out in WriteExternal, so until the first write
  // IsTargetID and IsTargetPos do not reflect the target and point passed in here.
  IsAutoFocusNearTarget(autoFocuseTarget);
}

void UnitLaunchSkillAction::WriteExternal(IOutputStream& output) {
  // Both bits are derived from the fields just before the mask goes out, so the mask cannot
  // disagree with what follows it. With TargetObjID 7 and no point, bit 1 is set and bit 2 clear,
  // and the body is mask, skill id, target id. Encoding therefore changes the message, and one
  // instance must not be encoded by two threads at once.
  IsTargetID(TargetObjID != 0);
  IsTargetPos(SpellTargetPos != nullptr);
  mask.WriteExternal(output);
  output.PutS32(SkillID);
  if (IsTargetID()) output.PutU32(TargetObjID);
  if (IsTargetPos()) {
    output.PutF32(SpellTargetPos->x);
    output.PutF32(SpellTargetPos->y);
  }
}

void UnitLaunchSkillAction::ReadExternal(IInputStream& input) {
  // The mask comes first because it tells which of the later fields are present. A field whose bit
  // is clear is not reset, so reading into a used action keeps its earlier target or point.
  mask.ReadExternal(input);
  SkillID = input.GetS32();
  if (IsTargetID()) TargetObjID = input.GetU32();
  if (IsTargetPos()) {
    // Read into locals to fix the order: C++ does not specify the order in which function
    // arguments are evaluated, so two reads inside the call could swap x and y.
    const float x = input.GetF32();
    const float y = input.GetF32();
    SpellTargetPos = New<Vector2>(x, y);
  }
}

void UnitAttackToAction::WriteExternal(IOutputStream& output) {
  output.PutF32(targetX);
  output.PutF32(targetY);
  output.PutBool(attack);
}

void UnitAttackToAction::ReadExternal(IInputStream& input) {
  targetX = input.GetF32();
  targetY = input.GetF32();
  attack = input.GetBool();
}

// ---- UnitAxisAction ----

namespace {

// Scales a cosine or sine to -100..100, which fits a signed byte. The cut is toward zero on both
// sides: 0.7071 gives 70 and -0.7071 gives -70.
int8_t AxisByte(double v) {
  return static_cast<int8_t>(CommonLang::TruncToS32(v * 100));  // |v| <= 1
}

}  // namespace

void UnitAxisAction::WriteExternal(IOutputStream& output) {
  // atan2(0, 0) is 0 and would turn "stop steering" into "steer along +x".
  if (IsZero()) {
    output.PutS8(0);
    output.PutS8(0);
    return;
  }
  // Going through the angle drops the length of the axis. For dx 5 and dy 5 the angle is a quarter
  // of pi, cosine and sine are both 0.7071, the bytes are 70 and 70, and the receiver reads 0.7
  // and 0.7.
  const float angle = static_cast<float>(CommonLang::MathAtan2(dy, dx));
  output.PutS8(AxisByte(CommonLang::MathCos(angle)));
  output.PutS8(AxisByte(CommonLang::MathSin(angle)));
}

// Gives back the direction and not the values the sender held, so AxisEquals between a sent and a
// received action can be false.
void UnitAxisAction::ReadExternal(IInputStream& input) {
  dx = input.GetS8() / 100.0f;
  dy = input.GetS8() / 100.0f;
}

void UnitUseItemAction::WriteExternal(IOutputStream& output) {
  output.PutVS32(Index);
  output.PutVS32(Count);
}

void UnitUseItemAction::ReadExternal(IInputStream& input) {
  Index = input.GetVS32();
  Count = input.GetVS32();
}

void UnitPickObjectAction::WriteExternal(IOutputStream& output) { output.PutVU32(PickableObjectID); }
void UnitPickObjectAction::ReadExternal(IInputStream& input) { PickableObjectID = input.GetVU32(); }

void UnitUpdatePosAction::WriteExternal(IOutputStream& output) {
  // The flag goes ahead of the position because the reader must know the form before it can read
  // x, y and d.
  output.PutBool(isHalf);
  MoveHelper::WritePosAndDirection(isHalf, x, y, d, output);
  output.PutU8(st);
}

void UnitUpdatePosAction::ReadExternal(IInputStream& input) {
  isHalf = input.GetBool();
  MoveHelper::ReadPosAndDirection(isHalf, x, y, d, input);
  st = input.GetU8();
}

void UnitSetSyncModeAction::WriteExternal(IOutputStream& output) { detail::PutByteEnum(output, Mode); }
void UnitSetSyncModeAction::ReadExternal(IInputStream& input) { Mode = detail::GetByteEnum<SyncMode>(input); }

void UnitCancelBuffAction::WriteExternal(IOutputStream& output) { output.PutS32(BuffID); }
void UnitCancelBuffAction::ReadExternal(IInputStream& input) { BuffID = input.GetS32(); }

void UnitSetSubStateAction::WriteExternal(IOutputStream& output) { output.PutU8(UnitSubState); }
void UnitSetSubStateAction::ReadExternal(IInputStream& input) { UnitSubState = input.GetU8(); }

// ---- Statistics ----

void UnitStatisticData::WriteExternal(IOutputStream& output) {
  output.PutVU32(ObjectID);
  output.PutVS32(DeadCount);
  output.PutVS32(KillUnitCount);
  output.PutVS32(KillPlayerCount);
  output.PutVS64(SelfDamage);
  output.PutVS64(TotalDamage);
  output.PutVS64(PlayerDamage);
  output.PutVS64(TotalHealing);
  output.PutVS64(PlayerHealing);
}

void UnitStatisticData::ReadExternal(IInputStream& input) {
  ObjectID = input.GetVU32();
  DeadCount = input.GetVS32();
  KillUnitCount = input.GetVS32();
  KillPlayerCount = input.GetVS32();
  SelfDamage = input.GetVS64();
  TotalDamage = input.GetVS64();
  PlayerDamage = input.GetVS64();
  TotalHealing = input.GetVS64();
  PlayerHealing = input.GetVS64();
}

void UnitGetStatisticRequest::WriteExternal(IOutputStream& output) {
  // The message id leads the body; the unit's own id is not written, unlike in the response.
  output.PutS32(MessageID());
  output.PutArray(RequestObjectsID, [&output](const uint32_t& id) { output.PutU32(id); });
}

void UnitGetStatisticRequest::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  RequestObjectsID = input.GetArray<uint32_t>([&input] { return input.GetU32(); });
}

// Starts with an empty map, so entries can be put in without a check for null.
UnitGetStatisticResponse::UnitGetStatisticResponse()
    : Statistics(New<HashMap<uint32_t, Ref<UnitStatisticData>>>()) {}

void UnitGetStatisticResponse::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(MessageID());
  // The count is written even without a map, since the reader expects one. A null map therefore
  // arrives as an empty one.
  output.PutVS32(Statistics != nullptr ? Statistics->Count() : 0);
  if (Statistics == nullptr) return;
  for (const auto& e : *Statistics) {
    // The key travels beside the record, although the record has an ObjectID too; the reader files
    // the record under this key and does not compare the two.
    output.PutU32(e.Key);
    output.PutExt(e.Value);
  }
}

void UnitGetStatisticResponse::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  SetMessageID(input.GetS32());
  const int32_t count = input.GetVS32();
  // The count is not trusted for the allocation; a short body ends the read.
  Statistics = New<HashMap<uint32_t, Ref<UnitStatisticData>>>(input.ReserveFor(count));
  // A count of zero or below runs no round and leaves the map empty.
  for (int32_t i = 0; i < count; ++i) {
    // Key and record are read in separate statements, so the key is sure to be taken from the
    // stream first.
    const uint32_t key = input.GetU32();
    // The record is read by its own type tag and consumed before the cast. One of another class
    // becomes null here without shifting the position of the next key.
    Statistics->Put(key, std::dynamic_pointer_cast<UnitStatisticData>(input.GetExtAny()));
  }
}

}  // namespace CommonAI::Zone
