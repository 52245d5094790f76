/*
 * Steps a zone: takes in actions and tasks, updates spells and units held in a registry, and sends
 * out what happened as events. Update drives it in a fixed order: actions, tasks, object steps,
 * the position batch, event delivery, then timed tasks. Senders of every kind meet in one event
 * queue, which also keeps the sending objects alive until delivery. Terrain queries go through a
 * path finder built on a private copy of the terrain, and answer "nothing in the way" while there
 * is none. A zone can be disposed and set up again with Set, so set-up and tear-down mirror each
 * other.
 */
#include "zone/instance/instance_zone.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/log/logger.h"
#include "base/log/logger_factory.h"
#include "base/math/math_wrapper.h"
#include "base/time/time_task_queue.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/data/zone_info.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/terrain_data.h"
#include "zone/formula/i_formula.h"
#include "zone/server/zone_server_messages.h"
#include "zone/instance/i_quest_adapter.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/instance_zone_listener.h"
#include "zone/instance/type_case_cache.h"
#include "zone/instance/zone_area.h"
#include "zone/messages/message_bases.h"
#include "zone/messages/system_messages.h"
#include "zone/messages/zone_events.h"
#include "zone/space/manhattan_map_area_generator.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/space/zone_map_node.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Helper::AstarManhattan;

namespace {

// The distance covered in `timeMS` at `speedSEC` units per second.
float StepOf(int32_t timeMS, float speedSEC) {
  // The product is divided by 1000 because the time is in milliseconds: 50 ms at 3 units per
  // second gives 50 * 3 / 1000 = 0.15 units.
  return static_cast<float>(timeMS) * speedSEC / 1000.0f;
}

// Truncated cell index of a coordinate, the cell size an int.
int32_t CellOf(float v, int32_t cell) {
  // Truncation goes toward zero, not down: with a cell of 10, 25 gives cell 2, and -3 gives cell 0
  // just as 3 does. Positions less than one cell below zero therefore share cell 0.
  return CommonLang::TruncToS32(v / static_cast<float>(cell));
}

}  // namespace

namespace {

// Counts zones from construction to destruction, while the active count below runs from
// construction or Set to Disposing. One zone that is made, disposed, set again, disposed and
// destroyed takes the pair (alloc, active) through 1/1, 1/0, 1/1, 1/0, 0/0. Atomic, since the
// counters are shared by every zone in the process.
std::atomic<int32_t> s_alloc_zone_count{0};
std::atomic<int32_t> s_active_zone_count{0};

}  // namespace

// The event is made once here and refilled for each batch by AsEvent.
InstanceZone::PositionList::PositionList() : posEvent(New<SyncPosEvent>()) {}

void InstanceZone::PositionList::Add(InstanceZoneObject& obj) {
  if (Enable) units.push_back(&obj);
}

void InstanceZone::PositionList::Clear() {
  if (!Enable) return;
  units.clear();
  held.clear();
}

// Turns the plain pointers into owning references. `held` covers the front part of `units` in the
// same order, so starting at held.size() makes a repeated call take only the objects added since
// the last one. The objects must still be alive when this runs.
void InstanceZone::PositionList::Hold() {
  for (size_t i = held.size(); i < units.size(); ++i) held.push_back(CommonLang::RefOf(units[i]));
}

// Null means the list is switched off; an enabled list gives an event even when nothing moved. The
// same event object is refilled on each call, so a receiver that needs its contents past the next
// batch must copy them or keep the arrays, which are made new each time.
Ref<SyncPosEvent> InstanceZone::PositionList::AsEvent(InstanceZone& zone) {
  if (!Enable) return nullptr;
  posEvent->Reset();
  // Scratch lists kept between ticks: a batch allocates only its arrays.
  thread_local std::vector<SyncPosEvent::UnitPos> positions;
  thread_local std::vector<SyncPosEvent::UnitState> states;
  positions.clear();
  states.clear();
  SyncPosEvent::UnitPos pos = SyncPosEvent::UnitPos::Default;
  SyncPosEvent::UnitState st = SyncPosEvent::UnitState::Default;
  // The objects went cold over the rest of the tick: asked for ahead.
  constexpr size_t kAhead = 8;
  // Walks from the last object added to the first, so the batch lists them in reverse. The test
  // `i-- > 0` compares before it decrements, which lets the unsigned index stop after 0 without
  // wrapping.
  for (size_t i = units.size(); i-- > 0;) {
    if (i >= kAhead) InstanceZoneObject::PrefetchSyncPos(units[i - kAhead]);
    InstanceZoneObject& obj = *units[i];
    // An object may decline to give a position, and a unit may give a state without a position or
    // the reverse, so the two arrays can differ in length and do not match index by index.
    if (obj.GenSyncPos(pos)) positions.push_back(pos);
    if (auto* unit = obj.AsUnit()) {
      if (zone.unitGenSyncState(*unit, st)) states.push_back(st);
    }
  }
  posEvent->IsHalf(false);
  posEvent->IsSyncZ(zone.IsSyncZ());
  posEvent->PassTimeMS(zone.PassTimeMS());
  if (!positions.empty()) {
    posEvent->units_pos = New<CommonLang::Array<SyncPosEvent::UnitPos>>(
        std::span<const SyncPosEvent::UnitPos>(positions));
  }
  if (!states.empty()) {
    posEvent->units_st = New<CommonLang::Array<SyncPosEvent::UnitState>>(
        std::span<const SyncPosEvent::UnitState>(states));
  }
  positions.clear();
  states.clear();
  return posEvent;
}

