/*
 * Answers two questions about a four-corner polygon, whether a point is inside and where a segment
 * crosses its outline, by handing the geometry to shared math helpers.
 */
#include "map_view/map_bounds_polygon.h"

#include <span>

#include "base/math/c_math.h"
#include "map_data/map_basic_data.h"

bool MapBoundsPolygon::Includes(const Corners& corners, float x, float y) {
  return CommonLang::CMath::includePolygonPoint(std::span<const Point>(corners.data(), corners.size()),
                                                x, y);
}

bool MapBoundsPolygon::Crosses(const Corners& corners, float ux, float uy, float tx, float ty,
                               float& ox, float& oy) {
  ox = 0;
  oy = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Point& a = corners[i];
    // The modulo closes the outline: for i = 3 the end is corner 0. The first edge hit in index
    // order wins, which need not be the crossing nearest to (ux, uy).
    const Point& b = corners[(i + 1) % corners.size()];
    if (MapBasicData::LineLineIntersect(ux, uy, tx, ty, a.X, a.Y, b.X, b.Y, ox, oy)) return true;
  }
  return false;
}
