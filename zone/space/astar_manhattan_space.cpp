/*
 * Splits the cell grid into blocks, links neighbouring blocks by cached fine paths, and answers
 * long path requests by searching those blocks first. A changed cell only marks its block dirty,
 * and the marked blocks are rebuilt together by beginFindPath before their anchors and links are
 * relied on again. Each rebuild also copies the block into flat arrays, which the block search
 * reads in place of the node objects, so the two forms must change together.
 * TryFindPathBySpaceCells then turns the resulting chain of blocks into one fine path: a fine
 * search at each end and clones of cached paths between.
 */
#include "zone/space/astar_manhattan_space.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "zone/space/astar_manhattan_internal.h"

namespace CommonAI::Zone::Helper {

using CommonLang::New;
using CommonLang::Ref;
using MMapNode = AstarManhattan::MMapNode;
using MWayPoint = AstarManhattan::MWayPoint;

namespace AstarManhattanSpace {

// ---- MSpaceNode ----

MSpaceNode::MSpaceNode(MSpaceMap& owner, SpaceDivision::SpaceCellNode& cell)
    : map(&owner), space_node(&cell) {}

MSpaceNode::~MSpaceNode() = default;

std::vector<MSpaceNode*> MSpaceNode::NextsSpaceNode() const {
  std::vector<MSpaceNode*> list;
  list.reserve(next_links.size());
  for (const Link& link : next_links) list.push_back(link.key);
  return list;
}

// Matches by address, not by position. The result points into next_links, so it must not be kept
// across ResetCenterAnchor, ResetNext or Dispose, which clear that list.
const MSpaceNode::NextInfo* MSpaceNode::FindNextLink(const MapNode& next) const {
  for (const Link& link : next_links)
    if (link.key == &next) return &link.info;
  return nullptr;
}

// Hands out the cached chain itself, shared with this block. A caller that wants to link or edit
// it has to clone it first, as ToLinkWayPoint does.
Ref<MWayPoint> MSpaceNode::GetNextLink(const MapNode& next) const {
  const NextInfo* info = FindNextLink(next);
  return info != nullptr ? info->path : nullptr;
}

// Setting way_point to null lets a second call pass through without effect.
void MSpaceNode::Dispose() {
  next_links.clear();
  nexts.clear();
  if (way_point) way_point->Dispose();  // the point holds this block
  way_point = nullptr;
  center_anchor = nullptr;
}

bool MSpaceNode::TestCross(MapNode& other) {
  return FindNextLink(other) != nullptr;
}

// A cached link gives the real path length; without one the straight line between anchors stands
// in. With cells of 0.5 by 0.5 and anchors 6 columns and 8 rows apart, w is 3, h is 4 and the
// distance 5. If either anchor is missing the distance stays 0 and only the complexity counts.
// OpenBlock repeats this arithmetic on the flat arrays, so a change here belongs there too.
float MSpaceNode::GetG(MapNode& target) {
  if (const NextInfo* link = FindNextLink(target)) return link->distance + complexity;
  const auto& to = static_cast<const MSpaceNode&>(target);
  float distance = 0;
  if (center_anchor != nullptr && to.center_anchor != nullptr) {
    const AstarManhattan& m = map->Manhattan();
    const float w = m.CellW() * static_cast<float>(static_cast<int32_t>(center_anchor->BX()) -
                                                   static_cast<int32_t>(to.center_anchor->BX()));
    const float h = m.CellH() * static_cast<float>(static_cast<int32_t>(center_anchor->BY()) -
                                                   static_cast<int32_t>(to.center_anchor->BY()));
    distance = static_cast<float>(CommonLang::MathSqrt(static_cast<double>(w * w + h * h)));
  }
  return distance + complexity;
}

// Uses this block's own link back to the father, which can differ from the father's link to this
// block because each side caches its own. OpenBlock mirrors this rule as well.
float MSpaceNode::GetH(MapNode& father) {
  if (&father == this) return 0;
  const NextInfo* link = FindNextLink(father);
  if (link == nullptr) return 0;
  return link->distance + static_cast<const MSpaceNode&>(father).complexity;
}

// ---- MSpaceMap ----

MSpaceMap::MSpaceMap(AstarManhattan& owner, int32_t div) : manhattan(&owner) {
  const auto size = static_cast<float>(div);
  space = std::make_unique<SpaceDivision>(static_cast<float>(owner.XCount()),
                                          static_cast<float>(owner.YCount()), size, size);
  // Block size in world units, where SpaceCellW and SpaceCellH count cells: 8 cells of 0.5 make a
  // block 4 wide. ResetNext takes its detour limit from these two.
  space_full_cell_w = space->SpaceCellW() * owner.CellW();
  space_full_cell_h = space->SpaceCellH() * owner.CellH();
  xcount = space->SpaceXCount();
  ycount = space->SpaceYCount();
  nodes_count = xcount * ycount;
  nodes_matrix.reserve(static_cast<size_t>(nodes_count));
  for (int32_t cx = 0; cx < xcount; ++cx)
    for (int32_t cy = 0; cy < ycount; ++cy) {
      auto node = New<MSpaceNode>(*this, *space->GetSpaceCell(cx, cy));
      // The index has to equal the position in nodes_matrix, since getSpaceNode computes it as cx
      // * ycount + cy and the flat arrays are addressed by it. With ycount 5, block (2, 3) gets
      // index 13.
      node->index = static_cast<int32_t>(nodes_matrix.size());
      // The point needs a counted reference to the node, which exists only once the node has been
      // built, so the node's constructor cannot make it.
      node->way_point = New<MSpaceWayPoint>(node);
      nodes_matrix.push_back(std::move(node));
    }
}

// After Dispose the matrix is empty and this loop does nothing.
MSpaceMap::~MSpaceMap() {
  for (const auto& node : nodes_matrix) node->Dispose();
}

MSpaceNode* MSpaceMap::getSpaceNode(int32_t cx, int32_t cy) const {
  // Dispose leaves xcount and ycount as they were, so the range tests alone would still accept a
  // disposed map; the test for an empty matrix catches that case.
  if (cx < 0 || cy < 0 || cx >= xcount || cy >= ycount || nodes_matrix.empty()) return nullptr;
  return nodes_matrix[static_cast<size_t>(cx) * static_cast<size_t>(ycount) +
                      static_cast<size_t>(cy)]
      .get();
}

void MSpaceMap::Dispose() {
  // The matrix still holds a reference to each block while its loop with the way point is broken,
  // and is cleared only afterwards.
  for (const auto& node : nodes_matrix) node->Dispose();
  nodes_matrix.clear();
  nodes_count = 0;
  if (space) space->Dispose();
}

void MSpaceMap::ForEachNodes(const std::function<void(MSpaceNode&)>& action) {
  for (const auto& node : nodes_matrix) action(*node);  // stored cx outer, cy inner
}

// ---- MSpaceWayPoint ----

MSpaceWayPoint::MSpaceWayPoint(Ref<MSpaceNode> node) : Helper::WayPoint(std::move(node)) {}

// Gives null both at the end of the chain and for a next point of another type.
MSpaceWayPoint* MSpaceWayPoint::Next() const {
  return dynamic_cast<MSpaceWayPoint*>(next().get());
}

MSpaceWayPoint* MSpaceWayPoint::Tail() {
  return dynamic_cast<MSpaceWayPoint*>(tail());
}

Ref<Helper::WayPoint> MSpaceWayPoint::Clone() {
  const int32_t total = count();  // stops short of a loop
  Ref<MSpaceWayPoint> head;
  MSpaceWayPoint* last = nullptr;
  MSpaceWayPoint* p = this;
  for (int32_t i = 0; i < total && p != nullptr; ++i, p = p->Next()) {
    auto copy = New<MSpaceWayPoint>(CommonLang::RefOf(p->SpaceNode()));
    // The reference is moved away just below, so the plain pointer is kept to append the next copy
    // without walking the chain again.
    MSpaceWayPoint* raw = copy.get();
    if (last == nullptr) {
      head = std::move(copy);
    } else {
      last->LinkNext(std::move(copy));
    }
    last = raw;
  }
  return head;
}

// For a chain A, B, C the loop runs twice and joins clones of A to B and B to C. B's anchor then
// ends one piece and starts the next, so joints can hold the same position twice. A single point
// has a count of 1 and yields null.
Ref<MWayPoint> MSpaceWayPoint::ToLinkWayPoint() {
  const int32_t total = count();
  Ref<MWayPoint> head;
  MWayPoint* last = nullptr;
  MSpaceWayPoint* p = this;
  for (int32_t i = 1; i < total; ++i) {
    MSpaceWayPoint* n = p->Next();
    if (n == nullptr) break;
    const Ref<MWayPoint> link = p->SpaceNode()->GetNextLink(*n->SpaceNode());
    if (!link) break;
    Ref<MWayPoint> piece = link->CloneChain();  // the cached path itself is never linked
    // Taken before the piece is moved into the chain, so that the next piece can be attached
    // directly at the end.
    MWayPoint* pieceTail = piece->Tail();
    if (last == nullptr) {
      head = std::move(piece);
    } else {
      last->LinkNext(std::move(piece));
    }
    last = pieceTail;
    p = n;
  }
  return head;
}

}  // namespace AstarManhattanSpace

// ---- MSpaceAStar ----

AstarManhattan::MSpaceAStar::MSpaceAStar(AstarManhattan& astar, int32_t div)
    : div_size(div), manhattan(&astar) {
  smap = New<MSpaceMap>(astar, div);
  // Both arrays need their full size before the resets below, because each reset writes its block
  // into them through SyncFlat.
  flat_blocks.assign(static_cast<size_t>(smap->TotalNodeCount()), FlatBlock{0, -1, -1, 0});
  flat_links.assign(flat_blocks.size() * kMaxLinks, FlatLink{0, 0});
  // Every anchor is set before any link is made: ResetNext skips a neighbour without anchor, so a
  // single combined pass would lose the links toward blocks not yet visited.
  smap->ForEachNodes([this](MSpaceNode& node) { ResetCenterAnchor(node); });
  smap->ForEachNodes([this](MSpaceNode& node) { ResetNext(node); });
  Init(smap);
}

AstarManhattan::MSpaceAStar::MSpaceNode* AstarManhattan::MSpaceAStar::getSpaceNode(
    int32_t cx, int32_t cy) const {
  return smap ? smap->getSpaceNode(cx, cy) : nullptr;
}

AstarManhattan::MSpaceAStar::MSpaceNode* AstarManhattan::MSpaceAStar::getSpaceNodeByBlock(
    int32_t bx, int32_t by) const {
  if (!smap || IsDesposed()) return nullptr;
  int32_t cx = 0;
  int32_t cy = 0;
  smap->Space().ToSpaceBlock(static_cast<float>(bx), static_cast<float>(by), cx, cy);
  return smap->getSpaceNode(cx, cy);
}

void AstarManhattan::MSpaceAStar::onNodeValueReset(MMapNode& node) {
  onNodeValueReset(node.BX(), node.BY());
}

// Only records the block. Its anchor, links and flat copy stay as they were until beginFindPath
// runs.
void AstarManhattan::MSpaceAStar::onNodeValueReset(int32_t bx, int32_t by) {
  dirty_space_nodes.AddDirty(getSpaceNodeByBlock(bx, by));
}

AstarManhattan::MSpaceAStar::BlockRect AstarManhattan::MSpaceAStar::RectOf(
    const MSpaceNode& node) const {
  const SpaceDivision& grid = smap->Space();
  // For blocks of 8 by 8 cells, block (2, 1) covers columns 16 to 23 and rows 8 to 15.
  return {CommonLang::TruncToS32(grid.SpaceCellW() * static_cast<float>(node.CX())),
          CommonLang::TruncToS32(grid.SpaceCellH() * static_cast<float>(node.CY())),
          CommonLang::TruncToS32(grid.SpaceCellW()), CommonLang::TruncToS32(grid.SpaceCellH())};
}

void AstarManhattan::MSpaceAStar::ResetCenterAnchor(MSpaceNode& node) {
  const AstarManhattan& m = *manhattan;
  const BlockRect r = RectOf(node);
  // Both all-or-nothing tests reach one column and one row into the next
  // blocks; the anchor and the count keep to the block itself.
  node.no_cross = m.CheckNearExpectByBlock(r.sx, r.sy, r.sw, r.sh, true);
  // A fully blocked block gets no anchor, and ResetNext makes no link from or to a block without
  // one, so the search cannot pass through it.
  if (node.no_cross) {
    node.center_anchor = nullptr;
    node.no_blocks = false;
    node.complexity = 0;
  } else {
    // The anchor can be null here too: a free cell just past the block's edge makes no_cross false
    // although the block itself has none.
    node.center_anchor = m.FindNearMoveableNodeByBlock(r.sx, r.sy, r.sw, r.sh, true);
    node.no_blocks = m.CheckNearExpectByBlock(r.sx, r.sy, r.sw, r.sh, false);
    // The cost grows with the number of blocked cells, which steers the search toward open blocks.
    // With CellSqrt at 1.5 and 4 such cells it is 6.
    node.complexity = m.CellSqrt() *
                      static_cast<float>(m.GetNearExpectCountByBlock(r.sx, r.sy, r.sw, r.sh, true));
  }
  // The old links start from the previous anchor, so they are dropped until ResetNext makes new
  // ones.
  node.next_links.clear();
  node.nexts.clear();
  SyncFlat(node);
}

// Fills this block's side only; the neighbour's link back is made when ResetNext runs on the
// neighbour. The order of the near table becomes the link order, which FindBlockChain depends on
// when it opens blocks.
void AstarManhattan::MSpaceAStar::ResetNext(MSpaceNode& node) {
  AstarManhattan& m = *manhattan;
  node.next_links.clear();
  if (MMapNode* from = node.center_anchor) {
    const float limit = smap->SpaceFullCellW() + smap->SpaceFullCellH();
    for (const NearOffset& off : GetNearTables(m.IsInclined())) {
      MSpaceNode* other = getSpaceNode(node.CX() + off.dx, node.CY() + off.dy);
      if (other == nullptr || other->center_anchor == nullptr) continue;
      MMapNode* to = other->center_anchor;
      // Anchors in different areas are never linked, and no fine search is spent on them.
      if (to->AreaValue() != from->AreaValue()) continue;
      Ref<MWayPoint> path;
      float distance = 0;
      // When both blocks are free of blocked cells the line test is skipped. A straight link is
      // two points and is not held to the limit, which applies only to the searched detours below.
      if ((node.no_blocks && other->no_blocks) ||
          !m.TouchMapLine(from->PosX(), from->PosY(), to->PosX(), to->PosY())) {
        path = New<MWayPoint>(CommonLang::RefOf(from));
        path->LinkNext(New<MWayPoint>(CommonLang::RefOf(to)));
        distance = path->GetTotalDistance();
      } else {
        path = m.findPathInternal(*from, *to);
        if (!path) continue;
        distance = path->GetTotalDistance();
        if (distance > limit)
          continue;  // detours longer than a block's width plus height are not cached
      }
      node.next_links.push_back({other, {distance, std::move(path)}});
    }
  }
  node.nexts.clear();
  node.nexts.reserve(node.next_links.size());
  for (const auto& link : node.next_links) node.nexts.push_back(link.key);
  SyncFlat(node);
}

// Neighbours are rebuilt as well because their cached paths end at the dirty block's anchor, which
// may move or vanish.
void AstarManhattan::MSpaceAStar::beginFindPath() {
  if (dirty_space_nodes.Count() == 0) return;
  const auto table = GetNearTables(manhattan->IsInclined());
  for (MSpaceNode* node : dirty_space_nodes.Values())
    for (const NearOffset& off : table)
      dirty_space_nodes.AddDirty(getSpaceNode(node->CX() + off.dx, node->CY() + off.dy));
  const std::vector<MSpaceNode*> nodes = dirty_space_nodes.Values();
  // All anchors come before all links: ResetNext reads the anchors and no_blocks flags of its
  // neighbours, and ResetCenterAnchor would wipe links made earlier.
  for (MSpaceNode* node : nodes) ResetCenterAnchor(*node);
  for (MSpaceNode* node : nodes) ResetNext(*node);
  dirty_space_nodes.Clear();
}

Ref<WayPoint> AstarManhattan::MSpaceAStar::GenWayPoint(MapNode& node) {
  const Ref<MSpaceWayPoint>& point = static_cast<MSpaceNode&>(node).way_point;
  // The point is reused by every search, so a link left from an earlier chain would otherwise drag
  // old blocks into the new one.
  point->LinkNext(nullptr);
  return point;
}

void AstarManhattan::MSpaceAStar::SyncFlat(const MSpaceNode& node) {
  FlatBlock& f = flat_blocks[static_cast<size_t>(node.index)];
  f.complexity = node.complexity;
  f.anchor_x = node.center_anchor != nullptr ? node.center_anchor->BX() : -1;
  f.anchor_y = node.center_anchor != nullptr ? node.center_anchor->BY() : -1;
  f.links = static_cast<int32_t>(node.next_links.size());
  // Each block owns kMaxLinks slots: block 5 has slots 40 to 47. A block must never hold more
  // links than that, or the copy would run into the next block's slots. Slots past f.links may
  // keep old values and must not be read.
  FlatLink* links = &flat_links[static_cast<size_t>(node.index) * kMaxLinks];
  for (size_t k = 0; k < node.next_links.size(); ++k)
    links[k] = {node.next_links[k].key->index, node.next_links[k].info.distance};
}

const AstarManhattan::MSpaceAStar::FlatLink* AstarManhattan::MSpaceAStar::FlatLinkOf(
    int32_t block, int32_t to) const {
  const FlatLink* links = &flat_links[static_cast<size_t>(block) * kMaxLinks];
  const int32_t count = flat_blocks[static_cast<size_t>(block)].links;
  for (int32_t k = 0; k < count; ++k)
    if (links[k].to == to) return &links[k];
  return nullptr;
}

// Adds a block to the heap, with its costs and father. Say the father has g 10 and complexity 1,
// and the block has complexity 2, lies a straight 5 from the goal and has a link of 4 back to the
// father: g is 10 + 5 + 2 = 17, h is 4 + 1 = 5, and 22 goes on the heap.
void AstarManhattan::MSpaceAStar::OpenBlock(int32_t block, int32_t father, int32_t to) {
  // The costs of MSpaceNode::GetG toward `to` and GetH from `father`, as
  // TempMapNode::setFather sums them.
  const FlatBlock& b = flat_blocks[static_cast<size_t>(block)];
  float g_step;
  if (const FlatLink* link = FlatLinkOf(block, to)) {
    g_step = link->distance + b.complexity;
  } else {
    const FlatBlock& t = flat_blocks[static_cast<size_t>(to)];
    float distance = 0;
    if (b.anchor_x >= 0 && t.anchor_x >= 0) {
      const float w = manhattan->CellW() * static_cast<float>(b.anchor_x - t.anchor_x);
      const float h = manhattan->CellH() * static_cast<float>(b.anchor_y - t.anchor_y);
      distance = static_cast<float>(CommonLang::MathSqrt(static_cast<double>(w * w + h * h)));
    }
    g_step = distance + b.complexity;
  }
  float h = 0;
  // The start block is opened as its own father and gets h 0.
  if (block != father) {
    if (const FlatLink* link = FlatLinkOf(block, father))
      h = link->distance + flat_blocks[static_cast<size_t>(father)].complexity;
  }
  BlockSearch& s = block_search[static_cast<size_t>(block)];
  const float g = block_search[static_cast<size_t>(father)].g + g_step;
  s.g = g;
  s.father = father;
  // The search number sits above the two low bits, which hold the state, so one comparison tells
  // whether an entry belongs to the current search.
  s.mark = block_search_number << 2 | AstarManhattanInternal::kOpen;
  AstarManhattanInternal::HeapPush(block_heap, BlockEntry{g + h, block_seq++, block});
}

std::span<AstarManhattanSpace::MSpaceNode* const> AstarManhattan::MSpaceAStar::FindBlockChain(
    MSpaceNode& from, MSpaceNode& to) {
  using AstarManhattanInternal::kClosed;
  block_chain.clear();
  // The way points are cut and linked in findPath's order, so the blocks
  // are left linked as it leaves them.
  Ref<WayPoint> root = GenWayPoint(from);
  // The start's way point has already been cut at this stage, even though no search follows.
  if (&from == &to) return {};
  const int32_t count = smap->TotalNodeCount();
  if (block_search.size() != static_cast<size_t>(count))
    block_search.assign(static_cast<size_t>(count), BlockSearch{0, 0, 0});
  // A new search number makes all earlier entries stale at once, without clearing the array.
  const uint32_t mark = AstarManhattanInternal::StartSearch(block_search_number, block_search);
  block_heap.clear();
  block_seq = 0;
  const int32_t src = from.index;
  const int32_t dst = to.index;
  // OpenBlock adds to the father's g, and the start is its own father, so this must be 0 before
  // the call.
  block_search[static_cast<size_t>(src)].g = 0;
  OpenBlock(src, src, dst);

  int32_t node = -1;
  for (;;) {
    // Nothing at or above the largest finite float (nor NaN) is taken.
    if (block_heap.empty() || !(block_heap.front().f < std::numeric_limits<float>::max()))
      return {};
    node = block_heap.front().block;
    AstarManhattanInternal::HeapPop(block_heap);
    block_search[static_cast<size_t>(node)].mark = mark | kClosed;
    const FlatLink* links = &flat_links[static_cast<size_t>(node) * kMaxLinks];
    // The direction decides the sequence numbers the neighbours get in the heap, so turning it
    // round could change which of several equal chains is found.
    for (int32_t k = flat_blocks[static_cast<size_t>(node)].links; k-- > 0;) {  // last to first
      // A block already open or closed in this search is skipped, so its first father stands even
      // if a cheaper way to it turns up later.
      const int32_t next = links[k].to;
      // Entered only along a link of its own back toward this block.
      if (FlatLinkOf(next, node) == nullptr ||
          (block_search[static_cast<size_t>(next)].mark & ~3u) == mark)
        continue;
      OpenBlock(next, node, dst);
    }
    // The goal ends the search when it is taken from the heap, not when it is first opened.
    if (node == dst) break;
    if (block_heap.empty()) return {};
  }

  Ref<WayPoint> tail;
  // Walks the fathers back from the goal and links the points from the end forward. For blocks 2,
  // 5, 9 the list collects 9, then 5, then the start 2, and is reversed to 2, 5, 9. The bound
  // keeps a ring of fathers from looping forever.
  for (int32_t i = 0; i < count; ++i) {
    const int32_t father = block_search[static_cast<size_t>(node)].father;
    if (node == src || father == node) {
      root->LinkNext(std::move(tail));
      block_chain.push_back(&from);
      std::reverse(block_chain.begin(), block_chain.end());
      return block_chain;
    }
    MSpaceNode* block = smap->NodeAt(node);
    Ref<WayPoint> p = GenWayPoint(*block);
    p->LinkNext(std::move(tail));
    tail = std::move(p);
    block_chain.push_back(block);
    node = father;
  }
  block_chain.clear();
  return {};  // the fathers did not lead back within the block count
}

void AstarManhattan::MSpaceAStar::Disposing() {
  RTSAstar<MSpaceNode>::Disposing();
  // The set holds plain pointers to blocks that the base disposal releases, so they are dropped
  // here. Later changes add no block, as getSpaceNodeByBlock returns null once disposed.
  dirty_space_nodes.Clear();
}

// ---- Hooks of the fine finder ----

Ref<AstarManhattan::MSpaceAStar> AstarManhattan::CreateSpaceAStar(AstarManhattan& owner,
                                                                  int32_t div_size) {
  // This and the forwarders below sit here because MSpaceAStar is a complete type only with its
  // own header included.
  return New<MSpaceAStar>(owner, div_size);
}

void AstarManhattan::SpaceBeginFindPath(MSpaceAStar& space) {
  space.beginFindPath();
}

void AstarManhattan::DisposeSpace(MSpaceAStar& space) {
  space.Dispose();
}

void AstarManhattan::SpaceNodeValueReset(MSpaceAStar& space, int32_t bx, int32_t by) {
  space.onNodeValueReset(bx, by);
}

MapNode* AstarManhattan::GetSpaceMapNode(int32_t cx, int32_t cy) const {
  return space_div ? space_div->getSpaceNode(cx, cy) : nullptr;
}

bool AstarManhattan::TryFindPathBySpace(float sx, float sy, float dx, float dy, MMapNode& snode,
                                        MMapNode& dnode, bool optimize, FindPathResult& result,
                                        Ref<MWayPoint>& ret) {
  return TryFindPathBySpaceCells(sx, sy, dx, dy, snode.index, dnode.index, optimize, result, ret);
}

// False means the block search does not apply, and result and ret are left untouched. True means
// the request is answered, which includes NoWay with a null ret.
bool AstarManhattan::TryFindPathBySpaceCells(float sx, float sy, float dx, float dy, int32_t s,
                                             int32_t d, bool optimize, FindPathResult& result,
                                             Ref<MWayPoint>& ret) {
  using MSpaceNode = MSpaceAStar::MSpaceNode;
  if (!space_div || space_div->IsDesposed()) return false;
  MSpaceAStar& space = *space_div;
  MSpaceNode* from = space.getSpaceNodeByBlock(CellX(s), CellY(s));
  MSpaceNode* to = space.getSpaceNodeByBlock(CellX(d), CellY(d));
  if (from == nullptr || to == nullptr || from == to) return false;
  if (from->AnchorNode() == nullptr || to->AnchorNode() == nullptr) return false;
  const int32_t dcx = std::abs(from->CX() - to->CX());
  const int32_t dcy = std::abs(from->CY() - to->CY());
  // Going on takes a gap of at least the enable distance on one axis: with 3, blocks 2 and 2 apart
  // return false, while 3 and 0 apart continue.
  if (dcx < space_div_enable_distance && dcy < space_div_enable_distance) return false;

  ret = nullptr;
  result = FindPathResult::NoWay;
  const std::span<MSpaceNode* const> chain = space.FindBlockChain(*from, *to);
  if (chain.empty()) return true;

  // Cut the end block off; the middle runs from the second block to the
  // second-last (the last itself when there are only two).
  const size_t n = chain.size();
  // The two blocks differ, so a chain that was found has at least two entries and n - 2 is a valid
  // index.
  chain[n - 2]->WayPoint()->LinkNext(nullptr);
  // With 5 blocks last is 3, so the middle runs from 1 to 3; with 3 blocks, or with 2, it is the
  // single block 1.
  const size_t last = n == 2 ? 1 : n - 2;

  MMapNode* a1 = chain[1]->AnchorNode();
  MMapNode* a2 = chain[last]->AnchorNode();
  if (a1 == nullptr || a2 == nullptr) return true;
  // Heads straight for the second block's anchor, so the path need not first visit the anchor of
  // the start block.
  Ref<MWayPoint> head = findPathCells(sx, sy, a1->PosX(), a1->PosY(), s, a1->index, optimize);
  if (!head) return true;
  Ref<MWayPoint> tail = findPathCells(a2->PosX(), a2->PosY(), dx, dy, a2->index, d, optimize);
  if (!tail) return true;
  // Clones of the cached paths between, joined end to start; the cached
  // paths themselves are never linked.
  MWayPoint* end = head->Tail();
  bool joined = false;
  // For 5 blocks this joins the paths 1 to 2 and 2 to 3. With 2 or 3 blocks it does not run and
  // joined stays false.
  for (size_t i = 1; i < last; ++i) {
    const MSpaceNode::NextInfo* link = chain[i]->FindNextLink(*chain[i + 1]);
    if (link == nullptr || !link->path) break;
    Ref<MWayPoint> piece = link->path->CloneChain();
    MWayPoint* pieceTail = piece->Tail();
    end->LinkNext(std::move(piece));
    end = pieceTail;
    joined = true;
  }
  end->LinkNext(std::move(tail));
  // Without cached pieces the joint of head and tail is always smoothed. With them, smoothing is
  // limited to short distances: at a limit of 4, blocks 3 and 2 apart are smoothed, while 6 apart
  // keeps every joined point.
  if (optimize &&
      (!joined || (dcx <= space_optmize_limit_distance && dcy <= space_optmize_limit_distance)))
    optimizePathInner(head.get());
  // The result starts at the second point, and head is released on return. Smoothing comes first
  // because it needs head as its root, which it never drops.
  ret = std::static_pointer_cast<MWayPoint>(head->next());
  result = FindPathResult::Cross;
  return true;
}

}  // namespace CommonAI::Zone::Helper
