#pragma once

// InstanceZone: one running zone, a deterministic two-dimensional
// simulation stepped only by its owner's Update(intervalMS). It owns every
// zone object (units, spells, items) through its registry, takes actions
// in (pushAction, any thread) and puts events out to its one listener.
//
// One tick, in this fixed order (units, spells, event scripts and rule
// hooks all observe it; replays depend on it):
//   1. the interval and a full event-script step budget; at the first
//      tick (Tick 0) MinStep from the real interval, the pass times cleared
//      and OnInit;
//   2. every queued action, drained until the queue is empty;
//   3. the zone tasks queued by queueTask, drained until empty (quest
//      results arrive here, so handlers of this tick already see them);
//   4. spells, then units, in registry order: onUpdate, then updatePos,
//      moved objects into the position batch;
//   5. OnUpdate;
//   6. delivery: the position batch first, then every queued event to the
//      listener, OnPostEvent and (game over) OnGameOver; events queued
//      meanwhile go out in the same loop;
//   7. time tasks;
//   8. the clocks: pass time, PassTimeSEC, Tick.
// Events queued after step 6 go out at the end of the next tick. The zone
// catches nothing: a throw leaves Update where it was raised.
// UpdateReport is the headless step: zone tasks, then onUpdate of spells
// and units, time tasks and the clocks; no actions, no positions, no
// OnInit/OnUpdate and no delivery. Its queued events are dropped at the
// end of each step so that a verification run does not grow without bound.
//
// Registry order decides who acts first; see InstanceZoneObjectMap.
// Terrain: the zone builds none by itself. SetupTerrain hands it a terrain
// source and runs InitTerrain. Without a terrain, a spot or a line is not
// blocked, no path is found, no area is found, a border slide moves freely
// and the size accessors answer 0. Object grid: none unless one is handed
// in (SetSpaceDivision); without one the near visits walk the object list
// from the last to the first.
//
// The zone does not own its catalogue or its listener; both outlive it.
// Threading: pushAction and queueTask may be called from any thread;
// everything else belongs to the one thread that calls Update.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/containers/sync_message_queue.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/pools/list_object_pool.h"
#include "base/math/random.h"
#include "base/math/t_vector2.h"
#include "base/time/time_task_ms.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/game_entity.h"
#include "zone/instance/handler_list.h"
#include "zone/instance/instance_zone_add_fwd.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/instance/instance_zone_object_map.h"
#include "zone/instance/object_sorters.h"
#include "zone/instance/zone_object_pool.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/collider.h"
#include "zone/space/space_division.h"
#include "zone/triggers/event_script_budget.h"
#include "zone/units/instance_unit.h"
#include "zone/zone_fwd.h"

namespace CommonLang {
class Logger;
class TimeTaskQueue;
class IExternalizable;
}  // namespace CommonLang

namespace CommonAI::ZoneServer {
class SendMessageB2R;
class SendMessageR2B;
class SendEventB2R;
}  // namespace CommonAI::ZoneServer

namespace CommonAI::Zone {
class TemplateManager;
class Config;
class ZoneInfo;
class Event;
class ObjectEvent;
class LaunchSpell;
class SpellTemplate;
class ZoneEvent;
class Action;
class ObjectAction;
class ActorRequest;
class ActorResponse;
class GameOverEvent;
class ItemTemplate;
using ZoneServer::SendEventB2R;
using ZoneServer::SendMessageB2R;
using ZoneServer::SendMessageR2B;
namespace Formula {
class IFormula;
class AttackSource;
}  // namespace Formula
class SummonUnit;
class UnitInfo;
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
  CL_REFLECT(InstanceZone)
 public:
  // Old and new area; either may be null.
  using ObjectAreaChangedHandler = std::function<void(
      InstanceZone& zone, InstanceZoneObject& obj, ZoneArea* old_area, ZoneArea* new_area)>;
  template <class T>
  using ObjectForEachAction = Helper::SpaceDivision::ObjectForEachAction<T>;
  using InstanceZoneObjectMap = Instance::InstanceZoneObjectMap;
  // A unit of work run on the ticking thread with the zone.
  using ZoneTask = std::function<void(InstanceZone& zone)>;

  // The position batch of one tick: the objects that moved, in the order
  // they were added, turned into the zone's one reused SyncPosEvent.
  // It takes no count on them: the tick keeps a registry walk open from its
  // object steps until the batch is made, and that walk keeps alive what
  // the tick drops (see Update). What is left in it after that is held.
  class PositionList {
   public:
    PositionList();
    bool Enable = true;
    int32_t Count() const noexcept { return static_cast<int32_t>(units.size()); }
    const std::vector<InstanceZoneObject*>& Units() const noexcept { return units; }
    // Does nothing while disabled.
    void Add(InstanceZoneObject& obj);
    void Clear();
    // Takes a count on every object not held yet, for a batch that
    // outlives the walk (disabled mid-tick, or a throw out of the tick).
    void Hold();
    // Null while disabled. Otherwise the reused event, reset and filled
    // from the moved objects, last moved first; IsHalf is always false
    // (the batch uses the full position form).
    CommonLang::Ref<SyncPosEvent> AsEvent(InstanceZone& zone);

   private:
    std::vector<InstanceZoneObject*> units;
    std::vector<CommonLang::Ref<InstanceZoneObject>> held;
    CommonLang::Ref<SyncPosEvent> posEvent;
  };

  // Takes the random source from the installed factory's
  // CreateRandom(randomSeed) and a registry from the pool. MinStep starts
  // as the step of one frame at the configured frame rate. `data` (may be
  // null) has its terrain grid built and names the logger.
  // Throws ArgumentException "SpaceDivSize must large than map 1 !" for a
  // spaceDivSize below 1; the failed zone is then not counted.
  // `listener` is required in a running game; without one (tests) events
  // still pass through OnPostEvent and OnGameOver at delivery.
  InstanceZone(TemplateManager* templates, InstanceZoneListener* listener,
               const CommonLang::Ref<ZoneEditor::SceneData>& data, int32_t spaceDivSize,
               int32_t maxUnitCount, int32_t randomSeed);
  ~InstanceZone() override;

  // Prepares the zone for another run: a new generator, catalogue,
  // listener, limits and an empty registry from the pool (the old one is
  // dropped, not pooled). Clocks, object ids, queues, time tasks, handlers,
  // terrain and settings stay as they were.
  void Set(TemplateManager* templates, InstanceZoneListener* listener,
           const CommonLang::Ref<ZoneEditor::SceneData>& data, int32_t spaceDivSize,
           int32_t maxUnitCount, int32_t randomSeed);
  // Replaces the generator with the factory's CreateRandom(randomSeed).
  void ResetRandom(int32_t randomSeed);

  // Zones constructed and not destroyed; constructions and Sets minus
  // disposals.
  static int32_t AllocZoneCount() noexcept;
  static int32_t ActiveZoneCount() noexcept;

  TemplateManager* Templates() const noexcept { return mTemplates; }
  // The engine settings of the catalogue; the defaults without one.
  const Config& CFG() const;
  // The zone's random source, shared with the objects made while it is
  // the zone's.
  const CommonLang::Ref<CommonLang::Random>& RandomN() const noexcept { return random; }
  const CommonLang::Ref<CommonLang::Random>& get_random() const noexcept { return random; }
  const CommonLang::Ref<CommonLang::Logger>& Log() const noexcept { return log; }
  InstanceZoneListener* Listener() const noexcept { return mListener; }
  int32_t MaxUnitCount() const noexcept { return mMaxUnitCount; }
  // Live spells one zone holds at most: a launch count or key frame from
  // data cannot fill the memory with spells.
  static constexpr int32_t kMaxSpellCount = 16384;
  const CommonLang::Str& UUID() const noexcept { return mUUID; }
  void UUID(CommonLang::Str value) { mUUID = std::move(value); }
  // A value kept for scripts; the zone never reads it.
  int32_t RandomSeed() const noexcept { return randomSeed; }
  void RandomSeed(int32_t value) noexcept { randomSeed = value; }

  // --- Clocks and settings ---

