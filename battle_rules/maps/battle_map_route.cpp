#include "battle_rules/maps/battle_map_route.h"

#include <array>
#include <span>

#include "base/lang/numeric.h"
#include "battle_rules/maps/route_search_state.h"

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
          removeFirst(table[SW]);
          removeFirst(table[W]);
          removeFirst(table[NW]);
        } else if (colKind == 2) {
          removeFirst(table[NE]);
          removeFirst(table[E]);
          removeFirst(table[SE]);
        }
        if (rowKind == 1) {
          removeFirst(table[N]);
          removeFirst(table[NE]);
          removeFirst(table[NW]);
        } else if (rowKind == 2) {
          removeFirst(table[SE]);
          removeFirst(table[S]);
          removeFirst(table[SW]);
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

// A uniform-cost search (cheapest cost so far first, no estimate) that ends
// as soon as an expanded cell has the final as neighbour.
template <class Grid>
Ref<Route> GridSearch(const Grid& grid, int32_t start, int32_t final) {
  // Outside the map the open right and bottom edges let the search spread
  // without end; such a final is never reached, so fail at once.
  if (start != final && !grid.Contains(final)) return nullptr;

  // Flat arrays cover the grid and the two rows under it, where the open
  // right edge lets a search step.
  const BorrowedRouteState borrowed(grid.Cols() > 0 && grid.Rows() >= 0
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
