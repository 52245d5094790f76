// The unit's triggers: the running trigger's readiness, test and firing,
// the unit's trigger list, the three event passes and the event link.
#include "zone/units/instance_unit_triggers.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/math/vector2.h"
#include "zone/data/buff_template.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/formula/attack_source.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/unit_events.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using Formula::AttackSource;
using TriggerState = InstanceUnit::TriggerState;

// ---- Which unit events each kind listens to ----

namespace {

// The dynamic_cast also matches a class derived from Kind, and each instance of the template is a
// plain function whose address fits the table in ListensOf.
template <class Kind>
bool IsKind(const BaseTriggerEvent& e) {
  return dynamic_cast<const Kind*>(&e) != nullptr;
}

}  // namespace

TriggerEventListens ListensOf(const BaseTriggerEvent* evt) {
  // Null entries in a template's event list end up here, so the TriggerState constructor needs no
  // check of its own.
  if (evt == nullptr) return {};
  struct Row {
    bool (*is)(const BaseTriggerEvent&);
    TriggerEventListens listens;
  };
  constexpr TriggerEventListens kDamage{true, false, false};
  constexpr TriggerEventListens kAttack{false, true, false};
  constexpr TriggerEventListens kUpdate{false, false, true};
  // Built once, on the first call. The first matching row decides and each row sets a single flag,
  // so a new event kind needs a row here or its triggers are left out of the damage, attack and
  // update passes.
  static const Row kRows[] = {
      {&IsKind<OnDamageHpChanged>, kDamage},        {&IsKind<OnDamageHpPctChanged>, kDamage},
      {&IsKind<OnDamageTrigger>, kDamage},          {&IsKind<OnAttackTrigger>, kAttack},
      {&IsKind<OnUnitLaunchSkillTrigger>, kAttack}, {&IsKind<OnMPChangedTrigger>, kUpdate},
      {&IsKind<OnUnitHasBuffTrigger>, kUpdate},
  };
  for (const Row& row : kRows) {
    if (row.is(*evt)) return row.listens;
  }
  return {};
}

// ---- The running trigger ----

TriggerState::TriggerState(Ref<UnitTriggerTemplate> data, InstanceUnit& unit)
    : mData(std::move(data)),
      mOwner(&unit),
      launch_time(-static_cast<int64_t>(mData->CoolDownTimeMS)) {
  // With no event list the three flags stay false and RunPass skips this trigger unless a setter
  // turns a flag on; startTrigger can still fire it by id.
  if (mData->Triggers == nullptr) return;
  for (const Ref<BaseTriggerEvent>& evt : *mData->Triggers) {
    // Flags add up over the events. A template with an OnDamageTrigger and an OnMPChangedTrigger
    // is tested in both the damage and the update pass, and each pass tests the whole event list,
    // not just the event that matches the notice.
    const TriggerEventListens listens = ListensOf(evt.get());
    if (listens.Damage) mIsDamageTrigger = true;
    if (listens.Attack) mIsAttackTrigger = true;
    if (listens.Update) mIsUnitUpdateTrigger = true;
  }
}

bool TriggerState::IsActive() const {
  // With a limit of 3 the trigger is ready at counts 0, 1 and 2 and stays spent from 3 on.
  if (mData->CanLanuchCount > 0) return launch_count < mData->CanLanuchCount;
  // With a cool-down of 5000, launch_time starts at -5000, so the sum is 0 and the trigger is
  // ready from zone time 1. After a firing at 12000 it is ready again from 17001.
  return launch_time + static_cast<int64_t>(mData->CoolDownTimeMS) < mOwner->Parent().PassTimeMS();
}

