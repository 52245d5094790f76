/*
 * Registers the records of a skill action with the type system and gives them copies, editor texts
 * and a binary form. A UnitActionData holds key frames, an optional attack shape and an optional
 * body attack, and each key frame holds records of its own, so copying and streaming start at the
 * action and work down through the nested parts. The methods here put no field names into the
 * stream, so a WriteExternal and its ReadExternal must handle the same values in the same order. A
 * new field therefore has to be added to the registration, the clone, the writer and the reader
 * alike.
 */
#include "zone/data/unit_action_data.h"

#include "base/binding/message_type_attribute.h"
#include "base/lang/composite_format.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/template_records.h"
#include "zone/editor/editor_attributes.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using CommonLang::New;

// ---- StatusChange ----

CL_TYPE(UnitActionData::StatusChange, "CommonAI.Zone.UnitActionData+StatusChange",
        CommonLang::IExternalizable) {
  // The five record classes registered here carry five different message type numbers; a new
  // record needs one that is not taken.
  t.Attr<MessageTypeAttribute>(0x4107);
  CL_FIELDS(t, IsCancelable, IsCancelableBySkill, IsNoneBlock, IsNoneTouch, IsFaceToTarget,
            IsInvisible, IsControlMoveable, IsControlFaceable);
}

// Copies flag by flag into a new object whose flags start false. A flag left out here would turn
// false in the copy without any error.
Ref<UnitActionData::StatusChange> UnitActionData::StatusChange::CloneStatusChange() const {
  auto ret = New<StatusChange>();
  ret->IsCancelable = IsCancelable;
  ret->IsCancelableBySkill = IsCancelableBySkill;
  ret->IsNoneBlock = IsNoneBlock;
  ret->IsNoneTouch = IsNoneTouch;
  ret->IsFaceToTarget = IsFaceToTarget;
  ret->IsInvisible = IsInvisible;
  ret->IsControlMoveable = IsControlMoveable;
  ret->IsControlFaceable = IsControlFaceable;
  return ret;
}

// Shows set flags only: IsNoneBlock and IsInvisible together give "霸体,隐身,", with the last comma
// kept. With no flag set the text is empty.
Str UnitActionData::StatusChange::ToString() const {
  std::string text;
  if (IsCancelable) text += "移动可取消,";
  if (IsCancelableBySkill) text += "技能可取消,";
  if (IsNoneBlock) text += "霸体,";
  if (IsNoneTouch) text += "无碰撞,";
  if (IsFaceToTarget) text += "面向目标,";
  if (IsInvisible) text += "隐身,";
  if (IsControlMoveable) text += "可控制移动,";
  if (IsControlFaceable) text += "可控制转向,";
  return Str(std::move(text));
}

// Writes false flags as well, with no count or mask, so a value's position alone tells which flag
// it belongs to.
void UnitActionData::StatusChange::WriteExternal(IOutputStream& output) {
  output.PutBool(IsCancelable);
  output.PutBool(IsCancelableBySkill);
  output.PutBool(IsNoneBlock);
  output.PutBool(IsNoneTouch);
  output.PutBool(IsFaceToTarget);
  output.PutBool(IsInvisible);
  output.PutBool(IsControlMoveable);
  output.PutBool(IsControlFaceable);
}

// Overwrites all eight flags, leaving nothing of the earlier state. As they share one type, two
// swapped lines would still read without complaint but exchange the meaning of the two flags.
void UnitActionData::StatusChange::ReadExternal(IInputStream& input) {
  IsCancelable = input.GetBool();
  IsCancelableBySkill = input.GetBool();
  IsNoneBlock = input.GetBool();
  IsNoneTouch = input.GetBool();
  IsFaceToTarget = input.GetBool();
  IsInvisible = input.GetBool();
  IsControlMoveable = input.GetBool();
  IsControlFaceable = input.GetBool();
}

// ---- AttackShape ----

CL_ENUM(UnitActionData::AttackShape::Shape, "CommonAI.Zone.UnitActionData+AttackShape+Shape",
        Single, Round, Fan, Strip, StripRay, StripRayTouchEnd, RectStrip, RectStripRay, WideStrip,
        Circle) {}

CL_TYPE(UnitActionData::AttackShape, "CommonAI.Zone.UnitActionData+AttackShape",
        CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4108);
  CL_FIELDS(t, AShape, AttackRange, AttackAngle, StripWide, OffsetRadius);
}

