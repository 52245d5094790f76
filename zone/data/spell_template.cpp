/*
 * Builds, classifies, copies and streams spell templates and their key frames. A key frame bundles
 * what happens at one moment: effects, a further spell, an attack and a summon; a template holds a
 * list of them and three single ones for hits and endings. The classification methods sort a
 * template by its motion type or body shape, and their groups overlap, so one answer does not
 * imply the opposite of another. Two extension blocks come from the installed factory at
 * construction and are streamed in different ways, one tagged and one in place, which makes the
 * block's presence a precondition for the second.
 */
#include "zone/data/spell_template.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/ext/c_utils.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_spell.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone {

using CommonLang::CUtils;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_ENUM(SpellTemplate::MotionType, "CommonAI.Zone.SpellTemplate+MotionType", Immovability, Straight,
        Missile, AOE, AOE_Binding, AOE_BindingTarget, Binding, BindingTarget, Cannon, SelectTarget,
        SelectLauncher, SeekerMissile, SeekerSelectTarget, Chain, Yoyo, MorePointLocus,
        ImmovabilityByStartPos, Rebound) {}

CL_ENUM(SpellTemplate::Shape, "CommonAI.Zone.SpellTemplate+Shape", Round, Fan, Strip, StripRay,
        StripRayTouchEnd, LineToTarget, Circle, LineToStart, RectStrip, RectStripRay, WideStrip) {}

CL_ENUM(SpellTemplate::AoeMotionType, "CommonAI.Zone.SpellTemplate+AoeMotionType", Linear, Sine) {}

CL_ENUM(SpellTemplate::SeekingExpect, "CommonAI.Zone.SpellTemplate+SeekingExpect", Random, Nearest,
        Farthest, RandomIgnoreInChain, NearestIgnoreInChain, FarthestIgnoreInChain,
        CustomTargetSelect) {}

// ---- KeyFrame ----

CL_TYPE(SpellTemplate::KeyFrame, "CommonAI.Zone.SpellTemplate+KeyFrame", BaseKeyFrame) {
  t.Attr<MessageTypeAttribute>(0x4105);
  // FrameMS is not in this list, though the clone and stream methods below handle it by name.
  CL_FIELDS(t, Effects, Spell, Attack, Summon);
}

// Effects starts as an empty list, so effects can be added to a new frame at once. Reading a none
// list from a stream can replace it with null.
SpellTemplate::KeyFrame::KeyFrame() : Effects(New<List<Ref<LaunchEffect>>>()) {}

// The nested records are cloned and not shared, so editing the copy's attack or summon leaves this
// frame alone. Parts that are null stay null.
Ref<SpellTemplate::KeyFrame> SpellTemplate::KeyFrame::CloneKeyFrame() const {
  auto ret = New<KeyFrame>();
  ret->FrameMS = FrameMS;
  ret->Spell = Spell != nullptr ? Spell->CloneLaunchSpell() : nullptr;
  ret->Effects = LaunchEffect::CloneList(Effects);
  ret->Attack = Attack != nullptr ? Attack->CloneAttackProp() : nullptr;
  ret->Summon = Summon != nullptr ? Summon->CloneSummonUnit() : nullptr;
  return ret;
}

// Null in gives null out, and a null frame keeps its position in the new list.
Ref<List<Ref<SpellTemplate::KeyFrame>>> SpellTemplate::KeyFrame::CloneList(
    const Ref<List<Ref<KeyFrame>>>& list) {
  return detail::CloneEach(list, [](const KeyFrame& k) { return k.CloneKeyFrame(); });
}

// Spell goes before Effects here, the reverse of the reflected list. ReadExternal follows this
// order, not that one.
void SpellTemplate::KeyFrame::WriteExternal(IOutputStream& output) {
  output.PutS32(FrameMS);
  output.PutExt(Spell);
  detail::PutRecordList(output, Effects);
  output.PutExt(Attack);
  output.PutExt(Summon);
}

