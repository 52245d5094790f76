#pragma once

// AttackRangeHelper: which units lie inside an attack shape placed at a
// point, for one launcher. Skills and spells set the shape's properties,
// then ask; the units come from the zone's unit list in its order, and only
// those the zone finds attackable for the launcher are kept.
//
// The helper keeps the weapon, reason and ring radius of the query in
// progress, so one helper serves one query at a time. Zone thread only.

#include <cstdint>

#include "base/lang/list.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"

namespace CommonAI::Zone {
class ITemplateData;
namespace Formula {
class AttackSource;
}
namespace Instance {
class InstanceUnit;
class InstanceZone;
class InstanceSpell;
class SpellChainLevelInfo;
}  // namespace Instance
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Helper {

// Why a unit is being tested; handed on to a scene's own rule.
enum class AttackReason : uint8_t {
  Attack = 0,
  Look = 1,
  Damaged = 2,
  MoveBlocked = 3,
  Tracing = 4,
};

// The shapes of an attack (the values of the skill and spell shapes).
enum class AttackShape : uint8_t {
  Round = 0,
  Fan = 1,
  Strip = 2,
  StripRay = 3,
  StripRayTouchEnd = 4,
  LineToTarget = 5,
  Circle = 6,
  LineToStart = 7,
  RectStrip = 12,
  RectStripRay = 13,
  WideStrip = 14,
  Single = 255,
};

class AttackRangeHelper {
 public:
  // The launcher's zone is fixed here.
  explicit AttackRangeHelper(Instance::InstanceUnit& launcher);

  Instance::InstanceUnit& LauncherUnit() const noexcept { return *mLauncherUnit; }
  Instance::InstanceZone& Parent() const noexcept { return *mParent; }
  // Inner radius of the last ring (Circle) query.
  float CircleInR() const noexcept { return mCircleInR; }
  AttackReason Reason() const noexcept { return mAttackReason; }
  ITemplateData* Weapon() const noexcept { return mWeapon; }

  AttackShape Shape = AttackShape::Round;
  SkillTemplate::CastTarget ExpectTarget = SkillTemplate::CastTarget::Enemy;
  // Radius of Round, Fan and Circle.
  float BodySize = 0.0f;
  // Full opening of Fan, radians.
  float FanAngle = 0.0f;
  float Direction = 0.0f;
  // Length of strips and rays; thickness of WideStrip.
  float Distance = 0.0f;
  // Width of strips; ring thickness of Circle; length of WideStrip.
  float StripWide = 0.0f;

  // Appends the attackable units inside the shape placed at (X, Y). With
  // max_affect > 0 a longer list (earlier entries included) is shuffled
  // with the zone's random source and cut to max_affect. PrevX and PrevY
  // are not used.
  void GetShapeAttackable(CommonLang::List<Instance::InstanceUnit*>& list, AttackReason reason,
                          ITemplateData* weapon, float X, float Y, float PrevX, float PrevY,
                          int32_t max_affect);

 private:
  // Whether `u` lies in the shape at (x, y) and is attackable.
  bool Accepts(Instance::InstanceUnit& u, float x, float y);

  Instance::InstanceUnit* mLauncherUnit;
  Instance::InstanceZone* mParent;
  float mCircleInR = 0.0f;
  AttackReason mAttackReason = AttackReason::Attack;
  ITemplateData* mWeapon = nullptr;
};

}  // namespace CommonAI::Zone::Helper
