#pragma once

// InstanceZone: one running zone. This is the part of the zone that
// templates, records and zone objects read: its catalogue, its one seeded
// random source (from which every random choice of the zone and of its
// objects is drawn, so equal seeds give equal battles), and the space
// questions that moving objects ask.
//
// Current surface, short of the full zone:
// - Clocks: UpdateIntervalMS, Tick, MinStep. BeginTick/EndTick run the
//   clock steps of a tick (its start: interval and, at the first tick,
//   MinStep; its end: pass time and tick count) for callers that step
//   objects themselves.
// - Registry: RegisterObject/UnregisterObject keep the objects by id in
//   slot order (a freed slot is reused, last freed first); AllObjects and
//   AllUnits are the snapshots in that order.
// - Events: queueObjectEvent keeps the queued events in order
//   (QueuedEvents); nothing delivers them yet.
// - Terrain: the zone builds none by itself. SetupTerrain hands it a
//   terrain source and runs InitTerrain. Without a terrain, a spot or a
//   line is not blocked, no path is found, no area is found and a border
//   slide moves freely.
// - Object grid: none unless one is handed in (SetSpaceDivision), and the
//   zone files no object in it (swapSpace files nothing). Without a grid
//   the near visits walk the object list from the last to the first.
//
// The zone does not own its catalogue or its listener; both outlive it.
// Threading: a zone and everything in it belong to the one thread that
// steps it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/math/random.h"
#include "base/math/t_vector2.h"
#include "zone/instance/game_entity.h"
#include "zone/instance/handler_list.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/instance/object_sorters.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/collider.h"
#include "zone/space/space_division.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class TemplateManager;
class Config;
class ZoneInfo;
class Event;
class ObjectEvent;
class LaunchSpell;
class SpellTemplate;
namespace Formula {
class AttackSource;
}
namespace ZoneEditor {
class SceneData;
}
namespace Helper {
class ZoneManhattanMap;
class ManhattanMapAreaGenerator;
}  // namespace Helper
}  // namespace CommonAI::Zone

namespace CommonLang::Vector {
class Vector2;
}

namespace CommonAI::Zone::Instance {

class ZoneArea;
class SpellChainLevelInfo;

class InstanceZone : public GameEntity {
 public:
  // Old and new area; either may be null.
  using ObjectAreaChangedHandler = std::function<void(
      InstanceZone& zone, InstanceZoneObject& obj, ZoneArea* old_area, ZoneArea* new_area)>;
  template <class T>
  using ObjectForEachAction = Helper::SpaceDivision::ObjectForEachAction<T>;

  // Takes the random source from the installed factory's
  // CreateRandom(randomSeed). `data` and `spaceDivSize` serve the scene's
  // terrain and object grid. MinStep starts as the step of one frame at
  // the configured frame rate.
  InstanceZone(TemplateManager* templates, InstanceZoneListener* listener,
               const CommonLang::Ref<ZoneEditor::SceneData>& data, int32_t spaceDivSize,
               int32_t maxUnitCount, int32_t randomSeed);
  ~InstanceZone() override;

  TemplateManager* Templates() const noexcept { return mTemplates; }
  // The engine settings of the catalogue; the defaults without one.
  const Config& CFG() const;
  // The zone's random source, shared with the objects made while it is
  // the zone's.
  const CommonLang::Ref<CommonLang::Random>& RandomN() const noexcept { return random; }
  int32_t MaxUnitCount() const noexcept { return mMaxUnitCount; }

  // --- Clocks and settings ---

  // The interval of the current (or last) tick, in ms.
  int32_t UpdateIntervalMS() const noexcept { return mLastInterval; }
  void UpdateIntervalMS(int32_t value) noexcept { mLastInterval = value; }
  // Completed ticks.
  uint64_t Tick() const noexcept { return mTimer; }
  // Simulated ms of completed ticks.
  int64_t PassTimeMS() const noexcept { return mQueryPassTimeMS; }
  // Start of a tick: the interval, and at the first tick (Tick 0) MinStep
  // from the real interval and the pass times cleared.
  void BeginTick(int32_t intervalMS);
  // End of a tick: pass time grows by the interval, Tick by one.
  void EndTick();
  // The smallest step that still counts as movement.
  float MinStep() const noexcept { return mMinStep; }
  void MinStep(float value) noexcept { mMinStep = value; }
  int32_t SpaceDivSize() const noexcept { return mSpaceDivSize; }
  void SpaceDivSize(int32_t value) noexcept { mSpaceDivSize = value; }
  // Whether position batches carry heights.
  bool IsSyncZ() const noexcept { return mIsSyncZ; }
  void IsSyncZ(bool value) noexcept { mIsSyncZ = value; }
  // Whether the terrain defines areas; set by whoever binds them.
  bool HasArea() const noexcept { return mHasArea; }
  void HasArea(bool value) noexcept { mHasArea = value; }

