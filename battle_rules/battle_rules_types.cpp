/*
 * Registers three groups of battle types once per process, so a later call with a different
 * registry adds nothing to it.
 */
#include "battle_rules/battle_rules_types.h"

#include <mutex>

#include "base/binding/type_registry.h"

namespace HalvoCommon {

void RegisterBattleRulesTypes(CommonLang::TypeRegistry& registry) {
  static std::once_flag once;
  std::call_once(once, [&] {
    RegisterExtensionPropertyTypes(registry);
    RegisterFormationTypes(registry);
    RegisterBattleRecordTypes(registry);
  });
}

}  // namespace HalvoCommon
