#pragma once

// ZoneRegion: a rectangle or circle of the scene that senses the units in
// it and hosts the spawn and transport triggers bound to it. It tracks
// units only while somebody listens (an enter or leave handler, or a
// one-shot entry); meanwhile its sensor keeps what it saw, so a listener
// added later hears only what changed.
//
// Determinism: one-shot entries fire in registration order; spawn
// triggers are searched and tested from the last added to the first.
// Threading: none; a region belongs to the thread that steps its zone.
// Ownership: the region owns its sensor and its spawn triggers and
// disposes them with itself.

#include <functional>

#include "base/lang/list.h"
#include "zone/editor/region_data.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/unit_once_list.h"
#include "zone/instance/view_trigger.h"

namespace CommonAI::Zone::Instance {

class AbstractSpawnTrigger;

class ZoneRegion : public InstanceFlag, public ViewTrigger::ViewTriggerListener {
 public:
  using Shape = ZoneEditor::RegionData::Shape;
  using UnitHandler = std::function<void(ZoneRegion& region, InstanceUnit& unit)>;
  using RegionHandler = std::function<void(ZoneRegion& region)>;
  using UnitToken = HandlerList<UnitHandler>::Token;
  using RegionToken = HandlerList<RegionHandler>::Token;


  ZoneRegion(InstanceZone& zone, const ZoneEditor::RegionData& data);
  ~ZoneRegion() override;

  Shape RegionType() const noexcept { return mShape; }
  float Width() const noexcept { return W; }
  float Height() const noexcept { return H; }
  float Radius() const noexcept { return R; }
  float RadiusSize() const override { return R; }
  float Direction() const override { return 0.0f; }
  ViewTrigger& Sensor() const noexcept { return *mViewTrigger; }

  // ROUND: angle, then distance (not area-uniform). RECTANGLE: x, then y.
  CommonLang::TVector2 getRandomPos(CommonLang::Random& random) override;
  // Moves the point onto the region's edge when it lies outside.
  void keepInRegion(float& x, float& y) const;

  // Takes the trigger into the region's list; clears the spawn-over latch.
  // REQUIRES: `trigger` is held by a Ref.
  void AddSpawnTrigger(AbstractSpawnTrigger& trigger);
  const CommonLang::List<CommonLang::Ref<AbstractSpawnTrigger>>& GetSpawnTriggers() const noexcept {
    return mSpawnTriggers;
  }
  // The last added trigger of that name, or null.
  AbstractSpawnTrigger* GetSpawnTrigger(const CommonLang::Str& name) const;
  // Whether every spawn trigger has reached its total limit.
  bool IsSpawnOver();
  // Whether every spawn trigger has reached its limit and none is alive.
  bool IsSpawnNoneAlive();

  // The unit counts as inside already: no enter is reported for it.
  void addInRegionViewed(InstanceUnit& unit);

  void update() override;
  void clearEvents() override;

  UnitToken AddOnUnitEnter(UnitHandler h) { return mOnUnitEnter.Add(std::move(h)); }
  void RemoveOnUnitEnter(UnitToken t) { mOnUnitEnter.Remove(t); }
  UnitToken AddOnUnitLeave(UnitHandler h) { return mOnUnitLeave.Add(std::move(h)); }
  void RemoveOnUnitLeave(UnitToken t) { mOnUnitLeave.Remove(t); }
  RegionToken AddOnZoneUpdate(RegionHandler h) { return mOnZoneUpdate.Add(std::move(h)); }
  void RemoveOnZoneUpdate(RegionToken t) { mOnZoneUpdate.Remove(t); }
  RegionToken AddOnSpawnOver(RegionHandler h) { return mOnSpawnOver.Add(std::move(h)); }
  void RemoveOnSpawnOver(RegionToken t) { mOnSpawnOver.Remove(t); }
  // REQUIRES: `unit` is held by a Ref.
  void ListenUnitEnterOnce(InstanceUnit& unit, UnitHandler handler);
  void ListenUnitLeaveOnce(InstanceUnit& unit, UnitHandler handler);