// True for the values 2, 3, 4, 6, 12, 13 and 14. Circle (6) is among them although it is a ring;
// like the strips it uses StripWide. Round (0), Fan (1), Single (255) and a value with no name
// reach the default and give false, as would a newly added shape until it gets a case here.
bool UnitActionData::AttackShape::IsShapeStrip() const {
  switch (AShape) {
    case Shape::Strip:
    case Shape::StripRay:
    case Shape::StripRayTouchEnd:
    case Shape::Circle:
    case Shape::RectStrip:
    case Shape::RectStripRay:
    case Shape::WideStrip:
      return true;
    default:
      return false;
  }
}

// The record holds no references, so plain assignment of its five fields already gives an
// independent copy.
Ref<UnitActionData::AttackShape> UnitActionData::AttackShape::CloneAttackShape() const {
  auto ret = New<AttackShape>();
  ret->AShape = AShape;
  ret->AttackRange = AttackRange;
  ret->AttackAngle = AttackAngle;
  ret->StripWide = StripWide;
  ret->OffsetRadius = OffsetRadius;
  return ret;
}

// Only the shape appears in the text; two records that differ just in range, angle or width read
// the same.
Str UnitActionData::AttackShape::ToString() const {
  return Str(CommonLang::Format("重定向攻击范围:{0}", {CommonLang::FormatArg(AShape)}));
}

void UnitActionData::AttackShape::WriteExternal(IOutputStream& output) {
  // Shape is based on uint8_t, so Single at 255 is the highest value a shape can have.
  detail::PutByteEnum(output, AShape);
  output.PutF32(AttackRange);
  output.PutF32(AttackAngle);
  output.PutF32(StripWide);
  output.PutF32(OffsetRadius);
}

// After the shape come four floats in a row, told apart by order only: range, angle, width,
// offset.
void UnitActionData::AttackShape::ReadExternal(IInputStream& input) {
  AShape = detail::GetByteEnum<Shape>(input);
  AttackRange = input.GetF32();
  AttackAngle = input.GetF32();
  StripWide = input.GetF32();
  OffsetRadius = input.GetF32();
}

// ---- ThrowTarget ----

CL_TYPE(UnitActionData::ThrowTarget, "CommonAI.Zone.UnitActionData+ThrowTarget",
        CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4109);
}

// With no fields to carry over, a new object is already a full copy. A field added to the class
// must be copied here and also streamed by the two methods that are empty in the header.
Ref<UnitActionData::ThrowTarget> UnitActionData::ThrowTarget::CloneThrowTarget() const {
  return New<ThrowTarget>();
}

Str UnitActionData::ThrowTarget::ToString() const {
  return Str("重定向攻击范");
}

// ---- KeyFrame ----

CL_TYPE(UnitActionData::KeyFrame, "CommonAI.Zone.UnitActionData+KeyFrame", BaseKeyFrame) {
  t.Attr<MessageTypeAttribute>(0x4104);
  // FrameMS is not in this list because BaseKeyFrame declares it; the clone, the writer and the
  // reader below still handle it themselves.
  CL_FIELDS(t, Spell, Effects, Attack, SelfBuff, Move, Blink, ChangeStatus);
}

// Effects starts as an empty list, so it can be added to at once. The other six records start as
// null, meaning the frame does not have them.
UnitActionData::KeyFrame::KeyFrame() : Effects(New<List<Ref<LaunchEffect>>>()) {}

// Copies each record through its own clone method, so that editing the copy leaves the source
// frame alone. The six single records may be null and are tested before the call; null stays null
// in the copy.
Ref<UnitActionData::KeyFrame> UnitActionData::KeyFrame::CloneKeyFrame() const {
  auto ret = New<KeyFrame>();
  ret->FrameMS = FrameMS;
  ret->Spell = Spell != nullptr ? Spell->CloneLaunchSpell() : nullptr;
  // Replaces the empty list that the constructor made for the new frame.
  ret->Effects = LaunchEffect::CloneList(Effects);
  ret->Attack = Attack != nullptr ? Attack->CloneAttackProp() : nullptr;
  ret->SelfBuff = SelfBuff != nullptr ? SelfBuff->CloneLaunchBuff() : nullptr;
  ret->Move = Move != nullptr ? Move->CloneStartMove() : nullptr;
  ret->Blink = Blink != nullptr ? Blink->CloneBlinkMove() : nullptr;
  ret->ChangeStatus = ChangeStatus != nullptr ? ChangeStatus->CloneStatusChange() : nullptr;
  return ret;
}