  // The interval of the current (or last) tick, in ms.
  int32_t UpdateIntervalMS() const noexcept { return mLastInterval; }
  // Completed ticks.
  uint64_t Tick() const noexcept { return mTimer; }
  uint64_t get_tick() const noexcept { return mTimer; }
  // Simulated ms of completed ticks, and its whole seconds.
  int64_t PassTimeMS() const noexcept { return mQueryPassTimeMS; }
  int64_t get_pass_time_ms() const noexcept { return mQueryPassTimeMS; }
  int32_t PassTimeSEC() const noexcept { return mQueryPassTimeSEC; }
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
  // While true the zone's own event writers (DoClientScript,
  // SendScriptCommand, GameOver, unit and spell adding, removal, summons)
  // make no event; the queue operations themselves ignore it.
  bool CloseQueueEvent() const noexcept { return closeQueueEvent; }
  void CloseQueueEvent(bool value) noexcept { closeQueueEvent = value; }
  // Position batches on or off.
  bool SyncPos() const noexcept { return sync_pos_list.Enable; }
  void SyncPos(bool value) noexcept { sync_pos_list.Enable = value; }
  const PositionList& PositionBatch() const noexcept { return sync_pos_list; }
  // Compact positions for objects made from now on; stored only when the
  // terrain source is at most 255 by 255, else false (also without one).
  bool IsHalfSync() const noexcept { return mHalfSync; }
  void IsHalfSync(bool value);
  // Whether the last object updated in the tick moved.
  bool UpdateDirty() const noexcept { return updateDirty; }

  // Conversions between configured and view values; all identity here.
  virtual float AspectRatio() const;
  virtual float ViewCoordinateValue(float value);
  virtual float ToConfigValue(float value);
  virtual float GetSizeByConfig(float value);

  // --- The tick ---

  // The headless step of verification runs (see the top of this file).
  virtual void UpdateReport(int32_t intervalMS);
  // One simulation step (see the top of this file).
  virtual void Update(int32_t intervalMS);

  // --- Actions in ---

  // Queues an action for the next Update; any thread. Null is ignored.
  void pushAction(CommonLang::Ref<Action> act);
  int32_t PendingActionCount() const { return mSyncActionQueue.Count(); }
  // Answers a Ping with a Pong; other system messages are ignored.
  virtual void processSystemMessage(Action& msg);

  // --- Zone tasks ---

  // Queues a task; any thread. Update (right after the actions) and
  // UpdateReport (first) run the queued tasks until the queue is empty.
  void queueTask(ZoneTask task);
  void doTask(const ZoneTask& task);
  int32_t PendingTaskCount() const { return mTasks.Count(); }

  // --- Events out ---

  // Append to the outgoing queue; delivered at the end of the tick.
  void queueEventInternal(CommonLang::Ref<Event> evt);
  // Sets the event's sender when one is given.
  void queueEvent(CommonLang::Ref<ZoneEvent> evt, GameEntity* sender = nullptr);
  // For an object with an id that is in the zone: lets its sending-event
  // handlers replace or drop `evt`, stamps what remains with the object's
  // id and the object as sender, and queues it. Otherwise nothing.
  void queueObjectEvent(InstanceZoneObject& obj, CommonLang::Ref<ObjectEvent> evt);
  // Same object test; the response takes the request's MessageID.
  void sendActorResponse(InstanceZoneObject& obj, const ActorRequest& req,
                         CommonLang::Ref<ActorResponse> rsp);
  void sendMessageBox(const CommonLang::Str& msg);
  // Unless CloseQueueEvent: a DoScriptEvent, a ScriptCommandEvent, a
  // GameOverEvent. The last two answer true in every case; game over only
  // notifies, the zone keeps running.
  void DoClientScript(const CommonLang::Str& filename);
  bool SendScriptCommand(const CommonLang::Str& reason);
  bool GameOver(uint8_t force, const CommonLang::Str& reason);
  void do_client_script(const CommonLang::Str& filename) { DoClientScript(filename); }
  bool send_script_command(const CommonLang::Str& reason) { return SendScriptCommand(reason); }
  bool send_game_over(uint8_t force, const CommonLang::Str& reason) {
    return GameOver(force, reason);
  }
  // The events queued and not yet delivered, oldest first.
  const std::deque<CommonLang::Ref<Event>>& SendingEvents() const noexcept {
    return mSendingEvents;
  }

  // --- Time tasks (simulated time; run in Update after delivery) ---

  CommonLang::TimeTaskHandle AddTimeTask(int32_t intervalMS, int32_t delayMS, int32_t repeat,
                                         CommonLang::TickHandler handler);
  CommonLang::TimeTaskHandle AddTimeDelayMS(int32_t delayMS, CommonLang::TickHandler handler);
  CommonLang::TimeTaskHandle AddTimePeriodicMS(int32_t intervalMS,
                                               CommonLang::TickHandler handler);
  CommonLang::TimeTaskHandle add_time_task_ms(int32_t intervalMS, int32_t delayMS,
                                              int32_t repeat, CommonLang::TickHandler handler) {
    return AddTimeTask(intervalMS, delayMS, repeat, std::move(handler));
  }
  CommonLang::TimeTaskHandle add_time_delay_ms(int32_t delayMS, CommonLang::TickHandler handler) {
    return AddTimeDelayMS(delayMS, std::move(handler));
  }
  CommonLang::TimeTaskHandle add_time_periodic_ms(int32_t intervalMS,
                                                  CommonLang::TickHandler handler) {
    return AddTimePeriodicMS(intervalMS, std::move(handler));
  }
  int32_t TimeTaskCount() const;

  // --- Event scripts ---

  // The steps this zone's event scripts may still take in this tick;
  // refilled at the start of every tick (Update and UpdateReport).
  ZoneEditor::EventTrigger::EventScriptBudget& ScriptBudget() noexcept { return mScriptBudget; }

  // --- Attributes (script-style names) ---

  bool is_attribute(const CommonLang::Str& key) const { return IsAttribute(key); }
  void set_attribute(const CommonLang::Str& key, CommonLang::Dyn value) {
    SetAttribute(key, std::move(value));
  }
  CommonLang::Dyn get_attribute(const CommonLang::Str& key) const { return GetAttribute(key); }

  // --- Registry ---

  // The registry. Objects enter it through the adding operations.
  // REQUIRES (here and for the snapshots and counts below): the zone is
  // not disposed (disposal hands the registry back to the pool).
  InstanceZoneObjectMap& Registry() const { return *mObjects; }
  // The memory of the zone's units and spells (see ZoneObjectPool); the
  // default factories make them there.
  ZoneObjectPool* ObjectPool() const noexcept { return mObjectPool.get(); }
  // The next object id: 1 for the first. Never reset.
  uint32_t genObjectID();
  // The object with that id, or null (also for 0).
  InstanceZoneObject* GetObject(uint32_t id) const;
  // The unit with that id, or null (also for 0 and other kinds).
  InstanceUnit* getUnit(uint32_t id) const;
  InstanceSpell* GetInstanceSpell(uint32_t id) const;
  // The first unit in registry order with exactly that name; null for a
  // null or empty name.
  InstanceUnit* getUnitByName(const CommonLang::Str& name);
  InstanceUnit* get_edit_unit(const CommonLang::Str& name) { return getUnitByName(name); }
  InstanceUnit* GetEditUnit(const CommonLang::Str& name) { return getUnitByName(name); }
  // No item, player or flag lists are kept: these answer null.
  InstanceItem* getItemByName(const CommonLang::Str& name) const;
  InstancePlayer* getPlayerByUUID(const CommonLang::Str& uuid) const;
  virtual GameEntity* get_edit_flag(const CommonLang::Str&) const { return nullptr; }
  GameEntity* GetEditFlag(const CommonLang::Str& name) const { return get_edit_flag(name); }

  // The live snapshots in registry order: rebuilt in place after a change
  // when read; do not hold them across changes.
  InstanceZoneObjectMap::UnitList& AllUnits();
  InstanceZoneObjectMap::SpellList& AllSpells();
  InstanceZoneObjectMap::ObjectList& AllObjects();
  InstanceZoneObjectMap::ObjectList& allObjs() { return AllObjects(); }
  int32_t AllUnitsCount() const { return mObjects->UnitsCount(); }
  int32_t GetAllUnitsCount() const { return AllUnitsCount(); }
  int32_t AllSpellsCount() const { return mObjects->SpellsCount(); }
  int32_t AllObjectsCount() const { return mObjects->ObjectsCount(); }
  int32_t allObjsCount() const { return AllObjectsCount(); }
  int32_t AllItemsCount() const noexcept { return 0; }
  int32_t AllPlayersCount() const noexcept { return 0; }
  // Copies of the unit snapshot (new list, or appended to `ret`).
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<InstanceUnit>>> GetAllUnits();
  void GetAllUnits(CommonLang::List<CommonLang::Ref<InstanceUnit>>& ret);
  // The units of one force, in registry order.
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<InstanceUnit>>> GetForceUnits(uint8_t force);
  void GetForceUnits(uint8_t force, CommonLang::List<CommonLang::Ref<InstanceUnit>>& ret);
  int32_t GetForceUnitsCount(uint8_t force);
  // Dead units counted per force; 0 for a force that lost none.
  int32_t GetTotalForceDead(uint8_t force) const;
  void statisticForceDead(const InstanceUnit& unit);

