/*
 * Registers the extension's enums, property records, formula and zone factory with the type
 * registry passed in, all under the module name HalvoCommon. The function keeps no state of its
 * own; what it adds lives in the registry.
 */
#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_rules/rules/halvo_item_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_spell_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit_trigger_prop.h"
#include "battle_rules/scenes/halvo_zone_factory.h"

namespace HalvoCommon {

// Nothing is discovered automatically: a new enum or property type becomes part of this module by
// being added to the chain below. The chain is one expression, so each Add continues on what the
// call before it returned.
void RegisterExtensionPropertyTypes(CommonLang::TypeRegistry& registry) {
  registry.AddModule("HalvoCommon")
      .Add<HalvoAttackType, HalvoSkillType, LaunchPosEnum, BuffType, BuffDamType, BuffPropType,
           BuffConType, FlyWordType, SceneEventType, StatisticsType, TargetType, ScenePosType>()
      .Add<RaceEnum, ProfEnum, SkillLevel, HalvoActorProp>()
      .Add<HalvoAttackProp, HalvoBuffProp, HalvoItemProp, HalvoSkillProp, HalvoSpellProp>()
      .Add<HalvoSceneProp, HalvoTargetSelectProp, HalvoUnitTriggerProp, HalvoSyncUnitInfo>()
      .Add<HalvoConfigProp>()
      // The factory and its rules, so that a factory can be named in data.
      .Add<GameFormula, HalvoZoneFactory>();
}

}  // namespace HalvoCommon
