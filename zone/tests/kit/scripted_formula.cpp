/*
 * Turns hook calls into text records and then settles the answer, so a refused call still shows up
 * in the list. OnHit picks between a test's callback, a fixed number and the default rule. Many
 * yes/no hooks only look for their own name in refused, while others return what SimpleFormula
 * decides; the void hooks record and do nothing more. Helpers in the unnamed namespace build the
 * argument text, copying names and ids so that a record does not depend on the unit or template
 * living on.
 */
#include "zone/tests/kit/scripted_formula.h"

#include <string>

#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/formula/attack_source.h"
#include "zone/messages/message_bases.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_triggers.h"

namespace CommonAI::Zone::testing {

namespace {

using Unit = Instance::InstanceUnit;

// The pointer form serves optional units such as a killer or sender: a missing one is written as
// "null" and keeps its place in the list.
std::string NameOf(const Unit* u) { return u == nullptr ? "null" : std::string(u->Name().view()); }
std::string NameOf(const Unit& u) { return NameOf(&u); }
template <class T>
std::string IdOf(const Ref<T>& t) {
  // Gives the decimal id, so template 7 becomes "7"; the null test must come before the id is
  // read.
  return t == nullptr ? "null" : std::to_string(t->ID);
}
std::string Join(std::initializer_list<std::string> parts) {
  std::string ret;
  for (const std::string& p : parts) {
    // The comma depends on text already gathered, not on position: {"u", "7", "12"} gives "u,7,12"
    // and {"u", ""} gives "u,", but an empty first part leaves no comma, so {"", "5"} gives "5".
    if (!ret.empty()) ret += ",";
    ret += p;
  }
  return ret;
}

}  // namespace

std::vector<std::string> ScriptedFormula::Hooks() const {
  std::vector<std::string> ret;
  for (const FormulaCall& c : calls) ret.push_back(c.hook);
  return ret;
}

int32_t ScriptedFormula::Count(const std::string& hook) const {
  int32_t n = 0;
  // Names must match exactly, so the two TryLaunchSpell overloads, recorded under different names,
  // are counted apart.
  for (const FormulaCall& c : calls) n += c.hook == hook ? 1 : 0;
  return n;
}

void ScriptedFormula::Record(const char* hook, std::string args) { calls.push_back({hook, std::move(args)}); }

int64_t ScriptedFormula::OnHit(Unit& attacker, Formula::AttackSource& attack, Unit& targget) {
  Record("OnHit", Join({NameOf(attacker), NameOf(targget)}));
  // The callback goes first: with hitAnswer at 30 and a callback returning 5, the hit is 5.
  if (onHit) return onHit(attacker, attack, targget);
  // Testing has_value instead of the number lets a test answer 0 without falling through to the
  // default rule.
  if (hitAnswer.has_value()) return *hitAnswer;
  return SimpleFormula::OnHit(attacker, attack, targget);
}
void ScriptedFormula::OnUnitDead(Unit& targget, Unit* killer, Formula::AttackSource*) {
  Record("OnUnitDead", Join({NameOf(targget), NameOf(killer)}));
}
void ScriptedFormula::OnUnitRemoved(Unit& unit) { Record("OnUnitRemoved", NameOf(unit)); }
bool ScriptedFormula::TryLaunchSkill(Unit& attacker, Unit::SkillState& skill, Unit::LaunchSkillParam& param) {
  Record("TryLaunchSkill", Join({NameOf(attacker), IdOf(skill.Data), std::to_string(param.TargetUnitID)}));
  // The name passed here is the key searched for in refused and has to stay equal to the recorded
  // one. Without an entry the answer is yes, and the default rule is not asked.
  return Answer("TryLaunchSkill");
}
void ScriptedFormula::SkillStop(Unit& attacker, Unit::SkillState& skill) {
  Record("SkillStop", Join({NameOf(attacker), IdOf(skill.Data)}));
}
bool ScriptedFormula::TryResetSkill(Unit& owner) {
  Record("TryResetSkill", NameOf(owner));
  return Answer("TryResetSkill");
}
bool ScriptedFormula::TryLaunchSpell(Unit& launcher, Ref<SpellTemplate>& spell) {
  // Recorded before the replacement, so the text holds the id of the spell that was asked for, not
  // of its substitute.
  Record("TryLaunchSpell", Join({NameOf(launcher), IdOf(spell)}));
  // The spell is a reference to the caller's Ref, so a swap made here reaches the caller. It
  // happens even when the answer below is no.
  if (replaceSpell) replaceSpell(spell);
  return Answer("TryLaunchSpell");
}
bool ScriptedFormula::TryLaunchSpell(Unit& launcher, const Ref<LaunchSpell>& launchSpell) {
  // The suffix separates this overload from the one above, so a test can count or refuse either
  // one alone.
  Record("TryLaunchSpell(LaunchSpell)",
         Join({NameOf(launcher), launchSpell == nullptr ? "null" : std::to_string(launchSpell->SpellID)}));
  return Answer("TryLaunchSpell(LaunchSpell)");
}
bool ScriptedFormula::TryAddBuff(Unit& owner, Unit* sender, Ref<BuffTemplate>& buff, Ref<CommonLang::Object>& tag) {
  Record("TryAddBuff", Join({NameOf(owner), NameOf(sender), IdOf(buff)}));
  // Called for what it may do to buff and tag, which are passed by reference; its own result is
  // dropped and refused decides. It also runs for a refused buff.
  SimpleFormula::TryAddBuff(owner, sender, buff, tag);
  return Answer("TryAddBuff");
}
bool ScriptedFormula::TryLaunchTrigger(Unit& owner, UnitTriggerTemplate& trigger, BaseTriggerEvent&,
                                       Formula::AttackSource*) {
  Record("TryLaunchTrigger", Join({NameOf(owner), std::to_string(trigger.ID)}));
  return Answer("TryLaunchTrigger");
}
void ScriptedFormula::TryLaunchSummonSpell(Unit& owner, SummonUnit& summon) {
  Record("TryLaunchSummonSpell", Join({NameOf(owner), std::to_string(summon.UnitTemplateID)}));
}
bool ScriptedFormula::TrySummonUnit(Unit& owner, SummonUnit& summon, Ref<UnitInfo>&, Str&) {
  Record("TrySummonUnit", Join({NameOf(owner), std::to_string(summon.UnitTemplateID)}));
  return Answer("TrySummonUnit");
}
bool ScriptedFormula::TryUseItem(Unit& owner, ItemTemplate& item, Unit* item_creater) {
  Record("TryUseItem", Join({NameOf(owner), std::to_string(item.ID), NameOf(item_creater)}));
  return Answer("TryUseItem");
}
bool ScriptedFormula::TryAddSelfBuff(Unit& owner, LaunchSkill& skill) {
  Record("TryAddSelfBuff", Join({NameOf(owner), std::to_string(skill.SkillID)}));
  // The default rule supplies the result here; refused is not consulted.
  return SimpleFormula::TryAddSelfBuff(owner, skill);
}
bool ScriptedFormula::TryCheckSpellLife(Unit& launcher, LaunchSpell& launchSpell) {
  Record("TryCheckSpellLife", Join({NameOf(launcher), std::to_string(launchSpell.SpellID)}));
  return SimpleFormula::TryCheckSpellLife(launcher, launchSpell);
}
void ScriptedFormula::BlockTargetSkill(Unit& attacker, Unit& target, int32_t attackSkillId, int32_t blockedSkillId) {
  Record("BlockTargetSkill",
         Join({NameOf(attacker), NameOf(target), std::to_string(attackSkillId), std::to_string(blockedSkillId)}));
}
void ScriptedFormula::BindSummonUnitBuff(Unit& launcher, Unit& summonUnit, SummonUnit&) {
  Record("BindSummonUnitBuff", Join({NameOf(launcher), NameOf(summonUnit)}));
}
Unit* ScriptedFormula::TryGetTargetForRandom(Unit& launcher, const List<Unit*>& targets) {
  // Writes the number of candidates, not their names: three targets for unit "u" give "u,3". The
  // choice itself is left to the default rule.
  Record("TryGetTargetForRandom", Join({NameOf(launcher), std::to_string(targets.Count())}));
  return SimpleFormula::TryGetTargetForRandom(launcher, targets);
}
bool ScriptedFormula::IsSpellTarget(Unit& launcher, Unit& target, SpellTemplate& spellTemplate) {
  Record("IsSpellTarget", Join({NameOf(launcher), NameOf(target), std::to_string(spellTemplate.ID)}));
  return SimpleFormula::IsSpellTarget(launcher, target, spellTemplate);
}
void ScriptedFormula::OnTriggerStart(Unit& unit, Unit::TriggerState& trigger, Unit* target, int64_t value,
                                     Formula::AttackSource*) {
  Record("OnTriggerStart", Join({NameOf(unit), IdOf(trigger.Data()), NameOf(target), std::to_string(value)}));
}
void ScriptedFormula::OnUpdateTriggerSkill(Unit& unit, int32_t intervalMS) {
  Record("OnUpdateTriggerSkill", Join({NameOf(unit), std::to_string(intervalMS)}));
}
void ScriptedFormula::OnBuffBegin(Unit& unit, Unit::BuffState& buff, Unit* sender) {
  Record("OnBuffBegin", Join({NameOf(unit), IdOf(buff.Data()), NameOf(sender)}));
}
void ScriptedFormula::OnBuffUpdate(Unit& unit, Unit::BuffState& buff, int32_t time) {
  Record("OnBuffUpdate", Join({NameOf(unit), IdOf(buff.Data()), std::to_string(time)}));
}
void ScriptedFormula::OnBuffEnd(Unit& unit, Unit::BuffState& buff, const Str& result) {
  Record("OnBuffEnd", Join({NameOf(unit), IdOf(buff.Data()), std::string(result.view())}));
}
void ScriptedFormula::OnGotInventoryItem(Unit& unit, ItemTemplate& item) {
  Record("OnGotInventoryItem", Join({NameOf(unit), std::to_string(item.ID)}));
}
void ScriptedFormula::OnLostInventoryItem(Unit& unit, ItemTemplate& item) {
  Record("OnLostInventoryItem", Join({NameOf(unit), std::to_string(item.ID)}));
}
void ScriptedFormula::OnUseItem(Unit& unit, ItemTemplate& item, Unit* item_creater) {
  Record("OnUseItem", Join({NameOf(unit), std::to_string(item.ID), NameOf(item_creater)}));
}
// With no arguments to note, the record prints as "OnZoneHandleNetMessage()".
void ScriptedFormula::OnZoneHandleNetMessage(Instance::InstanceZone&, Action&) { Record("OnZoneHandleNetMessage", ""); }
void ScriptedFormula::OnUnitHandleNetMessage(Unit& unit, ObjectAction&) {
  Record("OnUnitHandleNetMessage", NameOf(unit));
}

// The base constructor has already created and installed the factory, so only its rules are left
// to set. The factory holds its own reference, which keeps the rules in place while the base
// destructor restores the default factory after this class's member is gone.
FormulaScope::FormulaScope() : formula(CommonLang::New<ScriptedFormula>()) { factory->formula = formula; }

}  // namespace CommonAI::Zone::testing
