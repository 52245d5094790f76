#pragma once

// ZoneLayer: the client's mirror of one running zone. It never simulates:
// it takes the zone's messages from its battle driver, turns them into
// mirrored objects (units, spells, items), keeps a local clock and tells
// its subscribers what changed. The battle views and the battle flow read
// its objects and follow its events.
//
// Disposal empties the layer (objects, scene, subscribers, requests) and
// leaves it ready for the next scene entry, so a pooled driver keeps one
// layer object across battles.
//
// Requests and Ping stamps read the wall clock given by SetClock (the
// system clock by default).
//
// Threading: ProcessMessage dispatches on the caller's thread; QueueTask
// and SendRequest may be called from any thread. Objects, subscribers and
// maps belong to the stepping thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/containers/sync_message_queue.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/log/logger.h"
#include "base/time/clock.h"
#include "base/time/time_interval.h"
#include "base/time/time_task_queue.h"
#include "zone/editor/editor_templates.h"
#include "zone/data/skill_template.h"
#include "zone/data/zone_info.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/game_entity.h"
#include "zone/instance/handler_list.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/message_bases.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/system_messages.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/manhattan_map_area_generator.h"
#include "zone/space/space_division.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/zone_fwd.h"
#include "zone_client/i_layer_client.h"
#include "zone_client/layer/zone_item.h"
#include "zone_client/layer/zone_object.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

namespace CommonAI::Zone {
class SkillTemplate;
}

namespace CommonAIClient {

class ZoneFlag;
class ZoneEditorDecoration;
class ZoneEditorArea;

class ZoneLayer : public CommonAI::Zone::Instance::GameEntity {
 public:
  using Message = CommonLang::Ref<CommonLang::IMessage>;
  using LayerTask = std::function<void(ZoneLayer&)>;
  class Request;
  class LayerObjectMap;

  // ---- events (subscribers are called in the order they subscribed) ----
  using LayerInitHandler = std::function<void(ZoneLayer&)>;
  using ActorAddedHandler = std::function<void(ZoneLayer&, ZoneActor&)>;
  using ObjectHandler = std::function<void(ZoneLayer&, ZoneObject&)>;
  using DecorationChangedHandler = std::function<void(ZoneLayer&, ZoneEditorDecoration&)>;
  using FlagTagChangedHandler = std::function<void(ZoneLayer&, ZoneFlag&)>;
  using MessageHandler = std::function<void(ZoneLayer&, const Message&)>;
  using ObjectMessageHandler = std::function<void(ZoneLayer&, const Message&, ZoneObject&)>;
  using GameOverHandler = std::function<void(ZoneLayer&, bool isWin, const CommonLang::Str& message)>;
  using TextHandler = std::function<void(ZoneLayer&, const CommonLang::Str&)>;
  template <class H>
  using Event = CommonAI::Zone::Instance::HandlerList<H>;

  ZoneLayer(CommonAI::Zone::ZoneEditor::EditorTemplates& dataroot, ILayerClient* client);
  ~ZoneLayer() override;

  // ---- intake and stepping ----
  // The driver's entry for every zone message (events and responses); any
  // thread. The message is dispatched before this returns.
  void ProcessMessage(const Message& msg);
  // Dispatches at once, bypassing the queue (events the mirrors make).
  void PreQueueEvent(const Message& msg);
  void BeginUpdate(int32_t intervalMS);
  void Update();
  // Dispatches what is still queued (normally nothing).
  void DoEvent();
  // Runs in the next BeginUpdate, on the stepping thread; any thread.
  void QueueTask(LayerTask task);
  CommonLang::TimeTaskHandle AddTimeTask(int32_t intervalMS, int32_t delayMS, int32_t repeat,
                                         CommonLang::TickHandler handler);
  CommonLang::TimeTaskHandle AddTimeDelayMS(int32_t delayMS, CommonLang::TickHandler handler);
  CommonLang::TimeTaskHandle AddTimePeriodicMS(int32_t intervalMS, CommonLang::TickHandler handler);

  // Applies one scene entry; throws when the scene cannot be loaded.
  virtual void InitSceneData(const CommonAI::Zone::ClientEnterScene& msg);

