// The damage, dead and rebirth states.

#include "zone/units/instance_unit_damage_states.h"

#include <cmath>
#include <utility>

#include "base/math/random.h"
#include "base/time/time_pools.h"
#include "zone/data/attack_prop.h"
#include "zone/data/config.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/state_kinds_internal.h"
#include "zone/messages/unit_events.h"
#include "zone/space/collider.h"
#include "zone/space/move_helper.h"
#include "zone/units/instance_unit_physical.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Formula::AttackSource;
using HitMoveType = AttackProp::HitMoveType;

namespace {

constexpr float kPi = 3.14159265358979323846f;

using StateKinds::Is;
using StateKinds::IsCounterSkill;
using StateKinds::Timers;

}  // namespace

// ---------------------------------------------------------------------
// Damage

InstanceUnit::StateDamage::StateDamage(InstanceUnit& unit) : State(unit), isEnd(true) {
  body_hited.Put(unit.ID(), CommonLang::RefOf(&unit));
}

InstanceUnit::StateDamage::StateDamage(InstanceUnit& unit, AttackSource& src, InstanceUnit& from)
    : State(unit),
      source(CommonLang::RefOf(&src)),
      attacker(CommonLang::RefOf(&from)),
      mAttack(src.Attack),
      mHitMove(src.OutHitMove),
      mHasFly(src.OutHasFly),
      mHasKnockDown(src.OutHasKnockDown),
      mWeight(src.OutWeight) {
  // Listing the unit itself first keeps doBodyAttack from striking it, since its own body lies on
  // the line that is swept.
  body_hited.Put(unit.ID(), CommonLang::RefOf(&unit));
  if (src.FromSpellUnit != nullptr) mSpellObject = CommonLang::RefOf<InstanceZoneObject>(src.FromSpellUnit);
  const HitMoveType moveType = mAttack != nullptr ? mAttack->HitMoveMType : HitMoveType::BySenderPosition;
  // The push is reckoned from the spell object when a spell hit has one. A skill hit, or a spell
  // without an object, is reckoned from the attacker.
  if (src.FromSpell != nullptr && src.FromSpellUnit != nullptr) {
    startDirection = Helper::MoveHelper::CalculateHitMoveDirection(unit, *src.FromSpellUnit, moveType);
  } else if (src.FromSkill != nullptr || src.FromSpell != nullptr) {
    startDirection = Helper::MoveHelper::CalculateHitMoveDirection(unit, from, moveType);
  } else {
    // With neither skill nor spell the unit goes backwards from where it faces: a facing of 0
    // gives about 3.14.
    startDirection = unit.Direction() + kPi;
  }
  if (mHitMove != nullptr) {
    // The move's own direction is an offset on the direction found above, not an absolute angle.
    startDirection += mHitMove->Direction;
    rotateSpeedSEC = (unit.RandomN()->Next() % 2 != 0) ? mHitMove->RotateSpeedSEC : -mHitMove->RotateSpeedSEC;
  }
  // The first positive value wins: the hit's knock-down time, then the unit template's, then the
  // zone config's. With 0 from the hit and 400 in the template the stagger lasts 400 ms.
  int32_t timeMS = src.OutKnockDownTimeMS;
  if (timeMS <= 0) timeMS = unit.Template().DamageTimeMS;
  if (timeMS <= 0) timeMS = unit.Parent().CFG().OBJECT_DAMAGE_TIME_MS;
  mDamageTimeMS = timeMS;
  // Taken from the pool now but not counted down until onUpdate sees the move finished, so a long
  // throw does not eat into the stagger time.
  damageExpire = Timers().Get(timeMS);
}

InstanceUnit::StateDamage::~StateDamage() {
  // Covers a state that goes before its stagger ran out. onUpdate clears the pointer when it
  // returns the timer, so the pool does not get it twice.
  if (damageExpire != nullptr) Timers().Put(damageExpire);
}

Str InstanceUnit::StateDamage::ToString() const { return "CommonAI.Zone.Instance.InstanceUnit+StateDamage"; }

int32_t InstanceUnit::StateDamage::AttackSkillId() const {
  return source != nullptr && source->FromSkill != nullptr ? source->FromSkill->ID : 0;
}

bool InstanceUnit::StateDamage::IsDamageProtect() const { return mAttack != nullptr && mAttack->IsDamageProtect; }

bool InstanceUnit::StateDamage::IsHitMove() const {
  const Ref<HitMoveSpeed> move = hitMoveSpeed.Lock();
  return move != nullptr && !move->IsEnd();
}

