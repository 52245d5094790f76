#pragma once

// NormalBattleUnit: a game unit of a formation battle. Every configured
// length, size and speed it reads is multiplied by its scene's
// ScaleConfig; it sees every unit of the field, keeps to the border while
// it walks, makes the formation battle's blink moves and fills its skills
// with NormalBattleSkill.
//
// Made by HalvoZoneFactory::CreateUnit in a zone that is no map battle.
// Threading: belongs to the thread that steps its zone.

#include <cstdint>
#include <memory>

#include "battle_rules/scenes/normal_battle_view_triggers.h"
#include "battle_rules/scenes/scaled_battle_kinds.h"

namespace HalvoCommon {

class BattleUnitHateSystem;
class NormalBattleScene;

class NormalBattleUnit : public ScaledBattleUnit<NormalBattleScene, NormalBattleViewTriggers,
                                                 NormalBattleObjectRangeSensing, BattleUnitHateSystem> {
  CL_REFLECT(NormalBattleUnit)
 public:
  NormalBattleUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
                   const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
                   uint8_t force, int32_t level);
  ~NormalBattleUnit() override;

  bool IntersectMap() const override { return false; }

  using HalvoUnit::moveBlockTo;
  // One step; once started, the border may cut it, and the answer always
  // carries MOVE_RESULT_BLOCK_MAP.
  CommonAI::Zone::Instance::MoveBlockResult moveBlockTo(float angle, float speedSEC,
                                                        int32_t intervalMS) override;
  bool moveBlink(const CommonAI::Zone::BlinkMove& blink, const CommonLang::Vector::Vector2* targetPos,
                 CommonAI::Zone::Instance::InstanceZoneObject* targetUnit) override;

  void onObjectEnterView(CommonAI::Zone::Instance::ViewTrigger& src,
                         CommonAI::Zone::Instance::InstanceZoneObject& obj) override;
  void onObjectLeaveView(CommonAI::Zone::Instance::ViewTrigger& src,
                         CommonAI::Zone::Instance::InstanceZoneObject& obj) override;
  // The game unit's skill tables, of formation battle skills.
  CommonLang::Ref<HalvoSkill> NewSkill() const override;

 protected:
  std::shared_ptr<IUnitMoveAI> CreateUnitMoveAI() override;
};

}  // namespace HalvoCommon