InstanceZone::InstanceZone(TemplateManager* templates, InstanceZoneListener* listener,
                           const Ref<ZoneEditor::SceneData>& data, int32_t spaceDivSize,
                           int32_t maxUnitCount, int32_t randomSeed)
    : mFormula(&TemplateManager::Formula()),
      mObjectPool(ZoneObjectPool::Create()),
      mTimeTasks(std::make_unique<CommonLang::TimeTaskQueue>()) {
  // Counted before anything that can throw, so the handler below has both counts to take back.
  s_alloc_zone_count.fetch_add(1);
  s_active_zone_count.fetch_add(1);
  int32_t templateID = 0;
  if (data != nullptr) {
    if (data->Terrain != nullptr) data->ZoneData();
    templateID = data->TemplateID();
  }
  nameLogger(templateID);
  try {
    initSetup(templates, listener, spaceDivSize, maxUnitCount, randomSeed);
  } catch (...) {
    // A zone that failed to construct never exists: it must not stay
    // counted, and no destructor will run for it.
    CommonLang::LoggerFactory::PutLogger(log);
    s_active_zone_count.fetch_sub(1);
    s_alloc_zone_count.fetch_sub(1);
    throw;
  }
}

InstanceZone::~InstanceZone() {
  s_alloc_zone_count.fetch_sub(1);
}

void InstanceZone::ReleasePool::operator()(ZoneObjectPool* pool) const noexcept { pool->Release(); }

ZoneObjectPool* ObjectPoolOf(InstanceZone& zone) noexcept { return zone.ObjectPool(); }

// Starts another run on a zone that has been through Disposing, which took the active count down;
// the alloc count is left alone because the object itself never went away.
void InstanceZone::Set(TemplateManager* templates, InstanceZoneListener* listener,
                       const Ref<ZoneEditor::SceneData>& data, int32_t spaceDivSize,
                       int32_t maxUnitCount, int32_t randomSeed) {
  s_active_zone_count.fetch_add(1);
  int32_t templateID = 0;
  if (data != nullptr && data->Terrain != nullptr) {
    const Ref<ZoneInfo> grid = data->ZoneData();
    if (grid != nullptr) templateID = grid->TemplateID();
  }
  nameLogger(templateID);
  initSetup(templates, listener, spaceDivSize, maxUnitCount, randomSeed);
}

// Hands a logger still held back to the factory before asking for the new name, so a zone holds at
// most one at a time.
void InstanceZone::nameLogger(int32_t templateID) {
  if (log != nullptr) CommonLang::LoggerFactory::PutLogger(log);
  log = CommonLang::LoggerFactory::GetLogger(Str("InstanceZone(" + std::to_string(templateID) + ")"));
}

void InstanceZone::initSetup(TemplateManager* templates, InstanceZoneListener* listener,
                             int32_t spaceDivSize, int32_t maxUnitCount, int32_t randomSeed) {
  random = TemplateManager::Factory().CreateRandom(randomSeed);
  // Set before CFG() is read below: with no templates CFG() would answer the built-in defaults
  // instead of this zone's settings.
  mTemplates = templates;
  mIsSyncZ = false;
  const Config& cfg = CFG();
  // Whole milliseconds, rounded down: 30 frames per second gives 33. A rate of 0 gives 0 rather
  // than a division by zero. The step worked out from it is provisional, since beginTick replaces
  // it on the first tick with one based on the real interval.
  const int32_t frameMS = cfg.SYSTEM_FPS == 0 ? 0 : 1000 / cfg.SYSTEM_FPS;
  mMinStep = StepOf(frameMS, cfg.OBJECT_MOVE_TO_MIN_STEP_SEC);
  if (spaceDivSize < 1) throw CommonLang::ArgumentException("SpaceDivSize must large than map 1 !");
  mSpaceDivSize = spaceDivSize;
  mListener = listener;
  mMaxUnitCount = maxUnitCount;
  // A new run starts with an empty registry; one still held is let go,
  // not pooled, since its objects may still be in use.
  mObjects = InstanceZoneObjectMap::Get();
}

void InstanceZone::ResetRandom(int32_t seed) {
  random = TemplateManager::Factory().CreateRandom(seed);
}

int32_t InstanceZone::AllocZoneCount() noexcept {
  return s_alloc_zone_count.load();
}

int32_t InstanceZone::ActiveZoneCount() noexcept {
  return s_active_zone_count.load();
}

