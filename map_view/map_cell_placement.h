#pragma once

// The cell reading and placing that the map view's surface layer and the
// battle map's surface layer share: a cell's sprites read from the view
// data into a MapCellView record (any thread, no engine object), and where
// and how big a cell node or a sorting sprite is drawn (main thread).
// Whatever differs between the two layers (scales, orders, camera layer)
// comes in as a parameter. Defined with the map view's surface layer.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "map_data/map_view_data.h"
#include "platform/engine/placement.h"

namespace Platform::Assets {
class Sprite;
}

class AtlasValue;
class MapBasicData;
class OccupyArea;

// One cell's sprites read for the main thread: per view layer (beach 6,
// ground 0, Up_1 to Up_3 1 to 3, sort sprites 4) the sprite id, its
// mirror kind and its atlas entry.
class MapCellView {
 public:
  static constexpr int32_t kViewLayers = 7;

  int32_t index = -1;
  std::array<uint32_t, kViewLayers> spriteIndex{};
  std::array<int32_t, kViewLayers> spriteTurn{};
  std::array<std::shared_ptr<AtlasValue>, kViewLayers> atlas{};

  bool Has(int32_t viewLayer) const noexcept {
    return viewLayer >= 0 && viewLayer < kViewLayers && atlas[viewLayer] != nullptr;
  }
  bool IsEmpty() const noexcept;
  void Reset();
};

// The sprite a cell shows in one view layer.
struct MapCellSprite {
  uint32_t id = 0;
  int32_t turn = 0;
  std::shared_ptr<AtlasValue> atlas;
};

// None for a view layer out of range, a value 0 or an id without an atlas
// entry.
std::optional<MapCellSprite> ReadMapCellSprite(const MapViewData& view, int32_t index,
                                               int32_t viewLayer);

// Adds the cell's sprite of `viewLayer` to `cellView`; a record comes from
// `getCellView` only when there is a sprite to add, so empty cells cost
// no record. Without view data `cellView` comes back unchanged.
template <class GetCellView>
std::unique_ptr<MapCellView> ReadMapCellView(const MapViewData* view, int32_t index,
                                             int32_t viewLayer, std::unique_ptr<MapCellView> cellView,
                                             GetCellView&& getCellView) {
  if (view == nullptr) return cellView;
  std::optional<MapCellSprite> sprite = ReadMapCellSprite(*view, index, viewLayer);
  if (!sprite) return cellView;
  if (cellView == nullptr) cellView = getCellView();
  cellView->index = index;
  cellView->spriteIndex[viewLayer] = sprite->id;
  cellView->spriteTurn[viewLayer] = sprite->turn;
  cellView->atlas[viewLayer] = std::move(sprite->atlas);
  return cellView;
}

// Reads every layer of cell (col, row) at `index` through `readLayer`
// (index, viewLayer, record) -> record, in drawing order: beach, ground
// (only the middle cell of each blockSize x blockSize block carries it),
// Up_1 to Up_3, the sort sprite. Null when the cell shows nothing.
template <class ReadLayer>
std::unique_ptr<MapCellView> ReadMapCellLayers(int32_t col, int32_t row, int32_t index,
                                               int32_t blockSize, ReadLayer&& readLayer);

// The occupy area that places an entry shown with mirror kind
// `spriteTurn`: the mirrored area for 1, the plain one for 0; null for
// other kinds or a missing area.
const OccupyArea* TurnOccupyArea(const AtlasValue& atlasValue, int32_t spriteTurn);

// A cell node's sprite: ground takes the id's place in its atlas, the
// other layers the entry's named sprite.
std::shared_ptr<Platform::Assets::Sprite> MapCellLayerSprite(const AtlasValue& atlasValue,
                                                             int32_t viewLayer,
                                                             uint32_t spriteIndex);

// `base` times the entry's scale, x negated for mirror kind 1.
Platform::Engine::Vector3 MapCellSpriteScale(const Platform::Engine::Vector3& base,
                                             const AtlasValue& atlasValue, int32_t spriteTurn);

// Where a cell node of cell `index` is drawn: an entry with an occupy area
// at the area's anchor cell (the origin when the mirror kind has no area),
// any other at the cell itself; the origin without basic data.
Platform::Engine::Vector3 MapCellNodePos(const MapBasicData* basic, int32_t index,
                                         const AtlasValue& atlasValue, int32_t spriteTurn);

// Where a sorting sprite on (col, row) is drawn: at its occupy area's
// anchor cell with the area's depth, so that sprites further down the map
// draw in front; the origin without an area for the mirror kind.
Platform::Engine::Vector3 MapSortingObjPos(const MapBasicData& basic, int32_t col, int32_t row,
                                           const AtlasValue& atlasValue, int32_t spriteTurn);

// ---- template bodies ----

template <class ReadLayer>
std::unique_ptr<MapCellView> ReadMapCellLayers(int32_t col, int32_t row, int32_t index,
                                               int32_t blockSize, ReadLayer&& readLayer) {
  std::unique_ptr<MapCellView> record = readLayer(index, MapViewData::ViewLayer_Beach, nullptr);
  if (col % blockSize == 1 && row % blockSize == 1)
    record = readLayer(index, MapViewData::ViewLayer_Suface, std::move(record));
  record = readLayer(index, MapViewData::ViewLayer_Up_1, std::move(record));
  record = readLayer(index, MapViewData::ViewLayer_Up_2, std::move(record));
  record = readLayer(index, MapViewData::ViewLayer_Up_3, std::move(record));
  return readLayer(index, MapViewData::ViewLayer_Sorting, std::move(record));
}
