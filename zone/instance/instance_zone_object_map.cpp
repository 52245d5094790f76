/*
 * Hands out and takes back object registries through one locked pool shared by the process, and
 * keeps a registry's unit and spell mirrors in step with its map of all objects. Adding and
 * removing go to the all-objects map first, so that map decides whether an id is taken or known,
 * and the mirrors follow. Dispose empties the lists before pooling the registry, because Get hands
 * out a spare one just as it finds it.
 */
#include "zone/instance/instance_zone_object_map.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;

namespace {

// Each spare map with the thread that gave it back: a thread takes back its
// own first, warm in its core's cache and allocated from its own arena.
struct RegistryPool {
  std::mutex lock;
  std::deque<std::pair<std::thread::id, Ref<InstanceZoneObjectMap>>> spare;
};

RegistryPool& Pool() {
  static RegistryPool* pool = new RegistryPool();  // never destroyed: zones may outlive statics
  return *pool;
}

}  // namespace

Ref<InstanceZoneObjectMap> InstanceZoneObjectMap::Get() {
  RegistryPool& pool = Pool();
  {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> guard(pool.lock);
    if (!pool.spare.empty()) {
      // With spares from threads A, B, B, a caller on B stops at the second entry, the older of
      // its two; a caller on C runs to the end and falls back to the first, the oldest of all.
      auto it = pool.spare.begin();
      while (it != pool.spare.end() && it->first != self) ++it;
      if (it == pool.spare.end()) it = pool.spare.begin();
      Ref<InstanceZoneObjectMap> map = std::move(it->second);
      pool.spare.erase(it);
      return map;
    }
  }
  return CommonLang::New<InstanceZoneObjectMap>();
}

void InstanceZoneObjectMap::Put(Ref<InstanceZoneObjectMap> map) {
  if (map == nullptr) return;
  RegistryPool& pool = Pool();
  std::lock_guard<std::mutex> guard(pool.lock);
  pool.spare.emplace_back(std::this_thread::get_id(), std::move(map));
}

int32_t InstanceZoneObjectMap::PoolCount() {
  RegistryPool& pool = Pool();
  std::lock_guard<std::mutex> guard(pool.lock);
  return static_cast<int32_t>(pool.spare.size());
}

void InstanceZoneObjectMap::AddObject(const Ref<InstanceZoneObject>& obj) {
  // Comes first, so that a duplicate id throws before a mirror has changed.
  mObjects.Add(obj->ID(), obj);
  if (InstanceUnit* unit = obj->AsUnit()) {
    // Shares ownership with obj while pointing at its unit side, so map and mirror keep one object
    // alive together.
    mObjects_MirrorUnits.Add(obj->ID(), Ref<InstanceUnit>(obj, unit));
  } else if (InstanceSpell* spell = obj->AsSpell()) {
    mObjects_MirrorSpells.Add(obj->ID(), Ref<InstanceSpell>(obj, spell));
  }
}

bool InstanceZoneObjectMap::RemoveObject(const InstanceZoneObject& obj) {
  // The map may hold the last reference: read the id and kind first.
  const uint32_t id = obj.ID();
  const ZoneObjectKind kind = obj.Kind();
  if (!mObjects.Remove(id)) return false;
  if (kind == ZoneObjectKind::Unit) {
    mObjects_MirrorUnits.Remove(id);
  } else if (kind == ZoneObjectKind::Spell) {
    mObjects_MirrorSpells.Remove(id);
  }
  return true;
}

InstanceZoneObject* InstanceZoneObjectMap::GetObject(uint32_t id) const {
  return mObjects.Get(id).get();
}

bool InstanceZoneObjectMap::ContainsObject(const InstanceZoneObject& obj) const {
  return mObjects.ContainsKey(obj.ID());
}

InstanceSpell* InstanceZoneObjectMap::GetInstanceSpell(uint32_t id) const {
  return mObjects_MirrorSpells.Get(id).get();
}

InstancePlayer* InstanceZoneObjectMap::GetPlayer(const CommonLang::Str&) const {
  return nullptr;
}

void InstanceZoneObjectMap::Dispose() {
  mObjects.Dispose(Kept());
  mObjects_MirrorUnits.Dispose(Kept());
  mObjects_MirrorSpells.Dispose(Kept());
  // Must come last: once pooled, the registry can be taken by another thread.
  Put(CommonLang::RefOf(this));
}

}  // namespace CommonAI::Zone::Instance
