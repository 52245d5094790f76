// Snapshots of the zone's objects, positions and unit states, built on
// demand.

#include <span>
#include <vector>

#include "base/lang/array.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone/space/collider.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;
using UnitPos = SyncPosEvent::UnitPos;
using UnitState = SyncPosEvent::UnitState;

// Builds two kinds of event from a chosen set of objects: full object records, and position and
// state updates. The calls differ in how they choose, from the whole zone, a circle, a grid cell
// or a given list, and pass each object through gatherSyncInfo or gatherSyncPos, which decide
// whether it is reported. Object events come back even when empty, unless the cell asked for does
// not exist. Position events become null when nothing was gathered.
void InstanceZone::gatherSyncInfo(InstanceZoneObject& o, const InstanceUnit* exclude,
                                  SyncObjectsEvent& evt) {
  if (!o.ClientVisible() || &o == exclude) return;
  evt.Objects->Add(o.GenSyncInfo(true));
}

// Skips objects that are hidden, do not sync their position or have not changed it. Position and
// state are then asked for separately, so a unit can add one without the other, and an object that
// is no unit adds a position at most.
void InstanceZone::gatherSyncPos(InstanceZoneObject& o, std::vector<UnitPos>& pos,
                                 std::vector<UnitState>& st) {
  if (!o.ClientVisible() || !o.SyncPos() || !o.PosDirty()) return;
  UnitPos p;
  if (o.GenSyncPos(p)) pos.push_back(p);
  if (auto* unit = o.AsUnit()) {
    UnitState s;
    if (unitGenSyncState(*unit, s)) st.push_back(s);
  }
}

Ref<SyncPosEvent> InstanceZone::makeSyncPosEvent(const std::vector<UnitPos>& pos,
                                                 const std::vector<UnitState>& st) {
  // Either kind alone is enough for an event: with states but no positions, units_pos is an empty
  // array, not null.
  if (pos.empty() && st.empty()) return nullptr;
  auto evt = CommonLang::New<SyncPosEvent>(IsHalfSync(), IsSyncZ(), PassTimeMS());
  evt->units_pos = CommonLang::New<CommonLang::Array<UnitPos>>(std::span<const UnitPos>(pos));
  evt->units_st = CommonLang::New<CommonLang::Array<UnitState>>(std::span<const UnitState>(st));
  return evt;
}

// Null on every call, so a caller has to test the result before using it.
Ref<SyncFlagsEvent> InstanceZone::GetSyncFlagsEvent() { return nullptr; }

Ref<SyncObjectsEvent> InstanceZone::GetSyncUnitsEvent(InstanceUnit* exclude) {
  // The total count is an upper bound, as hidden objects and the excluded unit are left out later.
  auto evt = CommonLang::New<SyncObjectsEvent>(AllObjectsCount());
  for (const Ref<InstanceZoneObject>& o : AllObjects()) gatherSyncInfo(*o, exclude, *evt);
  return evt;
}

Ref<SyncObjectsEvent> InstanceZone::GetSyncUnitsEventInRange(float x, float y, float r,
                                                             InstanceUnit* exclude) {
  auto evt = CommonLang::New<SyncObjectsEvent>(getNearObjectsCapacity(x, y));
  ForEachNearObjects<InstanceZoneObject>(x, y, r, [&](InstanceZoneObject* o, bool&) {
    // The near visit can yield objects beyond the circle, so each position is tested against r
    // before it is gathered.
    if (Helper::Collider::Object_Pos_IncludeInRound(*o, x, y, r)) gatherSyncInfo(*o, exclude, *evt);
  });
  return evt;
}

Ref<SyncObjectsEvent> InstanceZone::GetSyncUnitsEventBySpace(int32_t bx, int32_t by,
                                                             InstanceUnit* exclude) {
  Helper::SpaceDivision::SpaceCellNode* cell =
      mSpaceDiv != nullptr ? mSpaceDiv->GetSpaceCellNodeByBlock(bx, by) : nullptr;
  // Null means there is no grid or no such cell. A cell whose objects are all hidden gives an
  // empty event instead.
  if (cell == nullptr) return nullptr;
  auto evt = CommonLang::New<SyncObjectsEvent>(cell->Count());
  for (InstanceZoneObject* o : cell->AsChildList<InstanceZoneObject>()) {
    gatherSyncInfo(*o, exclude, *evt);
  }
  return evt;
}

Ref<SyncObjectsEvent> InstanceZone::GetSyncObjectsEvent(std::span<InstanceZoneObject* const> objs) {
  auto evt = CommonLang::New<SyncObjectsEvent>(static_cast<int32_t>(objs.size()));
  for (InstanceZoneObject* o : objs) {
    // The list comes from the caller and may have gaps, which are skipped. Passing nullptr as
    // exclude leaves nobody out, since no object has that address.
    if (o != nullptr) gatherSyncInfo(*o, nullptr, *evt);
  }
  return evt;
}

Ref<SyncObjectsEvent> InstanceZone::GetSyncObjectsEvent(
    const CommonLang::List<Ref<InstanceZoneObject>>& objs) {
  auto evt = CommonLang::New<SyncObjectsEvent>(objs.Count());
  for (const Ref<InstanceZoneObject>& o : objs) {
    if (o != nullptr) gatherSyncInfo(*o, nullptr, *evt);
  }
  return evt;
}

// Null when nothing inside the circle has changed.
Ref<SyncPosEvent> InstanceZone::GetSyncPosEventInRange(float x, float y, float range) {
  std::vector<UnitPos> pos;
  std::vector<UnitState> st;
  ForEachNearObjects<InstanceZoneObject>(x, y, range, [&](InstanceZoneObject* o, bool&) {
    if (Helper::Collider::Object_Pos_IncludeInRound(*o, x, y, range)) gatherSyncPos(*o, pos, st);
  });
  return makeSyncPosEvent(pos, st);
}

Ref<SyncPosEvent> InstanceZone::GetSyncPosEventBySpace(int32_t bx, int32_t by) {
  Helper::SpaceDivision::SpaceCellNode* cell =
      mSpaceDiv != nullptr ? mSpaceDiv->GetSpaceCellNodeByBlock(bx, by) : nullptr;
  // Callers cannot tell a missing cell from one with nothing to report: both give null.
  if (cell == nullptr) return nullptr;
  std::vector<UnitPos> pos;
  std::vector<UnitState> st;
  for (InstanceZoneObject* o : cell->AsChildList<InstanceZoneObject>()) gatherSyncPos(*o, pos, st);
  return makeSyncPosEvent(pos, st);
}

Ref<SyncPosEvent> InstanceZone::GetSyncPosEvent(std::span<InstanceZoneObject* const> objs) {
  // The same answer makeSyncPosEvent would give for an empty list, reached without the walk.
  if (objs.empty()) return nullptr;
  std::vector<UnitPos> pos;
  std::vector<UnitState> st;
  for (InstanceZoneObject* o : objs) {
    if (o != nullptr) gatherSyncPos(*o, pos, st);
  }
  return makeSyncPosEvent(pos, st);
}

Ref<SyncPosEvent> InstanceZone::GetSyncPosEvent(const CommonLang::List<Ref<InstanceZoneObject>>& objs) {
  if (objs.Count() == 0) return nullptr;
  std::vector<UnitPos> pos;
  std::vector<UnitState> st;
  for (const Ref<InstanceZoneObject>& o : objs) {
    if (o != nullptr) gatherSyncPos(*o, pos, st);
  }
  return makeSyncPosEvent(pos, st);
}

}  // namespace CommonAI::Zone::Instance
