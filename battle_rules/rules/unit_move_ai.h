#pragma once

// How states move a game unit toward a point or a unit. HalvoMoveAI is the
// plain unit's; the battle kinds bring their own.

#include "base/lang/object.h"
#include "base/math/vector2.h"
#include "zone/instance/move_result.h"

namespace HalvoCommon {

class HalvoUnit;

class IUnitMoveAI {
 public:
  virtual ~IUnitMoveAI() = default;
  virtual CommonAI::Zone::Instance::MoveBlockResult MoveToTargetPoint(
      const CommonLang::Vector::Vector2& targetPoint) = 0;
  virtual CommonAI::Zone::Instance::MoveBlockResult MoveToTargetUnit(HalvoUnit& targetUnit,
                                                                      float distance) = 0;
};

class HalvoMoveAI : public CommonLang::Object, public IUnitMoveAI {
 public:
  // The unit's move speed is taken once, here.
  explicit HalvoMoveAI(HalvoUnit& unit);

  CommonAI::Zone::Instance::MoveBlockResult MoveToTargetPoint(
      const CommonLang::Vector::Vector2& targetPoint) override;
  // Toward the nearest of the target's eight surrounding positions (the
  // target's own position outside the grid scene), the first two pulled
  // in by the distance.
  CommonAI::Zone::Instance::MoveBlockResult MoveToTargetUnit(HalvoUnit& targetUnit,
                                                              float distance) override;

 private:
  HalvoUnit* unit;
  float moveSpeedSEC;
  CommonAI::Zone::Instance::MoveBlockResult moveResult;
  float moveToX = 0;
  float moveToY = 0;
};

}  // namespace HalvoCommon
