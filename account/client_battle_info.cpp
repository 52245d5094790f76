/*
 * Holds the members that need the complete values class, which the header only declares; without
 * values they answer null, false and no match.
 */
#include "account/client_battle_info.h"

#include "account/client_battle_values.h"

CommonLang::Str ClientBattleInfo::ValueType() const {
  return battleValues != nullptr ? CommonLang::Str(battleValues->ValuesType()) : CommonLang::Str();
}

bool ClientBattleInfo::ReceiveResult() const { return battleValues != nullptr && battleValues->ReceiveResult(); }

bool ClientBattleInfo::EqualsValueType(const std::string& kind) const {
  return battleValues != nullptr && battleValues->ValuesType() == kind;
}
