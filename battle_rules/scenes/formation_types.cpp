#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_view.h"

namespace HalvoCommon {

// HalvoFormationEvent stays out: it has no type id and never travels.
void RegisterFormationTypes(CommonLang::TypeRegistry& registry) {
  registry.AddModule("HalvoCommon").Add<HalvoRoleView, HalvoUnitView, Formation>();
}

}  // namespace HalvoCommon
