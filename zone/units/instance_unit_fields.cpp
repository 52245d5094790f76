// The unit's attributes and the field event that carries their changes:
// every change ORs its bits into the tick's one UnitFieldChangedEvent,
// which is filled with all current values and queued at the end of the
// unit's tick.
#include <limits>
#include <utility>

#include "base/lang/numeric.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/unit_events.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using F = UnitFieldChangedEvent;

namespace {

// -v, with the one value that has no negation kept in range.
int64_t Negate(int64_t v) noexcept {
  // The smallest value, -9223372036854775808, has no positive counterpart and negating it would
  // overflow. It becomes 9223372036854775807, one less than the exact result.
  return v == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -v;
}

}  // namespace

// Notes only which fields changed, not their values. If hit points go from 100 to 80 to 60 within
// one tick, the event carries 60.
void InstanceUnit::syncFields(uint32_t mask) {
  if (mSyncFields == nullptr) mSyncFields = New<UnitFieldChangedEvent>();
  mSyncFields->mask |= mask;
}

void InstanceUnit::updateSyncFields() {
  if (mSyncFields == nullptr) return;
  // Taken out of the member first, so a change made from here on opens a fresh event instead of
  // altering the one being sent.
  Ref<UnitFieldChangedEvent> sync = std::move(mSyncFields);
  mSyncFields = nullptr;
  GenSyncFields(*sync);
  queueEvent(std::move(sync));  // whatever CloseQueueEvent says
}

void InstanceUnit::GenSyncFields(UnitFieldChangedEvent& sync) const {
  // Every value is filled in whatever the mask says; the mask alone tells which ones changed. A
  // new synced field needs a line here as well as its mask bit.
  sync.currentHP = CurrentHP();
  sync.currentMP = CurrentMP();
  sync.maxHP = MaxHP();
  sync.maxMP = MaxMP();
  sync.maxSP = MaxSP();
  sync.currentSP = CurrentSP();
  sync.currentSpeed = mCurrentMoveSpeedSEC;
  sync.currentFCR = mFastCastRate;
  sync.currentMoney = mMoney;
  sync.level = mLevel;
  sync.dummy_0 = m_dummy_0;
  sync.dummy_1 = m_dummy_1;
  sync.dummy_2 = m_dummy_2;
  sync.dummy_3 = m_dummy_3;
  sync.dummy_4 = m_dummy_4;
  sync.dummy_5 = m_dummy_5;
}

// --- Hit points, mana, stamina ---

void InstanceUnit::SetMaxHP(int64_t value, bool auto_update_hp) {
  // Both bits are set because a new maximum can move the current value too.
  if (mCurrentHP.SetMax(value, auto_update_hp)) syncFields(F::MASK_HP | F::MASK_MAX_HP);
}

void InstanceUnit::SetMaxMP(int32_t value, bool auto_update_mp) {
  if (mCurrentMP.SetMax(value, auto_update_mp)) syncFields(F::MASK_MP | F::MASK_MAX_MP);
}

void InstanceUnit::SetMaxSP(int32_t value, bool auto_update_mp) {
  if (mCurrentSP.SetMax(value, auto_update_mp)) syncFields(F::MASK_SP | F::MASK_MAX_SP);
}

void InstanceUnit::CurrentHP(int64_t value) {
  // A dead unit cannot be brought back by setting its hit points. This setter does not start the
  // death handling either; that is done in ReduceHP.
  if (IsDead()) return;
  if (mCurrentHP.SetValue(value)) syncFields(F::MASK_HP);
}

// Works on a dead unit as well, and marks the field for sending even when the value stays the
// same.
void InstanceUnit::SetCurrentHPWhitoutDead(int32_t value) {
  mCurrentHP.SetValue(value);
  syncFields(F::MASK_HP);
}

void InstanceUnit::CurrentMP(int32_t value) {
  if (IsDead()) return;
  if (mCurrentMP.SetValue(value)) syncFields(F::MASK_MP);
}

void InstanceUnit::CurrentSP(int32_t value) {
  if (mCurrentSP.SetValue(value)) syncFields(F::MASK_SP);
}

float InstanceUnit::CurrentHP_Pct() const {
  return static_cast<float>(CurrentHP()) * 100.0f / static_cast<float>(MaxHP());
}

float InstanceUnit::CurrentMP_Pct() const {
  return static_cast<float>(CurrentMP()) * 100.0f / static_cast<float>(MaxMP());
}

// Changes the number and nothing else: no hit event, no statistic and no death. ReduceHP is built
// on top of it.
void InstanceUnit::AddHP(int64_t hp) {
  if (IsDead()) return;
  if (mCurrentHP.Add(hp)) syncFields(F::MASK_HP);
}

void InstanceUnit::AddMP(int32_t mp) {
  if (IsDead()) return;
  if (mCurrentMP.Add(mp)) syncFields(F::MASK_MP);
}

void InstanceUnit::AddSP(int32_t st) {
  if (IsDead()) return;
  if (mCurrentSP.Add(st)) syncFields(F::MASK_SP);
}

void InstanceUnit::AddHP(int32_t hp, InstanceUnit* sender) {
  // Healing is a negative reduction: 30 becomes -30 here, and ReduceHP turns it back into +30.
  // Widening to 64 bits before negating keeps the smallest 32-bit value from overflowing.
  ReduceHP(-static_cast<int64_t>(hp), sender, true, nullptr);
}