// Tests without booking anything: launch_time and launch_count change in Start, so a passed test
// that is not followed by Start leaves the trigger ready.
bool TriggerState::Trigger(AttackSource* source) {
  if (!IsActive()) return false;
  InstanceUnit& owner = *mOwner;
  Formula::IFormula& rules = *owner.mFormula;
  const TriggerSource view = TriggerSource::Of(source);
  // Passes when the rules allow the event and the event holds; the rules
  // are asked first, so a refused event draws nothing.
  auto passes = [&](BaseTriggerEvent& evt) {
    return rules.TryLaunchTrigger(owner, *mData, evt, source) && evt.Trigger(owner, view);
  };
  // Holds the list: a rules hook may replace the template's events.
  const Ref<CommonLang::List<Ref<BaseTriggerEvent>>> events = mData->Triggers;
  switch (mData->TriggerCondition) {
    case CommonLang::Formula::TriggerCondition::OR:
      // Without a list OR has nothing that could hold and fails, while AND below has nothing that
      // could refuse and passes. An empty list gives the same two answers, and null entries are
      // skipped in both cases.
      if (events == nullptr) return false;
      for (const Ref<BaseTriggerEvent>& evt : *events) {
        if (evt != nullptr && passes(*evt)) return true;
      }
      return false;
    case CommonLang::Formula::TriggerCondition::AND:
      if (events == nullptr) return true;
      for (const Ref<BaseTriggerEvent>& evt : *events) {
        if (evt != nullptr && !passes(*evt)) return false;
      }
      return true;
  }
  return false;
}

void TriggerState::Start(InstanceUnit* target, int64_t value, AttackSource* attackSource) {
  // Readiness is checked again although RunPass and startTrigger have just done so, because Start
  // is public and the booking below must not happen for a trigger that is not ready.
  if (!IsActive()) return;
  InstanceUnit& owner = *mOwner;
  InstanceZone& zone = owner.Parent();
  // What a firing does may remove either unit from the zone.
  const Ref<InstanceUnit> self = CommonLang::RefOf(&owner);
  const Ref<InstanceUnit> aim = target != nullptr ? CommonLang::RefOf(target) : nullptr;
  // Booked before anything is launched, so an action that leads back to this trigger sees the
  // firing. Without a count limit it is then refused even at cool-down 0: fired at 800, the test
  // 800 + 0 < 800 fails until zone time moves on. With a count limit a nested firing is possible
  // while firings are left.
  launch_time = zone.PassTimeMS();
  launch_count += 1;
  // A fresh point: a skill's key frames may move it, the units must not move.
  const InstanceUnit& at = target != nullptr ? *target : owner;
  // The spell and the skill are handed this same point object.
  const auto targetPos = New<CommonLang::Vector::Vector2>(at.X(), at.Y());
  const uint32_t targetID = target != nullptr ? target->ID() : 0;
  // A closed event queue drops just the visible effect; spell, buff, skill and the rules' hook
  // still run.
  if (mData->DoEffect != nullptr && !zone.CloseQueueEvent()) {
    owner.queueEvent(New<UnitEffectEvent>(owner.ID(), mData->DoEffect));
  }
  if (mData->DoSpell != nullptr) {
    zone.unitLaunchSpell(owner, mData->DoSpell, owner.X(), owner.Y(), 0, targetPos);
  }
  // The buff goes on the owner, whoever the target is.
  if (mData->DoBuff != nullptr) owner.addBuff(*mData->DoBuff, &owner, false);
  if (mData->DoSkill != nullptr) {
    owner.launchSkill(mData->DoSkill->SkillID, LaunchSkillParam(targetID, targetPos, false));
  }
  // Told last, so the rules see launch_time and launch_count with this firing already in them.
  owner.mFormula->OnTriggerStart(owner, *this, target, value, attackSource);
}

// ---- The event link ----

InstanceUnit::UnitTriggerHelper::UnitTriggerHelper(InstanceUnit& unit) : unit(&unit) {
  // The three handlers keep a plain pointer to this helper, so it has to live for as long as the
  // unit can raise these events.
  unit.OnDamage().Add([this](InstanceUnit& u, InstanceUnit* attacker, int64_t hp,
                            AttackSource* source) { onUnitDamage(u, attacker, hp, source); });
  unit.OnAttack().Add([this](InstanceUnit& u, InstanceUnit* target, int64_t hp,
                            AttackSource* source) { onUnitAttack(u, target, hp, source); });
  unit.OnUpdate().Add([this](InstanceUnit& u) { onUnitUpdate(u); });
}

