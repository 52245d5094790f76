/*
 * Inline factories that return filled-in records for tests, the larger ones composed from the
 * smaller: the unit trigger takes two of the trigger events, the event template takes both event
 * scripts, and the full unit starts from the plain one. Each call makes its top record anew, so a
 * caller may change what it gets without touching the next sample. The serialized values, and the
 * order in which items are added to a list, must agree with the stored bytes, so a change here
 * needs the same change in the generator and the hex file.
 */
#pragma once

// The values of the golden cases in testdata/zone/units/units.hex, built
// field by field as testdata/gen/zone_units.py gives them, and the golden
// lookup.

#include <string_view>
#include <vector>

#include "base/lang/object.h"
#include "base/tests/support/golden_bytes.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/template_records.h"
#include "zone/data/trigger_events.h"
#include "zone/data/unit_event.h"
#include "zone/data/unit_event_template.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/tests/record_samples.h"

namespace CommonAI::Zone::testing {

using CommonLang::New;
using CommonLang::Formula::NumericComparisonOP;

// Sample and stored bytes are paired by nothing but the name the caller passes, so a case renamed
// in the hex file has to be renamed at its callers too.
inline std::vector<uint8_t> UnitGolden(std::string_view name) {
  return CommonLang::testing::GoldenIn("zone/units/units.hex", name);
}

// ---- Trigger events ----

inline Ref<OnDamageHpChanged> SampleHpChanged() {
  auto e = New<OnDamageHpChanged>();
  e->OP = NumericComparisonOP::GREATER_THAN;
  e->ExpectHP = 500;
  return e;
}

inline Ref<OnDamageHpPctChanged> SampleHpPctChanged() {
  auto e = New<OnDamageHpPctChanged>();
  e->OP = NumericComparisonOP::LESS_THAN_OR_EQUAL;
  // The fractions in these samples (25.5, 30.5, 1.25, 0.75 and so on) are sums of powers of two,
  // which a float holds exactly, so no rounding can creep into a byte comparison.
  e->ExpectHP_Pct = 25.5f;
  return e;
}

inline Ref<OnDamageTrigger> SampleDamage() {
  auto e = New<OnDamageTrigger>();
  e->Percent = 30.5f;
  return e;
}

inline Ref<OnAttackTrigger> SampleAttack() {
  auto e = New<OnAttackTrigger>();
  e->Percent = 30;
  e->AType = AttackType::SkillAttack;
  return e;
}

inline Ref<OnMPChangedTrigger> SampleMpChanged() {
  auto e = New<OnMPChangedTrigger>();
  e->OP = NumericComparisonOP::EQUAL;
  e->ExpectMP = 40;
  return e;
}

inline Ref<OnUnitHasBuffTrigger> SampleHasBuff() {
  auto e = New<OnUnitHasBuffTrigger>();
  e->BuffTemplateID = 4001;
  return e;
}

inline Ref<OnUnitLaunchSkillTrigger> SampleLaunchSkillCount() {
  auto e = New<OnUnitLaunchSkillTrigger>();
  e->OP = NumericComparisonOP::GREATER_THAN_OR_EQUAL;
  e->SkillTemplateID = 2001;
  e->ExpectCount = 3;
  return e;
}

// ---- Unit trigger template ----

inline Ref<UnitTriggerTemplate> SampleUnitTrigger() {
  auto t = New<UnitTriggerTemplate>();
  t->EditorPath(Str("triggers/901"));
  t->ID = 901;
  t->Name = Str("狂怒");
  t->CoolDownTimeMS = 2500;
  t->Triggers->Add(SampleHpPctChanged());
  t->Triggers->Add(SampleAttack());
  // The first arguments of the four parts run from 2101 to 2104 without a repeat, so each part can
  // be told from the others in the result.
  auto skill = SampleSkill(2101, 2002);
  skill->Priority = 7;
  skill->AutoLaunch = false;
  t->DoSkill = skill;
  t->DoBuff = BuffGrant(2102, 4002, 50);
  auto spell = SpellLaunch(2103, 3002);
  spell->FromSkillID = 2002;
  spell->PType = LaunchSpell::PosType::POS_TYPE_FAN;
  spell->Count = 3;
  spell->Angle = 1.5f;
  spell->SenderUnit = LaunchSpell::LaunchSpllSenderUnit::Launcher;
  spell->SeekingTargetExpect = SpellTemplate::SeekingExpect::NearestIgnoreInChain;
  spell->LifeBySender = true;
  t->DoSpell = spell;
  t->DoEffect = EffectNamed(2104, "fx/rage");
  // Not part of the binary form.
  t->CanLanuchCount = 3;
  t->TriggerCondition = CommonLang::Formula::TriggerCondition::OR;
  return t;
}

// ---- Unit event scripts ----

inline Ref<UnitEvent> SampleEventNoneParts() {
  auto e = New<UnitEvent>();
  e->Name = Str("开场");
  e->Active = false;
  e->Comment = Str("first <hit>");
  e->SavePath = Str("boss/phase1");
  e->DelayTimeMS = 1500;
  // The four parts are set to null explicitly because a new event already has part objects;
  // SampleEventEmptyParts covers the other case, in which the parts exist but hold nothing. A
  // reader must keep the two apart.
  e->LocalVars = nullptr;
  e->Triggers = nullptr;
  e->Conditions = nullptr;
  e->Actions = nullptr;
  return e;
}

inline Ref<UnitEvent> SampleEventEmptyParts() {
  auto e = New<UnitEvent>();
  e->Name = Str("idle");
  e->SavePath = Str("");
  // Clears the lists inside the parts and leaves the part objects in place. LocalVars is not
  // touched and stays as the constructor made it.
  e->Triggers->Datas->Clear();
  e->Conditions->Datas->Clear();
  e->Actions->Datas->Clear();
  return e;
}

inline Ref<UnitEventTemplate> SampleEventTemplate() {
  auto t = New<UnitEventTemplate>();
  t->EditorPath(Str("events/601"));
  t->ID = 601;
  t->Name = Str("首领");
  // The event without parts goes in first and the one with empty parts second.
  t->Events->Add(SampleEventNoneParts());
  t->Events->Add(SampleEventEmptyParts());
  return t;
}

// ---- Unit template ----

// Every field of the binary form away from its default.
inline Ref<UnitInfo> SampleUnitInfo() {
  auto u = New<UnitInfo>();
  u->UType = UnitInfo::UnitType::TYPE_SUMMON;
  u->IsKillByLauncherDead = true;
  u->ID = 1201;
  u->Name = Str("火焰元素");
  u->IsElite = true;
  u->SummonIsRealyUnit = true;
  u->FileName = Str("units/fire");
  u->BigSkillBg = Str("bg/fire");
  u->SpawnEffect = EffectNamed(3101, "fx/spawn");
  u->DeadEffect = EffectNamed(3102, "fx/dead");
  // Set through the field after the assignment; the effect is held by reference, so this changes
  // the object that was just stored.
  u->DeadEffect->LaunchEffectTarget = LaunchEffectTarget::Scene;
  u->DamageEffect = EffectNamed(3105, "fx/hurt");
  u->DamageEffect->EffectTimeMS = 300;
  u->BodyScale = 1.25f;
  u->BodyHeight = 2.5f;
  u->BodySize = 0.75f;
  u->BodyHitSize = 0.5f;
  u->GuardRange = 8;
  u->MoveSpeedSEC = 3.5f;
  u->IsMoveable = false;
  u->IsCanBeTarget = false;
  u->BaseSkillID = SampleSkill(3106, 2001);
  // The two skills differ from each other in more than their IDs: one changes Priority, the other
  // AutoLaunch, so swapped entries show.
  auto s2 = SampleSkill(3107, 2002);
  s2->Priority = 2;
  auto s3 = SampleSkill(3108, 2003);
  s3->AutoLaunch = false;
  u->Skills->Add(s2);
  u->Skills->Add(s3);
  u->LaunchSpellHeight = 1.5f;
  u->LaunchSpellRadius = 0.25f;
  auto dead = SpellLaunch(3109, 3003);
  dead->LaunchPercent = 75;
  dead->PType = LaunchSpell::PosType::POS_TYPE_IMMOVABILITY;
  u->DeadLaunchSpell = dead;
  u->LifeTimeMS = 20000;
  return u;
}

// SampleUnitInfo with every field outside the binary form away from its
// default as well.
inline Ref<UnitInfo> SampleFullUnitInfo() {
  auto u = SampleUnitInfo();
  u->EditorPath(Str("units/1201"));
  u->RemovedEffect = EffectNamed(3103, "fx/removed");
  u->CrushEffect = EffectNamed(3104, "fx/crush");
  u->GuardRangeLimit = 20;
  u->GuardRangeGroup = 6;
  u->RecoveryIntervalMS = 500;
  u->HealthRecoveryPoint = 3;
  u->ManaRecoveryPoint = 4;
  u->Weight = 9;
  u->IsTurnable = false;
  u->TurnSpeedSEC = 3.25f;
  u->DamageTimeMS = 250;
  // 901 is the ID that SampleUnitTrigger gives its template, so the two samples fit together.
  auto trigger = New<LaunchTrigger>(901);
  trigger->SerialNumber(3110);
  trigger->FromSkillID = 2002;
  u->Triggers->Add(trigger);
  u->HealthPoint = 640;
  u->ManaPoint = 80;
  u->StaminaPoint = 70;
  u->GenExp = 55;
  auto drops = New<DropItemList>();
  drops->SerialNumber(3111);
  drops->DropItems->Add(Drop(3112, 801, 12.5f));
  u->DropItemsSet->Add(drops);
  u->DropMoney = 15;
  u->InventorySize = 4;
  auto item = New<InventoryItem>();
  item->ItemTemplateID = 805;
  item->Count = 2;
  u->InventoryList->Add(item);
  u->SpawnTimeMS = 900;
  u->DeadTimeMS = 1000;
  u->RebirthTimeMS = 30000;
  u->UserTag = Str("boss");
  u->IsDynamic = true;
  // 601 is the ID of SampleEventTemplate; the second entry makes the order of the list visible.
  u->Events->Add(601);
  u->Events->Add(602);
  auto attributes = New<Array<Str>>(2);
  (*attributes)[0] = Str("hp = 10");
  (*attributes)[1] = Str("火");
  u->Attributes = attributes;
  return u;
}

}  // namespace CommonAI::Zone::testing
