#pragma once

// SpawnItemTrigger: a spawn point whose waves are pickable items of its
// candidate templates, each with its own chance.
//
// Threading: none; used on the zone's thread.

#include "base/lang/list.h"
#include "zone/instance/abstract_spawn_trigger.h"

namespace CommonAI::Zone {
class ItemTemplate;
namespace ZoneEditor {
class SpawnItemAbilityData;
}
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class SpawnItemTrigger : public AbstractSpawnTrigger {
 public:
  // One candidate: its own copy of the template and its chance (percent).
  struct SpawnItemInfo {
    CommonLang::Ref<ItemTemplate> Item;
    float Percent = 100.0f;
  };

  SpawnItemTrigger(InstanceZone& zone, const CommonLang::Str& name);
  ~SpawnItemTrigger() override;
  // A trigger set up from the record in the record's order; unbound.
  static CommonLang::Ref<SpawnItemTrigger> CreateTrigger(InstanceZone& zone,
                                                         const ZoneEditor::SpawnItemAbilityData& data);

  // A copy of the catalogue's template; nothing for an unknown id.
  void addItemInfo(int32_t templateID, float percent);
  void addItemInfo(CommonLang::Ref<ItemTemplate> item, float percent);
  void clearTemplates() { mSpawnUnitTemplates.Clear(); }
  void setUnitForce(uint8_t force) noexcept { mUnitForce = force; }
  void setUnitName(const CommonLang::Str& name) { mUnitName = name; }

  int32_t SpawnTemplateCount() const override { return mSpawnUnitTemplates.Count(); }

 protected:
  CommonLang::Ref<InstanceZoneObject> SpawnObject(const CommonLang::IPositionObject* pos) override;
  void OnObjectSpawned(InstanceZoneObject&) override {}
  void OnSpawnedObjectRemoved(InstanceZoneObject&) override {}

 private:
  CommonLang::List<SpawnItemInfo> mSpawnUnitTemplates;
  uint8_t mUnitForce = 0;
  CommonLang::Str mUnitName;
};

}  // namespace CommonAI::Zone::Instance