  // --- Scene border and launch geometry (battle scenes replace these) ---

  // May rewrite the step (dx, dy) of a rebound flight and returns the
  // flight's direction after the border; here the step and the direction
  // stay as they are.
  virtual float CollidesSceneBorder(const CommonLang::TVector2& pos, float distance,
                                    float direction, float& dx, float& dy);
  // True here.
  virtual bool IsInSceneBorder(const CommonLang::TVector2& pos);
  // The direction unchanged here.
  virtual float ChangeReboundFlyDirection(const CommonLang::TVector2& pos, float direction);
  // Moves pos by range along direction.
  virtual void GetSpellLauncherDirectionPos(CommonLang::TVector2& pos, float direction,
                                            float range);
  virtual float GetRealRange(float range);
  virtual void GetSpellLauncherAroundPos();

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
  int32_t get_total_width() const { return TotalWidth(); }
  int32_t get_total_height() const { return TotalHeight(); }
  int32_t get_grid_cell_w() const { return GridCellW(); }
  int32_t get_grid_cell_h() const { return GridCellH(); }
  int32_t get_x_count() const { return XCount(); }
  int32_t get_y_count() const { return YCount(); }
  // The path-finding grid's own terrain data; null without a terrain.
  CommonLang::Ref<ZoneInfo> Terrain() const;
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

  // --- Adding and removing objects (instance_zone_add.cpp) ---

  // A new unit of `info`'s kind, not yet added: the installed factory's
  // choice, else the kind of the template's unit type (guard for the types
  // without one). Null info gives null.
  virtual CommonLang::Ref<InstanceUnit> CreateUnit(const CommonLang::Ref<UnitInfo>& info,
                                                   const CommonLang::Str& name, uint8_t force,
                                                   int32_t level);
  // Adds a unit. Throws when the zone holds MaxUnitCount units already,
  // before anything is built. Null (nothing registered, no event) for a
  // null template or a unit that was added before. `add` receives
  // the add event, which is queued only for a client-visible unit, or null
  // while CloseQueueEvent holds. A throwing added handler leaves the unit
  // registered and its event queued with ErrorMessage set, then reaches
  // the caller. `summoner` may be null.
  InstanceUnit* AddUnit(const CommonLang::Ref<UnitInfo>& info, const CommonLang::Str& name,
                        uint8_t force, int32_t level, float x, float y, float direction,
                        CommonLang::Ref<AddUnitEvent>* add = nullptr,
                        InstanceUnit* summoner = nullptr);
  InstanceUnit* AddZoneUnit(const CommonLang::Ref<UnitInfo>& info, const CommonLang::Str& name,
                            uint8_t force, int32_t level, float x, float y, float direction,
                            InstanceUnit* summoner = nullptr) {
    return AddUnit(info, name, force, level, x, y, direction, nullptr, summoner);
  }
  // By the catalogue's template id; null for an unknown id.
  InstanceUnit* AddUnit(int32_t unitTemplateID, const CommonLang::Str& name, uint8_t force,
                        int32_t level, float x, float y, float direction);
  InstanceUnit* add_unit(int32_t unitTemplateID, const CommonLang::Str& name, uint8_t force,
                         int32_t level, float x, float y, float direction) {
    return AddUnit(unitTemplateID, name, force, level, x, y, direction);
  }
  // Adds an item object made by the factory; null when it was added
  // before. Its add event is made (and queued for a client-visible item)
  // whatever CloseQueueEvent says. There is no item limit. `creater` may
  // be null.
  InstanceItem* AddItem(const CommonLang::Ref<ItemTemplate>& item, const CommonLang::Str& name,
                        float x, float y, float direction, uint8_t force,
                        CommonLang::Ref<AddItemEvent>* add, InstanceUnit* creater = nullptr);
  InstanceItem* AddItem(const CommonLang::Ref<ItemTemplate>& item, const CommonLang::Str& name,
                        float x, float y, float direction, uint8_t force,
                        InstanceUnit* creater = nullptr) {
    return AddItem(item, name, x, y, direction, force, nullptr, creater);
  }
  // By the catalogue's template id, facing a random direction (one draw);
  // null for an unknown id.
  InstanceItem* add_item(int32_t templateID, const CommonLang::Str& name, uint8_t force, float x,
                         float y);
  // Adds a spell object aimed at the unit `target_obj_id` (0: none, or one
  // chosen by the launch record's target properties) or at `targetPos`
  // (may be null). Null without template or sender, for a binding or
  // chain spell without target, or when it was added before. `launcher`
  // and `chain` may be null; `launch` may be null only with a target id.
  InstanceSpell* AddSpell(const CommonLang::Ref<SpellTemplate>& spell,
                          const CommonLang::Ref<LaunchSpell>& launch, InstanceZoneObject* sender,
                          InstanceUnit* launcher, uint32_t target_obj_id,
                          CommonLang::Ref<CommonLang::Vector::Vector2> targetPos, float startX,
                          float startY, float direction,
                          const CommonLang::Ref<SpellChainLevelInfo>& chain);
  // Takes the object out of the zone and disposes it; false, doing
  // nothing, when it is not registered.
  bool RemoveObject(InstanceZoneObject& obj);
  // The removed object (kept alive for the caller), or null.
  CommonLang::Ref<InstanceZoneObject> RemoveObjectByID(uint32_t oid);
  // The game's answer whether a spell tied to its sender still lives.
  bool CheckSpellLife(InstanceUnit& unit, LaunchSpell& launchSpell);
  void DamageBlockUnitSkillState(InstanceUnit& attacker, InstanceUnit& target,
                                 int32_t attackerSkillId, int32_t targetBlockedSkillId);
  void nearChange(InstanceZoneObject&) {}

  // Unit callbacks: units and items report here; each fills its context
  // registers, runs the unit's own callback and raises the zone's event.
  // `attacker`, `source` and `item_creater` may be null.
  void cb_unitDamageCallBack(InstanceUnit& target, InstanceUnit* attacker, int64_t reduceHP,
                             Formula::AttackSource* source);
  // Without attacker the dead unit counts as its own killer: its drops
  // are for its own force and it gets its own DropMoney.
  void cb_unitDeadCallBack(InstanceUnit& obj, InstanceUnit* attacker,
                           Formula::AttackSource* source);
  void cb_unitActivatedCallBack(InstanceUnit& obj);
  void cb_unitRebirthCallBack(InstanceUnit& obj);
  void cb_unitGotInventoryItemCallBack(InstanceUnit& obj, const CommonLang::Ref<ItemTemplate>& item,
                                       int32_t count);
  void cb_unitLostInventoryItemCallBack(InstanceUnit& obj, const CommonLang::Ref<ItemTemplate>& item,
                                        int32_t count);
  void cb_unitGotInstanceItemCallBack(InstanceUnit& obj, InstanceItem& item);
  void cb_unitUseItemCallBack(InstanceUnit& obj, const CommonLang::Ref<ItemTemplate>& item,
                              InstanceUnit* item_creater);
  void cb_unitGotBuffCallBack(InstanceUnit& obj, InstanceUnit::BuffState& buff);
  void cb_unitGotMoneyCallBack(InstanceUnit& obj, int32_t add_money);
  void cb_unitPickUnitCallBack(InstanceUnit& src, InstanceUnit& pickable);
  // Asks every OnTryPickItem handler, even after a no; true when all said
  // yes (or there is none).
  bool cb_unitTryPickItem(InstanceUnit& unit, InstanceItem& item);
  void cb_unitFinishPickItem(InstanceUnit& unit, InstanceItem& item);
  void cb_unitLaunchSkill(InstanceUnit& unit, InstanceUnit::SkillState& ss);
  void cb_playerReady(InstancePlayer& player);

