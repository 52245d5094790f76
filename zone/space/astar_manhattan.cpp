/*
 * Finds paths over a grid of cells with a heap-driven search, keeping cell state in flat arrays
 * and making node objects only when one is asked for. The constructor reads the map into these
 * arrays, then derives links from the blocked bits and areas from the links, an order
 * BeginFindPath repeats. findPath rejects hopeless requests by range and area, applies pending
 * changes, tries the coarse space layer if there is one, and otherwise runs SearchCells. The
 * search scratch belongs to the finder, so one finder can run only one search at a time. Disposal
 * drops terrain_map, the pointer that lookups test before answering.
 */
#include "zone/space/astar_manhattan.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <utility>

#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "zone/space/astar_manhattan_internal.h"

namespace CommonAI::Zone::Helper {

using CommonLang::New;
using CommonLang::Ref;

namespace {

using AstarManhattanInternal::HeapPop;
using AstarManhattanInternal::HeapPush;
using AstarManhattanInternal::kClosed;
using AstarManhattanInternal::kOpen;

// The linked neighbours of a cell, by its links byte.
constexpr std::array<uint8_t, 256> kLinkCount = [] {
  std::array<uint8_t, 256> count{};
  // A links byte of 0b00010011 counts as 3 linked neighbours; CellComplexity reads this table for
  // every cell the search opens.
  for (size_t i = 0; i < count.size(); ++i) count[i] = static_cast<uint8_t>(std::popcount(i));
  return count;
}();

// The bytes one cell costs: its state (bits, links, area, value), its
// search state, an open-list entry at worst, the area fill's scratch and
// stack at worst.
constexpr int64_t kBytesPerCell = 4 + 4 + 12 + 12 + 1 + 4;
// A coarse block with its links and cached paths, at most.
constexpr int64_t kBytesPerBlock = 4096;

}  // namespace

// ---- MMapNode ----

AstarManhattanMMapNode::~AstarManhattanMMapNode() = default;

void AstarManhattanMMapNode::Dispose() {
  if (owner != nullptr) {
    // The snapshot must be taken while owner is still set, because area, bits, value and
    // complexity live in the finder's arrays and not in the node.
    const auto i = static_cast<size_t>(index);
    kept = {owner->cell_area[i], owner->cell_bits[i], owner->cell_value[i],
            owner->CellComplexity(index)};
  }
  owner = nullptr;
  mesh = nullptr;
  // Marking the mesh as built stops Mesh() from trying again; with no owner it goes on returning
  // null.
  mesh_built = true;
  nextnodes.clear();
  nextnodes.shrink_to_fit();
  OnResetValue = nullptr;
}

// Rebuilds the neighbour list from the links byte on each call. The returned view points into
// nextnodes, so the next call rewrites what an earlier view shows, and a view must not be kept
// across Dispose.
std::span<MapNode* const> AstarManhattanMMapNode::Nexts() {
  nextnodes.clear();
  nextnodes.reserve(AstarManhattan::near_table_inclined.size());  // earlier views stay valid
  if (owner == nullptr) return nextnodes;
  // Bit k stands for entry k of near_table_inclined. This also holds for a four-way finder, whose
  // links use only the first four bits.
  const uint8_t links = owner->cell_links[static_cast<size_t>(index)];
  for (size_t k = 0; k < AstarManhattan::near_table_inclined.size(); ++k) {
    if ((links & (1u << k)) == 0) continue;
    const auto& o = AstarManhattan::near_table_inclined[k];
    nextnodes.push_back(owner->NodeAt(bx + o.dx, by + o.dy));
  }
  return nextnodes;
}

// Builds the mesh on first use. mesh_built is set even when the result is null, so a cell that
// needs no mesh is not tried again until resetNextNodes clears the flag.
const Ref<AstarManhattanMMapNode::BlockMesh>& AstarManhattanMMapNode::Mesh() const {
  if (!mesh_built) {
    mesh_built = true;
    auto made = New<BlockMesh>();
    mesh = owner != nullptr && owner->MeshOf(index, *made) ? std::move(made) : nullptr;
  }
  return mesh;
}

// The argument plays no part: whether a step is allowed depends on this cell's own blocked state.
bool AstarManhattanMMapNode::TestCross(MapNode&) {
  return !Blocked();
}

// Straight-line distance to the target, counted in cells and not in world units, plus this cell's
// complexity. From (2,3) to (5,7) the distance is sqrt(9 + 16) = 5. ToGoal repeats this formula on
// plain indexes, so the two must change together.
float AstarManhattanMMapNode::GetG(MapNode& target) {
  const auto& t = static_cast<const AstarManhattanMMapNode&>(target);
  const float dx = static_cast<float>(static_cast<int32_t>(bx) - static_cast<int32_t>(t.bx));
  const float dy = static_cast<float>(static_cast<int32_t>(by) - static_cast<int32_t>(t.by));
  const float sum = dx * dx + dy * dy;
  return static_cast<float>(CommonLang::MathSqrt(sum)) + Complexity();
}

// Cost of stepping here from the father, plus the father's complexity. Sharing a row or column
// makes the step straight; otherwise it counts as diagonal. SearchCells computes the same sum
// inline.
float AstarManhattanMMapNode::GetH(MapNode& father) {
  if (&father == this) return 0;
  const auto& f = static_cast<const AstarManhattanMMapNode&>(father);
  const float step = (f.bx == bx || f.by == by) ? SQRT_ONE : SQRT_TOW;
  return step + f.Complexity();
}

// ---- AstarManhattan: construction and disposal ----

std::span<const AstarManhattan::NearOffset> AstarManhattan::GetNearTables(bool inclined) {
  return inclined ? std::span<const NearOffset>(near_table_inclined) : near_table_cross();
}

// Estimates the worst-case memory before anything is allocated. Negative counts become zero, and
// partial blocks round up: 100 x 50 cells with space_size 16 give 5000 * 37 = 185000 bytes, plus 7
// * 4 blocks * 4096 = 114688, so 299688 in all.
int64_t AstarManhattan::SearchBytes(int32_t xcount, int32_t ycount, int32_t space_size) {
  const int64_t cells = static_cast<int64_t>(std::max(xcount, 0)) * std::max(ycount, 0);
  int64_t bytes = cells * kBytesPerCell;
  if (space_size >= 1) {
    const int64_t bw = (static_cast<int64_t>(std::max(xcount, 0)) + space_size - 1) / space_size;
    const int64_t bh = (static_cast<int64_t>(std::max(ycount, 0)) + space_size - 1) / space_size;
    bytes += bw * bh * kBytesPerBlock;
  }
  return bytes;
}

// The coarse layer is attached after construction because it is built from the finished finder.
// With space_size below 1 there is none, and findPath goes straight to the cell search.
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
  // Checked ahead of the assign calls below, so an oversized terrain is refused before its arrays
  // are allocated.
  const int64_t need = SearchBytes(xcount, ycount, space_size);
  if (need > kMaxSearchBytes)
    throw CommonLang::ArgumentException(
        "Terrain of " + std::to_string(xcount) + " x " + std::to_string(ycount) +
            " cells needs " + std::to_string(need) + " bytes to find paths, more than the limit of " +
            std::to_string(kMaxSearchBytes),
        "map_data");
  div_size = space_size;
  cell_sqrt = static_cast<float>(CommonLang::MathSqrt(cellw * cellw + cellh * cellh));
  // Squaring as a double avoids the overflow a large space_size would cause in 32-bit integers.
  const double size = static_cast<double>(space_size);
  space_sqrt = static_cast<float>(CommonLang::MathSqrt(2.0 * size * size));
  is_inclined = inclined;
  manhattan_map = map_data;

