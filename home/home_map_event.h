/*
 * Defines the payloads that travel through the map event dispatch, each adding its data to the
 * time held by BaseMapEvent. Events that inherit the base constructors start with default fields,
 * which the sender fills in before dispatch. The Request events and the reward element event take
 * their whole payload at construction instead. Answers travel back through callbacks stored in the
 * event, and shared pointers keep the buildings and workers alive while an event waits.
 */
#pragma once

// HomeMapEvent: the events the home model sends its controller through the
// map event dispatch, as nested classes. Each carries the time it is due
// (the home's logic time when sent; 0 means at once). Senders make them,
// the dispatch delivers each once, then nothing keeps them.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "map/base_map_event.h"

class HomeBuildingDE;
class HomeBuildingInfo;
class HomeWorkerInfo;
class HomeWorkerUnit;

class HomeMapEvent {
 public:
  // Never instantiated: the class serves only as a scope for the nested types.
  HomeMapEvent() = delete;

  enum class ConstructionStatusEnum : int32_t { Cancel = 0, Show = 1 };
  // The zero value is also the default status of SelectBuildingEvent, so a sender that means a
  // selection or a drag step must set Status itself.
  enum class SelectStatusEnum : int32_t { Cancal = 0, Selected = 1, CancelDrag = 2, StartDrag = 3, Drag = 4, Push = 5, LongPress = 6 };

  using FinishAction = std::function<void()>;