bool InstanceUnit::StateDamage::IsFallingDown() const {
  const Ref<HitMoveSpeed> move = hitMoveSpeed.Lock();
  // Fly() is read after IsFly() has confirmed there is a throw; keep that order. At a height of 0
  // the answer is no even while the throw still runs.
  return move != nullptr && move->IsFly() && !move->Fly()->IsEnd() && unit().Z() > 0.0f;
}

// Both members point at the same object and must be set and cleared together: the Ref keeps it
// alive, the raw pointer gives its other interface. A later call replaces the earlier one, so the
// last request wins.
void InstanceUnit::StateDamage::SetNextNoneControllable(IStateNoneControllable& state) {
  nextState = CommonLang::RefOf(&state.AsState());
  mNextNoneControllable = &state;
}

Ref<InstanceZoneObject> InstanceUnit::StateDamage::SpellObject() const {
  Ref<InstanceZoneObject> spell = mSpellObject.lock();
  return spell != nullptr && spell->Enable() ? spell : nullptr;
}

// True lets the new state in. The tests run from strongest to weakest: an ended state yields to
// anything, death always gets through, another hit is judged by its weight, and of the rest a
// counter skill alone may break in, and then only while the unit lives.
bool InstanceUnit::StateDamage::onBlock(State& new_state) {
  if (isEnd) return true;
  if (Is<StateDead>(new_state)) return true;
  if (const auto* damage = dynamic_cast<const StateDamage*>(&new_state)) return onBlockNewDamage(*damage);
  // Remembered even though it will usually be refused just below; onStop switches to it later.
  // Damage states have returned by now, so they are not stored here.
  if (auto* forced = dynamic_cast<IStateNoneControllable*>(&new_state)) SetNextNoneControllable(*forced);
  if (unit().IsDead()) return false;
  return IsCounterSkill(new_state);
}

// A unit in the air gives way only to another throw, and a knocked-down one only to a throw that
// also knocks down. Once no move runs, any hit restarts the stagger. During a push of weight 2,
// another push or throw of weight 2 takes over, while a plain hit needs more than 2.
bool InstanceUnit::StateDamage::onBlockNewDamage(const StateDamage& n) const {
  if (IsFallingDown()) return n.mHasFly;
  if (mHasKnockDown) return n.mHasFly && n.mHasKnockDown;
  if (!IsHitMove()) return true;
  if (n.mHasFly || n.mHasKnockDown) return n.mWeight >= mWeight;
  if (n.mHitMove != nullptr) return n.mWeight >= mWeight;
  return n.mWeight > mWeight;
}

void InstanceUnit::StateDamage::onStart() {
  InstanceUnit& u = unit();
  InstanceZone& zone = u.Parent();
  const Config& cfg = zone.CFG();
  float gravity = 0.0f;
  float zlimit = 0.0f;
  Ref<HitMoveSpeed> move;
  // The attack's own move comes first, and a throw adds its vertical part to it. A throw without
  // such a move takes its speeds from the zone config. A hit with neither gets no move, and the
  // first update goes straight to the stagger.
  if (mHitMove != nullptr) {
    const StartMove& m = *mHitMove;
    hitMoveSpeed = u.StartHitMove(this, startDirection, rotateSpeedSEC, m.KeepTimeMS, m.SpeedSEC,
                                  m.SpeedAdd, m.SpeedAcc, m.IsNoneTouch);
    move = hitMoveSpeed.Lock();
    if (mHasFly && move != nullptr) {
      move->SetFly(this, m.ZSpeedSEC, m.OverrideGravity, m.ZLimit);
      gravity = m.OverrideGravity;
      zlimit = m.ZLimit;
    }
  } else if (mHasFly) {
    hitMoveSpeed = u.StartHitMove(this, startDirection, 0.0f, 0, cfg.OBJECT_DAMAGE_FLY_SPEED_SEC,
                                  cfg.OBJECT_DAMAGE_FLY_SPEED_ADD, cfg.OBJECT_DAMAGE_FLY_SPEED_ACC, false);
    move = hitMoveSpeed.Lock();
    if (move != nullptr) move->SetFly(this, cfg.OBJECT_DAMAGE_FLY_ZSPEED_SEC, cfg.GLOBAL_GRAVITY, 0.0f);
  }
  // Lets onUpdate tell a move that has just ended from one that never began; the handle alone is
  // empty in both cases.
  mHasMoveRunning = move != nullptr;
  if (move != nullptr && mAttack != nullptr) {
    const Ref<InstanceUnit> from = attacker.lock();
    const bool fromSkill = source != nullptr && source->FromSkill != nullptr;
    Ref<CommonLang::IPositionObject> body;
    bool outside = true;
    // Picks the body the move is aimed at. The launcher case prefers the attacker of a skill hit
    // and otherwise takes the spell object; the two sender cases try the spell object first. If
    // neither is there any more, no target is set.
    switch (mAttack->HitMoveMType) {
      case HitMoveType::ToLauncherBodySize:
        if (fromSkill && from != nullptr) body = from;
        else body = SpellObject();
        break;
      case HitMoveType::ToSenderCenter:
        // The one difference from the body-size case is this flag, hence the fall through to the
        // same lookup.
        outside = false;
        [[fallthrough]];
      case HitMoveType::ToSenderBodySize:
        body = SpellObject();
        if (body == nullptr && fromSkill && from != nullptr) body = from;
        break;
      default:
        break;
    }
    if (body != nullptr) move->SetMoveTarget(body, outside, mAttack->HitMoveMType);
  }
  if (!zone.CloseQueueEvent()) {
    u.queueEvent(New<UnitDamageEvent>(u.ID(), mDamageTimeMS, move != nullptr ? move->TotalTimeMS() : 0,
                                      move != nullptr ? move->ZSpeedSEC() : 0.0f, gravity, zlimit,
                                      mHasKnockDown, mAttack));
  }
  u.SetActionStatus(UnitActionStatus::Damage);
}

