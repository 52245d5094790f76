#pragma once

// The sample values of the golden-byte cases: each builder sets the same
// fields to the same values as the case of that name in
// testdata/gen/zone_records.py.

#include "base/lang/object.h"
#include "zone/data/launch_effect.h"
#include "zone/data/template_records.h"

namespace CommonAI::Zone::testing {

using CommonLang::New;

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
  e->TargetEffect = EffectNamed(1002, "fx/end");
  e->IsSceneCenter = true;
  return e;
}

// "launch_effect_default"
inline Ref<LaunchEffect> SampleDefaultEffect() {
  auto e = New<LaunchEffect>();
  e->SerialNumber(1003);
  return e;
}

inline Ref<LaunchBuff> BuffGrant(uint32_t sn, int32_t buffID, float percent = 100) {
  auto b = New<LaunchBuff>(buffID);
  b->SerialNumber(sn);
  b->LaunchPercent = percent;
  return b;
}

// "launch_buff"
inline Ref<LaunchBuff> SampleLaunchBuff() { return BuffGrant(1101, 501, 37.5f); }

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
  s->BindBuffList->Add(BuffGrant(1104, 502));
  s->BindBuffList->Add(BuffGrant(1114, 504, 12.5f));
  return s;
}

// "summon_unit_no_list"
inline Ref<SummonUnit> SampleSummonUnitNoList() {
  auto s = New<SummonUnit>();
  s->SerialNumber(1105);
  s->BindBuffList = nullptr;
  return s;
}

// "blink_move"
inline Ref<BlinkMove> SampleBlinkMove() {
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

inline Ref<DropItem> Drop(uint32_t sn, int32_t itemID, float percent, int32_t count = 1, float range = 0) {
  auto d = New<DropItem>(itemID, percent);
  d->SerialNumber(sn);
  d->DropCount = count;
  d->DropPosRange = range;
  return d;
}

// "drop_item"
inline Ref<DropItem> SampleDropItem() { return Drop(1108, 801, 12.5f, 2, 3); }

// "drop_item_list"
inline Ref<DropItemList> SampleDropItemList() {
  auto l = New<DropItemList>();
  l->SerialNumber(1109);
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

}  // namespace CommonAI::Zone::testing
