#pragma once

// InstanceZoneObject: the base of everything that lives in a running zone
// (units, spells, items). It holds the object's identity in the zone, its
// position, height and facing, the moved-since-the-last-tick test behind
// the position batch, pausing, the lived time, the area it stands in, its
// area-of-interest group and five event hooks. The movement steps are
// declared here and defined with the movement helpers.
//
// The random source is the zone's as it is when the object is made; a
// later replacement of the zone's source does not reach existing objects.
// The zone outlives its objects (a raw back link).
// The object is in at most one area-of-interest group; neither owns the
// other, and an object destroyed while in a group leaves it silently.
//
// Overloads: the zone calls onUpdate(zone), onAdded(zone) and
// onRemoved(zone), which run the per-kind hooks of the same names; a kind
// that overrides a hook or one moveBlockTo/faceTo form brings the other
// forms back with a using-declaration.
//
// Threading: the object belongs to the thread that steps its zone. The two
// object counters are process-wide atomics.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/i_vector2.h"
#include "base/math/random.h"
#include "base/math/t_vector2.h"
#include "base/time/time_expire.h"
#include "zone/instance/game_entity.h"
#include "zone/instance/handler_list.h"
#include "zone/instance/move_result.h"
#include "zone/instance/object_range_sensing.h"
#include "zone/messages/zone_events.h"
#include "zone/space/space_division.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class TemplateManager;
class SyncObjectInfo;
class ObjectEvent;
class ObjectForceSyncPosEvent;
class BlinkMove;
}  // namespace CommonAI::Zone

namespace CommonLang::Vector {
class Vector2;
}

namespace CommonLang {
class BlockPool;
}

namespace CommonAI::Zone::Instance {

class ObjectAoiStatus;
class ZoneArea;
using ZoneObjectPool = CommonLang::BlockPool;

// `zone`'s object memory (InstanceZone::ObjectPool), for the object
// factories that cannot see the zone's class.
ZoneObjectPool* ObjectPoolOf(InstanceZone& zone) noexcept;

// The kind of a zone object, fixed when the object is made: a unit, a
// spell, an item, or (for an object deriving from none of those, such as a
// test's plain object) other. Hot loops (view checks, near-object walks,
// selections) tell the kinds apart by this tag instead of a run-time type
// cast.
enum class ZoneObjectKind : uint8_t { Unit, Spell, Item, Other };

class InstanceZoneObject : public GameEntity, public CommonLang::IPositionObject {
  CL_REFLECT(InstanceZoneObject)
 public:
  using ObjectHandler = std::function<void(InstanceZoneObject& obj)>;
  // Old and new grid cell; either may be null.
  using ObjectSpaceChangedHandler =
      std::function<void(InstanceZoneObject& obj, Helper::SpaceDivision::SpaceCellNode* old_cell,
                         Helper::SpaceDivision::SpaceCellNode* new_cell)>;
  // Old and new area; either may be null.
  using ObjectAreaChangedHandler =
      std::function<void(InstanceZoneObject& obj, ZoneArea* old_area, ZoneArea* new_area)>;
  // The event the zone is about to send for this object; a handler may
  // replace it or drop it (set it to null).
  using ObjectSendingEventHandler =
      std::function<void(InstanceZoneObject& obj, CommonLang::Ref<ObjectEvent>& evt)>;

  InstanceZoneObject(const InstanceZoneObject&) = delete;
  InstanceZoneObject& operator=(const InstanceZoneObject&) = delete;
  // Lowers AllocObjectCount and returns the pause timer to its pool.
  ~InstanceZoneObject() override;

  // Objects made and not yet disposed; objects made and not yet destroyed.
  static int32_t ActiveObjectCount() noexcept;
  static int32_t AllocObjectCount() noexcept;

  // Whether the object is a fixed blocker: never pushed, it blocks movers
  // as terrain does.
  const bool IsStaticBlockable;
  // Derived kinds may clear it; nothing in the zone reads it.
  bool IsAffectNearChange = true;

