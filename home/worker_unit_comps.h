#pragma once

// The home worker's own components (besides location, which has its own
// file): kind and animation (info), view hooks (operate), talk hook, the
// current order and its hooks (order), and the fishing spot a fisherman
// serves (bind-building).
//
// Hook slots: every view hook holds one listener. A slot is chosen by the
// handler's type, and hooks of equal signature still need telling apart, so
// each handler is its own small type: WorkerHook<Tag, Args...> wraps a
// std::function. Register with `comp.AddListener(OnVisibleHandler{fn})`,
// clear with `comp.RemoveListener<OnVisibleHandler>()` (WorkerHookHolder). Registering replaces
// the earlier listener; an empty slot is skipped when fired.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "map/unit_comp.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/placement.h"

class HomeBuildingDE;
class HomeWorkerUnit;
class IWorkerOrder;

template <class Tag, class... Args>
struct WorkerHook {
  std::function<void(Args...)> fn;
  explicit operator bool() const noexcept { return static_cast<bool>(fn); }
};

// One slot per handler type in Hooks.
template <class... Hooks>
class WorkerHookSlots {
 public:
  template <class H>
  void Add(H handler) {
    std::get<H>(slots) = std::move(handler);
  }
  template <class H>
  void Remove() {
    std::get<H>(slots) = H{};
  }
  template <class H>
  bool Has() const {
    return static_cast<bool>(std::get<H>(slots));
  }
  void Clear() { slots = {}; }
  // A copy runs, so a listener may replace its own slot while it runs.
  template <class H, class... A>
  void Fire(A&&... args) const {
    const auto fn = std::get<H>(slots).fn;
    if (fn) fn(std::forward<A>(args)...);
  }

 private:
  std::tuple<Hooks...> slots;
};

// The listener entry points a component with hook slots offers.
template <class... Handlers>
class WorkerHookHolder {
 public:
  using Slots = WorkerHookSlots<Handlers...>;
  template <class H>
  void AddListener(H handler) {
    hooks.template Add<H>(std::move(handler));
  }
  template <class H>
  void RemoveListener() {
    hooks.template Remove<H>();
  }
  const Slots& Hooks() const noexcept { return hooks; }

 protected:
  Slots hooks;
};

enum class WorkerType : int32_t {
  MapShow = 0,
  BuildingShow = 1,
  RewardEvent = 2,
  TravelMerchant = 3,
  Fisherman = 4,
  Production = 5,
  StatueShow = 6,
  Adventure = 7,
  View = 8,
};

// A placement record; nothing in the home fills or reads it yet.
struct HomeWorkerUnitInfo {
  int64_t WorkerUid = 0;
  int64_t BindBuildingUid = 0;
  int32_t WorkerOrderType = 0;
  int32_t WorkerOrderStatus = 0;
  int32_t WorkingPointIndex = 0;
  bool HasInitMapGridIndex = false;
  int32_t InitMapGridIndex = -1;
  bool HasInitMapLocationPos = false;
  Platform::Engine::Vector3 InitMapLocationPos{};
  int64_t FinishRemainTime = 0;
  bool FinishGotoCattery = true;

  void SetInitMapGridIndex(int32_t index) {
    InitMapGridIndex = index;
    HasInitMapGridIndex = true;
  }
  void SetInitMapLocationPos(const Platform::Engine::Vector3& pos) {
    InitMapLocationPos = pos;
    HasInitMapLocationPos = true;
  }
};

// Base of the worker components: the back link to the worker, null when
// the unit is not one.
class WorkerUnitCompBase : public UnitComp {
 public:
  explicit WorkerUnitCompBase(BaseMapUnit& mapUnit);
  void Init() override {}
  HomeWorkerUnit* GetHomeWorkerUnit() const noexcept { return workerUnit; }

 protected:
  HomeWorkerUnit* workerUnit;
};

class WorkerUnitInfoComp : public WorkerUnitCompBase {
 public:
  using WorkerUnitCompBase::WorkerUnitCompBase;

  const std::shared_ptr<HomeWorkerUnitInfo>& WorkerUnitInfo() const noexcept { return workerUnitInfo; }
  void SetUnitInfo(std::shared_ptr<HomeWorkerUnitInfo> info) { workerUnitInfo = std::move(info); }
  bool IsShowLeisureEffect = false;
  WorkerType GetWorkerType() const noexcept { return workerType; }
  void SetWorkerType(WorkerType type, int32_t residentCid) noexcept {
    workerType = type;
    homeResidentCid = residentCid;
  }
  const std::string& CurrentAct() const noexcept { return currentAct; }
  void SetCurrentAct(std::string act) { currentAct = std::move(act); }
  int32_t HomeResidentCid() const noexcept { return homeResidentCid; }
  // The building with that instance id: the last one found when it still
  // matches, else looked up in the home's construction registry and kept.
  std::shared_ptr<HomeBuildingDE> GetBindHomeBuildingDE(int64_t buildingUid);

 private:
  std::shared_ptr<HomeWorkerUnitInfo> workerUnitInfo;
  WorkerType workerType = WorkerType::MapShow;
  std::string currentAct;
  int32_t homeResidentCid = 0;
  // Weak: a removed building must not live on in its workers.
  std::weak_ptr<HomeBuildingDE> homeBuildingDE;
};

