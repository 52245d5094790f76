/*
 * Keeps the process-wide action lookup port and resolves a unit's named act through it, storing
 * the result on the component.
 */
#include "map_view/unit_play_act_comp.h"

#include <atomic>

namespace {

std::atomic<IBattleActionLookup*> gUnitPlayActLookup{nullptr};

}  // namespace

IBattleActionLookup* IBattleActionLookup::Current() noexcept { return gUnitPlayActLookup.load(); }

void IBattleActionLookup::Install(IBattleActionLookup* lookup) noexcept { gUnitPlayActLookup.store(lookup); }

void UnitPlayActComp::PlayAct(int32_t editorCfgId, const std::string& actName, bool isLoop) {
  EditorCfgId = editorCfgId;
  ActName = actName;
  IsLoopPlay = isLoop;
  if (actName.empty() || actName == kIdleAct || actName == kMoveAct) return;
  IBattleActionLookup* lookup = IBattleActionLookup::Current();
  // With no port installed, a named act clears any earlier result.
  actionData = lookup != nullptr ? lookup->GetUnitSkillActionBySkillName(editorCfgId, actName) : nullptr;
}
