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
#include <vector>

#include "battle_rules/rules/halvo_unit.h"

namespace HalvoCommon {

class BattleUnitHateSystem;
class NormalBattleScene;

class NormalBattleUnit : public HalvoUnit {
  CL_REFLECT(NormalBattleUnit)
 public:
  NormalBattleUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
                   const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
                   uint8_t force, int32_t level);
  ~NormalBattleUnit() override;

  // The zone's scale (the default outside a formation scene).
  float Scale() const;
  NormalBattleScene* BattleScene() const;
  BattleUnitHateSystem* UnitHateSystem() const noexcept { return unitHateSystem.get(); }
  // Creates the hate system when the unit has none.
  void EnsureHateSystem() { CreateHateSystem(); }

  bool IntersectMap() const override { return false; }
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

  // Test and script access to the avatar switch.
  bool IsMakeAvatar() const noexcept { return isMakeAvatar; }
  void IsMakeAvatar(bool value) noexcept { isMakeAvatar = value; }

 protected:
  void onCreated() override;
  // Lets go of the seen units and the targeting lists, which hold other
  // units of the zone (and so hold each other).
  void Disposing() override;
  CommonLang::Ref<CommonAI::Zone::Instance::ObjectRangeSensing> CreateObjectRangeSensing() override;
  void CreateHateSystem() override;
  std::shared_ptr<IUnitMoveAI> CreateUnitMoveAI() override;

 private:
  CommonLang::Ref<BattleUnitHateSystem> unitHateSystem;
};

}  // namespace HalvoCommon