  // ---- state ----
  CommonAI::Zone::ZoneEditor::EditorTemplates& DataRoot() const noexcept { return *mDataRoot; }
  CommonAI::Zone::TemplateManager& Templates() const noexcept { return *mTemplates; }
  ILayerClient* LayerClient() const noexcept { return mLayerClient; }
  // The wall clock of requests and Ping stamps; it must outlive the layer.
  const CommonLang::Clock& WallClock() const noexcept { return *mClock; }
  void SetClock(const CommonLang::Clock& clock) noexcept { mClock = &clock; }
  // Requests sent and not yet answered or expired.
  int32_t PendingRequestCount() const;
  bool IsLoaded() const noexcept { return mIsLoaded; }
  const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& Data() const noexcept { return mData; }
  const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& SceneData() const noexcept { return mData; }
  int32_t SceneID() const;
  const CommonLang::Ref<CommonAI::Zone::ZoneInfo>& TerrainSrc() const noexcept { return mTerrainDataSrc; }
  float AsyncUnitPosModifyMaxRange() const noexcept { return mAsyncUnitPosModifyMaxRange; }
  CommonAI::Zone::SyncMode ActorSyncMode() const noexcept { return mActorSyncMode; }
  void ActorSyncMode(CommonAI::Zone::SyncMode value) noexcept { mActorSyncMode = value; }
  bool IsHalfSync() const noexcept { return mIsHalfSync; }
  bool IsSyncZ() const noexcept { return mIsSyncZ; }
  int32_t CurrentIntervalMS() const noexcept { return mCurrentIntervalMS; }
  int32_t CurrentPing() const noexcept { return mCurrentPing; }
  float MinStep() const noexcept { return mMinStep; }
  const CommonLang::Str& ServerResourceVersion() const noexcept { return mServerResourceVersion; }
  CommonLang::Str ClientResourceVersion() const;
  int64_t LocalPassTimeMS() const noexcept { return mLocalPassTimeMS; }
  // The zone's elapsed time from the last position sync.
  int64_t ServerTimeMS() const noexcept { return mRemotePassTimeMS; }
  const CommonLang::Ref<CommonAI::Zone::ServerStatusB2C>& ServerStatus() const noexcept { return mLastServerStatus; }
  float SpaceDivSize() const noexcept { return mSpaceDivSize; }
  int32_t SpaceXCount() const noexcept;
  int32_t SpaceYCount() const noexcept;
  CommonLang::Dyn GetEnvironmentVar(const CommonLang::Str& key) const;
  std::vector<CommonLang::Str> ListEnvironmentVars() const;

  static int32_t AllocZoneLayerCount() noexcept { return s_alloc_count.load(); }
  static int32_t ActiveZoneLayerCount() noexcept { return s_active_count.load(); }

  // ---- object store ----
  // Map order (not insertion order).
  std::vector<ZoneObject*> Objects() const;
  int32_t ObjectsCount() const noexcept;
  std::vector<ZoneUnit*> Units() const;
  int32_t UnitsCount() const noexcept;
  std::vector<ZoneSpell*> Spells() const;
  int32_t SpellsCount() const noexcept;
  ZoneActor* Actor() const noexcept { return mActor; }
  uint32_t ActorID() const noexcept;
  ZoneObject* GetObject(uint32_t id) const;
  // Only an object of kind T. The base kinds (ZoneObject, ZoneUnit,
  // ZoneItem, ZoneSpell) look in the full map; kinds derived from them in
  // the unit or the spell map, and those derived from ZoneItem find nothing.
  template <class T>
  T* GetObject(uint32_t id) const;
  ZoneUnit* GetUnit(uint32_t id) const;
  ZoneUnit* GetUnitByTemplateID(int32_t templateID) const;
  // Always none: the store keeps no index by player.
  ZoneUnit* GetPlayerUnit(const CommonLang::Str& /*uuid*/) const { return nullptr; }
  // Re-files a moved object in the space grid (when there is one).
  void SwapSpace(ZoneObject& obj);