  ZoneObjectKind Kind() const noexcept { return mKind; }
  // This object as its kind, or null when it is of another kind: the
  // answer of dynamic_cast to the kind's class, without a cast. Defined
  // with each kind's class (instance_unit.h, instance_spell.h,
  // instance_item.h).
  inline InstanceUnit* AsUnit() noexcept;
  inline const InstanceUnit* AsUnit() const noexcept;
  inline InstanceSpell* AsSpell() noexcept;
  inline const InstanceSpell* AsSpell() const noexcept;
  inline InstanceItem* AsItem() noexcept;
  inline const InstanceItem* AsItem() const noexcept;

  // The zone-unique id; 0 until the object is added.
  uint32_t ID() const noexcept { return mID; }
  InstanceZone& Parent() const noexcept { return *mZone; }
  // The zone's catalogue.
  TemplateManager* Templates() const;
  // Whether the object is in the zone.
  bool IsInZone() const noexcept { return mAdded; }
  // False once the object was removed from the zone.
  bool Enable() const noexcept { return !mMarkRemoved; }
  const CommonLang::Ref<CommonLang::Random>& RandomN() const noexcept { return mParentRandom; }
  // Lived time in whole ms; paused ticks do not count.
  int32_t PassTimeMS() const noexcept { return mQueryPassTimeMS; }
  const CommonLang::Str& UnitTag() const noexcept { return mUnitTag; }
  void UnitTag(const CommonLang::Str& value) { mUnitTag = value; }
  // The area the object stands in, or null. Read anew only when the object
  // is added (changeArea).
  ZoneArea* CurrentArea() const noexcept { return mCurrentArea.get(); }
  // The range test of blink moves, made by CreateObjectRangeSensing on
  // first use (a constructor cannot reach a kind's factory). Kinds that
  // make none share one plain test: a spell asks every tick, and an object
  // of its own per spell was one more cache miss each time.
  // The walk of the tick calls these a few objects ahead of the one it
  // steps, so that the loads of several objects overlap: first the
  // object's own fields its step reads first (from its address alone),
  // then what they point at, once they have come in.
  static void PrefetchStep(const InstanceZoneObject* o) noexcept {
    __builtin_prefetch(o);
    __builtin_prefetch(&o->mPos);
    __builtin_prefetch(&o->mPauseTime);
  }
  void PrefetchLinks() const noexcept {}
  // What the position batch reads of a moved object.
  static void PrefetchSyncPos(const InstanceZoneObject* o) noexcept {
    __builtin_prefetch(o);
    __builtin_prefetch(&o->mPos);
    __builtin_prefetch(&o->mDirection);
    __builtin_prefetch(&o->mZ);
  }
  ObjectRangeSensing& RangeSensing() {
    if (mSensing == nullptr) mSensing = &makeRangeSensing();
    return *mSensing;
  }
  // This object's node of the zone's object grid.
  Helper::SpaceDivision::ObjectCellNode& CellNode() noexcept { return mCurCellNode; }
  // The grid cell the node is filed in, or null.
  Helper::SpaceDivision::SpaceCellNode* CurrentSpaceCellNode() const noexcept {
    return mCurCellNode.Cell();
  }
  bool PosDirty() const noexcept { return mCurCellNode.PosDirty(); }

  // Position-object view.
  float X() const override { return mPos.x; }
  float Y() const override { return mPos.y; }
  // Radians from +x, not normalised.
  float Direction() const override { return mDirection; }
  // The blocking radius.
  float RadiusSize() const override { return BodyBlockSize(); }
  virtual bool IsPaused() const { return mIsPause; }
  float Z() const noexcept { return mZ; }
  void Z(float value) noexcept { mZ = value; }

  // The area-of-interest group the object is in, or null.
  ObjectAoiStatus* AoiStatus() const noexcept { return mAoiStatus; }
  // Moves the object to group `aoi` (null for none): leaves the current
  // group (its leave event), then joins `aoi` (its enter event). Nothing
  // happens when `aoi` is the current group. When another member of `aoi`
  // has this object's id, the object ends in no group.
  void setAoiStatus(ObjectAoiStatus* aoi);