  // Context registers: the most recent object of each kind, kept (and kept
  // alive) until the next one; never cleared. Event scripts read them.
  const CommonLang::Ref<InstanceUnit>& LastAddedUnit() const noexcept { return mLastAddedUnit; }
  void LastAddedUnit(CommonLang::Ref<InstanceUnit> v) { mLastAddedUnit = std::move(v); }
  const CommonLang::Ref<InstanceUnit>& LastActivatedUnit() const noexcept {
    return mLastActivatedUnit;
  }
  void LastActivatedUnit(CommonLang::Ref<InstanceUnit> v) { mLastActivatedUnit = std::move(v); }
  const CommonLang::Ref<InstanceUnit>& LastRebirthUnit() const noexcept { return mLastRebirthUnit; }
  void LastRebirthUnit(CommonLang::Ref<InstanceUnit> v) { mLastRebirthUnit = std::move(v); }
  const CommonLang::Ref<InstanceUnit>& LastHittedUnit() const noexcept { return mLastHittedUnit; }
  void LastHittedUnit(CommonLang::Ref<InstanceUnit> v) { mLastHittedUnit = std::move(v); }
  const CommonLang::Ref<InstanceUnit>& LastAttackUnit() const noexcept { return mLastAttackUnit; }
  void LastAttackUnit(CommonLang::Ref<InstanceUnit> v) { mLastAttackUnit = std::move(v); }
  const CommonLang::Ref<InstanceUnit>& LastKilledUnit() const noexcept { return mLastKilledUnit; }
  void LastKilledUnit(CommonLang::Ref<InstanceUnit> v) { mLastKilledUnit = std::move(v); }
  const CommonLang::Ref<InstanceItem>& LastCreatedInstanceItem() const noexcept {
    return mLastCreatedInstanceItem;
  }
  void LastCreatedInstanceItem(CommonLang::Ref<InstanceItem> v) {
    mLastCreatedInstanceItem = std::move(v);
  }
  const CommonLang::Ref<InstanceItem>& LastUnitGotInstanceItem() const noexcept {
    return mLastUnitGotInstanceItem;
  }
  void LastUnitGotInstanceItem(CommonLang::Ref<InstanceItem> v) {
    mLastUnitGotInstanceItem = std::move(v);
  }
  const CommonLang::Ref<ItemTemplate>& LastUnitGotInventoryItem() const noexcept {
    return mLastUnitGotInventoryItem;
  }
  void LastUnitGotInventoryItem(CommonLang::Ref<ItemTemplate> v) {
    mLastUnitGotInventoryItem = std::move(v);
  }
  const CommonLang::Ref<ItemTemplate>& LastUnitLostInventoryItem() const noexcept {
    return mLastUnitLostInventoryItem;
  }
  void LastUnitLostInventoryItem(CommonLang::Ref<ItemTemplate> v) {
    mLastUnitLostInventoryItem = std::move(v);
  }
  const CommonLang::Ref<ItemTemplate>& LastUnitUseItem() const noexcept { return mLastUnitUseItem; }
  void LastUnitUseItem(CommonLang::Ref<ItemTemplate> v) { mLastUnitUseItem = std::move(v); }
  const CommonLang::Ref<BuffTemplate>& LastUnitGotBuff() const noexcept { return mLastUnitGotBuff; }
  void LastUnitGotBuff(CommonLang::Ref<BuffTemplate> v) { mLastUnitGotBuff = std::move(v); }
  const CommonLang::Ref<InstanceUnit>& LastPickingItemUnit() const noexcept {
    return mLastPickingItemUnit;
  }
  void LastPickingItemUnit(CommonLang::Ref<InstanceUnit> v) { mLastPickingItemUnit = std::move(v); }
  const CommonLang::Ref<InstanceItem>& LastPickingItem() const noexcept { return mLastPickingItem; }
  void LastPickingItem(CommonLang::Ref<InstanceItem> v) { mLastPickingItem = std::move(v); }
  const CommonLang::Ref<InstanceUnit>& LastPickableUnit() const noexcept {
    return mLastPickableUnit;
  }
  void LastPickableUnit(CommonLang::Ref<InstanceUnit> v) { mLastPickableUnit = std::move(v); }
  const CommonLang::Ref<InstanceUnit>& LastLaunchSkillUnit() const noexcept {
    return mLastLaunchSkillUnit;
  }
  void LastLaunchSkillUnit(CommonLang::Ref<InstanceUnit> v) { mLastLaunchSkillUnit = std::move(v); }
  const CommonLang::Ref<SkillTemplate>& LastLaunchSkill() const noexcept { return mLastLaunchSkill; }
  void LastLaunchSkill(CommonLang::Ref<SkillTemplate> v) { mLastLaunchSkill = std::move(v); }
  const CommonLang::Ref<SpellTemplate>& LastLaunchSpell() const noexcept { return mLastLaunchSpell; }
  void LastLaunchSpell(CommonLang::Ref<SpellTemplate> v) { mLastLaunchSpell = std::move(v); }


  // --- Notifications, handler events, quests, game-server messages
  //     (instance_zone_events.cpp) ---

  using ZoneHandler = std::function<void(InstanceZone& zone)>;
  using ObjectHandler = std::function<void(InstanceZone& zone, InstanceZoneObject& obj)>;
  using ObjectSpaceChangedHandler =
      std::function<void(InstanceZone& zone, InstanceZoneObject& obj,
                         Helper::SpaceDivision::SpaceCellNode* old_cell,
                         Helper::SpaceDivision::SpaceCellNode* new_cell)>;
  using PostEventHandler = std::function<void(InstanceZone& zone, const CommonLang::Ref<Event>& e)>;
  using SendMessageToGSHandler = std::function<void(InstanceZone& zone, SendMessageB2R& msg)>;
  // `msg` may be null.
  using RecvMessageFromGSHandler = std::function<void(InstanceZone& zone, SendMessageR2B* msg)>;
  using SendEventB2RHandler = std::function<void(InstanceZone& zone, SendEventB2R& msg)>;
  using UnitHandler = std::function<void(InstanceZone& zone, InstanceUnit& unit)>;
  using UnitLaunchSkillHandler =
      std::function<void(InstanceZone& zone, InstanceUnit& unit, InstanceUnit::SkillState& skill)>;
  // `attacker` may be null.
  using UnitDeadHandler =
      std::function<void(InstanceZone& zone, InstanceUnit& unit, InstanceUnit* attacker)>;
  using UnitDamageHandler =
      std::function<void(InstanceZone& zone, InstanceUnit& target, InstanceUnit* attacker,
                         int64_t reduceHP, Formula::AttackSource* source)>;
  using UnitGotInstanceItemHandler =
      std::function<void(InstanceZone& zone, InstanceUnit& unit, InstanceItem& item)>;
  using UnitInventoryItemHandler = std::function<void(InstanceZone& zone, InstanceUnit& unit,
                                                      ItemTemplate& item, int32_t count)>;
  // `creator` may be null.
  using UnitUseItemHandler = std::function<void(InstanceZone& zone, InstanceUnit& unit,
                                                ItemTemplate& item, InstanceUnit* creator)>;
  using UnitBuffHandler =
      std::function<void(InstanceZone& zone, InstanceUnit& unit, InstanceUnit::BuffState& buff)>;
  using UnitGotMoneyHandler = std::function<void(InstanceUnit& unit, int32_t change)>;
  using UnitPickUnitHandler =
      std::function<void(InstanceZone& zone, InstanceUnit& picker, InstanceUnit& picked)>;
  using GameOverHandler = std::function<void(InstanceZone& zone, GameOverEvent& evt)>;
  using HandleObjectActionHandler = std::function<void(InstanceUnit& unit, ObjectAction& act)>;
  using HandleActionHandler = std::function<void(InstanceZone& zone, Action& act)>;
  using PickItemHandler =
      std::function<bool(InstanceZone& zone, InstanceUnit& unit, InstanceItem& item)>;
  // `creator` may be null.
  using ItemAddedHandler =
      std::function<void(InstanceZone& zone, InstanceItem& item, InstanceUnit* creator)>;
  using PlayerReadyHandler = std::function<void(InstancePlayer& player)>;
  using QuestHandler = std::function<void(InstancePlayer& player, const CommonLang::Str& quest)>;
  using QuestStatusChangedHandler =
      std::function<void(InstancePlayer& player, const CommonLang::Str& quest,
                         const CommonLang::Str& key, const CommonLang::Str& value)>;

