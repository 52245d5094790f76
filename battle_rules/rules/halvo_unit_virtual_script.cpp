// The virtual unit's services for skill and buff scripts: spell launches
// in their patterns, listeners, unit lists, the battle's seeded draws,
// raw events and word reports.

#include <cstdlib>

#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_lua_event.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/scenes/word_reports.h"
#include "zone/data/launch_spell.h"
#include "zone/instance/instance_zone.h"

namespace HalvoCommon {

namespace {

using CommonAI::Zone::LaunchSpell;
using CommonLang::New;
using CommonLang::Ref;
using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
using PosType = LaunchSpell::PosType;
using Vector2 = CommonLang::Vector::Vector2;

// Fills the fields shared by the launches that carry a source skill and a count; the caller then
// adds what its pattern needs before Launch. The formation and centre launches bypass it and set
// only SpellID, so their other fields keep LaunchSpell's defaults.
Ref<LaunchSpell> Record(int32_t spellID, int32_t fromSkillID, int32_t count, PosType type) {
  auto ls = New<LaunchSpell>();
  ls->SpellID = spellID;
  ls->FromSkillID = fromSkillID;
  ls->Count = count;
  ls->PType = type;
  return ls;
}

// Every spell service below ends here, with this unit as the launcher. targetPos stays null except
// for launches aimed at a fixed scene point.
void Launch(HalvoUnit& unit, const Ref<LaunchSpell>& ls, float x, float y, uint32_t targetID,
            const Ref<Vector2>& targetPos = nullptr) {
  unit.Parent().unitLaunchSpell(unit, ls, x, y, targetID, targetPos);
}

}  // namespace

// The target only lends its coordinates: its id is not passed on (the launch gets 0), and the
// caller's select travels with the record unchanged.
void HalvoUnitVirtual::AddSpellByTarget(int32_t spellID, const SelectProp& select,
                                        int32_t fromSkillID, HalvoUnitVirtual* target,
                                        int32_t count) {
  if (Unit == nullptr || target == nullptr || target->Unit == nullptr) return;
  auto ls = Record(spellID, fromSkillID, count, PosType::POS_TYPE_TARGET_SELECT);
  ls->TargetProperties = select;
  Launch(*Unit, ls, target->Unit->X(), target->Unit->Y(), 0);
}

// Builds the selection itself instead of taking one from the script, so the spell is tied to
// exactly this target by its object id.
void HalvoUnitVirtual::AddSpellToTarget(int32_t spellID, int32_t fromSkillID,
                                        HalvoUnitVirtual* target, int32_t count) {
  if (Unit == nullptr || target == nullptr || target->Unit == nullptr) return;
  auto select = New<HalvoTargetSelectProp>();
  // The self test must come first, or a unit aiming at itself would be judged by the hate system.
  // Without a hate system any other target counts as Alias.
  if (target == this)
    select->TarCamp = CastTarget::Self;
  else if (Unit->HateSystem != nullptr && Unit->HateSystem->IsEnemy(*target->Unit))
    select->TarCamp = CastTarget::Enemy;
  else
    select->TarCamp = CastTarget::Alias;
  select->TarType = TargetType::BindUnit;
  select->BindUnitId = target->Unit->ID();
  auto ls = Record(spellID, fromSkillID, count, PosType::POS_TYPE_TARGET_SELECT);
  ls->TargetProperties = select;
  Launch(*Unit, ls, target->Unit->X(), target->Unit->Y(), 0);
}

// The launch position is x and y as given; the unit's own position plays no part.
void HalvoUnitVirtual::AddSpellByPos(int32_t spellID, const SelectProp& select, int32_t fromSkillID,
                                     float x, float y, int32_t count) {
  if (Unit == nullptr) return;
  auto ls = Record(spellID, fromSkillID, count, PosType::POS_TYPE_TARGET_SELECT);
  ls->TargetProperties = select;
  Launch(*Unit, ls, x, y, 0);
}

void HalvoUnitVirtual::AddSpell(int32_t spellID, const SelectProp& select, int32_t fromSkillID,
                                int32_t count, bool fromBody, float launchHeight,
                                float launchRadius, int32_t maxAffectUnit, int32_t lifeTimeMS,
                                bool lifeBySender) {
  // A null select ends the call here because the target choice below reads it at once.
  if (Unit == nullptr || select == nullptr) return;
  uint32_t targetID = 0;
  // Three ways to a target id: a bound unit's id is taken as it stands, without a lookup; a scene
  // position keeps 0; otherwise the hate system picks a unit by select. With BindUnitId 7,
  // targetID is 7 and GetTarget is not called.
  if (select->IsBindUnit()) {
    targetID = select->BindUnitId;
  } else if (!select->IsScenePos()) {
    Ref<InstanceUnit> target;
    if (Unit->HateSystem != nullptr)
      target = Unit->HateSystem->GetTarget(select.get(), CommonAI::Zone::ModeSelectTargetEnum::ModeSpell);
    // Also reached when the unit has no hate system. Nothing is launched then, and the logged
    // error is the only trace.
    if (target == nullptr) {
      // Names AddCenterSpell: kept for result parity.
      DebugLog::ErrorFormat("{0} AddCenterSpell {1}, {2}, {3}", DesName(), spellID, select->TarCamp,
                            select->TarType);
      return;
    }
    targetID = target->ID();
  }
  auto ls = Record(spellID, fromSkillID, count, PosType::POS_TYPE_TARGET_SELECT);
  ls->TargetProperties = select;
  ls->FromUnitBody = fromBody;
  ls->LaunchSpellHeight = launchHeight;
  ls->LaunchSpellRadius = launchRadius;
  ls->SpellLifeTimeMS = lifeTimeMS;
  ls->MaxAffectUnit = maxAffectUnit;
  ls->LifeBySender = lifeBySender;
  Launch(*Unit, ls, Unit->X(), Unit->Y(), targetID);
}

// Launches from the unit's own position with its own id as the target, so no selection is needed
// and TargetProperties is left unset.
void HalvoUnitVirtual::AddImmovabilitySpell(int32_t spellID, int32_t fromSkillID, int32_t count,
                                            int32_t lifeTimeMS) {
  if (Unit == nullptr) return;
  auto ls = Record(spellID, fromSkillID, count, PosType::POS_TYPE_IMMOVABILITY);
  ls->SpellLifeTimeMS = lifeTimeMS;
  Launch(*Unit, ls, Unit->X(), Unit->Y(), Unit->ID());
}

// Like the immovability launch, it is centred on the unit itself and carries no selection. Both
// angles are copied as given, with no conversion of units.
void HalvoUnitVirtual::AddFanSpell(int32_t spellID, int32_t skillID, int32_t count, float angle,
                                   float startAngle, float launchHeight, float launchRadius,
                                   bool fromBody, bool lifeBySender) {
  if (Unit == nullptr) return;
  auto ls = Record(spellID, skillID, count, PosType::POS_TYPE_FAN);
  ls->Angle = angle;
  ls->StartAngle = startAngle;
  ls->LaunchSpellHeight = launchHeight;
  ls->LaunchSpellRadius = launchRadius;
  ls->FromUnitBody = fromBody;
  ls->LifeBySender = lifeBySender;
  Launch(*Unit, ls, Unit->X(), Unit->Y(), Unit->ID());
}

void HalvoUnitVirtual::AddFormatSpell(int32_t spellID, int32_t pos) {
  // Valid positions are 1 to 11 and -1 to -11. Zero has no sign to tell a side by, and would turn
  // into index -1 below.
  if (Unit == nullptr || pos == 0 || pos > 11 || pos < -11) return;
  HalvoBaseScene* scene = HalvoScene();
  if (scene == nullptr) return;
  // Positive addresses the home station, negative the visiting one; the
  // flip makes positive mean the unit's own side.
  const int32_t p = Unit->Force() != 0 ? -pos : pos;
  // For a unit with Force 0, pos 3 gives p = 3 and side 0; for a unit of another force it gives p
  // = -3 and side 1. The index is 2 both times, since positions count from 1 and the formation's
  // from 0.
  const uint8_t side = p > 0 ? 0 : 1;
  auto ls = New<LaunchSpell>();
  ls->SpellID = spellID;
  Launch(*Unit, ls, Unit->X(), Unit->Y(), 0,
         scene->GetFormationPositionByForce(side, std::abs(p) - 1));
}

// Needs a scene with a border, as the centre point is read from it; lacking either, the call does
// nothing.
void HalvoUnitVirtual::AddCenterSpell(int32_t spellID) {
  if (Unit == nullptr) return;
  HalvoBaseScene* scene = HalvoScene();
  SceneBorder* border = scene != nullptr ? scene->GetSceneBorder() : nullptr;
  if (border == nullptr) return;
  auto ls = New<LaunchSpell>();
  ls->SpellID = spellID;
  Launch(*Unit, ls, Unit->X(), Unit->Y(), 0, border->sceneCenterPos);
}

// Does nothing when the unit lacks the skill. Each successful call appends a new entry, so
// registering the same function twice leaves two in the list.
void HalvoUnitVirtual::AddListener(ZidLuaSkillEventType type, int32_t skillID,
                                   const CommonLang::Str& funcName) {
  if (Unit == nullptr) return;
  HalvoSkill* skill = Unit->GetSkill(skillID);
  if (skill == nullptr) return;
  auto e = New<HalvoLuaEvent>();
  e->Init(this, skill, type, funcName);
  luaSkillEventList.push_back(e);
}

// Without a unit or hate system the answer is a new empty list, not null, so a caller can loop
// over it unchecked. The two queries below do the same.
Ref<HalvoUnitVirtual::UnitList> HalvoUnitVirtual::GetAllinceUnits() {
  if (Unit == nullptr || Unit->HateSystem == nullptr) return New<UnitList>();
  return Unit->HateSystem->GetAlliesExcludeSelf();
}

Ref<HalvoUnitVirtual::UnitList> HalvoUnitVirtual::GetOurUnits() {
  if (Unit == nullptr || Unit->HateSystem == nullptr) return New<UnitList>();
  return Unit->HateSystem->GetAlliesIncludeSelf();
}

Ref<HalvoUnitVirtual::UnitList> HalvoUnitVirtual::GetEnemyUnits() {
  if (Unit == nullptr || Unit->HateSystem == nullptr) return New<UnitList>();
  return Unit->HateSystem->GetAllEnemys();
}

// Level 0 stands for no unit; otherwise the unit answers, here by attack source and below by skill
// id.
int32_t HalvoUnitVirtual::GetSkillLevel(const AttackSource& source) const {
  return Unit != nullptr ? Unit->GetSkillLevel(source) : 0;
}

int32_t HalvoUnitVirtual::GetSkillLevel(int32_t skillID) const {
  return Unit != nullptr ? Unit->GetSkillLevel(skillID) : 0;
}

// Without a scene the answer is false whatever the chance, so even 100 fails.
bool HalvoUnitVirtual::RandomRange(int32_t percent) {
  HalvoBaseScene* scene = HalvoScene();
  return scene != nullptr && scene->RandomRange(percent);
}

// Without a scene the result is 0, even for a range such as 5 to 9 that does not contain it.
int32_t HalvoUnitVirtual::RandomNextInt(int32_t min, int32_t max) {
  HalvoBaseScene* scene = HalvoScene();
  return scene != nullptr ? scene->RandomNextInt(min, max) : 0;
}

// Asks the unit's zone directly, so unlike the draws above it does not depend on HalvoScene.
HalvoUnitVirtual::InstanceUnit* HalvoUnitVirtual::getUnit(uint32_t id) const {
  return Unit != nullptr ? Unit->Parent().getUnit(id) : nullptr;
}

// Hands the event over without asking CloseQueueEvent, which the two senders below do first.
void HalvoUnitVirtual::SendEvent(const Ref<CommonAI::Zone::ObjectEvent>& evt) {
  if (Unit != nullptr && evt != nullptr) Unit->queueEvent(evt);
}

void HalvoUnitVirtual::SendConSkill(bool canLaunch) {
  // Tested before the event is created, so a zone with its event queue closed costs no allocation.
  if (Unit == nullptr || Unit->Parent().CloseQueueEvent()) return;
  Unit->queueEvent(New<HalvoConSkillEvent>(Unit->ID(), canLaunch));
}

void HalvoUnitVirtual::SendWordReportEvent(const Ref<WordReport>& report) {
  if (Unit == nullptr || Unit->Parent().CloseQueueEvent()) return;
  Unit->queueEvent(New<HalvoWordReportEvent>(Unit->ID(), report));
}

// Stores the report in the unit's report data instead of queueing an event, so a closed event
// queue does not stop it. Without report data the report is dropped.
void HalvoUnitVirtual::StatisticWordReport(const Ref<WordReport>& report) {
  if (Unit == nullptr) return;
  const Ref<HalvoUnitReport>& data = Unit->ReportData();
  if (data == nullptr) return;
  // The list is created with the first report, so a null WordReportList means none was stored
  // through here.
  if (data->WordReportList == nullptr) data->WordReportList = New<CommonLang::List<Ref<WordReport>>>();
  data->WordReportList->Add(report);
}

}  // namespace HalvoCommon
