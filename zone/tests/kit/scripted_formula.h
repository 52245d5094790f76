#pragma once

// ScriptedFormula: game rules for tests. Every gameplay hook (everything
// after the editor tooling) is recorded in call order with its key
// arguments, then answers as the default rules do, except OnHit, whose
// answer a test sets, and the yes/no hooks a test names in `refused`.
// FormulaScope installs one for a test's scope (through KitFactoryScope),
// so zones made inside the scope use it.
//
//   FormulaScope rules;
//   rules.formula->hitAnswer = 30;
//   ... zone made and stepped here ...
//   EXPECT_EQ(rules.formula->Hooks(), (std::vector<std::string>{"OnHit", "OnUnitDead"}));

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "zone/formula/simple_formula.h"
#include "zone/tests/kit/kit_factory.h"

namespace CommonAI::Zone::testing {

// One recorded hook call: its name and its key arguments as text (unit
// names, template ids, amounts), comma-separated.
struct FormulaCall {
  std::string hook;
  std::string args;

  friend bool operator==(const FormulaCall&, const FormulaCall&) = default;
  friend std::ostream& operator<<(std::ostream& os, const FormulaCall& c) {
    return os << c.hook << "(" << c.args << ")";
  }
};

class ScriptedFormula : public Formula::SimpleFormula {
 public:
  using Unit = Instance::InstanceUnit;

  // The answer of OnHit; unset: the default rule (the attack's value).
  std::optional<int64_t> hitAnswer;
  // Overrides hitAnswer when set.
  std::function<int64_t(Unit& attacker, Formula::AttackSource& attack, Unit& target)> onHit;
  // Puts another template in a spell launch's place when set.
  std::function<void(Ref<SpellTemplate>& spell)> replaceSpell;
  // Hooks answering yes or no that answer no ("TryLaunchSkill", ...).
  std::set<std::string> refused;

  std::vector<FormulaCall> calls;
  // The hook names of `calls`, in order.
  std::vector<std::string> Hooks() const;
  // How often `hook` ran.
  int32_t Count(const std::string& hook) const;

  int64_t OnHit(Unit& attacker, Formula::AttackSource& attack, Unit& targget) override;
  void OnUnitDead(Unit& targget, Unit* killer, Formula::AttackSource* source) override;
  void OnUnitRemoved(Unit& unit) override;
  bool TryLaunchSkill(Unit& attacker, Unit::SkillState& skill, Unit::LaunchSkillParam& param) override;
  void SkillStop(Unit& attacker, Unit::SkillState& skill) override;
  bool TryResetSkill(Unit& owner) override;
  bool TryLaunchSpell(Unit& launcher, Ref<SpellTemplate>& spell) override;
  bool TryLaunchSpell(Unit& launcher, const Ref<LaunchSpell>& launchSpell) override;
  bool TryAddBuff(Unit& owner, Unit* sender, Ref<BuffTemplate>& buff, Ref<CommonLang::Object>& tag) override;
  bool TryLaunchTrigger(Unit& owner, UnitTriggerTemplate& trigger, BaseTriggerEvent& evt,
                        Formula::AttackSource* source) override;
  void TryLaunchSummonSpell(Unit& owner, SummonUnit& summon) override;
  bool TrySummonUnit(Unit& owner, SummonUnit& summon, Ref<UnitInfo>& summonUnit, Str& name) override;
  bool TryUseItem(Unit& owner, ItemTemplate& item, Unit* item_creater) override;
  bool TryAddSelfBuff(Unit& owner, LaunchSkill& skill) override;
  bool TryCheckSpellLife(Unit& launcher, LaunchSpell& launchSpell) override;
  void BlockTargetSkill(Unit& attacker, Unit& target, int32_t attackSkillId, int32_t blockedSkillId) override;
  void BindSummonUnitBuff(Unit& launcher, Unit& summonUnit, SummonUnit& summon) override;
  Unit* TryGetTargetForRandom(Unit& launcher, const List<Unit*>& targets) override;
  bool IsSpellTarget(Unit& launcher, Unit& target, SpellTemplate& spellTemplate) override;
  void OnTriggerStart(Unit& unit, Unit::TriggerState& trigger, Unit* target, int64_t value,
                      Formula::AttackSource* attackSource) override;
  void OnUpdateTriggerSkill(Unit& unit, int32_t intervalMS) override;
  void OnBuffBegin(Unit& unit, Unit::BuffState& buff, Unit* sender) override;
  void OnBuffUpdate(Unit& unit, Unit::BuffState& buff, int32_t time) override;
  void OnBuffEnd(Unit& unit, Unit::BuffState& buff, const Str& result) override;
  void OnGotInventoryItem(Unit& unit, ItemTemplate& item) override;
  void OnLostInventoryItem(Unit& unit, ItemTemplate& item) override;
  void OnUseItem(Unit& unit, ItemTemplate& item, Unit* item_creater) override;
  void OnZoneHandleNetMessage(Instance::InstanceZone& zone, Action& action) override;
  void OnUnitHandleNetMessage(Unit& unit, ObjectAction& action) override;

 private:
  void Record(const char* hook, std::string args);
  bool Answer(const char* hook) const { return refused.count(hook) == 0; }
};

// Installs a ScriptedFormula (and the kit factory) for the scope's life.
class FormulaScope : public KitFactoryScope {
 public:
  FormulaScope();

  CommonLang::Ref<ScriptedFormula> formula;
};

}  // namespace CommonAI::Zone::testing