// Runs in phases over several updates: the move, then the stagger timer, then end(). Each phase
// returns, so the next one starts an update later at the earliest.
void InstanceUnit::StateDamage::onUpdate() {
  InstanceUnit& u = unit();
  if (mHasMoveRunning) {
    const Ref<HitMoveSpeed> move = hitMoveSpeed.Lock();
    // The unit drops a finished move (the handle then no longer reaches it).
    if (move == nullptr || move->IsEmpty()) {
      // Cleared before the follow-up attack, which may itself change the unit's state. This way
      // the attack runs once per move, and the next update goes on to the stagger.
      mHasMoveRunning = false;
      hitMoveSpeed = HitMoveHandle();
      const Ref<InstanceUnit> from = attacker.lock();
      if (mAttack != nullptr && mAttack->FlyFallenDownAttack != nullptr && source != nullptr &&
          from != nullptr) {
        const Ref<AttackSource> again = source->GenAttackSource(mAttack->FlyFallenDownAttack);
        if (again != nullptr) u.doHitAttack(*from, *again);
      }
      return;
    }
    if (mAttack != nullptr && mAttack->HitMoveBodyAttack != nullptr) doBodyAttack();
    return;
  }
  if (damageExpire != nullptr) {
    if (damageExpire->Update(u.Parent().UpdateIntervalMS())) {
      Timers().Put(damageExpire);
      damageExpire = nullptr;
    }
    return;
  }
  end();
}

// Called on every update once the stagger is over, until another state takes over. isEnd must be
// set before doSomething(), because onBlock refuses nearly everything while it is false.
void InstanceUnit::StateDamage::end() {
  InstanceUnit& u = unit();
  if (u.IsDead()) {
    isEnd = true;
    const Ref<InstanceUnit> from = attacker.lock();
    // A dead body that was hit again also comes back through here. It gets a new StateDead, so its
    // dead and rebirth timers start from the beginning.
    u.changeState(New<StateDead>(u, from.get(), false));
  } else if (u.IsStun()) {
    // isEnd stays false on purpose: the stunned unit remains in this state and is asked again at
    // the next update.
    u.SetActionStatus(UnitActionStatus::Stun);
  } else {
    isEnd = true;
    u.doSomething();
  }
}

void InstanceUnit::StateDamage::doBodyAttack() {
  InstanceUnit& u = unit();
  InstanceZone& zone = u.Parent();
  const Ref<HitMoveSpeed> move = hitMoveSpeed.Lock();
  const Ref<InstanceUnit> from = attacker.lock();
  if (move == nullptr || from == nullptr || source == nullptr) return;
  using CastTarget = SkillTemplate::CastTarget;
  const CastTarget expect = source->FromExpectTarget();
  // The relation is tested from the flying unit, not from the attacker, so the side is turned
  // round: an attack meant for enemies looks for this unit's Alias side. The strike itself is
  // still made by the attacker with the original expectation.
  const CastTarget side = expect == CastTarget::Enemy ? CastTarget::Alias : CastTarget::Enemy;
  const float r = u.BodyBlockSize() + zone.ViewCoordinateValue(mAttack->HitMoveBodyAttackSize);
  CommonLang::List<InstanceUnit*> touched;
  // Sweeps the stretch from the previous position to the present one, so a fast unit does not jump
  // over bodies between two updates.
  zone.getObjectsRoundLineRange<InstanceUnit>(Helper::Collider::Object_HitBody_TouchRoundLine, move->PrevX(),
                                              move->PrevY(), u.X(), u.Y(), r, touched);
  CommonLang::List<InstanceUnit*> list;
  for (InstanceUnit* t : touched) {
    if (body_hited.ContainsKey(t->ID())) continue;
    if (!zone.IsAttackable(u, t, side, Helper::AttackReason::Attack, nullptr)) continue;
    list.Add(t);
  }
  if (list.Count() == 0) return;
  // Marked before the strike, so a body is struck at most once per damage state. Units refused by
  // IsAttackable stay unmarked and are tested again at the next update.
  for (InstanceUnit* t : list) body_hited.Put(t->ID(), CommonLang::RefOf(t));
  const Ref<AttackSource> strike = source->GenAttackSource(mAttack->HitMoveBodyAttack);
  if (strike != nullptr) zone.unitAttack(*from, strike, list, expect);
}