void InstanceZone::Disposing() {
  // Order matters from here on: handlers go first, then the objects, then the services they may
  // still call while being disposed. The listener and the templates are therefore let go only
  // after the last object is done.
  GameEntity::Disposing();
  // No zone handler may run during the rest of the tear-down.
  ClearEvents();
  if (mObjects != nullptr) {
    // Dispose from a copy: an object's disposal may touch the registry.
    std::vector<Ref<InstanceZoneObject>> all;
    const InstanceZoneObjectMap::ObjectList& list = mObjects->Objects();
    all.reserve(static_cast<size_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i) all.push_back(list[i]);
    for (const Ref<InstanceZoneObject>& o : all) o->Dispose();
    // Moved out of the member before it is disposed, so a lookup made during the registry's own
    // disposal finds no registry and answers null instead of reading one that is half torn down.
    Ref<InstanceZoneObjectMap> registry = std::move(mObjects);
    mObjects = nullptr;
    registry->Dispose();
  }
  mSpaceDiv = nullptr;
  if (mQuestAdapter != nullptr) {
    mQuestAdapter->Dispose();
    mQuestAdapter = nullptr;
  }
  mListener = nullptr;
  mTemplates = nullptr;
  mSyncActionQueue.Clear();
  mSendingEvents.clear();
  mEventSenders.clear();
  mTasks.Clear();
  mTimeTasks->Dispose();
  sync_pos_list.Clear();
  if (log != nullptr) {
    CommonLang::LoggerFactory::PutLogger(log);
    log = nullptr;
  }
  s_active_zone_count.fetch_sub(1);
}

// Can be called at any point in the zone's life: without templates, as after Disposing, it answers
// one default record shared by all zones. The reference may point into the templates, so it should
// not be kept across Disposing.
const Config& InstanceZone::CFG() const {
  if (mTemplates != nullptr && mTemplates->CFG() != nullptr) return *mTemplates->CFG();
  static const Ref<Config> defaults = New<Config>();
  return *defaults;
}

// A request that is granted only when terrain is set and neither side is over 255: 255 by 255 is
// accepted, 256 by 100 is not. It reads the terrain as it is now, so it must come after
// SetupTerrain, and a later change of terrain does not test it again.
void InstanceZone::IsHalfSync(bool value) {
  mHalfSync = value && m_TerrainSrc != nullptr && m_TerrainSrc->TotalWidth() <= 255 &&
              m_TerrainSrc->TotalHeight() <= 255;
}

// This zone works in the configuration's own units, so this ratio is 1 and the three conversions
// below hand their value back unchanged.
float InstanceZone::AspectRatio() const {
  return 1.0f;
}
float InstanceZone::ViewCoordinateValue(float value) {
  return value;
}
float InstanceZone::ToConfigValue(float value) {
  return value;
}
float InstanceZone::GetSizeByConfig(float value) {
  return value;
}

// --- The tick ---

void InstanceZone::beginTick(int32_t intervalMS) {
  mLastInterval = intervalMS;
  mScriptBudget.Refill();
  // First tick only: the clocks start from 0 and the smallest move step is based on the interval
  // the caller really uses.
  if (mTimer == 0) {
    mMinStep = StepOf(intervalMS, CFG().OBJECT_MOVE_TO_MIN_STEP_SEC);
    mCurPassTimeMS = 0;
    mQueryPassTimeMS = 0;
    mQueryPassTimeSEC = 0;
  }
}

void InstanceZone::endTick() {
  // The clock moves on only after the whole tick has run, so code inside a tick sees the time at
  // which the tick began. With 50 ms ticks the first one reads 0 and the second 50. The seconds
  // are cut, not rounded: 1950 ms still reads 1.
  mCurPassTimeMS += mLastInterval;
  mQueryPassTimeMS = mCurPassTimeMS;
  mQueryPassTimeSEC = static_cast<int32_t>(mQueryPassTimeMS / 1000);
  ++mTimer;
}

// Steps each object of one list. With `full` it also lets the object settle its position and lists
// those that moved for the position batch; without it no position is updated or collected here.
template <class List>
void InstanceZone::updateObjects(List& list, bool full) {
  updateDirty = false;
  // The list is the registry's live snapshot: its length is read anew at
  // every index, and a rebuild during the walk goes on at the same index.
  // Its update may remove the object and rebuild the list: the walk keeps
  // what a rebuild drops alive, so no reference is taken for each step.
  const InstanceZoneObjectMap::Walk walk(*mObjects);
  // The objects lie wherever the heap had room: the walk asks for them
  // ahead of their steps (see PrefetchStep).
  constexpr int32_t kAhead = 8;
  for (int32_t i = 0; i < list.Count(); ++i) {
    // Prefetching goes in two stages. Sixteen places ahead it asks for the object's own memory;
    // eight places ahead it asks for what the object points to, which means reading the object's
    // fields, by then likely in the cache. At index 0 that is object 16 and the links of object 8.
    // Kind selects the list type's own PrefetchStep, so spells also fetch their spell fields.
    if (i + 2 * kAhead < list.Count()) {
      using Kind = typename std::remove_cvref_t<decltype(list[0])>::element_type;
      Kind::PrefetchStep(list[i + 2 * kAhead].get());
    }
    if (i + kAhead < list.Count()) list[i + kAhead]->PrefetchLinks();
    InstanceZoneObject& obj = *list[i];
    obj.onUpdate(*this);
    if (!full) continue;
    const bool moved = obj.updatePos(*this);
    updateDirty = moved;
    if (moved) sync_pos_list.Add(obj);
  }
}

