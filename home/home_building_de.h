#pragma once

// HomeBuildingDE: one building of the player's home as the model sees it:
// its instance id, its base and upgrade rows, whether the server has it
// (Exist) or it is still being placed (NotExist), and its components
// (place, openings, look, work status, production, work points, inside
// workers). HomeConstructionComp owns the filed entities; views, orders
// and callbacks hold them by shared reference or by id. The object keeps
// its identity for life, also when a temporary id becomes a server uid.
//
// Components are attached once per type, in attach order; every random
// draw goes through the home's BaseMap::RandomRange.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/lang/object.h"
#include "home/home_building_comp.h"

class BuildingAvatarComp;
class BuildingCollectComp;
class BuildingConsoleComp;
class BuildingLocationComp;
class BuildingOpeningComp;
class BuildingStatusComp;
class HomeBuildingWorkerComp;
class PlayerHome;
struct BuildingBaseConfigParam;
struct BuildingFuncPosConfigParam;
struct BuildingUpgradeConfigParam;

enum class BuildingStatusEnum : int32_t { Exist = 0, NotExist = 1 };

// A door of a building: a WallPos entry and its cells at the building's
// current place.
class DoorPos {
 public:
  int32_t doorConfigIndex = 0;
  int32_t mapGridIndex = 0;
  int32_t logicGridIndex = 0;
};

class HomeBuildingDE {
 public:
  using Ref = std::shared_ptr<HomeBuildingDE>;
  static constexpr int32_t kFarmerZOrderOffset = 11000;

  static Ref CreateExistBuilding(PlayerHome& home, int64_t id, int32_t upgradeConfigId, int32_t posX, int32_t posY,
                                 bool isLocal);
  static Ref CreateNotExistBuilding(PlayerHome& home, int32_t upgradeConfigId, int32_t posX, int32_t posY,
                                    bool isLocal);
  // Rows only: no components, no place.
  static Ref CreateTempBuilding(PlayerHome& home, int32_t upgradeConfigId);

  explicit HomeBuildingDE(PlayerHome& home);
  ~HomeBuildingDE();
  HomeBuildingDE(const HomeBuildingDE&) = delete;
  HomeBuildingDE& operator=(const HomeBuildingDE&) = delete;

  // Looks the rows up again and attaches and places the missing
  // components; a missing row logs "建筑数据无效 upgradeConfigId = <id>" and
  // attaches nothing.
  void Set(int32_t upgradeConfigId, int32_t posCol, int32_t posRow);
  // A new level: the upgrade row changes, the base row stays.
  void SetBuildingAvatar(int32_t buildingUpgradeCid);

  // ---- components ----
  // The attached T, else a new T (constructed, then Init) appended.
  template <class T>
  T* AddComponent();
  template <class T>
  T* GetComponent() const;
  // Detaches the first T; it is not disabled.
  template <class T>
  void RemoveComponent();

  // ---- life ----
  void Update(int64_t& currentTime, int32_t frame);
  bool Enable() const noexcept { return enable; }
  // Stores the value and calls every component's OnEnable, also for false.
  void SetEnable(bool value);
  bool IsRealValid() const noexcept { return isRealValid; }
  void SetIsRealValid(bool value);
  void OnChangeRealValid();
  // Disables every component and detaches them all.
  void OnDispose();

  // ---- identity and rows ----
  PlayerHome& GetPlayerHome() const noexcept { return *playerHome; }
  int64_t InstanceId() const noexcept { return instanceId; }
  void SetInstanceId(int64_t id) noexcept { instanceId = id; }
  int64_t TempInstanceId() const noexcept { return mTempInstanceId; }
  void SetTempInstanceId(int64_t id) noexcept { mTempInstanceId = id; }
  BuildingStatusEnum BuildingStatus() const noexcept { return mBuildingStatus; }
  void SetBuildingStatus(BuildingStatusEnum status) noexcept { mBuildingStatus = status; }
  const std::shared_ptr<BuildingBaseConfigParam>& BaseConfig() const noexcept { return baseConfig; }
  const std::shared_ptr<BuildingFuncPosConfigParam>& FunPosConfig() const noexcept { return funcPosConfig; }
  const std::shared_ptr<BuildingUpgradeConfigParam>& UpgradeConfig() const noexcept { return upgradeConfig; }
  int32_t BuildingBaseCid() const noexcept { return baseConfigId; }
  int32_t BuildingUpgradeCid() const noexcept { return upgradeConfigId; }
  // Of the rows; 0 while the row is missing.
  int32_t BuildingType() const;
  int32_t BuildingSub() const;
  int32_t AreaType() const;
  int32_t Lv() const;
  bool IsValid() const noexcept { return baseConfig != nullptr && upgradeConfig != nullptr; }
  bool IsMaxLv() const;
  // -1 at the top level.
  int32_t NextUpgradeConfigId() const;
  // Gold, farmland or fish ground.
  bool IsProduction() const;
  bool HasCollectComp() const noexcept { return collectComp != nullptr; }
  int32_t WorkerNum() const noexcept { return workerNum; }
  void SetWorkerNum(int32_t value) noexcept { workerNum = value < 0 ? 0 : value; }
  bool IsLocal() const noexcept { return mIsLocal; }
  void SetIsLocal(bool value) noexcept { mIsLocal = value; }
  bool InCompose() const noexcept { return mInCompose; }
  void SetInCompose(bool value) noexcept { mInCompose = value; }

