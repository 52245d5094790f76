#pragma once

// ExploreComp: the fog of a logic map, one bit per cell (a set bit marks an
// explored cell), and three listener slots through which the view hears
// which cells changed. A cell outside the map reads as explored and
// writes there do nothing.
//
// The listener slots are public: the view that shows the fog assigns
// them, or a script does; they are called through copies, so a listener
// may replace itself.
// Main thread only.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "game_utils/long_bit_array.h"
#include "map/map_component.h"
#include "map_data/map_ordered_map.h"
#include "platform/engine/routine.h"

enum class ExploreStateEnum : int32_t {
  None = 0,
  Locked = 1,
  UnExplore = 2,
  Explore = 3,
};

class ExploreComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "ExploreComp";
  // The view's listeners (script hooks among them). The array listener
  // gets its cells as a vector, so a script can hold them.
  using ViewExploreTiledsListHandler =
      std::function<void(MapTypeEnum mapType, const std::vector<int32_t>& grids, ExploreStateEnum state)>;
  using ViewExploreTiledsHashSetHandler =
      std::function<void(MapTypeEnum mapType, const std::unordered_set<int32_t>& grids, ExploreStateEnum state)>;
  using ViewExploreTiledArrayHandler =
      std::function<void(MapTypeEnum mapType, const std::vector<int32_t>& grids, ExploreStateEnum state)>;
  using ListHandler = ViewExploreTiledsListHandler;
  using HashSetHandler = ViewExploreTiledsHashSetHandler;
  using ArrayHandler = ViewExploreTiledArrayHandler;
  // Area id -> the area's cells, in the order the areas are explored.
  using AreaGridsMap = MapOrderedMap<int32_t, std::vector<int32_t>>;

  explicit ExploreComp(BaseMap& baseMap) : MapComponent(baseMap) {}

  MapCompType GetMapCompType() const override { return MapCompType::ExploreComp; }
  // Sizes the bits to the map, all cells unexplored.
  void Init() override;
  // Clears every bit and drops the list and set listeners; the array
  // listener stays.
  void Reset() override;

  const LongBitArray& ExploreArray() const noexcept { return mExploreArray; }

  bool IsExplore(int32_t index) const noexcept { return mExploreArray.Item(index); }
  bool IsExplore(int32_t col, int32_t row) const noexcept { return mExploreArray.Item(col, row); }
  // The cell under a view position.
  bool IsExplore(float posX, float posY) const;
  // True iff any listed cell is explored.
  bool IsExplore(std::span<const int32_t> grids) const noexcept;
  bool IsLock(int32_t index) const noexcept { return !IsExplore(index); }
  bool IsLock(int32_t col, int32_t row) const noexcept { return !IsExplore(col, row); }

  // Marks the cells explored and tells the list listener (Explore);
  // nothing for an empty list.
  void ViewSetExploreGrids(const std::vector<int32_t>& grids);
  // The same, told to the array listener.
  void ViewSetExploreGridsByArray(std::span<const int32_t> grids);
  // The same, told to the set listener, also for an empty set.
  void ViewSetExloreGridsByHashSet(const std::unordered_set<int32_t>& grids);
  // Marks the cells unexplored and tells the list listener (UnExplore);
  // nothing for an empty list.
  void HideExploreGrids(const std::vector<int32_t>& grids);
  // Clears every bit; no listener is told.
  void ClearAllExploreGrids() { mExploreArray.Clear(); }

  // Frame-stepped: runs ExploreAreaAllGrids on each area's cells in the
  // map's order, each to its end before the next.
  Platform::Engine::Routine ExploreAreas(AreaGridsMap areas);
  // Frame-stepped: ViewSetExploreGrids in the first step, then one frame's
  // wait.
  Platform::Engine::Routine ExploreAreaAllGrids(std::vector<int32_t> grids);
  Platform::Engine::Routine SetExploreGridsView(std::vector<int32_t> grids);

  // Not read by the component.
  int32_t Size = 1;
  int32_t tempCount = 0;
  ListHandler exploreListHandler;
  HashSetHandler exploreHashSetHandler;
  ArrayHandler exploreArrayHandler;

 private:
  MapTypeEnum MapKind() const noexcept;

  LongBitArray mExploreArray{0, 0};
};