  // Walks objects of kind T near a point; with no space grid every stored
  // object of kind T, newest first. The callback sets `cancel` to stop;
  // the answer is whether it was stopped.
  template <class T>
  using ForEachAction = std::function<void(T& obj, bool& cancel)>;
  template <class T>
  bool ForEachNearObjects(float x, float y, const ForEachAction<T>& action) const;
  template <class T>
  bool ForEachNearObjects(float x, float y, float r, const ForEachAction<T>& action) const;
  template <class T>
  bool ForEachNearObjectsRect(float x1, float y1, float x2, float y2, const ForEachAction<T>& action) const;

  // ---- queries ----
  virtual bool TouchObject2(const ZoneObject& s, const ZoneObject& d) const;
  virtual bool TryTouchObject2(const ZoneObject& s, float sx, float sy, const ZoneObject& d) const;
  ZoneUnit* TouchUnit(const ZoneUnit& src) const;
  ZoneUnit* TouchBuilding(const ZoneUnit& src) const;
  ZoneUnit* TryTouchUnit(const ZoneUnit& src, float x, float y) const;
  ZoneUnit* TryTouchBuilding(const ZoneUnit& src, float x, float y) const;
  bool TouchMap(const ZoneObject& u) const;
  virtual bool TryTouchMap(const ZoneObject& u, float x, float y) const;
  virtual bool IsAttackable(const ZoneUnit& src, const ZoneUnit& target,
                            CommonAI::Zone::SkillTemplate::CastTarget expectTarget) const;
  template <class T = ZoneUnit>
  T* GetNearUnit(float x, float y, float range, const std::function<bool(T&)>& select) const;
  virtual ZoneUnit* GetNearTarget(const ZoneUnit& owner, float range,
                                  CommonAI::Zone::SkillTemplate::CastTarget expect) const;
  virtual bool IsPickableItem(const ZoneUnit& owner, const ZoneItem& item, bool no_touch) const;
  virtual ZoneItem* GetNearPickableItem(const ZoneUnit& owner) const;
  virtual std::vector<ZoneUnit*> GetSkillAttackableUnits(const ZoneUnit& src,
                                                         const CommonAI::Zone::SkillTemplate& skill) const;
  virtual void GetSkillAttackableUnits(const ZoneUnit& src, const CommonAI::Zone::SkillTemplate& skill,
                                       std::vector<ZoneUnit*>& list) const;

  // ---- actions and requests ----
  // Stamps a Ping with the wall clock, then hands the action to the driver.
  void SendAction(const CommonLang::Ref<CommonAI::Zone::Action>& action);
  using RequestHandler = std::function<void(Request&)>;
  CommonLang::Ref<Request> SendRequest(const CommonLang::Ref<CommonAI::Zone::ActorRequest>& request,
                                       RequestHandler onResponse, RequestHandler onTimeout,
                                       int32_t timeOutMS = 15000);

  // ---- terrain ----
  // Scene entry builds neither terrain nor space division; InitTerrain
  // does. Without terrain nothing blocks (TryTouchMap false), FindPath is
  // none, FindPathResult NoWay and GetArea none.
  virtual void InitTerrain(const CommonAI::Zone::ClientEnterScene& enter,
                           CommonLang::Ref<CommonAI::Zone::Helper::ZoneManhattanMap>& terrain,
                           CommonLang::Ref<CommonAI::Zone::Helper::AstarManhattan>& finder,
                           CommonLang::Ref<CommonAI::Zone::Helper::ManhattanMapAreaGenerator>& areaGen);
  virtual void DisposeTerrain();
  bool IsShareTerrain() const noexcept { return mIsShareTerrain; }
  bool IsIgnoreTerrainTouch() const noexcept { return mIsIgnoreTerrainTouch; }
  void IsIgnoreTerrainTouch(bool value) noexcept { mIsIgnoreTerrainTouch = value; }
  const CommonLang::Ref<CommonAI::Zone::Helper::ZoneManhattanMap>& PathFinderTerrain() const noexcept {
    return path_terrain_data;
  }
  const CommonLang::Ref<CommonAI::Zone::Helper::AstarManhattan>& PathFinder() const noexcept { return path_finder; }
  const CommonLang::Ref<CommonAI::Zone::Helper::ManhattanMapAreaGenerator>& TerrainAreaGenerator() const noexcept {
    return path_terrain_area_gen;
  }
  CommonLang::Ref<CommonAI::Zone::ZoneInfo> Terrain() const;
  virtual CommonLang::Ref<CommonAI::Zone::Helper::AstarManhattan::MWayPoint> FindPath(float sx, float sy, float dx,
                                                                                     float dy);
  virtual CommonAI::Zone::Helper::AstarManhattan::FindPathResult FindPathResult(
      float sx, float sy, float dx, float dy, CommonLang::Ref<CommonAI::Zone::Helper::AstarManhattan::MWayPoint>& wp);
  ZoneEditorArea* GetArea(float x, float y) const;