  const size_t cells = static_cast<size_t>(xcount) * static_cast<size_t>(ycount);
  cell_bits.assign(cells, 0);
  cell_links.assign(cells, 0);
  cell_area.assign(cells, 0);
  cell_value.assign(cells, 0);
  for (int32_t by = 0; by < ycount; ++by)
    for (int32_t bx = 0; bx < xcount; ++bx) {
      // A cell blocked at this point gets no node at all: its bits stay 0, and BlocksAt treats it
      // like a cell outside the map.
      if (map_data->TestBlock(bx, by)) continue;
      const auto i = static_cast<size_t>(IndexOf(bx, by));
      cell_bits[i] = kHasNode;
      cell_value[i] = map_data->GetValue(bx, by);
      // The map is asked again after GetValue. A cell it now reports as blocked keeps its node but
      // carries kBlocked, so it receives no links and no area.
      if (map_data->TestBlock(bx, by)) cell_bits[i] |= kBlocked;
      ++nodes_count;
    }
  // The same neighbour steps as flat index differences: with xcount 100, a step of dx 1, dy 1 is
  // 101. SearchCells adds them without a range check, which works because a link bit is set only
  // for a cell inside the map.
  for (size_t k = 0; k < near_table_inclined.size(); ++k)
    near_offsets[k] = near_table_inclined[k].dy * xcount + near_table_inclined[k].dx;
  // Only the page table is sized here, rounded up to cover the last cells; NodeOf allocates a page
  // when a node in it is first needed.
  node_pages.resize((cells + kNodePage - 1) / kNodePage);
  // Must exist before ResetArea, which returns at once while terrain_map is null.
  terrain_map = std::make_shared<MTerrain>(*this, std::move(map_data), inclined);
  // Runs after all cell bits are filled, because the links of one cell depend on the bits of its
  // neighbours.
  for (int32_t i = 0; i < static_cast<int32_t>(cells); ++i)
    if (HasNode(i)) resetNextNodes(i);
  ResetArea();
}

