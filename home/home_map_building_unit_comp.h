#pragma once

// HomeMapBuildingUnitComp: a building registry filed by area kind, then
// building type, then uid, with selection and drag notices forwarded to
// handlers. The live home keeps its buildings in HomeConstructionComp;
// this registry stands beside it for the script layer, and nothing native
// files into it. Walks follow the order things were filed.
//
// HomeMapWorkerUnitComp: a home map component with no behaviour.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game_utils/long_bit_array.h"
#include "home/home_base_comp.h"
#include "map/map_component.h"

class HomeBuildingDE;

class HomeMapBuildingUnitComp final : public HomeBaseComp {
 public:
  using BuildingRef = std::shared_ptr<HomeBuildingDE>;
  using BuildingHandler = std::function<void(int64_t buildingUid)>;
  using UidDic = std::vector<std::pair<int64_t, BuildingRef>>;
  using TypeDic = std::vector<std::pair<int32_t, UidDic>>;
  using AreaDic = std::vector<std::pair<int32_t, TypeDic>>;

  static std::unique_ptr<HomeMapBuildingUnitComp> Create(PlayerHome* playerHome);

  void OnInit() override;
  void OnUpdate(int64_t currentTimeMS, int32_t frame) override;
  void OnDispose() override;

  void AppendTempBuilding() {}
  void RemoveTempBuilding() {}
  // Tells the handler with uid 0.
  void AppendMapBuilding();
  void SelectMapBuilding();
  // Disposes the building and tells the handler; it stays filed.
  void RemoveMapBuilding(int64_t buildingUid);
  void CancelSelectMapBuilding(int64_t buildingUid) { Tell(onCancelSelectMapBuildingHandler, buildingUid); }
  void StartDragMapBuilding(int64_t buildingUid) { Tell(onStartDragMapBuildingHandler, buildingUid); }
  void DragMapBuilding(int64_t buildingUid) { Tell(onDragMapBuildingHandler, buildingUid); }
  void EndDragMapBuilding(int64_t buildingUid) { Tell(onEndDragMapBuildingHandler, buildingUid); }

  BuildingRef FindBuildingDEByUid(int64_t buildingUid) const;
  BuildingRef FindBuildingDEByColRow(int32_t col, int32_t row) const;
  BuildingRef FindBuildingByGridIndex(int32_t gridIndex) const;
  // Never null.
  std::vector<BuildingRef> FindBuildingDEByBuildingSubEnum(int32_t buildingSub) const;

  const LongBitArray* AllBuildingAreaArray() const noexcept { return allBuildingAreaArray.get(); }

  BuildingHandler onAppendMapBuildingHandler;
  BuildingHandler onRemoveMapBuildingHandler;
  BuildingHandler onSelectMapBuildingHandler;
  BuildingHandler onCancelSelectMapBuildingHandler;
  BuildingHandler onStartDragMapBuildingHandler;
  BuildingHandler onDragMapBuildingHandler;
  BuildingHandler onEndDragMapBuildingHandler;

  // Test only: files a building as the script layer would.
  void TEST_File(int32_t areaKind, int32_t buildingType, const BuildingRef& building, bool ticked);

 private:
  using HomeBaseComp::HomeBaseComp;
  static void Tell(const BuildingHandler& handler, int64_t uid) {
    if (handler) handler(uid);
  }

  std::unique_ptr<LongBitArray> allBuildingAreaArray;
  std::unique_ptr<UidDic> allUpdateBuildingDic;
  std::unique_ptr<AreaDic> allBuildingDic;
};

class HomeMapWorkerUnitComp final : public MapComponent {
 public:
  using MapComponent::MapComponent;
  // Has no kind of its own: asking for it is an error.
  MapCompType GetMapCompType() const override;
  void Init() override {}
  void Reset() override {}
};