  // --- Objects ---

  // The next object id: 1 for the first.
  uint32_t genObjectID();
  // Keeps `obj` under its id (units also in the unit list). An id in use
  // throws the map's duplicate-key failure; null is ignored.
  void RegisterObject(const CommonLang::Ref<InstanceZoneObject>& obj);
  // Drops the object with `obj`'s id; false when there was none.
  bool UnregisterObject(const InstanceZoneObject& obj);
  // The object with that id, or null (also for 0).
  InstanceZoneObject* GetObject(uint32_t id) const;
  // The snapshots, in registry order; rebuilt after a change when read.
  const std::vector<InstanceZoneObject*>& AllObjects();
  const std::vector<InstanceUnit*>& AllUnits();
  int32_t AllObjectsCount() const noexcept { return mObjects.Count(); }
  int32_t AllUnitsCount() const noexcept { return mUnits.Count(); }

  // --- Events out ---

  // For an object with an id that is in the zone: lets its sending-event
  // handlers replace or drop `evt`, stamps what remains with the object's
  // id and the object as sender, and queues it. Otherwise nothing.
  void queueObjectEvent(InstanceZoneObject& obj, CommonLang::Ref<ObjectEvent> evt);
  // The queued events, oldest first.
  const std::vector<CommonLang::Ref<Event>>& QueuedEvents() const noexcept {
    return mSendingEvents;
  }

  // --- Scene border (battle scenes replace these) ---

  // May rewrite the step (dx, dy) of a rebound flight; returns 0 and
  // leaves it here.
  virtual float CollidesSceneBorder(const CommonLang::TVector2& pos, float distance,
                                    float direction, float& dx, float& dy);
  // True here.
  virtual bool IsInSceneBorder(const CommonLang::TVector2& pos);

  // --- Terrain ---

  // The terrain source; null until SetupTerrain.
  const CommonLang::Ref<ZoneInfo>& TerrainSrc() const noexcept { return m_TerrainSrc; }
  // Sizes of the terrain source; 0 without one.
  int32_t TotalWidth() const;
  int32_t TotalHeight() const;
  int32_t GridCellW() const;
  int32_t GridCellH() const;
  int32_t XCount() const;
  int32_t YCount() const;
  // Takes the scene's terrain as the terrain source and builds the
  // terrain from it (InitTerrain, which clears the scene's terrain text).
  void SetupTerrain(ZoneEditor::SceneData& data);
  // Takes `info` as the terrain source and builds the terrain from a copy.
  void SetupTerrain(const CommonLang::Ref<ZoneInfo>& info);
  // Builds the terrain grid, the path finder (8-neighbour, coarse blocks
  // of `spaceDiv`) and the area generator from a copy of the terrain
  // source; clears `data`'s terrain when `data` is given.
  virtual void InitTerrain(ZoneEditor::SceneData* data, int32_t spaceDiv,
                           CommonLang::Ref<Helper::ZoneManhattanMap>& terrain,
                           CommonLang::Ref<Helper::AstarManhattan>& pathFinder,
                           CommonLang::Ref<Helper::ManhattanMapAreaGenerator>& areaGen);
  // Disposes the path finder and the terrain grid and drops all three.
  virtual void DisposeTerrain();
  const CommonLang::Ref<Helper::AstarManhattan>& PathFinder() const noexcept {
    return path_finder;
  }
  const CommonLang::Ref<Helper::ZoneManhattanMap>& PathFinderTerrain() const noexcept {
    return path_terrain_data;
  }
  const CommonLang::Ref<Helper::ManhattanMapAreaGenerator>& TerrainAreaGenerator() const noexcept {
    return path_terrain_area_gen;
  }