Ref<List<Ref<UnitActionData::KeyFrame>>> UnitActionData::KeyFrame::CloneList(
    const Ref<List<Ref<KeyFrame>>>& list) {
  return detail::CloneEach(list, [](const KeyFrame& k) { return k.CloneKeyFrame(); });
}

// Absent records get their PutExt call too, so each frame makes the same sequence of calls.
// Leaving one out for null would shift what the reader takes for the records after it.
void UnitActionData::KeyFrame::WriteExternal(IOutputStream& output) {
  output.PutS32(FrameMS);
  output.PutExt(Spell);
  detail::PutRecordList(output, Effects);
  output.PutExt(Attack);
  output.PutExt(SelfBuff);
  output.PutExt(Move);
  output.PutExt(Blink);
  output.PutExt(ChangeStatus);
}

// Each GetExt names the class expected at that position, so reordering these lines means
// reordering the writer as well.
void UnitActionData::KeyFrame::ReadExternal(IInputStream& input) {
  FrameMS = input.GetS32();
  Spell = input.GetExt<LaunchSpell>();
  Effects = detail::GetRecordList<LaunchEffect>(input);
  Attack = input.GetExt<AttackProp>();
  SelfBuff = input.GetExt<LaunchBuff>();
  Move = input.GetExt<StartMove>();
  Blink = input.GetExt<BlinkMove>();
  ChangeStatus = input.GetExt<StatusChange>();
}

// ---- UnitActionData ----

CL_TYPE(UnitActionData, "CommonAI.Zone.UnitActionData", CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4004);
  CL_FIELDS(t, TotalTimeMS, ActionName, ActionEffectFileName, IsCycAction, IsCancelable,
            IsCancelableBySkill, IsNoneBlock, IsNoneTouch, IsFaceToTarget, IsInvisible,
            IsControlMoveable, IsControlFaceable, OverrideAttackShape, KeyFrames, BodyHit,
            BodyHitSize, BodyHitNextAction, IsChargeByBodyHit, ChargSpeedSEC, ChargTimeMS,
            IsMoveToTarget, MoveToTargetSpeedSEC, MoveToTargetMinIntervalDistance, IsJumpToTarget,
            JumpToTargetHeightZ, BodyBlockOnAttackRange);
  // The member is found by its name as text; if the field is renamed, this string must change with
  // it.
  t.Member("ActionEffectFileName").Attr<ZoneEditor::ResourceIDAttribute>();
}

// A new action has an empty key frame list, while OverrideAttackShape and BodyHit stay null: no
// shape override, and IsBodyHit() gives false.
UnitActionData::UnitActionData() : KeyFrames(New<List<Ref<KeyFrame>>>()) {}

// A field forgotten here keeps its default in the copy, which is not always zero: ChargSpeedSEC
// would be 10 and ChargTimeMS 33, whatever the source holds.
Ref<UnitActionData> UnitActionData::CloneUnitActionData() const {
  auto ret = New<UnitActionData>();
  ret->TotalTimeMS = TotalTimeMS;
  ret->ActionName = ActionName;
  ret->ActionEffectFileName = ActionEffectFileName;
  ret->IsCycAction = IsCycAction;
  ret->IsCancelable = IsCancelable;
  ret->IsCancelableBySkill = IsCancelableBySkill;
  ret->IsNoneBlock = IsNoneBlock;
  ret->IsNoneTouch = IsNoneTouch;
  ret->IsFaceToTarget = IsFaceToTarget;
  ret->IsInvisible = IsInvisible;
  ret->IsControlMoveable = IsControlMoveable;
  ret->IsControlFaceable = IsControlFaceable;
  // Assigning the reference itself would leave both actions sharing one shape, so a change to
  // either would show in both.
  ret->OverrideAttackShape =
      OverrideAttackShape != nullptr ? OverrideAttackShape->CloneAttackShape() : nullptr;
  ret->KeyFrames = KeyFrame::CloneList(KeyFrames);
  ret->BodyHit = BodyHit != nullptr ? BodyHit->CloneAttackProp() : nullptr;
  ret->BodyHitSize = BodyHitSize;
  ret->BodyHitNextAction = BodyHitNextAction;
  ret->IsChargeByBodyHit = IsChargeByBodyHit;
  ret->ChargSpeedSEC = ChargSpeedSEC;
  ret->ChargTimeMS = ChargTimeMS;
  ret->IsMoveToTarget = IsMoveToTarget;
  ret->MoveToTargetSpeedSEC = MoveToTargetSpeedSEC;
  ret->MoveToTargetMinIntervalDistance = MoveToTargetMinIntervalDistance;
  ret->IsJumpToTarget = IsJumpToTarget;
  ret->JumpToTargetHeightZ = JumpToTargetHeightZ;
  ret->BodyBlockOnAttackRange = BodyBlockOnAttackRange;
  return ret;
}

