#include "battle_rules/maps/battle_map_route.h"

#include "base/lang/numeric.h"
#include "base/pools/dictionary_object_pool.h"
#include "base/pools/list_object_pool.h"
#include "base/pools/min_heap_pool.h"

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

// One opened cell. An open cell keeps the cost and father it was first
// opened with.
struct RoutePoint {
  int32_t index = 0;
  int32_t v = 0;  // cost from the start
  Ref<RoutePoint> father;
};

struct ByCost {
  int32_t Compare(const Ref<RoutePoint>& a, const Ref<RoutePoint>& b) const {
    return a->v < b->v ? -1 : (a->v > b->v ? 1 : 0);
  }
};
struct SameNode {
  bool Equals(const Ref<RoutePoint>& a, const Ref<RoutePoint>& b) const { return a == b; }
};

using NodeHeapPool = CommonLang::MinHeapPool<Ref<RoutePoint>, ByCost, SameNode>;
using OpenPool = CommonLang::DictionaryObjectPool<int32_t, Ref<RoutePoint>>;
using ClosedPool = CommonLang::ListObjectPool<int32_t>;

// Offset table positions, as (column step, row step).
enum Dir : size_t { N = 0, NE, E, SE, S, SW, W, NW };

void RemoveFirst(List<int32_t>& list, int32_t value) { list.Remove(value); }

// The neighbour offsets of a cell. With one or two columns several
// directions share a value; each removal takes the first equal entry.
void FillOutsideGrids(List<int32_t>& out, const std::array<int32_t, 8>& table, int32_t col, int32_t row,
                      int32_t lastCol, int32_t lastRow) {
  out.Clear();
  for (int32_t offset : table) out.Add(offset);
  if (col == 0) {
    RemoveFirst(out, table[SW]);
    RemoveFirst(out, table[W]);
    RemoveFirst(out, table[NW]);
  } else if (col == lastCol) {
    RemoveFirst(out, table[NE]);
    RemoveFirst(out, table[E]);
    RemoveFirst(out, table[SE]);
  }
  if (row == 0) {
    RemoveFirst(out, table[N]);
    RemoveFirst(out, table[NE]);
    RemoveFirst(out, table[NW]);
  } else if (row == lastRow) {
    RemoveFirst(out, table[SE]);
    RemoveFirst(out, table[S]);
    RemoveFirst(out, table[SW]);
  }
}

bool Closed(const List<int32_t>& closed, int32_t index) {
  const auto items = closed.Span();
  for (size_t i = items.size(); i-- > 0;) {
    if (items[i] == index) return true;
  }
  return false;
}

// Grid traits: the map grid or the logic grid of one map.
struct MapGrid {
  const BattleMapData& map;
  const std::array<int32_t, 8>& Table() const { return map.outsideMap_8; }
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
  int32_t Col(int32_t i) const { return map.LogicCol(i); }
  int32_t Row(int32_t i) const { return map.LogicRow(i); }
  int32_t LastCol() const { return map.logicMaxCols; }  // as MapGrid; kept for result parity
  int32_t LastRow() const { return map.logicMaxRows; }
  bool Contains(int32_t i) const {
    return i >= 0 && static_cast<int64_t>(i) < static_cast<int64_t>(map.logicMaxCols) * map.logicMaxRows;
  }
  WayPoint PointOf(int32_t i) const { return WayPoint(map.ToLogicPosStruct(i), i); }
};

template <class Grid>
Ref<Route> GridSearch(const Grid& grid, List<int32_t>& outsideGrids, int32_t start, int32_t final) {
  const BattleMapData& map = grid.map;
  // Outside the map the open right and bottom edges let the search spread
  // without end; such a final is never reached, so fail at once.
  if (start != final && !grid.Contains(final)) return nullptr;

  auto startNode = CommonLang::New<RoutePoint>(RoutePoint{start, 0, nullptr});
  // Declared so that they go back heap, open map, closed list.
  auto closed = ClosedPool::AllocAutoRelease();
  if (closed->Capacity() < 400) closed->SetCapacity(400);
  auto open = OpenPool::AllocAutoRelease();
  auto heap = NodeHeapPool::AllocAutoRelease();

  open->Put(start, startNode);
  heap->Add(startNode);
  for (;;) {
    if (open->ContainsKey(final)) break;
    Ref<RoutePoint> p = heap->Pop();
    if (p == nullptr) return nullptr;
    open->Remove(p->index);
    closed->Add(p->index);

    FillOutsideGrids(outsideGrids, grid.Table(), grid.Col(p->index), grid.Row(p->index), grid.LastCol(),
                     grid.LastRow());
    for (int32_t offset : outsideGrids) {
      const int32_t n = WrapAdd(p->index, offset);
      if (n == final) {
        // Reached from the first expanded neighbour, whatever its cost.
        open->Put(final, CommonLang::New<RoutePoint>(RoutePoint{n, 0, p}));
        break;
      }
      // Both grids price steps by the logic grid's straight test, so a map
      // row step costs 14 like a diagonal. Kept for result parity.
      const int32_t cost = WrapAdd(p->v, map.IsCrossOutsideLogicGrid(offset) ? 10 : 14);
      if (Closed(*closed, n)) continue;
      if (const auto* known = open->Find(n)) {
        if ((*known)->v < cost) {
          const Ref<RoutePoint> node = *known;
          heap->Remove(node);
          heap->Add(node);
        }
      } else {
        auto node = CommonLang::New<RoutePoint>(RoutePoint{n, cost, p});
        open->Put(n, node);
        heap->Add(node);
      }
    }
  }

  auto route = CommonLang::New<Route>();
  const RoutePoint* node = open->Get(final).get();
  route->Add(grid.PointOf(node->index));
  for (node = node->father.get(); node != nullptr; node = node->father.get()) {
    route->Insert(0, grid.PointOf(node->index));
  }
  return route;
}

}  // namespace

Ref<Route> MapGridRouteSearch::Search(int32_t startMapGrid, int32_t finalMapGrid) {
  return GridSearch(MapGrid{*mapData}, outsideGrids, startMapGrid, finalMapGrid);
}

Ref<Route> LogicGridRouteSearch::Search(int32_t startLogicGrid, int32_t finalLogicGrid) {
  return GridSearch(LogicGrid{*mapData}, outsideGrids, startLogicGrid, finalLogicGrid);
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
    route->RemoveAt(0);
    head->RemoveAt(head->Count() - 1);
    for (int32_t i = head->Count(); i-- > 0;) route->Insert(0, (*head)[i]);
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