void InstanceUnit::UnitTriggerHelper::onUnitDamage(InstanceUnit& u, InstanceUnit* attacker,
                                                   int64_t hp, AttackSource* source) {
  u.TryStartDamageTriggers(attacker, source, hp);
}

void InstanceUnit::UnitTriggerHelper::onUnitAttack(InstanceUnit& u, InstanceUnit* target,
                                                   int64_t hp, AttackSource* source) {
  u.TryStartAttackTriggers(target, source, hp);
}

void InstanceUnit::UnitTriggerHelper::onUnitUpdate(InstanceUnit& u) {
  // Passing the unit as its own target means an update firing reaches Start with a target, so a
  // skill gets the unit's own id instead of 0.
  u.TryStartUnitUpdateTriggers(&u);
}

Ref<InstanceUnit::UnitTriggerHelper> InstanceUnit::NewTriggerHelper(InstanceUnit& unit) {
  return New<UnitTriggerHelper>(unit);
}

// ---- The unit's list ----

void InstanceUnit::appendTrigger(const Ref<UnitTriggerTemplate>& data, int32_t fromSkillID,
                                 int32_t fromBuffID) {
  auto state = New<TriggerState>(data, *this);
  state->FromSkillID = fromSkillID;
  state->FromBuffID = fromBuffID;
  // The list is copied, extended and swapped in, not changed in place, because a pass may be
  // walking the current one. A trigger added by a firing is therefore first tested in the next
  // pass.
  auto next = mTriggerStatus != nullptr ? std::make_shared<TriggerList>(*mTriggerStatus)
                                        : std::make_shared<TriggerList>();
  next->push_back(std::move(state));
  mTriggerStatus = std::move(next);
}

bool InstanceUnit::addTrigger(int32_t triggerID) {
  if (containsTrigger(triggerID)) return false;
  TemplateManager* templates = Templates();
  if (templates == nullptr) return false;
  // The state shares this template object with the manager. An unknown id adds nothing, and as the
  // result is false either way, containsTrigger is the way to learn whether the trigger is there.
  const Ref<UnitTriggerTemplate> data = templates->getUnitTrigger(triggerID);
  if (data != nullptr) appendTrigger(data, 0, 0);
  return false;  // kept for result parity: scripts have always read false
}

bool InstanceUnit::addTrigger(const Ref<LaunchTrigger>& launchTrigger) {
  if (launchTrigger == nullptr || containsTrigger(launchTrigger->TriggerTemplateID)) return false;
  TemplateManager* templates = Templates();
  if (templates == nullptr) return false;
  const Ref<UnitTriggerTemplate> data = templates->getUnitTrigger(launchTrigger->TriggerTemplateID);
  if (data != nullptr) {
    // Unlike the overload by id, this one runs on a clone, so replacing a field of this trigger's
    // data leaves the manager's template as it was.
    appendTrigger(data->CloneUnitTriggerTemplate(), launchTrigger->FromSkillID,
                  launchTrigger->FromBuffID);
  }
  return false;
}

bool InstanceUnit::addTrigger(const Ref<UnitTriggerTemplate>& trigger) {
  if (trigger != nullptr && !containsTrigger(trigger->ID)) appendTrigger(trigger, 0, 0);
  return false;
}

void InstanceUnit::addTriggers(const Ref<CommonLang::List<Ref<LaunchTrigger>>>& triggers) {
  if (triggers == nullptr) return;
  for (const Ref<LaunchTrigger>& t : *triggers) {
    // An id repeated in the list is added once, since its second entry is stopped by
    // containsTrigger.
    if (t != nullptr) addTrigger(t->TriggerTemplateID);
  }
}