  // Whether the cell of o's position (of (x, y)) is blocked.
  virtual bool TouchMap(const InstanceZoneObject& o);
  virtual bool TryTouchMap(const InstanceZoneObject& o, float x, float y);
  // Moves (x, y) by dx, then by dy, each unless its target cell is
  // blocked. Without a terrain both moves are made (ARRIVE).
  virtual Helper::AstarManhattan::TryMoveToMapBorderResult TryMoveToMapBorder(
      const InstanceZoneObject& o, float& x, float& y, float dx, float dy);
  // Whether terrain blocks the line; false when an end lies outside the
  // terrain rectangle (bounds included) or there is no terrain.
  virtual bool RaycastMap(const InstanceZoneObject* src, float sx, float sy, float dx, float dy);
  bool intersectMapByBlock(int32_t bx, int32_t by);
  bool intersectMapByPos(float x, float y);
  // The first way point of an optimised path, or null when there is no
  // way, the points are off the map or there is no terrain.
  CommonLang::Ref<Helper::AstarManhattan::MWayPoint> findPath(float sx, float sy, float dx,
                                                              float dy);
  // The area of the terrain cell under (x, y) (of cell (bx, by)), or null.
  CommonLang::Ref<ZoneArea> GetArea(float x, float y);
  CommonLang::Ref<ZoneArea> GetAreaByBlock(int32_t bx, int32_t by);

  // --- Touching ---

  // Whether the centres of s and d lie within |minDis| (with minDis 0:
  // within the sum of both block sizes times OBJECT_CHECK_BLOCK_SIZE).
  // False for an object and itself.
  virtual bool TouchObject2(const InstanceZoneObject& s, const InstanceZoneObject& d,
                            float minDis = 0.0f);
  // The first object near a's position that is a static blocker colliding
  // with objects and touching a, or null.
  InstanceZoneObject* intersectNearStaticBlockable(InstanceZoneObject& a);
  // The same, with overlapping height ranges.
  InstanceZoneObject* intersectNearStaticBlockableZ(InstanceZoneObject& a);
  // The first object near a's position that collides with objects and
  // touches a, or null.
  InstanceZoneObject* intersectNearUnit(InstanceZoneObject& a);

  // --- Object grid ---

  // The object grid, or null.
  Helper::SpaceDivision* SpaceDiv() const noexcept { return mSpaceDiv.get(); }
  // Hands in an object grid (null drops it).
  void SetSpaceDivision(std::unique_ptr<Helper::SpaceDivision> grid);
  // Does nothing: the zone keeps no per-object grid membership.
  void clearSpace(InstanceZoneObject& obj);
  // Files nothing; returns true.
  bool swapSpace(InstanceZoneObject& obj, bool nearchange);
  // Leave notice to `old_area` and enter notice to `new_area` (each when
  // present and enabled), then raises OnObjectAreaChanged.
  void swapArea(InstanceZoneObject& obj, ZoneArea* old_area, ZoneArea* new_area);
  HandlerList<ObjectAreaChangedHandler>& OnObjectAreaChanged() noexcept {
    return mOnObjectAreaChanged;
  }

  // Visit the objects of kind T near (x, y) (within r; in the rectangle)
  // through the grid; without a grid every object of the zone, from the
  // last to the first. Return whether the visitor cancelled.
  template <class T>
  bool ForEachNearObjects(float x, float y, const ObjectForEachAction<T>& visitor);
  template <class T>
  bool ForEachNearObjects(float x, float y, float r, const ObjectForEachAction<T>& visitor);
  template <class T>
  bool ForEachNearObjectsRect(float x1, float y1, float x2, float y2,
                              const ObjectForEachAction<T>& visitor);

  // Appends the objects of kind T visited over the rectangle of the two
  // end points that `func` finds touching the swept circle; returns how
  // many were appended.
  template <class T>
  int32_t getObjectsRoundLineRange(const Helper::Collider::ObjectBodyTouchRoundLine& func,
                                   float sx, float sy, float dx, float dy, float line_r,
                                   CommonLang::List<T*>& list);
  template <class T>
  CommonLang::Ref<CommonLang::List<T*>> getObjectsRoundLineRange(
      const Helper::Collider::ObjectBodyTouchRoundLine& func, float sx, float sy, float dx,
      float dy, float line_r);
  // The grid's estimate of the objects near (x, y); 10 without a grid.
  int32_t getNearObjectsCapacity(float x, float y) const;

  // === Sections filled in by the parts of the zone that are being built
  // (each keeps to its own section; see the section's .cpp file) ===

  // --- Adding and removing objects (instance_zone_add.cpp) ---

  // --- end adding and removing ---