AstarManhattan::~AstarManhattan() = default;

void AstarManhattan::Disposing() {
  // The terrain goes first: its Dispose walks node_pages and lets the nodes copy their state out
  // of this finder, so the pages may be cleared only afterwards.
  if (terrain_map != nullptr) terrain_map->Dispose();
  if (space_div != nullptr) DisposeSpace(*space_div);
  space_div = nullptr;
  dirty_nodes.Clear();
  manhattan_map = nullptr;
  terrain_map = nullptr;
  node_pages.clear();
  search.clear();
  search.shrink_to_fit();
  open_heap.clear();
  open_heap.shrink_to_fit();
}

void AstarManhattan::SpaceOptimizePathLimitDistance(int32_t value) {
  // Values below 2 are ignored and the earlier limit stays in force.
  if (value >= 2) space_optmize_limit_distance = value;
}

void AstarManhattan::SpaceDivEnableDistance(int32_t value) {
  if (value >= 2) space_div_enable_distance = value;
}

// Counts reserved capacity and not just used size. Node pages count as their pointer slots; the
// node objects themselves are not included.
int64_t AstarManhattan::ArrayBytes() const {
  const auto bytes = [](const auto& v) {
    return static_cast<int64_t>(v.capacity() * sizeof(typename std::decay_t<decltype(v)>::value_type));
  };
  int64_t total = bytes(cell_bits) + bytes(cell_links) + bytes(cell_area) + bytes(cell_value) +
                  bytes(node_pages) + bytes(search) + bytes(open_heap) + bytes(area_pending) +
                  bytes(area_stack);
  for (const auto& page : node_pages)
    if (page) total += static_cast<int64_t>(kNodePage * sizeof(Ref<MMapNode>));
  return total;
}

// ---- Nodes ----

AstarManhattan::MMapNode* AstarManhattan::MadeNode(int32_t i) const {
  // Looks a node up without making it, so refreshing links across the whole map does not create an
  // object per cell.
  const auto& page = node_pages[static_cast<size_t>(i / kNodePage)];
  return page ? page[static_cast<size_t>(i % kNodePage)].get() : nullptr;
}

// Returns the one node of a cell, making it on first use, so repeated calls give the same pointer
// while the pages live. The index must be inside the map and the finder not yet disposed, since
// manhattan_map makes the node.
AstarManhattan::MMapNode* AstarManhattan::NodeOf(int32_t i) const {
  auto& page = node_pages[static_cast<size_t>(i / kNodePage)];
  if (!page) page = std::make_unique<Ref<MMapNode>[]>(static_cast<size_t>(kNodePage));
  Ref<MMapNode>& slot = page[static_cast<size_t>(i % kNodePage)];
  if (slot == nullptr) {
    Ref<MMapNode> node = manhattan_map->CreateMapNode();
    if (node == nullptr)
      throw CommonLang::InvalidOperationException("The terrain made no path-finder node");
    const int32_t bx = CellX(i);
    const int32_t by = CellY(i);
    node->owner = const_cast<AstarManhattan*>(this);
    node->index = i;
    node->bx = static_cast<uint16_t>(bx);
    node->by = static_cast<uint16_t>(by);
    node->px = CentreX(bx);
    node->py = CentreY(by);
    // Stored only once fully set up; if the map fails to supply a node, the slot stays empty.
    slot = std::move(node);
    ++made_nodes;
  }
  return slot.get();
}

// Does no range check of its own, so the coordinates must lie inside the map; getMapNode is the
// checked way in.
AstarManhattan::MMapNode* AstarManhattan::NodeAt(int32_t bx, int32_t by) const {
  const int32_t i = IndexOf(bx, by);
  return HasNode(i) ? NodeOf(i) : nullptr;
}