bool InstanceUnit::containsTrigger(int32_t tgID) const {
  return findTrigger(tgID) != nullptr;
}

Ref<TriggerState> InstanceUnit::findTrigger(int32_t tgID) const {
  if (mTriggerStatus == nullptr) return nullptr;
  // Walks from the newest entry back, so of two states with the same id the later one is found.
  // The returned Ref keeps the state alive if it leaves the list meanwhile.
  for (auto it = mTriggerStatus->rbegin(); it != mTriggerStatus->rend(); ++it) {
    if ((*it)->ID() == tgID) return *it;
  }
  return nullptr;
}

void InstanceUnit::removeTrigger(int32_t tgID) {
  const Ref<TriggerState> found = findTrigger(tgID);
  if (found == nullptr) return;
  auto next = std::make_shared<TriggerList>();
  for (const Ref<TriggerState>& t : *mTriggerStatus) {
    // Compares the state and not its id, so one call takes off one entry. A pass already running
    // walks the old list and may still fire the removed trigger.
    if (t != found) next->push_back(t);
  }
  // An emptied list is stored as null, the same form clearTriggers leaves, which lets RunPass
  // return at once.
  mTriggerStatus = next->empty() ? nullptr : std::move(next);
}

bool InstanceUnit::startTrigger(int32_t tgID, InstanceUnit* target) {
  const Ref<TriggerState> found = findTrigger(tgID);
  if (found == nullptr || !found->IsActive()) return false;
  // Fires on demand: neither the template's events nor the rules' TryLaunchTrigger are asked, just
  // readiness. The local Ref holds the state while it fires.
  found->Start(target, 0, nullptr);
  return true;
}

void InstanceUnit::clearTriggers() {
  mTriggerStatus = nullptr;
}

// ---- The passes ----

namespace {

// Fires each trigger of `owner` that listens to the pass's event and whose
// test passes. It walks the list as the pass began (a copy of the handle:
// firings replace the unit's list), and holds the owner,
// since a firing may remove it from the zone.
template <class Listens>
void RunPass(InstanceUnit& owner, std::shared_ptr<const std::vector<Ref<TriggerState>>> list,
             Listens listens, InstanceUnit* target, int64_t value, AttackSource* source) {
  if (list == nullptr) return;
  const Ref<InstanceUnit> self = CommonLang::RefOf(&owner);
  for (const Ref<TriggerState>& t : *list) {
    // Test and firing alternate per trigger, so what an earlier trigger does can change the
    // outcome for a later one in the same pass.
    if (listens(*t) && t->Trigger(source)) t->Start(target, value, source);
  }
}

}  // namespace

void InstanceUnit::TryStartDamageTriggers(InstanceUnit* attacker, AttackSource* source,
                                          int64_t hp) {
  RunPass(
      *this, mTriggerStatus, [](const TriggerState& t) { return t.IsDamageTrigger(); }, attacker, hp, source);
}

void InstanceUnit::TryStartAttackTriggers(InstanceUnit* target, AttackSource* source, int64_t hp) {
  RunPass(
      *this, mTriggerStatus, [](const TriggerState& t) { return t.IsAttackTrigger(); }, target, hp, source);
}

void InstanceUnit::TryStartUnitUpdateTriggers(InstanceUnit* target) {
  // An update has no attack behind it, so events and rules see value 0 and a null source.
  RunPass(
      *this, mTriggerStatus, [](const TriggerState& t) { return t.IsUnitUpdateTrigger(); }, target, 0, nullptr);
}

void InstanceUnit::updateTriggers() {
  // Runs no trigger of the list itself; the rules get the tick length, while the update pass comes
  // through the OnUpdate event.
  if (mFormula != nullptr) mFormula->OnUpdateTriggerSkill(*this, Parent().UpdateIntervalMS());
}

}  // namespace CommonAI::Zone::Instance
