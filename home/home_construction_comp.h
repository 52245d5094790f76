#pragma once

// HomeConstructionComp: the home's registry of building entities. It owns
// the placed buildings and decorations filed by area type, the temporary
// buildings that exist while a new one is placed and confirmed, and one
// bit per map cell telling whether a building stands there. Every other
// part of the home finds, files and removes buildings through it.
//
// Entities are held by shared reference and keep their identity when a
// temporary id becomes the server's uid. Area lists and the temporary
// buildings iterate in the order they were first filed; every random pick
// draws from the home's BaseMap::RandomRange. Ids below 1 name temporary
// buildings.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "game_utils/long_bit_array.h"
#include "map/map_component.h"

class ElementArea;
class HomeBuildingDE;
class HomeBuildingInfo;
class HomeMapBlockComp;
class PlayerHome;

class HomeConstructionComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeConstructionComp";
  static constexpr int64_t kConstructionStartID = -100000;
  using BuildingRef = std::shared_ptr<HomeBuildingDE>;
  using BuildingList = std::vector<BuildingRef>;
  using AreaDic = std::vector<std::pair<int32_t, BuildingList>>;
  using BuildingDragConstructionCheckGridHandler = std::function<bool(int32_t col, int32_t row)>;

  // The home's registry, added on first use; null when `home` has no map
  // data.
  static HomeConstructionComp* Of(PlayerHome& home);

  explicit HomeConstructionComp(BaseMap& map);
  ~HomeConstructionComp() override;

  MapCompType GetMapCompType() const override { return MapCompType::HomeConstructionComp; }
  // Creates what is missing; clears nothing.
  void Init() override;
  // Ticks every building (not decorations or temporaries).
  void Update(int64_t currentTime, int32_t frame) override;
  // Disposes everything filed and empties the maps; the occupied bits and
  // the id counter stay.
  void Reset() override;

  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }
  // The home goes (its own part first, the components after): the
  // component no longer reaches it.
  void ForgetHome() noexcept { playerHome = nullptr; }
  const AreaDic& AreaBuildingDic() const noexcept { return areaBuildingDic; }
  const AreaDic& DecorateBuildingDic() const noexcept { return decorateBuildingDic; }
  const std::vector<std::pair<int32_t, BuildingRef>>& TempBuildingDic() const noexcept { return tempBuildingDic; }

  // ---- filing and removal ----
  // Files and enables the building unless filed; sends an append event in
  // every case.
  void AppendBuilding(const BuildingRef& building, std::function<void()> finishCallback);
  void AppendAreaBuilding(const BuildingRef& building);
  void RemoveAreaBuilding(int32_t area, int64_t buildingID, bool isDispose);
  // The uid indexer's set: a null value removes.
  void SetBuilding(int64_t uid, const BuildingRef& value);
  // The cell indexer's set: only removal (null) is supported.
  void SetBuilding(int32_t col, int32_t row, const BuildingRef& value);

  // ---- temporary buildings ----
  int64_t GetTempConstructionID() noexcept { return constructionStartID++; }
  void AppendTempBuilding(int32_t gridIndex, const BuildingRef& building);
  void RemoveTempBuilding(int64_t buildingID);
  // The server accepted the building placed at the info's cell.
  void ChangeTempBuilding(const HomeBuildingInfo& buildingInfo);
  // Sends a removal for every temporary building and forgets them; they
  // stay filed and alive.
  void ClearTempConstruction();

  // ---- occupied cells ----
  void SetBuildingArea(const ElementArea& area);
  void ClearBuildingArea(const ElementArea& area);
  // A cell outside the map reads as occupied.
  bool HasBuilding(int32_t col, int32_t row) const;
  bool GetBuildingArea(int32_t index) const;
  bool RefuseConstruction(int32_t areaType, int32_t col, int32_t row) const;
  bool RefuseConstruction(int32_t areaType, const ElementArea& area) const;
  const std::vector<int32_t>& BlockGrids() const noexcept { return blockGrids; }

  // ---- lookups ----
  // Ids below 1 look among the temporary buildings.
  BuildingRef Get(int64_t uid) const;
  BuildingRef GetAreaBuilding(int64_t buildingID) const;
  BuildingRef GetTempBuilding(int64_t buildingID) const;
  BuildingRef GetByGridIndex(int32_t index) const;
  BuildingRef Get(int32_t col, int32_t row) const;
  BuildingRef Get(const ElementArea& area) const;
  bool HasBuilding(int32_t gridIndex) const;
  BuildingRef GetBuildingByGridIndex(int32_t gridIndex) const;
  // Buildings of the sub kind, else its decorations; null when neither.
  std::shared_ptr<BuildingList> GetBySub(int32_t buildingSub) const;
  bool HasBuildingBySubTypeValue(int32_t sub) const;
  BuildingRef GetRandomBuildingBySubType(int32_t sub);
  BuildingRef GetRandomBuildingBySubTypeValue(int32_t sub) { return GetRandomBuildingBySubType(sub); }
  BuildingRef FindMaxLvByBuildingSub(int32_t sub) const;
  int32_t GetSameUpgradeIDBuildingsCount(int32_t upgradeConfigId) const;
  int32_t GetBuildingSubCount(int32_t buildingBaseCid) const;
  std::shared_ptr<BuildingList> GetAllCollectBuilding() const;
  BuildingList GetConstructionAreaBuildingList(int32_t areaType) const;
  void ForEachAllBuildings(const std::function<void(const BuildingRef&)>& action) const;
  void ForEach(const std::function<void(const BuildingRef&)>& action) const;
  // A true answer skips the rest of that area's list.
  void ForEach(const std::function<bool(const BuildingRef&)>& func) const;

  // ---- random picks ----
  // -1 for every area type.
  BuildingRef RandomBuilding(int32_t areaType);
  BuildingRef RandomDecorate(int32_t areaType);
  int32_t GetRandomBuildingDoorLogicIndexByBuildingSub(int32_t sub, int32_t& configIndex);
  int32_t GetRandomBuildingAroundCanMoveAndNoUserRandomLogicGrid(int32_t areaType, int32_t mapGridAroundSize);
  int32_t GetRandomBuildingAroundCanMoveAndNoUserMapGrid(int32_t areaType, int32_t mapGridAroundSize);

  // ---- hooks ----
  void RegistBuildingDragConstructionCheckGridHandler(BuildingDragConstructionCheckGridHandler handler) {
    onCheckConstructionGrid = std::move(handler);
  }
  void ClearBuildingDragConstructionCheckGridHandler() { onCheckConstructionGrid = nullptr; }
  // The registered check; empty while none is.
  const BuildingDragConstructionCheckGridHandler& CheckConstructionGridHandler() const noexcept {
    return onCheckConstructionGrid;
  }

 private:
  AreaDic* DicOfType(int32_t buildingType);
  static BuildingList* ListOf(AreaDic& dic, int32_t area, bool create);
  static const BuildingList* ListOf(const AreaDic& dic, int32_t area);
  static BuildingRef FindIn(const AreaDic& dic, int64_t id);
  static BuildingRef FirstWhere(const AreaDic& dic, const std::function<bool(const HomeBuildingDE&)>& match);
  BuildingRef FirstOfBoth(const std::function<bool(const HomeBuildingDE&)>& match) const;
  BuildingRef RandomIn(const AreaDic& dic, int32_t areaType);
  void SendAppend(const BuildingRef& building, std::function<void()> finishCallback);
  void SendRemove(int64_t buildingId);
  void SetArea(const ElementArea& area, bool value);
  void RemoveFiled(const BuildingRef& building, bool isDispose);
  using AroundFinder = int32_t (HomeMapBlockComp::*)(int32_t mapGrid, int32_t aroundSize);
  // A random building's random door, then the finder around its map cell.
  int32_t AroundRandomDoor(int32_t areaType, int32_t mapGridAroundSize, AroundFinder finder);

  PlayerHome* playerHome = nullptr;
  BuildingDragConstructionCheckGridHandler onCheckConstructionGrid;
  AreaDic areaBuildingDic;
  AreaDic decorateBuildingDic;
  std::vector<std::pair<int32_t, BuildingRef>> tempBuildingDic;
  std::unique_ptr<LongBitArray> buildingAreas;
  int64_t constructionStartID = kConstructionStartID;
  std::vector<int32_t> blockGrids;
};
