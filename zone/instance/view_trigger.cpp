/*
 * Keeps the list of objects in view of a moving point and reports each change to a listener. The
 * owner calls onLookUpdate with the current position; check first removes objects that no longer
 * qualify and then, when the check interval is up, scans the surroundings for new ones. The
 * derived shapes supply the near search and the exact view test, and those with edges or angles
 * refresh them in check before the base class uses them.
 */
#include "zone/instance/view_trigger.h"

#include "base/ext/c_utils.h"
#include "base/time/time_pools.h"
#include "zone/data/config.h"
#include "zone/instance/instance_zone.h"
#include "zone/space/collider.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;
using Helper::Collider;

ViewTrigger::ViewTrigger(InstanceZone& zone)
    : Ability(zone),
      mCheckRate(CommonLang::IntTimeIntervalPool::Get(zone.CFG().AI_VIEW_TRIGGER_CHECK_TIME_MS)) {
  mCheckRate->SetFirstTimeEnable(false);
}

// The interval was taken from a pool, so it is handed back there instead of being deleted.
ViewTrigger::~ViewTrigger() { CommonLang::IntTimeIntervalPool::Put(mCheckRate); }

void ViewTrigger::onLookUpdate(float x, float y) {
  if (mEnable) {
    // Leaving objects are looked for on every enabled update; the interval limits just the
    // costlier search for new ones.
    const bool ready = mCheckRate->Update(Zone().UpdateIntervalMS());
    check(x, y, ready);
    if (ready) mCheckRate->Reset();
    return;
  }
  // Reached when disabled: the objects still listed are reported as leaving once, and later
  // updates find the list empty and stop here.
  if (mViewd.Count() == 0) return;
  // Reports walk a copy: a listener may touch the list meanwhile.
  const ObjectList left = mViewd;
  for (int32_t i = left.Count() - 1; i >= 0; --i) onObjectLeaveView(*left[i]);
  mViewd.Clear();
}

bool ViewTrigger::selects(InstanceZoneObject& o) {
  // Without a listener nothing is selected rather than a null call.
  return mViewListener != nullptr && mViewListener->select(*this, o);
}

void ViewTrigger::check(float x, float y, bool ready) {
  // Runs backwards so that RemoveAt does not shift entries still to be visited. If a report at
  // index 2 empties the list, indexes 1 and 0 are skipped by the bounds test.
  for (int32_t i = mViewd.Count() - 1; i >= 0; --i) {
    if (i >= mViewd.Count()) continue;  // a report shortened the list
    // Tested without taking a reference: the zone holds every object it
    // has, and the tests drop none, so a count raised and dropped for
    // every viewed object every frame would be work for nothing.
    InstanceZoneObject& o = *mViewd[i];
    if (!selects(o) || !o.Enable() || !TestInView(o, x, y)) {
      // Taken before RemoveAt, since the list may hold the last reference to an object that has
      // left the zone, and the report below still needs it.
      const Ref<InstanceZoneObject> left = CommonLang::RefOf(&o);
      mViewd.RemoveAt(i);
      onObjectLeaveView(*left);
    }
  }
  if (!ready) return;
  ForEachNearObjects(x, y, [&](InstanceZoneObject& o) {
    if (!o.Enable()) return;
    // An object already listed is passed over, so staying in view does not report it as entering
    // again.
    for (const Ref<InstanceZoneObject>& v : mViewd)
      if (v.get() == &o) return;
    if (selects(o) && TestInView(o, x, y)) {
      // Listed before the report, so a listener that looks at the viewed objects finds the new one
      // among them.
      mViewd.Add(CommonLang::RefOf(&o));
      onObjectEnterView(o);
    }
  });
}

void ViewTrigger::addViewed(InstanceZoneObject& obj) { mViewd.Add(CommonLang::RefOf(&obj)); }

// The result is a bare pointer; the caller gets no reference that would keep the object alive.
InstanceZoneObject* ViewTrigger::getRandomViewed(CommonLang::Random& random) const {
  return CommonLang::CUtils::GetRandomInArray(mViewd, random).get();
}

Ref<ViewTrigger::ObjectList> ViewTrigger::getRandomViewedList(CommonLang::Random& random) const {
  // Shuffles a copy, leaving the order of mViewd as it was.
  auto ret = CommonLang::New<ObjectList>(mViewd);
  CommonLang::CUtils::RandomList(random, *ret);
  return ret;
}

// Appends without clearing `ret`, so entries already in it stay and are shuffled together with the
// viewed ones.
void ViewTrigger::getRandomViewedList(CommonLang::Random& random, ObjectList& ret) const {
  for (const Ref<InstanceZoneObject>& o : mViewd) ret.Add(o);
  CommonLang::CUtils::RandomList(random, ret);
}

// Drops the viewed objects without reporting them as leaving, unlike the disabled path of
// onLookUpdate.
void ViewTrigger::Dispose() {
  mEnable = false;
  mViewd.Clear();
}

void ViewTrigger::onObjectEnterView(InstanceZoneObject& o) {
  if (mViewListener != nullptr) mViewListener->onObjectEnterView(*this, o);
}

