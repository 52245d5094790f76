#pragma once

// ConfigTools: the native side's one way to the config data that the script
// layer holds. Three kinds of service:
// - hooks the scripts install and native code calls (ConfigToolsHookSlots,
//   generated from config/schema/hooks.json; the three that the lower
//   layers use sit in ConfigToolsHooks);
// - caches of rows that a filler hook fills on a miss (config_params.h);
//   a row the scripts leave empty counts as missing, is returned as null
//   and is never cached, so the next request asks the scripts again;
// - helpers that need no script call: staff configurations, the home's
//   logic-grid conversions and random picks, chest resources, the language
//   type of a key.
//
// The state lives from first use to process end; nothing is removed, and a
// hook replaced later does not refresh rows already cached. Keys compare
// exactly (text keys case included).
//
// Threading: main thread only (the hooks themselves may be read anywhere).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "config/config_params.h"
#include "config/config_tools_hook_slots.h"

enum class FunctionEnum : int32_t;
enum class HomeEventTalkerEnum : int32_t;
struct BuildingConfig;
struct HomeEventBirthStruct;
struct IdNumStruct;
struct PositionStruct;
struct RelatedPositionStruct;
class IHomeGrid;
class HomeBuildingDE;
class DoorPos;
class FishingAroundPoint;

namespace Platform::Lua {
class LuaRef;
}

namespace Resource {
enum class LanguageType : int32_t;
}

class ConfigTools : public ConfigToolsHookSlots {
 public:
  ConfigTools() = delete;

  // Cap on random candidates; the home model's own random searches read it
  // too.
  static constexpr int32_t MaxRandomCount = 20;
  // Scratch of the last building position conversion: its map cell and that
  // cell's top-left logic cell.
  static inline int32_t tempIndex = 0;
  static inline int32_t ltLogicIndex = 0;

  // ---- Cached rows: the row, or null when the scripts do not fill it.
  static CommonLang::Ref<ChatLookConfigParam> GetChatLookConfigParam(int32_t cid);
  static CommonLang::Ref<ChatLookConfigParam> GetChatLookConfigParamByEmojiID(const CommonLang::Str& emojiID);
  static CommonLang::Ref<BuildingBaseConfigParam> GetBuildingConfig(int32_t configID);
  static CommonLang::Ref<BuildingUpgradeConfigParam> GetBuildingUpgradeConfig(int32_t configID);
  static CommonLang::Ref<BuildingFuncPosConfigParam> GetBuildingFuncPosConfig(int32_t configID);
  static CommonLang::Ref<HomePlantConfigParam> GetHomePlantConfigParam(int32_t cid);
  static CommonLang::Ref<HomeResidentConfigParam> GetHomeResidentConfigParam(int32_t cid);
  static CommonLang::Ref<HomeWorkerSynsConfigParam> GetHomeWorkerSynsConfigParam(int32_t cid);
  static CommonLang::Ref<SoundConfigParam> GetSoundConfigParam(const CommonLang::Str& idName);
  static CommonLang::Ref<SpellEffectConfigParam> GetSpellEffectConfigParam(const CommonLang::Str& idName);
  static CommonLang::Ref<UIResourceConfigParam> GetUIResourceConfigParam(const CommonLang::Str& uiName);

  // ---- Derived lookups.
  static CommonLang::Ref<BuildingBaseConfigParam> GetBuildingConfigByUpgradeCfgID(int32_t upgradeCfgID);
  // `function` is a FunctionEnum value.
  static CommonLang::Ref<BuildingBaseConfigParam> GetBuildingConfigByFunctionEnum(int32_t function);
  // Asked of the scripts while empty (a hook answering empty is asked again).
  static CommonLang::Ref<CommonLang::List<int32_t>> GetAllIdList();
  static CommonLang::Ref<CommonLang::List<int32_t>> GetGroupList();
  static CommonLang::Ref<CommonLang::List<CommonLang::Ref<ChatLookConfigParam>>> GetAllChatLookParam();

