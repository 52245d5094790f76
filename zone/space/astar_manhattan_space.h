#pragma once

// AstarManhattan::MSpaceAStar: the coarse search of the grid path finder.
// The cell matrix is cut into square blocks; each block keeps one anchor
// cell and cached fine paths to the anchors of its neighbour blocks. A long
// search first walks the block graph, then joins two short fine searches
// with clones of the cached paths.
//
// Determinism: blocks are built and visited cx outer, cy inner; links in
// the order of the fine finder's near table; pending blocks in the order
// they became dirty. All costs are single-precision float.
//
// Ownership: the fine finder owns the coarse search; the search owns its
// block map, the map its blocks. A block owns its own way point (which
// holds the block back) and its cached paths; the block map breaks those
// loops when it is disposed or destroyed. A coarse chain is made of the
// blocks' own way points and stays valid only until the next coarse
// search. Anchors are plain pointers into the fine finder's node matrix.
//
// The fine finder's long searches walk the block graph with FindBlockChain:
// RTSAstar's rules on flat arrays indexed by block, leaving the blocks' own
// way points linked as RTSAstar::findPath would.
//
// Threading: none; one search at a time.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "zone/space/astar_manhattan.h"
#include "zone/space/i_terrain.h"
#include "zone/space/rts_astar.h"
#include "zone/space/space_division.h"
#include "zone/space/way_point.h"

namespace CommonAI::Zone::Helper {

// The coarse search's pieces live here, known by their nested names
// (AstarManhattan::MSpaceAStar::MSpaceNode and so on): the search's base
// needs its node complete before the search class is.
namespace AstarManhattanSpace {

class MSpaceMap;
class MSpaceWayPoint;

// One block of cells.
class MSpaceNode final : public MapNode {
 public:
  struct NextInfo {
    float distance = 0;                               // world length of the path
    CommonLang::Ref<AstarManhattan::MWayPoint> path;  // this anchor .. the neighbour's anchor
  };

  MSpaceNode(MSpaceMap& map, SpaceDivision::SpaceCellNode& space_node);
  ~MSpaceNode() override;

  MSpaceMap& Map() const { return *map; }
  // The block's place in its map (cx outer, cy inner).
  int32_t Index() const { return index; }
  SpaceDivision::SpaceCellNode* SpaceNode() const { return space_node; }
  int32_t CX() const { return space_node->BX(); }
  int32_t CY() const { return space_node->BY(); }
  // This block's way point, shared by every coarse search.
  const CommonLang::Ref<MSpaceWayPoint>& WayPoint() const { return way_point; }
  // The anchor cell, null when the block has no usable cell.
  AstarManhattan::MMapNode* AnchorNode() const { return center_anchor; }
  bool NoBlocks() const { return no_blocks; }
  bool NoCross() const { return no_cross; }
  float Complexity() const { return complexity; }
  // The linked neighbour blocks, in link order.
  std::vector<MSpaceNode*> NextsSpaceNode() const;
  int32_t NextLinkCount() const { return static_cast<int32_t>(next_links.size()); }

  // Returns the cached link toward `next`, null when there is none.
  const NextInfo* FindNextLink(const MapNode& next) const;
  // Returns the first point of the cached path toward `next`, or null.
  CommonLang::Ref<AstarManhattan::MWayPoint> GetNextLink(const MapNode& next) const;

  // Clears the links and releases the way point.
  void Dispose() override;
  std::span<MapNode* const> Nexts() override { return nexts; }
  // Returns true iff this block has a link toward `other`.
  bool TestCross(MapNode& other) override;
  // Returns the link distance toward `target` (else the straight world
  // distance between the two anchors) plus this block's complexity.
  float GetG(MapNode& target) override;
  // Returns 0 for the block itself or without a link toward `father`;
  // else the link distance plus the father's complexity.
  float GetH(MapNode& father) override;

 private:
  friend class AstarManhattan::MSpaceAStar;
  friend class MSpaceMap;

