// The pet: following its master, teleporting back, and the idle attack.

#include "zone/units/instance_pet.h"

#include <algorithm>
#include <vector>

#include "base/ext/c_utils.h"
#include "base/math/c_math.h"
#include "base/pools/list_object_pool.h"
#include "zone/data/config.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/object_range_sensing.h"
#include "zone/space/collider.h"
#include "zone/units/instance_unit_ai_states.h"
#include "zone/units/instance_unit_damage_states.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/move_ai.h"
#include "zone/units/state_kinds_internal.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;

namespace {

// Whether `obj` lies within `r` of `unit`, by the unit's range test.
bool Includes(InstanceUnit& unit, const InstanceZoneObject& obj, float r) {
  return unit.RangeSensing().IncludeRange(unit.X(), unit.Y(), r, obj.X(), obj.Y());
}

}  // namespace

// ---------------------------------------------------------------------
// InstancePet

bool InstancePet::IntersectMap() const { return Template().BodySize > 0.0f; }

// The follow state fixes its target when it is built, so a new master needs a new state. A follow
// already running keeps the old target until followMaster requests the new one.
void InstancePet::Master(InstanceUnit* value) {
  mMaster = value != nullptr ? CommonLang::RefOf(value) : nullptr;
  // Null clears the flag, so a pet released this way lives on, while a master that vanished leaves
  // the flag set.
  mHasMaster = value != nullptr;
  mFollowMaster = New<StateFollowMaster>(*this, value);
}

void InstancePet::onUpdate() {
  InstanceUnit::onUpdate();
  OnPetUpdate();
}

void InstancePet::OnPetUpdate() {
  if (mHasMaster) {
    const Ref<InstanceUnit> master = Master();
    // A master that is gone has left the zone as well.
    if (master == nullptr || master->IsDead() || !master->Enable()) {
      // This branch is reached on every tick once the master is gone, hence the test before
      // killing.
      if (!IsDead()) kill(this, true, nullptr);
    } else {
      const Config& cfg = Parent().CFG();
      // Two radii make three bands. With a maximum of 5 and a limit of 20, a master 3 away asks
      // for nothing, one 12 away makes the pet walk, and one 25 away teleports it.
      if (Includes(*this, *master, cfg.PET_FOLLOW_DISTANCE_LIMIT)) {
        if (!Includes(*this, *master, cfg.PET_FOLLOW_DISTANCE_MAX)) followMaster();
      } else {
        transportToMaster();
      }
    }
  }
  // Only an idle pet looks for a fight; one that is walking back or chasing is left to it.
  if (CurrentState() != nullptr && StateKinds::Is<StateIdle>(*CurrentState())) doSomething2();
}

void InstancePet::transportToMaster() {
  const Ref<InstanceUnit> master = Master();
  if (master == nullptr) return;
  InstanceZone& zone = Parent();
  float x = 0.0f;
  float y = 0.0f;
  // The radius is the follow maximum, so the landing point lies where OnPetUpdate asks for no
  // further follow.
  CommonLang::CMath::RandomPosInRound(*zone.RandomN(), master->X(), master->Y(),
                                      zone.CFG().PET_FOLLOW_DISTANCE_MAX, x, y);
  // A random point that touches the map is given up for the master's own position. A pet without a
  // body size skips the test.
  if (IntersectMap() && zone.TryTouchMap(*this, x, y)) {
    x = master->X();
    y = master->Y();
  }
  transport(x, y);
  followMaster();
}

bool InstancePet::followMaster() { return changeState(mFollowMaster); }

// Skills are tried in book order against a shuffled list, so the order of skills is fixed while
// the target is random. The first ready skill with an attackable candidate ends the search.
void InstancePet::doSomething2() {
  if (IsNoneSkill()) return;
  InstanceZone& zone = Parent();
  auto units = CommonLang::ListObjectPool<InstanceUnit*>::AllocAutoRelease();
  zone.getObjectsRoundRange<InstanceUnit>(Helper::Collider::Object_Pos_IncludeInRound, X(), Y(), GuardRange(),
                                          *units);
  // Runs backwards so that RemoveAt does not shift entries still to be checked. Pets are never
  // active, so this also drops the pet itself and other pets.
  for (int32_t i = units->Count() - 1; i >= 0; --i) {
    if (!(*units)[i]->IsActive()) units->RemoveAt(i);
  }
  CommonLang::CUtils::RandomList(*zone.RandomN(), *units);
  // A copy: a launch may reach code that changes the book.
  const std::vector<Ref<SkillState>> skills = SkillStatus();
  for (const Ref<SkillState>& ss : skills) {
    if (ss->LaunchSkill == nullptr || !ss->LaunchSkill->AutoLaunch || !ss->TryLaunch()) continue;
    for (InstanceUnit* unit : *units) {
      if (!zone.IsAttackable(*this, unit, ss->Data->ExpectTarget, Helper::AttackReason::Look, ss->Data.get())) {
        continue;
      }
      if (tryAutoLaunch(ss.get(), *unit)) return;
    }
  }
}

