#pragma once

// Collider: the static tests that decide whether a zone object lies in or
// touches a shape. A test reads only the object's position and, for the
// body tests, one of its two body radii (block or hit); it changes
// nothing. Shapes are in zone coordinates, angles in radians.
//
// Each test answers exactly what its CMath primitive answers: the circle
// tests compare scaled integers (x 10000, rounded), so differences below
// 1/10000 of a unit do not count, and every test counts touching as a hit.
// Thread-safe: no state.
//
// The five delegate types carry any test of the matching shape (a static
// member or any callable), so one range search serves every shape and body.

#include <functional>

#include "zone/instance/instance_zone_object.h"

namespace CommonAI::Zone::Helper {

class Collider {
 public:
  Collider() = delete;

  using ObjectBodyTouchRound =
      std::function<bool(const Instance::InstanceZoneObject& o, float x, float y, float r)>;
  using ObjectBodyTouchFan = std::function<bool(const Instance::InstanceZoneObject& o, float x,
                                                float y, float r, float sa, float ea)>;
  using ObjectBodyTouchRect = std::function<bool(const Instance::InstanceZoneObject& o, float x1,
                                                 float y1, float x2, float y2)>;
  using ObjectBodyTouchRoundLine = std::function<bool(
      const Instance::InstanceZoneObject& o, float sx, float sy, float dx, float dy, float line_r)>;
  using ObjectBodyTouchRectLine = std::function<bool(
      const Instance::InstanceZoneObject& o, float x1, float y1, float x2, float y2, float line_r)>;

  // ---- Circle (x, y, r) ----

  // Returns true iff the object's position lies inside or on the circle.
  static bool Object_Pos_IncludeInRound(const Instance::InstanceZoneObject& o, float x, float y,
                                        float r);
  // Returns true iff the block body touches the circle.
  static bool Object_BlockBody_TouchRound(const Instance::InstanceZoneObject& o, float x, float y,
                                          float r);
  static bool Object_HitBody_TouchRound(const Instance::InstanceZoneObject& o, float x, float y,
                                        float r);

  // ---- Fan: apex (x, y), radius `distance`, between two angles ----

  // Returns true iff the position lies in the fan; a fan whose end angle
  // lies below its start (after normalising) runs through 0.
  static bool Object_Pos_IncludeInFan(const Instance::InstanceZoneObject& o, float x, float y,
                                      float distance, float startAngle, float endAngle);
  // Returns true iff the direction to the body's centre lies between the
  // smaller and the larger angle and the body is within reach. The fan's
  // straight edges are not tested against the body.
  static bool Object_BlockBody_TouchFan(const Instance::InstanceZoneObject& o, float x, float y,
                                        float distance, float startAngle, float endAngle);
  static bool Object_HitBody_TouchFan(const Instance::InstanceZoneObject& o, float x, float y,
                                      float distance, float startAngle, float endAngle);

  // ---- Axis-aligned rectangle (x1, y1)-(x2, y2); REQUIRES: x1 <= x2, y1 <= y2 ----

  static bool Object_Pos_IncludeInRect(const Instance::InstanceZoneObject& o, float x1, float y1,
                                       float x2, float y2);
  // Returns true iff the body's bounding square overlaps or touches the
  // rectangle.
  static bool Object_BlockBody_TouchRect(const Instance::InstanceZoneObject& o, float x1, float y1,
                                         float x2, float y2);
  static bool Object_HitBody_TouchRect(const Instance::InstanceZoneObject& o, float x1, float y1,
                                       float x2, float y2);

  // ---- Capsule: segment (sx, sy)-(dx, dy) widened by `line_r`, round ends ----

  // Returns true iff the body touches the capsule; a zero-length segment
  // still hits through its end circles.
  static bool Object_BlockBody_TouchRoundLine(const Instance::InstanceZoneObject& o, float sx,
                                              float sy, float dx, float dy, float line_r);
  static bool Object_HitBody_TouchRoundLine(const Instance::InstanceZoneObject& o, float sx,
                                            float sy, float dx, float dy, float line_r);

  // ---- Strip: segment (x1, y1)-(x2, y2) widened by `line_r`, square ends ----

  static bool Object_BlockBody_TouchRectLine(const Instance::InstanceZoneObject& o, float x1,
                                             float y1, float x2, float y2, float line_r);
  static bool Object_HitBody_TouchRectLine(const Instance::InstanceZoneObject& o, float x1,
                                           float y1, float x2, float y2, float line_r);
};

}  // namespace CommonAI::Zone::Helper
