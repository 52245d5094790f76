/*
 * Answers the rules hooks with neutral defaults. Notices do nothing, permission hooks return true,
 * and hooks that offer to do or choose something in the engine's place return false, null or 0.
 * Only OnHit passes on a figure, read from the attack record, and only TryAddBuff writes to an
 * argument. The bodies keep no state, so they depend on no order of calls.
 */
#include "zone/formula/i_formula.h"

#include "zone/data/attack_prop.h"
#include "zone/data/skill_template.h"
#include "zone/formula/attack_source.h"
#include "zone/formula/simple_formula.h"

namespace CommonAI::Zone {

CL_ENUM(ModeSelectTargetEnum, "CommonAI.Zone.ModeSelectTargetEnum", ModeSkill, ModeSpell) {}

}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Formula {

CL_TYPE(IFormula, "CommonAI.Zone.Formula.IFormula") {}
// Names IFormula as the base. SimpleFormula has no bodies of its own, so its registration sits
// beside that of the class whose defaults it inherits.
CL_TYPE(SimpleFormula, "CommonAI.Zone.Formula.SimpleFormula", IFormula) {}

void IFormula::BindLogger(CommonLang::Logger&) {}
void IFormula::InitPluginsData(ZoneEditor::EditorTemplates&) {}
void IFormula::OnEditorSaving(ZoneEditor::EditorTemplatesData&, const Str&, List<Str>&, CommonLang::AtomicFloat&) {}
void IFormula::ListXCSVFiles(const Str&, List<Str>&) {}
void IFormula::OnEditorPluginSaved(ZoneEditor::EditorTemplatesData&, List<Ref<ZoneEditor::XCSVMeta>>&, List<Str>&,
                                   CommonLang::AtomicFloat&) {}
// A source without a record, as Reset leaves it, yields 0 instead of a null access. A record value
// of 50 takes 50 points and -20 heals 20; the critical and crush flags in the source do not alter
// the amount.
int64_t IFormula::OnHit(InstanceUnit&, AttackSource& attack, InstanceUnit&) {
  return attack.Attack != nullptr ? attack.Attack->Attack : 0;
}
void IFormula::OnUnitDead(InstanceUnit&, InstanceUnit*, AttackSource*) {}
void IFormula::OnUnitRemoved(InstanceUnit&) {}
// The launch parameters stay as the caller filled them in.
bool IFormula::TryLaunchSkill(InstanceUnit&, InstanceUnit::SkillState&, InstanceUnit::LaunchSkillParam&) {
  return true;
}
void IFormula::SkillStop(InstanceUnit&, InstanceUnit::SkillState&) {}
bool IFormula::TryResetSkill(InstanceUnit&) { return true; }
// The template reference is left alone, so the spell that was asked for is the one launched.
bool IFormula::TryLaunchSpell(InstanceUnit&, Ref<SpellTemplate>&) { return true; }
bool IFormula::TryLaunchSpell(InstanceUnit&, const Ref<LaunchSpell>&) { return true; }
bool IFormula::TryAddBuff(InstanceUnit&, InstanceUnit*, Ref<BuffTemplate>&, Ref<CommonLang::Object>& tag) {
  // Overwrites whatever the caller's reference held, so under the default rules a buff carries no
  // tag.
  tag = nullptr;
  return true;
}
bool IFormula::TryLaunchTrigger(InstanceUnit&, UnitTriggerTemplate&, BaseTriggerEvent&, AttackSource*) {
  return true;
}
void IFormula::TryLaunchSummonSpell(InstanceUnit&, SummonUnit&) {}
bool IFormula::TrySummonUnit(InstanceUnit&, SummonUnit&, Ref<UnitInfo>&, Str&) { return true; }
bool IFormula::TryUseItem(InstanceUnit&, ItemTemplate&, InstanceUnit*) { return true; }
// False is not a refusal here. Returning true would claim that the buff had already been added.
bool IFormula::TryAddSelfBuff(InstanceUnit&, LaunchSkill&) { return false; }
bool IFormula::TryCheckSpellLife(InstanceUnit&, LaunchSpell&) { return false; }
void IFormula::BlockTargetSkill(InstanceUnit&, InstanceUnit&, int32_t, int32_t) {}
void IFormula::BindSummonUnitBuff(InstanceUnit&, InstanceUnit&, SummonUnit&) {}
InstanceUnit* IFormula::TryGetTargetForRandom(InstanceUnit&, const List<InstanceUnit*>&) { return nullptr; }
InstanceUnit* IFormula::TryGetTargetForTargetProperties(InstanceUnit&, ITargetProperties*, ModeSelectTargetEnum) {
  return nullptr;
}
// The result is a null Ref, not an empty list, so it must be tested before it is read.
Ref<List<InstanceUnit*>> IFormula::TryGetMoreTargetByTargetProperties(InstanceUnit&, ITargetProperties*, int32_t,
                                                                      ModeSelectTargetEnum) {
  return nullptr;
}
Ref<List<CommonLang::Vector::Vector2>> IFormula::TryGetScenePosByTargetProperties(InstanceUnit&, ITargetProperties*,
                                                                                  int32_t, ModeSelectTargetEnum) {
  return nullptr;
}
// Agrees with GetScenePosByTargetProperties below, which has no position to give; an override of
// one normally needs the other.
bool IFormula::IsTargetByScenePosByTargetProperties(ITargetProperties*) { return false; }
Ref<CommonLang::Vector::Vector2> IFormula::GetScenePosByTargetProperties(InstanceUnit&, ITargetProperties*) {
  return nullptr;
}
bool IFormula::IsSpellTarget(InstanceUnit&, InstanceUnit&, SpellTemplate&) { return false; }
void IFormula::OnTriggerStart(InstanceUnit&, InstanceUnit::TriggerState&, InstanceUnit*, int64_t, AttackSource*) {}
void IFormula::OnUpdateTriggerSkill(InstanceUnit&, int32_t) {}
void IFormula::OnBuffBegin(InstanceUnit&, InstanceUnit::BuffState&, InstanceUnit*) {}
void IFormula::OnBuffUpdate(InstanceUnit&, InstanceUnit::BuffState&, int32_t) {}
void IFormula::OnBuffEnd(InstanceUnit&, InstanceUnit::BuffState&, const Str&) {}
void IFormula::OnGotInventoryItem(InstanceUnit&, ItemTemplate&) {}
void IFormula::OnLostInventoryItem(InstanceUnit&, ItemTemplate&) {}
void IFormula::OnUseItem(InstanceUnit&, ItemTemplate&, InstanceUnit*) {}
uint32_t IFormula::GetLinkTargetID(InstanceUnit&, InstanceUnit::BuffState&, InstanceUnit*) { return 0; }
void IFormula::OnZoneHandleNetMessage(InstanceZone&, Action&) {}
void IFormula::OnUnitHandleNetMessage(InstanceUnit&, ObjectAction&) {}

}  // namespace CommonAI::Zone::Formula
