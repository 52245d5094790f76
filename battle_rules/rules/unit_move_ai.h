#pragma once

// How states move a game unit toward a point or a unit. HalvoMoveAI is the
// plain unit's; the battle kinds bring their own.

#include <array>

#include "base/lang/object.h"
#include "base/math/vector2.h"
#include "zone/instance/move_result.h"

namespace HalvoCommon {

class HalvoScene;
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
  static constexpr int AroundCount = 8;

  // The unit's move speed, and whether its zone is the grid scene, are
  // taken once, here.
  explicit HalvoMoveAI(HalvoUnit& unit);

  CommonAI::Zone::Instance::MoveBlockResult MoveToTargetPoint(
      const CommonLang::Vector::Vector2& targetPoint) override;
  // In the grid scene: toward the nearest of the eight cells around the
  // target (the first of equal distances), the left and right ones pulled
  // in to `distance` less the unit's body hit size. Elsewhere: toward the
  // target's own position.
  CommonAI::Zone::Instance::MoveBlockResult MoveToTargetUnit(HalvoUnit& targetUnit,
                                                              float distance) override;

 private:
  HalvoUnit* unit;
  // The unit's zone when it is the grid scene; the zone outlives its units.
  HalvoScene* halvoScene;
  std::array<CommonLang::Vector::Vector2, AroundCount> aroundPos;
  float moveSpeedSEC;
  CommonAI::Zone::Instance::MoveBlockResult moveResult;
  float minDis = 0;
  float disForPos = 0;
  float moveToX = 0;
  float moveToY = 0;
};

}  // namespace HalvoCommon
