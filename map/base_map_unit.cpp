/*
 * Builds a unit's standard components, steps the list and drops entries from it. Init keeps raw
 * pointers to four components beside the shared list that owns them. Removals end in Erase, which
 * clears a matching pointer before the list lets the component go.
 */
#include "map/base_map_unit.h"

#include "map/base_map.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_location_comp.h"
#include "map/unit_owner_comp.h"
#include "map/unit_status_comp.h"

BaseMapUnit::BaseMapUnit(ConstructKey, int64_t id, BaseMap& baseMap) : mID(id), baseMap(&baseMap) {}

BaseMapUnit::~BaseMapUnit() = default;

void BaseMapUnit::Init() {
  locationComp = AddComponent<UnitLocationComp>().get();
  avatarComp = AddComponent<UnitAvatarComp>().get();
  statusComp = AddComponent<UnitStatusComp>().get();
  ownerComp = AddComponent<UnitOwnerComp>().get();
}

void BaseMapUnit::SetForce(ForceEnum value) {
  if (force == value) return;
  force = value;
  // Null before Init and after the location is removed; the facing is still stored then, just not
  // announced.
  if (locationComp != nullptr) locationComp->CallSyncForce();
}

void BaseMapUnit::Update(int64_t currentTimeMS, int32_t frame) {
  // Index loop with a held reference: a component may add or remove
  // components (its own too) while it steps.
  for (size_t i = 0; i < allComps.size(); ++i) {
    const std::shared_ptr<UnitComp> comp = allComps[i];
    if (comp->NeedUpdate()) comp->Update(currentTimeMS, frame);
  }
}

UnitComp* BaseMapUnit::FindByType(UnitCompTypeEnum compType) const {
  for (const auto& comp : allComps)
    if (comp->CompType() == compType) return comp.get();
  return nullptr;
}

void BaseMapUnit::RemoveComponent(UnitCompTypeEnum compType) {
  // Takes out the first match alone and returns at once, since erasing invalidates the iterator;
  // no match changes nothing.
  for (auto it = allComps.begin(); it != allComps.end(); ++it)
    if ((*it)->CompType() == compType) return Erase(it);
}

void BaseMapUnit::Erase(std::vector<std::shared_ptr<UnitComp>>::iterator it) {
  // The standard accessors never point at a component the unit dropped.
  UnitComp* gone = it->get();
  // Compared while the component is still held, because the erase below may destroy it.
  if (gone == locationComp) locationComp = nullptr;
  if (gone == statusComp) statusComp = nullptr;
  if (gone == avatarComp) avatarComp = nullptr;
  if (gone == ownerComp) ownerComp = nullptr;
  allComps.erase(it);
}