bool AstarManhattan::BlocksAt(int32_t bx, int32_t by) const {
  // The outside counts as blocked, so border cells get no link off the map and show a blocked side
  // there.
  if (bx < 0 || by < 0 || bx >= xcount || by >= ycount) return true;
  const uint8_t bits = cell_bits[static_cast<size_t>(IndexOf(bx, by))];
  return (bits & kHasNode) == 0 || (bits & kBlocked) != 0;
}

float AstarManhattan::CellComplexity(int32_t i) const {
  const uint8_t bits = cell_bits[static_cast<size_t>(i)];
  // Tests the blocked state as of the last resetNextNodes, which is also when the links were
  // taken, so both inputs stay in step while a change is still pending.
  if ((bits & kResetBlocked) != 0) return 0;
  const int32_t total = is_inclined ? 8 : 4;
  const int32_t linked = kLinkCount[cell_links[static_cast<size_t>(i)]];
  // Each missing link costs one cell diagonal. In an eight-way finder with 3 x 4 cells, a cell
  // with 5 links costs 3 * 5 = 15, while a fully linked one costs 0, which steers paths away from
  // obstacles.
  return cell_sqrt * static_cast<float>(total - linked);
}

// ---- MTerrain ----

AstarManhattan::MTerrain::MTerrain(AstarManhattan& owner, Ref<IManhattanMap> data, bool inclined)
    : map_data(std::move(data)),
      manhattan(owner),
      is_inclined(inclined),
      xcount(map_data->XCount()),
      ycount(map_data->YCount()) {}

void AstarManhattan::MTerrain::Dispose() {
  for (const auto& page : manhattan.node_pages) {
    if (!page) continue;
    for (int32_t k = 0; k < kNodePage; ++k)
      if (page[static_cast<size_t>(k)] != nullptr) page[static_cast<size_t>(k)]->Dispose();
  }
  if (map_data != nullptr) map_data->Dispose();
  // With zero counts, getMapNode returns null, ForEachNodes visits nothing and touchMapBlock
  // reports everything as blocked.
  xcount = 0;
  ycount = 0;
}

// Visits cells in index order and makes the node of each one that has a node and was not yet asked
// for, so a full walk gives up the saving of lazy creation.
void AstarManhattan::MTerrain::ForEachNodes(const std::function<void(MMapNode&)>& action) {
  const int32_t cells = xcount * ycount;
  for (int32_t i = 0; i < cells; ++i)
    if (manhattan.HasNode(i)) action(*manhattan.NodeOf(i));
}

AstarManhattan::MMapNode* AstarManhattan::MTerrain::getMapNode(int32_t bx, int32_t by) const {
  if (bx < 0 || by < 0 || bx >= xcount || by >= ycount) return nullptr;
  return manhattan.NodeAt(bx, by);
}

bool AstarManhattan::MTerrain::touchMapBlock(int32_t bx, int32_t by) const {
  // BlocksAt uses the finder's own counts, which disposal leaves alone, so the disposed state has
  // to be caught here.
  if (xcount == 0) return true;
  return manhattan.BlocksAt(bx, by);
}

// ---- Links, areas, pending changes ----

void AstarManhattan::resetNextNodes(int32_t i) {
  const int32_t bx = CellX(i);
  const int32_t by = CellY(i);
  // Keeps just the two source bits; the sides, kAllCross and kResetBlocked are worked out afresh,
  // so nothing stale survives.
  uint8_t bits = cell_bits[static_cast<size_t>(i)] & (kHasNode | kBlocked);
  if (BlocksAt(bx, by - 1)) bits |= kMeshT;
  if (BlocksAt(bx - 1, by)) bits |= kMeshL;
  if (BlocksAt(bx + 1, by)) bits |= kMeshR;
  if (BlocksAt(bx, by + 1)) bits |= kMeshB;
  uint8_t links = 0;
  if ((bits & kBlocked) != 0) {
    bits |= kResetBlocked;
  } else {
    // A link needs only the target cell to be free; for a diagonal step the two cells beside it
    // are not looked at.
    const std::span<const NearOffset> table = GetNearTables(is_inclined);
    for (size_t k = 0; k < table.size(); ++k)
      if (!BlocksAt(bx + table[k].dx, by + table[k].dy)) links |= static_cast<uint8_t>(1u << k);
    if (std::popcount(links) == static_cast<int>(table.size())) bits |= kAllCross;
  }
  cell_bits[static_cast<size_t>(i)] = bits;
  cell_links[static_cast<size_t>(i)] = links;
  // A node already made may hold a mesh built from the old sides. Dropping it makes Mesh() build a
  // new one on the next request.
  if (MMapNode* made = MadeNode(i)) {
    made->mesh = nullptr;
    made->mesh_built = false;
  }
}

