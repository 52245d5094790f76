/*
 * Spawns items from a list of candidates, each with its own chance. CreateTrigger copies the
 * settings of the ability record and resolves its template ids into candidates; once the trigger
 * is bound to a region, SpawnObject picks one candidate, rolls its chance and adds a clone of its
 * item to the zone.
 */
#include "zone/instance/spawn_item_trigger.h"

#include "base/ext/c_utils.h"
#include "zone/data/item_template.h"
#include "zone/data/template_manager.h"
#include "zone/editor/spawn_item_ability_data.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_region.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;

SpawnItemTrigger::SpawnItemTrigger(InstanceZone& zone, const CommonLang::Str& name)
    : AbstractSpawnTrigger(zone, name) {}

SpawnItemTrigger::~SpawnItemTrigger() = default;

Ref<SpawnItemTrigger> SpawnItemTrigger::CreateTrigger(InstanceZone& zone,
                                                      const ZoneEditor::SpawnItemAbilityData& data) {
  auto t = CommonLang::New<SpawnItemTrigger>(zone, data.Name);
  t->setWave(data);
  t->setUnitName(data.UnitName);
  t->setUnitForce(data.Force);
  t->setStartDirection(data.StartDirection);
  if (data.ItemTemplates != nullptr)
    for (const auto& i : *data.ItemTemplates)
      if (i != nullptr) t->addItemInfo(i->ItemTemplateID, i->Percent);
  return t;
}

void SpawnItemTrigger::addItemInfo(Ref<ItemTemplate> item, float percent) {
  mSpawnUnitTemplates.Add(SpawnItemInfo{std::move(item), percent});
}

// A missing template manager or an unknown id adds nothing and reports nothing, so the trigger can
// end up with fewer candidates than its record lists. The candidate holds a clone, not the
// manager's own template.
void SpawnItemTrigger::addItemInfo(int32_t templateID, float percent) {
  TemplateManager* templates = Zone().Templates();
  if (templates == nullptr) return;
  const Ref<ItemTemplate> item = templates->getItem(templateID);
  if (item == nullptr) return;
  addItemInfo(std::static_pointer_cast<ItemTemplate>(item->Clone()), percent);
}

Ref<InstanceZoneObject> SpawnItemTrigger::SpawnObject(const CommonLang::IPositionObject* pos) {
  const SpawnItemInfo& c = mSpawnUnitTemplates[CandidateIndex(mSpawnUnitTemplates.Count())];
  InstanceZone& zone = Zone();
  // A miss ends the call with null; no other candidate is tried. The roll comes before the
  // position is drawn, so a miss uses no position draws, and swapping the two would shift later
  // results of the zone's random source.
  if (!CommonLang::CUtils::RandomPercent(*zone.RandomN(), c.Percent)) return nullptr;
  CommonLang::TVector2 p;
  // A given position supplies both the spot and the direction. Without one, the spot is drawn from
  // the bound region and the direction is the trigger's own, so bindToRegion must come before such
  // a call.
  if (pos != nullptr)
    p = CommonLang::TVector2(pos->X(), pos->Y());
  else
    p = BindingRegion()->getRandomPos(*zone.RandomN());
  const float direction = pos != nullptr ? pos->Direction() : StartDirection();
  // Every spawned item gets a fresh copy: items of one candidate never
  // share a template.
  auto copy = std::static_pointer_cast<ItemTemplate>(c.Item->Clone());
  InstanceItem* item = zone.AddItem(copy, mUnitName, p.x, p.y, direction, mUnitForce);
  // A null from AddItem is passed on as null, the same answer as a missed roll, so the caller
  // cannot tell the two apart.
  if (item == nullptr) return nullptr;
  return CommonLang::RefOf<InstanceZoneObject>(item);
}

}  // namespace CommonAI::Zone::Instance