  // ---- Staff configuration: "key:value" pieces joined by "|".
  static std::map<std::string, std::string> ParseStaffConfig(const CommonLang::Str& config);
  static CommonLang::Ref<RelatedPositionStruct> ParseStaffConfigToRelatedPosition(
      const std::map<std::string, std::string>& configParams);
  static int32_t ParseStaffConfigToUnitCid(const std::map<std::string, std::string>& configParams);
  // "default" without a "Skin" key.
  static CommonLang::Str ParseStaffConfigToSkin(const std::map<std::string, std::string>& configParams);
  static int32_t ParseStaffConfigToFaceTo(const std::map<std::string, std::string>& configParams);
  // 0 without an "ActSet" key.
  static int32_t ParseStaffConfigToActSet(const std::map<std::string, std::string>& configParams);

  // ---- Home helpers; `playerHome` is the player's home.
  static int32_t BuildingConfigPositionStructToLogicGrid(IHomeGrid& playerHome, const HomeBuildingDE& buildingDE,
                                                         const PositionStruct& pos);
  static int32_t GetBuildingConfigWallPosLogicGrid(IHomeGrid& playerHome, const HomeBuildingDE& buildingDE,
                                                   const PositionStruct& wallPos);
  static int32_t GetBuildingConfigWorkPosLogicGrid(IHomeGrid& playerHome, const HomeBuildingDE& buildingDE,
                                                   const PositionStruct& workPos);
  // A logic cell, or -1.
  static int32_t GetAtmosphereWorkerBirthLogicGridByPoint(IHomeGrid& playerHome, const HomeEventBirthStruct& birth);
  static int32_t GetVillageEnterLogicPoint(IHomeGrid& playerHome);
  static int32_t GetWaterfalNearByLogicPoint(IHomeGrid& playerHome);
  static int32_t GetBirthHomeBeachLogicPoint(IHomeGrid& playerHome);
  static int32_t GetWharfNearByLogicPoint(IHomeGrid& playerHome);
  // Null when the home has no building of the birth record's kind.
  static CommonLang::Ref<DoorPos> GetBirthFormHomeBuildingDoor(IHomeGrid& playerHome,
                                                              const HomeEventBirthStruct& birth);
  static int32_t GetRandomLogicGridByPositionList(
      IHomeGrid& playerHome, const CommonLang::Ref<CommonLang::List<CommonLang::Ref<PositionStruct>>>& points);
  static CommonLang::Ref<FishingAroundPoint> GetRandomAroundFishingPoint(IHomeGrid& playerHome);
  static int32_t TalkerEnumToIndex(HomeEventTalkerEnum talkerEnum);
  static CommonLang::Str GetChestRes(IHomeGrid& playerHome, int32_t layer);

  // ---- Enumerations.
  static Resource::LanguageType ToLanguageType(const CommonLang::Str& key);
  static FunctionEnum ParseFunctionEnum(std::string_view funcStr);

  // The UI manager's update calls it; there is nothing to refresh.
  static void UpdateDataTime() {}

  // ---- Script tables to config records (not offered to scripts). An
  // absent key leaves the field's default; an absent table gives an empty
  // list.
  static CommonLang::Ref<IdNumStruct> ParseIdNumStructLuaTable(const Platform::Lua::LuaRef& luaTable);
  static CommonLang::Ref<CommonLang::List<CommonLang::Ref<IdNumStruct>>> ParseIdNumStructListLuaTable(
      const Platform::Lua::LuaRef& luaTable);
  static CommonLang::Ref<PositionStruct> ParsePositionStructLuaTable(const Platform::Lua::LuaRef& luaTable);
  static CommonLang::Ref<CommonLang::List<CommonLang::Ref<PositionStruct>>> ParsePositionStructListLuaTable(
      const Platform::Lua::LuaRef& luaTable);
  static CommonLang::Ref<RelatedPositionStruct> ParseRelatedPositionStructLuaTable(
      const Platform::Lua::LuaRef& luaTable);
  static CommonLang::Ref<CommonLang::List<CommonLang::Ref<RelatedPositionStruct>>>
  ParseRelatedPositionStructListLuaTable(const Platform::Lua::LuaRef& listLuaTable);
  static CommonLang::Ref<BuildingConfig> ParseBuildingConfig(const Platform::Lua::LuaRef& luaTable);
};