  // ---- event subscription ----
  Event<LayerInitHandler> LayerInit;
  Event<ActorAddedHandler> ActorAdded;
  Event<ObjectHandler> ObjectEnter;
  Event<ObjectHandler> ObjectLeave;
  Event<DecorationChangedHandler> DecorationChanged;
  Event<FlagTagChangedHandler> FlagTagChanged;
  Event<MessageHandler> MessageReceived;
  Event<ObjectMessageHandler> ObjectMessageReceived;
  Event<GameOverHandler> GameOver;
  Event<TextHandler> OnScriptCommand;
  Event<TextHandler> OnScriptFile;
  Event<TextHandler> OnChangeBGM;

 protected:
  void Disposing() override;

 private:
  friend class ZoneLayerTestPeer;

  void doEvent(const Message& msg);
  void doSystemMessage(const Message& msg);
  void doObjectEvent(const CommonLang::Ref<CommonAI::Zone::ObjectEvent>& e);
  void doLockActor(const CommonLang::Ref<CommonAI::Zone::LockActorEvent>& lock);
  void doSyncObject(const CommonLang::Ref<CommonAI::Zone::SyncObjectInfo>& info);
  void doAddUnit(const CommonLang::Ref<CommonAI::Zone::AddUnitEvent>& e);
  void doAddSpell(const CommonLang::Ref<CommonAI::Zone::AddSpellEvent>& e);
  void doAddItem(const CommonLang::Ref<CommonAI::Zone::AddItemEvent>& e);
  void doSyncPos(const CommonAI::Zone::SyncPosEvent& e);
  // Answers whether a request waited for `response`.
  bool doResponse(const CommonLang::Ref<CommonAI::Zone::ActorResponse>& response);
  void checkTimeoutRequests();
  bool addObj(const CommonLang::Ref<ZoneObject>& obj);
  void replaceObj(const CommonLang::Ref<ZoneObject>& obj);
  void removeObj(uint32_t id);
  // Keeps a resource key from a message when it stays inside the resource
  // root; otherwise keeps `current` and logs why.
  CommonLang::Str acceptResourceKey(const char* field, const CommonLang::Str& key,
                                    const CommonLang::Str& current) const;
  template <class T>
  bool forEachStored(const ForEachAction<T>& action) const;

  static std::atomic<int32_t> s_alloc_count;
  static std::atomic<int32_t> s_active_count;

  CommonLang::Ref<CommonLang::Logger> log;
  CommonAI::Zone::ZoneEditor::EditorTemplates* mDataRoot;
  CommonAI::Zone::TemplateManager* mTemplates;
  ILayerClient* mLayerClient;
  const CommonLang::Clock* mClock;
  float mAsyncUnitPosModifyMaxRange = 20.0f;
  CommonAI::Zone::SyncMode mActorSyncMode = CommonAI::Zone::SyncMode::ForceByServer;
  bool mIsHalfSync = false;
  bool mIsSyncZ = false;
  bool mIsLoaded = false;
  int32_t mCurrentIntervalMS = 0;
  int32_t mCurrentPing = 0;
  float mMinStep = 0.0f;
  float mSpaceDivSize = 0.0f;
  int64_t mLocalPassTimeMS = 0;
  int64_t mRemotePassTimeMS = 0;
  CommonLang::Str mServerResourceVersion;
  CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> mData;
  CommonLang::Ref<CommonAI::Zone::ZoneInfo> mTerrainDataSrc;
  CommonLang::Ref<CommonAI::Zone::ServerStatusB2C> mLastServerStatus;
  CommonLang::HashMap<CommonLang::Str, CommonLang::Dyn> mEnvironmentVarMap;
  CommonLang::SyncMessageQueue<Message> mSyncMessageQueue;
  CommonLang::SyncMessageQueue<LayerTask> mTasks;
  CommonLang::TimeTaskQueue mTimeTasks;
  std::unique_ptr<LayerObjectMap> mObjectes;
  ZoneActor* mActor = nullptr;  // held in the store

