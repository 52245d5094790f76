#include "zone/space/astar_manhattan.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"

namespace CommonAI::Zone::Helper {

using CommonLang::New;
using CommonLang::Ref;

// ---- MMapNode ----

AstarManhattanMMapNode::~AstarManhattanMMapNode() = default;

void AstarManhattanMMapNode::Dispose() {
  mesh = nullptr;
  nextnodes.clear();
  nextnodes.shrink_to_fit();
  OnResetValue = nullptr;
}

bool AstarManhattanMMapNode::TestCross(MapNode&) {
  return !Blocked();
}

float AstarManhattanMMapNode::GetG(MapNode& target) {
  const auto& t = static_cast<const AstarManhattanMMapNode&>(target);
  const float dx = static_cast<float>(static_cast<int32_t>(bx) - static_cast<int32_t>(t.bx));
  const float dy = static_cast<float>(static_cast<int32_t>(by) - static_cast<int32_t>(t.by));
  const float sum = dx * dx + dy * dy;
  return static_cast<float>(CommonLang::MathSqrt(sum)) + complexity;
}

float AstarManhattanMMapNode::GetH(MapNode& father) {
  if (&father == this) return 0;
  const auto& f = static_cast<const AstarManhattanMMapNode&>(father);
  const float step = (f.bx == bx || f.by == by) ? SQRT_ONE : SQRT_TOW;
  return step + f.complexity;
}

// ---- AstarManhattan: construction and disposal ----

std::span<const AstarManhattan::NearOffset> AstarManhattan::GetNearTables(bool inclined) {
  return inclined ? std::span<const NearOffset>(near_table_inclined) : near_table_cross();
}

Ref<AstarManhattan> AstarManhattan::Create(Ref<IManhattanMap> map_data, bool inclined,
                                           int32_t space_size) {
  auto astar = New<AstarManhattan>(PassKey(), std::move(map_data), inclined, space_size);
  if (space_size >= 1) astar->space_div = CreateSpaceAStar(*astar, space_size);
  return astar;
}

AstarManhattan::AstarManhattan(PassKey, Ref<IManhattanMap> map_data, bool inclined,
                               int32_t space_size) {
  if (map_data == nullptr) throw CommonLang::ArgumentNullException("map_data");
  cellw = map_data->CellW();
  cellh = map_data->CellH();
  xcount = map_data->XCount();
  ycount = map_data->YCount();
  totalw = cellw * static_cast<float>(xcount);
  totalh = cellh * static_cast<float>(ycount);
  constexpr float kLimit = 65535.0f;
  // Negative counts (even with zero-sized cells) and NaN sizes are refused
  // with the same message as too large ones.
  if (!(totalh >= 0 && totalh <= kLimit) || !(totalw >= 0 && totalw <= kLimit) || xcount < 0 ||
      ycount < 0)
    throw CommonLang::Exception(CommonLang::Format(
        "Terrain Size must in ({0}~{1}", {static_cast<uint16_t>(0), static_cast<uint16_t>(65535)}));
  // Cell indexes live in 16 bits and the node count in 32.
  if (xcount > 65536 || ycount > 65536 ||
      static_cast<int64_t>(xcount) * static_cast<int64_t>(ycount) >
          std::numeric_limits<int32_t>::max())
    throw CommonLang::ArgumentException("Terrain has too many cells", "map_data");
  div_size = space_size;
  cell_sqrt = static_cast<float>(CommonLang::MathSqrt(cellw * cellw + cellh * cellh));
  const double size = static_cast<double>(space_size);
  space_sqrt = static_cast<float>(CommonLang::MathSqrt(2.0 * size * size));
  is_inclined = inclined;
  manhattan_map = map_data;
  terrain_map = std::make_shared<MTerrain>(*this, std::move(map_data), inclined);
  terrain_map->ForEachNodes([this](MMapNode& node) { resetNextNodes(node); });
  Init(terrain_map);
  ResetArea();
}

AstarManhattan::~AstarManhattan() = default;

void AstarManhattan::Disposing() {
  RTSAstar<MMapNode>::Disposing();
  if (space_div != nullptr) DisposeSpace(*space_div);
  space_div = nullptr;
  dirty_nodes.Clear();
  manhattan_map = nullptr;
  terrain_map = nullptr;
}

void AstarManhattan::SpaceOptimizePathLimitDistance(int32_t value) {
  if (value >= 2) space_optmize_limit_distance = value;
}

void AstarManhattan::SpaceDivEnableDistance(int32_t value) {
  if (value >= 2) space_div_enable_distance = value;
}

// ---- MTerrain ----

AstarManhattan::MTerrain::MTerrain(AstarManhattan& owner, Ref<IManhattanMap> data, bool inclined)
    : map_data(std::move(data)),
      manhattan(owner),
      is_inclined(inclined),
      xcount(map_data->XCount()),
      ycount(map_data->YCount()) {
  all_nodes_map.resize(static_cast<size_t>(xcount) * static_cast<size_t>(ycount));
  for (int32_t by = 0; by < ycount; ++by)
    for (int32_t bx = 0; bx < xcount; ++bx) {
      if (map_data->TestBlock(bx, by)) continue;
      Ref<MMapNode> node = map_data->CreateMapNode();
      if (node == nullptr)
        throw CommonLang::InvalidOperationException("The terrain made no path-finder node");
      all_nodes_map[static_cast<size_t>(by) * static_cast<size_t>(xcount) +
                    static_cast<size_t>(bx)] = std::move(node);
      ++nodes_count;
    }
  const float cw = owner.cellw;
  const float ch = owner.cellh;
  for (int32_t by = 0; by < ycount; ++by)
    for (int32_t bx = 0; bx < xcount; ++bx) {
      MMapNode* node = at(bx, by);
      if (node == nullptr) continue;
      node->bx = static_cast<uint16_t>(bx);
      node->by = static_cast<uint16_t>(by);
      node->px = cw * static_cast<float>(bx) + cw * 0.5f;
      node->py = ch * static_cast<float>(by) + ch * 0.5f;
      node->value = map_data->GetValue(bx, by);
      node->bitset.Set(0, map_data->TestBlock(bx, by));
    }
}

void AstarManhattan::MTerrain::Dispose() {
  for (const Ref<MMapNode>& node : all_nodes_map)
    if (node != nullptr) node->Dispose();
  if (map_data != nullptr) map_data->Dispose();
  all_nodes_map.clear();
  all_nodes_map.shrink_to_fit();
  xcount = 0;
  ycount = 0;
}

void AstarManhattan::MTerrain::ForEachNodes(const std::function<void(MMapNode&)>& action) {
  for (const Ref<MMapNode>& node : all_nodes_map)
    if (node != nullptr) action(*node);
}

AstarManhattan::MMapNode* AstarManhattan::MTerrain::getMapNode(int32_t bx, int32_t by) const {
  if (bx < 0 || by < 0 || bx >= xcount || by >= ycount) return nullptr;
  return at(bx, by);
}

bool AstarManhattan::MTerrain::touchMapBlock(int32_t bx, int32_t by) const {
  const MMapNode* node = getMapNode(bx, by);
  return node == nullptr || node->Blocked();
}

// ---- Links, areas, pending changes ----

void AstarManhattan::resetNextNodes(MMapNode& node) {
  node.mesh = MMapNode::BlockMesh::CreateMesh(node.bx, node.by, *this);
  if (node.Blocked()) {
    node.nextnodes.clear();
    node.bitset.Set(1, false);
    node.complexity = 0;
    return;
  }
  const std::span<const NearOffset> table = GetNearTables(is_inclined);
  node.nextnodes.clear();
  for (const NearOffset& o : table) {
    MMapNode* next = terrain_map->getMapNode(node.bx + o.dx, node.by + o.dy);
    if (next != nullptr && !next->Blocked()) node.nextnodes.push_back(next);
  }
  const auto linked = static_cast<int32_t>(node.nextnodes.size());
  const auto total = static_cast<int32_t>(table.size());
  node.bitset.Set(1, linked == total);
  node.complexity = cell_sqrt * static_cast<float>(total - linked);
}

void AstarManhattan::ResetArea() {
  if (terrain_map == nullptr) return;
  // The set of nodes still to number, in collection order; a node leaves it
  // once pushed.
  std::vector<MMapNode*> order;
  order.reserve(static_cast<size_t>(terrain_map->TotalNodeCount()));
  std::vector<uint8_t> pending(static_cast<size_t>(xcount) * static_cast<size_t>(ycount), 0);
  const auto index = [this](const MMapNode& n) {
    return static_cast<size_t>(n.by) * static_cast<size_t>(xcount) + static_cast<size_t>(n.bx);
  };
  terrain_map->ForEachNodes([&](MMapNode& node) {
    node.area = 0;
    if (!node.Blocked()) {
      order.push_back(&node);
      pending[index(node)] = 1;
    }
  });
  uint8_t counter = 0;
  std::vector<MMapNode*> stack;
  for (MMapNode* first : order) {
    if (pending[index(*first)] == 0) continue;
    pending[index(*first)] = 0;
    stack.push_back(first);
    counter = static_cast<uint8_t>(counter + 1);  // 255 wraps to 0
    while (!stack.empty()) {
      MMapNode* node = stack.back();
      stack.pop_back();
      node->area = counter;
      for (size_t i = node->nextnodes.size(); i-- > 0;) {
        auto* next = static_cast<MMapNode*>(node->nextnodes[i]);
        uint8_t& flag = pending[index(*next)];
        if (flag != 0) {
          flag = 0;
          stack.push_back(next);
        }
      }
    }
  }
  area_count = counter;
}

void AstarManhattan::BeginFindPath() {
  if (terrain_map == nullptr) return;
  if (dirty_nodes.Count() > 0) {
    const std::span<const NearOffset> table = GetNearTables(is_inclined);
    for (MMapNode* node : dirty_nodes.Values())
      for (const NearOffset& o : table)
        dirty_nodes.AddDirty(terrain_map->getMapNode(node->bx + o.dx, node->by + o.dy));
    for (MMapNode* node : dirty_nodes.Values()) resetNextNodes(*node);
    dirty_nodes.Clear();
    ResetArea();
  }
  if (space_div != nullptr) SpaceBeginFindPath(*space_div);
}

// ---- Lookups ----

int32_t AstarManhattan::ToBlockX(float x) const {
  return CommonLang::TruncToS32(x / cellw);
}
int32_t AstarManhattan::ToBlockY(float y) const {
  return CommonLang::TruncToS32(y / cellh);
}

AstarManhattan::MMapNode* AstarManhattan::NodeAt(int32_t bx, int32_t by) const {
  return terrain_map->at(bx, by);
}

AstarManhattan::MMapNode* AstarManhattan::GetMapNode(int32_t bx, int32_t by) const {
  return terrain_map == nullptr ? nullptr : terrain_map->getMapNode(bx, by);
}

AstarManhattan::MMapNode* AstarManhattan::GetMapNodeByPos(float x, float y) const {
  return GetMapNode(ToBlockX(x), ToBlockY(y));
}

void AstarManhattan::PosToBlock(float x, float y, int32_t& bx, int32_t& by) const {
  bx = ToBlockX(x);
  by = ToBlockY(y);
}

bool AstarManhattan::InRangeByBlock(int32_t bx, int32_t by) const {
  return terrain_map != nullptr && bx >= 0 && by >= 0 && bx < xcount && by < ycount;
}

Ref<WayPoint> AstarManhattan::GenWayPoint(MapNode& node) {
  return New<MWayPoint>(CommonLang::RefOf(static_cast<MMapNode*>(&node)));
}

// ---- Search ----

AstarManhattan::FindPathResult AstarManhattan::findPath(float sx, float sy, float dx, float dy,
                                                        Ref<MWayPoint>& ret, bool optimize) {
  ret = nullptr;
  int32_t sbx, sby, dbx, dby;
  PosToBlock(sx, sy, sbx, sby);
  PosToBlock(dx, dy, dbx, dby);
  if (!InRangeByBlock(sbx, sby) || !InRangeByBlock(dbx, dby)) return FindPathResult::OutOfMap;
  MMapNode* snode = NodeAt(sbx, sby);
  if (sbx == dbx && sby == dby) {
    if (snode == nullptr) return FindPathResult::NoWay;
    ret = New<MWayPoint>(CommonLang::RefOf(snode));
    ret->SetPos(dx, dy);
    return FindPathResult::Destination;
  }
  MMapNode* dnode = NodeAt(dbx, dby);
  // The areas as they stand before the pending changes are applied.
  if (snode == nullptr || dnode == nullptr || snode->Blocked() || dnode->Blocked() ||
      snode->area != dnode->area)
    return FindPathResult::NoWay;
  BeginFindPath();
  if (space_div != nullptr) {
    FindPathResult result = FindPathResult::NoWay;
    if (TryFindPathBySpace(sx, sy, dx, dy, *snode, *dnode, optimize, result, ret)) return result;
  }
  Ref<MWayPoint> root = findPathInternal(sx, sy, dx, dy, *snode, *dnode, optimize);
  if (root == nullptr) return FindPathResult::NoWay;
  ret = std::static_pointer_cast<MWayPoint>(root->next());
  return FindPathResult::Cross;
}

Ref<AstarManhattan::MWayPoint> AstarManhattan::findPathInternal(float sx, float sy, float dx,
                                                                float dy, MMapNode& snode,
                                                                MMapNode& dnode, bool optimize) {
  Ref<WayPoint> chain = RTSAstar<MMapNode>::findPath(snode, dnode);
  if (chain == nullptr || chain->next() == nullptr) return nullptr;
  Ref<MWayPoint> first = std::static_pointer_cast<MWayPoint>(chain);
  if (is_inclined) {
    auto start = New<MWayPoint>(CommonLang::RefOf(&snode));
    start->SetPos(sx, sy);
    MWayPoint* tail = first->Tail();
    start->LinkNext(first);
    auto end = New<MWayPoint>(CommonLang::RefOf(&dnode));
    end->SetPos(dx, dy);
    tail->LinkNext(end);
    first = std::move(start);
  } else {
    first->SetPos(sx, sy);
    first->Tail()->SetPos(dx, dy);
  }
  if (optimize) optimizePathInner(first.get());
  return first;
}

Ref<AstarManhattan::MWayPoint> AstarManhattan::findPathInternal(MMapNode& snode, MMapNode& dnode) {
  Ref<WayPoint> chain = RTSAstar<MMapNode>::findPath(snode, dnode);
  if (chain == nullptr || chain->next() == nullptr) return nullptr;
  Ref<MWayPoint> first = std::static_pointer_cast<MWayPoint>(chain);
  optimizePathInner(first.get());
  return first;
}

// ---- MWayPoint ----

AstarManhattan::MWayPoint::MWayPoint(Ref<MMapNode> node)
    : WayPoint(node), _px(node->PosX()), _py(node->PosY()), mBX(node->BX()), mBY(node->BY()) {}

void AstarManhattan::MWayPoint::SetPos(float x, float y) {
  _px = x;
  _py = y;
  const MMapNode* n = Node();
  _center = n != nullptr && x == n->PosX() && y == n->PosY();
}

AstarManhattan::MWayPoint* AstarManhattan::MWayPoint::Next() const {
  return dynamic_cast<MWayPoint*>(next().get());
}

AstarManhattan::MWayPoint* AstarManhattan::MWayPoint::Tail() {
  MWayPoint* last = this;
  for (MWayPoint& p : *this) last = &p;
  return last;
}

Ref<WayPoint> AstarManhattan::MWayPoint::Clone() {
  return CloneChain();
}

Ref<AstarManhattan::MWayPoint> AstarManhattan::MWayPoint::CloneChain() {
  Ref<MWayPoint> head;
  MWayPoint* last = nullptr;
  for (MWayPoint& p : *this) {
    if (p.Node() == nullptr) break;  // a disposed point ends the copy
    auto copy = New<MWayPoint>(CommonLang::RefOf(p.Node()));
    copy->_px = p._px;  // the position only: a copy starts as a centre point
    copy->_py = p._py;
    if (last == nullptr) {
      head = copy;
    } else {
      last->LinkNext(copy);
    }
    last = copy.get();
  }
  return head;
}

float AstarManhattan::MWayPoint::GetTotalDistance() {
  float total = 0;
  const MWayPoint* prev = nullptr;
  for (MWayPoint& p : *this) {
    if (prev != nullptr)
      total += CommonLang::CMath::getDistance(prev->_px, prev->_py, p._px, p._py);
    prev = &p;
  }
  return total;
}

}  // namespace CommonAI::Zone::Helper
