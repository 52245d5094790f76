#pragma once

// MoveHelper: stateless movement arithmetic shared by the zone objects and
// their client mirrors (step lengths, speed and turn updates, flight times,
// arc heights, the direction of a hit move), and the position and
// direction codec of every zone message and sync record: f32 in the full
// form, or two bytes per coordinate (x × 255) and one byte per direction
// (2π / 255 steps) in the compact form. The compact form wraps coordinates
// outside 0..257; the zone allows it only for terrain at most 255 wide and
// high.
//
// Determinism: single-precision arithmetic in the written order; every
// device computes the same floats. Thread-safe: no state.

#include <cstdint>

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/attack_prop.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Helper {

class MoveHelper {
 public:
  // ---- Movement arithmetic ----

  // Returns timeMS × speedSEC / 1000 in f32: the length of one step.
  static float GetDistance(int32_t timeMS, float speedSEC);
  // Adds intervalMS × addSec / 1000 and speed × accSec × intervalMS / 1000
  // to `speed`, both from the old speed; a zero factor adds nothing.
  static void UpdateSpeed(int32_t intervalMS, float& speed, float addSec, float accSec);
  // The same, then caps `speed` at speedMax and after that raises it to at
  // least speedMin.
  static void UpdateSpeed(int32_t intervalMS, float& speed, float addSec, float accSec,
                          float speedMin, float speedMax);
  // Returns `cur` turned towards `dst` by at most turnSpeedSEC × intervalMS
  // / 1000 along the shorter way, or `dst` once within reach (or for a turn
  // speed not above 0). The result is not normalised.
  static float DirectionChange(float dst, float cur, float turnSpeedSEC, int32_t intervalMS);
  // One step of a turning mover: turns `direction` towards (tx, ty) at
  // turnSpeedSEC, then moves (x, y) along the new direction by
  // intervalMS / 1000 × speedSEC.
  static void MoveToTargetTunning(float& x, float& y, float& direction, float tx, float ty,
                                  float speedSEC, float turnSpeedSEC, int32_t intervalMS);
  // Returns the milliseconds until a body at height `z` thrown upwards at
  // z_speed lands, simulated in intervalMS steps; the last step counts only
  // up to the landing. A z_limit other than 0 stops the climb at the first
  // step above it. A body that can never land (no gravity left to pull it
  // down) answers INT32_MAX, and an interval below 1 answers 0.
  static int32_t CalculateFlyTimeMS(float z, float z_speed, float z_limit, float gravity,
                                    int32_t intervalMS);
  // Returns sin(currentTimeMS / totalTimeMS × π) × maxHeight.
  static float CalulateParabolicHeight(float maxHeight, float totalTimeMS, float currentTimeMS);
  // Returns the direction in which a hit of kind `type` by `attacker`
  // pushes `damaged`.
  static float CalculateHitMoveDirection(const Instance::InstanceZoneObject& damaged,
                                         const Instance::InstanceZoneObject& attacker,
                                         AttackProp::HitMoveType type);

  // ---- Position and direction codec ----

  static uint16_t ToPos16(float x);
  static float ToPosF32(uint32_t v) { return static_cast<float>(v) / 255.0f; }
  static uint8_t ToDirectionD8(float d);
  static float ToDirectionF32(uint32_t b);

  static void WritePos(bool half, float x, CommonLang::IOutputStream& out);
  static void WritePos(bool half, float x, float y, CommonLang::IOutputStream& out);
  static void WriteDirection(bool half, float d, CommonLang::IOutputStream& out);
  static void WritePosAndDirection(bool half, float x, float y, float d,
                                   CommonLang::IOutputStream& out);

  static void ReadPos(bool half, float& x, CommonLang::IInputStream& in);
  static void ReadPos(bool half, float& x, float& y, CommonLang::IInputStream& in);
  static void ReadDirection(bool half, float& d, CommonLang::IInputStream& in);
  static void ReadPosAndDirection(bool half, float& x, float& y, float& d,
                                  CommonLang::IInputStream& in);
};

}  // namespace CommonAI::Zone::Helper