bool InstancePet::tryAutoLaunch(SkillState* st, InstanceUnit& target) {
  if (st == nullptr || st->LaunchSkill == nullptr || !st->LaunchSkill->AutoLaunch) return false;
  // The chase receives only the kind of target, not the skill. doSomething2 returns on the first
  // true, so one search requests at most one chase.
  changeState(New<StateFollowAndAttack>(*this, target, st->Data->ExpectTarget, false));
  return true;
}

// ---------------------------------------------------------------------
// InstancePet::StateFollowMaster

InstancePet::StateFollowMaster::StateFollowMaster(InstancePet& pet, InstanceZoneObject* master_)
    : State(pet),
      master(master_ != nullptr ? CommonLang::RefOf(master_) : nullptr),
      move(New<MoveAI>(pet, true, -1)) {}

InstancePet::StateFollowMaster::~StateFollowMaster() = default;

CommonLang::Str InstancePet::StateFollowMaster::ToString() const { return CommonLang::Str("StateFollowMaster"); }

// With a minimum of 3, bodies of 1.5 and 0.5 give 3, while bodies of 4 and 0.5 give 4.5, so a
// large master counts as near before the pet stands deep inside it.
float InstancePet::StateFollowMaster::NearDistance() const {
  const Ref<InstanceZoneObject> m = master.lock();
  const float bodies = (m != nullptr ? m->BodyBlockSize() : 0.0f) + unit().BodyBlockSize();
  return std::max(zone().CFG().PET_FOLLOW_DISTANCE_MIN, bodies);
}

bool InstancePet::StateFollowMaster::IsMasterNear() const {
  const Ref<InstanceZoneObject> m = master.lock();
  // Nothing to follow: never hold the pet back.
  if (m == nullptr) return true;
  return Includes(unit(), *m, NearDistance());
}

// True lets the new state in. Another follow must pass so that the state for a new master can
// replace this one, and death must not wait for the walk to end.
bool InstancePet::StateFollowMaster::onBlock(State& new_state) {
  if (StateKinds::Is<StateDead>(new_state) || StateKinds::Is<StateFollowMaster>(new_state)) return true;
  return IsMasterNear();
}

void InstancePet::StateFollowMaster::onStart() {
  unit().SetActionStatus(UnitActionStatus::Move);
  const Ref<InstanceZoneObject> m = master.lock();
  // If the master is already gone no path is planned; the first onUpdate then counts it as near
  // and ends the walk.
  if (m != nullptr) move->FindPath(m);
}

void InstancePet::StateFollowMaster::onUpdate() {
  // Being near is also what makes onBlock give way, so doSomething can switch to another state
  // here.
  if (IsMasterNear()) {
    unit().doSomething();
    return;
  }
  const MoveBlockResult result = move->Update();
  // Without the teleport an unreachable master would pin the pet in this state, as onBlock refuses
  // ordinary states until the master is near.
  if (HasAny(result.result, MoveResult::MOVE_RESULT_NO_WAY)) pet().transportToMaster();
}

// ---------------------------------------------------------------------
// PetUnitStatistic

void InstancePet::PetUnitStatistic::onAttack(InstanceUnit& target, int64_t reduceHP) {
  // Looked up for each attack, so a change of master counts at once. An attack is booked on one
  // statistic only, the master's or the pet's own.
  const CommonLang::Ref<InstanceUnit> master = owner->Master();
  if (master != nullptr && master->Statistic() != nullptr) {
    PassAttack(*master->Statistic(), target, reduceHP);
  } else {
    UnitStatistic::onAttack(target, reduceHP);
  }
}

}  // namespace CommonAI::Zone::Instance
