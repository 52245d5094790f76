/*
 * Encodes a view block from cells, effect areas and atlas entries gathered by a chained builder.
 * Cells wait in one list per layer number, and Build writes those lists in disk order, followed by
 * the effect areas and the atlas entries. The free functions make entries and footprints, and
 * WriteAtlasValue encodes an entry for both the full block and the standalone table.
 */
#include "map_data/testing/view_block_builder.h"

#include <stdexcept>

#include "map_data/map_byte_reader.h"

namespace MapTesting {

namespace {

void ViewBuilderWriteArea(MapByteWriter& writer, const OccupyArea& area) {
  for (const int32_t v : {area.anchorPoint.x, area.anchorPoint.y, area.minOccupyPoint.x,
                          area.minOccupyPoint.y, area.minViewPoint.x, area.minViewPoint.y})
    writer.WriteI32(v);
}

}  // namespace

AtlasValue MakeAtlasValue(std::string name, std::string atlasName, int32_t firstID,
                          int32_t tiledCount) {
  AtlasValue entry;
  entry.name = std::move(name);
  entry.atlasName = std::move(atlasName);
  entry.firstID = firstID;
  entry.tiledCount = tiledCount;
  return entry;
}

// One footprint serves both orientations; passing it twice picks the three-argument overload
// below.
AtlasValue WithFootprint(AtlasValue entry, OccupyArea occupy) {
  return WithFootprint(std::move(entry), occupy, occupy);
}

AtlasValue WithFootprint(AtlasValue entry, OccupyArea occupy, OccupyArea turnOccupy) {
  entry.occupyArea = occupy;
  entry.turnOccupyArea = turnOccupy;
  return entry;
}

OccupyArea MakeOccupyArea(int32_t anchorCol, int32_t anchorRow, int32_t minOccupyCol,
                          int32_t minOccupyRow, int32_t minViewCol, int32_t minViewRow) {
  OccupyArea area;
  area.anchorPoint = {anchorCol, anchorRow};
  area.minOccupyPoint = {minOccupyCol, minOccupyRow};
  area.minViewPoint = {minViewCol, minViewRow};
  return area;
}

void WriteAtlasValue(MapByteWriter& writer, const AtlasValue& entry) {
  writer.WriteString(entry.name);
  writer.WriteString(entry.atlasName);
  writer.WriteI32(entry.firstID);
  writer.WriteI32(entry.tiledCount);
  writer.WriteI32(entry.scale);
  writer.WriteU8(entry.layer);
  writer.WriteU8(entry.zLayer);
  // The flag follows whether effectName holds a value. Without one, the effect type and the nine
  // numbers are left out, even if they are set on the entry.
  writer.WriteU8(entry.effectName ? 1 : 0);
  if (entry.effectName) {
    writer.WriteString(*entry.effectName);
    writer.WriteU8(entry.effectType);
    for (const int32_t v : {entry.effectOffX, entry.effectOffY, entry.effectOffZ,
                            entry.effectScaleX, entry.effectScaleY, entry.effectScaleZ,
                            entry.effectRotationX, entry.effectRotationY, entry.effectRotationZ})
      writer.WriteI32(v);
  }
  writer.WriteU8(entry.occupyArea ? 1 : 0);
  if (entry.occupyArea) {
    ViewBuilderWriteArea(writer, *entry.occupyArea);
    // The second area is present whenever the first is, so it has no flag of its own: a missing
    // turnOccupyArea repeats occupyArea. A turnOccupyArea without an occupyArea is not written.
    ViewBuilderWriteArea(writer, entry.turnOccupyArea.value_or(*entry.occupyArea));
  }
}

// The layout matches the atlas section that ends ViewBlockBuilder::Build, which writes its own
// count, so the two must change together.
std::vector<uint8_t> AtlasTableBytes(std::span<const AtlasValue> entries) {
  MapByteWriter writer;
  writer.WriteI32(static_cast<int32_t>(entries.size()));
  for (const AtlasValue& entry : entries) WriteAtlasValue(writer, entry);
  return writer.Take();
}

// Nine slots let a layer number up to 8 index the list directly; slot 7 stays empty because Cell
// refuses it.
ViewBlockBuilder::ViewBlockBuilder(int32_t maxCol, int32_t maxRow, int32_t tiledW, int32_t tiledH)
    : mMaxCol(maxCol), mMaxRow(maxRow), mTiledW(tiledW), mTiledH(tiledH), mLayers(9) {}

ViewBlockBuilder& ViewBlockBuilder::Cell(int32_t layer, int32_t index, uint32_t value) {
  // Checked before storing, because Build never writes slot 7 and a number outside 0 to 8 would
  // index past the list. The cell index and value are not checked.
  if (layer < 0 || layer > 8 || layer == 7)
    throw std::invalid_argument("no view layer " + std::to_string(layer));
  mLayers[static_cast<size_t>(layer)].emplace_back(index, value);
  return *this;
}

ViewBlockBuilder& ViewBlockBuilder::EffectArea(uint8_t areaId,
                                               std::vector<std::pair<int32_t, uint8_t>> cells) {
  mAreas.emplace_back(areaId, std::move(cells));
  return *this;
}

ViewBlockBuilder& ViewBlockBuilder::Entry(AtlasValue entry) {
  mEntries.push_back(std::move(entry));
  return *this;
}

std::vector<uint8_t> ViewBlockBuilder::Build() const {
  MapByteWriter writer;
  for (const int32_t v : {mMaxCol, mMaxRow, mTiledW, mTiledH}) writer.WriteI32(v);
  // Disk order: surface, up 1 to 3, top, sort sprites, beach, hole surface.
  for (const size_t layer : {0u, 1u, 2u, 3u, 5u, 4u, 6u, 8u}) {
    // The count is written even for an empty layer, so all eight maps keep their place. Layer 5
    // goes out before layer 4, whichever was filled first.
    writer.WriteI32(static_cast<int32_t>(mLayers[layer].size()));
    for (const auto& [index, value] : mLayers[layer]) {
      writer.WriteI32(index);
      writer.WriteU32(value);
    }
  }
  writer.WriteI32(static_cast<int32_t>(mAreas.size()));
  for (const auto& [areaId, cells] : mAreas) {
    writer.WriteU8(areaId);
    writer.WriteI32(static_cast<int32_t>(cells.size()));
    for (const auto& [index, effect] : cells) {
      writer.WriteI32(index);
      writer.WriteU8(effect);
    }
  }
  writer.WriteI32(static_cast<int32_t>(mEntries.size()));
  for (const AtlasValue& entry : mEntries) WriteAtlasValue(writer, entry);
  return writer.Take();
}

}  // namespace MapTesting