  BuildingLocationComp* Location() const noexcept { return locationComp.get(); }
  BuildingAvatarComp* AvatarComp() const noexcept { return avatarComp.get(); }
  BuildingConsoleComp* Console() const noexcept { return consoleComp.get(); }
  BuildingOpeningComp* Opening() const noexcept { return openingComp.get(); }
  BuildingCollectComp* CollectComp() const noexcept { return collectComp.get(); }
  BuildingStatusComp* StatusComp() const noexcept { return statusComp.get(); }
  HomeBuildingWorkerComp* WorkerComp() const noexcept { return workerComp.get(); }
  const std::vector<std::shared_ptr<HomeBuildingComp>>& AllComps() const noexcept { return allComps; }

  // ---- geometry (inside points: area cell a, logic cell s within it) ----
  // -1 without a place or a logic grid.
  int32_t GetLogicByInsideConfigGrid(int32_t a, int32_t s) const;
  int32_t GetDoorLogicGridByWallConfigIndex(int32_t doorConfigIndex) const;
  void RefreshDoor(DoorPos& door) const;
  std::shared_ptr<DoorPos> GetRandomDoor();
  int32_t GetRandomDoorLogicIndex(int32_t& configIndex);
  int32_t GetConsolePos(int32_t consoleIndex) const;
  int32_t GetBuildingWorkPointLogicIndex(int32_t consoleIndex) const;
  // A work point no worker stands on; -1 when every one is taken.
  int32_t GetRandomWorkPointLogicIndex();
  int32_t GetConsolePosZOrder(int32_t consoleIndex) const;
  int32_t GetBuildingLayerIndex() const;
  // Corners: 0 left-bottom, 1 left-top, 2 right-bottom, 3 right-top.
  int32_t GetFarmerInGridZOrder(int32_t index) const;

 private:
  int32_t WallEntryCount() const;
  void FillDoor(DoorPos& door, int32_t index) const;
  template <class T>
  std::shared_ptr<T>* TypedSlot();

  PlayerHome* playerHome;
  int64_t instanceId = -1;
  int32_t baseConfigId = 0;
  int32_t upgradeConfigId = 0;
  int64_t mTempInstanceId = 0;
  std::shared_ptr<BuildingBaseConfigParam> baseConfig;
  std::shared_ptr<BuildingFuncPosConfigParam> funcPosConfig;
  std::shared_ptr<BuildingUpgradeConfigParam> upgradeConfig;
  BuildingStatusEnum mBuildingStatus = BuildingStatusEnum::Exist;
  int32_t workerNum = 0;
  bool isRealValid = true;
  bool enable = false;
  bool mIsLocal = false;
  std::shared_ptr<BuildingLocationComp> locationComp;
  std::shared_ptr<BuildingAvatarComp> avatarComp;
  std::shared_ptr<BuildingConsoleComp> consoleComp;
  std::shared_ptr<BuildingOpeningComp> openingComp;
  std::shared_ptr<BuildingCollectComp> collectComp;
  std::shared_ptr<BuildingStatusComp> statusComp;
  std::shared_ptr<HomeBuildingWorkerComp> workerComp;
  bool mInCompose = false;
  std::vector<std::shared_ptr<HomeBuildingComp>> allComps;
  std::vector<std::shared_ptr<HomeBuildingComp>> updateComps;
};

template <class T>
std::shared_ptr<T>* HomeBuildingDE::TypedSlot() {
  if constexpr (std::is_same_v<T, BuildingLocationComp>) return &locationComp;
  else if constexpr (std::is_same_v<T, BuildingAvatarComp>) return &avatarComp;
  else if constexpr (std::is_same_v<T, BuildingConsoleComp>) return &consoleComp;
  else if constexpr (std::is_same_v<T, BuildingOpeningComp>) return &openingComp;
  else if constexpr (std::is_same_v<T, BuildingCollectComp>) return &collectComp;
  else if constexpr (std::is_same_v<T, BuildingStatusComp>) return &statusComp;
  else if constexpr (std::is_same_v<T, HomeBuildingWorkerComp>) return &workerComp;
  else return nullptr;
}

template <class T>
T* HomeBuildingDE::AddComponent() {
  static_assert(std::is_base_of_v<HomeBuildingComp, T>);
  if (T* existing = GetComponent<T>()) return existing;
  auto made = std::make_shared<T>(*this);
  made->Init();
  allComps.push_back(made);
  if (made->NeedUpdate()) updateComps.push_back(made);
  if (auto* slot = TypedSlot<T>()) *slot = made;
  return made.get();
}

template <class T>
T* HomeBuildingDE::GetComponent() const {
  for (const auto& comp : allComps) {
    if (auto* typed = dynamic_cast<T*>(comp.get())) return typed;
  }
  return nullptr;
}

template <class T>
void HomeBuildingDE::RemoveComponent() {
  auto first = [](std::vector<std::shared_ptr<HomeBuildingComp>>& list) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (dynamic_cast<T*>(it->get()) != nullptr) {
        list.erase(it);
        return;
      }
    }
  };
  first(allComps);
  first(updateComps);
  if (auto* slot = TypedSlot<T>()) slot->reset();
}
