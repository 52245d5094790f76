#pragma once

// AstarManhattan: the grid path finder of a zone. One node per open terrain
// cell (a cell that blocks when the finder is built gets no node, ever),
// linked to its open neighbours (8 when inclined, else 4), searched
// best-first. Besides paths it answers the terrain's shape walks, fills,
// blocking and line tests, the slide of a moving point and the searches
// for a free cell.
//
// Search rules (they decide the path a unit walks): the open list is
// taken by the smallest F (the earliest opened wins a tie; a cost at or
// above the largest finite float, or NaN, is never taken), the neighbours
// of a cell are opened in the reverse of the near table's order, an opened
// cell is never re-scored, a closed one never reopened, and the goal is
// recognised when it is taken. Every search starts from a zero cost.
//
// Determinism: every loop visits in a fixed order (rows outer, columns
// inner unless a comment says otherwise), every cost is single-precision
// float in the written order; client and server must find the same path
// from the same terrain. No unordered containers.
//
// Memory: the state of every cell (node, blocked, links, mesh edges,
// area, value) and the search state (cost, father, mark) live in flat
// arrays indexed by cell, a few dozen bytes a cell in all, sized once per
// map and reused by every search. Node objects (MMapNode) are made only
// for the cells someone asks for (GetMapNode, the coarse search's
// anchors, ForEachNodes) and kept until disposal; paths are made of way
// points on cells and make none. A map whose search state would need more
// than kMaxSearchBytes is refused when the finder is built.
//
// Terrain writes change node values and blocked bits at once; links,
// meshes, complexities and areas follow at the next BeginFindPath (called
// by every fill except TryFillTerrain and by every search that passes the
// area test).
//
// Ownership: the finder owns its cell arrays, its nodes and the terrain map
// it is built on (disposed with it). Way points see the finder weakly.
// Threading: none; one search at a time.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/math/bit_set.h"
#include "base/math/geometry.h"
#include "zone/instance/disposable.h"
#include "zone/space/i_manhattan_map.h"
#include "zone/space/i_terrain.h"
#include "zone/space/map_node.h"
#include "zone/space/way_point.h"

namespace CommonLang {
class Random;
template <class T>
class List;
template <class T, int Rank>
class MdArray;
}  // namespace CommonLang

namespace CommonAI::Zone::Helper {

class AstarManhattan;

// The node of one open cell; known by its nested name
// AstarManhattan::MMapNode. A node is a view of its finder's cell arrays
// (its values change with the terrain) plus what callers hang on it.
class AstarManhattanMMapNode : public MapNode {
 public:
  class BlockMesh;

  static constexpr float SQRT_TOW = 1.41421354f;  // the float nearest sqrt(2)
  static constexpr float SQRT_ONE = 1.0f;

  AstarManhattanMMapNode() = default;
  ~AstarManhattanMMapNode() override;

  // Called when a terrain write changes this node's blocked state.
  std::function<void(AstarManhattanMMapNode&)> OnResetValue;

  // Connectivity area, 0 = none.
  uint8_t AreaValue() const;
  bool Blocked() const;
  // Every neighbour of the near table is linked.
  bool IsAllCross() const;
  uint16_t BX() const { return bx; }
  uint16_t BY() const { return by; }
  // World position of the cell centre.
  float PosX() const { return px; }
  float PosY() const { return py; }
  int32_t Value() const;
  // The edges facing blocked 4-neighbours, or null.
  const CommonLang::Ref<BlockMesh>& Mesh() const;
  // Extra cost of standing next to blocked cells (world units).
  float Complexity() const;
  // Drops the mesh, the links and OnResetValue; the node keeps the values
  // it had.
  void Dispose() override;
  // The linked neighbours (their nodes are made on the way).
  std::span<MapNode* const> Nexts() override;
  // Returns true iff this node is not blocked (`other` is not consulted).
  bool TestCross(MapNode& other) override;
  // Returns the straight distance in cells to `target` plus this node's
  // complexity.
  float GetG(MapNode& target) override;
  // Returns 0 for the node itself; else 1 for a straight step or SQRT_TOW
  // for a diagonal one, plus the father's complexity.
  float GetH(MapNode& father) override;

