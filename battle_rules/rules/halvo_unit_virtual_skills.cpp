// The virtual unit's answers on the spell and summon road: each asks the
// unit's skill that the launch or summon comes from.

#include <string>

#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/rules/lua_values.h"
#include "zone/data/launch_spell.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"

namespace HalvoCommon {

namespace {

// Null stands for both no unit and no such skill, so the callers below need a single test.
HalvoSkill* SkillOf(const HalvoUnit* unit, int32_t skillID) {
  return unit != nullptr ? unit->GetSkill(skillID) : nullptr;
}

}  // namespace

// Decides whether a launch may go ahead. A launch without a source skill (id 0 or below) passes,
// one whose skill the unit lacks is refused, and a skill without a matching script function allows
// it. For skill 1203 the function sought is TryLaunchSpell_1203.
bool HalvoUnitVirtual::TryLaunchSpell(const CommonAI::Zone::LaunchSpell& launchSpell) {
  if (launchSpell.FromSkillID <= 0) return true;
  HalvoSkill* skill = SkillOf(Unit, launchSpell.FromSkillID);
  if (skill == nullptr) return false;
  const std::string name = "TryLaunchSpell_" + std::to_string(launchSpell.FromSkillID);
  std::shared_ptr<ILuaFunction> fn = skill->GetFunction(name);
  if (fn == nullptr) return true;
  // A script that returns nil refuses the launch, unlike a missing function. A number counts as
  // true unless it is 0, and a text or object throws, naming the function.
  return LuaToBool(fn->Call({LuaObject(this), LuaObject(&launchSpell)}), false, name);
}

// Has no exemption for ids of 0 or below: without a skill found, the answer is false.
bool HalvoUnitVirtual::TryCheckSpellLife(CommonAI::Zone::LaunchSpell& launchSpell) {
  HalvoSkill* skill = SkillOf(Unit, launchSpell.FromSkillID);
  return skill != nullptr && skill->TryCheckSpellLife(this, &launchSpell);
}

bool HalvoUnitVirtual::TrySummonUnit(CommonAI::Zone::SummonUnit& summon,
                                     const CommonLang::Ref<CommonAI::Zone::UnitInfo>& summonUnit) {
  HalvoSkill* skill = SkillOf(Unit, summon.FromSkillID);
  return skill != nullptr && skill->TrySummonUnit(this, &summon, summonUnit);
}

void HalvoUnitVirtual::TryLaunchSummonSpell(CommonAI::Zone::SummonUnit& summon) {
  if (HalvoSkill* skill = SkillOf(Unit, summon.FromSkillID)) skill->TryLaunchSummonSpell(this, &summon);
}

// The cast gives null when the summoned unit's companion is of another kind, and that null is
// passed on to the skill.
void HalvoUnitVirtual::TryBindSummonUnitBuff(InstanceUnit& summoned, CommonAI::Zone::SummonUnit& summon) {
  if (HalvoSkill* skill = SkillOf(Unit, summon.FromSkillID))
    skill->TryBindSummonUnitBuff(this, dynamic_cast<HalvoUnitVirtual*>(summoned.Virtual()));
}

}  // namespace HalvoCommon