// A part written as none comes back as null, so code that uses a frame has to test Spell, Attack
// and Summon before following them.
void SpellTemplate::KeyFrame::ReadExternal(IInputStream& input) {
  FrameMS = input.GetS32();
  Spell = input.GetExt<LaunchSpell>();
  Effects = detail::GetRecordList<LaunchEffect>(input);
  Attack = input.GetExt<AttackProp>();
  Summon = input.GetExt<SummonUnit>();
}

// ---- SpellTemplate ----

CL_TYPE(SpellTemplate, "CommonAI.Zone.SpellTemplate", ITemplateData, CommonLang::ICloneable,
        CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4005);
  // ClientVisible, FileNameSpawn and FileNameDestory are reflected here but are absent from the
  // binary form, so a template filled from bytes keeps the values it had for them.
  CL_FIELDS(t, ID, Name, LifeTimeMS, ClientVisible, BodyShape, BodySize, FanAngle, RectWide,
            Distance, BodyHeight, MType, StraightPenetrate, MSpeedSEC, MSpeedAdd, MSpeedAcc,
            MSpeed_MAX, MSpeed_MIN, TimeMSYoyoForward, TimeMSYoyoWait, MorePointLocusTimeMS,
            MorePointLocusRadius, AOEMType, RotateSpeedSEC, ParabolaHeight, ParabolaMaxDistance,
            SeekingRange, SeekingCooldownMS, SeekingTurningAngleSEC, SeekingExpectTarget,
            IsBindingOrbit, OrbitDistance, IsBindingDirection, MaxAffectUnit, HitOnExplosion,
            HitOnExplosionKeyFrame, HitOnTargetExplosion, HitIntervalMS, HitIntervalKeyFrame,
            FirstHitEnabled, KeyFrames, EndIntervalKeyFrame, FileName, FileNameSpawn,
            FileNameDestory, IsCycAnim, EffectLayer, OffsetZ, FileBodyScale, SameDirection,
            UseLaunchOffset, StartAngle, OffsettAngle, TargetEffects, ExpectTarget,
            RemoveOnBindingUncontrollable, RemoveOnBindingSkillOver, StopBindingSkillOnRemoved,
            Properties, TargetProperties);
  t.Member("Name").Attr<ZoneEditor::LocalizationTextAttribute>();
  // Members are looked up by their text name, so these strings must match the field spelling
  // exactly, "FileNameDestory" included. Renaming a field means changing its string too.
  for (const char* resource : {"FileName", "FileNameSpawn", "FileNameDestory"})
    t.Member(resource).Attr<ZoneEditor::ResourceIDAttribute>();
  // The casts choose between the reading and the writing overload of EditorPath, which share one
  // name.
  t.Property("EditorPath", static_cast<Str (SpellTemplate::*)() const>(&SpellTemplate::EditorPath),
             static_cast<void (SpellTemplate::*)(const Str&)>(&SpellTemplate::EditorPath))
      .Attr<CommonLang::XmlSerializableAttribute>(CommonLang::XmlSerializableProperty::Mark);
}

// TargetProperties must not be null by the time the template is streamed: both stream methods
// throw on a null block. The lists start empty so that entries can be added straight away.
SpellTemplate::SpellTemplate()
    : KeyFrames(New<List<Ref<KeyFrame>>>()),
      TargetEffects(New<List<Ref<LaunchEffect>>>()),
      Properties(TemplateManager::Factory().CreateSpellProperties()),
      TargetProperties(TemplateManager::Factory().CreateTargetProterties()) {}

// Plain AOE answers true here although IsBinding counts it as a binding motion, so this test
// cannot be replaced by a negated IsBinding. Chain answers false without being a binding motion at
// all.
bool SpellTemplate::IsLaunchSpellEventSyncPos() const {
  switch (MType) {
    case MotionType::Binding:
    case MotionType::BindingTarget:
    case MotionType::AOE_Binding:
    case MotionType::AOE_BindingTarget:
    case MotionType::Chain:
      return false;
    default:
      return true;
  }
}