  mutable std::mutex mListenRequestsLock;
  CommonLang::HashMap<int32_t, CommonLang::Ref<Request>> mListenRequests;
  CommonLang::TimeInterval<int32_t> mListenRequestTimeout{2000};
  std::atomic<int32_t> MessageIDGen{1};

  bool mIsShareTerrain = false;
  bool mIsIgnoreTerrainTouch = false;
  CommonLang::Ref<CommonAI::Zone::Helper::ZoneManhattanMap> path_terrain_data;
  CommonLang::Ref<CommonAI::Zone::Helper::AstarManhattan> path_finder;
  CommonLang::Ref<CommonAI::Zone::Helper::ManhattanMapAreaGenerator> path_terrain_area_gen;
  std::unique_ptr<CommonAI::Zone::Helper::SpaceDivision> mSpaceDiv;
};

// One pending client request: kept by the layer from SendRequest until its
// response arrives or it expires, then handed to exactly one callback.
class ZoneLayer::Request : public CommonLang::Object {
 public:
  Request(ZoneLayer& layer, int32_t messageID, const CommonLang::Ref<CommonAI::Zone::ActorRequest>& msg,
          RequestHandler onResponse, RequestHandler onTimeout, int32_t timeOutMS, int64_t nowMS);

  ZoneLayer& Layer() const noexcept { return *mLayer; }
  int32_t TimeOutMS() const noexcept { return mTimeOutMS; }
  int64_t SendTime() const noexcept { return mSendTime; }
  int64_t EndTime() const noexcept { return mEndTime; }
  int32_t MessageID() const noexcept { return mMessageID; }
  const CommonLang::Ref<CommonAI::Zone::ActorRequest>& RequestMessage() const noexcept { return mRequest; }
  // None until answered.
  const CommonLang::Ref<CommonAI::Zone::ActorResponse>& ResponseMessage() const noexcept { return mResponse; }

  // Store the response (or note the expiry), call the matching callback
  // (an exception there is logged, not raised) and drop both callbacks.
  virtual void onRecivedMessage(const CommonLang::Ref<CommonAI::Zone::ActorResponse>& response);
  virtual void onTimeout();

 private:
  void invoke(RequestHandler& handler);

  ZoneLayer* mLayer;  // the layer outlives its requests' callbacks
  int32_t mTimeOutMS;
  int64_t mSendTime;
  int64_t mEndTime;
  int32_t mMessageID;
  CommonLang::Ref<CommonAI::Zone::ActorRequest> mRequest;
  CommonLang::Ref<CommonAI::Zone::ActorResponse> mResponse;
  RequestHandler mHandler;
  RequestHandler mTimeout;
};

// The object store: every object by id and in insertion order, units and
// spells also by id. Items sit in the first two only.
class ZoneLayer::LayerObjectMap {
 public:
  ZoneObject* Get(uint32_t id) const;
  ZoneUnit* GetUnit(uint32_t id) const;
  ZoneSpell* GetSpell(uint32_t id) const;
  bool Contains(uint32_t id) const { return mObjects.ContainsKey(id); }
  // REQUIRES: no object with the same id is stored.
  void Add(const CommonLang::Ref<ZoneObject>& obj);
  // The object taken out, or none.
  CommonLang::Ref<ZoneObject> Remove(uint32_t id);
  // Empties the store and answers what it held, in insertion order.
  std::vector<CommonLang::Ref<ZoneObject>> Clear();

  // Visits from the newest to the oldest; stops at the first object the
  // predicate answers true for, and answers whether one did. Objects may
  // leave the store during the walk.
  template <class P>
  bool ForEachObjects(P&& predicate) const {
    for (size_t i = mObjectsList.size(); i-- > 0;) {
      if (i >= mObjectsList.size()) {  // objects left meanwhile
        if (mObjectsList.empty()) return false;
        i = mObjectsList.size() - 1;
      }
      const CommonLang::Ref<ZoneObject> obj = mObjectsList[i];  // alive through the call
      if (predicate(*obj)) return true;
    }
    return false;
  }