// Actions and tasks run before any object steps, so their effects count in this same tick. Timed
// tasks run after delivery, so an event they queue waits for the next tick's delivery.
void InstanceZone::Update(int32_t intervalMS) {
  const bool first = mTimer == 0;
  beginTick(intervalMS);
  if (first) mOnInit.Invoke(*this);
  // Actions pushed while the drain runs are taken in the same drain.
  mSyncActionQueue.ProcessMessages([this](const Ref<Action>& act) { updateAction(*act); });
  updateTasks();
  {
    // Keeps what the steps and OnUpdate drop alive for the position batch.
    const InstanceZoneObjectMap::Walk walk(*mObjects);
    // A throw ends the walk before the batch is made.
    struct HoldOnThrow {
      PositionList& list;
      // Remembers how many exceptions were already in flight, so the destructor reacts to one
      // thrown in this block and not to one that was being unwound before. As `hold` is declared
      // after `walk` it is destroyed first: the owning references are taken while the walk still
      // keeps dropped objects alive.
      const int thrown = std::uncaught_exceptions();
      ~HoldOnThrow() {
        if (std::uncaught_exceptions() > thrown) list.Hold();
      }
    } const hold{sync_pos_list};
    // Spells step before units, so a spell tests units where they stood at the end of the previous
    // tick's moves, and a unit steps already knowing this tick's hits.
    updateObjects(mObjects->Spells(), true);
    updateObjects(mObjects->Units(), true);
    mOnUpdate.Invoke(*this);
    // Must stay inside the block, while the walk keeps removed objects alive, because the batch
    // reads plain pointers. It also comes after the steps and OnUpdate, so in the queue it stands
    // behind the events they raised.
    queuePositionBatch();
  }
  updateEvents();
  mTimeTasks->Update(intervalMS);
  endTick();
}

// Runs the simulation without its output. Unlike Update it does not raise the init and update
// handlers, drain pushed actions, or settle positions; tasks, object steps, timed tasks and the
// clock work as in Update.
void InstanceZone::UpdateReport(int32_t intervalMS) {
  beginTick(intervalMS);
  updateTasks();  // at the same point as in Update, so they never pile up
  updateObjects(mObjects->Spells(), false);
  updateObjects(mObjects->Units(), false);
  mTimeTasks->Update(intervalMS);
  // Nothing is ever delivered in a report run; keeping the queue would only
  // grow it for the whole battle.
  mSendingEvents.clear();
  mEventSenders.clear();
  endTick();
}

void InstanceZone::updateAction(Action& act) {
  if (dynamic_cast<SystemMessage*>(&act) != nullptr) {
    processSystemMessage(act);
    return;
  }
  if (auto* oa = dynamic_cast<ObjectAction*>(&act)) {
    // A sender that is a unit wins over the id in the action; the lookup by id is the fallback.
    // The cast answers null for a null sender, so actions without one take the fallback as well.
    InstanceUnit* unit = dynamic_cast<InstanceUnit*>(act.sender);
    if (unit == nullptr) unit = getUnit(oa->object_id);
    if (unit == nullptr) {
      if (log != nullptr) log->Info(Str("Drop message : ") + act.ToString());
      return;
    }
    // Handling the action may remove the unit from the zone. This reference keeps it alive for the
    // two calls that follow.
    const Ref<InstanceUnit> held = CommonLang::RefOf(unit);
    unitDoAction(*unit, *oa);
    mOnHandleObjectAction.Invoke(*unit, *oa);
    mFormula->OnUnitHandleNetMessage(*unit, *oa);
    return;
  }
  mOnHandleAction.Invoke(*this, act);
  mFormula->OnZoneHandleNetMessage(*this, act);
}

void InstanceZone::updateTasks() {
  mTasks.ProcessMessages([this](const ZoneTask& task) { doTask(task); });
}

void InstanceZone::queuePositionBatch() {
  // Clear comes after the batch is queued: the batch holds copies of positions and states, so the
  // objects are no longer needed. When the list is switched off no batch is made, and Hold below
  // keeps objects that were already listed alive once the walk ends.
  if (Ref<SyncPosEvent> batch = sync_pos_list.AsEvent(*this)) {
    queueEventInternal(batch);
    sync_pos_list.Clear();
  }
  sync_pos_list.Hold();
}

void InstanceZone::updateEvents() {
  // Runs until the queue is empty, so events queued by a handler are delivered in this same pass,
  // after those already waiting. Each event is moved out and popped before any handler runs, so
  // handlers can add to the queue freely.
  while (!mSendingEvents.empty()) {
    Ref<Event> evt = std::move(mSendingEvents.front());
    mSendingEvents.pop_front();
    if (mListener != nullptr) mListener->onEventHandler(evt);
    mOnPostEvent.Invoke(*this, evt);
    // Remembers per event type whether it is a game over, so the dynamic cast need not be repeated
    // for each event. The answer depends on the type alone, which is also what makes the static
    // cast below valid.
    static thread_local TypeCaseCache gameOvers;
    Event* e = evt.get();
    if (e != nullptr &&
        gameOvers.CaseOf(typeid(*e), [e] { return dynamic_cast<GameOverEvent*>(e) != nullptr; })) {
      mOnGameOver.Invoke(*this, *static_cast<GameOverEvent*>(e));
    }
  }
  // The held senders are let go only when no event is left to name them. A removed object may be
  // freed at this point.
  mEventSenders.clear();
}

void InstanceZone::unitDoAction(InstanceUnit& unit, ObjectAction& act) { unit.doAction(act); }

