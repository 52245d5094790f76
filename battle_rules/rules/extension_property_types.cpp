#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"

namespace HalvoCommon {

void RegisterExtensionPropertyTypes(CommonLang::TypeRegistry& registry) {
  registry.AddModule("HalvoCommon").Add<RaceEnum, ProfEnum, SkillLevel, HalvoActorProp>()
      .Add<HalvoSceneProp>();
}

}  // namespace HalvoCommon
