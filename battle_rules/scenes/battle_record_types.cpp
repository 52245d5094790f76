#include "battle_rules/battle_rules_types.h"

namespace HalvoCommon {

void RegisterBattleRecordTypes(CommonLang::TypeRegistry&) {}

}  // namespace HalvoCommon
