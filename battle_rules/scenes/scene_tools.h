#pragma once

// Plane geometry helpers of the battle scenes.

namespace HalvoCommon {

class SceneTools {
 public:
  // Whether segment 1 meets segment 2; (ox, oy) receives the meeting point,
  // (0, 0) when they do not meet. Parallel segments never meet, collinear
  // ones included.
  static bool LineLineIntersect(float line1X1, float line1Y1, float line1X2, float line1Y2,
                                float line2X1, float line2Y1, float line2X2, float line2Y2,
                                float& ox, float& oy);
};

}  // namespace HalvoCommon
