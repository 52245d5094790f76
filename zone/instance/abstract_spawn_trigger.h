#pragma once

// AbstractSpawnTrigger: a spawn point bound to one region that creates
// waves of objects inside it on a zone timer. The kinds (units, items)
// choose and make the objects; this class runs the waves, the limits and
// the bookkeeping of what it spawned.
//
// Determinism: candidates take turns by attempt (SpawnIndexer mod count);
// every draw (chance, position, unset start direction) comes from the
// zone's generator in wave order.
// Threading: none; a trigger belongs to the thread that steps its zone.
// Ownership: the bound region owns the trigger; the spawned objects are
// held until they leave the zone.

#include <cmath>
#include <functional>
#include <limits>

#include "base/lang/list.h"
#include "base/lang/str.h"
#include "base/math/i_vector2.h"
#include "base/time/time_task_ms.h"
#include "zone/instance/ability.h"
#include "zone/instance/handler_list.h"

namespace CommonAI::Zone {
class LaunchEffect;
class TeamFormation;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class ZoneRegion;
class TeamFormationGroup;

class AbstractSpawnTrigger : public Ability {
 public:
  using SpawnHandler = std::function<void(ZoneRegion& region, AbstractSpawnTrigger& trigger)>;
  using SpawnObjectHandler = std::function<void(ZoneRegion& region, AbstractSpawnTrigger& trigger,
                                                InstanceZoneObject& obj)>;
  using SpawnToken = HandlerList<SpawnHandler>::Token;
  using ObjectToken = HandlerList<SpawnObjectHandler>::Token;

  ~AbstractSpawnTrigger() override;

  const CommonLang::Str& Name() const noexcept { return mName; }
  // The bound region, or null before bindToRegion.
  ZoneRegion* BindingRegion() const noexcept { return mAdded; }
  InstanceZone& BindingZone() const noexcept { return Zone(); }

  void setSpawnInterval(int32_t ms) noexcept { mSpawnTimeIntervalMS = ms; }
  void setSpawnCount(int32_t n) noexcept { mSpawnOnceCount = n; }
  void setSpawnEffect(CommonLang::Ref<LaunchEffect> effect) { mSpawnEffect = std::move(effect); }
  void setUnitTag(const CommonLang::Str& tag) { mUnitTag = tag; }
  void setSpawnWithoutAlive(bool flag) noexcept { mSpawnWithoutAlive = flag; }
  void setLimitedAliveCount(int32_t n) noexcept { mLimitedAliveCount = n; }
  void setLimitedSpawnCount(int32_t n) noexcept { mLimitedSpawnCount = n; }
  void setDelayTime(int32_t ms) noexcept { mDelayTimeMS = ms; }
  // Takes the wave settings that unit and item spawn records share, in
  // their field order.
  template <class SpawnData>
  void setWave(const SpawnData& data) {
    setDelayTime(data.StartTimeDelayMS);
    setSpawnInterval(data.IntervalMS);
    setSpawnCount(data.OnceCount);
    setSpawnEffect(data.SpawnEffect);
    setLimitedAliveCount(data.AliveLimit);
    setLimitedSpawnCount(data.TotalLimit);
    setSpawnWithoutAlive(data.WithoutAlive);
    setUnitTag(data.UnitTag);
  }
  void setTeamFormation(CommonLang::Ref<TeamFormation> team);
  void setResetOnWithoutAlive(bool flag) noexcept { mResetOnWithoutAlive = flag; }
  // Stores `d` only when it is 0 or more.
  void setStartDirection(float d) noexcept {
    if (d >= 0) mStartDirection = d;
  }
  // The stored direction; while unset, a new one drawn on every read.
  float StartDirection();

  int32_t OnceSpawnCount() const noexcept { return mSpawnOnceCount; }
  int32_t TotalSpawnCount() const noexcept { return mTotalSpawnCount; }
  int32_t SpawnIndexer() const noexcept { return mSpawnIndexer; }
  int32_t LimitedSpawnCount() const noexcept { return mLimitedSpawnCount; }
  int32_t LimitedAliveCount() const noexcept { return mLimitedAliveCount; }
  const CommonLang::Str& UnitTag() const noexcept { return mUnitTag; }
  // Total limit set and reached.
  bool IsSpawnOver() const noexcept {
    return mLimitedSpawnCount != 0 && mTotalSpawnCount >= mLimitedSpawnCount;
  }
  // Alive limit set and reached by the spawned objects.
  bool IsWaitAlive() const noexcept {
    return mLimitedAliveCount != 0 && mSpawnedUnits.Count() >= mLimitedAliveCount;
  }
  // The number of spawned objects still in the zone.
  virtual int32_t AliveCount() const { return mSpawnedUnits.Count(); }
  virtual int32_t SpawnTemplateCount() const = 0;
  // The wave timer; empty before bindToRegion.
  const CommonLang::TimeTaskHandle& TimeTask() const noexcept { return mTimeTask; }

