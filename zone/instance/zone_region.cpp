#include "zone/instance/zone_region.h"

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

bool ZoneRegion::OnceEvent::IsDone() const {
  if (done) return true;
  const Ref<InstanceUnit> u = unit.lock();
  return u == nullptr || !u->Enable();
}

ZoneRegion::ZoneRegion(InstanceZone& zone, const ZoneEditor::RegionData& data)
    : InstanceFlag(zone, data), mShape(data.RegionType), W(data.W), H(data.H), R(data.Radius()) {
  if (mShape == Shape::ROUND)
    mViewTrigger = CommonLang::New<ViewTriggerRoundCenter>(zone, R);
  else
    mViewTrigger = CommonLang::New<ViewTriggerRectCenter>(zone, W, H);
  mViewTrigger->setListener(this);
}

ZoneRegion::~ZoneRegion() { mViewTrigger->setListener(nullptr); }

CommonLang::TVector2 ZoneRegion::getRandomPos(CommonLang::Random& random) {
  if (mShape == Shape::ROUND) {
    const float a = static_cast<float>(random.NextDouble() * 6.2831854820251465);
    const float d = static_cast<float>(random.NextDouble() * R);
    return {X() + CommonLang::MathCosF(a) * d, Y() + CommonLang::MathSinF(a) * d};
  }
  const float x = X() + static_cast<float>(random.NextDouble() * W - W / 2);
  const float y = Y() + static_cast<float>(random.NextDouble() * H - H / 2);
  return {x, y};
}

void ZoneRegion::keepInRegion(float& x, float& y) const {
  if (mShape == Shape::ROUND) {
    const float ddx = x - X(), ddy = y - Y();
    const float dist = static_cast<float>(CommonLang::MathSqrt(ddx * ddx + ddy * ddy));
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
  mAllTriggerOver = false;
}

AbstractSpawnTrigger* ZoneRegion::GetSpawnTrigger(const CommonLang::Str& name) const {
  for (int32_t i = mSpawnTriggers.Count() - 1; i >= 0; --i)
    if (mSpawnTriggers[i]->Name() == name) return mSpawnTriggers[i].get();
  return nullptr;
}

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
    if (t.LimitedSpawnCount() == 0 || t.TotalSpawnCount() < t.LimitedSpawnCount() ||
        t.AliveCount() > 0)
      return false;
  }
  mAllTriggerNoneAlive = true;
  return true;
}

void ZoneRegion::onTriggerLastObjectRemoved() {
  if (!mOnSpawnOver.IsEmpty() && IsSpawnOver()) mOnSpawnOver.Invoke(*this);
}

void ZoneRegion::addInRegionViewed(InstanceUnit& unit) { mViewTrigger->addViewed(unit); }

void ZoneRegion::update() {
  if (Enable()) {
    const bool listened = !mOnUnitEnter.IsEmpty() || !mOnUnitLeave.IsEmpty() ||
                          mEnterOnceList.Count() > 0 || mLeaveOnceList.Count() > 0;
    if (listened) {
      mViewTrigger->Enable(true);
      mViewTrigger->onLookUpdate(X(), Y());
    } else {
      mViewTrigger->Enable(false);
    }
    mOnZoneUpdate.Invoke(*this);
  } else {
    mViewTrigger->Enable(false);
  }
}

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
  mEnterOnceList.Add(OnceEvent{CommonLang::RefOf(&unit), std::move(handler), nullptr, false});
}

void ZoneRegion::ListenUnitLeaveOnce(InstanceUnit& unit, UnitHandler handler) {
  mLeaveOnceList.Add(OnceEvent{CommonLang::RefOf(&unit), nullptr, std::move(handler), false});
}

void ZoneRegion::runOnce(OnceInvokeList& list, ZoneRegion& region, InstanceUnit& unit) {
  list.Invoke([&](OnceEvent& e) {
    if (e.done || e.unit.lock().get() != &unit) return;
    // Move the handlers out first: they are dropped once fired.
    UnitHandler enter = std::move(e.enter_handler), leave = std::move(e.leave_handler);
    e.enter_handler = nullptr;
    e.leave_handler = nullptr;
    e.done = true;
    if (enter) enter(region, unit);
    if (leave) leave(region, unit);
  });
}

bool ZoneRegion::select(ViewTrigger&, InstanceZoneObject& obj) {
  return dynamic_cast<InstanceUnit*>(&obj) != nullptr;
}

void ZoneRegion::onObjectEnterView(ViewTrigger&, InstanceZoneObject& obj) {
  auto* unit = dynamic_cast<InstanceUnit*>(&obj);
  if (unit == nullptr) return;
  mOnUnitEnter.Invoke(*this, *unit);
  runOnce(mEnterOnceList, *this, *unit);
}

void ZoneRegion::onObjectLeaveView(ViewTrigger&, InstanceZoneObject& obj) {
  auto* unit = dynamic_cast<InstanceUnit*>(&obj);
  if (unit == nullptr) return;
  mOnUnitLeave.Invoke(*this, *unit);
  runOnce(mLeaveOnceList, *this, *unit);
}

bool ZoneRegion::IncludeInRegion(const InstanceZoneObject& o) const {
  if (mShape == Shape::ROUND) return Collider::Object_Pos_IncludeInRound(o, X(), Y(), R);
  return Collider::Object_Pos_IncludeInRect(o, X() - W / 2, Y() - H / 2, X() + W / 2, Y() + H / 2);
}

void ZoneRegion::forEachInRegion(const ObjectVisit& visit) {
  auto each = [&](InstanceZoneObject* o, bool&) {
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
    CommonLang::List<InstanceZoneObject*> list;
    t->getSpawnedObjects<InstanceZoneObject>(list);
    for (InstanceZoneObject* o : list) visit(*o);
  }
}

void ZoneRegion::Disposing() {
  GameEntity::Disposing();
  clearEvents();
  mViewTrigger->Dispose();
  for (const Ref<AbstractSpawnTrigger>& t : mSpawnTriggers) t->Dispose();
  mSpawnTriggers.Clear();
}

}  // namespace CommonAI::Zone::Instance
