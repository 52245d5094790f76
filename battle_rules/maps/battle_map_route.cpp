#include "battle_rules/maps/battle_map_route.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/numeric.h"

namespace HalvoMapBattle {

// Scripts read a route as positions, first to last.
CL_TYPE(FindRouteResult, "HalvoMapBattle.FindRouteResult") {
  using R = FindRouteResult;
  CL_FIELDS(t, startGrid, finalGrid, finalPoint, findSuccess, stepIndex);
  t.PropertyFn<CommonLang::Ref<CommonLang::List<CommonLang::Ref<CommonLang::Vector::Vector2>>>>(
      "wayPoints", [](const R& r) {
        auto points = CommonLang::New<CommonLang::List<CommonLang::Ref<CommonLang::Vector::Vector2>>>();
        if (r.route != nullptr)
          for (const WayPoint& p : *r.route) points->Add(CommonLang::New<CommonLang::Vector::Vector2>(p.x, p.y));
        return points;
      });
}

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::WrapAdd;
using CommonLang::Vector::Vector2;

namespace {

// Offset table positions, as (column step, row step).
enum Dir : size_t { N = 0, NE, E, SE, S, SW, W, NW };

// Grid traits: the map grid or the logic grid of one map.
struct MapGrid {
  const BattleMapData& map;
  const std::array<int32_t, 8>& Table() const { return map.outsideMap_8; }
  int32_t Cols() const { return map.mapValue.width; }
  int32_t Rows() const { return map.mapValue.height; }
  int32_t Col(int32_t i) const { return map.MapCol(i); }
  int32_t Row(int32_t i) const { return map.MapRow(i); }
  // The column and row counts stand for the last column and row, so the
  // right and bottom edges keep their outward offsets. Kept for result
  // parity.
  int32_t LastCol() const { return map.mapValue.width; }
  int32_t LastRow() const { return map.mapValue.height; }
  bool Contains(int32_t i) const { return map.InMap(i); }
  WayPoint PointOf(int32_t i) const { return WayPoint(map.ToMapPosStruct(i), map.CenterLogicMapGrid(i)); }
};

struct LogicGrid {
  const BattleMapData& map;
  const std::array<int32_t, 8>& Table() const { return map.outsideLogic_8; }
  int32_t Cols() const { return map.logicMaxCols; }
  int32_t Rows() const { return map.logicMaxRows; }
  int32_t Col(int32_t i) const { return map.LogicCol(i); }
  int32_t Row(int32_t i) const { return map.LogicRow(i); }
  int32_t LastCol() const { return map.logicMaxCols; }  // as MapGrid; kept for result parity
  int32_t LastRow() const { return map.logicMaxRows; }
  bool Contains(int32_t i) const {
    return i >= 0 && static_cast<int64_t>(i) < static_cast<int64_t>(map.logicMaxCols) * map.logicMaxRows;
  }
  WayPoint PointOf(int32_t i) const { return WayPoint(map.ToLogicPosStruct(i), i); }
};

// The neighbour steps of a cell by its edge: column kind (0 inside, 1 the
// first column, 2 the last) times 3 plus the row kind. Each list is the
// offset table less what the edge removes, each removal taking the first
// equal entry (with one or two columns several directions share a value),
// with its step cost.
class NeighbourSteps {
 public:
  struct Step {
    int32_t offset;
    int32_t cost;
  };