bool AstarManhattan::MeshOf(int32_t i, MMapNode::BlockMesh& mesh) const {
  const uint8_t bits = cell_bits[static_cast<size_t>(i)];
  const uint8_t sides = bits & kMeshAll;
  // With no side blocked, or all four, there is no mesh, and Mesh() then caches null.
  if (sides == 0 || sides == kMeshAll) return false;
  mesh.Set(CellX(i), CellY(i), cellw, cellh, (bits & kMeshL) != 0, (bits & kMeshR) != 0,
           (bits & kMeshT) != 0, (bits & kMeshB) != 0);
  return true;
}

// Numbers connected cells by a flood fill over the links, so links must be current beforehand. The
// number is one byte: the 256th area gets 0 and the 257th gets 1 again. Equal numbers therefore do
// not prove a route; findPath uses them to reject early and leaves the rest to the search.
void AstarManhattan::ResetArea() {
  if (terrain_map == nullptr) return;
  // Cells still to number, in row order; a cell leaves once pushed.
  const int32_t cells = xcount * ycount;
  area_pending.assign(static_cast<size_t>(cells), 0);
  for (int32_t i = 0; i < cells; ++i) {
    cell_area[static_cast<size_t>(i)] = 0;
    if (HasNode(i) && !CellBlocked(i)) area_pending[static_cast<size_t>(i)] = 1;
  }
  uint8_t counter = 0;
  area_stack.clear();
  for (int32_t first = 0; first < cells; ++first) {
    if (area_pending[static_cast<size_t>(first)] == 0) continue;
    area_pending[static_cast<size_t>(first)] = 0;
    area_stack.push_back(first);
    counter = static_cast<uint8_t>(counter + 1);  // 255 wraps to 0
    while (!area_stack.empty()) {
      const int32_t cell = area_stack.back();
      area_stack.pop_back();
      cell_area[static_cast<size_t>(cell)] = counter;
      const uint8_t links = cell_links[static_cast<size_t>(cell)];
      const int32_t bx = CellX(cell);
      const int32_t by = CellY(cell);
      for (size_t k = near_table_inclined.size(); k-- > 0;) {  // links last to first
        if ((links & (1u << k)) == 0) continue;
        const int32_t next = IndexOf(bx + near_table_inclined[k].dx, by + near_table_inclined[k].dy);
        // Clearing the flag at the push, not at the pop, means a cell enters the stack at most
        // once, so the stack never holds more entries than there are cells.
        uint8_t& flag = area_pending[static_cast<size_t>(next)];
        if (flag != 0) {
          flag = 0;
          area_stack.push_back(next);
        }
      }
    }
  }
  // Carries the same wrap as the numbers: 300 areas leave 44 here.
  area_count = counter;
}

void AstarManhattan::BeginFindPath() {
  if (terrain_map == nullptr) return;
  if (dirty_nodes.Count() > 0) {
    const std::span<const NearOffset> table = GetNearTables(is_inclined);
    // A changed cell also alters the links and sides of its neighbours, so these join the set
    // before anything is recomputed.
    for (int32_t cell : dirty_nodes.Values()) {
      const int32_t bx = CellX(cell);
      const int32_t by = CellY(cell);
      for (const NearOffset& o : table) {
        const int32_t nx = bx + o.dx;
        const int32_t ny = by + o.dy;
        // The range test has to come before IndexOf: with xcount 100, column -1 of row 3 would
        // give 299, the last cell of row 2.
        if (InRangeByBlock(nx, ny) && HasNode(IndexOf(nx, ny))) dirty_nodes.AddDirty(IndexOf(nx, ny));
      }
    }
    // All links are refreshed before ResetArea, which walks them; a fill among half-updated links
    // could join or split areas wrongly.
    for (int32_t cell : dirty_nodes.Values()) resetNextNodes(cell);
    dirty_nodes.Clear();
    ResetArea();
  }
  // Called even when no cell is dirty, and always after the cell data is up to date.
  if (space_div != nullptr) SpaceBeginFindPath(*space_div);
}

