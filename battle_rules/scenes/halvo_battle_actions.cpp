/*
 * Carries out three kinds of player action on a running scene. Handle finds the action's type by
 * casting and passes it to one helper, which walks the scene's units and changes those it
 * concerns. Nothing is kept between calls.
 */
#include "battle_rules/scenes/halvo_battle_actions.h"

#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_base_scene.h"

namespace HalvoCommon {

using CommonAI::Zone::Instance::InstanceUnit;
using CommonLang::Ref;

namespace {

// Ids are taken as unique, so the search ends at the first match even if that unit is no
// HalvoUnit.
void LaunchConSkill(HalvoBaseScene& scene, const HalvoLaunchConSkillAction& action) {
  const auto units = scene.GetAllUnits();
  for (const Ref<InstanceUnit>& unit : *units) {
    if (unit->ID() != action.UnitID) continue;
    if (auto* game = dynamic_cast<HalvoUnit*>(unit.get())) {
      DebugLog::WarningFormat("{0}尝试释放大招", game->DesName);
      game->LauConSkill();
    }
    return;
  }
}

// Every force but 0 counts as the other side here, so an action with IsOur false also fills
// neutral units of force 2.
void AddMp(HalvoBaseScene& scene, const HalvoAddMpAction& action) {
  const auto units = scene.GetAllUnits();
  for (const Ref<InstanceUnit>& unit : *units) {
    auto* game = dynamic_cast<HalvoUnit*>(unit.get());
    if (game == nullptr) continue;
    const bool home = game->Force() == 0;
    if (action.IsOur != home) continue;
    game->ModifyMP(game->GetMaxSP(), MPRecoverType::BigSkill, true, false);
    DebugLog::WarningFormat("{0} 怒气加满", game->DesName);
  }
}

void SetAuto(HalvoBaseScene& scene, const HalvoAutoAction& action) {
  if (action.force == 0)
    scene.Switch().IsOurAuto = action.isAuto;
  else
    scene.Switch().IsEnemyAuto = action.isAuto;
  const auto units = scene.GetAllUnits();
  for (const Ref<InstanceUnit>& unit : *units) {
    auto* game = dynamic_cast<HalvoUnit*>(unit.get());
    if (game == nullptr || game->Force() != action.force) continue;
    if (game->IsPetOrTrigger()) continue;
    // Marks the units already on the field; pets and triggers are left out.
    game->IsSkillChange = true;
  }
}

}  // namespace

// True means that the type was recognised, not that a unit was found or changed.
bool HalvoBattleActions::Handle(HalvoBaseScene& scene, CommonAI::Zone::Action& action) {
  if (auto* con = dynamic_cast<HalvoLaunchConSkillAction*>(&action)) {
    LaunchConSkill(scene, *con);
    return true;
  }
  if (auto* mp = dynamic_cast<HalvoAddMpAction*>(&action)) {
    AddMp(scene, *mp);
    return true;
  }
  if (auto* autoAction = dynamic_cast<HalvoAutoAction*>(&action)) {
    SetAuto(scene, *autoAction);
    return true;
  }
  return false;
}

}  // namespace HalvoCommon