bool InstanceZone::unitGenSyncState(InstanceUnit& unit, SyncPosEvent::UnitState& state) {
  return unit.GenSyncState(state);
}

// --- Actions and tasks ---

void InstanceZone::pushAction(Ref<Action> act) {
  if (act != nullptr) mSyncActionQueue.Enqueue(std::move(act));
}

void InstanceZone::processSystemMessage(Action& msg) {
  // The pong joins the event queue, and since actions are handled before delivery it goes out in
  // the same tick. Other system messages have no effect here.
  if (auto* ping = dynamic_cast<Ping*>(&msg)) queueEventInternal(New<Pong>(*ping));
}

void InstanceZone::queueTask(ZoneTask task) {
  // Empty tasks are turned away here, which lets doTask call without a test.
  if (task) mTasks.Enqueue(std::move(task));
}

void InstanceZone::doTask(const ZoneTask& task) {
  task(*this);
}

// --- Time tasks ---

CommonLang::TimeTaskHandle InstanceZone::AddTimeTask(int32_t intervalMS, int32_t delayMS,
                                                     int32_t repeat,
                                                     CommonLang::TickHandler handler) {
  return mTimeTasks->AddTimeTask(intervalMS, delayMS, repeat, std::move(handler));
}

CommonLang::TimeTaskHandle InstanceZone::AddTimeDelayMS(int32_t delayMS,
                                                        CommonLang::TickHandler handler) {
  return mTimeTasks->AddTimeDelayMS(delayMS, std::move(handler));
}

CommonLang::TimeTaskHandle InstanceZone::AddTimePeriodicMS(int32_t intervalMS,
                                                           CommonLang::TickHandler handler) {
  return mTimeTasks->AddTimePeriodicMS(intervalMS, std::move(handler));
}

int32_t InstanceZone::TimeTaskCount() const {
  return mTimeTasks->Count();
}

// --- Registry ---

uint32_t InstanceZone::genObjectID() {
  return ++mObjectIDIndexer;
}

// Id 0 stands for "no object", and the registry is gone after Disposing; both answer null. The
// other lookups by id or name check for the missing registry too, except getUnitByName, which
// needs it.
InstanceZoneObject* InstanceZone::GetObject(uint32_t id) const {
  if (id == 0 || mObjects == nullptr) return nullptr;
  return mObjects->GetObject(id);
}

InstanceUnit* InstanceZone::getUnit(uint32_t id) const {
  if (id == 0 || mObjects == nullptr) return nullptr;
  return mObjects->GetObject<InstanceUnit>(id);
}

InstanceSpell* InstanceZone::GetInstanceSpell(uint32_t id) const {
  return mObjects != nullptr ? mObjects->GetInstanceSpell(id) : nullptr;
}

// Searches the live list from the front, so with duplicate names the first unit wins. An empty
// name matches nothing, not the units without a name.
InstanceUnit* InstanceZone::getUnitByName(const Str& name) {
  if (name.IsNullOrEmpty()) return nullptr;
  const InstanceZoneObjectMap::UnitList& units = AllUnits();
  for (int32_t i = 0; i < units.Count(); ++i) {
    if (units[i]->Name() == name) return units[i].get();
  }
  return nullptr;
}

InstanceItem* InstanceZone::getItemByName(const Str&) const {
  return nullptr;
}

InstancePlayer* InstanceZone::getPlayerByUUID(const Str& uuid) const {
  return mObjects != nullptr ? mObjects->GetPlayer(uuid) : nullptr;
}

// The registry's live list, not a copy: it may be rebuilt when objects come or go. This and the
// two below need a registry, so they may not be called after Disposing.
InstanceZoneObjectMap::UnitList& InstanceZone::AllUnits() {
  return mObjects->Units();
}

InstanceZoneObjectMap::SpellList& InstanceZone::AllSpells() {
  return mObjects->Spells();
}

InstanceZoneObjectMap::ObjectList& InstanceZone::AllObjects() {
  return mObjects->Objects();
}

// Gives a separate list of owning references, so unlike AllUnits it can be walked while units are
// added or removed.
Ref<CommonLang::List<Ref<InstanceUnit>>> InstanceZone::GetAllUnits() {
  auto ret = New<CommonLang::List<Ref<InstanceUnit>>>(AllUnitsCount());
  GetAllUnits(*ret);
  return ret;
}

void InstanceZone::GetAllUnits(CommonLang::List<Ref<InstanceUnit>>& ret) {
  const InstanceZoneObjectMap::UnitList& units = AllUnits();
  for (int32_t i = 0; i < units.Count(); ++i) ret.Add(units[i]);
}

Ref<CommonLang::List<Ref<InstanceUnit>>> InstanceZone::GetForceUnits(uint8_t force) {
  auto ret = New<CommonLang::List<Ref<InstanceUnit>>>(AllUnitsCount());
  GetForceUnits(force, *ret);
  return ret;
}

void InstanceZone::GetForceUnits(uint8_t force, CommonLang::List<Ref<InstanceUnit>>& ret) {
  const InstanceZoneObjectMap::UnitList& units = AllUnits();
  for (int32_t i = 0; i < units.Count(); ++i) {
    if (units[i]->Force() == force) ret.Add(units[i]);
  }
}