  // --- Notifications, handler events, quests, game-server messages
  //     (instance_zone_events.cpp) ---

  // --- end notifications ---

  // --- Spell launching (instance_zone_spell.cpp) ---

  // A unit launches `launch` from (startX, startY) at `targetUnitID` (0
  // for none) and `targetPos` (may be null; the spells get a copy). Every
  // spell of one launch holds the same per-launch template copy.
  void unitLaunchSpell(InstanceUnit& launcher, const CommonLang::Ref<LaunchSpell>& launch,
                       float startX, float startY, uint32_t targetUnitID,
                       const CommonLang::Ref<CommonLang::Vector::Vector2>& targetPos);
  // A spell launches further spells; they carry its chain and its
  // launcher. A launch whose sender is the launcher is a unit launch.
  void spellLaunchSpell(InstanceSpell& sender, const CommonLang::Ref<LaunchSpell>& launch,
                        float startX, float startY, uint32_t targetUnitID,
                        const CommonLang::Ref<CommonLang::Vector::Vector2>& targetPos);
  // The spell of the attack in `source` launched at the hit unit `damage`.
  void attackLaunchSpell(InstanceUnit& attacker, InstanceUnit& damage,
                         Formula::AttackSource& source);

  // Geometry hooks of the placement; battle scenes may measure otherwise.
  // Moves `pos` by `launcherDirectionRange` along `direction`.
  virtual void GetSpellLauncherDirectionPos(CommonLang::Vector::Vector2& pos, float direction,
                                            float launcherDirectionRange);
  virtual float GetRealRange(float range);
  virtual float ViewCoordinateValue(float value);
  // Kept for scenes that override it; nothing calls it.
  virtual void GetSpellLauncherAroundPos();

  // --- end spell launching ---

  // --- Attacks, attack shapes, shape queries and selections
  //     (instance_zone_attack.cpp) ---

  // --- end attacks ---

  // --- Summoning and pickable items (instance_zone_items.cpp) ---

  // --- end summoning and items ---

  // --- Sync snapshots (instance_zone_sync.cpp) ---

  // --- end sync snapshots ---

  // --- Scene objects: flags, regions, areas, way points, decorations,
  //     triggers (instance_zone_scene.cpp) ---

  // --- end scene objects ---

 protected:
  void Disposing() override;

  TemplateManager* mTemplates;
  InstanceZoneListener* mListener;
  int32_t mMaxUnitCount;
  CommonLang::Ref<CommonLang::Random> random;

 private:
  // Visits the object list from the last to the first.
  template <class T>
  bool forEachObjectBackwards(const ObjectForEachAction<T>& visitor);

  std::vector<CommonLang::Ref<Event>> mSendingEvents;
  CommonLang::HashMap<uint32_t, CommonLang::Ref<InstanceZoneObject>> mObjects;
  CommonLang::HashMap<uint32_t, InstanceUnit*> mUnits;
  std::vector<InstanceZoneObject*> mObjectsSnapshot;
  std::vector<InstanceUnit*> mUnitsSnapshot;
  bool mObjectsDirty = true;
  bool mUnitsDirty = true;
  int32_t mLastInterval = 0;
  uint64_t mTimer = 0;
  int64_t mCurPassTimeMS = 0;
  int64_t mQueryPassTimeMS = 0;
  CommonLang::Ref<ZoneInfo> m_TerrainSrc;
  std::unique_ptr<Helper::SpaceDivision> mSpaceDiv;
  int32_t mSpaceDivSize;
  float mMinStep = 0.0f;
  bool mIsSyncZ = false;
  uint32_t mObjectIDIndexer = 0;
  bool mHasArea = false;
  HandlerList<ObjectAreaChangedHandler> mOnObjectAreaChanged;
  CommonLang::Ref<Helper::ZoneManhattanMap> path_terrain_data;
  CommonLang::Ref<Helper::AstarManhattan> path_finder;
  CommonLang::Ref<Helper::ManhattanMapAreaGenerator> path_terrain_area_gen;

  // --- fields: adding and removing ---

  // --- fields: notifications ---

  // --- fields: spell launching ---