  // Binds the trigger to `region` once and starts its timer (paused while
  // the region is disabled). Throws when already bound.
  // REQUIRES: this trigger and `region` are held by Refs.
  void bindToRegion(ZoneRegion& region);
  // One wave into `region`.
  void spawnOnce(ZoneRegion& region);
  // Counts anew from 0, forgets the spawned objects, restarts the timer.
  void reset();
  // Drops the handlers of the three events.
  void Dispose() override;

  // Appends the spawned objects of kind T, oldest first.
  template <class T>
  void getSpawnedObjects(CommonLang::List<T*>& list) const {
    for (const Spawned& s : mSpawnedUnits)
      if (T* t = ZoneObjectCast<T>(s.obj.get())) list.Add(t);
  }

  SpawnToken AddOnSpawnOver(SpawnHandler h) { return mOnSpawnOver.Add(std::move(h)); }
  void RemoveOnSpawnOver(SpawnToken t) { mOnSpawnOver.Remove(t); }
  ObjectToken AddOnSpawnUnit(SpawnObjectHandler h) { return mOnSpawnObject.Add(std::move(h)); }
  void RemoveOnSpawnUnit(ObjectToken t) { mOnSpawnObject.Remove(t); }
  ObjectToken AddOnLastObjectRemoved(SpawnObjectHandler h) {
    return mOnLastObjectRemoved.Add(std::move(h));
  }
  void RemoveOnLastObjectRemoved(ObjectToken t) { mOnLastObjectRemoved.Remove(t); }

 protected:
  AbstractSpawnTrigger(InstanceZone& zone, const CommonLang::Str& name);

  // Makes one object at the slot `pos` (a random point of the region when
  // null); null when nothing is made. The attempt counts either way.
  virtual CommonLang::Ref<InstanceZoneObject> SpawnObject(const CommonLang::IPositionObject* pos) = 0;
  virtual void OnObjectSpawned(InstanceZoneObject& obj) = 0;
  virtual void OnSpawnedObjectRemoved(InstanceZoneObject& obj) = 0;

  // The candidate whose turn it is: SpawnIndexer mod `count`.
  int32_t CandidateIndex(int32_t count) const noexcept { return mSpawnIndexer % count; }

 private:
  struct Spawned {
    CommonLang::Ref<InstanceZoneObject> obj;
    uint64_t removedToken;
  };

  void onTimeSpawn();
  void removeSpawned(InstanceZoneObject& obj);

  CommonLang::Str mName;
  ZoneRegion* mAdded = nullptr;  // the region owns this trigger
  int32_t mSpawnTimeIntervalMS = 0;
  int32_t mDelayTimeMS = 0;
  int32_t mSpawnOnceCount = 0;
  CommonLang::Ref<LaunchEffect> mSpawnEffect;
  bool mSpawnWithoutAlive = true;
  bool mResetOnWithoutAlive = false;
  int32_t mTotalSpawnCount = 0;
  int32_t mSpawnIndexer = 0;
  int32_t mLimitedSpawnCount = 0;
  int32_t mLimitedAliveCount = 0;
  CommonLang::List<Spawned> mSpawnedUnits;
  CommonLang::Str mUnitTag;
  CommonLang::TimeTaskHandle mTimeTask;
  float mStartDirection = std::numeric_limits<float>::quiet_NaN();
  CommonLang::Ref<TeamFormation> mTeam;
  CommonLang::Ref<TeamFormationGroup> mTeamHelper;
  HandlerList<SpawnHandler> mOnSpawnOver;
  HandlerList<SpawnObjectHandler> mOnSpawnObject;
  HandlerList<SpawnObjectHandler> mOnLastObjectRemoved;
};

}  // namespace CommonAI::Zone::Instance