int32_t InstanceZone::GetForceUnitsCount(uint8_t force) {
  int32_t n = 0;
  const InstanceZoneObjectMap::UnitList& units = AllUnits();
  for (int32_t i = 0; i < units.Count(); ++i) {
    if (units[i]->Force() == force) ++n;
  }
  return n;
}

int32_t InstanceZone::GetTotalForceDead(uint8_t force) const {
  return mForceTotalDead.Get(force);
}

// Adds one for each call, so it must be called once per death. The count goes to the force the
// unit has at that moment.
void InstanceZone::statisticForceDead(const InstanceUnit& unit) {
  mForceTotalDead.Put(unit.Force(), mForceTotalDead.Get(unit.Force()) + 1);
}

// --- Events out ---

void InstanceZone::pushSending(Ref<Event> evt) {
  // An event's sender is a plain back link; keep it alive until the event
  // is delivered, since a removed object may otherwise be freed before.
  if (evt->sender != nullptr && evt->sender != this) {
    // The lock gives null for an object that no shared pointer owns; its event is queued without a
    // hold. The zone itself is left out above, since a strong reference in its own list would keep
    // it alive. A sender with several events is held several times, and all holds end together in
    // updateEvents.
    if (Ref<CommonLang::Object> held = evt->sender->weak_from_this().lock()) {
      mEventSenders.push_back(std::move(held));
    }
  }
  mSendingEvents.push_back(std::move(evt));
}

void InstanceZone::queueEventInternal(Ref<Event> evt) {
  if (evt != nullptr) pushSending(std::move(evt));
}

// A null sender leaves the one already in the event untouched.
void InstanceZone::queueEvent(Ref<ZoneEvent> evt, GameEntity* sender) {
  if (evt == nullptr) return;
  if (sender != nullptr) evt->sender = sender;
  pushSending(std::move(evt));
}

void InstanceZone::queueObjectEvent(InstanceZoneObject& obj, Ref<ObjectEvent> evt) {
  // An object without an id, or out of the zone, sends nothing. The hook runs before the null test
  // and before the id and sender are written, so it cannot rely on this call having filled them
  // in.
  if (obj.ID() == 0 || !obj.IsInZone()) return;
  obj.onSendingEvent(evt);
  if (evt == nullptr) return;
  evt->object_id = obj.ID();
  evt->sender = &obj;
  pushSending(std::move(evt));
}

void InstanceZone::sendActorResponse(InstanceZoneObject& obj, const ActorRequest& req,
                                     Ref<ActorResponse> rsp) {
  if (obj.ID() == 0 || !obj.IsInZone() || rsp == nullptr) return;
  // The request's message id is copied so that the asker can match the answer. Unlike
  // queueObjectEvent, this does not call the object's onSendingEvent hook.
  rsp->SetMessageID(req.MessageID());
  rsp->sender = &obj;
  rsp->object_id = obj.ID();
  pushSending(std::move(rsp));
}

void InstanceZone::sendMessageBox(const Str& msg) {
  queueEventInternal(New<TestMessageBox>(msg));
}

void InstanceZone::DoClientScript(const Str& filename) {
  if (!closeQueueEvent) queueEventInternal(New<DoScriptEvent>(filename));
}

bool InstanceZone::SendScriptCommand(const Str& reason) {
  if (!closeQueueEvent) queueEventInternal(New<ScriptCommandEvent>(reason));
  return true;
}

// Only queues the event; the game-over handlers run when updateEvents delivers it. The answer is
// true even when closeQueueEvent kept the event back, as with SendScriptCommand, so it does not
// prove that anything was queued.
bool InstanceZone::GameOver(uint8_t force, const Str& reason) {
  if (!closeQueueEvent) queueEventInternal(New<GameOverEvent>(force, reason));
  return true;
}

// --- Scene border and launch geometry ---

float InstanceZone::CollidesSceneBorder(const CommonLang::TVector2&, float, float direction,
                                        float&, float&) {
  // The answer is the flight's direction after the border; a plain zone
  // has no border to turn it (an answer of 0 would turn every rebound
  // flight to +x).
  return direction;
}

bool InstanceZone::IsInSceneBorder(const CommonLang::TVector2&) {
  return true;
}

float InstanceZone::ChangeReboundFlyDirection(const CommonLang::TVector2&, float direction) {
  return direction;
}

// Moves `pos` in place along `direction`, in radians: (2, 3) with direction 0 and range 5 becomes
// (7, 3). A negative range moves it backwards.
void InstanceZone::GetSpellLauncherDirectionPos(CommonLang::TVector2& pos, float direction,
                                                float range) {
  pos.SetX(pos.X() + CommonLang::MathCosF(direction) * range);
  pos.SetY(pos.Y() + CommonLang::MathSinF(direction) * range);
}

float InstanceZone::GetRealRange(float range) {
  return range;
}

void InstanceZone::GetSpellLauncherAroundPos() {}

// --- Terrain ---

int32_t InstanceZone::TotalWidth() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->TotalWidth() : 0;
}
int32_t InstanceZone::TotalHeight() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->TotalHeight() : 0;
}
int32_t InstanceZone::GridCellW() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->GridCellW() : 0;
}
int32_t InstanceZone::GridCellH() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->GridCellH() : 0;
}
int32_t InstanceZone::XCount() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->XCount() : 0;
}
int32_t InstanceZone::YCount() const {
  return m_TerrainSrc != nullptr ? m_TerrainSrc->YCount() : 0;
}