  // --- Life in the zone (called by the zone) ---

  // Takes an id, places the object, files it in the zone's grid and reads
  // its area when the zone has areas. False, changing nothing, when the
  // object is in a zone already.
  bool tryAdd(float x, float y, float direction);
  // Raises OnObjectAdded, then the kind's onAdded().
  void onAdded(InstanceZone& zone);
  // Clears the area (no area events), marks the object removed, takes it
  // out of the grid and its area-of-interest group, runs the kind's
  // onRemoved(), then raises OnObjectRemoved.
  void onRemoved(InstanceZone& zone);
  // The kind's onUpdate(), then the pause count-down or the lived time.
  void onUpdate(InstanceZone& zone);
  // Raises OnObjectSendingEvent; a handler may replace or drop `evt`.
  void onSendingEvent(CommonLang::Ref<ObjectEvent>& evt);
  // Re-reads the area under the object; only tryAdd calls it.
  void changeArea();

  // Whether position, facing or (with the zone's IsSyncZ) height changed
  // since the last call; remembers the current values. False, storing
  // nothing, once the object was removed.
  virtual bool updatePos(InstanceZone& zone);
  // Fills `ret` and answers true when the last updatePos found a change.
  virtual bool GenSyncPos(SyncPosEvent::UnitPos& ret);
  // The current id, position, height and facing.
  SyncPosEvent::UnitPos GetSyncPos() const;
  // Pauses or resumes; a timed pause (timeMS > 0) ends by itself.
  virtual void Pause(bool pause, int32_t timeMS);
  // Drops every handler of the five events.
  virtual void clearEvents();

  // Places the object; with `touchMap` a blocked spot refuses the move.
  // Neither the area nor the facing changes.
  bool setPos(float x, float y, bool touchMap = false);
  bool setPos(float x, float y, float z, bool touchMap = false);

  // --- What each kind answers ---

  virtual bool IntersectMap() const = 0;
  virtual bool IntersectObj() const = 0;
  // Whether the object may be pushed.
  virtual bool Moveable() const = 0;
  // The radius of the body that stops movement.
  virtual float BodyBlockSize() const = 0;
  // The radius of the body that attacks and spells hit.
  virtual float BodyHitSize() const = 0;
  // Body height, for height overlap tests.
  virtual float BodyHeight() const = 0;
  // Whether the object is sent to clients.
  virtual bool ClientVisible() const = 0;
  // Push weight.
  virtual float Weight() const = 0;
  // Whether the object's position is synchronised.
  virtual bool SyncPos() const = 0;
  // Snapshot for clients (`network`: for the wire).
  virtual CommonLang::Ref<SyncObjectInfo> GenSyncInfo(bool network) = 0;

  // --- Facing ---

  // Faces the point; nothing changes when it is the current position.
  virtual void faceTo(float x, float y);
  virtual void faceTo(float direction) { mDirection = direction; }
  // Adds to the facing, not normalised.
  virtual void turn(float add) { mDirection += add; }
  // Queues the current id, position and facing as a forced sync; one event
  // object is reused for every call.
  virtual void SendForceSync();

  // --- Movement steps ---

