#pragma once

// The work components of a home building: its look-change notice
// (BuildingAvatarComp), its work status (BuildingStatusComp), its
// production timers with progress and reward notices (BuildingCollectComp)
// and the work points its workers stand on (BuildingConsoleComp). The
// building views listen to them; the data store drives them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "home/home_building_comp.h"
#include "home/home_listener_list.h"

class BuildingAvatarComp final : public HomeBuildingComp {
 public:
  using ChangeAvatarByUpgradeIdHandler = std::function<void(int32_t upgradeCfgId)>;

  BuildingAvatarComp(HomeBuildingDE& building) : HomeBuildingComp(building) { needUpdate = false; }

  void Init() override {}
  void Disable() override { changeAvatarHandler = nullptr; }

  // Replaces the listener.
  void AddListener(ChangeAvatarByUpgradeIdHandler handler) { changeAvatarHandler = std::move(handler); }
  void RemoveListener() { changeAvatarHandler = nullptr; }
  void SetAvatar(int32_t upgradeConfigId) const {
    if (changeAvatarHandler) changeAvatarHandler(upgradeConfigId);
  }

 private:
  ChangeAvatarByUpgradeIdHandler changeAvatarHandler;
};

class BuildingStatusComp final : public HomeBuildingComp {
 public:
  enum class StatusEnum : int32_t { Idle = 0, Working = 1 };
  using BuildingChangeStatusHandler = std::function<void(StatusEnum status)>;

  using HomeBuildingComp::HomeBuildingComp;

  void Init() override {}
  // Drops every listener and goes Idle without telling anyone.
  void Disable() override;

  StatusEnum Status() const noexcept { return status; }
  // Tells the listeners, in the order they were added, iff it changes.
  void ChangeStatus(StatusEnum newStatus);
  // Returns the id that removes the listener.
  int32_t AddListener(BuildingChangeStatusHandler handler) { return onBuildingChangeStatus.Add(std::move(handler)); }
  void RemoveListener(int32_t listenerId) { onBuildingChangeStatus.Remove(listenerId); }

 private:
  StatusEnum status = StatusEnum::Idle;
  HomeListenerList<StatusEnum> onBuildingChangeStatus;
};

class BuildingCollectComp final : public HomeBuildingComp {
 public:
  using OnProgressHandler = std::function<void(int32_t remainingTimeS, int64_t remainingPercent)>;
  using OnIntervalRewardHandler = std::function<void()>;
  using OnKitchenProgressHandler = std::function<void(int32_t remainingTimeS, bool hasReward)>;

  using HomeBuildingComp::HomeBuildingComp;

  // Reads the building's kind.
  void Init() override;
  void Update(int64_t& currentTimeMS, int32_t frame) override;
  void Disable() override { RemoveAllListener(); }

  // Stores the handler in the slot of its type, replacing the last one.
  void AddListener(OnProgressHandler handler) { onProgressHandler = std::move(handler); }
  void AddListener(OnIntervalRewardHandler handler) { onIntervalRewardHandler = std::move(handler); }
  void AddListener(OnKitchenProgressHandler handler) { onKitchenProgressHandler = std::move(handler); }
  void RemoveAllListener();

  // A productTime of -1 takes the plant row's Time.
  void SetProductInfo(int64_t lastReceiveTimeMS, int64_t finishTimeMS, int32_t productCid, int32_t productTime);
  void SetRewardInfo(int32_t intervalTime, bool hasReward) {
    this->intervalTime = intervalTime;
    this->hasReward = hasReward;
  }

  int64_t FinishTimeMS() const noexcept { return finishTimeMS; }
  int32_t HomePlantationCid() const noexcept { return homePlantationCid; }
  int32_t IntervalTime() const noexcept { return intervalTime; }
  bool HasReward() const noexcept { return hasReward; }
  int32_t RemainingTimeS() const noexcept { return remainingTimeS; }
  int64_t RemainingPercent() const noexcept { return remainingPercent; }
  int64_t WaitTimeMS() const noexcept { return waitTimeMS; }
  int32_t ProductTimeS() const noexcept { return productTimeS; }
  int32_t ShowTime() const noexcept { return showTime; }

 private:
  // Whether a whole reward interval passed over `spanMS`.
  bool IntervalPassed(int64_t spanMS) const;

  bool isKitchen = false;
  bool isFarmland = false;
  int32_t remainingTimeS = 0;
  int64_t remainingPercent = 0;
  int32_t waitInterval = 0;
  int64_t waitTimeMS = -1;
  OnProgressHandler onProgressHandler;
  OnIntervalRewardHandler onIntervalRewardHandler;
  OnKitchenProgressHandler onKitchenProgressHandler;
  int64_t lastReceiveTimeMS = 0;
  int64_t finishTimeMS = 0;
  int32_t homePlantationCid = 0;
  int32_t productTimeS = 0;
  int32_t showTime = 0;
  int32_t intervalTime = 0;
  bool hasReward = false;
};

// Work points are keyed by their logic cell.
class BuildingConsoleComp final : public HomeBuildingComp {
 public:
  BuildingConsoleComp(HomeBuildingDE& building) : HomeBuildingComp(building) { needUpdate = false; }

  // Builds the work point maps and the draw order; the building must be
  // placed first.
  void Init() override;
  void Disable() override {}

  // The first free key in work point order; -1 when every point is held.
  int32_t DistributeConsoleIndex() const;
  void SetConsoleIndex(int32_t index);
  void CancelConsoleIndex(int32_t index);
  int32_t GetConsoleIndexKey(int32_t workingIndex) const;
  int32_t GetConsoleIndexValue(int32_t mapIndex) const;
  // The work point's rank in draw order; -1 when absent.
  int32_t GetZOrder(int32_t consoleIndex) const;
  const std::vector<int32_t>& ConsoleOrderList() const noexcept { return consoleOrderList; }

 private:
  // Work point order: key -> index and key -> held, in the order added.
  std::vector<std::pair<int32_t, int32_t>> consoleIndexDic;
  std::vector<std::pair<int32_t, bool>> consolePointDic;
  std::vector<int32_t> consoleOrderList;
};