// The data of the path grid, which was built from a copy; changing it does not change the source
// that the size getters read.
Ref<ZoneInfo> InstanceZone::Terrain() const {
  return path_terrain_data != nullptr ? path_terrain_data->Data() : nullptr;
}

// The source is checked before the old terrain is dropped, so a scene without terrain throws and
// leaves the current one working.
void InstanceZone::SetupTerrain(ZoneEditor::SceneData& data) {
  Ref<ZoneInfo> source = data.ZoneData();
  if (source == nullptr) throw CommonLang::ArgumentException("The scene has no terrain.", "data");
  DisposeTerrain();
  m_TerrainSrc = std::move(source);
  InitTerrain(&data, mSpaceDivSize, path_terrain_data, path_finder, path_terrain_area_gen);
}

void InstanceZone::SetupTerrain(const Ref<ZoneInfo>& info) {
  if (info == nullptr) throw CommonLang::ArgumentNullException("info");
  DisposeTerrain();
  m_TerrainSrc = info;
  InitTerrain(nullptr, mSpaceDivSize, path_terrain_data, path_finder, path_terrain_area_gen);
}

void InstanceZone::InitTerrain(ZoneEditor::SceneData* data, int32_t spaceDiv,
                               Ref<Helper::ZoneManhattanMap>& terrain,
                               Ref<AstarManhattan>& pathFinder,
                               Ref<Helper::ManhattanMapAreaGenerator>& areaGen) {
  if (m_TerrainSrc == nullptr) throw CommonLang::InvalidOperationException("No terrain source.");
  // The grid works on a clone, because the source may be shared with the scene it came from.
  Ref<ZoneInfo> copy = m_TerrainSrc->CloneZoneInfo();
  auto grid = New<Helper::ZoneManhattanMap>(
      copy, mTemplates != nullptr ? mTemplates->TerrainDefinition() : nullptr);
  Ref<AstarManhattan> finder = AstarManhattan::Create(grid, true, spaceDiv);
  auto gen = New<Helper::ManhattanMapAreaGenerator>(grid->Data());
  // The outputs are assigned only when all three parts exist, so a throw while building leaves
  // them as they were and never mixes old and new parts.
  terrain = std::move(grid);
  pathFinder = std::move(finder);
  areaGen = std::move(gen);
  // The parsed terrain stays with the scene; only its text goes.
  if (data != nullptr && data->Terrain != nullptr) data->Terrain->TerrainTextData = CommonLang::Str();
}

void InstanceZone::DisposeTerrain() {
  // The finder was created on the grid, so it is disposed before it.
  if (path_finder != nullptr) path_finder->Dispose();
  if (path_terrain_data != nullptr) path_terrain_data->Dispose();
  path_finder = nullptr;
  path_terrain_data = nullptr;
  path_terrain_area_gen = nullptr;
}

bool InstanceZone::TouchMap(const InstanceZoneObject& o) {
  return intersectMapByPos(o.X(), o.Y());
}

bool InstanceZone::TryTouchMap(const InstanceZoneObject&, float x, float y) {
  return intersectMapByPos(x, y);
}

AstarManhattan::TryMoveToMapBorderResult InstanceZone::TryMoveToMapBorder(
    const InstanceZoneObject&, float& x, float& y, float dx, float dy) {
  // Without a path finder nothing can block: the whole step is taken and reported as an arrival.
  // `x` and `y` carry the start in and the end out.
  if (path_finder == nullptr) {
    x += dx;
    y += dy;
    return AstarManhattan::TryMoveToMapBorderResult::ARRIVE;
  }
  return path_finder->TryMoveToMapBorder(x, y, dx, dy);
}

bool InstanceZone::RaycastMap(const InstanceZoneObject*, float sx, float sy, float dx, float dy) {
  if (path_finder == nullptr) return false;
  const float w = static_cast<float>(TotalWidth());
  const float h = static_cast<float>(TotalHeight());
  // The far edges count as inside: on a map 100 wide, x = 100 passes and 100.5 does not. A line
  // with either end outside reports no touch, even if part of it crosses blocked cells.
  const auto inside = [w, h](float x, float y) { return x >= 0 && x <= w && y >= 0 && y <= h; };
  if (!inside(sx, sy) || !inside(dx, dy)) return false;
  return path_finder->TouchMapLine(sx, sy, dx, dy);
}

bool InstanceZone::intersectMapByBlock(int32_t bx, int32_t by) {
  if (path_finder == nullptr) return false;
  return path_finder->TouchMapBlock(bx, by);
}

bool InstanceZone::intersectMapByPos(float x, float y) {
  if (path_finder == nullptr) return false;
  return intersectMapByBlock(CellOf(x, GridCellW()), CellOf(y, GridCellH()));
}

// Null covers both a search that found no way and a zone without a path finder; callers cannot
// tell them apart.
Ref<AstarManhattan::MWayPoint> InstanceZone::findPath(float sx, float sy, float dx, float dy) {
  if (path_finder == nullptr) return nullptr;
  Ref<AstarManhattan::MWayPoint> ret;
  switch (path_finder->findPath(sx, sy, dx, dy, ret, true)) {
    case AstarManhattan::FindPathResult::Cross:
    case AstarManhattan::FindPathResult::Destination:
      return ret;
    default:
      return nullptr;
  }
}

