#pragma once

// InstancePet: a unit that follows its master (unit type TYPE_PET). Its
// summoner is its master. It walks back to the master when it falls
// behind, is teleported next to it when it falls too far behind or finds
// no way, attacks from idle with its auto-launch skills only, and dies on
// its own tick after its master died or left the zone. It is never active
// and never attackable, so hate lists drop it and nothing targets it.
//
// The master is a back link: a master that is gone counts as having left.
// Determinism: the teleport point and the shuffle of candidates draw from
// the zone's random source.
// Threading: the zone's thread only.

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/units/i_summoned_unit.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::Instance {

class MoveAI;

class InstancePet : public InstanceUnit, public ISummonedUnit {
 public:
  // Walks to the master; refuses to be diverted until it is near.
  class StateFollowMaster;
  // A statistic that books the pet's attacks on its master while it has
  // one. Pets themselves keep the ordinary statistic.
  class PetUnitStatistic;

  InstancePet(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
              const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}

  bool IntersectMap() const override;
  // Pets pass through other objects.
  bool IntersectObj() const override { return false; }
  bool IsActive() const override { return false; }
  bool IsAttackable() const override { return false; }

  CommonLang::Ref<InstanceUnit> SummonerUnit() const override { return Master(); }
  void SummonerUnit(InstanceUnit* value) override { Master(value); }

  virtual CommonLang::Ref<InstanceUnit> Master() const { return mMaster.lock(); }
  // Also makes a new follow state for the master (for null too).
  // REQUIRES: `value` is null or held by a Ref.
  virtual void Master(InstanceUnit* value);
  // The follow checks and the idle attack, after the unit's own update.
  virtual void OnPetUpdate();

  InstancePet& Owner() noexcept { return *this; }
  StateFollowMaster* FollowMasterState() const noexcept { return mFollowMaster.get(); }

  // Teleports to a random point near the master and follows it; nothing
  // without a master.
  void transportToMaster();
  // Requests the follow state; false without one or when refused.
  bool followMaster();
  // The idle attack: an auto-launch skill that may launch now at an active
  // unit around the pet that it may affect.
  void doSomething2();
  // Chases `target` to attack it with `st`'s kind of target; false for a
  // null skill or one not flagged for automatic launch, else true whatever
  // the state machine answers.
  bool tryAutoLaunch(SkillState* st, InstanceUnit& target);

 protected:
  void onUpdate() override;

 private:
  CommonLang::WeakRef<InstanceUnit> mMaster;
  // Set once a master was given: a master that is gone then kills the pet.
  bool mHasMaster = false;
  CommonLang::Ref<StateFollowMaster> mFollowMaster;
};

class InstancePet::PetUnitStatistic : public UnitStatistic {
 public:
  explicit PetUnitStatistic(InstancePet& owner) : UnitStatistic(owner), owner(&owner) {}

 protected:
  void onAttack(InstanceUnit& target, int64_t reduceHP) override;

 private:
  InstancePet* owner;
};

class InstancePet::StateFollowMaster : public InstanceUnit::State {
 public:
  // A null `master` is always near.
  StateFollowMaster(InstancePet& pet, InstanceZoneObject* master);
  ~StateFollowMaster() override;

  // Death and another follow at any time; anything else once near.
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;

  // Null once the master is gone.
  InstanceZoneObject* Master() const { return master.lock().get(); }
  MoveAI& Move() const noexcept { return *move; }
  // The larger of the configured minimum and the two body sizes.
  float NearDistance() const;
  bool IsMasterNear() const;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override {}

 private:
  InstancePet& pet() const noexcept { return static_cast<InstancePet&>(unit()); }

  CommonLang::WeakRef<InstanceZoneObject> master;
  CommonLang::Ref<MoveAI> move;
};

}  // namespace CommonAI::Zone::Instance
