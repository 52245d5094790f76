/*
 * Fills a list of candidates, each with a template, a level and a chance, and turns one of them
 * into a unit whenever the base class asks for a spawn. CreateTrigger does the set-up from an
 * editor record; SpawnObject then picks a candidate, rolls its chance and adds the unit to the
 * zone, with null meaning that no unit came of it. Spawned units are tracked by id through weak
 * references, which AliveCount reads and the two spawn callbacks maintain.
 */
#include "zone/instance/spawn_unit_trigger.h"

#include "base/ext/c_utils.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/spawn_unit_ability_data.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_region.h"
#include "zone/units/i_guard_unit.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;

SpawnUnitTrigger::SpawnUnitTrigger(InstanceZone& zone, const CommonLang::Str& name)
    : AbstractSpawnTrigger(zone, name) {}

SpawnUnitTrigger::~SpawnUnitTrigger() = default;

Ref<SpawnUnitTrigger> SpawnUnitTrigger::CreateTrigger(InstanceZone& zone,
                                                      const ZoneEditor::SpawnUnitAbilityData& data) {
  auto t = CommonLang::New<SpawnUnitTrigger>(zone, data.Name);
  t->setWave(data);
  t->setUnitName(data.UnitName);
  t->setUnitForce(data.Force);
  // The plain ids go in before the detailed entries, and this order fixes the candidates' indexes:
  // with two known ids and one detailed entry, the ids get 0 and 1 and the entry gets 2.
  t->addUnits(data.UnitTemplatesID, data.UnitLevel);
  if (data.UnitTemplates != nullptr)
    for (const auto& u : *data.UnitTemplates)
      if (u != nullptr) t->addUnitInfo(u->UnitTemplateID, u->UnitLevel, u->Percent);
  t->setTeamFormation(data.TFormation);
  t->setStartPath(zone, data.StartPointName, data.StartPathHoldMinTimeMS,
                  data.StartPathHoldMaxTimeMS);
  t->setStartDirection(data.StartDirection);
  t->setResetOnWithoutAlive(data.ResetOnWithoutAlive);
  return t;
}

void SpawnUnitTrigger::addUnitInfo(Ref<UnitInfo> info, int32_t level, float percent) {
  mSpawnUnitTemplates.Add(SpawnUnitInfo{std::move(info), level, percent});
}

// An id that can't be resolved leaves no empty slot, so SpawnTemplateCount counts just the
// candidates that were really added.
void SpawnUnitTrigger::addUnitInfo(int32_t templateID, int32_t level, float percent) {
  TemplateManager* templates = Zone().Templates();
  if (templates == nullptr) return;
  const Ref<UnitInfo> info = templates->getUnit(templateID);
  if (info == nullptr) return;
  addUnitInfo(info->CloneUnitInfo(), level, percent);
}

void SpawnUnitTrigger::addUnits(const Ref<CommonLang::List<int32_t>>& ids, int32_t level) {
  if (ids == nullptr) return;
  for (int32_t id : *ids) addUnitInfo(id, level, 100.0f);
}

ZoneWayPoint* SpawnUnitTrigger::setStartPath(InstanceZone&, const CommonLang::Str&, int32_t,
                                             int32_t) {
  mStartPath = nullptr;
  return nullptr;
}

int32_t SpawnUnitTrigger::AliveCount() const {
  int32_t count = 0;
  for (const auto& [id, u] : mAlivedUnits) {
    (void)id;
    // The lock fails for a unit that no longer exists, so a stale entry is not counted even before
    // the next spawn removes it.
    const Ref<InstanceUnit> unit = u.lock();
    if (unit != nullptr && !unit->IsDead()) ++count;
  }
  return count;
}

Ref<InstanceZoneObject> SpawnUnitTrigger::SpawnObject(const CommonLang::IPositionObject* pos) {
  const SpawnUnitInfo& c = mSpawnUnitTemplates[CandidateIndex(mSpawnUnitTemplates.Count())];
  InstanceZone& zone = Zone();
  // Rolled before a position is drawn, so a failed roll takes no region position from the zone's
  // generator.
  if (!CommonLang::CUtils::RandomPercent(*zone.RandomN(), c.Percent)) return nullptr;
  // A given position decides both place and facing. Without one the bound region supplies a random
  // point, so the trigger must be bound by then, and the facing is StartDirection.
  CommonLang::TVector2 p;
  if (pos != nullptr)
    p = CommonLang::TVector2(pos->X(), pos->Y());
  else
    p = BindingRegion()->getRandomPos(*zone.RandomN());
  const float direction = pos != nullptr ? pos->Direction() : StartDirection();
  // The zone throws at its unit limit; a spawn point counts that as a
  // refused unit instead of ending the zone's tick.
  if (zone.AllUnitsCount() >= zone.MaxUnitCount()) return nullptr;
  InstanceUnit* unit = zone.AddZoneUnit(c.Unit, mUnitName, mUnitForce, c.Level, p.x, p.y, direction);
  if (unit == nullptr) return nullptr;
  // A guard also gets the spawn point as its origin position.
  if (auto* guard = dynamic_cast<IGuardUnit*>(unit)) guard->SetOrginPosition(p.x, p.y);
  return CommonLang::RefOf<InstanceZoneObject>(unit);
}

void SpawnUnitTrigger::OnObjectSpawned(InstanceZoneObject& obj) {
  InstanceUnit* unit = obj.AsUnit();
  if (unit == nullptr) return;
  // Entries of units that no longer exist are dropped here, so the map
  // stays small; the dead still held elsewhere are left out by AliveCount.
  std::vector<uint32_t> dead;
  // Ids are collected first and erased afterwards, because erasing inside the range-for would
  // invalidate its iterator.
  for (const auto& [id, u] : mAlivedUnits)
    if (u.expired()) dead.push_back(id);
  for (uint32_t id : dead) mAlivedUnits.erase(id);
  mAlivedUnits[unit->ID()] = CommonLang::RefOf(unit);
}

void SpawnUnitTrigger::OnSpawnedObjectRemoved(InstanceZoneObject& obj) {
  if (InstanceUnit* unit = obj.AsUnit(); unit != nullptr && dynamic_cast<IGuardUnit*>(unit))
    mAlivedUnits.erase(unit->ID());
}

}  // namespace CommonAI::Zone::Instance
