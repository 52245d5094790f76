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
  list.ForEach([&](const auto& handler) {
    if (!handler(args...)) ok = false;
  });
  return ok;
}

}  // namespace

void InstanceUnit::clearEvents() {
  InstanceZoneObject::clearEvents();
  mOnUpdate.Clear();
  mOnHandleObjectAction.Clear();
  mOnAdded.Clear();
  mOnRemoved.Clear();
  mOnActivated.Clear();
  mOnDead.Clear();
  mOnDamage.Clear();
  mOnAttack.Clear();
  mOnRebirth.Clear();
  mOnGotInstanceItem.Clear();
  mOnGotInventoryItem.Clear();
  mOnLostInventoryItem.Clear();
  mOnUseItem.Clear();
  mOnGotBuff.Clear();
  mOnStateChanged.Clear();
  mOnSkillChanged.Clear();
  mOnLaunchSkill.Clear();
  mOnPickUnit.Clear();
  mOnTryPickUnit.Clear();
  mOnTryAddSkill.Clear();
  mOnSkillAdded.Clear();
  mOnSkillRemoved.Clear();
}

void InstanceUnit::raiseUpdate() { mOnUpdate.Invoke(*this); }
void InstanceUnit::raiseAdded() { mOnAdded.Invoke(*this); }
void InstanceUnit::raiseRemoved() { mOnRemoved.Invoke(*this); }
void InstanceUnit::raiseStateChanged(State* old_state, State* new_state) {
  mOnStateChanged.Invoke(*this, old_state, new_state);
}
void InstanceUnit::raiseSkillChanged(SkillState* baseSkill,
                                     const std::vector<SkillState*>& skills) {
  mOnSkillChanged.Invoke(*this, baseSkill, skills);
}
void InstanceUnit::raiseLaunchSkill(SkillState& skill) { mOnLaunchSkill.Invoke(*this, skill); }
void InstanceUnit::raisePickUnit(InstanceUnit& pickable) { mOnPickUnit.Invoke(*this, pickable); }
bool InstanceUnit::raiseTryPickUnit(InstanceUnit& picking) {
  return AllAgree(mOnTryPickUnit, *this, picking);
}
bool InstanceUnit::raiseTryAddSkill(SkillTemplate& sk) { return AllAgree(mOnTryAddSkill, *this, sk); }
void InstanceUnit::raiseSkillAdded(SkillState& sk) { mOnSkillAdded.Invoke(*this, sk); }
void InstanceUnit::raiseSkillRemoved(SkillState& sk) { mOnSkillRemoved.Invoke(*this, sk); }

// The zone's callbacks record the unit, call these, then raise their own
// event; the zone itself is not passed on.
void InstanceUnit::callback_onActivated(InstanceZone&) { mOnActivated.Invoke(*this); }
void InstanceUnit::callback_onAttack(InstanceZone&, InstanceUnit* target, int64_t reduceHP,
                                     Formula::AttackSource* source) {
  mOnAttack.Invoke(*this, target, reduceHP, source);
}
void InstanceUnit::callback_onDamage(InstanceZone&, InstanceUnit* attacker, int64_t reduceHP,
                                     Formula::AttackSource* source) {
  mOnDamage.Invoke(*this, attacker, reduceHP, source);
}
void InstanceUnit::callback_onDead(InstanceZone&, InstanceUnit* attacker) {
  mOnDead.Invoke(*this, attacker);
}
void InstanceUnit::callback_onRebirth(InstanceZone&) { mOnRebirth.Invoke(*this); }
void InstanceUnit::callback_onGotInstanceItem(InstanceZone&, InstanceItem& item) {
  mOnGotInstanceItem.Invoke(*this, item);
}
void InstanceUnit::callback_onGotInventoryItem(InstanceZone&, ItemTemplate& item) {
  mOnGotInventoryItem.Invoke(*this, item);
}
void InstanceUnit::callback_onLostInventoryItem(InstanceZone&, ItemTemplate& item) {
  mOnLostInventoryItem.Invoke(*this, item);
}
void InstanceUnit::callback_onUseItem(InstanceZone&, ItemTemplate& item,
                                      InstanceUnit* item_creater) {
  mOnUseItem.Invoke(*this, item, item_creater);
}
void InstanceUnit::callback_onGotBuff(InstanceZone&, BuffState& buff) {
  mOnGotBuff.Invoke(*this, buff);
}

void InstanceUnit::doAction(ObjectAction& act) {
  onAction(act);
  mOnHandleObjectAction.Invoke(*this, act);
}

void InstanceUnit::removeFromParent() { Parent().RemoveObjectByID(ID()); }

// --- Default hooks ---

void InstanceUnit::onAction(ObjectAction&) {}
void InstanceUnit::onNewStateBeginChange(State*, CommonLang::Ref<State>&) {}
void InstanceUnit::onStateChanged(State*, State*) {}
int32_t InstanceUnit::onAttackedUnit(InstanceUnit&, InstanceUnit&, Formula::AttackSource*,
                                     int32_t damageValue) {
  return damageValue;
}
int64_t InstanceUnit::beAttackedUnit(InstanceUnit&, InstanceUnit&, Formula::AttackSource*,
                                     int64_t damageValue) {
  return damageValue;
}
int64_t InstanceUnit::onCuredUnit(InstanceUnit&, InstanceUnit&, Formula::AttackSource*,
                                  int64_t reduceHP) {
  return reduceHP;
}
void InstanceUnit::onDamaged(InstanceUnit*, Formula::AttackSource*, int64_t) {}
bool InstanceUnit::onTryToStageDamage(InstanceUnit*, Formula::AttackSource*) { return true; }
void InstanceUnit::beCured(InstanceUnit*, Formula::AttackSource*, int64_t) {}
void InstanceUnit::onDead(InstanceUnit*, Formula::AttackSource*) {}
void InstanceUnit::onBuffEnergy(int32_t) {}
void InstanceUnit::onAppendBuff() {}
void InstanceUnit::onLaunchSpell(InstanceSpell&) {}
void InstanceUnit::onMissAttack(InstanceUnit*, Formula::AttackSource*) {}
void InstanceUnit::onResetAI() { doSomething(); }

}  // namespace CommonAI::Zone::Instance
