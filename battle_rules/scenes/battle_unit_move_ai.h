#pragma once

// BattleUnitMoveAI: how a formation battle unit walks to a point or
// toward its current skill's target. A dresser skill looks for a spot
// around the target (the nearest of eighteen on a circle) and keeps it
// while it still reaches; other skills walk straight at the target.
//
// Threading: owned by its unit on the zone's thread.

#include <array>
#include <cstdint>

#include "base/lang/object.h"
#include "battle_rules/rules/unit_move_ai.h"
#include "battle_rules/scenes/normal_battle_scene_base_info.h"

namespace HalvoCommon {

class NormalBattleScene;
class NormalBattleUnit;

class BattleUnitMoveAI : public CommonLang::Object, public IUnitMoveAI {
 public:
  explicit BattleUnitMoveAI(NormalBattleUnit& unit);

  CommonAI::Zone::Instance::MoveBlockResult MoveToTargetPoint(
      const CommonLang::Vector::Vector2& targetPoint) override;
  // `distance` is not used.
  CommonAI::Zone::Instance::MoveBlockResult MoveToTargetUnit(HalvoUnit& targetUnit,
                                                              float distance) override;

  NormalBattleUnit& Owner() const noexcept { return *unit; }
  NormalBattleScene* Scene() const noexcept { return battleScene; }
  const CommonAI::Zone::Instance::MoveBlockResult& Result() const noexcept { return result; }
  int32_t MinDis() const noexcept { return minDis; }
  int32_t TargetIndex() const noexcept { return targetIndex; }
  float MoveToX() const noexcept { return moveToX; }
  float MoveToY() const noexcept { return moveToY; }

 private:
  NormalBattleUnit* unit;
  NormalBattleScene* battleScene;
  std::array<CommonLang::Vector::Vector2, NormalBattleSceneBaseInfo::AroundCount> targetAroundPos{};
  CommonAI::Zone::Instance::MoveBlockResult result;
  int32_t minDis = 0;
  int32_t disForPos = 0;
  float moveToX = 0;
  float moveToY = 0;
  int32_t targetIndex = 0;
};

}  // namespace HalvoCommon
