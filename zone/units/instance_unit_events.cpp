// The unit's events: raisers, the zone's callback entry points, client
// actions and the default hooks.
#include "zone/units/instance_unit.h"

#include "zone/instance/instance_zone.h"

namespace CommonAI::Zone::Instance {

namespace {

// Asks every handler (a no does not stop the others); all must say yes.
template <class List, class... A>
bool AllAgree(const List& list, A&... args) {
  bool ok = true;
  // An empty list agrees. With answers yes, no, yes all three handlers run and the result is no.
  list.ForEach([&](const auto& handler) {
    if (!handler(args...)) ok = false;
  });
  return ok;
}

}  // namespace

// Made on first use, so a unit without listeners carries just a null pointer. The raisers test
// that pointer instead of calling this, so raising an event does not create the lists.
InstanceUnit::Events& InstanceUnit::events() {
  if (mEvents == nullptr) mEvents = std::make_unique<Events>();
  return *mEvents;
}

void InstanceUnit::clearEvents() {
  // The base class clears its own lists first, and does so even when this unit has no Events
  // object yet.
  InstanceZoneObject::clearEvents();
  // Emptied, not dropped: a handler of one of them may be the caller.
  if (mEvents == nullptr) return;
  // Each list is named one by one. A list added to Events needs its line here too, or its handlers
  // survive the clearing.
  mEvents->mOnUpdate.Clear();
  mEvents->mOnHandleObjectAction.Clear();
  mEvents->mOnAdded.Clear();
  mEvents->mOnRemoved.Clear();
  mEvents->mOnActivated.Clear();
  mEvents->mOnDead.Clear();
  mEvents->mOnDamage.Clear();
  mEvents->mOnAttack.Clear();
  mEvents->mOnRebirth.Clear();
  mEvents->mOnGotInstanceItem.Clear();
  mEvents->mOnGotInventoryItem.Clear();
  mEvents->mOnLostInventoryItem.Clear();
  mEvents->mOnUseItem.Clear();
  mEvents->mOnGotBuff.Clear();
  mEvents->mOnStateChanged.Clear();
  mEvents->mOnSkillChanged.Clear();
  mEvents->mOnLaunchSkill.Clear();
  mEvents->mOnPickUnit.Clear();
  mEvents->mOnTryPickUnit.Clear();
  mEvents->mOnTryAddSkill.Clear();
  mEvents->mOnSkillAdded.Clear();
  mEvents->mOnSkillRemoved.Clear();
}

void InstanceUnit::raiseUpdate() { if (mEvents != nullptr) mEvents->mOnUpdate.Invoke(*this); }
void InstanceUnit::raiseAdded() { if (mEvents != nullptr) mEvents->mOnAdded.Invoke(*this); }
void InstanceUnit::raiseRemoved() { if (mEvents != nullptr) mEvents->mOnRemoved.Invoke(*this); }
void InstanceUnit::raiseStateChanged(State* old_state, State* new_state) {
  if (mEvents != nullptr) mEvents->mOnStateChanged.Invoke(*this, old_state, new_state);
}
void InstanceUnit::raiseSkillChanged(SkillState* baseSkill,
                                     const std::vector<SkillState*>& skills) {
  if (mEvents != nullptr) mEvents->mOnSkillChanged.Invoke(*this, baseSkill, skills);
}
void InstanceUnit::raiseLaunchSkill(SkillState& skill) { if (mEvents != nullptr) mEvents->mOnLaunchSkill.Invoke(*this, skill); }
void InstanceUnit::raisePickUnit(InstanceUnit& pickable) { if (mEvents != nullptr) mEvents->mOnPickUnit.Invoke(*this, pickable); }
// This is a question, not a notice: without any handler the answer is yes, and one refusal is
// enough for a no.
bool InstanceUnit::raiseTryPickUnit(InstanceUnit& picking) {
  return mEvents == nullptr || AllAgree(mEvents->mOnTryPickUnit, *this, picking);
}
// Follows the same rule as raiseTryPickUnit. Handlers get the template, as there is no SkillState
// to show them at this point; raiseSkillAdded passes that.
bool InstanceUnit::raiseTryAddSkill(SkillTemplate& sk) { return mEvents == nullptr || AllAgree(mEvents->mOnTryAddSkill, *this, sk); }
void InstanceUnit::raiseSkillAdded(SkillState& sk) { if (mEvents != nullptr) mEvents->mOnSkillAdded.Invoke(*this, sk); }
void InstanceUnit::raiseSkillRemoved(SkillState& sk) { if (mEvents != nullptr) mEvents->mOnSkillRemoved.Invoke(*this, sk); }

// The zone's callbacks record the unit, call these, then raise their own
// event; the zone itself is not passed on.
void InstanceUnit::callback_onActivated(InstanceZone&) { if (mEvents != nullptr) mEvents->mOnActivated.Invoke(*this); }
void InstanceUnit::callback_onAttack(InstanceZone&, InstanceUnit* target, int64_t reduceHP,
                                     Formula::AttackSource* source) {
  if (mEvents != nullptr) mEvents->mOnAttack.Invoke(*this, target, reduceHP, source);
}
void InstanceUnit::callback_onDamage(InstanceZone&, InstanceUnit* attacker, int64_t reduceHP,
                                     Formula::AttackSource* source) {
  if (mEvents != nullptr) mEvents->mOnDamage.Invoke(*this, attacker, reduceHP, source);
}
// ReduceHP asks for StateDead before it reports the death to the zone, so handlers of that death
// run after the state change was requested. It also names the unit itself as attacker when there
// was none. Unlike the attack and damage events, this one carries no attack source.
void InstanceUnit::callback_onDead(InstanceZone&, InstanceUnit* attacker) {
  if (mEvents != nullptr) mEvents->mOnDead.Invoke(*this, attacker);
}
void InstanceUnit::callback_onRebirth(InstanceZone&) { if (mEvents != nullptr) mEvents->mOnRebirth.Invoke(*this); }
void InstanceUnit::callback_onGotInstanceItem(InstanceZone&, InstanceItem& item) {
  if (mEvents != nullptr) mEvents->mOnGotInstanceItem.Invoke(*this, item);
}
void InstanceUnit::callback_onGotInventoryItem(InstanceZone&, ItemTemplate& item) {
  if (mEvents != nullptr) mEvents->mOnGotInventoryItem.Invoke(*this, item);
}
void InstanceUnit::callback_onLostInventoryItem(InstanceZone&, ItemTemplate& item) {
  if (mEvents != nullptr) mEvents->mOnLostInventoryItem.Invoke(*this, item);
}
void InstanceUnit::callback_onUseItem(InstanceZone&, ItemTemplate& item,
                                      InstanceUnit* item_creater) {
  if (mEvents != nullptr) mEvents->mOnUseItem.Invoke(*this, item, item_creater);
}
void InstanceUnit::callback_onGotBuff(InstanceZone&, BuffState& buff) {
  if (mEvents != nullptr) mEvents->mOnGotBuff.Invoke(*this, buff);
}

// The class's own hook runs before the handlers. The action is passed by plain reference, so they
// see whatever an override of onAction changed in it.
void InstanceUnit::doAction(ObjectAction& act) {
  onAction(act);
  if (mEvents != nullptr) mEvents->mOnHandleObjectAction.Invoke(*this, act);
}

// The zone does the removal, by id. Code that goes on using the unit afterwards should hold its
// own Ref, as StateDead::onUpdate does.
void InstanceUnit::removeFromParent() { Parent().RemoveObjectByID(ID()); }

// --- Default hooks ---

void InstanceUnit::onAction(ObjectAction&) {}
// The new state comes as a reference to the Ref, so an override can put another state in its
// place.
void InstanceUnit::onNewStateBeginChange(State*, CommonLang::Ref<State>&) {}
void InstanceUnit::onStateChanged(State*, State*) {}
// The returned number stands for the damage, so the default changes nothing. This hook works in 32
// bits, unlike the two below: an override cannot return more than 2147483647 here.
int32_t InstanceUnit::onAttackedUnit(InstanceUnit&, InstanceUnit&, Formula::AttackSource*,
                                     int32_t damageValue) {
  return damageValue;
}
// Same contract as onAttackedUnit, in 64 bits. An override that just wants to watch must still
// return damageValue; returning 0 would report no damage.
int64_t InstanceUnit::beAttackedUnit(InstanceUnit&, InstanceUnit&, Formula::AttackSource*,
                                     int64_t damageValue) {
  return damageValue;
}
// Hands the amount back with its sign untouched. Mind that sign in an override: ReduceHP takes a
// negative amount as a gain of hit points.
int64_t InstanceUnit::onCuredUnit(InstanceUnit&, InstanceUnit&, Formula::AttackSource*,
                                  int64_t reduceHP) {
  return reduceHP;
}
void InstanceUnit::onDamaged(InstanceUnit*, Formula::AttackSource*, int64_t) {}
// Agrees by default, in line with AllAgree on an empty list, so a unit type has to override this
// to object.
bool InstanceUnit::onTryToStageDamage(InstanceUnit*, Formula::AttackSource*) { return true; }
void InstanceUnit::beCured(InstanceUnit*, Formula::AttackSource*, int64_t) {}
void InstanceUnit::onDead(InstanceUnit*, Formula::AttackSource*) {}
void InstanceUnit::onBuffEnergy(int32_t) {}
void InstanceUnit::onAppendBuff() {}
void InstanceUnit::onLaunchSpell(InstanceSpell&) {}
void InstanceUnit::onMissAttack(InstanceUnit*, Formula::AttackSource*) {}
// Unlike the other hooks here, the default does real work: doSomething() is also how the damage
// and rebirth states hand the unit on. An override that does not call it has to see to the next
// state itself.
void InstanceUnit::onResetAI() { doSomething(); }

}  // namespace CommonAI::Zone::Instance