  virtual void flyTo(float direction, float speedSEC, int32_t intervalMS);
  // Returns whether the target was reached.
  virtual bool flyToTarget(float x, float y, float speedSEC, int32_t intervalMS);
  void flyToTargetTunning(float x, float y, float speedSEC, float tunningSpeedSEC,
                          int32_t intervalMS);
  // faceTo(x, y) then flyToTarget(x, y, ...) as this class does them, with
  // the one angle both work out taken once. Only for a kind that overrides
  // neither.
  bool faceAndFlyToTarget(float x, float y, float speedSEC, int32_t intervalMS);
  bool IsInReboundArea();
  // Returns the zone's border answer.
  float ReboundFlyTo(float direction, float speedSEC, int32_t intervalMS);
  // Always false.
  bool jumpTo(float direction, float speedSEC, int32_t intervalMS, bool ignore_z);
  // Returns whether the target was reached.
  virtual bool jumpToTarget(float x, float y, float speedSEC, int32_t intervalMS, bool ignore_z);
  virtual MoveBlockResult moveBlockTo(float angle, float speedSEC, int32_t intervalMS);
  virtual void moveTo(float angle, float speedSEC, int32_t intervalMS);
  virtual MoveBlockResult moveBlockTo(float x, float y, float speedSEC, int32_t intervalMS);
  // Stops within `fDistance` of the point.
  MoveBlockResult moveBlockTo(float x, float y, float speedSEC, int32_t intervalMS,
                              float fDistance);
  MoveBlockResult MoveBlockToTargetFace(InstanceZoneObject& targetUnit, float speedSEC,
                                        int32_t intervalMS);
  MoveBlockResult MoveBlockToTarget(InstanceZoneObject& targetUnit, float speedSEC,
                                    int32_t intervalMS, float skillRange);
  virtual MoveBlockResult moveBlock(float dx, float dy);
  MoveImpactResult moveImpactTo(float x, float y, float speedSEC, int32_t intervalMS);
  MoveImpactResult moveImpact(float angle, float speedSEC, int32_t intervalMS);
  MoveImpactResult moveImpactDistance(float angle, float distance);
  virtual MoveImpactResult moveImpactInner(float angle, float distance, uint32_t depth);
  // Returns whether terrain was touched.
  bool moveLinearMap(float distance, float angle);
  virtual MoveBlockResult moveLinear(float distance, float angle, bool ignore_map,
                                     bool ignore_obj);
  // `targetPos` and `targetUnit` may be null; returns whether a move was
  // made.
  virtual bool moveBlink(const BlinkMove& blink, const CommonLang::Vector::Vector2* targetPos,
                         InstanceZoneObject* targetUnit);
  // Returns whether this object gave way at least once.
  bool ElasticOtherObjects();
  // Returns whether this object gave way.
  bool ElasticOtherObject(InstanceZoneObject& o);

  // --- Events ---

  HandlerList<ObjectHandler>& OnObjectAdded() { return events().mOnObjectAdded; }
  HandlerList<ObjectHandler>& OnObjectRemoved() { return events().mOnObjectRemoved; }
  // Can be subscribed; nothing in the zone raises it.
  HandlerList<ObjectSpaceChangedHandler>& OnObjectSpaceChanged() { return events().mOnObjectSpaceChanged; }
  HandlerList<ObjectAreaChangedHandler>& OnObjectAreaChanged() { return events().mOnObjectAreaChanged; }
  HandlerList<ObjectSendingEventHandler>& OnObjectSendingEvent() { return events().mOnObjectSendingEvent; }

 protected:
  friend class ObjectAoiStatus;

  // InstanceUnit, InstanceSpell and InstanceItem pass their own kind.
  InstanceZoneObject(InstanceZone& zone, bool is_static_block,
                     ZoneObjectKind kind = ZoneObjectKind::Other);

  // Drops the object from the grid and its handlers, clears the
  // attributes, then lowers ActiveObjectCount.
  void Disposing() override;

  // Makes the range test of RangeSensing; null (the default) takes the
  // shared plain test.
  virtual CommonLang::Ref<ObjectRangeSensing> CreateObjectRangeSensing();

  // The kind's hooks.
  virtual void onUpdate() = 0;
  virtual void onAdded() = 0;
  virtual void onRemoved() = 0;
  // After the area changed; `old_area` and `new_area` may be null.
  virtual void onAreaChanged(ZoneArea* old_area, ZoneArea* new_area);
  virtual void onMoveBlockWithObject(InstanceZoneObject& obj);
  virtual bool onBlockOther(InstanceZoneObject& obj);

