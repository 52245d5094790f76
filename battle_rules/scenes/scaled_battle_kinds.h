#pragma once

// The parts the formation and the map battle kinds share: a unit, a skill
// and a spell whose configured lengths, sizes and speeds are multiplied by
// their scene's ScaleConfig, and the move AIs' common steps. SceneT gives
// the scale through SceneT::ScaleOf(zone) and SceneT::DefaultScaleConfig;
// each kind keeps its own rules (moves, view order, range test, launch
// placement) in its own class.
//
// The members are defined once in scaled_battle_kinds.cpp and made there
// for the two kinds only.
//
// Threading: everything belongs to the thread that steps its zone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/math/vector2.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/ten_thousandths.h"
#include "zone/instance/instance_spell.h"

namespace HalvoCommon {

// SensingT is built from the scale; TriggerT from the zone, with this unit
// as its listener; HateT is what the factory's hate system is taken as.
template <class SceneT, class TriggerT, class SensingT, class HateT>
class ScaledBattleUnit : public HalvoUnit {
 public:
  ScaledBattleUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
                   const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
                   const CommonLang::Str& name, uint8_t force, int32_t level);
  ~ScaledBattleUnit() override;

  // The zone's scale (the default outside a scene of the kind).
  float Scale() const;
  SceneT* BattleScene() const;
  HateT* UnitHateSystem() const noexcept { return unitHateSystem.get(); }
  // Creates the hate system when the unit has none.
  void EnsureHateSystem() { CreateHateSystem(); }

  float BodyBlockSize() const override;
  float BodyHitSize() const override;
  float BodyHeight() const override;
  float LaunchSpellRadius() const override;
  // Scaled; with the body size included, the already scaled body size is
  // scaled once more (kept for result parity).
  float GetSkillAttackRange(float range) const override;
  float MoveToTargetMinIntervalDistance(float distance) override;
  CommonLang::Ref<FallingDown> StartFly(CommonLang::Object* launcher, float speedZ, float gravity,
                                        float zlimit) override;
  HitMoveHandle StartHitMove(CommonLang::Object* launcher, float direction, float rotateSpeedSEC,
                             int32_t expectlTimeMS, float moveSpeedSEC, float moveSpeedAdd,
                             float moveSpeedAcc, bool isNoneTouch) override;

  // Test and script access to the avatar switch.
  bool IsMakeAvatar() const noexcept { return isMakeAvatar; }
  void IsMakeAvatar(bool value) noexcept { isMakeAvatar = value; }

 protected:
  // The all-seeing view, then the move speed: at least the configured
  // least step, scaled.
  void onCreated() override;
  // Lets go of the seen units and the targeting lists, which hold other
  // units of the zone (and so hold each other).
  void Disposing() override;
  CommonLang::Ref<CommonAI::Zone::Instance::ObjectRangeSensing> CreateObjectRangeSensing() override;
  void CreateHateSystem() override;

 private:
  CommonLang::Ref<HateT> unitHateSystem;
};

template <class SceneT>
class ScaledBattleSkill : public HalvoSkill {
 public:
  float AttackRange() const override;

 protected:
  // The owner's scene scale (the default without an owner).
  float SceneScale() const;
  // The target a range test measures to, taken and kept when there is
  // none yet; null when there is none to take.
  HalvoUnit* TakeRangeTarget();
};

template <class SceneT>
class ScaledBattleSpell : public CommonAI::Zone::Instance::InstanceSpell {
 public:
  ScaledBattleSpell(CommonAI::Zone::Instance::InstanceZone& zone,
                    CommonLang::Ref<CommonAI::Zone::SpellTemplate> data,
                    CommonLang::Ref<CommonAI::Zone::LaunchSpell> launch,
                    CommonAI::Zone::Instance::InstanceUnit* launcher,
                    CommonAI::Zone::Instance::InstanceZoneObject* sender);

  SceneT* MapScene() const noexcept { return mapScene; }
  float BodyHeight() const override;
  float SeekingRange() const override;
  CommonAI::Zone::Instance::InstanceUnit* GetTarget() override;
  void MorePointLocusMoveToTargetPos() override;
  void UpdateSpeed() override;

 protected:
  // Takes a target when there is none, syncs the id and the launch
  // direction; gives the scaled launch radius, or the sending unit's own
  // (scaled already) when the launch starts from its body. Needs mInfo.
  float BeginLaunch();
  float SpellScale() const noexcept { return scale; }

 private:
  SceneT* mapScene;
  float scale;
};

// The index of the around point (in ten-thousandths) nearest to (x, y);
// a tie keeps the first. `minDis` and `disForPos` are left as the search
// leaves them.
template <std::size_t N>
int32_t NearestAroundIndex(float x, float y,
                           const std::array<CommonLang::Vector::Vector2, N>& around,
                           int32_t& minDis, int32_t& disForPos) {
  int32_t index = 0;
  minDis = std::numeric_limits<int32_t>::max();
  for (std::size_t i = 0; i < N; ++i) {
    const CommonLang::Vector::Vector2& p = around[i];
    const float dist = CommonLang::CMath::getDistance(x, y, p.x / 10000.0f, p.y / 10000.0f);
    disForPos = CommonLang::TruncToS32(static_cast<double>(dist * 100000.0f));
    if (disForPos < minDis) {
      minDis = disForPos;
      index = static_cast<int32_t>(i);
    }
  }
  return index;
}

}  // namespace HalvoCommon