  // ---- buildings ----
  class AppendBuildingEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    std::shared_ptr<HomeBuildingDE> BuildingDE;
    // Empty unless the sender sets it; calling an empty std::function throws, so test it first.
    FinishAction FinishCallback;
  };
  class RemoveBuildingEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    int64_t BuildingId = 0;
    // Removal shows its effect by default; a sender that wants a silent removal must clear this.
    bool ShowEffect = true;
  };
  class RemoveAllBuildingsEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
  };
  class ConstructionBuildingEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    std::shared_ptr<HomeBuildingDE> BuildingDE;
    // A default event means Cancel, so showing a construction takes an explicit Show.
    ConstructionStatusEnum Status = ConstructionStatusEnum::Cancel;
    bool IsJumpToBuilding = true;
  };
  class BuildingValidEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    // Two separate ids, both 0 until the sender fills them; the event carries no building pointer,
    // so a receiver has to look the building up by id.
    int64_t tempInstanceId = 0;
    int64_t validInstanceId = 0;
  };
  class SelectBuildingEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    std::shared_ptr<HomeBuildingDE> BuildingDE;
    SelectStatusEnum Status = SelectStatusEnum::Cancal;
  };

  // ---- workers ----
  class WorkerUnitAppendEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    bool IsValid = true;
    std::shared_ptr<HomeWorkerUnit> WorkerUnit;
    FinishAction FinishCallback;
  };
  class WorkerUnitRemoveEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    int64_t WorkerUnitUid = 0;
  };
  class WorkerUnitRemoveListEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    // Carries several uids in one event, in the sender's order; empty by default.
    std::vector<int64_t> WorkerUnitUidList;
  };
  class WorkerUnitRemoveAllEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
  };

  // ---- others ----
  class FocusGridEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    int32_t col = 0;
    int32_t row = 0;
    // A new event stamped with the server time.
    static std::shared_ptr<FocusGridEvent> CreateEvent(int32_t col, int32_t row);
  };
  class FishingSpotAppendEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    int32_t MapLocation = 0;
    int32_t Quality = 0;
  };
  class FishingSpotRemoveEvent : public BaseMapEvent {
   public:
    using BaseMapEvent::BaseMapEvent;
    // The location is all that ties a removal to the earlier append, since no uid or quality is
    // sent.
    int32_t MapLocation = 0;
  };
  class RequestCreateBuildingEvent : public BaseMapEvent {
   public:
    // The answer to a create request; no building record means nothing was
    // built and the requester does nothing.
    class CreateFinishParam {
     public:
      std::shared_ptr<HomeBuildingInfo> homeBuildingInfo;
      std::shared_ptr<HomeWorkerInfo> homeWorkerInfo;
      // Both continue fields start at -1 rather than 0, which keeps "not set" apart from index 0.
      int32_t continueUpgradeCid = -1;
      int32_t continueGridIndex = -1;
      bool isJump = false;
      bool isSelect = true;
    };
    using Callback = std::function<void(const std::shared_ptr<CreateFinishParam>&)>;
    // upgradeCid and gridIndex share a type, so swapped arguments still compile. The callback is
    // taken by value and moved in, which spares a second copy.
    RequestCreateBuildingEvent(int32_t upgradeCid_, int32_t gridIndex_, Callback callback_, int64_t timeMS)
        : BaseMapEvent(timeMS), upgradeCid(upgradeCid_), gridIndex(gridIndex_), callback(std::move(callback_)) {}
    int32_t upgradeCid = 0;
    int32_t gridIndex = 0;
    Callback callback;
  };
  class RequestChangeBuildingPosEvent : public BaseMapEvent {
   public:
    // Holds the building itself, not its uid, so it stays reachable until the event is released
    // even if its other owners let go.
    RequestChangeBuildingPosEvent(std::shared_ptr<HomeBuildingDE> building, int32_t pos, int64_t timeMS)
        : BaseMapEvent(timeMS), homeBuildingDE(std::move(building)), buildingPos(pos) {}
    std::shared_ptr<HomeBuildingDE> homeBuildingDE;
    int32_t buildingPos = 0;
  };
  class RequestCompleteRewardEventmentEvent : public BaseMapEvent {
   public:
    RequestCompleteRewardEventmentEvent(int64_t uid, bool worker, int64_t timeMS)
        : BaseMapEvent(timeMS), homeRndEventUid(uid), isWorker(worker) {}
    int64_t homeRndEventUid = 0;
    bool isWorker = false;
  };
  class RequestExploreAreaEvent : public BaseMapEvent {
   public:
    // The callback may be empty, as nothing here checks it.
    RequestExploreAreaEvent(int32_t id, std::function<void()> callback_, int64_t timeMS)
        : BaseMapEvent(timeMS), areaId(id), callback(std::move(callback_)) {}
    int32_t areaId = 0;
    std::function<void()> callback;  // the success action
  };
  class RequestComposeBuildingEvent : public BaseMapEvent {
   public:
    using Callback = std::function<void(const std::vector<std::shared_ptr<HomeBuildingInfo>>&)>;
    // The drop target comes first and the dragged building second: (7, 9, ...) means building 9
    // was dropped on building 7. Both are int64_t, so a swap compiles unnoticed.
    RequestComposeBuildingEvent(int64_t dropPoint, int64_t drag, Callback callBack_, int64_t currentMS)
        : BaseMapEvent(currentMS), dropPointBuildingID(dropPoint), dragBuildingID(drag), callBack(std::move(callBack_)) {}
    int64_t dropPointBuildingID = 0;
    int64_t dragBuildingID = 0;
    Callback callBack;
  };
  class CreateBuildingRewardElementEvent : public BaseMapEvent {
   public:
    // Three int32_t values follow the uid, so their order matters: (501, 2, 30, 5, t) gives Type
    // 2, ItemCid 30 and ItemNum 5.
    CreateBuildingRewardElementEvent(int64_t buildingUid, int32_t type, int32_t itemCid, int32_t itemNum,
                                     int64_t currentTimeMS)
        : BaseMapEvent(currentTimeMS), BuildingUid(buildingUid), Type(type), ItemCid(itemCid), ItemNum(itemNum) {}
    int64_t BuildingUid = 0;
    int32_t Type = 0;
    int32_t ItemCid = 0;
    int32_t ItemNum = 0;
  };
};
