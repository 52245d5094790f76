#pragma once

// Expand blocks of a map asset made in code, for tests, benchmarks and
// fuzz seeds: the home, stage and world layouts, written record by record
// as given (repeated keys and all), so a test can also make malformed
// blocks.
//
//   auto home = MapTesting::HomeExpandBuilder().Terrain(1, {3, 4}).Unlock(7, {27, 5, 130}).Build();

#include <cstdint>
#include <vector>

namespace MapTesting {

struct CellListEntry {
  int32_t key = 0;
  std::vector<int32_t> cells;
};

class HomeExpandBuilder {
 public:
  HomeExpandBuilder& Terrain(int32_t type, std::vector<int32_t> cells);
  HomeExpandBuilder& Unlock(int32_t areaId, std::vector<int32_t> cells);
  std::vector<uint8_t> Build() const;

 private:
  std::vector<CellListEntry> mTerrains;
  std::vector<CellListEntry> mUnlocks;
};

struct StageBuildingEntry {
  int32_t configId = 0;
  int32_t areaId = 0;
  int32_t location = 0;
  int32_t monsterLocation = 0;
  std::vector<int32_t> lockArea;
};

struct StageSubRangeEntry {
  int32_t index = 0;
  std::vector<int32_t> points;
  std::vector<CellListEntry> brushes;  // brush type, cells
  std::vector<int32_t> connectivity;
  int32_t bornPoint = 0;
  std::vector<int32_t> routePoints;
  int32_t noticePoint = 0;
  std::vector<int32_t> passRolePoint;
};

struct StageAreaEntry {
  int32_t areaId = 0;
  std::vector<int32_t> altar;
  std::vector<int32_t> bossLock;
  std::vector<StageBuildingEntry> buildings;
  std::vector<StageSubRangeEntry> subRanges;
};

class StageExpandBuilder {
 public:
  StageExpandBuilder& WorkRoute(int32_t workAreaCfgId, std::vector<int32_t> cells);
  StageExpandBuilder& Border(int32_t areaId, std::vector<int32_t> cells);
  StageExpandBuilder& Area(StageAreaEntry area);
  std::vector<uint8_t> Build() const;

 private:
  std::vector<CellListEntry> mWorkRoutes;
  std::vector<CellListEntry> mBorders;
  std::vector<StageAreaEntry> mAreas;
};

struct ZoneEntry {
  int32_t zoneId = 0;
  std::vector<int32_t> neighbours;
  std::vector<int32_t> blocks;
  std::vector<int32_t> doors;  // door k leads to neighbour k
};

struct RouteEntry {
  int32_t zoneId = 0;
  int32_t startPoint = 0;
  int32_t startToZoneId = 0;
  int32_t finalPoint = 0;
  int32_t finalToZoneId = 0;
  std::vector<int32_t> path;
};

struct OutsideEntry {
  int32_t gridIndex = 0;
  uint8_t side = 0;
  uint8_t points = 0;
};

struct TerritoryEntry {
  int32_t id = 0;
  int32_t centerPos = 0;
  std::vector<int32_t> grids;
  std::vector<OutsideEntry> outline;
};

// The world block's four sections; each also builds alone, for the stage
// data's readers of the same layouts.
class WorldExpandBuilder {
 public:
  WorldExpandBuilder& Zone(ZoneEntry zone);
  WorldExpandBuilder& DoorRoutes(int32_t door, std::vector<RouteEntry> routes);
  WorldExpandBuilder& Territory(TerritoryEntry territory);
  WorldExpandBuilder& Block(int32_t key, int32_t baseCol, int32_t baseRow);

  std::vector<uint8_t> BuildZones() const;
  std::vector<uint8_t> BuildDoorRoutes() const;
  std::vector<uint8_t> BuildTerritories() const;
  std::vector<uint8_t> BuildBlocks() const;
  // The four sections in order.
  std::vector<uint8_t> Build() const;

 private:
  struct DoorEntry {
    int32_t door;
    std::vector<RouteEntry> routes;
  };
  struct BlockEntry {
    int32_t key, baseCol, baseRow;
  };
  std::vector<ZoneEntry> mZones;
  std::vector<DoorEntry> mDoors;
  std::vector<TerritoryEntry> mTerritories;
  std::vector<BlockEntry> mBlocks;
};

}  // namespace MapTesting