  template <class Grid>
  explicit NeighbourSteps(const Grid& grid) {
    const auto& table = grid.Table();
    for (int32_t colKind = 0; colKind < 3; ++colKind) {
      for (int32_t rowKind = 0; rowKind < 3; ++rowKind) {
        Kind& kind = mKinds[static_cast<size_t>(colKind * 3 + rowKind)];
        std::array<int32_t, 8> list = table;
        int32_t count = 8;
        const auto removeFirst = [&](int32_t value) {
          for (int32_t k = 0; k < count; ++k) {
            if (list[static_cast<size_t>(k)] == value) {
              for (int32_t j = k + 1; j < count; ++j) list[static_cast<size_t>(j - 1)] = list[static_cast<size_t>(j)];
              --count;
              return;
            }
          }
        };
        if (colKind == 1) {
          removeFirst(table[SW]), removeFirst(table[W]), removeFirst(table[NW]);
        } else if (colKind == 2) {
          removeFirst(table[NE]), removeFirst(table[E]), removeFirst(table[SE]);
        }
        if (rowKind == 1) {
          removeFirst(table[N]), removeFirst(table[NE]), removeFirst(table[NW]);
        } else if (rowKind == 2) {
          removeFirst(table[SE]), removeFirst(table[S]), removeFirst(table[SW]);
        }
        kind.count = count;
        for (int32_t k = 0; k < count; ++k) {
          const int32_t offset = list[static_cast<size_t>(k)];
          // Both grids price steps by the logic grid's straight test, so a
          // map row step costs 14 like a diagonal. Kept for result parity.
          kind.steps[static_cast<size_t>(k)] = {offset, grid.map.IsCrossOutsideLogicGrid(offset) ? 10 : 14};
        }
      }
    }
  }

  template <class Grid>
  std::span<const Step> Of(const Grid& grid, int32_t cell) const {
    const int32_t col = grid.Col(cell);
    const int32_t row = grid.Row(cell);
    const int32_t colKind = col == 0 ? 1 : (col == grid.LastCol() ? 2 : 0);
    const int32_t rowKind = row == 0 ? 1 : (row == grid.LastRow() ? 2 : 0);
    const Kind& kind = mKinds[static_cast<size_t>(colKind * 3 + rowKind)];
    return {kind.steps.data(), static_cast<size_t>(kind.count)};
  }

 private:
  struct Kind {
    std::array<Step, 8> steps{};
    int32_t count = 0;
  };
  std::array<Kind, 9> mKinds;
};

// The state of a search: pooled nodes, the open node of each cell, the
// closed cells and the heap of open nodes, each node knowing its slot.
// Cells of the grid and the two rows under it (where the open right edge
// lets a search step) are looked up in flat arrays, other cells in a map.
// A thread keeps its state between searches; a search leaves the arrays
// as it found them, so it costs what it touches, not the grid.
class RouteSearchState {
 public:
  static constexpr int32_t kNone = -1;
  static constexpr int32_t kClosed = -2;

  struct Node {
    int32_t cell;
    int32_t cost;  // from the start; an open cell keeps the cost it was first opened with
    int32_t father;
    int32_t slot;  // in the heap, kNone once popped
  };

  // Sizes the flat arrays for a grid of `flatCells` cells (0 for none).
  void Begin(int32_t flatCells) {
    mFlat = flatCells;
    if (mOpen.size() < static_cast<size_t>(flatCells)) {
      mOpen.resize(static_cast<size_t>(flatCells), kNone);
      mClosed.resize((static_cast<size_t>(flatCells) + 63) / 64, 0);
    }
  }

  // Leaves every touched cell as it was.
  void End() {
    for (const Node& n : mNodes) {
      if (InFlat(n.cell)) {
        mOpen[static_cast<size_t>(n.cell)] = kNone;
        mClosed[static_cast<size_t>(n.cell) / 64] = 0;
      }
    }
    mFar.Clear();
    mNodes.clear();
    mHeap.clear();
  }

  const Node& NodeAt(int32_t k) const { return mNodes[static_cast<size_t>(k)]; }
  bool Empty() const { return mHeap.empty(); }

  // The open node of `cell`, kClosed or kNone.
  int32_t Lookup(int32_t cell) const {
    if (InFlat(cell)) {
      const auto c = static_cast<uint32_t>(cell);
      if ((mClosed[c / 64] >> (c % 64) & 1) != 0) return kClosed;
      return mOpen[c];
    }
    const int32_t* k = mFar.Find(cell);
    if (k == nullptr) return kNone;
    return NodeAt(*k).slot != kNone ? *k : kClosed;
  }

  // Opens `cell` and puts it into the heap.
  void Open(int32_t cell, int32_t cost, int32_t father) {
    const auto k = static_cast<int32_t>(mNodes.size());
    mNodes.push_back({cell, cost, father, kNone});
    if (InFlat(cell)) {
      mOpen[static_cast<size_t>(cell)] = k;
    } else {
      mFar.Put(cell, k);
    }
    Add(k);
  }