  // Whether the object's position lies in the region.
  bool IncludeInRegion(const InstanceZoneObject& o) const;

  // The zone's objects of kind T whose position lies in the region.
  template <class T>
  void getObjectsInRegion(CommonLang::List<T*>& list);
  template <class T>
  CommonLang::Ref<CommonLang::List<T*>> getObjectsInRegion();
  template <class T>
  CommonLang::Ref<CommonLang::List<T*>> getObjectsInRegion(const std::function<bool(T&)>& select);
  template <class T>
  int32_t getObjectsCountInRegion();
  template <class T>
  int32_t getObjectsCountInRegion(const std::function<bool(T&)>& select);
  // The spawned objects of kind T of every trigger, in trigger order.
  template <class T>
  void getSpawnedObjectsInRegion(CommonLang::List<T*>& list);

  // The sensor's listener side.
  void onObjectEnterView(ViewTrigger& src, InstanceZoneObject& obj) override;
  void onObjectLeaveView(ViewTrigger& src, InstanceZoneObject& obj) override;
  // Units only.
  bool select(ViewTrigger& src, InstanceZoneObject& obj) override;

 protected:
  void Disposing() override;

 private:
  using ObjectVisit = std::function<void(InstanceZoneObject& o)>;
  // Visits the zone's objects near the region whose position lies in it.
  void forEachInRegion(const ObjectVisit& visit);
  void forEachSpawned(const ObjectVisit& visit);
  void onTriggerLastObjectRemoved();

  Shape mShape;
  float W, H, R;
  CommonLang::Ref<ViewTrigger> mViewTrigger;
  CommonLang::List<CommonLang::Ref<AbstractSpawnTrigger>> mSpawnTriggers;
  bool mAllTriggerOver = false;
  bool mAllTriggerNoneAlive = false;
  HandlerList<UnitHandler> mOnUnitEnter;
  HandlerList<UnitHandler> mOnUnitLeave;
  HandlerList<RegionHandler> mOnZoneUpdate;
  HandlerList<RegionHandler> mOnSpawnOver;
  UnitOnceList<ZoneRegion> mEnterOnceList;
  UnitOnceList<ZoneRegion> mLeaveOnceList;
};

template <class T>
void ZoneRegion::getObjectsInRegion(CommonLang::List<T*>& list) {
  forEachInRegion([&](InstanceZoneObject& o) {
    if (T* t = ZoneObjectCast<T>(&o)) list.Add(t);
  });
}

template <class T>
CommonLang::Ref<CommonLang::List<T*>> ZoneRegion::getObjectsInRegion() {
  auto list = CommonLang::New<CommonLang::List<T*>>();
  getObjectsInRegion<T>(*list);
  return list;
}

template <class T>
CommonLang::Ref<CommonLang::List<T*>> ZoneRegion::getObjectsInRegion(
    const std::function<bool(T&)>& select) {
  auto list = getObjectsInRegion<T>();
  for (int32_t i = list->Count() - 1; i >= 0; --i)
    if (!select(*(*list)[i])) list->RemoveAt(i);
  return list;
}

template <class T>
int32_t ZoneRegion::getObjectsCountInRegion() {
  int32_t count = 0;
  forEachInRegion([&](InstanceZoneObject& o) {
    if (ZoneObjectCast<T>(&o) != nullptr) ++count;
  });
  return count;
}

template <class T>
int32_t ZoneRegion::getObjectsCountInRegion(const std::function<bool(T&)>& select) {
  int32_t count = 0;
  forEachInRegion([&](InstanceZoneObject& o) {
    T* t = ZoneObjectCast<T>(&o);
    if (t != nullptr && select(*t)) ++count;
  });
  return count;
}

template <class T>
void ZoneRegion::getSpawnedObjectsInRegion(CommonLang::List<T*>& list) {
  forEachSpawned([&](InstanceZoneObject& o) {
    if (T* t = ZoneObjectCast<T>(&o)) list.Add(t);
  });
}

}  // namespace CommonAI::Zone::Instance
