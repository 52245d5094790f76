#pragma once

// SpawnUnitTrigger: a spawn point whose waves are units of its candidate
// templates, each at its own level and chance.
//
// Threading: none; used on the zone's thread.

#include <map>

#include "base/lang/list.h"
#include "zone/instance/abstract_spawn_trigger.h"

namespace CommonAI::Zone {
class UnitInfo;
namespace ZoneEditor {
class SpawnUnitAbilityData;
}
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class ZoneWayPoint;

class SpawnUnitTrigger : public AbstractSpawnTrigger {
 public:
  // One candidate: its own copy of the template, its level and chance
  // (percent).
  struct SpawnUnitInfo {
    CommonLang::Ref<UnitInfo> Unit;
    int32_t Level = 0;
    float Percent = 100.0f;
  };

  SpawnUnitTrigger(InstanceZone& zone, const CommonLang::Str& name);
  ~SpawnUnitTrigger() override;
  // A trigger set up from the record in the record's order; unbound.
  static CommonLang::Ref<SpawnUnitTrigger> CreateTrigger(InstanceZone& zone,
                                                         const ZoneEditor::SpawnUnitAbilityData& data);

  void addUnitInfo(CommonLang::Ref<UnitInfo> info, int32_t level, float percent);
  // A copy of the catalogue's template; nothing for an unknown id.
  void addUnitInfo(int32_t templateID, int32_t level, float percent);
  // Each id at 100 percent; nothing for null.
  void addUnits(const CommonLang::Ref<CommonLang::List<int32_t>>& ids, int32_t level);
  void clearTemplates() { mSpawnUnitTemplates.Clear(); }
  const CommonLang::List<SpawnUnitInfo>& SpawnUnitTemplates() const noexcept {
    return mSpawnUnitTemplates;
  }
  void setUnitForce(uint8_t force) noexcept { mUnitForce = force; }
  void setUnitName(const CommonLang::Str& name) { mUnitName = name; }
  // Spawned units get no start path: clears it and returns null.
  ZoneWayPoint* setStartPath(InstanceZone& zone, const CommonLang::Str& flagName,
                             int32_t minHoldTimeMS, int32_t maxHoldTimeMS);

  int32_t SpawnTemplateCount() const override { return mSpawnUnitTemplates.Count(); }
  // The tracked units that are not dead.
  int32_t AliveCount() const override;

 protected:
  CommonLang::Ref<InstanceZoneObject> SpawnObject(const CommonLang::IPositionObject* pos) override;
  void OnObjectSpawned(InstanceZoneObject& obj) override;
  void OnSpawnedObjectRemoved(InstanceZoneObject& obj) override;

 private:
  CommonLang::List<SpawnUnitInfo> mSpawnUnitTemplates;
  // Units stay tracked after leaving the zone (guards are dropped when
  // they leave); the dead do not count. Held weakly: units that no longer
  // exist are dropped at the next spawn.
  std::map<uint32_t, CommonLang::WeakRef<InstanceUnit>> mAlivedUnits;
  uint8_t mUnitForce = 0;
  CommonLang::Str mUnitName;
  ZoneWayPoint* mStartPath = nullptr;
};

}  // namespace CommonAI::Zone::Instance
