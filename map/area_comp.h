#pragma once

// AreaComp: which map area (the "AreaLayer" value of a cell) is current,
// which areas the player has passed, and where an event point of a type
// lies in the current area.
//
// The current area's cell set belongs to the grid model or to the caller
// that supplied it; the component only points at it. Main thread only.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "map/map_component.h"
#include "map_data/tiled_map_layer_data.h"
#include "platform/engine/routine.h"

class AreaComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "AreaComp";
  using AreaGrids = std::unordered_set<int32_t>;

  explicit AreaComp(BaseMap& baseMap) : MapComponent(baseMap) {}

  MapCompType GetMapCompType() const override { return MapCompType::AreaComp; }
  void Init() override {}
  // Empties the passed areas and forgets the current area and its cells.
  void Reset() override;

  int32_t CurrentAreaID() const noexcept { return currentAreaID; }
  // The current area's cells, or null when none is set.
  const AreaGrids* AllAreaGrids() const noexcept { return allAreaGrids; }
  const std::vector<int32_t>& PassAreas() const noexcept { return passAreas; }

  void SetLayerData(const TiledMapLayerData& layer) { layerData = layer; }
  void SetPassAreas(std::span<const int32_t> areas) { passAreas.assign(areas.begin(), areas.end()); }
  // Adds `areaId` unless it is passed already.
  void AppendPassArea(int32_t areaId);
  bool IsPassArea(int32_t areaId) const noexcept;

  // Frame-stepped: the first step makes `areaID` current with the cells
  // `grids` (kept by the caller while current) and waits one frame; the
  // routine ends on its next step.
  Platform::Engine::Routine InitMapCurrentArea(int32_t areaID, const AreaGrids* grids);
  // Makes `areaID` current with its cells from the grid model and calls
  // `callback` (if any); nothing at all when `areaID` is current already.
  // An area the grid model has no cells for becomes current with none.
  void SetCurrentArea(int32_t areaID, const std::function<void()>& callback = {});
  // True iff `areaID` is current and `index` is one of its cells.
  bool IsSameArea(int32_t index, int32_t areaID) const;
  // True iff the cell's "AreaLayer" value is a passed or the current area.
  bool IsUnlockArea(int32_t index) const;
  // The area id packed in the cell's word, read with the stored layer
  // description; 0 for a cell outside the map.
  int32_t GetAreaId(int32_t index) const;
  int32_t GetAreaId(int32_t col, int32_t row) const;
  // The first cell of the event type, in the event layer's order, that
  // IsSameArea with `areaId`; -1 when there is none.
  int32_t FindEventPoint(int32_t type, int32_t areaId) const;

  // A flag for the owner; the component never reads it.
  bool CurrentAreaIsClear = false;

 private:
  int32_t currentAreaID = 0;
  TiledMapLayerData layerData;
  const AreaGrids* allAreaGrids = nullptr;
  std::vector<int32_t> passAreas;
};
