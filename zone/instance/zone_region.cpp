/*
 * Senses units in a fixed shape and keeps account of the spawn triggers bound to it. Each update
 * feeds the region's position to a sensor, which calls back into select, onObjectEnterView and
 * onObjectLeaveView; these pass units on to the lasting handlers and then to the one-shot entries.
 * Spawn triggers report their last removed object, and the region answers by checking whether all
 * of them have used up their limits. Object queries bypass the sensor and search the zone
 * directly, so they work without listeners.
 */
#include "zone/instance/zone_region.h"
#include "zone/instance/shape_random_pos.h"

#include <algorithm>
#include <cmath>

#include "base/math/math_wrapper.h"
#include "zone/instance/abstract_spawn_trigger.h"
#include "zone/instance/instance_zone.h"
#include "zone/space/collider.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;
using Helper::Collider;

ZoneRegion::ZoneRegion(InstanceZone& zone, const ZoneEditor::RegionData& data)
    : InstanceFlag(zone, data), mShape(data.RegionType), W(data.W), H(data.H), R(data.Radius()) {
  // The sensor's shape must match IncludeInRegion, so that crossings and queries agree on what is
  // inside.
  if (mShape == Shape::ROUND)
    mViewTrigger = CommonLang::New<ViewTriggerRoundCenter>(zone, R);
  else
    mViewTrigger = CommonLang::New<ViewTriggerRectCenter>(zone, W, H);
  mViewTrigger->setListener(this);
}

// The sensor is reference counted and holds only a plain pointer to this region, so the pointer is
// cleared in case another Ref keeps the sensor alive.
ZoneRegion::~ZoneRegion() { mViewTrigger->setListener(nullptr); }

CommonLang::TVector2 ZoneRegion::getRandomPos(CommonLang::Random& random) {
  return RandomPosInShape(mShape == Shape::ROUND, X(), Y(), W, H, R, random);
}

void ZoneRegion::keepInRegion(float& x, float& y) const {
  if (mShape == Shape::ROUND) {
    const float ddx = x - X(), ddy = y - Y();
    const float dist = static_cast<float>(CommonLang::MathSqrt(ddx * ddx + ddy * ddy));
    // Scales the offset back to length R: with R = 5 and an offset of (6, 8), dist is 10 and the
    // result is (3, 4) from the centre. A point at the centre has dist 0 and never reaches the
    // division.
    if (dist > R) {
      x = X() + ddx * (R / dist);
      y = Y() + ddy * (R / dist);
    }
    return;
  }
  x = std::clamp(x, X() - W / 2, X() + W / 2);
  y = std::clamp(y, Y() - H / 2, Y() + H / 2);
}

void ZoneRegion::AddSpawnTrigger(AbstractSpawnTrigger& trigger) {
  trigger.AddOnLastObjectRemoved(
      [this](ZoneRegion&, AbstractSpawnTrigger&, InstanceZoneObject&) {
        onTriggerLastObjectRemoved();
      });
  mSpawnTriggers.Add(CommonLang::RefOf(&trigger));
  // The new trigger may still have objects to spawn, so an earlier "over" answer no longer holds.
  mAllTriggerOver = false;
}

AbstractSpawnTrigger* ZoneRegion::GetSpawnTrigger(const CommonLang::Str& name) const {
  for (int32_t i = mSpawnTriggers.Count() - 1; i >= 0; --i)
    if (mSpawnTriggers[i]->Name() == name) return mSpawnTriggers[i].get();
  return nullptr;
}

// A limit of 0 means unlimited, so one such trigger keeps the answer false. A true answer is
// latched and spares later calls the loop; with no triggers the answer is true.
bool ZoneRegion::IsSpawnOver() {
  if (mAllTriggerOver) return true;
  for (int32_t i = mSpawnTriggers.Count() - 1; i >= 0; --i) {
    const AbstractSpawnTrigger& t = *mSpawnTriggers[i];
    if (t.LimitedSpawnCount() == 0 || t.TotalSpawnCount() < t.LimitedSpawnCount()) return false;
  }
  mAllTriggerOver = true;
  return true;
}

bool ZoneRegion::IsSpawnNoneAlive() {
  if (mAllTriggerNoneAlive) return true;
  for (int32_t i = mSpawnTriggers.Count() - 1; i >= 0; --i) {
    const AbstractSpawnTrigger& t = *mSpawnTriggers[i];
    // Stricter than IsSpawnOver: a trigger that has spawned 5 of 5 with 1 still alive passes there
    // but fails here.
    if (t.LimitedSpawnCount() == 0 || t.TotalSpawnCount() < t.LimitedSpawnCount() ||
        t.AliveCount() > 0)
      return false;
  }
  mAllTriggerNoneAlive = true;
  return true;
}