  struct Link {
    MSpaceNode* key;
    NextInfo info;
  };

  MSpaceMap* map;
  SpaceDivision::SpaceCellNode* space_node;
  int32_t index = 0;
  std::vector<Link> next_links;  // insertion order
  CommonLang::Ref<MSpaceWayPoint> way_point;
  AstarManhattan::MMapNode* center_anchor = nullptr;
  std::vector<MapNode*> nexts;  // the keys of next_links
  bool no_blocks = false;
  bool no_cross = false;
  float complexity = 0;
};

// The block graph: a grid of div × div cells laid over the cell matrix.
class MSpaceMap final : public ITerrain<MSpaceNode> {
 public:
  // Lays the grid and makes one block per grid cell (cx outer, cy inner);
  // anchors and links are left to the search. Throws
  // ArgumentOutOfRangeException when the grid would be too large.
  MSpaceMap(AstarManhattan& manhattan, int32_t div);
  MSpaceMap(const MSpaceMap&) = delete;
  MSpaceMap& operator=(const MSpaceMap&) = delete;
  // Breaks the blocks' loops with their way points.
  ~MSpaceMap() override;

  AstarManhattan& Manhattan() const { return *manhattan; }
  SpaceDivision& Space() const { return *space; }
  float SpaceFullCellW() const { return space_full_cell_w; }
  float SpaceFullCellH() const { return space_full_cell_h; }
  int32_t XCount() const { return xcount; }
  int32_t YCount() const { return ycount; }

  // Returns block (cx, cy), null outside the grid or once disposed.
  MSpaceNode* getSpaceNode(int32_t cx, int32_t cy) const;
  // Returns the block of Index() `index`.
  // REQUIRES: 0 <= index < TotalNodeCount().
  MSpaceNode* NodeAt(int32_t index) const { return nodes_matrix[static_cast<size_t>(index)].get(); }

  // Disposes every block and the grid.
  void Dispose() override;
  int32_t TotalNodeCount() override { return nodes_count; }
  // Visits the blocks cx outer, cy inner.
  void ForEachNodes(const std::function<void(MSpaceNode&)>& action) override;

 private:
  AstarManhattan* manhattan;
  std::unique_ptr<SpaceDivision> space;
  float space_full_cell_w = 0;
  float space_full_cell_h = 0;
  int32_t nodes_count = 0;
  int32_t xcount = 0;
  int32_t ycount = 0;
  std::vector<CommonLang::Ref<MSpaceNode>> nodes_matrix;  // [cx * ycount + cy]
};

// A point of a coarse chain: always some block's own way point.
class MSpaceWayPoint final : public Helper::WayPoint {
 public:
  explicit MSpaceWayPoint(CommonLang::Ref<MSpaceNode> node);

  MSpaceNode* SpaceNode() const { return static_cast<MSpaceNode*>(node().get()); }
  // Returns the next point, null at the end.
  MSpaceWayPoint* Next() const;
  // Returns the last point of the chain.
  MSpaceWayPoint* Tail();
  // Returns new way points on the same blocks (not the blocks' own ones).
  CommonLang::Ref<Helper::WayPoint> Clone() override;
  // Returns a fresh fine chain along the cached paths from this point's
  // block to the last block of the chain: each path cloned, joined end to
  // start. Null when this point has no next; the chain stops at the first
  // pair without cached link. The cached paths are never changed.
  CommonLang::Ref<AstarManhattan::MWayPoint> ToLinkWayPoint();
};

}  // namespace AstarManhattanSpace

class AstarManhattan::MSpaceAStar final : public RTSAstar<AstarManhattanSpace::MSpaceNode> {
 public:
  using MSpaceNode = AstarManhattanSpace::MSpaceNode;
  using MSpaceMap = AstarManhattanSpace::MSpaceMap;
  using MSpaceWayPoint = AstarManhattanSpace::MSpaceWayPoint;

