/*
 * Advances speed, heading and position over one time step, picks the heading of a hit's push, and
 * packs positions and headings for streams. Times are in milliseconds and rates per second, hence
 * the divisions by 1000. MoveToTargetTunning turns through DirectionChange before it moves, so the
 * step follows the new heading. The stream calls write no mark of the form used: the reader must
 * pass the same `half` and keep the writer's order, or it misreads what follows.
 */
#include "zone/space/move_helper.h"

#include <cmath>
#include <limits>

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "zone/instance/instance_zone_object.h"

namespace CommonAI::Zone::Helper {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

using CommonLang::MathAtan2F;
using CommonLang::MathCosF;
using CommonLang::MathSinF;
}  // namespace

float MoveHelper::GetDistance(int32_t timeMS, float speedSEC) {
  return static_cast<float>(timeMS) * speedSEC / 1000.0f;
}

// Speed 10 with addSec 5 and accSec 0.2 over 100 ms gains 0.5 + 0.2 and becomes 10.7.
void MoveHelper::UpdateSpeed(int32_t intervalMS, float& speed, float addSec, float accSec) {
  const float interval = static_cast<float>(intervalMS);
  const float add = addSec == 0.0f ? 0.0f : interval * addSec / 1000.0f;
  const float acc = accSec == 0.0f ? 0.0f : speed * accSec * interval / 1000.0f;
  speed += add + acc;
}

void MoveHelper::UpdateSpeed(int32_t intervalMS, float& speed, float addSec, float accSec,
                             float speedMin, float speedMax) {
  UpdateSpeed(intervalMS, speed, addSec, accSec);
  // The floor is applied last, so it wins if the limits cross: speed 4 with maximum 3 and minimum
  // 5 ends at 5.
  if (speed > speedMax) speed = speedMax;
  if (speed < speedMin) speed = speedMin;
}

float MoveHelper::DirectionChange(float dst, float cur, float turnSpeedSEC, int32_t intervalMS) {
  if (!(turnSpeedSEC > 0.0f)) return dst;
  const float a = CommonLang::CMath::OpitimizeRadians(dst) + kTwoPi;
  const float b = CommonLang::CMath::OpitimizeRadians(cur) + kTwoPi;
  const float diff = std::fabs(a - b);
  const float step = static_cast<float>(intervalMS) * turnSpeedSEC / 1000.0f;
  const float around = kTwoPi - diff;
  // Turning from 0.1 to 6.2 gives diff 6.1 and around about 0.18. The target is the larger angle
  // but lies nearer downwards, so a step of 0.05 leaves 0.05. Returning dst within reach keeps the
  // heading from swinging about it.
  if (diff > around) {  // the short way crosses 0
    if (around <= step) return dst;
    return a > b ? cur - step : cur + step;
  }
  if (diff <= step) return dst;
  return a > b ? cur + step : cur - step;
}

void MoveHelper::MoveToTargetTunning(float& x, float& y, float& direction, float tx, float ty,
                                     float speedSEC, float turnSpeedSEC, int32_t intervalMS) {
  const float wanted = MathAtan2F(ty - y, tx - x);
  direction = DirectionChange(wanted, direction, turnSpeedSEC, intervalMS);
  // The step is not cut to the distance left, so a fast mover can pass (tx, ty); noticing arrival
  // is up to the caller.
  const float distance = static_cast<float>(intervalMS) / 1000.0f * speedSEC;
  x += MathCosF(direction) * distance;
  y += MathSinF(direction) * distance;
}

int32_t MoveHelper::CalculateFlyTimeMS(float z, float z_speed, float z_limit, float gravity,
                                       int32_t intervalMS) {
  // Without a positive step the loop would never advance.
  if (intervalMS < 1) return 0;
  constexpr int32_t kNever = std::numeric_limits<int32_t>::max();
  const float interval = static_cast<float>(intervalMS);
  const float fall = interval * gravity / 1000.0f;
  int32_t total = 0;
  // Each round moves with the old speed, then applies gravity. From z = 1 at rest with gravity 10
  // and 500 ms steps, round one stays at 1; round two falls 2.5 to -1.5, so 300 of the 1000 ms lie
  // below ground and the answer is 700.
  do {
    const float dz = z_speed * interval / 1000.0f;
    z += dz;
    if (total > kNever - intervalMS) return kNever;
    total += intervalMS;
    if (z < 0.0f) total -= CommonLang::SaturateCast<int32_t>(std::fabs(z / dz * interval));
    // The height itself is not clamped, so the body may end this round above z_limit; gravity then
    // acts on the zeroed speed at once.
    if (z > z_limit && z_speed > 0.0f && z_limit != 0.0f) z_speed = 0.0f;
    const float next = z_speed - fall;
    // Without gravity a rising or hovering body stays up for good; a pull too
    // weak to show in f32 ends at the cap on the total above.
    if (z > 0.0f && next >= 0.0f && !(fall > 0.0f)) return kNever;
    z_speed = next;
  } while (z > 0.0f);
  return total;
}

