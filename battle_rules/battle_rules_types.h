#pragma once

// Registers the battle layer's types (its extension properties, records,
// events and actions) with the type registry. Call after the zone's types.

namespace CommonLang {
class TypeRegistry;
}

namespace HalvoCommon {

void RegisterBattleRulesTypes(CommonLang::TypeRegistry& registry);

// The groups RegisterBattleRulesTypes enters once, one per family of types;
// each adds its types to the "HalvoCommon" module.
void RegisterExtensionPropertyTypes(CommonLang::TypeRegistry& registry);
void RegisterBattleRecordTypes(CommonLang::TypeRegistry& registry);
void RegisterFormationTypes(CommonLang::TypeRegistry& registry);

}  // namespace HalvoCommon