  // A node outside the heap and the cell index (the final's).
  int32_t Keep(int32_t cell, int32_t father) {
    mNodes.push_back({cell, 0, father, kNone});
    return static_cast<int32_t>(mNodes.size()) - 1;
  }

  // Takes the cheapest node out of the heap and closes its cell.
  int32_t PopAndClose() {
    const int32_t k = mHeap[0].node;
    if (mHeap.size() > 1) Put(0, mHeap.back());
    mHeap.pop_back();
    if (!mHeap.empty()) Down(0);
    Node& n = mNodes[static_cast<size_t>(k)];
    n.slot = kNone;
    if (InFlat(n.cell)) {
      mOpen[static_cast<size_t>(n.cell)] = kNone;
      mClosed[static_cast<size_t>(n.cell) / 64] |= uint64_t{1} << (static_cast<uint32_t>(n.cell) % 64);
    }
    return k;
  }

  // Takes node `k` out of the heap and puts it back, at the end and
  // sifted up, as the heap's remove and add do.
  void RemoveAndAdd(int32_t k) {
    const int32_t i = NodeAt(k).slot;
    const auto n = static_cast<int32_t>(mHeap.size());
    const Entry entry = mHeap[static_cast<size_t>(i)];
    if (i != n - 1) {
      Put(i, mHeap.back());
      mHeap.pop_back();
      if (i > 0 && Less(i, (i - 1) / 2)) {
        Up(i);
      } else {
        Down(i);
      }
      mHeap.push_back(entry);
      Put(n - 1, entry);
      Up(n - 1);
    }
    // Else the node goes back to the slot it left, where its parent is
    // not greater: nothing moves.
  }

 private:
  struct Entry {
    int32_t cost;
    int32_t node;
  };

  bool InFlat(int32_t cell) const { return static_cast<uint32_t>(cell) < static_cast<uint32_t>(mFlat); }

  // The sift rules of the heap the searches were written with: sift-up
  // stops at a parent that is not greater; sift-down moves only to a
  // strictly smaller child, the left one winning ties.
  bool Less(int32_t a, int32_t b) const {
    return mHeap[static_cast<size_t>(a)].cost < mHeap[static_cast<size_t>(b)].cost;
  }
  void Put(int32_t slot, Entry e) {
    mHeap[static_cast<size_t>(slot)] = e;
    mNodes[static_cast<size_t>(e.node)].slot = slot;
  }
  void Add(int32_t k) {
    const auto slot = static_cast<int32_t>(mHeap.size());
    mHeap.push_back({NodeAt(k).cost, k});
    mNodes[static_cast<size_t>(k)].slot = slot;
    Up(slot);
  }
  void Up(int32_t i) {
    const Entry e = mHeap[static_cast<size_t>(i)];
    while (i > 0) {
      const int32_t p = (i - 1) / 2;
      if (!(e.cost < mHeap[static_cast<size_t>(p)].cost)) break;
      Put(i, mHeap[static_cast<size_t>(p)]);
      i = p;
    }
    Put(i, e);
  }
  void Down(int32_t i) {
    const auto n = static_cast<int32_t>(mHeap.size());
    const Entry e = mHeap[static_cast<size_t>(i)];
    for (;;) {
      const int32_t l = 2 * i + 1;
      const int32_t r = l + 1;
      int32_t s = i;
      int32_t best = e.cost;
      if (l < n && mHeap[static_cast<size_t>(l)].cost < best) s = l, best = mHeap[static_cast<size_t>(l)].cost;
      if (r < n && mHeap[static_cast<size_t>(r)].cost < best) s = r;
      if (s == i) break;
      Put(i, mHeap[static_cast<size_t>(s)]);
      i = s;
    }
    Put(i, e);
  }

