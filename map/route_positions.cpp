/*
 * Translates between cells and their positions on a route. The two lookups answer -1 for a miss,
 * while the two path checks throw.
 */
#include "map/route_positions.h"

#include <algorithm>

#include "base/lang/exceptions.h"

int32_t RoutePositionOf(std::span<const int32_t> route, int32_t cell) noexcept {
  const auto it = std::find(route.begin(), route.end(), cell);
  return it != route.end() ? static_cast<int32_t>(it - route.begin()) : -1;
}

int32_t RouteCellAt(std::span<const int32_t> route, int32_t position) noexcept {
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  return position >= 0 && position < static_cast<int32_t>(route.size()) ? route[static_cast<size_t>(position)] : -1;
}

void RequireRoutePath(std::span<const int32_t> path) {
  if (path.empty()) throw CommonLang::ArgumentException("pathPoints cannot be null or empty.");
}

RouteEnds FindRouteEnds(std::span<const int32_t> path, int32_t startPoint, int32_t finalPoint) {
  RequireRoutePath(path);
  // Each end takes its first match: on {4, 7, 9}, going from 7 to 9 gives 1 and 2, while 9 to 7 is
  // refused.
  const RouteEnds ends{RoutePositionOf(path, startPoint), RoutePositionOf(path, finalPoint)};
  // Refused before a mover takes it: it would walk outside the route.
  if (ends.start < 0 || ends.final < ends.start)
    throw CommonLang::ArgumentException("startPoint and finalPoint must lie on pathPoints, in walking order.");
  return ends;
}
