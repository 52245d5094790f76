#pragma once

// The atlas table at the end of a map's view block. Each AtlasValue covers
// a range of sprite ids (firstID .. firstID + tiledCount - 1): the atlas and
// sprite name they come from, scale and draw layer, an optional attached
// effect, and for multi-cell objects the footprint (OccupyArea) drawn
// unmirrored and mirrored. Scales, offsets and rotations are integers in
// ten-thousandths.
//
// Entries are shared by shared_ptr: the sprite resources keep the same
// objects. After decoding, the table changes only through addAtlasValue.
// Reading is safe from any thread once the table is handed over.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/placement.h"

class MapBasicData;
class MapByteReader;

// A footprint relative to an object's position cell (col, row): the anchor
// cell is (col + anchorPoint.x, row + anchorPoint.y); the occupied and the
// view rectangles run from anchor + minOccupyPoint (or minViewPoint) to the
// anchor, bounds inclusive.
class OccupyArea {
 public:
  using Vector2Int = Platform::Engine::Vector2Int;

  Vector2Int anchorPoint;
  Vector2Int minOccupyPoint;
  Vector2Int minViewPoint;

  int32_t MaxOccupyCol(int32_t col) const noexcept { return Shift(col, anchorPoint.x); }
  int32_t MaxOccuptRow(int32_t row) const noexcept { return Shift(row, anchorPoint.y); }
  int32_t MinOccupyCol(int32_t col) const noexcept {
    return Shift(col, anchorPoint.x, minOccupyPoint.x);
  }
  int32_t MinOccupyRow(int32_t row) const noexcept {
    return Shift(row, anchorPoint.y, minOccupyPoint.y);
  }
  int32_t MaxViewCol(int32_t col) const noexcept { return Shift(col, anchorPoint.x); }
  int32_t MaxViewRow(int32_t row) const noexcept { return Shift(row, anchorPoint.y); }
  int32_t MinViewCol(int32_t col) const noexcept {
    return Shift(col, anchorPoint.x, minViewPoint.x);
  }
  int32_t MinViewRow(int32_t row) const noexcept {
    return Shift(row, anchorPoint.y, minViewPoint.y);
  }

  // True iff (otherCol, otherRow) lies in the occupied rectangle of an
  // object placed at (col, row).
  bool IsInOccupyArea(int32_t col, int32_t row, int32_t otherCol, int32_t otherRow) const noexcept {
    return MinOccupyCol(col) <= otherCol && otherCol <= MaxOccupyCol(col) &&
           MinOccupyRow(row) <= otherRow && otherRow <= MaxOccuptRow(row);
  }
  bool IsInViewArea(int32_t col, int32_t row, int32_t otherCol, int32_t otherRow) const noexcept {
    return MinViewCol(col) <= otherCol && otherCol <= MaxViewCol(col) &&
           MinViewRow(row) <= otherRow && otherRow <= MaxViewRow(row);
  }
  // Depth value of the occupied rectangle of an object placed at (col, row).
  int32_t GetAtlasOrderZV(const MapBasicData& basicData, int32_t col, int32_t row) const;

  // Reads anchorPoint, minOccupyPoint, minViewPoint (six i32).
  void Decode(MapByteReader& reader);

 private:
  // The offsets come from the asset: saturate rather than overflow.
  static int32_t Shift(int32_t cell, int32_t a, int32_t b = 0) noexcept {
    const int64_t v = static_cast<int64_t>(cell) + a + b;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
  }
};

class AtlasValue {
 public:
  using Vector3 = Platform::Engine::Vector3;

  std::string name;
  std::string atlasName;
  int32_t firstID = 0;
  int32_t scale = 10000;
  uint8_t layer = 0;
  uint8_t zLayer = 0;
  std::optional<std::string> effectName;
  uint8_t effectType = 0;
  int32_t effectOffX = 0, effectOffY = 0, effectOffZ = 0;
  int32_t effectScaleX = 0, effectScaleY = 0, effectScaleZ = 0;
  int32_t effectRotationX = 0, effectRotationY = 0, effectRotationZ = 0;
  int32_t tiledCount = 0;
  std::optional<OccupyArea> occupyArea;
  std::optional<OccupyArea> turnOccupyArea;

  // One past the last sprite id (wider than int32, so it cannot wrap).
  int64_t EndID() const noexcept { return static_cast<int64_t>(firstID) + tiledCount; }
  bool HasOccupyArea() const noexcept { return occupyArea.has_value(); }
  // True iff firstID <= id < EndID.
  bool Covers(uint32_t id) const noexcept {
    return firstID <= static_cast<int64_t>(id) && static_cast<int64_t>(id) < EndID();
  }
  // The effect's placement in world units; zero without an effect name.
  Vector3 EffectOffset() const noexcept;
  Vector3 EffectRotation() const noexcept;
  Vector3 EffectScale() const noexcept;

  // Reads one entry; throws MapDataError on a truncated block.
  void Decode(MapByteReader& reader);
};

class AllAtlasValue {
 public:
  // The entries in file order (or by firstID after addAtlasValue).
  std::vector<std::shared_ptr<AtlasValue>> _list;

  // Appends an i32 count of entries, in file order.
  void Decode(MapByteReader& reader);
  // The first entry, in list order, whose range holds `index`; null if none.
  std::shared_ptr<AtlasValue> GetAtlasValue(uint32_t index) const noexcept;
  // The first entry named exactly `name`; null if none.
  std::shared_ptr<AtlasValue> GetAtlasValue(std::string_view name) const noexcept;
  std::vector<std::string> ToArray() const;
  // Appends the entry, then orders the list by firstID.
  void addAtlasValue(std::shared_ptr<AtlasValue> atlas);
};