// ---- Lookups ----

int32_t AstarManhattan::ToBlockX(float x) const {
  // With cellw 2, x = 7.5 gives 3.75 and so column 3.
  return CommonLang::TruncToS32(x / cellw);
}
int32_t AstarManhattan::ToBlockY(float y) const {
  return CommonLang::TruncToS32(y / cellh);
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
  // False for every cell once terrain_map is gone, which makes findPath on a disposed finder
  // return OutOfMap.
  return terrain_map != nullptr && bx >= 0 && by >= 0 && bx < xcount && by < ycount;
}

Ref<WayPoint> AstarManhattan::GenWayPoint(MapNode& node) {
  // The cast is unchecked, so the node must be one of this finder's own kind.
  return New<MWayPoint>(CommonLang::RefOf(static_cast<MMapNode*>(&node)));
}

// ---- Search ----

float AstarManhattan::ToGoal(int32_t cell, int32_t bx, int32_t by, int32_t tx, int32_t ty) const {
  // bx and by must be the coordinates of cell itself; the distance uses them and the complexity
  // uses the index.
  const float dx = static_cast<float>(bx - tx);
  const float dy = static_cast<float>(by - ty);
  const float sum = dx * dx + dy * dy;
  return static_cast<float>(CommonLang::MathSqrt(sum)) + CellComplexity(cell);
}

void AstarManhattan::Open(int32_t cell, float g, float h, int32_t father) {
  SearchCell& s = search[static_cast<size_t>(cell)];
  s.g = g;
  s.father = father;
  // The search number sits above two state bits, so entries of earlier searches count as unvisited
  // without the array being cleared.
  s.mark = search_number << 2 | kOpen;
  HeapPush(open_heap, OpenEntry{g + h, open_seq++, cell});
}

Ref<AstarManhattan::MWayPoint> AstarManhattan::SearchCells(int32_t src, int32_t dst,
                                                           MWayPoint*& last) {
  // The root stands for the start cell and is returned in every case. A root with no next point
  // means that no way was found, or that start and goal are the same cell.
  Ref<MWayPoint> root = New<MWayPoint>(*this, CellX(src), CellY(src));
  last = root.get();
  if (src == dst) return root;
  if (search.empty()) search.resize(cell_bits.size());
  const uint32_t mark = AstarManhattanInternal::StartSearch(search_number, search);
  open_heap.clear();
  open_seq = 0;
  const int32_t tx = CellX(dst), ty = CellY(dst);
  // A cell's G is its father's plus its own cost to the goal; its H the
  // step from the father plus the father's complexity (see GetG, GetH).
  // The start is its own father, at no cost carried over.
  Open(src, 0.0f + ToGoal(src, CellX(src), CellY(src), tx, ty), 0, src);

  int32_t node = -1;
  for (;;) {
    // Nothing at or above the largest finite float (nor NaN) is taken.
    if (open_heap.empty() || !(open_heap.front().f < std::numeric_limits<float>::max())) return root;
    node = open_heap.front().cell;
    HeapPop(open_heap);
    // This reference stays good through the loop below, because Open writes into search but never
    // resizes it.
    SearchCell& ns = search[static_cast<size_t>(node)];
    ns.mark = mark | kClosed;
    const uint8_t links = cell_links[static_cast<size_t>(node)];
    const int32_t bx = CellX(node), by = CellY(node);
    const float father_complexity = CellComplexity(node);
    for (size_t k = near_table_inclined.size(); k-- > 0;) {  // links last to first
      if ((links & (1u << k)) == 0) continue;
      const int32_t next = node + near_offsets[k];
      // Masking the state bits skips cells already open as well as closed ones, so a cell keeps
      // the father and cost it was first reached with.
      if (CellBlocked(next) || (search[static_cast<size_t>(next)].mark & ~3u) == mark) continue;
      const auto& o = near_table_inclined[k];
      // The first four entries are the straight steps.
      const float step = k < 4 ? MMapNode::SQRT_ONE : MMapNode::SQRT_TOW;
      Open(next, ns.g + ToGoal(next, bx + o.dx, by + o.dy, tx, ty), step + father_complexity, node);
    }
    // The search ends when the goal is taken from the heap, not when it is first opened.
    if (node == dst) break;
    if (open_heap.empty()) return root;
  }

  Ref<WayPoint> tail;
  MWayPoint* end = nullptr;
  // Walks the fathers back from the goal, putting each new point in front of the tail. For A, B, C
  // it makes C, then B before C, and on reaching A hangs B under the root. A route holds each cell
  // at most once, so nodes_count passes are enough.
  for (int32_t i = 0; i < nodes_count; ++i) {
    const int32_t father = search[static_cast<size_t>(node)].father;
    if (node == src || father == node) {
      root->LinkNext(std::move(tail));
      if (end != nullptr) last = end;
      return root;
    }
    Ref<MWayPoint> p = New<MWayPoint>(*this, CellX(node), CellY(node));
    if (end == nullptr) end = p.get();
    p->LinkNext(std::move(tail));
    tail = std::move(p);
    node = father;
  }
  return root;  // the fathers did not lead back within the node count
}