  // The handler events; subscribe with Add, unsubscribe with Remove.
  HandlerList<ZoneHandler>& OnUpdate() noexcept { return mOnUpdate; }
  HandlerList<ZoneHandler>& OnInit() noexcept { return mOnInit; }
  // Never raised by the zone itself.
  HandlerList<ObjectHandler>& OnObjectPosChanged() noexcept { return mOnObjectPosChanged; }
  HandlerList<ObjectSpaceChangedHandler>& OnObjectSpaceChanged() noexcept {
    return mOnObjectSpaceChanged;
  }
  HandlerList<ObjectAreaChangedHandler>& OnObjectAreaChanged() noexcept {
    return mOnObjectAreaChanged;
  }
  HandlerList<PostEventHandler>& OnPostEvent() noexcept { return mOnPostEvent; }
  HandlerList<SendMessageToGSHandler>& OnSendMessageToGS() noexcept { return mOnSendToGS; }
  HandlerList<RecvMessageFromGSHandler>& OnRecvMessageFromGS() noexcept { return mOnRecvFromGS; }
  HandlerList<SendEventB2RHandler>& OnSendEventB2R() noexcept { return mOnSendMessageB2REvent; }
  HandlerList<UnitHandler>& OnUnitActivated() noexcept { return mOnUnitActivated; }
  HandlerList<UnitHandler>& OnUnitAdded() noexcept { return mOnUnitAdded; }
  HandlerList<UnitHandler>& OnUnitRemoved() noexcept { return mOnUnitRemoved; }
  HandlerList<UnitLaunchSkillHandler>& OnUnitLaunchSkill() noexcept { return mOnUnitLaunchSkill; }
  HandlerList<UnitDeadHandler>& OnUnitDead() noexcept { return mOnUnitDead; }
  HandlerList<UnitDamageHandler>& OnUnitDamage() noexcept { return mOnUnitDamage; }
  HandlerList<UnitHandler>& OnUnitRebirth() noexcept { return mOnUnitRebirth; }
  HandlerList<UnitGotInstanceItemHandler>& OnUnitGotInstanceItem() noexcept {
    return mOnUnitGotInstanceItem;
  }
  HandlerList<UnitInventoryItemHandler>& OnUnitGotInventoryItem() noexcept {
    return mOnUnitGotInventoryItem;
  }
  HandlerList<UnitInventoryItemHandler>& OnUnitLostInventoryItem() noexcept {
    return mOnUnitLostInventoryItem;
  }
  HandlerList<UnitUseItemHandler>& OnUnitUseItem() noexcept { return mOnUnitUseItem; }
  HandlerList<UnitBuffHandler>& OnUnitGotBuff() noexcept { return mOnUnitGotBuff; }
  HandlerList<UnitGotMoneyHandler>& OnUnitGotMoney() noexcept { return mOnUnitGotMoney; }
  HandlerList<UnitPickUnitHandler>& OnUnitPickUnit() noexcept { return mOnUnitPickUnit; }
  // Never raised by the zone itself.
  HandlerList<UnitBuffHandler>& OnBuffAccounting() noexcept { return mOnBuffAccounting; }
  HandlerList<GameOverHandler>& OnGameOver() noexcept { return mOnGameOver; }
  HandlerList<HandleObjectActionHandler>& OnHandleObjectAction() noexcept {
    return mOnHandleObjectAction;
  }
  HandlerList<HandleActionHandler>& OnHandleAction() noexcept { return mOnHandleAction; }
  HandlerList<PickItemHandler>& OnTryPickItem() noexcept { return mTryPickItem; }
  HandlerList<PickItemHandler>& OnFinishPickItem() noexcept { return mFinishPickItem; }
  HandlerList<ItemAddedHandler>& OnItemAdded() noexcept { return mItemAdded; }
  HandlerList<PlayerReadyHandler>& OnPlayerReady() noexcept { return mPlayerReady; }
  HandlerList<QuestHandler>& OnQuestAccepted() noexcept { return mOnQuestAccepted; }
  HandlerList<QuestHandler>& OnQuestCommitted() noexcept { return mOnQuestCommitted; }
  HandlerList<QuestHandler>& OnQuestDropped() noexcept { return mOnQuestDropped; }
  HandlerList<QuestStatusChangedHandler>& OnQuestStatusChanged() noexcept {
    return mOnQuestStatusChanged;
  }

  // Drops every handler of the 35 events.
  virtual void ClearEvents();

  // The quest bridge; none unless one is set. The zone disposes it.
  const CommonLang::Ref<IQuestAdapter>& QuestAdapter() const noexcept { return mQuestAdapter; }
  void QuestAdapter(CommonLang::Ref<IQuestAdapter> adapter) { mQuestAdapter = std::move(adapter); }
  // Forward a player's request to the adapter; nothing without one.
  void doAcceptQuest(InstancePlayer& player, const CommonLang::Str& quest,
                     const CommonLang::Str& args);
  void doCommitQuest(InstancePlayer& player, const CommonLang::Str& quest,
                     const CommonLang::Str& args);
  void doDropQuest(InstancePlayer& player, const CommonLang::Str& quest,
                   const CommonLang::Str& args);
  void doUpdateQuestStatus(InstancePlayer& player, const CommonLang::Str& quest,
                           const CommonLang::Str& key, const CommonLang::Str& value);
  // Quest results from the game server; any thread. Each queues a zone
  // task that the next Update runs (after the actions).
  void gs_OnQuestAccepted(const CommonLang::Str& playerUUID, const CommonLang::Str& quest);
  void gs_OnQuestCommitted(const CommonLang::Str& playerUUID, const CommonLang::Str& quest);
  void gs_OnQuestDropped(const CommonLang::Str& playerUUID, const CommonLang::Str& quest);
  void gs_OnQuestStatusChanged(const CommonLang::Str& playerUUID, const CommonLang::Str& quest,
                               const CommonLang::Str& key, const CommonLang::Str& value);

  // Game-server messages. `msg` may be null (kept out of the register).
  void RecvMessageFromGameServer(const CommonLang::Ref<SendMessageR2B>& msg);
  void SendMessageToGameServer(const CommonLang::Str& msg);
  void SendEventToGameServer(CommonLang::Ref<CommonLang::IExternalizable> evt);
  const CommonLang::Ref<SendMessageR2B>& LastRecvMessageR2B() const noexcept {
    return mLastRecvMessageR2B;
  }
  const CommonLang::Ref<SendMessageB2R>& LastSentMessageB2R() const noexcept {
    return mLastSentMessageB2R;
  }


  // --- Spell launching (instance_zone_spell.cpp) ---

  // A unit launches `launch` from (startX, startY) at `targetUnitID` (0
  // for none) and `targetPos` (may be null; the spells get a copy). The
  // spells hold a copy of the catalogue's template that belongs to this
  // zone, made at its first launch (with the launch's life and target
  // limits written in, a copy per limit): no spell writes its template.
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


  // --- Attacks, attack shapes, shape queries and selections
  //     (instance_zone_attack.cpp) ---

  using CastTarget = SkillTemplate::CastTarget;
  using SeekingExpect = SpellTemplate::SeekingExpect;
  // A unit predicate of the selections.
  template <class T>
  using Select = std::function<bool(T* unit)>;

  // True for a null or non-unit dst, else whether dst is visible; src is
  // not consulted.
  virtual bool IsVisibleAOI(const InstanceZoneObject* src, const InstanceZoneObject* dst);
  // Whether src may affect target: target visible (IsVisibleAOI), a
  // targetable template, active (or, while its dead body may be hit,
  // attackable), visible and not invincible, then the expected target
  // kind. Reason and weapon are for a scene's override. Null: false.
  virtual bool IsAttackable(InstanceUnit& src, InstanceUnit* target, CastTarget expectTarget,
                            Helper::AttackReason reason, ITemplateData* weapon);
  // Removes, from the end, every unit of `list` that is not attackable.
  void getAttackableUnits(InstanceUnit& src, CommonLang::List<InstanceUnit*>& list,
                          CastTarget expectTarget, Helper::AttackReason reason,
                          ITemplateData* weapon);
  // Hits target when attackable (reason Attack, the source's weapon) and
  // returns the source to its pool when the hit lets go of it; false (the
  // source stays with the caller) when not attackable.
  bool unitAttackSingle(InstanceUnit& src, const CommonLang::Ref<Formula::AttackSource>& attack,
                        InstanceUnit* target, CastTarget expectTarget);
  // Walks `list` from its end: hits and counts the attackable units,
  // removes the others. The source goes back to its pool when no hit kept
  // it. Returns the count.
  int32_t unitAttack(InstanceUnit& src, const CommonLang::Ref<Formula::AttackSource>& attack,
                     CommonLang::List<InstanceUnit*>& list, CastTarget expectTarget);
  // Hits every unit of `list`, from its end, untested; returns its size.
  int32_t unitAttackDirect(InstanceUnit& src, const CommonLang::Ref<Formula::AttackSource>& attack,
                           CommonLang::List<InstanceUnit*>& list);
  // unitAttack over the units whose hit body touches the circle around src.
  int32_t unitAttackRound(InstanceUnit& src, const CommonLang::Ref<Formula::AttackSource>& attack,
                          float range, CastTarget expectTarget);
  // unitAttack over the units (unit list order) whose block body touches
  // the fan at src of that radius, `angle` wide around `direction`.
  int32_t unitAttackFan(InstanceUnit& src, const CommonLang::Ref<Formula::AttackSource>& attack,
                        float direction, float range, float angle, CastTarget expectTarget);
  // Whether a seeking spell may pick u: not refused by the chain, attackable
  // for the launcher (reason Look, the spell's template), and u's hit circle
  // touches the circle of radius r around (x, y).
  bool IsSeekAttackable(InstanceSpell& spell, InstanceUnit& u, SpellChainLevelInfo* chain,
                        CastTarget expectTarget, SeekingExpect expectSeeking, float x, float y,
                        float r);
  // The unit a seeking spell picks among the units that pass
  // IsSeekAttackable, by expectSeeking; null without a candidate.
  virtual InstanceUnit* SeekSpellAttackable(InstanceSpell& spell, float X, float Y, float range,
                                            CastTarget expectTarget, SeekingExpect expectSeeking,
                                            SpellChainLevelInfo* chain);