void InstanceUnit::StateDamage::onStop() {
  InstanceUnit& u = unit();
  // Stun comes before a remembered state, which is then not entered from here.
  if (u.IsStun()) {
    u.changeState(New<StateStun>(u));
  } else if (nextState != nullptr) {
    // Moved to a local so that the member is already empty, and the state still held, while
    // changeState runs.
    const Ref<State> next = std::move(nextState);
    mNextNoneControllable = nullptr;
    u.changeState(next);
  }
}

// ---------------------------------------------------------------------
// Dead

InstanceUnit::StateDead::StateDead(InstanceUnit& unit, InstanceUnit* attacker, bool crushed)
    : State(unit),
      mAttacker(attacker != nullptr ? CommonLang::RefOf(attacker) : nullptr),
      mCrushed(crushed) {}

InstanceUnit::StateDead::~StateDead() {
  if (dead_time != nullptr) Timers().Put(dead_time);
  if (rebirth_time != nullptr) Timers().Put(rebirth_time);
}

// A corpse takes a damage state only if the unit allows its body to be thrown about. Rebirth
// always passes, and everything else waits until the unit is no longer dead.
bool InstanceUnit::StateDead::onBlock(State& new_state) {
  InstanceUnit& u = unit();
  if (Is<StateDamage>(new_state)) return u.CanWhiplashDeadBody();
  if (Is<StateRebirth>(new_state)) return true;
  return !u.IsDead();
}

Str InstanceUnit::StateDead::ToString() const { return "CommonAI.Zone.Instance.InstanceUnit+StateDead"; }

void InstanceUnit::StateDead::onStart() {
  InstanceUnit& u = unit();
  u.SetActionStatus(UnitActionStatus::Dead);
  const UnitInfo& info = u.Template();
  // A restart of the same state object keeps its pooled timers.
  if (rebirth_time == nullptr) rebirth_time = Timers().Get(info.RebirthTimeMS);
  if (dead_time == nullptr) dead_time = Timers().Get(info.DeadTimeMS);
  if (info.DeadLaunchSpell != nullptr) {
    u.Parent().unitLaunchSpell(u, info.DeadLaunchSpell, u.X(), u.Y(), 0, nullptr);
  }
}

void InstanceUnit::StateDead::onUpdate() {
  InstanceUnit& u = unit();
  InstanceZone& zone = u.Parent();
  const int32_t interval = zone.UpdateIntervalMS();
  const int32_t rebirthMS = u.Template().RebirthTimeMS;
  if (dead_time == nullptr || rebirth_time == nullptr) return;  // never started
  // Update stands first in both conditions so that each timer advances on every call, whatever
  // rebirthMS is. With a rebirth time of 0 the unit is removed once the dead time is over; with
  // 5000 it stays, past its dead time too, until startRebirth at 5000 ms.
  if (dead_time->Update(interval) && rebirthMS < 1) {
    // The unit must outlive its removal from the zone, because this method still runs in a state
    // that belongs to it.
    const Ref<InstanceUnit> keep = CommonLang::RefOf(&u);
    zone.RemoveObject(u);
    return;
  }
  if (rebirth_time->Update(interval) && rebirthMS > 0) u.startRebirth(0, 0);
}

void InstanceUnit::StateDead::onStop() {}

// ---------------------------------------------------------------------
// Rebirth

bool InstanceUnit::StateRebirth::onBlock(State&) { return is_done; }

Str InstanceUnit::StateRebirth::ToString() const { return "CommonAI.Zone.Instance.InstanceUnit+StateRebirth"; }

void InstanceUnit::StateRebirth::onStart() { unit().SetActionStatus(UnitActionStatus::Rebirth); }

void InstanceUnit::StateRebirth::onUpdate() {
  if (is_done) return;
  // Set before doSomething(), since onBlock answers with this flag and would otherwise refuse the
  // state that follows.
  is_done = true;
  unit().doRebirth(mMaxHP, mMaxMP);
  unit().doSomething();
}

void InstanceUnit::StateRebirth::onStop() {}

}  // namespace CommonAI::Zone::Instance
