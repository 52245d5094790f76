#pragma once

// ManhattanMapAreaGenerator: finds the cells of equal value that are
// 4-connected to a seed cell within a box around it (a flood fill). Areas
// use it to bind themselves to the cells they cover.
//
// The fill uses an explicit stack, so its depth never depends on the size
// of the region; it visits the neighbours of a cell in the fixed order of
// near_table_cross, so the order of the members is the same on every run.
// The generator reads the ZoneInfo it was given on every call (writes made
// to that grid are seen).
// Threading: none; a generator belongs to the thread of its zone.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/lang/object.h"
#include "zone/data/zone_info.h"

namespace CommonAI::Zone::Helper {

using CommonLang::Ref;

class ManhattanMapAreaGenerator : public CommonLang::Object {
 public:
  // A cell address.
  struct MapNodeIndex {
    int32_t BX = 0;
    int32_t BY = 0;

    bool Equals(const MapNodeIndex& other) const { return BX == other.BX && BY == other.BY; }
    bool operator==(const MapNodeIndex& other) const { return Equals(other); }
    int32_t GetHashCode() const {
      return static_cast<int32_t>(static_cast<uint32_t>(BX) * 0x9E3779B1u ^ static_cast<uint32_t>(BY));
    }
  };

  // The members of one flood fill inside its box [bsx, bdx] × [bsy, bdy]
  // (bounds inclusive). Every member holds `Value`; a cell is a member at
  // most once, and only cells inside the map can be members.
  class ContinuousMapNode : public CommonLang::Object {
   public:
    // An empty result over the box [bx − xr, bx + xr] × [by − yr, by + yr]
    // of `map` (box bounds saturate at the s32 range). Throws
    // ArgumentNullException for a null `map` and ArgumentOutOfRangeException
    // for a negative `xr` or `yr`.
    ContinuousMapNode(Ref<ZoneInfo> map, int32_t bx, int32_t by, int32_t xr, int32_t yr, int32_t value);

    const Ref<ZoneInfo>& Map() const { return map; }
    int32_t Value() const { return value; }
    int32_t BSX() const { return bsx; }
    int32_t BSY() const { return bsy; }
    int32_t BDX() const { return bdx; }
    int32_t BDY() const { return bdy; }
    int32_t Count() const { return static_cast<int32_t>(nodes.size()); }

    // Returns true iff the cell lies inside the box.
    bool IsInRect(int32_t bx, int32_t by) const;
    // Returns true iff the cell of the world point lies inside the box.
    bool IsInRect(float x, float y) const;
    // Returns the member at the cell, or nothing (always nothing outside the
    // box).
    std::optional<MapNodeIndex> GetIndex(int32_t bx, int32_t by) const;
    // Returns true iff a member stands at the index's cell.
    bool Contains(const MapNodeIndex& index) const;
    // Appends the index as a member; returns false, changing nothing, when
    // its cell lies outside the box or the map, or already holds a member.
    bool TryAdd(const MapNodeIndex& index);

    // The members in the order they were added.
    const std::vector<MapNodeIndex>& Nodes() const { return nodes; }
    std::vector<MapNodeIndex>::const_iterator begin() const { return nodes.begin(); }
    std::vector<MapNodeIndex>::const_iterator end() const { return nodes.end(); }

   private:
    // Returns the slot of the cell in node_matrix, or -1 when the cell lies
    // outside the part of the box that overlaps the map.
    int32_t SlotOf(int32_t bx, int32_t by) const;

    Ref<ZoneInfo> map;
    int32_t bsx, bsy, bdx, bdy;
    int32_t value;
    std::vector<MapNodeIndex> nodes;
    // Over the box clipped to the map (members can only stand there):
    // the position in `nodes` of the member at each cell, -1 for none.
    int32_t mMatrixX0 = 0, mMatrixY0 = 0, mMatrixW = 0, mMatrixH = 0;
    std::vector<int32_t> node_matrix;
  };

  // The neighbour offsets the fill visits, in this order.
  static constexpr std::array<MapNodeIndex, 4> near_table_cross{
      {{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};

  // Throws ArgumentNullException for a null `map`.
  explicit ManhattanMapAreaGenerator(Ref<ZoneInfo> map);

  const Ref<ZoneInfo>& Map() const { return map; }

  // Returns true with the cell's value when the cell lies inside the map;
  // otherwise false with `value` 0.
  bool TryGetValue(int32_t bx, int32_t by, int32_t& value) const;
  // The same for the cell of a world point.
  bool TryGetValue(float x, float y, int32_t& value) const;
  // Returns true with index (bx, by) when the cell lies inside the map and
  // holds `value`; otherwise false with index (-1, -1).
  bool TryGetIndex(int32_t bx, int32_t by, int32_t value, MapNodeIndex& index) const;
  bool TryGetIndex(float x, float y, int32_t value, MapNodeIndex& index) const;

  // Converts the point and the half sizes (world units) to cells by
  // truncating division and runs the cell form.
  Ref<ContinuousMapNode> GetContinuousMapNode(float x, float y, float xr, float yr);
  // Returns the cells of the seed's value 4-connected to the seed inside the
  // box [bx − xr, bx + xr] × [by − yr, by + yr], seed first, or null when
  // the seed lies outside the map. Throws ArgumentOutOfRangeException for a
  // negative `xr` or `yr`.
  virtual Ref<ContinuousMapNode> GetContinuousMapNode(int32_t bx, int32_t by, int32_t xr, int32_t yr);

  // Returns the column of world coordinate `x` (truncated toward zero).
  static int32_t ToCellX(const ZoneInfo& map, float x);
  // Returns the row of world coordinate `y` (truncated toward zero).
  static int32_t ToCellY(const ZoneInfo& map, float y);

 private:
  Ref<ZoneInfo> map;
};

}  // namespace CommonAI::Zone::Helper
