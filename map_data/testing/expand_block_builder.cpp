/*
 * Encodes the home, stage and world expand blocks from records that the builders gather in memory.
 * The gathering methods append, so the output follows call order and a key given twice yields two
 * records. Each section is written as an i32 count followed by its records, and the helpers at the
 * top write the nested stage records. Sections carry no tag, so their order alone tells them
 * apart.
 */
#include "map_data/testing/expand_block_builder.h"

#include "map_data/map_byte_reader.h"

namespace MapTesting {

namespace {

// Shared by the home and stage sections that pair a key with cells and by the brushes of a sub
// range, so a change here alters all of them.
void ExpandWriteCellLists(MapByteWriter& w, const std::vector<CellListEntry>& lists) {
  w.WriteI32(static_cast<int32_t>(lists.size()));
  for (const CellListEntry& list : lists) {
    w.WriteI32(list.key);
    w.WriteI32List(list.cells);
  }
}

// Fields go out untagged, so this order is the format: swapping two of the lists would still
// encode, but would put their values in each other's place.
void ExpandWriteSubRange(MapByteWriter& w, const StageSubRangeEntry& r) {
  w.WriteI32(r.index);
  w.WriteI32List(r.points);
  ExpandWriteCellLists(w, r.brushes);
  w.WriteI32List(r.connectivity);
  w.WriteI32(r.bornPoint);
  w.WriteI32List(r.routePoints);
  w.WriteI32(r.noticePoint);
  w.WriteI32List(r.passRolePoint);
}

void ExpandWriteArea(MapByteWriter& w, const StageAreaEntry& a) {
  w.WriteI32(a.areaId);
  w.WriteI32List(a.altar);
  w.WriteI32List(a.bossLock);
  w.WriteI32(static_cast<int32_t>(a.buildings.size()));
  for (const StageBuildingEntry& b : a.buildings) {
    w.WriteI32(b.configId);
    // This is the building's own areaId, which is not compared with that of the enclosing area, so
    // the two can differ.
    w.WriteI32(b.areaId);
    w.WriteI32(b.location);
    w.WriteI32(b.monsterLocation);
    w.WriteI32List(b.lockArea);
  }
  w.WriteI32(static_cast<int32_t>(a.subRanges.size()));
  for (const StageSubRangeEntry& r : a.subRanges) ExpandWriteSubRange(w, r);
}

}  // namespace

HomeExpandBuilder& HomeExpandBuilder::Terrain(int32_t type, std::vector<int32_t> cells) {
  mTerrains.push_back({type, std::move(cells)});
  return *this;
}

HomeExpandBuilder& HomeExpandBuilder::Unlock(int32_t areaId, std::vector<int32_t> cells) {
  mUnlocks.push_back({areaId, std::move(cells)});
  return *this;
}

// With nothing added the result is two zero counts, not an empty vector.
std::vector<uint8_t> HomeExpandBuilder::Build() const {
  MapByteWriter w;
  ExpandWriteCellLists(w, mTerrains);
  ExpandWriteCellLists(w, mUnlocks);
  return w.Take();
}

StageExpandBuilder& StageExpandBuilder::WorkRoute(int32_t workAreaCfgId, std::vector<int32_t> cells) {
  mWorkRoutes.push_back({workAreaCfgId, std::move(cells)});
  return *this;
}

StageExpandBuilder& StageExpandBuilder::Border(int32_t areaId, std::vector<int32_t> cells) {
  mBorders.push_back({areaId, std::move(cells)});
  return *this;
}

StageExpandBuilder& StageExpandBuilder::Area(StageAreaEntry area) {
  mAreas.push_back(std::move(area));
  return *this;
}

std::vector<uint8_t> StageExpandBuilder::Build() const {
  MapByteWriter w;
  ExpandWriteCellLists(w, mWorkRoutes);
  ExpandWriteCellLists(w, mBorders);
  w.WriteI32(static_cast<int32_t>(mAreas.size()));
  for (const StageAreaEntry& a : mAreas) ExpandWriteArea(w, a);
  return w.Take();
}

WorldExpandBuilder& WorldExpandBuilder::Zone(ZoneEntry zone) {
  mZones.push_back(std::move(zone));
  return *this;
}

// Routes given for one door in two calls are not merged: they become two door records with the
// same key.
WorldExpandBuilder& WorldExpandBuilder::DoorRoutes(int32_t door, std::vector<RouteEntry> routes) {
  mDoors.push_back({door, std::move(routes)});
  return *this;
}

WorldExpandBuilder& WorldExpandBuilder::Territory(TerritoryEntry territory) {
  mTerritories.push_back(std::move(territory));
  return *this;
}

WorldExpandBuilder& WorldExpandBuilder::Block(int32_t key, int32_t baseCol, int32_t baseRow) {
  mBlocks.push_back({key, baseCol, baseRow});
  return *this;
}

std::vector<uint8_t> WorldExpandBuilder::BuildZones() const {
  MapByteWriter w;
  w.WriteI32(static_cast<int32_t>(mZones.size()));
  // Neighbours and doors are separate lists matched by position, but their lengths are not
  // compared, so three neighbours with two doors are written just like that.
  for (const ZoneEntry& z : mZones) {
    w.WriteI32(z.zoneId);
    w.WriteI32List(z.neighbours);
    w.WriteI32List(z.blocks);
    w.WriteI32List(z.doors);
  }
  return w.Take();
}

std::vector<uint8_t> WorldExpandBuilder::BuildDoorRoutes() const {
  MapByteWriter w;
  w.WriteI32(static_cast<int32_t>(mDoors.size()));
  for (const DoorEntry& d : mDoors) {
    w.WriteI32(d.door);
    w.WriteI32(static_cast<int32_t>(d.routes.size()));
    for (const RouteEntry& r : d.routes) {
      w.WriteI32(r.zoneId);
      w.WriteI32(r.startPoint);
      w.WriteI32(r.startToZoneId);
      w.WriteI32(r.finalPoint);
      w.WriteI32(r.finalToZoneId);
      w.WriteI32List(r.path);
    }
  }
  return w.Take();
}

std::vector<uint8_t> WorldExpandBuilder::BuildTerritories() const {
  MapByteWriter w;
  w.WriteI32(static_cast<int32_t>(mTerritories.size()));
  for (const TerritoryEntry& t : mTerritories) {
    w.WriteI32(t.id);
    w.WriteI32(t.centerPos);
    w.WriteI32List(t.grids);
    w.WriteI32(static_cast<int32_t>(t.outline.size()));
    for (const OutsideEntry& o : t.outline) {
      w.WriteI32(o.gridIndex);
      // The side and the points take one byte each, unlike the i32 cell index before them.
      w.WriteU8(o.side);
      w.WriteU8(o.points);
    }
  }
  return w.Take();
}

std::vector<uint8_t> WorldExpandBuilder::BuildBlocks() const {
  MapByteWriter w;
  w.WriteI32(static_cast<int32_t>(mBlocks.size()));
  for (const BlockEntry& b : mBlocks) {
    w.WriteI32(b.key);
    w.WriteI32(b.baseCol);
    w.WriteI32(b.baseRow);
  }
  return w.Take();
}

// The sections are joined with no length between them, so each one starts where the last record of
// the one before ends. A builder with nothing added still gives four zero counts.
std::vector<uint8_t> WorldExpandBuilder::Build() const {
  std::vector<uint8_t> bytes = BuildZones();
  for (const auto& section : {BuildDoorRoutes(), BuildTerritories(), BuildBlocks()})
    bytes.insert(bytes.end(), section.begin(), section.end());
  return bytes;
}

}  // namespace MapTesting
