#include "battle_rules/battle_rules_types.h"

namespace HalvoCommon {

void RegisterFormationTypes(CommonLang::TypeRegistry&) {}

}  // namespace HalvoCommon
