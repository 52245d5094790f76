#pragma once

// Position lookups on a route of cell indexes, shared by the route movers
// so that no route read ever leaves the list.

#include <cstdint>
#include <span>

struct RouteEnds {
  int32_t start;
  int32_t final;
};

// Returns the first position of `cell` in `route`, or -1.
int32_t RoutePositionOf(std::span<const int32_t> route, int32_t cell) noexcept;
// Returns the cell at `position`, or -1 outside the route.
int32_t RouteCellAt(std::span<const int32_t> route, int32_t position) noexcept;
// Returns the positions of a move's first and last cells. Throws
// CommonLang::ArgumentException for an empty path, for an end cell not on
// it, or for a final cell before the start.
RouteEnds FindRouteEnds(std::span<const int32_t> path, int32_t startPoint, int32_t finalPoint);
// Throws CommonLang::ArgumentException for an empty path.
void RequireRoutePath(std::span<const int32_t> path);
