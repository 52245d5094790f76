#pragma once

// MapBattleUnit: a game unit of a map battle. Every configured length,
// size and speed it reads is multiplied by its scene's ScaleConfig; it
// sees every unit of the zone, walks with the map battle's move AI, takes
// its targets with a MapUnitHateSystem and fills its skills with
// MapBattleSkill.
//
// Made by HalvoZoneFactory::CreateUnit in a map battle scene.
// Threading: belongs to the thread that steps its zone.

#include <cstdint>
#include <memory>

#include "battle_rules/scenes/normal_battle_view_triggers.h"
#include "battle_rules/scenes/scaled_battle_kinds.h"

namespace HalvoCommon {

class MapBattleScene;
class MapUnitHateSystem;

// A map battle unit's view is the formation battle unit's: every selected
// unit of the zone, whatever the distance.
class MapBattleViewTriggers : public NormalBattleViewTriggers {
 public:
  using NormalBattleViewTriggers::NormalBattleViewTriggers;
};

class MapBattleObjectRangeSensing : public NormalBattleObjectRangeSensing {
 public:
  using NormalBattleObjectRangeSensing::NormalBattleObjectRangeSensing;
};

class MapBattleUnit
    : public ScaledBattleUnit<MapBattleScene, MapBattleViewTriggers, MapBattleObjectRangeSensing, MapUnitHateSystem> {
  CL_REFLECT(MapBattleUnit)
 public:
  MapBattleUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
                const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
                uint8_t force, int32_t level);
  ~MapBattleUnit() override;

  bool IntersectMap() const override { return true; }

  // A straight step, refused when the line crosses a blocked map cell.
  CommonAI::Zone::Instance::MoveBlockResult moveLinear(float distance, float angle, bool ignore_map,
                                                       bool ignore_obj) override;
  bool moveBlink(const CommonAI::Zone::BlinkMove& blink, const CommonLang::Vector::Vector2* targetPos,
                 CommonAI::Zone::Instance::InstanceZoneObject* targetUnit) override;
  // Whether the line crosses a blocked map cell (battle maps have none).
  bool LineCollidesMap(float sx, float sy, float ex, float ey) const;

  void onObjectEnterView(CommonAI::Zone::Instance::ViewTrigger& src,
                         CommonAI::Zone::Instance::InstanceZoneObject& obj) override;
  void onObjectLeaveView(CommonAI::Zone::Instance::ViewTrigger& src,
                         CommonAI::Zone::Instance::InstanceZoneObject& obj) override;
  CommonLang::Ref<HalvoSkill> NewSkill() const override;

 protected:
  std::shared_ptr<IUnitMoveAI> CreateUnitMoveAI() override;
};

}  // namespace HalvoCommon