  // Object grid forwards. Without a grid: no cells (counts 0, cells null,
  // an empty list), and every place counts as near-changed, so callers
  // that skip unchanged places re-check.
  int32_t SpaceXCount() const;
  int32_t SpaceYCount() const;
  Helper::SpaceDivision::SpaceCellNode* GetSpaceCellNode(float x, float y) const;
  Helper::SpaceDivision::SpaceCellNode* GetSpaceCellNodeByBlock(int32_t bx, int32_t by) const;
  std::vector<Helper::SpaceDivision::SpaceCellNode*> ListSpaceCellNodes() const;
  bool IsNearChanged(float x, float y) const;
  bool IsNearChanged(float x, float y, float r) const;
  bool IsNearChanged(float x1, float y1, float x2, float y2) const;

  // The objects near (x, y) (within r; in the rectangle) in visiting
  // order, without a shape test: appended to `list`, or in a new list.
  // Without a grid: every object, last to first.
  void getNearObjects(float x, float y, CommonLang::List<InstanceZoneObject*>& list);
  void getNearObjects(float x, float y, float r, CommonLang::List<InstanceZoneObject*>& list);
  void getNearObjectsRect(float x1, float y1, float x2, float y2,
                          CommonLang::List<InstanceZoneObject*>& list);
  CommonLang::Ref<CommonLang::List<InstanceZoneObject*>> getNearObjects(float x, float y);
  CommonLang::Ref<CommonLang::List<InstanceZoneObject*>> getNearObjects(float x, float y, float r);
  CommonLang::Ref<CommonLang::List<InstanceZoneObject*>> getNearObjectsRect(float x1, float y1,
                                                                            float x2, float y2);

  // Shape queries: the objects of kind T visited near the shape that
  // `func` finds inside it, in visiting order; appended (returning the
  // count) or in a new list. The rectangle forms visit the cells of the
  // rectangle of the two points, not widened by line_r.
  template <class T>
  int32_t getObjectsRoundRange(const Helper::Collider::ObjectBodyTouchRound& func, float x,
                               float y, float r, CommonLang::List<T*>& list);
  template <class T>
  CommonLang::Ref<CommonLang::List<T*>> getObjectsRoundRange(
      const Helper::Collider::ObjectBodyTouchRound& func, float x, float y, float r);
  template <class T>
  int32_t getObjectsRectRange(const Helper::Collider::ObjectBodyTouchRect& func, float x1,
                              float y1, float x2, float y2, CommonLang::List<T*>& list);
  template <class T>
  CommonLang::Ref<CommonLang::List<T*>> getObjectsRectRange(
      const Helper::Collider::ObjectBodyTouchRect& func, float x1, float y1, float x2, float y2);
  template <class T>
  int32_t getObjectsFanRange(const Helper::Collider::ObjectBodyTouchFan& func, float x, float y,
                             float distance, float startAngle, float endAngle,
                             CommonLang::List<T*>& list);
  template <class T>
  CommonLang::Ref<CommonLang::List<T*>> getObjectsFanRange(
      const Helper::Collider::ObjectBodyTouchFan& func, float x, float y, float distance,
      float startAngle, float endAngle);
  template <class T>
  int32_t getObjectsRectLineRange(const Helper::Collider::ObjectBodyTouchRectLine& func, float x1,
                                  float y1, float x2, float y2, float line_r,
                                  CommonLang::List<T*>& list);
  template <class T>
  CommonLang::Ref<CommonLang::List<T*>> getObjectsRectLineRange(
      const Helper::Collider::ObjectBodyTouchRectLine& func, float x1, float y1, float x2,
      float y2, float line_r);
  // How many objects the round (rectangle) query would list.
  template <class T>
  int32_t getObjectsCountRoundRange(const Helper::Collider::ObjectBodyTouchRound& func, float x,
                                    float y, float r);
  template <class T>
  int32_t getObjectsCountRectRange(const Helper::Collider::ObjectBodyTouchRect& func, float x1,
                                   float y1, float x2, float y2);

  // Selections over the unit list in its order, units of kind T only, the
  // predicate called once per such unit.
  // The object with that id if it is a T; null for 0.
  template <class T>
  T* getObject(uint32_t id) const;
  // The first unit that satisfies the predicate, or null.
  template <class T>
  T* selectUnit(const Select<T>& select);
  // All units that satisfy it, in a new list or appended to `list`.
  template <class T>
  CommonLang::Ref<CommonLang::List<T*>> selectUnits(const Select<T>& select);
  template <class T>
  void selectUnits(const Select<T>& select, CommonLang::List<T*>& list);
  // One unit that satisfies it, by one draw Next(count) of the zone's
  // random source; null, and no draw, when none does.
  template <class T>
  T* selectRandomUnit(const Select<T>& select);


  // --- Summoning and pickable items (instance_zone_items.cpp) ---

  // Summons `summon`'s units for spell `summoner` (from its key frames),
  // around the spell, its target or its launcher, or on the spell itself;
  // on the launcher's side. Nothing without a launcher.
  void spellSummonUnit(InstanceSpell& summoner, SummonUnit& summon);
  // Summons `summon`'s units for unit `summoner` (using an item), at random
  // points ahead of it.
  void unitSummonUnit(InstanceUnit& summoner, SummonUnit& summon);
  // Places the units on a ring of `radius` plus the record's radius around
  // (x, y), each facing `target`.
  void SummonAroundObject(const CommonLang::Ref<UnitInfo>& info, InstanceSpell& summoner,
                          SummonUnit& summon, InstanceZoneObject& target,
                          const CommonLang::Str& name, float x, float y, float radius);
  // Places every unit on (x, y), facing `target`.
  void SummonDefault(const CommonLang::Ref<UnitInfo>& info, InstanceSpell& summoner,
                     SummonUnit& summon, InstanceZoneObject& target, const CommonLang::Str& name,
                     float x, float y);
  // One unit on `summoner`'s side at (x, y); null when the zone did not
  // add it.
  CommonLang::Ref<InstanceUnit> summonUnit(InstanceUnit& summoner,
                                           const CommonLang::Ref<UnitInfo>& info,
                                           const CommonLang::Str& name, int32_t level, float x,
                                           float y, float direction);


  // --- Sync snapshots (instance_zone_sync.cpp) ---

  // Snapshots built on demand (for a client that joins late or needs a
  // refresh). Object snapshots hold the sync record of every
  // client-visible object visited except `exclude` (may be null), in
  // visiting order; despite the names they take every kind of object.
  // Position snapshots hold the position (and, for units, the state) of
  // every visited client-visible object that synchronises its position and
  // whose grid node is marked dirty; null when none contributed.

