/*
 * Runs timed waves of spawned objects for one region. bindToRegion starts the timer, each tick
 * reaches spawnOnce, and that asks the subclass for objects until a limit stops it. Each object's
 * removal event leads back to removeSpawned, which shrinks the alive list and pauses or restarts
 * the timer. The list and the total count drive all the limits.
 */
#include "zone/instance/abstract_spawn_trigger.h"

#include "base/lang/exceptions.h"
#include "zone/data/team_formation.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/team_formation_group.h"
#include "zone/instance/zone_region.h"
#include "zone/messages/zone_events.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;
using CommonLang::WeakRef;

AbstractSpawnTrigger::AbstractSpawnTrigger(InstanceZone& zone, const CommonLang::Str& name)
    : Ability(zone), mName(name) {}

AbstractSpawnTrigger::~AbstractSpawnTrigger() {
  // An endless timer would otherwise stay in the zone's queue for good.
  mTimeTask.Stop();
  for (const Spawned& s : mSpawnedUnits) s.obj->OnObjectRemoved().Remove(s.removedToken);
}

void AbstractSpawnTrigger::setTeamFormation(Ref<TeamFormation> team) { mTeam = std::move(team); }

float AbstractSpawnTrigger::StartDirection() {
  // NaN marks "unset" because 0 is a valid direction. An unset read takes a draw, for example 0.25
  // gives about 1.571, so an extra call shifts every later draw from the zone's generator.
  if (!std::isnan(mStartDirection)) return mStartDirection;
  return static_cast<float>(Zone().RandomN()->NextDouble() * 6.2831854820251465);
}

void AbstractSpawnTrigger::bindToRegion(ZoneRegion& region) {
  if (mAdded != nullptr) throw CommonLang::Exception("This Trigger already bind a region !!!");
  mAdded = &region;
  // The region owns this trigger and stores the handlers below, so a strong reference in them
  // would form a cycle that keeps both alive.
  const WeakRef<AbstractSpawnTrigger> self = CommonLang::RefOf(this);
  // Interval and delay are read here, so setters called after binding do not reach the running
  // timer.
  mTimeTask = Zone().AddTimeTask(mSpawnTimeIntervalMS, mDelayTimeMS, 0,
                                 [self](CommonLang::TimeTaskMS&) {
                                   if (const Ref<AbstractSpawnTrigger> t = self.lock())
                                     t->onTimeSpawn();
                                 });
  region.AddOnFlagDisabled([self](InstanceFlag&) {
    if (const Ref<AbstractSpawnTrigger> t = self.lock()) t->mTimeTask.Pause();
  });
  region.AddOnFlagEnabled([self](InstanceFlag&) {
    if (const Ref<AbstractSpawnTrigger> t = self.lock()) t->mTimeTask.Resume();
  });
  region.AddSpawnTrigger(*this);
  // The timer was started whatever the region's flag, so a region that is already disabled needs
  // this pause.
  if (!region.Enable()) mTimeTask.Pause();
}

void AbstractSpawnTrigger::onTimeSpawn() {
  if (mAdded != nullptr) spawnOnce(*mAdded);
}