  // Forward to the mesh; false without one (GetLineTouchPoint then sets all
  // three outputs to 0).
  bool TouchRect(float x1, float y1, float x2, float y2) const;
  bool TouchLine(float x1, float y1, float x2, float y2) const;
  bool GetLineTouchPoint(float sx, float sy, float dx, float dy, float& touch_x, float& touch_y,
                         float& touch_distance) const;

 private:
  friend class AstarManhattan;

  // Cell values kept once the finder is gone.
  struct Kept {
    uint8_t area = 0;
    uint8_t bits = 0;
    int32_t value = 0;
    float complexity = 0;
  };

  AstarManhattan* owner = nullptr;  // null once disposed
  int32_t index = 0;
  uint16_t bx = 0;
  uint16_t by = 0;
  float px = 0;
  float py = 0;
  Kept kept;
  std::vector<MapNode*> nextnodes;
  mutable CommonLang::Ref<BlockMesh> mesh;
  mutable bool mesh_built = false;
};

// The edges of an open cell that face blocked 4-neighbours. Edge names
// take the smaller y as the top.
class AstarManhattanMMapNode::BlockMesh final : public CommonLang::Object {
 public:
  BlockMesh() = default;

  // Returns the mesh of cell [bx, by] of `mmap` as its terrain stands, or
  // null when none or all of its four neighbours block (outside the map
  // and cells without node count as blocked).
  static CommonLang::Ref<BlockMesh> CreateMesh(int32_t bx, int32_t by, const AstarManhattan& mmap);
  // Lays the cell [bx, by] of `w` × `h` with the blocked sides a (left),
  // b (right), c (top), d (bottom).
  void Set(int32_t bx, int32_t by, float w, float h, bool a, bool b, bool c, bool d);

  CommonLang::BitSet8 c_block{0xFF};  // all eight bits set until CreateMesh assigns the four
  CommonLang::Geometry::Vector2 c_point_TL;
  CommonLang::Geometry::Vector2 c_point_TR;
  CommonLang::Geometry::Vector2 c_point_BR;
  CommonLang::Geometry::Vector2 c_point_BL;

  bool c_block_T() const { return c_block.Get(0); }
  bool c_block_L() const { return c_block.Get(1); }
  bool c_block_R() const { return c_block.Get(2); }
  bool c_block_B() const { return c_block.Get(3); }
  bool IsTestTop() const { return c_block_T(); }
  bool IsTestLeft() const { return c_block_L(); }
  bool IsTestRight() const { return c_block_R(); }
  bool IsTestBottom() const { return c_block_B(); }

  // Returns true iff the whole cell meets the rectangle (x1, y1)-(x2, y2).
  bool TouchRect(float x1, float y1, float x2, float y2) const;
  // Returns true iff a set edge (tested T, L, R, B) crosses the segment.
  bool TouchLine(float x1, float y1, float x2, float y2) const;
  // Returns true iff a set edge (tried T, R, B, L) meets the segment; the
  // outputs are the nearest meeting point to (sx, sy) and its squared
  // distance, or (sx, sy) and the largest finite float.
  bool GetLineTouchPoint(float sx, float sy, float dx, float dy, float& x, float& y,
                         float& d) const;
  // Appends the set edges in the order T (TL-TR), R (TR-BR), B (BL-BR),
  // L (TL-BL).
  void ToLines(CommonLang::List<CommonLang::Geometry::Line2>& list) const;
};

class AstarManhattan : public Instance::Disposable {
  struct PassKey {
    explicit PassKey() = default;
  };

 public:
  using MMapNode = AstarManhattanMMapNode;
  class MTerrain;
  class MWayPoint;
  class MSpaceAStar;  // the coarse search, defined with it

  enum class FindPathResult : uint8_t { Cross = 0, NoWay = 1, Destination = 2, OutOfMap = 3 };
  enum class TryMoveToMapBorderResult : uint8_t { ARRIVE = 0, TOUCH = 1, BLOCK = 2 };

