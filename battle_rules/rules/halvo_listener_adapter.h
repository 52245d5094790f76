#pragma once

// HalvoListenerAdapter: a counted listener the battle scripts attach to a
// unit's skill. It subscribes to one zone or unit event for a virtual unit
// and a skill id, counts the occurrences it accepts and unsubscribes itself
// once its allowance is used up. What an occurrence does is the scripts'
// business; the adapter only counts.
//
// Made by scripts with New<HalvoListenerAdapter>() (it must be held by a
// Ref; once it is gone its subscriptions do nothing). Threading: belongs
// to the thread that steps the owner's zone.

#include <cstdint>

#include "base/lang/object.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {
namespace Formula {
class AttackSource;
}
namespace Instance {
class InstanceZone;
}
}  // namespace CommonAI::Zone

namespace HalvoCommon {

class HalvoUnit;
class HalvoUnitVirtual;

class HalvoListenerAdapter : public CommonLang::Object {
 public:
  using InstanceUnit = CommonAI::Zone::Instance::InstanceUnit;
  using InstanceZone = CommonAI::Zone::Instance::InstanceZone;

  enum class ListenerType : int32_t {
    None = 0,
    OnUnitDead = 1,
    OnEnemyDead = 2,
    OnAllianceDead = 3,
    OnSelfUnitRebirth = 4,
    OnRebirthBegion = 5,
    OnFatalDeadHit = 6,
    OnRescueEnter = 7,
  };

  HalvoListenerAdapter() = default;

  // Occurrences still allowed; -1 for no limit.
  void SetEffectTimes(int32_t times) noexcept { effectTimes = times; }
  int32_t EffectTimes() const noexcept { return effectTimes; }
  int32_t SkillID() const noexcept { return mSkillID; }
  ListenerType Type() const noexcept { return mType; }
  HalvoUnitVirtual* Owner() const { return mOwner.lock().get(); }

  // Nothing without a zone or an owner. Deaths listen to the zone, the
  // two rebirth kinds to the owner's unit; the fatal-hit and rescue kinds
  // are counted by the scripts' own calls. A subscription made before is
  // taken back first.
  void AddListener(InstanceZone* zone, HalvoUnitVirtual* owner, ListenerType type, int32_t skillID);
  // Takes back the subscription the last AddListener made.
  void RemoveListener();
  // Forgets the owner; the subscription stays.
  void Dispose();

  // A death in the zone: a game unit, not summoned, that cannot be reborn;
  // of the owner's force, of another force, or any, by kind.
  void OnUnitDeadHandler(InstanceZone& zone, InstanceUnit& unit, InstanceUnit* attacker);
  void OnRebirthHandler(InstanceUnit& unit);
  // The owner's death when it is a game unit, not summoned, that can be
  // reborn.
  void OnDeadHandler(InstanceUnit& unit, InstanceUnit* attacker);
  void OnFatalDeadHit(HalvoUnitVirtual* attacker, CommonAI::Zone::Formula::AttackSource* source);
  void OnRescueEnter(HalvoUnit* unit);
  // One occurrence: with a limit, one less, and at 0 or below the adapter
  // unsubscribes.
  void CheckEffectTimes();

 private:
  ListenerType mType = ListenerType::None;
  CommonLang::WeakRef<HalvoUnitVirtual> mOwner;
  int32_t mSkillID = 0;
  int32_t effectTimes = -1;

  // Where the subscription was made, so it can be taken back even after the
  // owner is forgotten or its unit has left the zone.
  CommonLang::WeakRef<InstanceZone> mZone;
  CommonLang::WeakRef<InstanceUnit> mUnit;
  uint64_t mToken = 0;
};

}  // namespace HalvoCommon