float MoveHelper::CalulateParabolicHeight(float maxHeight, float totalTimeMS, float currentTimeMS) {
  // Half a sine wave: the height peaks halfway through and is 0 at both ends; past totalTimeMS it
  // goes negative.
  return MathSinF(currentTimeMS / totalTimeMS * kPi) * maxHeight;
}

float MoveHelper::CalculateHitMoveDirection(const Instance::InstanceZoneObject& damaged,
                                            const Instance::InstanceZoneObject& attacker,
                                            AttackProp::HitMoveType type) {
  using HitMoveType = AttackProp::HitMoveType;
  switch (type) {
    case HitMoveType::BySenderPosition:
      return MathAtan2F(damaged.Y() - attacker.Y(), damaged.X() - attacker.X());
    case HitMoveType::BySenderDirection:
      return attacker.Direction();
    case HitMoveType::BySenderLeftRight: {
      const float d = attacker.Direction();
      const float ax = attacker.X();
      const float ay = attacker.Y();
      // A second point ahead of the attacker fixes the line of its heading; the push is at a right
      // angle to that line, its sign chosen by the side the damaged object stands on.
      const float px = ax + MathCosF(d) * 10.0f;
      const float py = ay + MathSinF(d) * 10.0f;
      const auto side = CommonLang::CMath::PointOnLine(ax, ay, px, py, damaged.X(), damaged.Y());
      return static_cast<int32_t>(side) == 0 ? d - kHalfPi : d + kHalfPi;
    }
    case HitMoveType::ToSenderCenter:
    case HitMoveType::ToSenderBodySize:
      // The positions play no part: the push simply runs against the attacker's heading.
      return attacker.Direction() + kPi;
    default:
      return damaged.Direction() + kPi;
  }
}

uint16_t MoveHelper::ToPos16(float x) {
  // The low 16 bits of the truncated product: out-of-range values wrap.
  const float product = x * 255.0f;
  // 12.5 becomes 3187 and reads back as about 12.498; 258 gives 65790, which wraps to 254 and
  // reads back as about 1.
  return static_cast<uint16_t>(static_cast<uint32_t>(CommonLang::TruncToS32(product)));
}

uint8_t MoveHelper::ToDirectionD8(float d) {
  const float normal = CommonLang::CMath::OpitimizeRadians(d);
  const float scaled = normal / kTwoPi * 255.0f;
  return static_cast<uint8_t>(static_cast<uint32_t>(CommonLang::TruncToS32(scaled)));
}

float MoveHelper::ToDirectionF32(uint32_t b) {
  // Bytes 0 and 255 stand for the same heading, since 255 gives a full turn.
  return static_cast<float>(b & 0xFFu) * kTwoPi / 255.0f;
}

void MoveHelper::WritePos(bool half, float x, CommonLang::IOutputStream& out) {
  if (half) {
    out.PutU16(ToPos16(x));
  } else {
    out.PutF32(x);
  }
}

void MoveHelper::WritePos(bool half, float x, float y, CommonLang::IOutputStream& out) {
  WritePos(half, x, out);
  WritePos(half, y, out);
}

void MoveHelper::WriteDirection(bool half, float d, CommonLang::IOutputStream& out) {
  if (half) {
    out.PutU8(ToDirectionD8(d));
  } else {
    out.PutF32(d);
  }
}

void MoveHelper::WritePosAndDirection(bool half, float x, float y, float d,
                                      CommonLang::IOutputStream& out) {
  WritePos(half, x, y, out);
  WriteDirection(half, d, out);
}

void MoveHelper::ReadPos(bool half, float& x, CommonLang::IInputStream& in) {
  x = half ? ToPosF32(in.GetU16()) : in.GetF32();
}

void MoveHelper::ReadPos(bool half, float& x, float& y, CommonLang::IInputStream& in) {
  ReadPos(half, x, in);
  ReadPos(half, y, in);
}

void MoveHelper::ReadDirection(bool half, float& d, CommonLang::IInputStream& in) {
  d = half ? ToDirectionF32(in.GetU8()) : in.GetF32();
}

void MoveHelper::ReadPosAndDirection(bool half, float& x, float& y, float& d,
                                     CommonLang::IInputStream& in) {
  ReadPos(half, x, y, in);
  ReadDirection(half, d, in);
}

}  // namespace CommonAI::Zone::Helper
