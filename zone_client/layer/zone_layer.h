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
// Threading: ProcessMessage dispatches on the caller's thread; QueueTask
// and SendRequest may be called from any thread. Objects, subscribers and
// maps belong to the stepping thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/containers/sync_message_queue.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/log/logger.h"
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
#include "zone_client/layer/zone_object.h"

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
  // Only an object of kind T (units from the unit map, spells from the
  // spell map; items are never found this way).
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

  // ---- terrain (nothing builds it unless InitTerrain is called) ----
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
  // Implementation state is the layer's own; the declarations below are a
  // starting point for zone_layer.cpp and may change with it.
  void doEvent(const Message& msg);

  static std::atomic<int32_t> s_alloc_count;
  static std::atomic<int32_t> s_active_count;

  CommonLang::Ref<CommonLang::Logger> log;
  CommonAI::Zone::ZoneEditor::EditorTemplates* mDataRoot;
  CommonAI::Zone::TemplateManager* mTemplates;
  ILayerClient* mLayerClient;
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
  ZoneActor* mActor = nullptr;
  bool mIsShareTerrain = false;
  bool mIsIgnoreTerrainTouch = false;
  CommonLang::Ref<CommonAI::Zone::Helper::ZoneManhattanMap> path_terrain_data;
  CommonLang::Ref<CommonAI::Zone::Helper::AstarManhattan> path_finder;
  CommonLang::Ref<CommonAI::Zone::Helper::ManhattanMapAreaGenerator> path_terrain_area_gen;
  std::unique_ptr<CommonAI::Zone::Helper::SpaceDivision> mSpaceDiv;
};

}  // namespace CommonAIClient