  // The zone keeps no flags: null.
  CommonLang::Ref<SyncFlagsEvent> GetSyncFlagsEvent();
  // Every object of the registry, in registry order.
  CommonLang::Ref<SyncObjectsEvent> GetSyncUnitsEvent(InstanceUnit* exclude = nullptr);
  // The near walk around (x, y), objects whose position lies within r.
  CommonLang::Ref<SyncObjectsEvent> GetSyncUnitsEventInRange(float x, float y, float r,
                                                             InstanceUnit* exclude = nullptr);
  // The objects of grid cell (bx, by); null without such a cell.
  CommonLang::Ref<SyncObjectsEvent> GetSyncUnitsEventBySpace(int32_t bx, int32_t by,
                                                             InstanceUnit* exclude = nullptr);
  // The given objects in their order (nulls skipped).
  CommonLang::Ref<SyncObjectsEvent> GetSyncObjectsEvent(std::span<InstanceZoneObject* const> objs);
  CommonLang::Ref<SyncObjectsEvent> GetSyncObjectsEvent(
      const CommonLang::List<CommonLang::Ref<InstanceZoneObject>>& objs);
  CommonLang::Ref<SyncPosEvent> GetSyncPosEventInRange(float x, float y, float range);
  // Null also without such a cell.
  CommonLang::Ref<SyncPosEvent> GetSyncPosEventBySpace(int32_t bx, int32_t by);
  CommonLang::Ref<SyncPosEvent> GetSyncPosEvent(std::span<InstanceZoneObject* const> objs);
  CommonLang::Ref<SyncPosEvent> GetSyncPosEvent(
      const CommonLang::List<CommonLang::Ref<InstanceZoneObject>>& objs);


 protected:
  void Disposing() override;

  TemplateManager* mTemplates = nullptr;
  InstanceZoneListener* mListener = nullptr;
  int32_t mMaxUnitCount = 0;
  CommonLang::Ref<CommonLang::Random> random;

 private:
  // Visits the object list from the last to the first.
  template <class T>
  bool forEachObjectBackwards(const ObjectForEachAction<T>& visitor);

  // The tick's steps.
  void beginTick(int32_t intervalMS);
  void updateAction(Action& act);
  void updateTasks();
  template <class List>
  void updateObjects(List& list, bool full);
  // The position batch made and queued (step 6's first event).
  void queuePositionBatch();
  void updateEvents();
  void endTick();

  // Seams to the unit's own action handling and its state record, which
  // the unit does not offer yet: the first does nothing, the second
  // reports no state.
  void unitDoAction(InstanceUnit& unit, ObjectAction& act);
  bool unitGenSyncState(InstanceUnit& unit, SyncPosEvent::UnitState& state);

  void initSetup(TemplateManager* templates, InstanceZoneListener* listener,
                 int32_t spaceDivSize, int32_t maxUnitCount, int32_t randomSeed);
  void nameLogger(int32_t templateID);

  CommonLang::HashMap<uint8_t, int32_t> mForceTotalDead;
  Formula::IFormula* mFormula = nullptr;
  CommonLang::SyncMessageQueue<CommonLang::Ref<Action>> mSyncActionQueue;
  std::deque<CommonLang::Ref<Event>> mSendingEvents;
  // Queues `evt` and holds its sender (not the zone) until delivery.
  void pushSending(CommonLang::Ref<Event> evt);
  // The senders of the queued events, held until delivery.
  std::vector<CommonLang::Ref<CommonLang::Object>> mEventSenders;
  CommonLang::Ref<InstanceZoneObjectMap> mObjects;
  struct ReleasePool {
    void operator()(ZoneObjectPool* pool) const noexcept;
  };
  std::unique_ptr<ZoneObjectPool, ReleasePool> mObjectPool;
  int32_t mLastInterval = 0;
  uint64_t mTimer = 0;
  int64_t mCurPassTimeMS = 0;
  int64_t mQueryPassTimeMS = 0;
  int32_t mQueryPassTimeSEC = 0;
  bool mHalfSync = false;
  CommonLang::Ref<CommonLang::Logger> log;
  CommonLang::Str mUUID;
  CommonLang::Ref<ZoneInfo> m_TerrainSrc;
  std::unique_ptr<Helper::SpaceDivision> mSpaceDiv;
  int32_t randomSeed = 0;
  bool closeQueueEvent = false;
  int32_t mSpaceDivSize = 1;
  float mMinStep = 0.0f;
  bool mIsSyncZ = false;
  CommonLang::SyncMessageQueue<ZoneTask> mTasks;
  std::unique_ptr<CommonLang::TimeTaskQueue> mTimeTasks;
  ZoneEditor::EventTrigger::EventScriptBudget mScriptBudget;
  bool updateDirty = false;
  uint32_t mObjectIDIndexer = 0;
  bool mHasArea = false;
  CommonLang::Ref<Helper::ZoneManhattanMap> path_terrain_data;
  CommonLang::Ref<Helper::AstarManhattan> path_finder;
  CommonLang::Ref<Helper::ManhattanMapAreaGenerator> path_terrain_area_gen;
  PositionList sync_pos_list;

  // --- private: adding and removing ---

  CommonLang::Ref<InstanceUnit> mLastAddedUnit;
  CommonLang::Ref<InstanceUnit> mLastActivatedUnit;
  CommonLang::Ref<InstanceUnit> mLastRebirthUnit;
  CommonLang::Ref<InstanceUnit> mLastHittedUnit;
  CommonLang::Ref<InstanceUnit> mLastAttackUnit;
  CommonLang::Ref<InstanceUnit> mLastKilledUnit;
  CommonLang::Ref<InstanceItem> mLastCreatedInstanceItem;
  CommonLang::Ref<InstanceItem> mLastUnitGotInstanceItem;
  CommonLang::Ref<ItemTemplate> mLastUnitGotInventoryItem;
  CommonLang::Ref<ItemTemplate> mLastUnitLostInventoryItem;
  CommonLang::Ref<ItemTemplate> mLastUnitUseItem;
  CommonLang::Ref<BuffTemplate> mLastUnitGotBuff;
  CommonLang::Ref<InstanceUnit> mLastPickingItemUnit;
  CommonLang::Ref<InstanceItem> mLastPickingItem;
  CommonLang::Ref<InstanceUnit> mLastPickableUnit;
  CommonLang::Ref<InstanceUnit> mLastLaunchSkillUnit;
  CommonLang::Ref<SkillTemplate> mLastLaunchSkill;
  CommonLang::Ref<SpellTemplate> mLastLaunchSpell;

  // The zone's own template copies for unit launches (see
  // unitLaunchSpell), by the template copied and the life and target
  // limits written in (0: the template's own); the source is held, so its
  // address is never another's.
  struct LaunchCopy {
    CommonLang::Ref<SpellTemplate> source;
    int32_t lifeTimeMS;
    int32_t maxAffectUnit;
    CommonLang::Ref<SpellTemplate> copy;
  };
  const CommonLang::Ref<SpellTemplate>& LaunchCopyOf(const CommonLang::Ref<SpellTemplate>& source,
                                                     int32_t lifeTimeMS, int32_t maxAffectUnit);
  static CommonLang::Ref<SpellTemplate> LimitedCopy(const SpellTemplate& source, int32_t lifeTimeMS,
                                                     int32_t maxAffectUnit);
  std::vector<LaunchCopy> mLaunchCopies;

  // --- private: notifications ---
  HandlerList<ZoneHandler> mOnUpdate;
  HandlerList<ZoneHandler> mOnInit;
  HandlerList<ObjectHandler> mOnObjectPosChanged;
  HandlerList<ObjectSpaceChangedHandler> mOnObjectSpaceChanged;
  HandlerList<ObjectAreaChangedHandler> mOnObjectAreaChanged;
  HandlerList<PostEventHandler> mOnPostEvent;
  HandlerList<SendMessageToGSHandler> mOnSendToGS;
  HandlerList<RecvMessageFromGSHandler> mOnRecvFromGS;
  HandlerList<SendEventB2RHandler> mOnSendMessageB2REvent;
  HandlerList<UnitHandler> mOnUnitActivated;
  HandlerList<UnitHandler> mOnUnitAdded;
  HandlerList<UnitHandler> mOnUnitRemoved;
  HandlerList<UnitLaunchSkillHandler> mOnUnitLaunchSkill;
  HandlerList<UnitDeadHandler> mOnUnitDead;
  HandlerList<UnitDamageHandler> mOnUnitDamage;
  HandlerList<UnitHandler> mOnUnitRebirth;
  HandlerList<UnitGotInstanceItemHandler> mOnUnitGotInstanceItem;
  HandlerList<UnitInventoryItemHandler> mOnUnitGotInventoryItem;
  HandlerList<UnitInventoryItemHandler> mOnUnitLostInventoryItem;
  HandlerList<UnitUseItemHandler> mOnUnitUseItem;
  HandlerList<UnitBuffHandler> mOnUnitGotBuff;
  HandlerList<UnitGotMoneyHandler> mOnUnitGotMoney;
  HandlerList<UnitPickUnitHandler> mOnUnitPickUnit;
  HandlerList<UnitBuffHandler> mOnBuffAccounting;
  HandlerList<GameOverHandler> mOnGameOver;
  HandlerList<HandleObjectActionHandler> mOnHandleObjectAction;
  HandlerList<HandleActionHandler> mOnHandleAction;
  HandlerList<PickItemHandler> mTryPickItem;
  HandlerList<PickItemHandler> mFinishPickItem;
  HandlerList<ItemAddedHandler> mItemAdded;
  HandlerList<PlayerReadyHandler> mPlayerReady;
  HandlerList<QuestHandler> mOnQuestAccepted;
  HandlerList<QuestHandler> mOnQuestCommitted;
  HandlerList<QuestHandler> mOnQuestDropped;
  HandlerList<QuestStatusChangedHandler> mOnQuestStatusChanged;
  CommonLang::Ref<IQuestAdapter> mQuestAdapter;
  CommonLang::Ref<SendMessageR2B> mLastRecvMessageR2B;
  CommonLang::Ref<SendMessageB2R> mLastSentMessageB2R;