// Circle belongs to this group, while LineToTarget and LineToStart do not. IsShapeDistance has it
// the other way round, and the remaining strip and ray shapes are in both.
bool SpellTemplate::IsShapeStrip() const {
  switch (BodyShape) {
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

// Round, Fan and Circle are the named shapes left out. A new shape falls to the default and
// answers false until it is listed here, and the same holds for IsShapeStrip.
bool SpellTemplate::IsShapeDistance() const {
  switch (BodyShape) {
    case Shape::Strip:
    case Shape::StripRay:
    case Shape::StripRayTouchEnd:
    case Shape::LineToTarget:
    case Shape::LineToStart:
    case Shape::RectStrip:
    case Shape::RectStripRay:
    case Shape::WideStrip:
      return true;
    default:
      return false;
  }
}

// Unlike the other tests this one can change the template, hence no const. For a Missile with
// StraightPenetrate set it returns false and leaves the flag cleared, so a clone or a binary form
// made afterwards carries the cleared flag, while one made before still carries it set.
bool SpellTemplate::IsStraight() {
  switch (MType) {
    case MotionType::Straight:
    case MotionType::Yoyo:
    case MotionType::Rebound:
      return true;
    default:
      // Only straight flights pass through units. Written only when set, so
      // a template already cleared is merely read.
      if (StraightPenetrate) StraightPenetrate = false;
      return false;
  }
}

// The three motions of IsStraight plus Missile. This test leaves StraightPenetrate untouched, so
// the two are not interchangeable even for motions where both answer the same.
bool SpellTemplate::IsLineFly() const {
  switch (MType) {
    case MotionType::Straight:
    case MotionType::Missile:
    case MotionType::Yoyo:
    case MotionType::Rebound:
      return true;
    default:
      return false;
  }
}

// Adds MorePointLocus to the motions of IsLineFly. Each motion accepted here is accepted by
// IsMoveable too, so a motion added to this switch belongs there as well if that is to stay true.
bool SpellTemplate::IsLineMove() const {
  switch (MType) {
    case MotionType::Straight:
    case MotionType::Missile:
    case MotionType::Yoyo:
    case MotionType::MorePointLocus:
    case MotionType::Rebound:
      return true;
    default:
      return false;
  }
}

// Not the opposite of IsMoveable. The three AOE motions answer true to both, and Chain,
// SelectTarget and ImmovabilityByStartPos answer false to both.
bool SpellTemplate::IsImmovability() const {
  return MType == MotionType::Immovability || IsBinding();
}

// Covers the three motions of IsAOE as well as Binding and BindingTarget, so plain AOE counts as
// bound here. IsImmovability builds on this result, and a motion added to this switch changes that
// answer too.
bool SpellTemplate::IsBinding() const {
  switch (MType) {
    case MotionType::AOE:
    case MotionType::Binding:
    case MotionType::BindingTarget:
    case MotionType::AOE_Binding:
    case MotionType::AOE_BindingTarget:
      return true;
    default:
      return false;
  }
}

// Binding and BindingTarget are left out, while their AOE counterparts are in. Of the two seeking
// motions only SeekerMissile counts as moving.
bool SpellTemplate::IsMoveable() const {
  switch (MType) {
    case MotionType::Straight:
    case MotionType::Missile:
    case MotionType::AOE:
    case MotionType::Cannon:
    case MotionType::SeekerMissile:
    case MotionType::AOE_Binding:
    case MotionType::AOE_BindingTarget:
    case MotionType::Yoyo:
    case MotionType::MorePointLocus:
    case MotionType::Rebound:
      return true;
    default:
      return false;
  }
}

// SeekerSelectTarget seeks but is not moveable, so a true result does not mean that the spell
// travels.
bool SpellTemplate::IsSeekingTarget() const {
  return MType == MotionType::SeekerMissile || MType == MotionType::SeekerSelectTarget;
}

// Each of these motions is also true for IsBinding, IsImmovability and IsMoveable. Code that
// treats area spells apart therefore has to ask this before the broader tests.
bool SpellTemplate::IsAOE() const {
  return MType == MotionType::AOE || MType == MotionType::AOE_Binding ||
         MType == MotionType::AOE_BindingTarget;
}

// Copies field by field, private editor path included, over a template whose constructor has
// already made empty lists and two factory blocks. A field left out here would keep its default in
// the copy with no error.
Ref<SpellTemplate> SpellTemplate::CloneSpellTemplate() const {
  auto ret = New<SpellTemplate>();
  ret->ID = ID;
  ret->Name = Name;
  ret->LifeTimeMS = LifeTimeMS;
  ret->ClientVisible = ClientVisible;
  ret->BodyShape = BodyShape;
  ret->BodySize = BodySize;
  ret->FanAngle = FanAngle;
  ret->RectWide = RectWide;
  ret->Distance = Distance;
  ret->BodyHeight = BodyHeight;
  ret->MType = MType;
  ret->StraightPenetrate = StraightPenetrate;
  ret->MSpeedSEC = MSpeedSEC;
  ret->MSpeedAdd = MSpeedAdd;
  ret->MSpeedAcc = MSpeedAcc;
  ret->MSpeed_MAX = MSpeed_MAX;
  ret->MSpeed_MIN = MSpeed_MIN;
  ret->TimeMSYoyoForward = TimeMSYoyoForward;
  ret->TimeMSYoyoWait = TimeMSYoyoWait;
  ret->MorePointLocusTimeMS = MorePointLocusTimeMS;
  ret->MorePointLocusRadius = MorePointLocusRadius;
  ret->AOEMType = AOEMType;
  ret->RotateSpeedSEC = RotateSpeedSEC;
  ret->ParabolaHeight = ParabolaHeight;
  ret->ParabolaMaxDistance = ParabolaMaxDistance;
  ret->SeekingRange = SeekingRange;
  ret->SeekingCooldownMS = SeekingCooldownMS;
  ret->SeekingTurningAngleSEC = SeekingTurningAngleSEC;
  ret->SeekingExpectTarget = SeekingExpectTarget;
  ret->IsBindingOrbit = IsBindingOrbit;
  ret->OrbitDistance = OrbitDistance;
  ret->IsBindingDirection = IsBindingDirection;
  ret->MaxAffectUnit = MaxAffectUnit;
  ret->HitOnExplosion = HitOnExplosion;
  // The three single key frames are optional, so each is tested before it is cloned. The list of
  // frames needs no such test, since CloneList accepts null.
  ret->HitOnExplosionKeyFrame =
      HitOnExplosionKeyFrame != nullptr ? HitOnExplosionKeyFrame->CloneKeyFrame() : nullptr;
  ret->HitOnTargetExplosion = HitOnTargetExplosion;
  ret->HitIntervalMS = HitIntervalMS;
  ret->HitIntervalKeyFrame =
      HitIntervalKeyFrame != nullptr ? HitIntervalKeyFrame->CloneKeyFrame() : nullptr;
  ret->FirstHitEnabled = FirstHitEnabled;
  ret->KeyFrames = KeyFrame::CloneList(KeyFrames);
  ret->EndIntervalKeyFrame =
      EndIntervalKeyFrame != nullptr ? EndIntervalKeyFrame->CloneKeyFrame() : nullptr;
  ret->FileName = FileName;
  ret->FileNameSpawn = FileNameSpawn;
  ret->FileNameDestory = FileNameDestory;
  ret->IsCycAnim = IsCycAnim;
  ret->EffectLayer = EffectLayer;
  ret->OffsetZ = OffsetZ;
  ret->FileBodyScale = FileBodyScale;
  ret->SameDirection = SameDirection;
  ret->UseLaunchOffset = UseLaunchOffset;
  ret->StartAngle = StartAngle;
  ret->OffsettAngle = OffsettAngle;
  ret->TargetEffects = LaunchEffect::CloneList(TargetEffects);
  ret->ExpectTarget = ExpectTarget;
  ret->RemoveOnBindingUncontrollable = RemoveOnBindingUncontrollable;
  ret->RemoveOnBindingSkillOver = RemoveOnBindingSkillOver;
  ret->StopBindingSkillOnRemoved = StopBindingSkillOnRemoved;
  // Both blocks made by the constructor are replaced by clones of this template's own, so the copy
  // keeps the settings they hold.
  ret->Properties = CUtils::TryClone(Properties);
  ret->TargetProperties = CUtils::TryClone(TargetProperties);
  ret->mEditorPath = mEditorPath;
  return ret;
}

// A template named Bolt with ID 7 reads "Bolt(7)".
Str SpellTemplate::ToString() const {
  return Str(Name.str() + "(" + std::to_string(ID) + ")");
}

// There are no field names in the stream, so position alone tells the reader what a value is.
// Inserting, dropping or moving a line breaks forms already written as well as ReadExternal,
// unless that is changed to match and the old data is written again.
void SpellTemplate::WriteExternal(IOutputStream& output) {
  output.PutS32(ID);
  output.PutUTF(Name);
  output.PutS32(LifeTimeMS);
  detail::PutByteEnum(output, BodyShape);
  output.PutF32(BodySize);
  output.PutF32(FanAngle);
  output.PutF32(RectWide);
  output.PutF32(BodyHeight);
  output.PutF32(Distance);
  detail::PutByteEnum(output, MType);
  output.PutF32(MSpeedSEC);
  output.PutF32(MSpeedAdd);
  output.PutF32(MSpeedAcc);
  output.PutF32(MSpeed_MAX);
  output.PutF32(MSpeed_MIN);
  output.PutF32(RotateSpeedSEC);
  output.PutF32(ParabolaHeight);
  output.PutF32(ParabolaMaxDistance);
  detail::PutByteEnum(output, AOEMType);
  // The flag goes out as it stands. No motion test is made here, so a template on which IsStraight
  // has not been called may still carry it set for a motion that is not straight.
  output.PutBool(StraightPenetrate);
  output.PutS32(TimeMSYoyoForward);
  output.PutS32(TimeMSYoyoWait);
  output.PutS32(MorePointLocusTimeMS);
  output.PutF32(MorePointLocusRadius);
  output.PutF32(SeekingRange);
  output.PutS32(SeekingCooldownMS);
  output.PutF32(SeekingTurningAngleSEC);
  detail::PutByteEnum(output, SeekingExpectTarget);
  // Written without a type id, so the bytes do not say which class they belong to. A null block
  // throws here, after the fields above have already gone to the output, which leaves a partial
  // record behind.
  detail::PutInPlace(output, TargetProperties, "TargetProperties");
  output.PutS32(MaxAffectUnit);
  output.PutBool(IsBindingOrbit);
  output.PutF32(OrbitDistance);
  output.PutBool(IsBindingDirection);
  output.PutBool(HitOnExplosion);
  output.PutBool(HitOnTargetExplosion);
  // The frame is written whether or not HitOnExplosion is set, so the flag must not be used to
  // decide if there is a frame to read.
  output.PutExt(HitOnExplosionKeyFrame);
  output.PutBool(FirstHitEnabled);
  output.PutS32(HitIntervalMS);
  output.PutExt(HitIntervalKeyFrame);
  detail::PutRecordList(output, KeyFrames);
  output.PutExt(EndIntervalKeyFrame);
  output.PutUTF(FileName);
  output.PutBool(IsCycAnim);
  output.PutF32(FileBodyScale);
  output.PutBool(SameDirection);
  output.PutBool(UseLaunchOffset);
  detail::PutByteEnum(output, EffectLayer);
  output.PutF32(OffsetZ);
  detail::PutRecordList(output, TargetEffects);
  detail::PutByteEnum(output, ExpectTarget);
  output.PutBool(RemoveOnBindingUncontrollable);
  output.PutBool(RemoveOnBindingSkillOver);
  output.PutBool(StopBindingSkillOnRemoved);
  // Unlike TargetProperties this block goes through PutExt. The two angles follow it, so a block
  // that reads back more or fewer bytes than it wrote would shift both of them.
  output.PutExt(Properties);
  output.PutF32(StartAngle);
  output.PutF32(OffsettAngle);
}

// Mirrors WriteExternal step for step. Fields are assigned as they arrive, so an exception part
// way leaves the template half updated; it should then be discarded.
void SpellTemplate::ReadExternal(IInputStream& input) {
  ID = input.GetS32();
  Name = input.GetUTF();
  LifeTimeMS = input.GetS32();
  BodyShape = detail::GetByteEnum<Shape>(input);
  BodySize = input.GetF32();
  FanAngle = input.GetF32();
  RectWide = input.GetF32();
  BodyHeight = input.GetF32();
  Distance = input.GetF32();
  // The byte is not checked against the named motions. An unknown value falls to the default
  // branches: IsLaunchSpellEventSyncPos then answers true, and the other motion tests answer
  // false.
  MType = detail::GetByteEnum<MotionType>(input);
  MSpeedSEC = input.GetF32();
  MSpeedAdd = input.GetF32();
  MSpeedAcc = input.GetF32();
  MSpeed_MAX = input.GetF32();
  MSpeed_MIN = input.GetF32();
  RotateSpeedSEC = input.GetF32();
  ParabolaHeight = input.GetF32();
  ParabolaMaxDistance = input.GetF32();
  AOEMType = detail::GetByteEnum<AoeMotionType>(input);
  StraightPenetrate = input.GetBool();
  TimeMSYoyoForward = input.GetS32();
  TimeMSYoyoWait = input.GetS32();
  MorePointLocusTimeMS = input.GetS32();
  MorePointLocusRadius = input.GetF32();
  SeekingRange = input.GetF32();
  SeekingCooldownMS = input.GetS32();
  SeekingTurningAngleSEC = input.GetF32();
  SeekingExpectTarget = detail::GetByteEnum<SeekingExpect>(input);
  // Fills the block the template already holds, which therefore has to exist and to be of the
  // class that wrote the bytes. With a different class the fields after it would be read from the
  // wrong place.
  detail::GetInPlace(input, TargetProperties, "TargetProperties");
  MaxAffectUnit = input.GetS32();
  IsBindingOrbit = input.GetBool();
  OrbitDistance = input.GetF32();
  IsBindingDirection = input.GetBool();
  HitOnExplosion = input.GetBool();
  HitOnTargetExplosion = input.GetBool();
  HitOnExplosionKeyFrame = input.GetExt<KeyFrame>();
  FirstHitEnabled = input.GetBool();
  HitIntervalMS = input.GetS32();
  HitIntervalKeyFrame = input.GetExt<KeyFrame>();
  // Replaces the list made by the constructor. Frames written as none remain in it as null
  // entries, so loops over KeyFrames have to allow for them.
  KeyFrames = detail::GetRecordList<KeyFrame>(input);
  EndIntervalKeyFrame = input.GetExt<KeyFrame>();
  FileName = input.GetUTF();
  IsCycAnim = input.GetBool();
  FileBodyScale = input.GetF32();
  SameDirection = input.GetBool();
  UseLaunchOffset = input.GetBool();
  EffectLayer = detail::GetByteEnum<LaunchEffectLayer>(input);
  OffsetZ = input.GetF32();
  TargetEffects = detail::GetRecordList<LaunchEffect>(input);
  // Spells share the target kinds of SkillTemplate, so renumbering that enumeration changes the
  // meaning of stored spells as well as stored skills.
  ExpectTarget = detail::GetByteEnum<SkillTemplate::CastTarget>(input);
  RemoveOnBindingUncontrollable = input.GetBool();
  RemoveOnBindingSkillOver = input.GetBool();
  StopBindingSkillOnRemoved = input.GetBool();
  // The present block is handed to the reader and the field then takes what is returned, so a
  // reference to the block taken before reading may no longer be the template's own.
  Properties = input.GetExt(Properties);
  StartAngle = input.GetF32();
  OffsettAngle = input.GetF32();
}

}  // namespace CommonAI::Zone