  // Builds the blocks of `astar` with `div_size` cells per side, their
  // anchors and links; the fine finder tells it of blocked-state changes.
  // REQUIRES: div_size >= 1; `astar` outlives this search or disposes it.
  MSpaceAStar(AstarManhattan& astar, int32_t div_size);

  MSpaceMap& SpaceMap() const { return *smap; }
  int32_t DivSize() const { return div_size; }
  AstarManhattan& Manhattan() const { return *manhattan; }
  int32_t DirtyCount() const { return dirty_space_nodes.Count(); }

  // Returns block (cx, cy), null outside.
  MSpaceNode* getSpaceNode(int32_t cx, int32_t cy) const;
  // Returns the block of cell (bx, by), null outside.
  MSpaceNode* getSpaceNodeByBlock(int32_t bx, int32_t by) const;

  // Marks the block of `node`'s cell (of cell [bx, by]) for rebuilding.
  void onNodeValueReset(AstarManhattan::MMapNode& node);
  void onNodeValueReset(int32_t bx, int32_t by);
  // Rebuilds the dirty blocks and their neighbours: anchors first, then
  // links.
  void beginFindPath();

  // Returns `node`'s own way point with its next link cut.
  CommonLang::Ref<WayPoint> GenWayPoint(MapNode& node) override;

  // Searches the block graph from `from` to `to` as findPath does, with
  // the same costs, order and result, and the same links left between the
  // blocks' own way points. Returns the blocks from `from` to `to`, valid
  // until the next search; empty when there is no chain or `from` is
  // `to`.
  // REQUIRES: both are blocks of this search, which is not disposed.
  std::span<MSpaceNode* const> FindBlockChain(MSpaceNode& from, MSpaceNode& to);

  // Recomputes the anchor and the two all-or-nothing flags of `node`, and
  // drops its links.
  void ResetCenterAnchor(MSpaceNode& node);
  // Rebuilds the links of `node` toward its neighbour blocks.
  void ResetNext(MSpaceNode& node);

 protected:
  // Base disposal (search nodes, then the block map and its grid), then
  // clears the dirty set.
  void Disposing() override;

 private:
  // The block's cells: columns sx .. sx + sw - 1, rows sy .. sy + sh - 1.
  struct BlockRect {
    int32_t sx, sy, sw, sh;
  };
  BlockRect RectOf(const MSpaceNode& node) const;
  // The block graph as FindBlockChain reads it, by block index, kept in
  // step with each block's anchor, complexity and links.
  static constexpr size_t kMaxLinks = 8;
  struct FlatBlock {
    float complexity;
    int32_t anchor_x;  // -1 without anchor
    int32_t anchor_y;
    int32_t links;
  };
  struct FlatLink {
    int32_t to;
    float distance;
  };
  void SyncFlat(const MSpaceNode& node);
  // The link of `block` toward `to`, or null.
  const FlatLink* FlatLinkOf(int32_t block, int32_t to) const;
  // Opens `block` from `father` toward `to`.
  void OpenBlock(int32_t block, int32_t father, int32_t to);

  // The state of FindBlockChain, by block index; valid iff its mark is the
  // current search's.
  struct BlockSearch {
    float g;
    int32_t father;
    uint32_t mark;
  };
  struct BlockEntry {
    float f;
    uint32_t seq;
    int32_t block;
  };

  CommonLang::Ref<MSpaceMap> smap;
  int32_t div_size;
  AstarManhattan* manhattan;
  DirtyNodes<MSpaceNode> dirty_space_nodes;
  std::vector<FlatBlock> flat_blocks;
  std::vector<FlatLink> flat_links;  // [block * kMaxLinks + k]
  std::vector<BlockSearch> block_search;
  std::vector<BlockEntry> block_heap;
  std::vector<MSpaceNode*> block_chain;
  uint32_t block_search_number = 0;
  uint32_t block_seq = 0;
};

}  // namespace CommonAI::Zone::Helper