  // --- private: spell launching ---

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

  // --- private: sync snapshots ---

  // What one object adds to a snapshot being gathered.
  void gatherSyncInfo(InstanceZoneObject& o, const InstanceUnit* exclude, SyncObjectsEvent& evt);
  void gatherSyncPos(InstanceZoneObject& o, std::vector<SyncPosEvent::UnitPos>& pos,
                     std::vector<SyncPosEvent::UnitState>& st);
  // The position snapshot of what was gathered; null when nothing was.
  CommonLang::Ref<SyncPosEvent> makeSyncPosEvent(const std::vector<SyncPosEvent::UnitPos>& pos,
                                                 const std::vector<SyncPosEvent::UnitState>& st);
};

template <class T>
bool InstanceZone::forEachObjectBackwards(const ObjectForEachAction<T>& visitor) {
  // A visitor may change the registry: walk a copy that keeps every
  // visited object alive until the walk ends.
  const InstanceZoneObjectMap::ObjectList& all = AllObjects();
  std::vector<CommonLang::Ref<InstanceZoneObject>> list;
  list.reserve(static_cast<size_t>(all.Count()));
  for (int32_t i = 0; i < all.Count(); ++i) list.push_back(all[i]);
  bool cancel = false;
  for (size_t i = list.size(); i-- > 0;) {
    T* t = ZoneObjectCast<T>(list[i].get());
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

// --- Attacks, attack shapes, shape queries and selections ---

template <class T>
int32_t InstanceZone::getObjectsRoundRange(const Helper::Collider::ObjectBodyTouchRound& func,
                                           float x, float y, float r, CommonLang::List<T*>& list) {
  int32_t count = 0;
  ForEachNearObjects<T>(x, y, r, [&](T* o, bool&) {
    if (func(*o, x, y, r)) {
      list.Add(o);
      ++count;
    }
  });
  return count;
}

template <class T>
CommonLang::Ref<CommonLang::List<T*>> InstanceZone::getObjectsRoundRange(
    const Helper::Collider::ObjectBodyTouchRound& func, float x, float y, float r) {
  auto list = CommonLang::New<CommonLang::List<T*>>(getNearObjectsCapacity(x, y));
  getObjectsRoundRange<T>(func, x, y, r, *list);
  return list;
}

template <class T>
int32_t InstanceZone::getObjectsRectRange(const Helper::Collider::ObjectBodyTouchRect& func,
                                          float x1, float y1, float x2, float y2,
                                          CommonLang::List<T*>& list) {
  int32_t count = 0;
  ForEachNearObjectsRect<T>(x1, y1, x2, y2, [&](T* o, bool&) {
    if (func(*o, x1, y1, x2, y2)) {
      list.Add(o);
      ++count;
    }
  });
  return count;
}

template <class T>
CommonLang::Ref<CommonLang::List<T*>> InstanceZone::getObjectsRectRange(
    const Helper::Collider::ObjectBodyTouchRect& func, float x1, float y1, float x2, float y2) {
  auto list = CommonLang::New<CommonLang::List<T*>>(getNearObjectsCapacity(x1, y1));
  getObjectsRectRange<T>(func, x1, y1, x2, y2, *list);
  return list;
}

template <class T>
int32_t InstanceZone::getObjectsFanRange(const Helper::Collider::ObjectBodyTouchFan& func, float x,
                                         float y, float distance, float startAngle,
                                         float endAngle, CommonLang::List<T*>& list) {
  int32_t count = 0;
  ForEachNearObjects<T>(x, y, distance, [&](T* o, bool&) {
    if (func(*o, x, y, distance, startAngle, endAngle)) {
      list.Add(o);
      ++count;
    }
  });
  return count;
}

template <class T>
CommonLang::Ref<CommonLang::List<T*>> InstanceZone::getObjectsFanRange(
    const Helper::Collider::ObjectBodyTouchFan& func, float x, float y, float distance,
    float startAngle, float endAngle) {
  auto list = CommonLang::New<CommonLang::List<T*>>(getNearObjectsCapacity(x, y));
  getObjectsFanRange<T>(func, x, y, distance, startAngle, endAngle, *list);
  return list;
}

template <class T>
int32_t InstanceZone::getObjectsRectLineRange(const Helper::Collider::ObjectBodyTouchRectLine& func,
                                              float x1, float y1, float x2, float y2, float line_r,
                                              CommonLang::List<T*>& list) {
  int32_t count = 0;
  ForEachNearObjectsRect<T>(x1, y1, x2, y2, [&](T* o, bool&) {
    if (func(*o, x1, y1, x2, y2, line_r)) {
      list.Add(o);
      ++count;
    }
  });
  return count;
}

template <class T>
CommonLang::Ref<CommonLang::List<T*>> InstanceZone::getObjectsRectLineRange(
    const Helper::Collider::ObjectBodyTouchRectLine& func, float x1, float y1, float x2, float y2,
    float line_r) {
  auto list = CommonLang::New<CommonLang::List<T*>>(getNearObjectsCapacity(x1, y1));
  getObjectsRectLineRange<T>(func, x1, y1, x2, y2, line_r, *list);
  return list;
}

template <class T>
int32_t InstanceZone::getObjectsCountRoundRange(const Helper::Collider::ObjectBodyTouchRound& func,
                                                float x, float y, float r) {
  int32_t count = 0;
  ForEachNearObjects<T>(x, y, r, [&](T* o, bool&) {
    if (func(*o, x, y, r)) ++count;
  });
  return count;
}

template <class T>
int32_t InstanceZone::getObjectsCountRectRange(const Helper::Collider::ObjectBodyTouchRect& func,
                                               float x1, float y1, float x2, float y2) {
  int32_t count = 0;
  ForEachNearObjectsRect<T>(x1, y1, x2, y2, [&](T* o, bool&) {
    if (func(*o, x1, y1, x2, y2)) ++count;
  });
  return count;
}

template <class T>
T* InstanceZone::getObject(uint32_t id) const {
  return ZoneObjectCast<T>(GetObject(id));
}

// The selections index the unit snapshot afresh each step: a predicate
// that changes the registry rebuilds it in place.
template <class T>
T* InstanceZone::selectUnit(const Select<T>& select) {
  InstanceZoneObjectMap::UnitList& units = AllUnits();
  for (int32_t i = 0; i < units.Count(); ++i) {
    T* t = ZoneObjectCast<T>(units[i].get());
    if (t != nullptr && select(t)) return t;
  }
  return nullptr;
}

template <class T>
void InstanceZone::selectUnits(const Select<T>& select, CommonLang::List<T*>& list) {
  InstanceZoneObjectMap::UnitList& units = AllUnits();
  for (int32_t i = 0; i < units.Count(); ++i) {
    T* t = ZoneObjectCast<T>(units[i].get());
    if (t != nullptr && select(t)) list.Add(t);
  }
}

template <class T>
CommonLang::Ref<CommonLang::List<T*>> InstanceZone::selectUnits(const Select<T>& select) {
  auto list = CommonLang::New<CommonLang::List<T*>>(AllUnitsCount());
  selectUnits<T>(select, *list);
  return list;
}

template <class T>
T* InstanceZone::selectRandomUnit(const Select<T>& select) {
  auto list = CommonLang::ListObjectPool<T*>::AllocAutoRelease();
  selectUnits<T>(select, *list);
  if (list->Count() == 0) return nullptr;
  return (*list)[random->Next(list->Count())];
}


}  // namespace CommonAI::Zone::Instance
