#pragma once

// HomeAreaComp: the home's areas, read from the map's "DeblockLayer" (area
// id of each cell) and "AreaLayer" (land, sea 2 or beach 3): which areas
// are explored with the cells of each, the beach cells, area queries, and
// the exploration of an area (a request to the controller, then the cells
// handed to the map's ExploreComp, which tells the view).
//
// Both area tables keep insertion order, also after removals. An area's
// cell list moves as one object from the unexplored to the explored table.
// Loading and exploring run as keyed routines ("HomeAreaCompLoad",
// "HomeExploreArea") on the CoroutineMgr.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "map/map_component.h"
#include "platform/engine/placement.h"
#include "platform/engine/routine.h"

class PlayerHome;
class TiledMapLayerData;

class HomeAreaComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeAreaComp";
  static inline int32_t Layer_Land = 1;
  static inline int32_t Layer_Beach = 3;
  static inline int32_t Layer_Sea = 2;

  using Cells = std::shared_ptr<std::vector<int32_t>>;
  using AreaCallback = std::function<void(const Cells& grids)>;  // null grids: nothing explored

  // Area id -> its cells, in insertion order.
  class AreaTable {
   public:
    const Cells* Find(int32_t areaId) const;
    bool Contains(int32_t areaId) const { return Find(areaId) != nullptr; }
    Cells& GetOrAdd(int32_t areaId);
    void Add(int32_t areaId, Cells cells);
    bool Remove(int32_t areaId);
    void Clear() noexcept { mEntries.clear(); }
    int32_t Count() const noexcept { return static_cast<int32_t>(mEntries.size()); }
    auto begin() const noexcept { return mEntries.begin(); }
    auto end() const noexcept { return mEntries.end(); }

   private:
    std::vector<std::pair<int32_t, Cells>> mEntries;
  };

  explicit HomeAreaComp(BaseMap& map);

  MapCompType GetMapCompType() const override { return MapCompType::HomeAreaComp; }
  // Empties both area tables.
  void Init() override;
  // Stops "LoadPlayerHome", empties the tables, calls
  // OnCloseRemoveBuildingEffect, and restarts Load under "HomeAreaCompLoad"
  // (saved). The beach list is kept, so a reload appends it again.
  void Reset() override;

  // Frame-stepped: files every cell under its area id and collects the
  // beach cells (a pause after every 5000 cells).
  Platform::Engine::Routine Load();

  // Sends RequestExploreAreaEvent for an unexplored area; callback(null) at
  // once for an area explored already or listed nowhere.
  void ExploreArea(int32_t areaID, AreaCallback callback);
  void ExploreAreaSuccess(int32_t areaID, AreaCallback callback) { SetExploreAreaSync(areaID, std::move(callback)); }
  // Frame-stepped: moves the area to the explored table, waits for the fog
  // to take its cells, then callBack(its cells). An explored area ends at
  // once without the callback.
  Platform::Engine::Routine SetExploreArea(int32_t areaID, AreaCallback callBack);
  void SetExploreAreaSync(int32_t areaID, AreaCallback callBack);

  bool IsExploredArea(int32_t areaID) const { return exploreAreaDic.Contains(areaID); }
  // Every cell counts as explored.
  bool IsExploredGrid(int32_t) const { return true; }
  bool IsExploredGrid(int32_t, int32_t) const { return true; }
  int32_t ExploreAreaCount() const { return exploreAreaDic.Count(); }
  const AreaTable& ExploreAreaDic() const noexcept { return exploreAreaDic; }
  const AreaTable& UnExploreAreaDic() const noexcept { return unExploreAreaDic; }
  const std::vector<int32_t>& BeachList() const noexcept { return beachList; }
  Cells AreaGrids(int32_t areaID) const;
  // The first explored area holding the cell, else the first unexplored
  // one, else -1.
  int32_t GetHomeAreaID(int32_t gridIndex) const;
  int32_t GetAreaLayer(int32_t mapGrid) const;
  bool IsSeaArea(int32_t mapGrid) const { return GetAreaLayer(mapGrid) == 2; }
  // Midpoint of the cells at sorted places 5 and 10 (clamped to the last
  // cell for a small area); (0, 0) for an area not explored or empty.
  Platform::Engine::Vector2 GetExploreAreaCenterPos(int32_t treeAreaID);
  // Up to MaxRandomCount draws of a beach cell that is no fishing point; -1
  // when none gives a logic cell.
  int32_t GetRandomBeachLogicGrid();
  void SetOpenTree(bool open) noexcept { openTree = open; }
  bool OpenTree() const noexcept { return openTree; }

  std::function<void()> OnCloseRemoveBuildingEffect;

 private:
  PlayerHome* playerHome = nullptr;
  const TiledMapLayerData* deblockLayerData = nullptr;
  const TiledMapLayerData* areaLayerData = nullptr;
  AreaTable exploreAreaDic;
  AreaTable unExploreAreaDic;
  std::vector<int32_t> beachList;
  bool openTree = true;
};