  // Which of the three launches is placing spells.
  enum class SpellLaunchKind : uint8_t { Unit, Spell, Attack };
  // One spell placed by a launch (AddSpell with the launch's chain).
  void launchOneSpell(const CommonLang::Ref<SpellTemplate>& spell,
                      const CommonLang::Ref<LaunchSpell>& launch, InstanceZoneObject* sender,
                      InstanceUnit* launcher, uint32_t targetID,
                      const CommonLang::Ref<CommonLang::Vector::Vector2>& targetPos, float x,
                      float y, float direction,
                      const CommonLang::Ref<SpellChainLevelInfo>& chain);
  // The launcher-direction placement around `origin`.
  void launchSpellsByLauncherDirection(SpellLaunchKind kind,
                                       const CommonLang::Ref<SpellTemplate>& spell,
                                       const CommonLang::Ref<LaunchSpell>& launch,
                                       InstanceZoneObject* sender, InstanceUnit* launcher,
                                       InstanceZoneObject& origin, uint32_t targetID,
                                       CommonLang::Ref<CommonLang::Vector::Vector2> point,
                                       const CommonLang::Ref<SpellChainLevelInfo>& chain);
  // Spells scattered inside the body of `body` around (x, y).
  void launchSpellsInBody(const CommonLang::Ref<SpellTemplate>& spell,
                          const CommonLang::Ref<LaunchSpell>& launch, InstanceZoneObject* sender,
                          InstanceUnit* launcher, InstanceZoneObject& body, float x, float y,
                          uint32_t targetID,
                          const CommonLang::Ref<CommonLang::Vector::Vector2>& targetPos,
                          const CommonLang::Ref<SpellChainLevelInfo>& chain);

  // --- fields: attacks ---

  // --- fields: summoning and items ---

  // --- fields: sync snapshots ---

  // --- fields: scene objects ---

  // --- end of the sections' fields ---
};

template <class T>
bool InstanceZone::forEachObjectBackwards(const ObjectForEachAction<T>& visitor) {
  // A visitor may change the registry: walk a copy that keeps every
  // visited object alive until the walk ends.
  std::vector<CommonLang::Ref<InstanceZoneObject>> list;
  list.reserve(static_cast<size_t>(mObjects.Count()));
  for (const CommonLang::Ref<InstanceZoneObject>& o : mObjects.Values()) list.push_back(o);
  bool cancel = false;
  for (size_t i = list.size(); i-- > 0;) {
    T* t = dynamic_cast<T*>(list[i].get());
    if (t == nullptr) continue;
    visitor(t, cancel);
    if (cancel) return true;
  }
  return false;
}

template <class T>
bool InstanceZone::ForEachNearObjects(float x, float y, const ObjectForEachAction<T>& visitor) {
  if (mSpaceDiv != nullptr) return mSpaceDiv->ForEachNearObjects<T>(x, y, visitor);
  return forEachObjectBackwards<T>(visitor);
}

template <class T>
bool InstanceZone::ForEachNearObjects(float x, float y, float r,
                                      const ObjectForEachAction<T>& visitor) {
  if (mSpaceDiv != nullptr) return mSpaceDiv->ForEachNearObjects<T>(x, y, r, visitor);
  return forEachObjectBackwards<T>(visitor);
}

template <class T>
bool InstanceZone::ForEachNearObjectsRect(float x1, float y1, float x2, float y2,
                                          const ObjectForEachAction<T>& visitor) {
  if (mSpaceDiv != nullptr) return mSpaceDiv->ForEachNearObjectsRect<T>(x1, y1, x2, y2, visitor);
  return forEachObjectBackwards<T>(visitor);
}

template <class T>
int32_t InstanceZone::getObjectsRoundLineRange(
    const Helper::Collider::ObjectBodyTouchRoundLine& func, float sx, float sy, float dx, float dy,
    float line_r, CommonLang::List<T*>& list) {
  int32_t count = 0;
  ForEachNearObjectsRect<T>(sx, sy, dx, dy, [&](T* o, bool&) {
    if (func(*o, sx, sy, dx, dy, line_r)) {
      list.Add(o);
      ++count;
    }
  });
  return count;
}

template <class T>
CommonLang::Ref<CommonLang::List<T*>> InstanceZone::getObjectsRoundLineRange(
    const Helper::Collider::ObjectBodyTouchRoundLine& func, float sx, float sy, float dx, float dy,
    float line_r) {
  auto list = CommonLang::New<CommonLang::List<T*>>(getNearObjectsCapacity(sx, sy));
  getObjectsRoundLineRange<T>(func, sx, sy, dx, dy, line_r, *list);
  return list;
}

}  // namespace CommonAI::Zone::Instance