  int32_t mFlat = 0;
  std::vector<int32_t> mOpen;     // by flat cell: its open node or kNone
  std::vector<uint64_t> mClosed;  // by flat cell: one bit
  CommonLang::HashMap<int32_t, int32_t> mFar;  // other cells: their node
  std::vector<Node> mNodes;
  std::vector<Entry> mHeap;
};

// Flat arrays stop here (8 MiB of index); larger grids search through the
// map alone.
constexpr int64_t kMaxFlatCells = int64_t{1} << 21;

// Lends the calling thread's search state; a nested search (none today)
// gets a state of its own.
class BorrowedState {
 public:
  BorrowedState(int64_t flatCells) {
    thread_local RouteSearchState tState;
    thread_local bool tBusy = false;
    if (!tBusy) {
      mState = &tState;
      mBusy = &tBusy;
      tBusy = true;
    } else {
      mOwn = std::make_unique<RouteSearchState>();
      mState = mOwn.get();
    }
    mState->Begin(flatCells <= kMaxFlatCells ? static_cast<int32_t>(flatCells) : 0);
  }
  ~BorrowedState() {
    mState->End();
    if (mBusy != nullptr) *mBusy = false;
  }
  BorrowedState(const BorrowedState&) = delete;
  BorrowedState& operator=(const BorrowedState&) = delete;

  RouteSearchState& operator*() const { return *mState; }