namespace {

Ref<ZoneArea> ServerAreaOf(Helper::AstarManhattan::MMapNode* node) {
  // The cast also answers null for a null node, so a position without a node simply has no area.
  auto* zoneNode = dynamic_cast<Helper::ZoneMapNode*>(node);
  return zoneNode != nullptr ? zoneNode->ServerArea() : nullptr;
}

}  // namespace

Ref<ZoneArea> InstanceZone::GetArea(float x, float y) {
  if (path_finder == nullptr) return nullptr;
  return ServerAreaOf(path_finder->GetMapNodeByPos(x, y));
}

Ref<ZoneArea> InstanceZone::GetAreaByBlock(int32_t bx, int32_t by) {
  if (path_finder == nullptr) return nullptr;
  return ServerAreaOf(path_finder->GetMapNode(bx, by));
}

// --- Touching ---

bool InstanceZone::TouchObject2(const InstanceZoneObject& s, const InstanceZoneObject& d,
                                float minDis) {
  if (&s == &d) return false;
  // A non-zero minDis replaces the body sizes, and its sign is ignored. Otherwise the summed sizes
  // are scaled: sizes 1 and 2 with a factor of 0.5 give 1.5, so centres at (0, 0) and (1, 1)
  // touch, since 2 <= 2.25. Comparing squares avoids a square root, and an exact match counts as
  // touching.
  const float threshold =
      minDis != 0.0f ? std::fabs(minDis)
                     : (s.BodyBlockSize() + d.BodyBlockSize()) * CFG().OBJECT_CHECK_BLOCK_SIZE;
  const float ex = s.X() - d.X();
  const float ey = s.Y() - d.Y();
  return ex * ex + ey * ey <= threshold * threshold;
}

// Answers the first match in the order of the walk, not the closest one, and stops there. `a`
// never finds itself, as TouchObject2 refuses equal objects.
InstanceZoneObject* InstanceZone::intersectNearStaticBlockable(InstanceZoneObject& a) {
  InstanceZoneObject* found = nullptr;
  ForEachNearObjects<InstanceZoneObject>(a.X(), a.Y(), [&](InstanceZoneObject* o, bool& cancel) {
    if (o->IsStaticBlockable && o->IntersectObj() && TouchObject2(a, *o, 0.0f)) {
      found = o;
      cancel = true;
    }
  });
  return found;
}

InstanceZoneObject* InstanceZone::intersectNearStaticBlockableZ(InstanceZoneObject& a) {
  InstanceZoneObject* found = nullptr;
  ForEachNearObjects<InstanceZoneObject>(a.X(), a.Y(), [&](InstanceZoneObject* o, bool& cancel) {
    if (!o->IsStaticBlockable || !o->IntersectObj() || !TouchObject2(a, *o, 0.0f)) return;
    const float a0 = a.Z();
    const float a1 = a.Z() + a.BodyHeight();
    const float o0 = o->Z();
    const float o1 = o->Z() + o->BodyHeight();
    // The two height ranges miss each other only when one ends strictly below the other: heights 0
    // to 2 and 2 to 3 still meet, 0 to 2 and 2.1 to 3 do not.
    if (a1 < o0 || o1 < a0) return;
    found = o;
    cancel = true;
  });
  return found;
}

// Any nearby object that blocks others can be the answer, not units alone; height is not looked
// at.
InstanceZoneObject* InstanceZone::intersectNearUnit(InstanceZoneObject& a) {
  InstanceZoneObject* found = nullptr;
  ForEachNearObjects<InstanceZoneObject>(a.X(), a.Y(), [&](InstanceZoneObject* o, bool& cancel) {
    if (o->IntersectObj() && TouchObject2(a, *o, 0.0f)) {
      found = o;
      cancel = true;
    }
  });
  return found;
}

// --- Object grid ---

void InstanceZone::SetSpaceDivision(std::unique_ptr<Helper::SpaceDivision> grid) {
  // Takes ownership and destroys the grid held before. Null is allowed and leaves the zone without
  // a grid.
  mSpaceDiv = std::move(grid);
}

void InstanceZone::clearSpace(InstanceZoneObject&) {}

// No grid is kept up to date here: clearSpace does nothing and this answers true for every object.
bool InstanceZone::swapSpace(InstanceZoneObject&, bool) {
  return true;
}

// The leave comes before the enter, so an object is never counted in both areas by their
// callbacks. Disabled or null areas are passed over, but the zone's own handlers hear of each
// change, with either side possibly null.
void InstanceZone::swapArea(InstanceZoneObject& obj, ZoneArea* old_area, ZoneArea* new_area) {
  if (old_area != nullptr && old_area->Enable()) old_area->do_onUnitLeave(obj);
  if (new_area != nullptr && new_area->Enable()) new_area->do_onUnitEnter(obj);
  mOnObjectAreaChanged.Invoke(*this, obj, old_area, new_area);
}

int32_t InstanceZone::getNearObjectsCapacity(float x, float y) const {
  // Without a grid a fixed 10 is answered, whatever the position.
  return mSpaceDiv != nullptr ? mSpaceDiv->GetNearObjectsCapacity(x, y) : 10;
}

}  // namespace CommonAI::Zone::Instance