void AbstractSpawnTrigger::spawnOnce(ZoneRegion& region) {
  if (SpawnTemplateCount() < 1) return;
  if (mSpawnWithoutAlive && mSpawnedUnits.Count() > 0) return;
  if (mTeam != nullptr) {
    // The helper is kept between waves until a different formation is set.
    if (mTeamHelper == nullptr || &mTeamHelper->Data() != mTeam.get())
      mTeamHelper = CommonLang::New<TeamFormationGroup>(mTeam, region);
    // Places are drawn for the full wave before any object is made, even if a limit later cuts the
    // wave short. This fixes the order of the random draws.
    for (int32_t i = 0; i < mSpawnOnceCount; ++i) {
      const CommonLang::TVector2 p = region.getRandomPos(*Zone().RandomN());
      mTeamHelper->AddPos(p.x, p.y, StartDirection());
    }
    mTeamHelper->ResetPos();
  } else {
    mTeamHelper = nullptr;
  }
  for (int32_t i = 0; i < mSpawnOnceCount; ++i) {
    // Tested before each object, so a wave can end midway: with a total limit of 10, 8 already
    // spawned and a wave of 5, only 2 are made.
    if (IsSpawnOver() || IsWaitAlive()) break;
    Ref<TeamFormationGroup::TeamMember> slot = mTeamHelper ? mTeamHelper->PopPos() : nullptr;
    Ref<InstanceZoneObject> obj = SpawnObject(slot.get());
    // Advances after SpawnObject has read it, and also when nothing was made, so the turn passes
    // on: with 3 candidates the attempts pick 0, 1, 2, 0.
    ++mSpawnIndexer;
    if (obj == nullptr) continue;
    ++mTotalSpawnCount;
    const WeakRef<AbstractSpawnTrigger> self = CommonLang::RefOf(this);
    const uint64_t token = obj->OnObjectRemoved().Add([self](InstanceZoneObject& o) {
      if (const Ref<AbstractSpawnTrigger> t = self.lock()) t->removeSpawned(o);
    });
    // Stored before the callbacks below, so they see counts that include this object.
    mSpawnedUnits.Add(Spawned{obj, token});
    obj->UnitTag(mUnitTag);
    OnObjectSpawned(*obj);
    mOnSpawnObject.Invoke(region, *this, *obj);
    if (mSpawnEffect != nullptr)
      Zone().queueEvent(
          CommonLang::New<AddEffectEvent>(region.X(), region.Y(), region.Direction(), mSpawnEffect));
    if (IsSpawnOver()) mOnSpawnOver.Invoke(region, *this);
  }
  // Drops the slots left over when a limit ended the wave early.
  if (mTeamHelper != nullptr) mTeamHelper->Clear();
  // Holds the next wave back; removeSpawned resets the timer when the last object goes, unless the
  // total limit is reached.
  if (mResetOnWithoutAlive) mTimeTask.Pause();
}

void AbstractSpawnTrigger::removeSpawned(InstanceZoneObject& obj) {
  // The list may hold the last reference, and the object is still passed to callbacks after its
  // entry is removed.
  const Ref<InstanceZoneObject> hold = CommonLang::RefOf(&obj);
  bool found = false;
  for (int32_t i = 0; i < mSpawnedUnits.Count(); ++i) {
    if (mSpawnedUnits[i].obj.get() != &obj) continue;
    obj.OnObjectRemoved().Remove(mSpawnedUnits[i].removedToken);
    mSpawnedUnits.RemoveAt(i);
    found = true;
    break;
  }
  if (found) {
    OnSpawnedObjectRemoved(obj);
    if (IsSpawnOver() && mSpawnedUnits.Count() == 0) {
      mTimeTask.Pause();
      if (mAdded != nullptr) mOnLastObjectRemoved.Invoke(*mAdded, *this, obj);
    }
  }
  if (!IsSpawnOver() && mSpawnedUnits.Count() == 0 && mResetOnWithoutAlive) mTimeTask.Reset();
}

// The old objects stay in the zone but no longer count. The candidate turn is not rewound, so
// after 4 attempts with 3 candidates the next pick is 1.
void AbstractSpawnTrigger::reset() {
  mTotalSpawnCount = 0;
  for (const Spawned& s : mSpawnedUnits) s.obj->OnObjectRemoved().Remove(s.removedToken);
  mSpawnedUnits.Clear();
  mTimeTask.Reset();
}

void AbstractSpawnTrigger::Dispose() {
  mOnSpawnOver.Clear();
  mOnSpawnObject.Clear();
  mOnLastObjectRemoved.Clear();
}

}  // namespace CommonAI::Zone::Instance