 private:
  RouteSearchState* mState = nullptr;
  bool* mBusy = nullptr;
  std::unique_ptr<RouteSearchState> mOwn;
};

// A uniform-cost search (cheapest cost so far first, no estimate) that ends
// as soon as an expanded cell has the final as neighbour.
template <class Grid>
Ref<Route> GridSearch(const Grid& grid, int32_t start, int32_t final) {
  // Outside the map the open right and bottom edges let the search spread
  // without end; such a final is never reached, so fail at once.
  if (start != final && !grid.Contains(final)) return nullptr;

  const BorrowedState borrowed(grid.Cols() > 0 && grid.Rows() >= 0
                                   ? static_cast<int64_t>(grid.Cols()) * (static_cast<int64_t>(grid.Rows()) + 2)
                                   : 0);
  RouteSearchState& state = *borrowed;
  int32_t last = RouteSearchState::kNone;  // the final's node
  if (start == final) {
    last = state.Keep(start, RouteSearchState::kNone);
  } else {
    const NeighbourSteps steps(grid);
    state.Open(start, 0, RouteSearchState::kNone);
    while (last == RouteSearchState::kNone) {
      if (state.Empty()) return nullptr;
      const int32_t k = state.PopAndClose();
      const int32_t cell = state.NodeAt(k).cell;
      const int32_t cost = state.NodeAt(k).cost;
      for (const auto& step : steps.Of(grid, cell)) {
        const int32_t n = WrapAdd(cell, step.offset);
        if (n == final) {
          // Reached from the first expanded neighbour, whatever its cost.
          last = state.Keep(n, k);
          break;
        }
        const int32_t known = state.Lookup(n);
        if (known == RouteSearchState::kClosed) continue;
        const int32_t stepCost = WrapAdd(cost, step.cost);
        if (known != RouteSearchState::kNone) {
          // Not re-scored: a dearer way still takes the node out of the
          // heap and puts it back, which can reorder equal costs. Kept for
          // result parity.
          if (state.NodeAt(known).cost < stepCost) state.RemoveAndAdd(known);
        } else {
          state.Open(n, stepCost, k);
        }
      }
    }
  }

  int32_t count = 0;
  for (int32_t k = last; k != RouteSearchState::kNone; k = state.NodeAt(k).father) ++count;
  auto route = CommonLang::New<Route>();
  route->SetCapacity(count);
  for (int32_t i = 0; i < count; ++i) route->Add(WayPoint());
  auto points = route->Span();
  int32_t i = count;
  for (int32_t k = last; k != RouteSearchState::kNone; k = state.NodeAt(k).father) {
    points[static_cast<size_t>(--i)] = grid.PointOf(state.NodeAt(k).cell);
  }
  return route;
}

}  // namespace

Ref<Route> MapGridRouteSearch::Search(int32_t startMapGrid, int32_t finalMapGrid) {
  return GridSearch(MapGrid{*mapData}, startMapGrid, finalMapGrid);
}

Ref<Route> LogicGridRouteSearch::Search(int32_t startLogicGrid, int32_t finalLogicGrid) {
  return GridSearch(LogicGrid{*mapData}, startLogicGrid, finalLogicGrid);
}

bool FindRouteResult::EqualsFinalPoint(float x, float y) const {
  return finalPoint != nullptr && x == finalPoint->x && finalPoint->y == y;
}

bool FindRouteResult::EqualsFinalPoint(const Ref<Vector2>& pos) const {
  return finalPoint != nullptr && Vector2::Equals(finalPoint, pos);
}

FindRouteTask::FindRouteTask(Ref<BattleMapData> map, HalvoCommon::HalvoUnit* unit, Ref<Vector2> start,
                             Ref<Vector2> final)
    : mapData(std::move(map)), battleUnit(unit), startPoint(std::move(start)), finalPoint(std::move(final)) {
  startLogicGrid = mapData->ToLogicGridIndex(*startPoint);
  finalLogicGrid = mapData->ToLogicGridIndex(*finalPoint);
  startMapGrid = mapData->LogicToMap(startLogicGrid);
  finalMapGrid = mapData->LogicToMap(finalLogicGrid);
}

Ref<FindRouteResult> FindRouteTask::Run() {
  return UseLogicSearch.load() ? RunWithLogicGrid() : RunWithMapGrid();
}

Ref<FindRouteResult> FindRouteTask::NewResult(Ref<Route> route, bool success) const {
  auto result = CommonLang::New<FindRouteResult>();
  result->startGrid = startLogicGrid;
  result->finalGrid = finalLogicGrid;
  result->finalPoint = finalPoint;
  result->route = std::move(route);
  result->findSuccess = success;
  return result;
}

Ref<LogicGridRouteSearch> FindRouteTask::LogicSearch() {
  if (logicGridSearch == nullptr) logicGridSearch = CommonLang::New<LogicGridRouteSearch>(mapData.get());
  return logicGridSearch;
}

Ref<FindRouteResult> FindRouteTask::RunWithMapGrid() {
  if (startMapGrid == finalMapGrid) {
    runOver = true;
    return NewResult(nullptr, true);
  }
  mapGridSearch = CommonLang::New<MapGridRouteSearch>(mapData.get());
  auto route = mapGridSearch->Search(startMapGrid, finalMapGrid);
  const bool found = route != nullptr;
  return NewResult(std::move(route), found);
}

Ref<FindRouteResult> FindRouteTask::RunWithLogicGrid() {
  if (startLogicGrid == finalLogicGrid) {
    runOver = true;
    return NewResult(nullptr, true);
  }
  if (mapData->LogicDistance(startLogicGrid, finalLogicGrid) <= BigSearchLimit.load()) {
    auto route = LogicSearch()->Search(startLogicGrid, finalLogicGrid);
    runOver = true;
    const bool found = route != nullptr;
    return NewResult(std::move(route), found);
  }

  mapGridSearch = CommonLang::New<MapGridRouteSearch>(mapData.get());
  auto route = mapGridSearch->Search(startMapGrid, finalMapGrid);
  if (route == nullptr) {
    runOver = true;
    return NewResult(nullptr, false);
  }

  // Head: from the exact start cell to the map route's second point.
  if ((*route)[0].logicIndex != startLogicGrid) {
    auto head = LogicSearch()->Search(startLogicGrid, (*route)[1].logicIndex);
    if (head == nullptr) return NewResult(nullptr, false);
    // The head but its last point, then the map route but its first.
    head->RemoveAt(head->Count() - 1);
    head->SetCapacity(head->Count() + route->Count() - 1);
    const auto rest = route->Span().subspan(1);
    for (const WayPoint& p : rest) head->Add(p);
    route = std::move(head);
  }

  // Tail: from the map route's second-last point to the exact final cell;
  // a failure keeps the map route's end.
  const int32_t last = route->Count() - 1;
  if (last >= 1 && (*route)[last].logicIndex != finalLogicGrid) {
    auto tail = LogicSearch()->Search((*route)[last - 1].logicIndex, finalLogicGrid);
    if (tail != nullptr) {
      route->RemoveAt(last);
      tail->RemoveAt(0);
      for (const WayPoint& p : *tail) route->Add(p);
    }
  }
  return NewResult(std::move(route), true);
}

}  // namespace HalvoMapBattle
