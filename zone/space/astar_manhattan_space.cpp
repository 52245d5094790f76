#include "zone/space/astar_manhattan_space.h"

#include <cstdlib>

#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"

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

const MSpaceNode::NextInfo* MSpaceNode::FindNextLink(const MapNode& next) const {
  for (const Link& link : next_links)
    if (link.key == &next) return &link.info;
  return nullptr;
}

Ref<MWayPoint> MSpaceNode::GetNextLink(const MapNode& next) const {
  const NextInfo* info = FindNextLink(next);
  return info != nullptr ? info->path : nullptr;
}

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
  space_full_cell_w = space->SpaceCellW() * owner.CellW();
  space_full_cell_h = space->SpaceCellH() * owner.CellH();
  xcount = space->SpaceXCount();
  ycount = space->SpaceYCount();
  nodes_count = xcount * ycount;
  nodes_matrix.reserve(static_cast<size_t>(nodes_count));
  for (int32_t cx = 0; cx < xcount; ++cx)
    for (int32_t cy = 0; cy < ycount; ++cy) {
      auto node = New<MSpaceNode>(*this, *space->GetSpaceCell(cx, cy));
      node->way_point = New<MSpaceWayPoint>(node);
      nodes_matrix.push_back(std::move(node));
    }
}

MSpaceMap::~MSpaceMap() {
  for (const auto& node : nodes_matrix) node->Dispose();
}

MSpaceNode* MSpaceMap::getSpaceNode(int32_t cx, int32_t cy) const {
  if (cx < 0 || cy < 0 || cx >= xcount || cy >= ycount || nodes_matrix.empty()) return nullptr;
  return nodes_matrix[static_cast<size_t>(cx) * static_cast<size_t>(ycount) +
                      static_cast<size_t>(cy)]
      .get();
}

