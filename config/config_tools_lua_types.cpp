/*
 * Makes ConfigTools' cached row lookups, derived lookups, staff parsing and enumeration helpers
 * callable from scripts. They are added as an extension of the ConfigToolsHooks binding, so
 * scripts find them beside the hooks that fill the caches. A script first turns a staff text into
 * a native map with ParseStaffConfig, then hands that map to the other staff functions, which read
 * single values from it. Calls run the native functions directly and share their caches with
 * native callers.
 */
#include "config/config_tools_lua_types.h"

#include <map>
#include <memory>
#include <string>

#include "config/config_enums.h"
#include "config/config_params.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/language_type.h"

namespace {

using CfgToolsLuaStaff = std::shared_ptr<std::map<std::string, std::string>>;

// Scripts hold a staff configuration as a native map; a nil one reads as
// empty.
const std::map<std::string, std::string>& CfgToolsLuaStaffOf(const CfgToolsLuaStaff& configParams) {
  // One shared empty map, because the function returns a reference and a temporary would be gone
  // by the time the caller read it. A nil configuration therefore gives the same answers as one
  // without keys, such as the skin "default" and an act set of 0.
  static const std::map<std::string, std::string> kEmpty;
  // The reference borrows from the caller's shared pointer; the wrappers below use it only within
  // the one call.
  return configParams != nullptr ? *configParams : kEmpty;
}

}  // namespace

// Adds to the ConfigToolsHooks type instead of binding ConfigTools as a type of its own.
void RegisterConfigToolsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // Not offered (they take the native home model): the logic-grid
  // conversions, the birth points and the building door, the random cell
  // of a point list, the fishing point and GetChestRes.
  registry.AddExtension<ConfigToolsHooks>([](Platform::Lua::ClassBinder<ConfigToolsHooks>& b) {
    using T = ConfigTools;
    // Functions whose signatures suit scripts are bound by address. Lambdas adapt the rest: the
    // staff functions take the shared map, and ParseFunctionEnum takes an owning string that
    // outlives the view passed on.
    b.Constant("MaxRandomCount", T::MaxRandomCount)
        .Static("GetChatLookConfigParam", &T::GetChatLookConfigParam, {"cid"})
        .Static("GetChatLookConfigParamByEmojiID", &T::GetChatLookConfigParamByEmojiID, {"emojiID"})
        .Static("GetBuildingConfig", &T::GetBuildingConfig, {"configID"})
        .Static("GetBuildingUpgradeConfig", &T::GetBuildingUpgradeConfig, {"configID"})
        .Static("GetBuildingFuncPosConfig", &T::GetBuildingFuncPosConfig, {"configID"})
        .Static("GetHomePlantConfigParam", &T::GetHomePlantConfigParam, {"cid"})
        .Static("GetHomeResidentConfigParam", &T::GetHomeResidentConfigParam, {"cid"})
        .Static("GetHomeWorkerSynsConfigParam", &T::GetHomeWorkerSynsConfigParam, {"cid"})
        .Static("GetSoundConfigParam", &T::GetSoundConfigParam, {"idName"})
        .Static("GetSpellEffectConfigParam", &T::GetSpellEffectConfigParam, {"idName"})
        .Static("GetUIResourceConfigParam", &T::GetUIResourceConfigParam, {"uiName"})
        .Static("GetBuildingConfigByUpgradeCfgID", &T::GetBuildingConfigByUpgradeCfgID, {"upgradeCfgID"})
        .Static("GetBuildingConfigByFunctionEnum", &T::GetBuildingConfigByFunctionEnum, {"function"})
        .Static("GetAllIdList", &T::GetAllIdList)
        .Static("GetGroupList", &T::GetGroupList)
        .Static("GetAllChatLookParam", &T::GetAllChatLookParam)
        .Static("ParseStaffConfig",
                [](const CommonLang::Str& config) {
                  // The parsed map is moved into shared ownership so that a script can keep it and
                  // pass it back. Each call builds a new map, even for the same text.
                  return std::make_shared<std::map<std::string, std::string>>(T::ParseStaffConfig(config));
                },
                {"config"})
        .Static("ParseStaffConfigToRelatedPosition",
                [](const CfgToolsLuaStaff& c) { return T::ParseStaffConfigToRelatedPosition(CfgToolsLuaStaffOf(c)); },
                {"configParams"})
        .Static("ParseStaffConfigToUnitCid",
                [](const CfgToolsLuaStaff& c) { return T::ParseStaffConfigToUnitCid(CfgToolsLuaStaffOf(c)); },
                {"configParams"})
        .Static("ParseStaffConfigToSkin",
                [](const CfgToolsLuaStaff& c) { return T::ParseStaffConfigToSkin(CfgToolsLuaStaffOf(c)); },
                {"configParams"})
        .Static("ParseStaffConfigToFaceTo",
                [](const CfgToolsLuaStaff& c) { return T::ParseStaffConfigToFaceTo(CfgToolsLuaStaffOf(c)); },
                {"configParams"})
        .Static("ParseStaffConfigToActSet",
                [](const CfgToolsLuaStaff& c) { return T::ParseStaffConfigToActSet(CfgToolsLuaStaffOf(c)); },
                {"configParams"})
        .Static("TalkerEnumToIndex", &T::TalkerEnumToIndex, {"talkerEnum"})
        .Static("ToLanguageType", &T::ToLanguageType, {"key"})
        .Static("ParseFunctionEnum", [](const std::string& funcStr) { return T::ParseFunctionEnum(funcStr); },
                {"funcStr"})
        .Static("UpdateDataTime", &T::UpdateDataTime);
  });
}