  const CommonLang::HashMap<uint32_t, CommonLang::Ref<ZoneObject>>& Objects() const noexcept { return mObjects; }
  const CommonLang::HashMap<uint32_t, CommonLang::Ref<ZoneUnit>>& Units() const noexcept { return mObjects_MirrorUnits; }
  const CommonLang::HashMap<uint32_t, CommonLang::Ref<ZoneSpell>>& Spells() const noexcept {
    return mObjects_MirrorSpells;
  }

 private:
  CommonLang::HashMap<uint32_t, CommonLang::Ref<ZoneObject>> mObjects;
  std::vector<CommonLang::Ref<ZoneObject>> mObjectsList;
  CommonLang::HashMap<uint32_t, CommonLang::Ref<ZoneUnit>> mObjects_MirrorUnits;
  CommonLang::HashMap<uint32_t, CommonLang::Ref<ZoneSpell>> mObjects_MirrorSpells;
};

template <class T>
T* ZoneLayer::GetObject(uint32_t id) const {
  static_assert(std::is_base_of_v<ZoneObject, T>, "only mirrored objects are stored");
  ZoneObject* found = nullptr;
  if constexpr (std::is_same_v<T, ZoneObject> || std::is_same_v<T, ZoneUnit> || std::is_same_v<T, ZoneItem> ||
                std::is_same_v<T, ZoneSpell>) {
    found = mObjectes->Get(id);
  } else if constexpr (std::is_base_of_v<ZoneUnit, T>) {
    found = mObjectes->GetUnit(id);
  } else if constexpr (std::is_base_of_v<ZoneSpell, T>) {
    found = mObjectes->GetSpell(id);
  } else if constexpr (std::is_base_of_v<ZoneItem, T>) {
    return nullptr;
  } else {
    found = mObjectes->Get(id);
  }
  return dynamic_cast<T*>(found);
}

template <class T>
bool ZoneLayer::forEachStored(const ForEachAction<T>& action) const {
  return mObjectes->ForEachObjects([&action](ZoneObject& obj) {
    T* typed = dynamic_cast<T*>(&obj);
    if (typed == nullptr) return false;
    bool cancel = false;
    action(*typed, cancel);
    return cancel;
  });
}

template <class T>
bool ZoneLayer::ForEachNearObjects(float x, float y, const ForEachAction<T>& action) const {
  if (mSpaceDiv == nullptr) return forEachStored<T>(action);
  return mSpaceDiv->ForEachNearObjects<T>(x, y, [&action](T* obj, bool& cancel) { action(*obj, cancel); });
}

template <class T>
bool ZoneLayer::ForEachNearObjects(float x, float y, float r, const ForEachAction<T>& action) const {
  if (mSpaceDiv == nullptr) return forEachStored<T>(action);
  return mSpaceDiv->ForEachNearObjects<T>(x, y, r, [&action](T* obj, bool& cancel) { action(*obj, cancel); });
}

template <class T>
bool ZoneLayer::ForEachNearObjectsRect(float x1, float y1, float x2, float y2, const ForEachAction<T>& action) const {
  if (mSpaceDiv == nullptr) return forEachStored<T>(action);
  return mSpaceDiv->ForEachNearObjectsRect<T>(x1, y1, x2, y2,
                                              [&action](T* obj, bool& cancel) { action(*obj, cancel); });
}

template <class T>
T* ZoneLayer::GetNearUnit(float x, float y, float range, const std::function<bool(T&)>& select) const {
  T* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const float limit = range * range;
  ForEachNearObjects<T>(x, y, range, [&](T& unit, bool&) {
    if (select && !select(unit)) return;
    const float dx = unit.X() - x;
    const float dy = unit.Y() - y;
    const float d = dx * dx + dy * dy;
    if (d <= limit && d < bestDistance) {  // the first found keeps a tie
      bestDistance = d;
      best = &unit;
    }
  });
  return best;
}

}  // namespace CommonAIClient