  // Per-cell callbacks of the shape walks. A lambda that returns bool fits
  // both; wrap it in ForEachTerrainPredicate to pick the stopping form.
  using ForEachTerrainAction = std::function<void(int32_t bx, int32_t by)>;
  using ForEachTerrainPredicate = std::function<bool(int32_t bx, int32_t by)>;

  struct NearOffset {
    int32_t dx;
    int32_t dy;
  };
  static constexpr std::array<NearOffset, 8> near_table_inclined{
      {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
  // The first four of near_table_inclined.
  static std::span<const NearOffset> near_table_cross() {
    return std::span(near_table_inclined).first(4);
  }
  static std::span<const NearOffset> GetNearTables(bool inclined);

  // An insertion-ordered set of nodes: a node added twice keeps its first
  // place.
  template <class T>
  class DirtyNodes {
   public:
    void AddDirty(T* t) {
      if (t != nullptr && !map.ContainsKey(t)) map.Put(t, t);
    }
    void Clear() { map.Clear(); }
    int32_t Count() const { return map.Count(); }
    // Returns a copy of the members in first-insertion order.
    std::vector<T*> Values() const {
      std::vector<T*> values;
      values.reserve(static_cast<size_t>(map.Count()));
      for (T* v : map.Values()) values.push_back(v);
      return values;
    }

   private:
    CommonLang::HashMap<T*, T*> map;
  };

  // The same for cells (row-major indexes).
  class DirtyCells {
   public:
    void AddDirty(int32_t cell) {
      if (!map.ContainsKey(cell)) map.Put(cell, cell);
    }
    void Clear() { map.Clear(); }
    int32_t Count() const { return map.Count(); }
    std::vector<int32_t> Values() const {
      std::vector<int32_t> values;
      values.reserve(static_cast<size_t>(map.Count()));
      for (int32_t v : map.Values()) values.push_back(v);
      return values;
    }

   private:
    CommonLang::HashMap<int32_t, int32_t> map;
  };

  // The most memory the cell and search arrays of one finder may take;
  // a larger map is refused by Create.
  static constexpr int64_t kMaxSearchBytes = int64_t{1} << 30;
  // Returns the bytes the cell and search arrays (and the coarse blocks)
  // of an `xcount` × `ycount` map take at most.
  static int64_t SearchBytes(int32_t xcount, int32_t ycount, int32_t space_size);

  // Builds the finder on `map_data` (which it then owns): 8-neighbour when
  // `inclined`, with a coarse search of `space_size` cells per block when
  // space_size >= 1. Throws Exception "Terrain Size must in (0~65535" when
  // the map is wider or higher than 65535 world units or has a negative
  // size, ArgumentNullException for a null map, and ArgumentException
  // when the map has more cells than the arrays can hold or than
  // kMaxSearchBytes allows.
  static CommonLang::Ref<AstarManhattan> Create(CommonLang::Ref<IManhattanMap> map_data,
                                                bool inclined, int32_t space_size);
  // Use Create (the coarse search is built after construction).
  AstarManhattan(PassKey, CommonLang::Ref<IManhattanMap> map_data, bool inclined,
                 int32_t space_size);
  ~AstarManhattan() override;

  // ---- Properties ----

  IManhattanMap* MMap() const { return manhattan_map.get(); }
  MTerrain* TerrainMap() const { return terrain_map.get(); }
  const CommonLang::Ref<MSpaceAStar>& SpaceAstar() const { return space_div; }
  bool IsInclined() const { return is_inclined; }
  int32_t XCount() const { return xcount; }
  int32_t YCount() const { return ycount; }
  float CellW() const { return cellw; }
  float CellH() const { return cellh; }
  // The cell diagonal in world units.
  float CellSqrt() const { return cell_sqrt; }
  float SpaceSqrt() const { return space_sqrt; }
  float TotalWidth() const { return totalw; }
  float TotalHeight() const { return totalh; }
  int32_t AreaCount() const { return area_count; }
  int32_t SpaceDivSize() const { return div_size; }
  int32_t SpaceOptimizePathLimitDistance() const { return space_optmize_limit_distance; }
  // Ignores values below 2.
  void SpaceOptimizePathLimitDistance(int32_t value);
  int32_t SpaceDivEnableDistance() const { return space_div_enable_distance; }
  // Ignores values below 2.
  void SpaceDivEnableDistance(int32_t value);
  // The cells whose blocked state changed since the last BeginFindPath.
  DirtyCells& DirtySet() { return dirty_nodes; }
  // Returns the number of open-at-build cells (nodes), 0 once disposed.
  int32_t TotalNodeCount() const { return terrain_map != nullptr ? nodes_count : 0; }
  // Returns the bytes the finder's cell and search arrays hold now.
  int64_t ArrayBytes() const;
  // Returns the number of node objects made so far.
  int32_t MadeNodeCount() const { return made_nodes; }

  // ---- Search ----

  // Finds a path from (sx, sy) to (dx, dy); `ret` becomes the first point
  // to walk to (the start itself is not included) or null.
  virtual FindPathResult findPath(float sx, float sy, float dx, float dy,
                                  CommonLang::Ref<MWayPoint>& ret, bool optimize);
  // Returns the chain exact start, start centre, ..., end centre, exact end
  // (8-neighbour; 4-neighbour moves the first and last points instead),
  // simplified when `optimize`; null when there is no path.
  virtual CommonLang::Ref<MWayPoint> findPathInternal(float sx, float sy, float dx, float dy,
                                                      MMapNode& snode, MMapNode& dnode,
                                                      bool optimize);
  // Returns the simplified chain of cell centres from `snode` to `dnode`,
  // null when there is no path.
  CommonLang::Ref<MWayPoint> findPathInternal(MMapNode& snode, MMapNode& dnode);
  // Removes redundant points of the chain from `root` (nothing for null).
  virtual void optimizePathInner(MWayPoint* root);

  // Applies pending terrain changes: relinks dirty nodes and their
  // neighbours, renumbers the areas, updates the coarse search.
  void BeginFindPath();
  // Renumbers the areas: 1, 2, ... by first cell in row order, wrapping
  // from 255 to 0.
  void ResetArea();

  // Return the node, null outside the map or for a cell without node.
  MMapNode* GetMapNode(int32_t bx, int32_t by) const;
  MMapNode* GetMapNodeByPos(float x, float y) const;
  void PosToBlock(float x, float y, int32_t& bx, int32_t& by) const;
  bool InRangeByBlock(int32_t bx, int32_t by) const;
  // Returns the coarse node of block (cx, cy), null without coarse search.
  MapNode* GetSpaceMapNode(int32_t cx, int32_t cy) const;

  // Returns a new MWayPoint on `node` (an MMapNode of this finder).
  CommonLang::Ref<WayPoint> GenWayPoint(MapNode& node);

  // ---- Shape walks (any map; ranges clamped to the map) ----

  static void ForEachTerrainPoint(const IManhattanMap& tmap, float sx, float sy,
                                  const ForEachTerrainAction& cb);
  static bool ForEachTerrainPoint(const IManhattanMap& tmap, float sx, float sy,
                                  const ForEachTerrainPredicate& cb);
  // Columns trunc(sx / CellW) .. trunc((sx + w) / CellW), rows likewise;
  // columns outer.
  static void ForEachTerrainRect(const IManhattanMap& tmap, float sx, float sy, float w, float h,
                                 const ForEachTerrainAction& cb);
  static bool ForEachTerrainRect(const IManhattanMap& tmap, float sx, float sy, float w, float h,
                                 const ForEachTerrainPredicate& cb);
  static void ForEachTerrainRound(const IManhattanMap& tmap, float sx, float sy, float r,
                                  const ForEachTerrainAction& cb);
  static bool ForEachTerrainRound(const IManhattanMap& tmap, float sx, float sy, float r,
                                  const ForEachTerrainPredicate& cb);
  static void ForEachTerrainEllipse(const IManhattanMap& tmap, float sx, float sy, float w, float h,
                                    const ForEachTerrainAction& cb);
  static bool ForEachTerrainEllipse(const IManhattanMap& tmap, float sx, float sy, float w, float h,
                                    const ForEachTerrainPredicate& cb);
  // Rows outer.
  static void ForEachTerrainLine(const IManhattanMap& tmap, float x0, float y0, float x1, float y1,
                                 const ForEachTerrainAction& cb);
  static bool ForEachTerrainLine(const IManhattanMap& tmap, float x0, float y0, float x1, float y1,
                                 const ForEachTerrainPredicate& cb);
  // Rows outer.
  static void ForEachTerrainStripWidth(const IManhattanMap& tmap, float x0, float y0, float x1,
                                       float y1, float line_r, const ForEachTerrainAction& cb);
  static bool ForEachTerrainStripWidth(const IManhattanMap& tmap, float x0, float y0, float x1,
                                       float y1, float line_r, const ForEachTerrainPredicate& cb);
  // Clamps the bounds to 0 .. XCount - 1 and 0 .. YCount - 1.
  static void NormalizeTerrainRegionByBlock(const IManhattanMap& tmap, int32_t& min_x,
                                            int32_t& min_y, int32_t& max_x, int32_t& max_y);

  // ---- Fills ----

  // Writes `value` into cell [bx, by]; returns true iff the cell's blocked
  // state changed (the node is then dirty). False outside the map, for an
  // unchanged value and for a cell without node. Does not call
  // BeginFindPath.
  bool TryFillTerrain(int32_t bx, int32_t by, int32_t value);
  void FillTerrain(float sx, float sy, int32_t value);
  void FillTerrain(float sx, float sy, float w, float h, int32_t value);
  // Each cell takes matrix[bx, by]. Throws ArgumentException when the
  // matrix does not cover the map.
  void FillTerrain(float sx, float sy, float w, float h,
                   const CommonLang::MdArray<int32_t, 2>& matrix);
  void FillTerrainByBlock(int32_t bx, int32_t by, int32_t value);
  // Columns max(bx, 0) .. min(bx + bw, XCount) - 1, rows likewise.
  void FillTerrainByBlock(int32_t bx, int32_t by, int32_t bw, int32_t bh, int32_t value);
  // Throws ArgumentException when the matrix does not cover the map.
  void FillTerrainByBlock(int32_t bx, int32_t by, int32_t bw, int32_t bh,
                          const CommonLang::MdArray<int32_t, 2>& matrix);

  // ---- Blocking tests ----

  // Returns true iff the cell blocks (outside the map counts).
  bool TouchMapBlock(int32_t bx, int32_t by) const;
  bool TouchMapRect(float x0, float y0, float x1, float y1) const;
  bool TouchMapLine(float x0, float y0, float x1, float y1) const;
  bool GetLineTouchPoint(float x0, float y0, float x1, float y1, float& touch_x, float& touch_y,
                         float& touch_distance) const;

  // Moves (x, y) by dx, then by dy, each only into an open cell.
  TryMoveToMapBorderResult TryMoveToMapBorder(float& x, float& y, float dx, float dy) const;

  // ---- Free-cell searches ----

  // Draws random.Next(w) then random.Next(h), then scans the box around
  // (x, y) from that offset for an open cell.
  MMapNode* FindNearRandomMoveableNode(CommonLang::Random& random, float x, float y, float distance,
                                       bool recommend) const;
  // Returns `src` when it is all-cross, else its first all-cross neighbour
  // within the bounds (inclusive), else `src`.
  MMapNode* ToRecommend(MMapNode& src, int32_t min_x, int32_t min_y, int32_t max_x,
                        int32_t max_y) const;
  // Returns the open cell of the block nearest its centre, ring by ring.
  MMapNode* FindNearMoveableNodeByBlock(int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                        bool recommend) const;
  // Columns max(sx, 0) .. min(sx + sw, XCount - 1) (sw + 1 columns), rows
  // likewise: all blocked (expect_block) or all open.
  bool CheckNearExpectByBlock(int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                              bool expect_block) const;
  // Columns max(sx, 0) .. min(sx + sw, XCount) - 1 (sw columns), rows
  // likewise: the number in the expected state.
  int32_t GetNearExpectCountByBlock(int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                    bool expect_block) const;

  // ---- Coarse-search hooks (defined with the coarse search) ----

  static CommonLang::Ref<MSpaceAStar> CreateSpaceAStar(AstarManhattan& owner, int32_t div_size);
  static void SpaceBeginFindPath(MSpaceAStar& space);
  static void DisposeSpace(MSpaceAStar& space);
  static void SpaceNodeValueReset(MSpaceAStar& space, int32_t bx, int32_t by);
  // Runs the long-distance search when the two cells' blocks qualify;
  // returns false when it is not taken.
  bool TryFindPathBySpace(float sx, float sy, float dx, float dy, MMapNode& snode, MMapNode& dnode,
                          bool optimize, FindPathResult& result, CommonLang::Ref<MWayPoint>& ret);

 protected:
  // The node matrix, the coarse search, the dirty set and the map.
  void Disposing() override;

 private:
  // Bits of cell_bits.
  enum : uint8_t {
    kHasNode = 1 << 0,       // open when the finder was built
    kBlocked = 1 << 1,       // blocks now
    kAllCross = 1 << 2,      // as linked at the last reset
    kResetBlocked = 1 << 3,  // blocked at the last reset (no links, no complexity)
    kMeshT = 1 << 4,         // 4-neighbours that blocked at the last reset
    kMeshL = 1 << 5,
    kMeshR = 1 << 6,
    kMeshB = 1 << 7,
    kMeshAll = kMeshT | kMeshL | kMeshR | kMeshB,
  };
  // The search state of one cell, valid iff mark is this search's.
  struct SearchCell {
    float g;
    int32_t father;
    uint32_t mark;  // search number << 2 | 1 open, 2 closed
  };
  struct OpenEntry {
    float f;
    uint32_t seq;
    int32_t cell;
  };

  int32_t IndexOf(int32_t bx, int32_t by) const { return by * xcount + bx; }
  int32_t CellX(int32_t i) const { return i % xcount; }
  int32_t CellY(int32_t i) const { return i / xcount; }
  bool HasNode(int32_t i) const { return (cell_bits[static_cast<size_t>(i)] & kHasNode) != 0; }
  bool CellBlocked(int32_t i) const { return (cell_bits[static_cast<size_t>(i)] & kBlocked) != 0; }
  // Outside the map, without node or blocked.
  bool BlocksAt(int32_t bx, int32_t by) const;
  float CellComplexity(int32_t i) const;
  float CentreX(int32_t bx) const { return cellw * static_cast<float>(bx) + cellw * 0.5f; }
  float CentreY(int32_t by) const { return cellh * static_cast<float>(by) + cellh * 0.5f; }
  // Lays the mesh of cell `i` as its last reset left it; false without one.
  bool MeshOf(int32_t i, MMapNode::BlockMesh& mesh) const;
  // The node of cell `i`, made on first use. REQUIRES: HasNode(i).
  MMapNode* NodeOf(int32_t i) const;
  // The node of [bx, by] inside the map, made on first use; null for a cell
  // without node. REQUIRES: [bx, by] inside the map.
  MMapNode* NodeAt(int32_t bx, int32_t by) const;
  // The made node of cell `i`, or null.
  MMapNode* MadeNode(int32_t i) const;
  // Relinks cell `i` to its open neighbours, rebuilds its mesh edges and
  // complexity.
  void resetNextNodes(int32_t i);
  // The best-first search from cell `src` to `dst`; the first point of
  // the chain, a single point for no path. Sets `last` to its last point.
  CommonLang::Ref<MWayPoint> SearchCells(int32_t src, int32_t dst, MWayPoint*& last);
  CommonLang::Ref<MWayPoint> findPathCells(float sx, float sy, float dx, float dy, int32_t s,
                                           int32_t d, bool optimize);
  CommonLang::Ref<MWayPoint> findPathCells(int32_t s, int32_t d);
  bool TryFindPathBySpaceCells(float sx, float sy, float dx, float dy, int32_t s, int32_t d,
                               bool optimize, FindPathResult& result,
                               CommonLang::Ref<MWayPoint>& ret);
  // Returns the straight distance in cells from cell `cell` at [bx, by] to
  // [tx, ty] plus the cell's complexity.
  float ToGoal(int32_t cell, int32_t bx, int32_t by, int32_t tx, int32_t ty) const;
  // Opens `cell` with costs `g` and `h`, reached from `father`.
  void Open(int32_t cell, float g, float h, int32_t father);
  int32_t ToBlockX(float x) const;
  int32_t ToBlockY(float y) const;
  // Matrix forms of the fills check the matrix covers the map first.
  void CheckCoversMap(const CommonLang::MdArray<int32_t, 2>& matrix) const;

  friend class AstarManhattanMMapNode;
  friend class MTerrain;

  CommonLang::Ref<MTerrain> terrain_map;
  CommonLang::Ref<IManhattanMap> manhattan_map;
  CommonLang::Ref<MSpaceAStar> space_div;
  float space_sqrt = 0;
  float cellw = 0;
  float cellh = 0;
  float cell_sqrt = 0;
  float totalw = 0;
  float totalh = 0;
  int32_t area_count = 0;
  int32_t div_size = 0;
  int32_t space_optmize_limit_distance = 4;
  int32_t space_div_enable_distance = 4;
  DirtyCells dirty_nodes;
  bool is_inclined = false;
  int32_t xcount = 0;
  int32_t ycount = 0;
  int32_t nodes_count = 0;

  // Per cell, row-major [by * xcount + bx].
  std::vector<uint8_t> cell_bits;
  std::vector<uint8_t> cell_links;  // bit k: near_table_inclined[k] is linked
  std::vector<uint8_t> cell_area;
  std::vector<int32_t> cell_value;
  // near_table_inclined as steps between cell indexes.
  std::array<int32_t, near_table_inclined.size()> near_offsets{};
  // Made nodes, in pages of kNodePage cells made on first use.
  static constexpr int32_t kNodePage = 1024;
  mutable std::vector<std::unique_ptr<CommonLang::Ref<MMapNode>[]>> node_pages;
  mutable int32_t made_nodes = 0;
  // Search state, sized at the first search and kept.
  std::vector<SearchCell> search;
  std::vector<OpenEntry> open_heap;
  uint32_t search_number = 0;
  uint32_t open_seq = 0;
  // Scratch of ResetArea, kept between calls.
  std::vector<uint8_t> area_pending;
  std::vector<int32_t> area_stack;
};

// The node matrix as a graph: the finder's nodes, one per cell that was
// open when the finder was built.
class AstarManhattan::MTerrain final : public ITerrain<MMapNode> {
 public:
  MTerrain(AstarManhattan& manhattan, CommonLang::Ref<IManhattanMap> map_data, bool inclined);

  IManhattanMap* MapData() const { return map_data.get(); }
  AstarManhattan& Manhattan() const { return manhattan; }
  bool IsInclined() const { return is_inclined; }
  int32_t XCount() const { return xcount; }
  int32_t YCount() const { return ycount; }

  // Disposes the made nodes and the map.
  void Dispose() override;
  int32_t TotalNodeCount() override { return manhattan.nodes_count; }
  // Visits the nodes row by row (rows outer), skipping cells without
  // node; every node is made on the way.
  void ForEachNodes(const std::function<void(MMapNode&)>& action) override;

  // Returns the node of [bx, by]; null outside the map, for a cell without
  // node and once disposed.
  MMapNode* getMapNode(int32_t bx, int32_t by) const;
  // Returns true iff [bx, by] is outside the map, has no node or its node
  // is blocked.
  bool touchMapBlock(int32_t bx, int32_t by) const;

 private:
  CommonLang::Ref<IManhattanMap> map_data;
  AstarManhattan& manhattan;
  bool is_inclined;
  int32_t xcount;
  int32_t ycount;
};

// A way point on a cell: the cell centre unless moved with SetPos. Points
// made by a search stand on their cell only; a point made on a node holds
// that node.
class AstarManhattan::MWayPoint final : public WayPoint {
 public:
  // Places the point on the centre of `node`.
  explicit MWayPoint(CommonLang::Ref<MMapNode> node);
  // Places the point on the centre of cell [bx, by] of `finder`.
  MWayPoint(const AstarManhattan& finder, int32_t bx, int32_t by);

  float PosX() const { return _px; }
  float PosY() const { return _py; }
  // The position is exactly the node's cell centre.
  bool IsCenter() const { return _center; }
  int32_t BX() const { return mBX; }
  void BX(int32_t value) { mBX = value; }
  int32_t BY() const { return mBY; }
  void BY(int32_t value) { mBY = value; }
  // The node of the point's cell (made on demand); null once the point or
  // its finder is disposed.
  MMapNode* Node() const;

  // Moves the point; it stays a centre point iff (x, y) equals the node's
  // centre exactly.
  void SetPos(float x, float y);
  // Returns the next point, null at the end (or when it is not of this
  // kind).
  MWayPoint* Next() const;
  // Returns the last point of the chain.
  MWayPoint* Tail();
  // Returns a copy of the chain from this point: same cells and positions,
  // each copy a centre point by construction.
  CommonLang::Ref<WayPoint> Clone() override;
  CommonLang::Ref<MWayPoint> CloneChain();
  // Returns the summed length of the segments from this point to the end.
  float GetTotalDistance();
  // Drops the node, the finder and both links.
  void Dispose() override;

  // Walks this point and the ones after it, each once.
  class Iterator {
   public:
    Iterator(MWayPoint* p, int32_t left) : mP(p), mLeft(left) {}
    MWayPoint& operator*() const { return *mP; }
    Iterator& operator++() {
      mP = --mLeft > 0 ? mP->Next() : nullptr;
      if (mP == nullptr) mLeft = 0;
      return *this;
    }
    bool operator==(const Iterator& o) const { return mP == o.mP; }

   private:
    MWayPoint* mP;
    int32_t mLeft;
  };
  Iterator begin() { return Iterator(this, count()); }
  Iterator end() { return Iterator(nullptr, 0); }

 // A copy of `other`'s cell and position alone (no links); a centre
  // point whatever the position.
  struct CopyOf {
    const MWayPoint& other;
  };
  explicit MWayPoint(CopyOf copy);

 private:
  std::weak_ptr<const CommonLang::Object> mFinder;
  float _px;
  float _py;
  float _cx;  // the cell centre
  float _cy;
  bool _center = true;
  bool _disposed = false;
  int32_t mBX;
  int32_t mBY;
};

// ---- MMapNode, read from its finder ----

inline uint8_t AstarManhattanMMapNode::AreaValue() const {
  return owner != nullptr ? owner->cell_area[static_cast<size_t>(index)] : kept.area;
}
inline bool AstarManhattanMMapNode::Blocked() const {
  const uint8_t bits = owner != nullptr ? owner->cell_bits[static_cast<size_t>(index)] : kept.bits;
  return (bits & AstarManhattan::kBlocked) != 0;
}
inline bool AstarManhattanMMapNode::IsAllCross() const {
  const uint8_t bits = owner != nullptr ? owner->cell_bits[static_cast<size_t>(index)] : kept.bits;
  return (bits & AstarManhattan::kAllCross) != 0;
}
inline int32_t AstarManhattanMMapNode::Value() const {
  return owner != nullptr ? owner->cell_value[static_cast<size_t>(index)] : kept.value;
}
inline float AstarManhattanMMapNode::Complexity() const {
  return owner != nullptr ? owner->CellComplexity(index) : kept.complexity;
}

}  // namespace CommonAI::Zone::Helper