void InstanceUnit::AddHP_Pct(float percent, InstanceUnit* sender) {
  // The fraction is cut off, not rounded: 33 percent of 10 is 3.3 and heals 3.
  const int32_t h = CommonLang::TruncToS32(percent / 100.0f * static_cast<float>(MaxHP()));
  ReduceHP(-static_cast<int64_t>(h), sender, true, nullptr);
}

void InstanceUnit::ReduceHP(int64_t hp, InstanceUnit* attacker, bool sendHit,
                            Ref<UnitHitEvent> hitMessage) {
  // Also what makes death happen once: a unit that passes this test and is dead further down was
  // killed by this very call.
  if (IsDead()) return;
  AddHP(Negate(hp));
  // Without an attacker the unit counts as its own, in the statistic, the events and the dead
  // state.
  InstanceUnit& from = attacker != nullptr ? *attacker : *this;
  if (mStatistic != nullptr && from.mStatistic != nullptr) mStatistic->LogDamage(*from.mStatistic, hp);
  InstanceZone& zone = Parent();
  if (sendHit && !zone.CloseQueueEvent()) {
    // A message given by the caller is reused with its other contents, while the fields set below
    // are overwritten.
    Ref<UnitHitEvent> hit = hitMessage != nullptr ? std::move(hitMessage) : New<UnitHitEvent>();
    hit->object_id = ID();
    hit->senderId = from.ID();
    hit->hp = hp;
    // Must come after AddHP so that the message can tell whether this hit killed.
    hit->isDead(IsDead());
    queueEvent(std::move(hit));
  }
  if (IsDead()) {
    // The state changes before the zone's callback, so listeners meet a unit already asked into
    // its dead state. The callback runs even when events are closed; the dead event follows the
    // hit event in the queue.
    changeState(New<StateDead>(*this, &from, false));
    zone.cb_unitDeadCallBack(*this, &from, nullptr);
    if (!zone.CloseQueueEvent()) {
      queueEvent(New<UnitDeadEvent>(ID(), from.ID(), false, Template().RebirthTimeMS));
    }
  }
}

// --- Money, level, speeds, game-defined fields ---

void InstanceUnit::CurrentMoney(int32_t value) {
  if (value == mMoney) return;
  const int32_t old = mMoney;
  mMoney = value;
  // The callback gets the difference, so going from 100 to 70 reports -30. mMoney is already
  // updated, so a listener that reads it sees the new amount.
  Parent().cb_unitGotMoneyCallBack(*this, CommonLang::WrapSub(value, old));
  syncFields(F::MASK_MONEY);
}

void InstanceUnit::Level(int32_t value) {
  if (value == mLevel) return;
  mLevel = value;
  syncFields(F::MASK_LEVEL);
}

void InstanceUnit::AddMoveSpeedPct(float add) {
  // Reckoned from the configured speed, not the current one, so calls do not add up: at a base of
  // 4, adding 50 twice gives 6 both times. At -100 or below the unit stands still.
  SetMoveSpeed((add / 100.0f + 1.0f) * mConfigMoveSpeedSEC);
}

void InstanceUnit::InitMoveSpeed(float speedSEC) {
  mConfigMoveSpeedSEC = speedSEC;
  SetMoveSpeed(speedSEC);
}

void InstanceUnit::SetMoveSpeed(float speed) {
  // Written as a negated test because NaN fails every comparison. Let through, it would never
  // equal the stored speed and would be sent again at each call.
  if (!(speed > 0.0f)) speed = 0.0f;  // NaN too
  if (speed == mCurrentMoveSpeedSEC) return;
  mCurrentMoveSpeedSEC = speed;
  syncFields(F::MASK_SPEED);
}

void InstanceUnit::SetSkillActionSpeedRate(float rate) noexcept {
  // The same form turns NaN into 0. This rate is not part of the field event, so nothing is marked
  // for sending.
  mSkillActionSpeedRate = rate > 0.0f ? rate : 0.0f;
}

void InstanceUnit::SetFastCastRate(float fcr) {
  if (fcr == mFastCastRate) return;
  mFastCastRate = fcr;
  syncFields(F::MASK_FCR);
}

namespace {

// The field comes by reference and is written in place, so each caller must pair it with the mask
// of the same number.
void SetDummy(InstanceUnit& unit, int32_t& field, int32_t value, uint32_t mask) {
  if (value == field) return;
  field = value;
  unit.syncFields(mask);
}

}  // namespace

void InstanceUnit::Dummy_0(int32_t value) { SetDummy(*this, m_dummy_0, value, F::MASK_DUMMY_0); }
void InstanceUnit::Dummy_1(int32_t value) { SetDummy(*this, m_dummy_1, value, F::MASK_DUMMY_1); }
void InstanceUnit::Dummy_2(int32_t value) { SetDummy(*this, m_dummy_2, value, F::MASK_DUMMY_2); }
void InstanceUnit::Dummy_3(int32_t value) { SetDummy(*this, m_dummy_3, value, F::MASK_DUMMY_3); }
void InstanceUnit::Dummy_4(int32_t value) { SetDummy(*this, m_dummy_4, value, F::MASK_DUMMY_4); }
void InstanceUnit::Dummy_5(int32_t value) { SetDummy(*this, m_dummy_5, value, F::MASK_DUMMY_5); }

}  // namespace CommonAI::Zone::Instance
