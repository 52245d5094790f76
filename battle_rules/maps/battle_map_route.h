#pragma once

// Route search on a battle map: uniform-cost searches (cheapest cost so
// far first, no distance estimate) over eight neighbours, on map cells and
// on logic cells, and the task that turns two zone positions into a route.
//
// Threading: a search runs on the calling thread; it only reads the shared
// map and keeps its scratch state per thread (flat arrays over the grid,
// reused by the thread's next search).

#include <atomic>
#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/math/t_vector2.h"
#include "base/math/vector2.h"
#include "battle_rules/maps/battle_map_data.h"

namespace HalvoCommon {
class HalvoUnit;
}

namespace HalvoMapBattle {

struct WayPoint {
  float x = 0.0f;
  float y = 0.0f;
  int32_t logicIndex = 0;
  float distance = 0.0f;

  WayPoint() = default;
  WayPoint(float _x, float _y, int32_t _logicIndex) : x(_x), y(_y), logicIndex(_logicIndex) {}
  WayPoint(CommonLang::TVector2 pos, int32_t _logicIndex) : x(pos.x), y(pos.y), logicIndex(_logicIndex) {}
};

using Route = CommonLang::List<WayPoint>;

// The search on map cells. Way points sit at map cell positions and carry
// the map cell's middle logic cell.
class MapGridRouteSearch : public CommonLang::Object {
 public:
  explicit MapGridRouteSearch(const BattleMapData* mapData) : mapData(mapData) {}
  // The route from start to final, both included, or null.
  CommonLang::Ref<Route> Search(int32_t startMapGrid, int32_t finalMapGrid);

 private:
  const BattleMapData* mapData;
};

// The same search on logic cells.
class LogicGridRouteSearch : public CommonLang::Object {
 public:
  explicit LogicGridRouteSearch(const BattleMapData* mapData) : mapData(mapData) {}
  CommonLang::Ref<Route> Search(int32_t startLogicGrid, int32_t finalLogicGrid);

 private:
  const BattleMapData* mapData;
};

class FindRouteResult : public CommonLang::Object {
  CL_REFLECT(FindRouteResult)

 public:
  int32_t startGrid = 0;  // logic cells
  int32_t finalGrid = 0;
  CommonLang::Ref<CommonLang::Vector::Vector2> finalPoint;
  CommonLang::Ref<Route> route;
  bool findSuccess = false;
  int32_t stepIndex = 0;  // a follower's position in the route

  // Exact float comparison with the final point (false without one).
  bool EqualsFinalPoint(float x, float y) const;
  bool EqualsFinalPoint(const CommonLang::Ref<CommonLang::Vector::Vector2>& pos) const;
};

class FindRouteTask : public CommonLang::Object {
 public:
  // Selects the combined logic-grid route instead of the map-grid route.
  static inline std::atomic<bool> UseLogicSearch{false};
  // Logic distance up to which the combined route searches logic cells only.
  static inline std::atomic<int32_t> BigSearchLimit{15};

  // The map must outlive the task; the unit is kept for the caller.
  FindRouteTask(CommonLang::Ref<BattleMapData> mapData, HalvoCommon::HalvoUnit* battleUnit,
                CommonLang::Ref<CommonLang::Vector::Vector2> startPoint,
                CommonLang::Ref<CommonLang::Vector::Vector2> finalPoint);

  CommonLang::Ref<FindRouteResult> Run();
  CommonLang::Ref<FindRouteResult> RunWithMapGrid();
  CommonLang::Ref<FindRouteResult> RunWithLogicGrid();

  CommonLang::Ref<BattleMapData> mapData;
  HalvoCommon::HalvoUnit* battleUnit = nullptr;
  CommonLang::Ref<CommonLang::Vector::Vector2> startPoint;
  CommonLang::Ref<CommonLang::Vector::Vector2> finalPoint;
  int32_t startMapGrid = 0;
  int32_t finalMapGrid = 0;
  int32_t startLogicGrid = 0;
  int32_t finalLogicGrid = 0;
  CommonLang::Ref<MapGridRouteSearch> mapGridSearch;
  CommonLang::Ref<LogicGridRouteSearch> logicGridSearch;
  bool runOver = false;

 private:
  CommonLang::Ref<FindRouteResult> NewResult(CommonLang::Ref<Route> route, bool success) const;
  CommonLang::Ref<LogicGridRouteSearch> LogicSearch();
};

}  // namespace HalvoMapBattle