struct OnChangeAvatarTag;
struct OnVisibleTag;
struct OnActTag;
struct OnChangeSizeTag;
struct OnDragTag;
struct OnCancelDragTag;
struct OnVisibleLeisureTag;
struct IsKickingTag;
struct OnBuildingDragTag;
using OnChangeAvatarHandler = WorkerHook<OnChangeAvatarTag>;
using OnVisibleHandler = WorkerHook<OnVisibleTag, bool>;
// baseActName, moveActName (the home's orders pass an empty move animation).
using OnActHandler = WorkerHook<OnActTag, const std::string&, const std::string&>;
using OnChangeSizeHandler = WorkerHook<OnChangeSizeTag, float>;
using OnDragHandler = WorkerHook<OnDragTag, int32_t, int32_t>;
using OnCancelDragHandler = WorkerHook<OnCancelDragTag, int32_t>;
using OnVisibleLeisureHandler = WorkerHook<OnVisibleLeisureTag, bool>;
using IsKickingHandler = WorkerHook<IsKickingTag, bool>;
using OnBuildingDragHandler = WorkerHook<OnBuildingDragTag, int64_t>;

class WorkerUnitOperateComp
    : public WorkerUnitCompBase,
      public WorkerHookHolder<OnChangeAvatarHandler, OnVisibleHandler, OnActHandler, OnChangeSizeHandler, OnDragHandler,
                              OnCancelDragHandler, OnVisibleLeisureHandler, IsKickingHandler, OnBuildingDragHandler> {
 public:
  using WorkerUnitCompBase::WorkerUnitCompBase;

  // The worker's view calls it when it goes, so the worker keeps no hook
  // into a dead view.
  void ClearAllListeners() { hooks.Clear(); }

  void CallChangeAvatar() const { hooks.Fire<OnChangeAvatarHandler>(); }
  void CallVisible(bool visible) const { hooks.Fire<OnVisibleHandler>(visible); }
  void CallAct(const std::string& baseActName, const std::string& moveActName = {}) const {
    hooks.Fire<OnActHandler>(baseActName, moveActName);
  }
  void CallChangeSize(float size) const { hooks.Fire<OnChangeSizeHandler>(size); }
  void CallDrag(int32_t col, int32_t row) const { hooks.Fire<OnDragHandler>(col, row); }
  void CallCancelDrag(int32_t oldMapGrid) const { hooks.Fire<OnCancelDragHandler>(oldMapGrid); }
  void CallVisibleLeisure(bool visible) const { hooks.Fire<OnVisibleLeisureHandler>(visible); }
  void CallKicking(bool isKicking) const { hooks.Fire<IsKickingHandler>(isKicking); }
  void CallBuildingDrag(int64_t buildingUid) const { hooks.Fire<OnBuildingDragHandler>(buildingUid); }
};

struct OnTalkTag;
using OnTalkHandler = WorkerHook<OnTalkTag, int32_t>;

class WorkerUnitTalkComp : public WorkerUnitCompBase {
 public:
  using WorkerUnitCompBase::WorkerUnitCompBase;
  void AddListener(OnTalkHandler handler) { onTalkHandler = std::move(handler); }
  void RemoveListener() { onTalkHandler = {}; }
  void Reset() override { onTalkHandler = {}; }
  void CallTalk(int32_t langId) const {
    const auto fn = onTalkHandler.fn;
    if (fn) fn(langId);
  }

 private:
  OnTalkHandler onTalkHandler;
};

struct OnStartOrderTag;
struct OnFinishedOrderTag;
struct OnCloseOrderTag;
using OnStartOrderHandler = WorkerHook<OnStartOrderTag, const std::shared_ptr<IWorkerOrder>&>;
using OnFinishedOrderHandler = WorkerHook<OnFinishedOrderTag, const std::shared_ptr<IWorkerOrder>&>;
using OnCloseOrderHandler = WorkerHook<OnCloseOrderTag, const std::shared_ptr<IWorkerOrder>&>;

class WorkerUnitOrderComp : public WorkerUnitCompBase,
                            public WorkerHookHolder<OnStartOrderHandler, OnFinishedOrderHandler, OnCloseOrderHandler> {
 public:
  using WorkerUnitCompBase::WorkerUnitCompBase;

  const std::shared_ptr<IWorkerOrder>& WorkerOrder() const noexcept { return workerOrder; }
  // Makes the order current; nothing else.
  void DoWorkerOrder(std::shared_ptr<IWorkerOrder> order) { workerOrder = std::move(order); }
  // Runs the current order's UpdateOrder, when there is one.
  void Update(int64_t currentTimeMS, int32_t frame) override;
  // Drops the current order and the three hooks.
  void Reset() override;

  void CallStartOrder(const std::shared_ptr<IWorkerOrder>& order) const { hooks.Fire<OnStartOrderHandler>(order); }
  void CallFinishedOrder(const std::shared_ptr<IWorkerOrder>& order) const {
    hooks.Fire<OnFinishedOrderHandler>(order);
  }
  void CallCloseOrder(const std::shared_ptr<IWorkerOrder>& order) const { hooks.Fire<OnCloseOrderHandler>(order); }

 private:
  std::shared_ptr<IWorkerOrder> workerOrder;
};

class WorkerUnitBindBuildingComp : public WorkerUnitCompBase {
 public:
  using WorkerUnitCompBase::WorkerUnitCompBase;
  // The map cell of the fishing spot a fisherman serves (written by the
  // fishing-spot view, read when the worker is tapped).
  int32_t WorkingMapLocation = 0;
};
