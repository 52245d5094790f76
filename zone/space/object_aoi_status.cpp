/*
 * Keeps both sides of a membership in step: the entry in the map and the object's link back to its
 * group. Joining and leaving settle both sides first and then run the hook and the event, so
 * handlers see the finished state and may change the membership again. The counts and searches
 * pass small predicates to the header's templates, which walk the members one by one.
 */
#include "zone/space/object_aoi_status.h"

#include "zone/data/unit_info.h"

namespace CommonAI::Zone::Instance {

ObjectAoiStatus::ObjectAoiStatus() : mObjects(2) {}

ObjectAoiStatus::~ObjectAoiStatus() {
  // Members may outlive the group, so a link that still points here is cleared before it dangles.
  for (InstanceZoneObject* o : mObjects.Values()) {
    if (o->mAoiStatus == this) o->mAoiStatus = nullptr;
  }
}

void ObjectAoiStatus::AddObject(InstanceZoneObject& o) {
  // The id is tested before the object leaves its old group, so an object whose id is taken here
  // stays where it was and no event is raised.
  if (o.mAoiStatus == this || mObjects.ContainsKey(o.ID())) return;
  if (o.mAoiStatus != nullptr) o.mAoiStatus->RemoveObject(o);
  // The old group's leave handlers may have placed the object elsewhere.
  if (o.mAoiStatus != nullptr || !mObjects.TryAdd(o.ID(), &o)) return;
  o.mAoiStatus = this;
  onObjectEnter(o);
  m_OnObjectEnter.Invoke(*this, o);
}

void ObjectAoiStatus::RemoveObject(InstanceZoneObject& o) {
  uint32_t key = 0;
  // The entry may sit under an older id, so the removal uses the key that findMember reports, not
  // o.ID().
  if (o.mAoiStatus != this || !findMember(o, key)) return;
  mObjects.Remove(key);
  o.mAoiStatus = nullptr;
  onObjectLeave(o);
  m_OnObjectLeave.Invoke(*this, o);
}

void ObjectAoiStatus::onObjectEnter(InstanceZoneObject&) {}

void ObjectAoiStatus::onObjectLeave(InstanceZoneObject&) {}

bool ObjectAoiStatus::findMember(const InstanceZoneObject& o, uint32_t& key) const {
  // The pointer is compared because another object may hold this id by now. If a member joined as
  // 5 and its id became 9, the lookup of 9 misses it and the scan below finds it under 5.
  if (mObjects.Get(o.ID()) == &o) {
    key = o.ID();
    return true;
  }
  // The id changed while the object was a member.
  for (const auto& e : mObjects) {
    if (e.Value == &o) {
      key = e.Key;
      return true;
    }
  }
  return false;
}

void ObjectAoiStatus::detach(InstanceZoneObject& o) noexcept {
  uint32_t key = 0;
  if (findMember(o, key)) mObjects.Remove(key);
  // Cleared even when no entry was found.
  o.mAoiStatus = nullptr;
}

int32_t ObjectAoiStatus::GetUnitCountByName(const CommonLang::Str& name) const {
  return GetObjectCount<InstanceUnit>([&](InstanceUnit& u) { return u.Name() == name; });
}

int32_t ObjectAoiStatus::GetUnitCountByForce(uint8_t force) const {
  return GetObjectCount<InstanceUnit>([&](InstanceUnit& u) { return u.Force() == force; });
}

namespace {
bool HasTemplateID(const InstanceUnit& u, int32_t id) {
  return u.Info() != nullptr && u.Info()->ID == id;
}
}  // namespace

int32_t ObjectAoiStatus::GetUnitCountByTemplateID(int32_t unit_template_id) const {
  return GetObjectCount<InstanceUnit>(
      [&](InstanceUnit& u) { return HasTemplateID(u, unit_template_id); });
}

int32_t ObjectAoiStatus::GetUnitCount(uint8_t force, int32_t unit_template_id) const {
  return GetObjectCount<InstanceUnit>(
      [&](InstanceUnit& u) { return u.Force() == force && HasTemplateID(u, unit_template_id); });
}

InstanceUnit* ObjectAoiStatus::FindUnitByName(const CommonLang::Str& name) const {
  return FindObject<InstanceUnit>([&](InstanceUnit& u) { return u.Name() == name; });
}

InstanceUnit* ObjectAoiStatus::FindUnitByTemplateID(int32_t unit_template_id) const {
  return FindObject<InstanceUnit>(
      [&](InstanceUnit& u) { return HasTemplateID(u, unit_template_id); });
}

}  // namespace CommonAI::Zone::Instance