AstarManhattan::FindPathResult AstarManhattan::findPath(float sx, float sy, float dx, float dy,
                                                        Ref<MWayPoint>& ret, bool optimize) {
  // Cleared first, so OutOfMap and NoWay hand back no path from an earlier call.
  ret = nullptr;
  int32_t sbx, sby, dbx, dby;
  PosToBlock(sx, sy, sbx, sby);
  PosToBlock(dx, dy, dbx, dby);
  if (!InRangeByBlock(sbx, sby) || !InRangeByBlock(dbx, dby)) return FindPathResult::OutOfMap;
  const int32_t s = IndexOf(sbx, sby);
  if (sbx == dbx && sby == dby) {
    if (!HasNode(s)) return FindPathResult::NoWay;
    // Answered without a search, because a root with no next point would be read as no way. The
    // single point is moved to the exact destination.
    ret = New<MWayPoint>(*this, sbx, sby);
    ret->SetPos(dx, dy);
    return FindPathResult::Destination;
  }
  const int32_t d = IndexOf(dbx, dby);
  // The areas as they stand before the pending changes are applied.
  if (!HasNode(s) || !HasNode(d) || CellBlocked(s) || CellBlocked(d) ||
      cell_area[static_cast<size_t>(s)] != cell_area[static_cast<size_t>(d)])
    return FindPathResult::NoWay;
  BeginFindPath();
  if (space_div != nullptr) {
    FindPathResult result = FindPathResult::NoWay;
    // A false return means the coarse layer gave no answer, and the plain cell search decides
    // instead.
    if (TryFindPathBySpaceCells(sx, sy, dx, dy, s, d, optimize, result, ret)) return result;
  }
  Ref<MWayPoint> root = findPathCells(sx, sy, dx, dy, s, d, optimize);
  if (root == nullptr) return FindPathResult::NoWay;
  // The chain begins with the start position, where the caller already is, so the result is the
  // part after it.
  ret = std::static_pointer_cast<MWayPoint>(root->next());
  return FindPathResult::Cross;
}

Ref<AstarManhattan::MWayPoint> AstarManhattan::findPathInternal(float sx, float sy, float dx,
                                                                float dy, MMapNode& snode,
                                                                MMapNode& dnode, bool optimize) {
  // Only the indexes of the nodes are used. Neither overload applies pending changes or compares
  // areas, and unlike findPath they return the chain with its start point.
  return findPathCells(sx, sy, dx, dy, snode.index, dnode.index, optimize);
}

Ref<AstarManhattan::MWayPoint> AstarManhattan::findPathInternal(MMapNode& snode, MMapNode& dnode) {
  return findPathCells(snode.index, dnode.index);
}

Ref<AstarManhattan::MWayPoint> AstarManhattan::findPathCells(float sx, float sy, float dx,
                                                             float dy, int32_t s, int32_t d,
                                                             bool optimize) {
  MWayPoint* tail = nullptr;
  Ref<MWayPoint> first = SearchCells(s, d, tail);
  // A lone root becomes null here, so callers have just one sign of failure to test.
  if (first == nullptr || first->next() == nullptr) return nullptr;
  if (is_inclined) {
    // Eight-way paths keep the centres of both end cells and gain the exact positions around them:
    // a route of 3 cells becomes 5 points. Four-way paths move their first and last points
    // instead.
    auto start = New<MWayPoint>(*this, CellX(s), CellY(s));
    start->SetPos(sx, sy);
    start->LinkNext(first);
    auto end = New<MWayPoint>(*this, CellX(d), CellY(d));
    end->SetPos(dx, dy);
    tail->LinkNext(end);
    first = std::move(start);
  } else {
    first->SetPos(sx, sy);
    tail->SetPos(dx, dy);
  }
  // Runs last, so it works on the chain with its real end positions in place.
  if (optimize) optimizePathInner(first.get());
  return first;
}

