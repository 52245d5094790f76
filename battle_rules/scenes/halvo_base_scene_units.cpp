// The scene's units: neutral units, the counting of living, dead and
// killed units with the battle flow's handlers, unit lookup, pausing,
// the big-skill feature queue and the battle-over result.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/lang/numeric.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/type_case_cache.h"
#include "zone/units/instance_unit.h"

namespace HalvoCommon {

using CommonAI::Zone::Instance::InstanceSpell;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::WrapAdd;
using CommonLang::Vector::Vector2;

namespace {

// Pets, triggers and summons that are no real units count as dead and
// kills, but never as living units of their side.
bool IsCountedAlive(const HalvoUnit& unit) {
  if (unit.IsPetOrTrigger()) return false;
  return !unit.IsSummonUnit() || unit.Info()->SummonIsRealyUnit;
}

}  // namespace

// Force 2 makes the unit neutral, and it joins at level 1. A missing template manager, an unknown
// template id or a unit that AddUnit does not give back leaves the scene as it was. The list is
// made here on first need, so code that reads it must expect null.
void HalvoBaseScene::AddNeutralityUnit(int32_t unitTemplateId, float posX, float posY) {
  if (Templates() == nullptr) return;
  const Ref<CommonAI::Zone::UnitInfo> info = Templates()->getUnit(unitTemplateId);
  if (info == nullptr) return;
  InstanceUnit* unit = AddUnit(info, info->Name, 2, 1, posX, posY, 0, nullptr, nullptr);
  if (unit == nullptr) return;
  if (allNeutralityUnits == nullptr)
    allNeutralityUnits = New<CommonLang::List<Ref<InstanceUnit>>>();
  allNeutralityUnits->Add(CommonLang::RefOf(unit));
}

// Neutral units and those IsCountedAlive refuses are left out of all counts here. Otherwise hit
// points decide: a unit with 1 or more joins its side's living, one with 0 goes through CountDeath
// and never touches unitAliveCount. A home unit joining with 0 therefore adds one home death and
// one visiting kill.
void HalvoBaseScene::AddAliveUnit(HalvoUnit& unit) {
  if (unit.Force() == 2 || !IsCountedAlive(unit)) return;
  BattleArmy& home = ArmyOf(0);
  BattleArmy& visit = ArmyOf(1);
  const bool isHome = unit.Force() == 0;
  if (unit.CurrentHP() >= 1) {
    BattleArmy& army = isHome ? home : visit;
    army.unitAliveCount = WrapAdd(army.unitAliveCount, 1);
    CallHandler(isHome ? OnHomeArmyAliveCountChange : OnVisitArmyAliveCountChange, army.unitAliveCount);
    // Only the visiting side's arrivals reach the scene buffs.
    if (!isHome) SceneBuffOnAddAliveUnit(unit);
    return;
  }
  // Joined dead: counted as killed on arrival.
  CountDeath(isHome);
}

// One death moves two counters, the dead of one side and the kills of the other. Both are updated
// before a handler runs, so a handler that reads the armies sees them in step. With 2 home dead
// and 5 visiting kills, a home death reports 3 and then 6. In both branches the home side's
// handler is called before the visiting side's.
void HalvoBaseScene::CountDeath(bool isHome) {
  BattleArmy& home = ArmyOf(0);
  BattleArmy& visit = ArmyOf(1);
  if (isHome) {
    home.unitDeadCount = WrapAdd(home.unitDeadCount, 1);
    visit.totalKillCount = WrapAdd(visit.totalKillCount, 1);
    CallHandler(OnHomeArmyDeadUnit, home.unitDeadCount);
    CallHandler(OnVisitArmyKillUnit, visit.totalKillCount);
  } else {
    visit.unitDeadCount = WrapAdd(visit.unitDeadCount, 1);
    home.totalKillCount = WrapAdd(home.totalKillCount, 1);
    CallHandler(OnHomeArmyKillUnit, home.totalKillCount);
    CallHandler(OnVisitArmyDeadUnit, visit.unitDeadCount);
  }
}

void HalvoBaseScene::AddDeadUnit(HalvoUnit& unit) {
  BattleArmy& home = ArmyOf(0);
  BattleArmy& visit = ArmyOf(1);
  // Every side but home counts as visiting here, neutral units included:
  // kept for result parity.
  const bool isHome = unit.Force() == 0;
  CountDeath(isHome);
  // Pets, triggers and summons that are no real units stop here. They were never added to
  // unitAliveCount, so taking them off would end the battle too early, and their death does not
  // reach the scene buffs.
  if (!IsCountedAlive(unit)) return;
  BattleArmy& army = isHome ? home : visit;
  // A unit reported dead twice leaves the living only once.
  if (army.AppendDeadUnit(unit.ID())) {
    army.unitAliveCount = WrapAdd(army.unitAliveCount, -1);
    CallHandler(isHome ? OnHomeArmyAliveCountChange : OnVisitArmyAliveCountChange, army.unitAliveCount);
  }
  SceneBuffOnDeadUnit(unit);
}

// The index compared is the unit's FormationIndex, which HalvoScene::AddFormateUnit fills from the
// view's Index. The slot a unit enters at is kept apart in enterIndex and is not looked at here.
HalvoUnit* HalvoBaseScene::GetUnitByEnterIndex(uint8_t force, int32_t formateIndex) {
  return selectUnit<HalvoUnit>([&](HalvoUnit* u) {
    return u->Force() == force && u->FormationIndex() == formateIndex;
  });
}

HalvoUnitVirtual* HalvoBaseScene::GetUnitVirtual(uint8_t force, int32_t formateIndex) {
  HalvoUnit* unit = GetUnitByEnterIndex(force, formateIndex);
  return unit != nullptr ? unit->UnitVirtual() : nullptr;
}

namespace {

// Snapshots (as GetAllUnits is): pausing queues events and removal changes
// the registry.
std::vector<Ref<InstanceSpell>> SpellsOf(CommonAI::Zone::Instance::InstanceZone& zone) {
  auto& all = zone.AllSpells();
  std::vector<Ref<InstanceSpell>> spells;
  spells.reserve(static_cast<size_t>(all.Count()));
  for (int32_t i = 0; i < all.Count(); ++i) spells.push_back(all[i]);
  return spells;
}

}  // namespace

// Makes no exception for a unit that is showing its big skill; PauseForFeature does that and comes
// here only to let everything run again.
void HalvoBaseScene::PauseAll(bool pause) {
  const auto units = GetAllUnits();
  for (const auto& u : *units) u->Pause(pause, 0);
  for (const auto& s : SpellsOf(*this)) s->Pause(pause, 0);
}

void HalvoBaseScene::ClearAllSpell() {
  const auto spells = SpellsOf(*this);
  // Works on the copy from its end to its start, so the spells listed last go first.
  for (auto it = spells.rbegin(); it != spells.rend(); ++it) RemoveObject(**it);
}

// --- Big-skill feature queue ---

void HalvoBaseScene::FreshFeature(uint32_t unitID, bool isFeature) {
  // One unit shows its feature at a time and the others wait in order of request; a current id of
  // 0 means that none is running. If 7 asks and then 9, 7 starts and 9 waits. When 7 ends, 9
  // leaves the queue and starts, and when 9 ends the id falls back to 0 and everything runs again.
  if (!OpenFeatureDisplay()) return;
  if (isFeature) {
    if (currentFeatureUnitId == 0)
      StartFeatureOf(unitID);
    else if (std::find(featureList.begin(), featureList.end(), unitID) == featureList.end())
      featureList.push_back(unitID);
  } else if (currentFeatureUnitId != 0 && unitID == currentFeatureUnitId) {
    // The unit may have left the scene since it started. The lookup then gives null, and the queue
    // still moves on to the next unit.
    if (auto* unit = getObject<HalvoUnit>(currentFeatureUnitId)) unit->StopFeature();
    currentFeatureUnitId = 0;
    if (!featureList.empty()) {
      const uint32_t next = featureList.front();
      featureList.erase(featureList.begin());
      StartFeatureOf(next);
    }
  } else {
    // An end reported for a unit that is not the current one withdraws its waiting request, so it
    // will not start later. An id that is not queued changes nothing.
    featureList.erase(std::remove(featureList.begin(), featureList.end(), unitID),
                      featureList.end());
  }
  // Reached on every path, so the pauses always follow the current id as this call left it.
  PauseForFeature();
}

void HalvoBaseScene::StartFeatureOf(uint32_t unitID) {
  currentFeatureUnitId = unitID;
  if (auto* unit = getObject<HalvoUnit>(unitID)) unit->StartFeature();
}

// Brings all pauses in line with currentFeatureUnitId. With 7 as the current unit, every other
// unit is paused and only the spells launched by 7 keep running.
void HalvoBaseScene::PauseForFeature() {
  const uint32_t current = currentFeatureUnitId;
  if (current == 0) {
    PauseAll(false);
    return;
  }
  // The feature unit keeps the pause its feature set.
  const auto units = GetAllUnits();
  for (const auto& u : *units)
    if (u->ID() != current) u->Pause(true, 0);
  for (const auto& s : SpellsOf(*this)) {
    // A spell without a launcher belongs to nobody and is paused like a foreign one.
    const bool own = s->Launcher() != nullptr && s->Launcher()->ID() == current;
    s->Pause(!own, 0);
  }
}

// Goes by the synced IsSummon flag, so a unit without SyncProp is passed over.
void HalvoBaseScene::KillAllSummonUnit() {
  for (const auto& u : GameUnits())
    if (u->SyncProp != nullptr && u->SyncProp->IsSummon) u->kill(nullptr, true, nullptr);
}

// Resumes units only: paused spells, the current feature id and the queue stay as they are.
void HalvoBaseScene::FreshFeatureOver() {
  const auto all = GetAllUnits();
  if (all == nullptr) return;
  for (const auto& u : *all)
    if (u->IsPaused()) u->Pause(false, 0);
}

bool HalvoBaseScene::IsIntoNext(HalvoUnit& unit) { return unit.DetectIntoNext(); }

// Only the home side's survivors count. HalvoScene asks this once a wave is decided, and a false
// answer there leads to the game-over stage.
bool HalvoBaseScene::CanGoOnToNext() const {
  return battleSwitch.CanContinue && homeArmy != nullptr && homeArmy->unitAliveCount > 0;
}

// --- Time and end ---

void HalvoBaseScene::TimeOut() { isDealTimeout = true; }

// Compares what remains of both first formations; a side without one counts as 0 and gets no
// statistic. With 3 against 1 left, winType is 1 and isWin is true. With 2 against 2, winType is 2
// and isWin is false. With 0 against 2, winType keeps the event's initial value and isWin is
// false.
void HalvoBaseScene::SendGameOverEvent() {
  const Ref<Formation>& home = ArmyOf(0).firstFormation;
  const Ref<Formation>& visit = ArmyOf(1).firstFormation;
  auto evt = New<HalvoBattleOverEvent>();
  // Kept before the event is filled and whether or not it is queued, so the result can still be
  // read from the scene when CloseQueueEvent holds the event back.
  result = evt;
  evt->ourStatistic = home != nullptr ? home->GetUnitStatistic() : nullptr;
  evt->enemyStatistic = visit != nullptr ? visit->GetUnitStatistic() : nullptr;
  const int32_t homeCount = home != nullptr ? home->GetRemainCount() : 0;
  const int32_t visitCount = visit != nullptr ? visit->GetRemainCount() : 0;
  if (homeCount == visitCount)
    evt->winType = 2;
  else if (homeCount >= 1 && visitCount >= 1)
    evt->winType = 1;
  evt->isWin = homeCount > visitCount;
  evt->remainCount = homeCount;
  if (!CloseQueueEvent()) queueEvent(evt);
}

bool HalvoBaseScene::IsAttackable(InstanceUnit& src, InstanceUnit* target,
                                  CommonAI::Zone::SkillTemplate::CastTarget expectTarget,
                                  CommonAI::Zone::Helper::AttackReason, CommonAI::Zone::ITemplateData*) {
  using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
  if (target == nullptr || target->Info() == nullptr || !target->Info()->IsCanBeTarget) return false;
  auto* from = CommonAI::Zone::Instance::CachedCast<HalvoUnit>(&src);
  auto* to = CommonAI::Zone::Instance::CachedCast<HalvoUnit>(target);
  if (from == nullptr || to == nullptr || !to->IsActive() || !to->IsVisible()) return false;
  // The hate system may veto the target, but it is not asked when the source is inactive or aims
  // at itself.
  if (from->IsActive() && from->ID() != to->ID() && from->HateSystem != nullptr &&
      !from->HateSystem->CanAttackable(*to, expectTarget))
    return false;
  if (expectTarget == CastTarget::EveryOne) return true;
  // Needed for a charmed source: IsCastTargetOf accepts nothing but Enemy from it and would refuse
  // the unit itself.
  if (expectTarget == CastTarget::Self && from->ID() == to->ID()) return true;
  return IsCastTargetOf(*from, *to, expectTarget);
}

// Charm turns a unit against its own side. A charmed unit of force 0 finds its enemies among the
// other units of force 0, not in force 1, and each other kind of target is refused.
bool HalvoBaseScene::IsCastTargetOf(const HalvoUnit& from, const HalvoUnit& to,
                                    CommonAI::Zone::SkillTemplate::CastTarget expectTarget) {
  using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
  const HalvoUnitVirtual* v = from.UnitVirtual();
  if (v != nullptr && v->IsCharm)
    return expectTarget == CastTarget::Enemy && from.Force() == to.Force() && from.ID() != to.ID();
  switch (expectTarget) {
    case CastTarget::Enemy:
      // Any other force is an enemy, so a neutral unit of force 2 is one to both armies.
      return from.Force() != to.Force();
    case CastTarget::Alias:
    case CastTarget::PetForMaster:
    case CastTarget::AlliesExcludeSelf:
    case CastTarget::AlliesIncludeSelf:
      return from.Force() == to.Force();
    case CastTarget::Self:
      return from.ID() == to.ID();
    case CastTarget::EveryOneExcludeSelf:
      return from.ID() != to.ID();
    default:
      return false;
  }
}

// Null tells the caller that the selection names no random point, either because it is no
// unit-move type or because its target type is neither of these two.
Ref<Vector2> HalvoBaseScene::GetUnitMoveSkillTargetPoint(const HalvoTargetSelectProp& selectProp) {
  if (!selectProp.IsUnitMoveType()) return nullptr;
  if (selectProp.TarType == TargetType::RandomBorderSide) return GetRandomScenePosInBorderSide();
  if (selectProp.TarType == TargetType::RandomScenePos) return GetRandomScenePosInBorder();
  return nullptr;
}

}  // namespace HalvoCommon
