#pragma once

// InstanceUnit: the simulated unit of a zone, a zone object with its own
// copy of a unit template, a name, a side (force) and a level, hit points
// and mana, and the events that unit triggers and event scripts listen to.
// Only its kinds are made, by the installed factory.
//
// Hit points and mana are stored as given here; their clamping to the
// maxima and their synchronisation to clients belong to the unit's field
// rules. A unit is dead while its hit points are below 1.
//
// Current surface for path following: the move speed and guard range are
// stored values taken from the template, with setters; the action status
// is stored as set (no sub-state, no change tracking yet).
//
// Threading: a unit belongs to the thread that steps its zone; its events
// are raised on that thread.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/vector2.h"
#include "zone/instance/handler_list.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/messages/zone_events.h"

namespace CommonAI::Zone {
class UnitInfo;
class SkillTemplate;
class BuffTemplate;
class UnitTriggerTemplate;
class LaunchSkill;
namespace Formula {
class AttackSource;
}
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class InstanceUnit : public InstanceZoneObject {
 public:
  // The unit's events: the unit itself, then what happened. `attacker`,
  // `target` and `source` may be null; `hp` is the hit points the hit took
  // (negative for a cure).
  using UpdateHandler = std::function<void(InstanceUnit& unit)>;
  using DamageHandler = std::function<void(InstanceUnit& obj, InstanceUnit* attacker, int64_t hp,
                                           Formula::AttackSource* source)>;
  using AttackHandler = std::function<void(InstanceUnit& obj, InstanceUnit* target, int64_t hp,
                                           Formula::AttackSource* source)>;

  // How a skill is aimed; a small value copied whenever it is passed on.
  struct LaunchSkillParam {
    LaunchSkillParam() = default;
    LaunchSkillParam(uint32_t targetUnitID, CommonLang::Ref<CommonLang::Vector::Vector2> spellTargetPos,
                     bool autoFocusNearTarget)
        : TargetUnitID(targetUnitID),
          SpellTargetPos(std::move(spellTargetPos)),
          AutoFocusNearTarget(autoFocusNearTarget) {}
    uint32_t TargetUnitID = 0;
    // May be null; a key frame may move this very point.
    CommonLang::Ref<CommonLang::Vector::Vector2> SpellTargetPos;
    bool AutoFocusNearTarget = false;
  };

  // One skill of the unit: its own copy of the skill template.
  class SkillState : public CommonLang::Object {
   public:
    SkillState(CommonLang::Ref<SkillTemplate> data, CommonLang::Ref<Zone::LaunchSkill> skill,
               InstanceUnit& owner)
        : Data(std::move(data)), LaunchSkill(std::move(skill)), Owner(&owner) {}

    CommonLang::Ref<SkillTemplate> Data;
    // The launch entry the skill was added with.
    CommonLang::Ref<Zone::LaunchSkill> LaunchSkill;
    InstanceUnit* Owner;
  };

  // One buff on the unit: its template, the unit that carries it and the
  // unit that gave it.
  class BuffState : public CommonLang::Object {
   public:
    // REQUIRES: `sender` is null or held by a Ref.
    BuffState(CommonLang::Ref<BuffTemplate> data, InstanceUnit& unit, InstanceUnit* sender,
              uint8_t overlay_level, bool equip);

    const CommonLang::Ref<BuffTemplate>& Data() const noexcept { return mData; }
    InstanceUnit& Owner() const noexcept { return *mOwner; }
    // The unit that gave the buff; null once it is gone.
    CommonLang::Ref<InstanceUnit> Sender() const { return sender.lock(); }
    uint8_t OverlayLevel() const noexcept { return overlay_level; }
    bool IsEquip() const noexcept { return mIsEquip; }

   private:
    CommonLang::Ref<BuffTemplate> mData;
    InstanceUnit* mOwner;
    CommonLang::WeakRef<InstanceUnit> sender;
    uint8_t overlay_level;
    bool mIsEquip;
  };

  // One unit trigger on the unit: its template.
  class TriggerState : public CommonLang::Object {
   public:
    TriggerState(CommonLang::Ref<UnitTriggerTemplate> data, InstanceUnit& unit)
        : mData(std::move(data)), mOwner(&unit) {}

    const CommonLang::Ref<UnitTriggerTemplate>& Data() const noexcept { return mData; }
    InstanceUnit& Owner() const noexcept { return *mOwner; }

   private:
    CommonLang::Ref<UnitTriggerTemplate> mData;
    InstanceUnit* mOwner;
  };

  ~InstanceUnit() override = default;

  // The unit's own template.
  const CommonLang::Ref<UnitInfo>& Info() const noexcept { return mInfo; }
  const CommonLang::Str& Name() const noexcept { return mName; }
  // The name clients show instead of Name when set (scene records set it).
  const CommonLang::Str& Alias() const noexcept { return mAlias; }
  void Alias(const CommonLang::Str& value) { mAlias = value; }
  // The unit's side.
  uint8_t Force() const noexcept { return mForce; }
  int32_t Level() const noexcept { return mLevel; }

  int64_t CurrentHP() const noexcept { return mCurrentHP; }
  void CurrentHP(int64_t value) noexcept { mCurrentHP = value; }
  int64_t MaxHP() const noexcept { return mMaxHP; }
  void MaxHP(int64_t value) noexcept { mMaxHP = value; }
  int32_t CurrentMP() const noexcept { return mCurrentMP; }
  void CurrentMP(int32_t value) noexcept { mCurrentMP = value; }
  int32_t MaxMP() const noexcept { return mMaxMP; }
  void MaxMP(int32_t value) noexcept { mMaxMP = value; }
  // Hit points below 1.
  bool IsDead() const noexcept { return mCurrentHP < 1; }

  // The push weight; 0 in the base unit.
  float Weight() const override { return 0.0f; }
  // What the base unit answers until its template's rules land: it
  // collides with nothing, has no body, is seen by clients and synchronises
  // its position.
  bool IntersectMap() const override { return false; }
  bool IntersectObj() const override { return false; }
  bool Moveable() const override { return false; }
  float BodyBlockSize() const override { return 0.0f; }
  float BodyHitSize() const override { return 0.0f; }
  float BodyHeight() const override { return 0.0f; }
  bool ClientVisible() const override { return true; }
  bool SyncPos() const override { return true; }
  // No snapshot in the base unit.
  CommonLang::Ref<SyncObjectInfo> GenSyncInfo(bool network) override;
  using InstanceZoneObject::onAdded;
  using InstanceZoneObject::onRemoved;
  using InstanceZoneObject::onUpdate;
  // Enabled (not removed from the zone) and not dead.
  virtual bool IsActive() const { return Enable() && !IsDead(); }
  // Whether hits leave the unit in its state and place (no damage state,
  // no knock-back); false in the base unit.
  virtual bool IsNoneBlock() const { return false; }

  // Current move speed in units per second: the template's when the unit
  // is made (0 without one) until set.
  virtual float MoveSpeedSEC() const { return mCurrentMoveSpeedSEC; }
  void SetMoveSpeedSEC(float value) noexcept { mCurrentMoveSpeedSEC = value; }
  // Guard (aggro) distance: the template's when the unit is made (0
  // without one) until set.
  virtual float GuardRange() const { return mGuardRange; }
  void SetGuardRange(float value) noexcept { mGuardRange = value; }
  // The main action state shown to clients; Idle when the unit is made.
  UnitActionStatus CurrentActionStatus() const noexcept { return mCurrentActionMainState; }
  void SetActionStatus(UnitActionStatus st) noexcept { mCurrentActionMainState = st; }

  // Whether a buff of that template id is on the unit; the base unit
  // carries none.
  bool has_buff(int32_t templateID) const;
  // How often the unit began launching that skill; 0 for a skill never
  // launched.
  int32_t LaunchSkillCount(int32_t skillTemplateID) const;

  // The events that unit triggers listen to: the unit's update, the unit
  // being damaged, the unit hitting a target.
  HandlerList<UpdateHandler>& OnUpdate() noexcept { return mOnUpdate; }
  HandlerList<DamageHandler>& OnDamage() noexcept { return mOnDamage; }
  HandlerList<AttackHandler>& OnAttack() noexcept { return mOnAttack; }

 protected:
  // Keeps `info` as given. A null or empty name becomes the empty text.
  InstanceUnit(InstanceZone& zone, CommonLang::Ref<UnitInfo> info, const CommonLang::Str& name,
               uint8_t force, int32_t level, bool is_static_block = false);

  // The base unit's hooks do nothing.
  void onUpdate() override {}
  void onAdded() override {}
  void onRemoved() override {}

  CommonLang::Ref<UnitInfo> mInfo;
  CommonLang::Str mName;
  CommonLang::Str mAlias;
  uint8_t mForce;
  int32_t mLevel;
  int64_t mCurrentHP = 0;
  int64_t mMaxHP = 0;
  int32_t mCurrentMP = 0;
  int32_t mMaxMP = 0;
  float mCurrentMoveSpeedSEC = 0.0f;
  float mGuardRange = 0.0f;
  UnitActionStatus mCurrentActionMainState = UnitActionStatus::Idle;
  HandlerList<UpdateHandler> mOnUpdate;
  HandlerList<DamageHandler> mOnDamage;
  HandlerList<AttackHandler> mOnAttack;
};

}  // namespace CommonAI::Zone::Instance