void MSpaceMap::Dispose() {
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

void AstarManhattan::MSpaceAStar::onNodeValueReset(int32_t bx, int32_t by) {
  dirty_space_nodes.AddDirty(getSpaceNodeByBlock(bx, by));
}

AstarManhattan::MSpaceAStar::BlockRect AstarManhattan::MSpaceAStar::RectOf(
    const MSpaceNode& node) const {
  const SpaceDivision& grid = smap->Space();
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
  if (node.no_cross) {
    node.center_anchor = nullptr;
    node.no_blocks = false;
    node.complexity = 0;
  } else {
    node.center_anchor = m.FindNearMoveableNodeByBlock(r.sx, r.sy, r.sw, r.sh, true);
    node.no_blocks = m.CheckNearExpectByBlock(r.sx, r.sy, r.sw, r.sh, false);
    node.complexity = m.CellSqrt() *
                      static_cast<float>(m.GetNearExpectCountByBlock(r.sx, r.sy, r.sw, r.sh, true));
  }
  node.next_links.clear();
  node.nexts.clear();
}

void AstarManhattan::MSpaceAStar::ResetNext(MSpaceNode& node) {
  AstarManhattan& m = *manhattan;
  node.next_links.clear();
  if (MMapNode* from = node.center_anchor) {
    const float limit = smap->SpaceFullCellW() + smap->SpaceFullCellH();
    for (const NearOffset& off : GetNearTables(m.IsInclined())) {
      MSpaceNode* other = getSpaceNode(node.CX() + off.dx, node.CY() + off.dy);
      if (other == nullptr || other->center_anchor == nullptr) continue;
      MMapNode* to = other->center_anchor;
      if (to->AreaValue() != from->AreaValue()) continue;
      Ref<MWayPoint> path;
      float distance = 0;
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
}

void AstarManhattan::MSpaceAStar::beginFindPath() {
  if (dirty_space_nodes.Count() == 0) return;
  const auto table = GetNearTables(manhattan->IsInclined());
  for (MSpaceNode* node : dirty_space_nodes.Values())
    for (const NearOffset& off : table)
      dirty_space_nodes.AddDirty(getSpaceNode(node->CX() + off.dx, node->CY() + off.dy));
  const std::vector<MSpaceNode*> nodes = dirty_space_nodes.Values();
  for (MSpaceNode* node : nodes) ResetCenterAnchor(*node);
  for (MSpaceNode* node : nodes) ResetNext(*node);
  dirty_space_nodes.Clear();
}

Ref<WayPoint> AstarManhattan::MSpaceAStar::GenWayPoint(MapNode& node) {
  const Ref<MSpaceWayPoint>& point = static_cast<MSpaceNode&>(node).way_point;
  point->LinkNext(nullptr);
  return point;
}

void AstarManhattan::MSpaceAStar::Disposing() {
  RTSAstar<MSpaceNode>::Disposing();
  dirty_space_nodes.Clear();
}

// ---- Hooks of the fine finder ----

Ref<AstarManhattan::MSpaceAStar> AstarManhattan::CreateSpaceAStar(AstarManhattan& owner,
                                                                  int32_t div_size) {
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

bool AstarManhattan::TryFindPathBySpaceCells(float sx, float sy, float dx, float dy, int32_t s,
                                             int32_t d, bool optimize, FindPathResult& result,
                                             Ref<MWayPoint>& ret) {
  using MSpaceNode = MSpaceAStar::MSpaceNode;
  using MSpaceWayPoint = MSpaceAStar::MSpaceWayPoint;
  if (!space_div || space_div->IsDesposed()) return false;
  MSpaceAStar& space = *space_div;
  MSpaceNode* from = space.getSpaceNodeByBlock(CellX(s), CellY(s));
  MSpaceNode* to = space.getSpaceNodeByBlock(CellX(d), CellY(d));
  if (from == nullptr || to == nullptr || from == to) return false;
  if (from->AnchorNode() == nullptr || to->AnchorNode() == nullptr) return false;
  const int32_t dcx = std::abs(from->CX() - to->CX());
  const int32_t dcy = std::abs(from->CY() - to->CY());
  if (dcx < space_div_enable_distance && dcy < space_div_enable_distance) return false;

  ret = nullptr;
  result = FindPathResult::NoWay;
  const Ref<WayPoint> chain = space.findPath(*from, *to);
  auto* first = static_cast<MSpaceWayPoint*>(chain.get());
  MSpaceWayPoint* s1 = first->Next();
  if (s1 == nullptr) return true;

  // Cut the end block off; the chain's points are all distinct blocks.
  MSpaceWayPoint* before = first;
  while (before->Next()->Next() != nullptr) before = before->Next();
  before->LinkNext(nullptr);
  MSpaceWayPoint* last = before == first ? s1 : before;

  MMapNode* a1 = s1->SpaceNode()->AnchorNode();
  MMapNode* a2 = last->SpaceNode()->AnchorNode();
  if (a1 == nullptr || a2 == nullptr) return true;
  Ref<MWayPoint> head = findPathCells(sx, sy, a1->PosX(), a1->PosY(), s, a1->index, optimize);
  if (!head) return true;
  Ref<MWayPoint> tail = findPathCells(a2->PosX(), a2->PosY(), dx, dy, a2->index, d, optimize);
  if (!tail) return true;
  Ref<MWayPoint> middle = s1->ToLinkWayPoint();
  const bool joined = static_cast<bool>(middle);
  if (middle) {
    MWayPoint* middleTail = middle->Tail();
    head->Tail()->LinkNext(std::move(middle));
    middleTail->LinkNext(std::move(tail));
  } else {
    head->Tail()->LinkNext(std::move(tail));
  }
  if (optimize &&
      (!joined || (dcx <= space_optmize_limit_distance && dcy <= space_optmize_limit_distance)))
    optimizePathInner(head.get());
  ret = std::static_pointer_cast<MWayPoint>(head->next());
  result = FindPathResult::Cross;
  return true;
}

}  // namespace CommonAI::Zone::Helper