void ZoneRegion::onTriggerLastObjectRemoved() {
  // The handler test comes first, so nothing is counted while nobody listens. Once all limits are
  // reached, each further report from a trigger raises the event again.
  if (!mOnSpawnOver.IsEmpty() && IsSpawnOver()) mOnSpawnOver.Invoke(*this);
}

void ZoneRegion::addInRegionViewed(InstanceUnit& unit) { mViewTrigger->addViewed(unit); }

void ZoneRegion::update() {
  if (Enable()) {
    const bool listened = !mOnUnitEnter.IsEmpty() || !mOnUnitLeave.IsEmpty() ||
                          mEnterOnceList.Count() > 0 || mLeaveOnceList.Count() > 0;
    if (listened) {
      mViewTrigger->Enable(true);
      // Enters and leaves are reported inside this call, so they reach their handlers before the
      // zone update handlers run.
      mViewTrigger->onLookUpdate(X(), Y());
    } else {
      // Only the flag changes. Without an onLookUpdate call the sensor does not act on it, so no
      // leaves are reported and its viewed list stays as it is.
      mViewTrigger->Enable(false);
    }
    mOnZoneUpdate.Invoke(*this);
  } else {
    mViewTrigger->Enable(false);
  }
}

// With the enter and leave lists empty, the next update also stops feeding the sensor.
void ZoneRegion::clearEvents() {
  InstanceFlag::clearEvents();
  mEnterOnceList.Clear();
  mLeaveOnceList.Clear();
  mOnUnitEnter.Clear();
  mOnUnitLeave.Clear();
  mOnZoneUpdate.Clear();
  mOnSpawnOver.Clear();
}

void ZoneRegion::ListenUnitEnterOnce(InstanceUnit& unit, UnitHandler handler) {
  mEnterOnceList.Listen(unit, std::move(handler));
}

void ZoneRegion::ListenUnitLeaveOnce(InstanceUnit& unit, UnitHandler handler) {
  mLeaveOnceList.Listen(unit, std::move(handler));
}


bool ZoneRegion::select(ViewTrigger&, InstanceZoneObject& obj) {
  return obj.AsUnit() != nullptr;
}

void ZoneRegion::onObjectEnterView(ViewTrigger&, InstanceZoneObject& obj) {
  InstanceUnit* unit = obj.AsUnit();
  if (unit == nullptr) return;
  mOnUnitEnter.Invoke(*this, *unit);
  mEnterOnceList.Run(*this, *unit);
}

void ZoneRegion::onObjectLeaveView(ViewTrigger&, InstanceZoneObject& obj) {
  InstanceUnit* unit = obj.AsUnit();
  if (unit == nullptr) return;
  mOnUnitLeave.Invoke(*this, *unit);
  mLeaveOnceList.Run(*this, *unit);
}

bool ZoneRegion::IncludeInRegion(const InstanceZoneObject& o) const {
  if (mShape == Shape::ROUND) return Collider::Object_Pos_IncludeInRound(o, X(), Y(), R);
  return Collider::Object_Pos_IncludeInRect(o, X() - W / 2, Y() - H / 2, X() + W / 2, Y() + H / 2);
}

void ZoneRegion::forEachInRegion(const ObjectVisit& visit) {
  auto each = [&](InstanceZoneObject* o, bool&) {
    // The zone's search only supplies candidates; this position test decides. The unnamed flag is
    // left untouched, so a visit cannot end the search early.
    if (IncludeInRegion(*o)) visit(*o);
  };
  if (mShape == Shape::ROUND)
    Parent().ForEachNearObjects<InstanceZoneObject>(X(), Y(), R, each);
  else
    Parent().ForEachNearObjectsRect<InstanceZoneObject>(X() - W / 2, Y() - H / 2, X() + W / 2,
                                                        Y() + H / 2, each);
}

void ZoneRegion::forEachSpawned(const ObjectVisit& visit) {
  for (const Ref<AbstractSpawnTrigger>& t : mSpawnTriggers) {
    // Each trigger's objects are gathered into a fresh list before the first visit, so the visitor
    // does not run while they are being collected.
    CommonLang::List<InstanceZoneObject*> list;
    t->getSpawnedObjects<InstanceZoneObject>(list);
    for (InstanceZoneObject* o : list) visit(*o);
  }
}

void ZoneRegion::Disposing() {
  GameEntity::Disposing();
  // Handlers go first: a trigger that reports a removed object while being disposed then finds
  // mOnSpawnOver empty and raises nothing.
  clearEvents();
  mViewTrigger->Dispose();
  // Disposed while the list still holds them, since clearing it may release the last Ref.
  for (const Ref<AbstractSpawnTrigger>& t : mSpawnTriggers) t->Dispose();
  mSpawnTriggers.Clear();
}

}  // namespace CommonAI::Zone::Instance