Ref<AstarManhattan::MWayPoint> AstarManhattan::findPathCells(int32_t s, int32_t d) {
  MWayPoint* tail = nullptr;
  // No positions are given here, so the end points stay at their cell centres and no extra points
  // are added.
  Ref<MWayPoint> first = SearchCells(s, d, tail);
  if (first == nullptr || first->next() == nullptr) return nullptr;
  optimizePathInner(first.get());
  return first;
}

// ---- MWayPoint ----

AstarManhattan::MWayPoint::MWayPoint(Ref<MMapNode> node)
    : WayPoint(node),
      mFinder(node->owner != nullptr ? node->owner->weak_from_this() : std::weak_ptr<CommonLang::Object>()),
      _px(node->PosX()),
      _py(node->PosY()),
      _cx(node->PosX()),
      _cy(node->PosY()),
      mBX(node->BX()),
      mBY(node->BY()) {}

// Stores the cell coordinates and no node, which lets the search build paths without creating node
// objects.
AstarManhattan::MWayPoint::MWayPoint(const AstarManhattan& finder, int32_t bx, int32_t by)
    : WayPoint(nullptr),
      mFinder(finder.weak_from_this()),
      _px(finder.CentreX(bx)),
      _py(finder.CentreY(by)),
      _cx(_px),
      _cy(_py),
      mBX(bx),
      mBY(by) {}

// Copies the place and the node but not the link to the next point; CloneChain joins the copies
// itself.
AstarManhattan::MWayPoint::MWayPoint(CopyOf copy)
    : WayPoint(copy.other.node()),
      mFinder(copy.other.mFinder),
      _px(copy.other._px),
      _py(copy.other._py),
      _cx(copy.other._cx),
      _cy(copy.other._cy),
      mBX(copy.other.mBX),
      mBY(copy.other.mBY) {}

AstarManhattan::MMapNode* AstarManhattan::MWayPoint::Node() const {
  if (_disposed) return nullptr;
  if (node() != nullptr) return static_cast<MMapNode*>(node().get());
  // The finder is held weakly, so a path does not keep it alive. Once it is freed or disposed, a
  // point without a node of its own answers null but keeps its position.
  const auto finder = std::static_pointer_cast<const AstarManhattan>(mFinder.lock());
  if (finder == nullptr || finder->IsDesposed()) return nullptr;
  return finder->GetMapNode(mBX, mBY);
}

void AstarManhattan::MWayPoint::Dispose() {
  _disposed = true;
  mFinder.reset();
  WayPoint::Dispose();
}

void AstarManhattan::MWayPoint::SetPos(float x, float y) {
  _px = x;
  _py = y;
  // An exact comparison: only the very coordinates of the cell centre make it a centre point, and
  // a disposed point never is one.
  _center = !_disposed && x == _cx && y == _cy;
}

AstarManhattan::MWayPoint* AstarManhattan::MWayPoint::Next() const {
  // The class is final: a type check is all a dynamic cast would do.
  WayPoint* n = next().get();
  // A following point of another type reads as the end of the chain.
  return n != nullptr && typeid(*n) == typeid(MWayPoint) ? static_cast<MWayPoint*>(n) : nullptr;
}

AstarManhattan::MWayPoint* AstarManhattan::MWayPoint::Tail() {
  MWayPoint* last = this;
  for (MWayPoint& p : *this) last = &p;
  return last;
}

Ref<WayPoint> AstarManhattan::MWayPoint::Clone() {
  return CloneChain();
}

// Copies from this point to the end, not the points before it. The result is null if this point is
// itself disposed.
Ref<AstarManhattan::MWayPoint> AstarManhattan::MWayPoint::CloneChain() {
  Ref<MWayPoint> head;
  MWayPoint* last = nullptr;
  for (MWayPoint& p : *this) {
    if (p._disposed) break;  // a disposed point ends the copy
    auto copy = New<MWayPoint>(CopyOf{p});  // the position only: a copy starts as a centre point
    if (last == nullptr) {
      head = copy;
    } else {
      last->LinkNext(copy);
    }
    last = copy.get();
  }
  return head;
}

// Adds up the segments between the set positions, not the cell centres. Points (0,0), (3,4),
// (3,10) give 5 + 6 = 11; a single point gives 0.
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
