#pragma once

// MapBoundsPolygon: the tests the touch code makes against a map's camera
// bounds polygon (four corners, MapObjectConfigParam::vixPos).
//
// Threading: pure functions.

#include <array>

#include "base/math/geometry.h"

struct MapBoundsPolygon {
  using Point = CommonLang::Geometry::Vector2;
  using Corners = std::array<Point, 4>;

  // Returns true iff (x, y) lies inside the polygon.
  static bool Includes(const Corners& corners, float x, float y);
  // Sets (ox, oy) to (0, 0), then tests the segment from (ux, uy) to
  // (tx, ty) against the edges p0-p1, p1-p2, p2-p3, p3-p0 in turn; the
  // first crossing gives true and its point.
  static bool Crosses(const Corners& corners, float ux, float uy, float tx, float ty, float& ox,
                      float& oy);
};