void ViewTrigger::onObjectLeaveView(InstanceZoneObject& o) {
  if (mViewListener != nullptr) mViewListener->onObjectLeaveView(*this, o);
}

namespace {

// Without an object grid nothing tracks movement: report a change so that
// an owner never skips work it should do.
bool ZoneNearChanged(InstanceZone& zone, float x, float y, float r) {
  const Helper::SpaceDivision* grid = zone.SpaceDiv();
  return grid == nullptr || grid->IsNearChanged(x, y, r);
}

void ForEachWithin(InstanceZone& zone, float x, float y, float r,
                   const ViewTrigger::NearAction& action) {
  zone.ForEachNearObjects<InstanceZoneObject>(x, y, r,
                                              [&](InstanceZoneObject* o, bool&) { action(*o); });
}

}  // namespace

bool ViewTriggerRoundCenter::IsNearChanged(float x, float y) {
  return ZoneNearChanged(Zone(), x, y, mLookRange);
}
// Tests the object's position alone, whereas the RoundBody shape tests its blocking body and so
// can see an object whose centre lies outside the range.
bool ViewTriggerRoundCenter::TestInView(const InstanceZoneObject& o, float x, float y) {
  return Collider::Object_Pos_IncludeInRound(o, x, y, mLookRange);
}
void ViewTriggerRoundCenter::ForEachNearObjects(float x, float y, const NearAction& action) {
  ForEachWithin(Zone(), x, y, mLookRange, action);
}

bool ViewTriggerRoundBody::IsNearChanged(float x, float y) {
  return ZoneNearChanged(Zone(), x, y, mLookRange);
}
bool ViewTriggerRoundBody::TestInView(const InstanceZoneObject& o, float x, float y) {
  return Collider::Object_BlockBody_TouchRound(o, x, y, mLookRange);
}
void ViewTriggerRoundBody::ForEachNearObjects(float x, float y, const NearAction& action) {
  ForEachWithin(Zone(), x, y, mLookRange, action);
}

// The edges must be set before the base check, because TestInView reads them and ignores the
// position it is given. With x 10 and mSizeW 4, sx is 8 and dx is 12.
void ViewTriggerRectCenter::check(float x, float y, bool ready) {
  sx = x - mSizeW / 2;
  sy = y - mSizeH / 2;
  dx = sx + mSizeW;
  dy = sy + mSizeH;
  ViewTrigger::check(x, y, ready);
}
bool ViewTriggerRectCenter::IsNearChanged(float x, float y) {
  const Helper::SpaceDivision* grid = Zone().SpaceDiv();
  // Worked out from the arguments, not from the stored edges, which still describe the position of
  // the last check.
  const float x1 = x - mSizeW / 2, y1 = y - mSizeH / 2;
  return grid == nullptr || grid->IsNearChanged(x1, y1, x1 + mSizeW, y1 + mSizeH);
}
bool ViewTriggerRectCenter::TestInView(const InstanceZoneObject& o, float, float) {
  return Collider::Object_Pos_IncludeInRect(o, sx, sy, dx, dy);
}
void ViewTriggerRectCenter::ForEachNearObjects(float x, float y, const NearAction& action) {
  const float x1 = x - mSizeW / 2, y1 = y - mSizeH / 2;
  Zone().ForEachNearObjectsRect<InstanceZoneObject>(
      x1, y1, x1 + mSizeW, y1 + mSizeH, [&](InstanceZoneObject* o, bool&) { action(*o); });
}

// Here mAngleRange is the opening to each side: direction 1.0 with range 0.5 spans 0.5 to 1.5. The
// angles are refreshed on each check, so a turn takes effect at the next one.
void ViewTriggerFanCenter::check(float x, float y, bool ready) {
  startAngle = mDirection - mAngleRange;
  endAngle = mDirection + mAngleRange;
  ViewTrigger::check(x, y, ready);
}
bool ViewTriggerFanCenter::IsNearChanged(float x, float y) {
  return ZoneNearChanged(Zone(), x, y, mLookRange);
}
bool ViewTriggerFanCenter::TestInView(const InstanceZoneObject& o, float x, float y) {
  return Collider::Object_Pos_IncludeInFan(o, x, y, mLookRange, startAngle, endAngle);
}
void ViewTriggerFanCenter::ForEachNearObjects(float x, float y, const NearAction& action) {
  ForEachWithin(Zone(), x, y, mLookRange, action);
}

// Here mAngleRange is the whole opening, half to each side: direction 1.0 with range 0.5 spans
// 0.75 to 1.25.
void ViewTriggerFanBody::check(float x, float y, bool ready) {
  startAngle = mDirection - mAngleRange / 2;
  endAngle = mDirection + mAngleRange / 2;
  ViewTrigger::check(x, y, ready);  // skips the half-opening shape
}
bool ViewTriggerFanBody::TestInView(const InstanceZoneObject& o, float x, float y) {
  return Collider::Object_BlockBody_TouchFan(o, x, y, mLookRange, startAngle, endAngle);
}

}  // namespace CommonAI::Zone::Instance