Ref<List<Ref<UnitActionData>>> UnitActionData::CloneList(
    const Ref<List<Ref<UnitActionData>>>& list) {
  return detail::CloneEach(list, [](const UnitActionData& a) { return a.CloneUnitActionData(); });
}

// An action named "run" with TotalTimeMS 500 reads "动作: run (500(毫秒))".
Str UnitActionData::ToString() const {
  return Str("动作: " + ActionName.str() + " (" + std::to_string(TotalTimeMS) + "(毫秒))");
}

// Follows the order of the registration list. Values of a switched-off feature are written too,
// for example MoveToTargetSpeedSEC while IsMoveToTarget is false, so the layout does not depend on
// the flags.
void UnitActionData::WriteExternal(IOutputStream& output) {
  output.PutS32(TotalTimeMS);
  output.PutUTF(ActionName);
  output.PutUTF(ActionEffectFileName);
  output.PutBool(IsCycAction);
  output.PutBool(IsCancelable);
  output.PutBool(IsCancelableBySkill);
  output.PutBool(IsNoneBlock);
  output.PutBool(IsNoneTouch);
  output.PutBool(IsFaceToTarget);
  output.PutBool(IsInvisible);
  output.PutBool(IsControlMoveable);
  output.PutBool(IsControlFaceable);
  output.PutExt(OverrideAttackShape);
  detail::PutRecordList(output, KeyFrames);
  output.PutExt(BodyHit);
  output.PutF32(BodyHitSize);
  output.PutBool(BodyHitNextAction);
  output.PutBool(IsChargeByBodyHit);
  output.PutF32(ChargSpeedSEC);
  output.PutS32(ChargTimeMS);
  output.PutBool(IsMoveToTarget);
  output.PutF32(MoveToTargetSpeedSEC);
  output.PutF32(MoveToTargetMinIntervalDistance);
  output.PutBool(IsJumpToTarget);
  output.PutF32(JumpToTargetHeightZ);
  output.PutBool(BodyBlockOnAttackRange);
}

// Mirrors the writer call by call and sets every field, so the defaults from construction do not
// survive a full read.
void UnitActionData::ReadExternal(IInputStream& input) {
  TotalTimeMS = input.GetS32();
  ActionName = input.GetUTF();
  ActionEffectFileName = input.GetUTF();
  IsCycAction = input.GetBool();
  IsCancelable = input.GetBool();
  IsCancelableBySkill = input.GetBool();
  IsNoneBlock = input.GetBool();
  IsNoneTouch = input.GetBool();
  IsFaceToTarget = input.GetBool();
  IsInvisible = input.GetBool();
  IsControlMoveable = input.GetBool();
  IsControlFaceable = input.GetBool();
  OverrideAttackShape = input.GetExt<AttackShape>();
  // The list read here takes the place of the empty one from the constructor.
  KeyFrames = detail::GetRecordList<KeyFrame>(input);
  BodyHit = input.GetExt<AttackProp>();
  BodyHitSize = input.GetF32();
  BodyHitNextAction = input.GetBool();
  IsChargeByBodyHit = input.GetBool();
  ChargSpeedSEC = input.GetF32();
  ChargTimeMS = input.GetS32();
  IsMoveToTarget = input.GetBool();
  MoveToTargetSpeedSEC = input.GetF32();
  MoveToTargetMinIntervalDistance = input.GetF32();
  IsJumpToTarget = input.GetBool();
  JumpToTargetHeightZ = input.GetF32();
  BodyBlockOnAttackRange = input.GetBool();
}

}  // namespace CommonAI::Zone
