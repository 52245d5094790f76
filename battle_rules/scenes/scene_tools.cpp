/*
 * Finds where two segments cross by solving for the position along each of them.
 */
#include "battle_rules/scenes/scene_tools.h"

namespace HalvoCommon {

bool SceneTools::LineLineIntersect(float line1X1, float line1Y1, float line1X2, float line1Y2,
                                   float line2X1, float line2Y1, float line2X2, float line2Y2,
                                   float& ox, float& oy) {
  ox = 0;
  oy = 0;
  const float d1x = line1X2 - line1X1;
  const float d1y = line1Y2 - line1Y1;
  const float d2x = line2X2 - line2X1;
  const float d2y = line2Y2 - line2Y1;
  // Cross product of the directions, zero when parallel. For (0,0)-(4,0) and (1,-1)-(1,1) it is 8,
  // u is 0.5 and t is 0.25, giving (1, 0).
  const float den = d1x * d2y - d1y * d2x;
  if (den == 0) return false;
  const float wx = line1X1 - line2X1;
  const float wy = line1Y1 - line2Y1;
  const float u = (d1x * wy - d1y * wx) / den;
  if (u > 1 || u < 0) return false;
  const float t = (wy * d2x - wx * d2y) / den;
  if (t < 0 || t > 1) return false;
  ox = line1X1 + t * d1x;
  oy = line1Y1 + t * d1y;
  return true;
}

}  // namespace HalvoCommon