  // The fields lie by use: what every tick reads of every object first (in
  // a zone of thousands each line of an object is a cache miss), then what
  // moves and pauses need, the rarely used last and the events apart.
 private:
  const ZoneObjectKind mKind;

 protected:
  bool mAdded = false;
  bool mMarkRemoved = false;
  bool mIsPause = false;
  bool mNeedGenSyncPos = true;
  uint32_t mID = 0;
  int32_t mQueryPassTimeMS = 0;
  InstanceZone* mZone;
  CommonLang::TVector2 mPos;
  CommonLang::TVector2 mPosPrevFrame;
  float mPosZPrevFrame = 0.0f;
  float mDirectionPrevFrame = 0.0f;
  float mDirection = 0.0f;
  float mZ = 0.0f;
  double mCurPassTimeMS = 0.0;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> mPauseTime;
  Helper::SpaceDivision::ObjectCellNode mCurCellNode;
  CommonLang::Ref<CommonLang::Random> mParentRandom;
  ObjectAoiStatus* mAoiStatus = nullptr;
  CommonLang::Ref<ZoneArea> mCurrentArea;
  CommonLang::Ref<ObjectRangeSensing> rangeSensing;
  // Made at the first SendForceSync.
  CommonLang::Ref<ObjectForceSyncPosEvent> mForceSync;
  CommonLang::Str mUnitTag;

 private:
  // The five events, made at the first subscription (most objects have
  // none; five empty lists were 120 bytes of every object).
  struct Events {
    HandlerList<ObjectHandler> mOnObjectAdded;
    HandlerList<ObjectHandler> mOnObjectRemoved;
    HandlerList<ObjectSpaceChangedHandler> mOnObjectSpaceChanged;
    HandlerList<ObjectAreaChangedHandler> mOnObjectAreaChanged;
    HandlerList<ObjectSendingEventHandler> mOnObjectSendingEvent;
  };
  Events& events();

  ObjectRangeSensing& makeRangeSensing();
  ObjectRangeSensing* mSensing = nullptr;  // rangeSensing, or the shared plain test
  // Hands the pause timer back to its pool and forgets it.
  void dropPauseTime();

  std::unique_ptr<Events> mEvents;
};

// `obj` as a T, or null: the answer of dynamic_cast<T*>(obj). The three
// kinds' classes answer from the tag; a class below one of them is looked
// for among that kind only, so the other kinds cost no cast.
template <class T>
T* ZoneObjectCast(InstanceZoneObject* obj) {
  using B = std::remove_const_t<T>;
  if (obj == nullptr) return nullptr;
  if constexpr (std::is_same_v<B, InstanceZoneObject>) {
    return obj;
  } else if constexpr (std::is_same_v<B, InstanceUnit>) {
    return obj->AsUnit();
  } else if constexpr (std::is_same_v<B, InstanceSpell>) {
    return obj->AsSpell();
  } else if constexpr (std::is_same_v<B, InstanceItem>) {
    return obj->AsItem();
  } else if constexpr (std::is_base_of_v<InstanceUnit, B>) {
    InstanceUnit* unit = obj->AsUnit();
    return unit != nullptr ? dynamic_cast<T*>(unit) : nullptr;
  } else if constexpr (std::is_base_of_v<InstanceSpell, B>) {
    InstanceSpell* spell = obj->AsSpell();
    return spell != nullptr ? dynamic_cast<T*>(spell) : nullptr;
  } else if constexpr (std::is_base_of_v<InstanceItem, B>) {
    InstanceItem* item = obj->AsItem();
    return item != nullptr ? dynamic_cast<T*>(item) : nullptr;
  } else {
    return dynamic_cast<T*>(obj);
  }
}

// A value type holding an object id; nothing in the system uses it.
struct ObjectID {
  uint32_t mValue = 0;
  uint32_t ID() const noexcept { return mValue; }
  void ID(uint32_t) noexcept {}
};

// An empty marker class; nothing in the system uses it.
class ID {};

}  // namespace CommonAI::Zone::Instance
