/*
 * Cuts a route to start at the first match of the unit's cell, so a route crossing it twice keeps
 * its loop.
 */
#include "map_view/unit_march_line.h"

#include <algorithm>

void UnitMarchLine::SetRoute(const std::vector<int32_t>& route) {
  const auto at = std::find(route.begin(), route.end(), unitObj->GridIndex());
  currentLines.clear();
  currentIndex = -1;
  if (at == route.end() || at + 1 == route.end()) return;
  currentLines.assign(at, route.end());
  currentIndex = 0;
}
