/*
 * Builds record and template objects with fixed contents for tests to encode, decode, copy and
 * compare. Small helpers take a serial number and one or two key values, and the larger builders
 * nest their results, so a template is a graph of records. The Full builders start from a Sample
 * value and set further fields on it, which means that a change to a sample also reaches the full
 * form. The functions keep no shared state: a call builds a new graph, and the caller may change
 * it freely. A changed value in a Sample builder used by the golden table, or in a helper it
 * calls, has to be matched in the golden bytes.
 */
#pragma once

// The sample values of the golden-byte cases: each builder sets the same
// fields to the same values as the case of that name in
// testdata/gen/zone_records.py.

#include "base/lang/object.h"
#include "zone/data/attack_prop.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_action_data.h"

namespace CommonAI::Zone::testing {

using CommonLang::New;

// Fields other than the serial and the name keep what the constructor gave them. Callers pass a
// different serial for each effect nested in one record, so two effects written in swapped places
// give different bytes.
inline Ref<LaunchEffect> EffectNamed(uint32_t sn, const char* name) {
  auto e = New<LaunchEffect>();
  e->SerialNumber(sn);
  e->Name = name;
  return e;
}

// "launch_effect_link"
inline Ref<LaunchEffect> SampleLinkEffect() {
  auto e = EffectNamed(1001, "fx/hit");
  e->LaunchEffectTarget = LaunchEffectTarget::Scene;
  e->LaunchEffectLayer = LaunchEffectLayer::Layer_Upper;
  e->BindBody = true;
  e->BindPartName = "bone_R";
  e->IsBindTarget = false;
  // The fractions in this sample are sums of powers of two, here 1 + 0.5, so a float holds them
  // exactly and neither the bytes nor the XML text depend on rounding.
  e->ScaleToBodySize = 1.5f;
  e->SoundName = "snd/boom";
  e->EarthQuakeMS = 250;
  e->EarthQuakeXYZ = 0.25f;
  e->Tag = Str::Empty();
  e->isSameUnitDirection = true;
  e->isSameUnitTargetZ = true;
  e->IsSameDirectionToPos = false;
  e->EffectTimeMS = 1200;
  e->IsLoop = true;
  e->OffsetX = -1.25f;
  e->OffsetY = 2.5f;
  e->OffsetZ = 0.75f;
  e->isLinkEffect = true;
  e->LinkEffectType = LinkEffectType::FromTo;
  e->LineWidth = 0.75f;
  e->LinkFromUseFrameCount = 7;
  // An effect inside an effect: the record type nests in itself, and the inner one has its own
  // serial, 1002 against 1001.
  e->TargetEffect = EffectNamed(1002, "fx/end");
  e->IsSceneCenter = true;
  return e;
}

// "launch_effect_default"
inline Ref<LaunchEffect> SampleDefaultEffect() {
  // Nothing but the serial is set, so this case pins the bytes of the constructor's defaults,
  // where SampleLinkEffect pins chosen values.
  auto e = New<LaunchEffect>();
  e->SerialNumber(1003);
  return e;
}

// The percentage is assigned even when the caller omits it, so BuffGrant(1104, 502) carries 100
// whatever the constructor of LaunchBuff sets.
inline Ref<LaunchBuff> BuffGrant(uint32_t sn, int32_t buffID, float percent = 100) {
  auto b = New<LaunchBuff>(buffID);
  b->SerialNumber(sn);
  b->LaunchPercent = percent;
  return b;
}

// "launch_buff"
inline Ref<LaunchBuff> SampleLaunchBuff() {
  return BuffGrant(1101, 501, 37.5f);
}

// "summon_unit"
inline Ref<SummonUnit> SampleSummonUnit() {
  auto s = New<SummonUnit>(2001);
  s->SerialNumber(1102);
  s->FromSkillID = 301;
  s->UnitLevel = 4;
  s->Count = 3;
  s->Effect = EffectNamed(1103, "fx/summon");
  s->IsAroundLauncher = true;
  s->IsAroundSpellLauncher = true;
  s->AroundRadio = 2.5f;
  s->RandomAround = false;
  s->StartAngle = 0.5f;
  s->Angle = 1.25f;
  s->UseLauncherDirection = false;
  s->IsTargetSelectFromLauncher = false;
  // Add works on a new SummonUnit because its constructor already supplies the list. The two
  // entries differ in serial, buff and percentage (100 and 12.5), so their order shows in the
  // bytes.
  s->BindBuffList->Add(BuffGrant(1104, 502));
  s->BindBuffList->Add(BuffGrant(1114, 504, 12.5f));
  return s;
}

// "summon_unit_no_list"
inline Ref<SummonUnit> SampleSummonUnitNoList() {
  auto s = New<SummonUnit>();
  s->SerialNumber(1105);
  // The list has to be cleared by hand, since construction leaves one in place. This covers a null
  // list, which is a different value from a list without entries.
  s->BindBuffList = nullptr;
  return s;
}

// "blink_move"
inline Ref<BlinkMove> SampleBlinkMove() {
  // No serial is set here, unlike in most of the neighbouring builders; the BeginEffect nested
  // below does get one.
  auto m = New<BlinkMove>();
  m->Distance = 7.5f;
  m->DirectionOffset = -0.5f;
  m->MType = BlinkMove::BlinkMoveType::MoveToTargetUnitHorizon;
  m->NoneTouchMap = true;
  m->NoneTouchObj = false;
  m->BeginEffect = EffectNamed(1106, "fx/b0");
  return m;
}

// "start_move"
inline Ref<StartMove> SampleStartMove() {
  auto m = New<StartMove>();
  m->SerialNumber(1107);
  m->SpeedSEC = 12.5f;
  m->SpeedAdd = 1.5f;
  m->SpeedAcc = 20;
  m->ZSpeedSEC = 3.25f;
  m->ZLimit = 4;
  // A negative value among positive ones, so the sign is covered as well.
  m->OverrideGravity = -9.5f;
  m->Direction = 0.25f;
  m->IsNoneTouch = true;
  m->RotateSpeedSEC = 6.5f;
  m->KeepTimeMS = 750;
  m->ArgsFactor = 0.75f;
  m->MoveToTarget = true;
  m->LimitToTargetDistance = 1.75f;
  return m;
}

// Item and percentage go through the constructor; count and range are assigned afterwards even at
// their defaults. Drop(1110, 802, 50) therefore gives a count of 1 and a range of 0.
inline Ref<DropItem> Drop(uint32_t sn, int32_t itemID, float percent, int32_t count = 1,
                          float range = 0) {
  auto d = New<DropItem>(itemID, percent);
  d->SerialNumber(sn);
  d->DropCount = count;
  d->DropPosRange = range;
  return d;
}

// "drop_item"
inline Ref<DropItem> SampleDropItem() {
  return Drop(1108, 801, 12.5f, 2, 3);
}

// "drop_item_list"
inline Ref<DropItemList> SampleDropItemList() {
  auto l = New<DropItemList>();
  l->SerialNumber(1109);
  // The first entry relies on the defaults of Drop and the second passes count 5 and range 1.5, so
  // the entries differ in more than their ids.
  l->DropItems->Add(Drop(1110, 802, 50));
  l->DropItems->Add(Drop(1111, 803, 25.5f, 5, 1.5f));
  return l;
}

// "use_item"
inline Ref<UseItem> SampleUseItem() {
  auto u = New<UseItem>(804);
  u->SerialNumber(1112);
  return u;
}

// "launch_trigger"
inline Ref<LaunchTrigger> SampleLaunchTrigger() {
  auto t = New<LaunchTrigger>(901);
  t->SerialNumber(1113);
  t->FromSkillID = 302;
  t->FromBuffID = 503;
  t->Active = false;
  return t;
}

// "inventory_item"
inline Ref<InventoryItem> SampleInventoryItem() {
  auto i = New<InventoryItem>();
  i->ItemTemplateID = 805;
  i->Count = 12;
  return i;
}

// ---- Skills ----

// "launch_skill"
inline Ref<LaunchSkill> SampleLaunchSkill() {
  auto l = New<LaunchSkill>(304);
  l->SerialNumber(1202);
  l->Priority = 9;
  l->AutoLaunch = false;
  return l;
}

// "energy_prop": the serial is all its binary form holds.
inline Ref<EnergyProp> SampleEnergyProp() {
  auto e = New<EnergyProp>();
  e->SerialNumber(1203);
  return e;
}

// "status_change"
inline Ref<UnitActionData::StatusChange> SampleStatusChange() {
  auto c = New<UnitActionData::StatusChange>();
  c->IsCancelable = true;
  c->IsNoneTouch = true;
  c->IsControlFaceable = true;
  return c;
}

// "attack_shape"
inline Ref<UnitActionData::AttackShape> SampleAttackShape() {
  auto a = New<UnitActionData::AttackShape>();
  a->AShape = UnitActionData::AttackShape::Shape::Circle;
  a->AttackRange = 5;
  a->AttackAngle = 0.5f;
  a->StripWide = 2;
  a->OffsetRadius = 0.25f;
  return a;
}

// "throw_target"
inline Ref<UnitActionData::ThrowTarget> SampleThrowTarget() {
  // No field is set: the case pins a record as its constructor leaves it.
  return New<UnitActionData::ThrowTarget>();
}

// The spell id is assigned as a field, while LaunchBuff and LaunchSkill get their ids through the
// constructor.
inline Ref<LaunchSpell> SpellLaunch(uint32_t sn, int32_t spellID) {
  auto l = New<LaunchSpell>();
  l->SerialNumber(sn);
  l->SpellID = spellID;
  return l;
}

inline Ref<AttackProp> AttackOf(uint32_t sn, int32_t attack) {
  auto a = New<AttackProp>();
  a->SerialNumber(sn);
  a->Attack = attack;
  return a;
}

// Sets the speed alone; a caller that needs more writes through the returned move, as
// SampleAttackProp does with KeepTimeMS.
inline Ref<StartMove> MoveAt(uint32_t sn, float speed) {
  auto m = New<StartMove>();
  m->SerialNumber(sn);
  m->SpeedSEC = speed;
  return m;
}

// "attack_prop"
inline Ref<AttackProp> SampleAttackProp() {
  auto a = AttackOf(1204, 150);
  a->MaskDamage = true;
  a->MaskKnockDown = true;
  a->MaskMustCritical = true;
  a->Weight = 3;
  a->KnockOutTimeMS = 800;
  a->DamageActionName = "hurt";
  a->IsDamageProtect = true;
  // The move must be assigned before the next line writes through it. MoveAt returns a new object,
  // so that write changes this attack's move and no other.
  a->HitMove = MoveAt(1205, 8);
  a->HitMove->KeepTimeMS = 300;
  a->HitMoveMType = AttackProp::HitMoveType::ToDamageSourceDirection;
  // A second AttackProp inside the first, with its own serial and an attack of 10 against 150, so
  // inner and outer values can't be confused.
  a->HitMoveBodyAttack = AttackOf(1206, 10);
  a->HitMoveBodyAttackSize = 1.5f;
  a->Effect = EffectNamed(1207, "fx/hurt");
  a->TargetEffects->Add(EffectNamed(1208, "fx/t1"));
  a->Buff = BuffGrant(1209, 505);
  a->Spell = SpellLaunch(1210, 3002);
  a->CrushPercent = 12.5f;
  a->CrushEffect = EffectNamed(1211, "fx/crush");
  a->StopFrameMS = 66;
  a->StopFrameAction = "freeze";
  return a;
}

// "unit_key_frame"
inline Ref<UnitActionData::KeyFrame> SampleUnitKeyFrame() {
  auto k = New<UnitActionData::KeyFrame>();
  k->FrameMS = 120;
  k->Spell = SpellLaunch(1212, 3003);
  k->Effects->Add(EffectNamed(1213, "fx/k"));
  k->Attack = AttackOf(1214, 20);
  k->SelfBuff = BuffGrant(1215, 506);
  k->Move = MoveAt(1216, 4);
  // The blink is created first because the next line dereferences it.
  k->Blink = New<BlinkMove>();
  k->Blink->Distance = 3;
  // Calls the builder of the "status_change" case, so a change made there also changes this frame
  // and the actions and skills that contain it.
  k->ChangeStatus = SampleStatusChange();
  return k;
}

// "unit_action"
inline Ref<UnitActionData> SampleUnitAction() {
  auto a = New<UnitActionData>();
  a->TotalTimeMS = 900;
  a->ActionName = "attack01";
  a->ActionEffectFileName = "trail01";
  a->IsCycAction = true;
  a->IsCancelableBySkill = true;
  a->IsNoneBlock = true;
  a->IsFaceToTarget = true;
  a->IsControlMoveable = true;
  a->OverrideAttackShape = SampleAttackShape();
  // One richly filled frame at 120 ms is followed by one at 450 ms that has nothing but its time
  // set. The list thus covers both forms, in ascending time.
  a->KeyFrames->Add(SampleUnitKeyFrame());
  auto second = New<UnitActionData::KeyFrame>();
  second->FrameMS = 450;
  a->KeyFrames->Add(second);
  // BodyHit needs its object before MaskDamage can be set through it on the next line.
  a->BodyHit = AttackOf(1217, 30);
  a->BodyHit->MaskDamage = true;
  a->BodyHitSize = 0.75f;
  a->BodyHitNextAction = true;
  a->IsChargeByBodyHit = true;
  a->ChargSpeedSEC = 15;
  a->ChargTimeMS = 200;
  a->IsMoveToTarget = true;
  a->MoveToTargetSpeedSEC = 12;
  a->MoveToTargetMinIntervalDistance = 1.5f;
  a->IsJumpToTarget = true;
  a->JumpToTargetHeightZ = 2.5f;
  a->BodyBlockOnAttackRange = true;
  return a;
}

// "skill_template": the fields its binary form carries.
inline Ref<SkillTemplate> SampleSkillTemplate() {
  auto s = New<SkillTemplate>(304);
  // Text outside ASCII: these two characters take six bytes in UTF-8, so a length counted in
  // characters differs from one counted in bytes. The file has to stay UTF-8 for the literal to
  // keep its bytes.
  s->Name = "火球";
  s->CoolDownMS = 1500;
  s->FirstCoolDown = true;
  s->FirstCoolDownPercent = 0.5f;
  // The queue holds a full action and then a short one with just a time and a name, so their order
  // is visible in the encoded form.
  s->ActionQueue->Add(SampleUnitAction());
  auto recover = New<UnitActionData>();
  recover->TotalTimeMS = 300;
  recover->ActionName = "recover";
  s->ActionQueue->Add(recover);
  s->IsCoolDownWithAction = true;
  s->IsCounter = true;
  s->ActionPriority = 2;
  s->ActionSpeedRate = 1.25f;
  s->BodyScale = 1.5f;
  s->IsSingleAction = true;
  s->SingleActionCoolDownMS = 800;
  s->AttackRange = 6.5f;
  s->AttackAngle = 0.75f;
  s->AttackMustBeInRange = false;
  s->AttackKeepRange = 2;
  s->IsDresserSkill = false;
  s->IsLaunchBody = false;
  s->ChantTimeMS = 250;
  s->ExpectTarget = SkillTemplate::CastTarget::AlliesIncludeSelf;
  s->IsSelectRange = true;
  s->SelectRangeType = SkillTemplate::SelectRange::Fan;
  s->SelectRangeSize = 3.5f;
  s->CostMP = 40;
  return s;
}

// ---- Spells ----

// "launch_spell"
inline Ref<LaunchSpell> SampleLaunchSpell() {
  // Starts from the helper that sets serial and spell id, then moves on to the fields the helper
  // leaves alone.
  auto l = SpellLaunch(1201, 3001);
  l->FromSkillID = 303;
  l->LaunchPercent = 80;
  l->LaunchBySkillLv = true;
  l->SpellLifeTimeMS = 4000;
  l->MaxAffectUnit = 3;
  l->PType = LaunchSpell::PosType::POS_TYPE_LAUNCHER_DIRECTION;
  l->Count = 4;
  l->Angle = 1.5f;
  l->StartAngle = -0.75f;
  l->LauncherDirectionRangeMin = 2;
  l->LauncherDirectionRangeMax = 6.5f;
  l->LauncherDirectionAngle = 0.25f;
  l->SenderUnit = LaunchSpell::LaunchSpllSenderUnit::DamagedUnit;
  l->FromUnitBody = false;
  l->LaunchSpellHeight = 1.25f;
  l->LaunchSpellRadius = 0.5f;
  l->ChainLevel = 2;
  l->IsAutoSeekingTarget = true;
  l->SeekingTargetRange = 12;
  // The enum belongs to SpellTemplate, not to LaunchSpell, so a change to its values affects both
  // records.
  l->SeekingTargetExpect = SpellTemplate::SeekingExpect::NearestIgnoreInChain;
  l->LifeBySender = true;
  return l;
}

// Gives a frame with nothing but its time set. BuffFrameAt is the counterpart for buffs, because
// the two KeyFrame classes are separate nested types.
inline Ref<SpellTemplate::KeyFrame> SpellFrameAt(int32_t ms) {
  auto k = New<SpellTemplate::KeyFrame>();
  k->FrameMS = ms;
  return k;
}

// "spell_key_frame"
inline Ref<SpellTemplate::KeyFrame> SampleSpellKeyFrame() {
  auto k = SpellFrameAt(200);
  k->Effects->Add(EffectNamed(1230, "fx/s1"));
  k->Spell = SpellLaunch(1231, 3004);
  k->Attack = AttackOf(1232, 5);
  // The constructor takes the id and the serial is set through the pointer afterwards, so these
  // two lines must keep their order.
  k->Summon = New<SummonUnit>(2002);
  k->Summon->SerialNumber(1233);
  return k;
}

// "spell_template": the fields its binary form carries.
inline Ref<SpellTemplate> SampleSpellTemplate() {
  using S = SpellTemplate;
  auto s = New<S>();
  // The id is assigned as a field because the object is created without arguments; SkillTemplate
  // and ItemTemplate receive theirs in the constructor.
  s->ID = 3001;
  s->Name = "Bolt";
  s->LifeTimeMS = 2500;
  s->BodyShape = S::Shape::StripRay;
  s->BodySize = 1.5f;
  s->FanAngle = 0.5f;
  s->RectWide = 2;
  s->Distance = 12;
  s->BodyHeight = 0.75f;
  s->MType = S::MotionType::SeekerMissile;
  s->StraightPenetrate = true;
  s->MSpeedSEC = 14;
  s->MSpeedAdd = 1;
  s->MSpeedAcc = 5;
  s->MSpeed_MAX = 50;
  // The lower limit is negative, so the limits run from -20 to 50 and the speed of 14 lies between
  // them.
  s->MSpeed_MIN = -20;
  s->TimeMSYoyoForward = 300;
  s->TimeMSYoyoWait = 100;
  s->MorePointLocusTimeMS = 250;
  s->MorePointLocusRadius = 2;
  s->AOEMType = S::AoeMotionType::Sine;
  s->RotateSpeedSEC = 3.5f;
  s->ParabolaHeight = 4;
  s->ParabolaMaxDistance = 8;
  s->SeekingRange = 9;
  s->SeekingCooldownMS = 400;
  s->SeekingTurningAngleSEC = 2.5f;
  s->SeekingExpectTarget = S::SeekingExpect::FarthestIgnoreInChain;
  s->IsBindingOrbit = true;
  s->OrbitDistance = 1.25f;
  s->IsBindingDirection = true;
  s->MaxAffectUnit = 6;
  s->HitOnExplosion = true;
  s->HitOnExplosionKeyFrame = SpellFrameAt(0);
  s->HitOnTargetExplosion = true;
  s->HitIntervalMS = 150;
  // A filled frame in this slot, against the bare one at 0 ms in HitOnExplosionKeyFrame, keeps the
  // two single-frame members distinguishable.
  s->HitIntervalKeyFrame = SampleSpellKeyFrame();
  s->FirstHitEnabled = false;
  s->KeyFrames->Add(SpellFrameAt(100));
  s->KeyFrames->Add(SpellFrameAt(300));
  s->FileName = "bolt.mdl";
  s->IsCycAnim = false;
  s->EffectLayer = LaunchEffectLayer::Layer_Top;
  s->OffsetZ = -0.5f;
  s->FileBodyScale = 1.75f;
  s->SameDirection = false;
  s->UseLaunchOffset = false;
  s->StartAngle = 0.25f;
  s->OffsettAngle = -0.25f;
  s->TargetEffects->Add(EffectNamed(1234, "fx/warn"));
  s->ExpectTarget = SkillTemplate::CastTarget::EveryOne;
  s->RemoveOnBindingUncontrollable = true;
  s->RemoveOnBindingSkillOver = true;
  s->StopBindingSkillOnRemoved = true;
  return s;
}

// ---- Every field away from its default (for the binary-form and clone
// tables); these have no golden bytes. ----

inline Ref<LaunchEffect> FullLinkEffect() {
  auto e = SampleLinkEffect();
  // SampleLinkEffect leaves this field and the three below it unset, so the golden case doesn't
  // exercise chosen values for them.
  e->CameraAnimation = "cam/shake";
  e->BindScreen = true;
  e->LinkTargetEffect = EffectNamed(1004, "fx/link");
  e->RealyOffsetZ = 3.5f;
  return e;
}

// Adds an amount of 25 and a percentage of 10 to the sample. Neither is part of the binary form,
// so a value read back from bytes can't equal this one.
inline Ref<EnergyProp> FullEnergyProp() {
  auto e = SampleEnergyProp();
  e->EnergyValue = 25;
  e->EnergyPercent = 10;
  return e;
}

// Adds fields that the golden sample leaves out, on top of those the binary form carries. A test
// that sends this value through bytes has to allow for differences in them.
inline Ref<SkillTemplate> FullSkillTemplate() {
  auto s = SampleSkillTemplate();
  s->IconName = "icon/fire";
  s->IsManuallyCancelable = true;
  s->CostHP = 12;
  s->EditorPath("skills/fire");
  return s;
}

inline Ref<SpellTemplate> FullSpellTemplate() {
  auto s = SampleSpellTemplate();
  s->ClientVisible = false;
  s->FileNameSpawn = "spawn.mdl";
  s->FileNameDestory = "boom.mdl";
  // The frame's time equals the LifeTimeMS of 2500 that the sample sets; change the two together
  // to keep them aligned.
  s->EndIntervalKeyFrame = SpellFrameAt(2500);
  s->EditorPath("spells/bolt");
  return s;
}

// ---- Buffs and items ----

// "buff_key_frame"
inline Ref<BuffTemplate::KeyFrame> SampleBuffKeyFrame() {
  auto k = New<BuffTemplate::KeyFrame>();
  k->FrameMS = 500;
  k->Effects->Add(EffectNamed(1301, "fx/b1"));
  k->Spell = SpellLaunch(1302, 3005);
  k->Attack = AttackOf(1303, 7);
  // The item is created with its id before the serial is written through the pointer.
  k->Item = New<UseItem>(806);
  k->Item->SerialNumber(1304);
  return k;
}

inline Ref<BuffTemplate::KeyFrame> BuffFrameAt(int32_t ms) {
  auto k = New<BuffTemplate::KeyFrame>();
  k->FrameMS = ms;
  return k;
}

// A helper in spite of its name: it takes arguments, so it isn't a case of the golden table.
// SampleLaunchSkill is the builder for that.
inline Ref<LaunchSkill> SampleSkill(uint32_t sn, int32_t skillID) {
  auto l = New<LaunchSkill>(skillID);
  l->SerialNumber(sn);
  return l;
}

// "buff_template"
inline Ref<BuffTemplate> SampleBuffTemplate() {
  auto b = New<BuffTemplate>();
  b->EditorPath("buffs/poison");
  b->ID = 501;
  b->Name = "中毒";
  b->IconName = "icon/poison";
  b->ClientVisible = false;
  b->LifeTimeMS = 6000;
  b->HitIntervalMS = 1000;
  b->FirstTimeEnable = false;
  b->HitKeyFrame = SampleBuffKeyFrame();
  // The timed frames lie at 0 and 3000 ms and the end frame at 6000 ms, which equals LifeTimeMS.
  // HitKeyFrame is the filled frame; these three carry a time alone.
  b->KeyFrames->Add(BuffFrameAt(0));
  b->KeyFrames->Add(BuffFrameAt(3000));
  b->EndKeyFrame = BuffFrameAt(6000);
  b->IsHarmful = true;
  b->IsCancelBySelf = true;
  b->IsDuplicating = true;
  b->IsRemoveOnSenderRemoved = true;
  b->LockStateAction = "stun";
  b->IsNoneBlock = true;
  b->IsInvisible = true;
  b->IsInvincible = true;
  b->IsSilent = true;
  b->MakeStun = true;
  b->IsLink = true;
  b->UnitTrigger = New<LaunchTrigger>(902);
  b->UnitTrigger->SerialNumber(1305);
  // Refers back to this buff by its own id, 501, set above.
  b->UnitTrigger->FromBuffID = 501;
  b->MakeAvatar = true;
  b->UnitFileName = "frog.mdl";
  b->UnitChangeSkills = true;
  // Takes a LaunchSkill record in spite of the ID in its name, whereas UnitKeepSkillsID below
  // takes plain numbers.
  b->UnitBaseSkillID = SampleSkill(1306, 305);
  b->UnitSkills->Add(SampleSkill(1307, 306));
  // This second entry must be in the list before the next line reaches it at index 1. Turning
  // AutoLaunch off there makes the two entries differ in a flag as well as in their ids.
  b->UnitSkills->Add(SampleSkill(1308, 307));
  (*b->UnitSkills)[1]->AutoLaunch = false;
  b->UnitKeepSkillsID->Add(301);
  b->UnitKeepSkillsID->Add(302);
  b->IsOverlay = true;
  b->MaxOverlay = 255;
  b->IsPassive = true;
  b->BindingEffectList->Add(EffectNamed(1309, "fx/aura"));
  b->OverlayBindingEffect->Add(EffectNamed(1310, "fx/l1"));
  b->OverlayBindingEffect->Add(EffectNamed(1311, "fx/l2"));
  b->ExclusiveCatgory = 4;
  b->ExclusivePriority = 2;
  // An array has its length fixed at creation, so its three slots are filled by index and not with
  // Add. The empty string sits in the middle, where dropping it would shift "bc" from index 2 to
  // index 1.
  b->Attributes = New<CommonLang::Array<Str>>(3);
  (*b->Attributes)[0] = "a";
  (*b->Attributes)[1] = Str::Empty();
  (*b->Attributes)[2] = "bc";
  return b;
}

// "buff_template_no_attributes"
inline Ref<BuffTemplate> SampleBuffNoAttributes() {
  auto b = New<BuffTemplate>();
  b->ID = 502;
  // Attributes stays as constructed, and this list is set to null, so the case covers a missing
  // list of numbers too.
  b->UnitKeepSkillsID = nullptr;
  return b;
}

// "buff_template_empty_attributes"
inline Ref<BuffTemplate> SampleBuffEmptyAttributes() {
  auto b = New<BuffTemplate>();
  b->ID = 503;
  // An array of length 0 is an object without elements, distinct from the untouched member in
  // SampleBuffNoAttributes and from the three entries in SampleBuffTemplate.
  b->Attributes = New<CommonLang::Array<Str>>(0);
  return b;
}

// "item_template": the fields its binary form carries.
inline Ref<ItemTemplate> SampleItemTemplate() {
  auto i = New<ItemTemplate>(806);
  i->EditorPath("items/potion");
  i->Name = "药水";
  i->IconName = "icon/potion";
  i->UseCoolDownTimeMS = 1500;
  i->Pickable = true;
  i->PickTimeMS = 1200;
  i->RemoveOnFinishPick = false;
  i->GotCoolDownTimeMS = 250;
  i->DropForAll = true;
  i->PlayerOnly = false;
  i->GotOnUse = false;
  i->DropMoneyMin = 5;
  i->DropMoneyMax = 50;
  i->GotEffect = EffectNamed(1320, "fx/got");
  i->GotEffectSelf = EffectNamed(1321, "fx/gotself");
  i->DropEffect = EffectNamed(1322, "fx/drop");
  i->FileName = "potion.mdl";
  i->BodySize = 0.75f;
  i->ClientVisible = false;
  i->LifeTimeMS = 20000;
  i->UseEffect = EffectNamed(1323, "fx/use");
  i->UseSpell = SpellLaunch(1324, 3006);
  i->UseSummon = New<SummonUnit>(2003);
  i->UseSummon->SerialNumber(1325);
  i->UseBuffs->Add(BuffGrant(1326, 507));
  // The percentage of 50 differs from the 100 that BuffGrant gives the entry in UseBuffs, so the
  // two lists can't trade places unnoticed.
  i->EquipBuffs->Add(BuffGrant(1327, 508, 50));
  i->MaxStackCount = 20;
  i->HoldingLimit = 3;
  i->IsInventoryUseable = false;
  i->IsDuplicateInventory = false;
  i->SyncToServer = true;
  i->UseInProgressTimeMS = 700;
  return i;
}

// Sets the amount and leaves EnergyPercent as constructed; FullEnergyProp is the builder that sets
// both.
inline Ref<EnergyProp> EnergyOf(uint32_t sn, int32_t value) {
  auto e = New<EnergyProp>();
  e->SerialNumber(sn);
  e->EnergyValue = value;
  return e;
}

// The golden frame leaves Energy unset; here it is added for tests that look at the member itself.
inline Ref<BuffTemplate::KeyFrame> FullBuffKeyFrame() {
  auto k = SampleBuffKeyFrame();
  k->Energy = EnergyOf(1340, 15);
  return k;
}

// Energy changes on every key frame; the binary form and the copy lose them.
inline Ref<BuffTemplate> FullBuffTemplate() {
  auto b = SampleBuffTemplate();
  // Writes into frames that SampleBuffTemplate has already built, so the sample must keep its hit
  // frame, its end frame and at least two timed frames. The values 5, 6 and 7 tell the places
  // apart.
  b->HitKeyFrame->Energy = EnergyOf(1341, 5);
  (*b->KeyFrames)[1]->Energy = EnergyOf(1342, 6);
  b->EndKeyFrame->Energy = EnergyOf(1343, 7);
  return b;
}

// Sets two flags that SampleItemTemplate leaves out because it keeps to the fields of the binary
// form.
inline Ref<ItemTemplate> FullItemTemplate() {
  auto i = SampleItemTemplate();
  i->BuyCostMoney = true;
  i->SellGotMoney = true;
  return i;
}

}  // namespace CommonAI::Zone::testing
