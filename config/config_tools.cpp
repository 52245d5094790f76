/*
 * Answers lookups of script-held config rows and keeps what it finds. A getter searches its cache
 * and, on a miss, passes a fresh record to a filler hook, tests a field to see whether the scripts
 * filled it, and caches it only then. The derived lookups and the chat look lists are built on
 * these getters and hooks. All caches sit in one state without a lock, and callers share the
 * returned records, so calls must not overlap across threads. The rest parses staff configuration
 * text and enum names, logging most bad input and returning a default.
 */
#include "config/config_tools.h"

#include <charconv>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/config_enums.h"
#include "config/config_records.h"
#include "config/config_type_info.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "resources/language_type.h"

namespace {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

template <class Row>
using CfgToolsIntCache = std::unordered_map<int32_t, Ref<Row>>;
template <class Row>
using CfgToolsTextCache = std::unordered_map<Str, Ref<Row>>;

// The facade's process-wide state, made on first use and never cleared.
// No one iterates the maps, so their order is never seen.
struct CfgToolsState {
  CfgToolsIntCache<ChatLookConfigParam> allChatLookParams;
  // This list and the two id lists below are never null from the start; a Count() of 0 is what
  // marks them as not loaded yet.
  Ref<List<Ref<ChatLookConfigParam>>> allChatLookList = std::make_shared<List<Ref<ChatLookConfigParam>>>();
  // Leads from an emoji code to a row id, not to the row, so a lookup by code takes a second step
  // through allChatLookParams.
  std::unordered_map<Str, int32_t> allEmojiIdDic;
  Ref<List<int32_t>> groupList = std::make_shared<List<int32_t>>();
  Ref<List<int32_t>> allIdList = std::make_shared<List<int32_t>>();
  CfgToolsIntCache<BuildingBaseConfigParam> allBuildingConfigs;
  CfgToolsIntCache<BuildingUpgradeConfigParam> allBuildingUpgradeConfigs;
  CfgToolsIntCache<BuildingFuncPosConfigParam> allBuildingFuncPosConfigs;
  CfgToolsIntCache<HomePlantConfigParam> allHomePlantParam;
  CfgToolsIntCache<HomeResidentConfigParam> allhomeResidentParam;
  CfgToolsIntCache<HomeWorkerSynsConfigParam> allworkerSynsParam;
  CfgToolsTextCache<SoundConfigParam> allSoundParams;
  CfgToolsTextCache<SpellEffectConfigParam> allSpellEffectParams;
  CfgToolsTextCache<UIResourceConfigParam> allUIResParam;
};

CfgToolsState& CfgTools() {
  // Built on the first call, so code that runs during static initialisation can use it too.
  static CfgToolsState state;
  return state;
}

// The cached row of `key`; on a miss a fresh row that `filler` fills, kept
// only when `missing` says the scripts filled it.
template <class Row, class Key, class Slot, class Missing>
Ref<Row> CfgToolsLookup(std::unordered_map<Key, Ref<Row>>& cache, const Key& key, const Slot& filler,
                        Missing missing) {
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  auto row = std::make_shared<Row>();
  // The filler writes into the record in place and nothing it returns is used, so whether the key
  // exists can be read only from the fields.
  filler(key, row);
  // A miss is not remembered: the next call with the same key runs the filler again, and so finds
  // a row the scripts have gained since.
  if (missing(*row)) return nullptr;
  // No iterator is held across the filler call, so a filler that comes back into this lookup may
  // grow the map. If it has already cached the key, emplace leaves that entry in place.
  cache.emplace(key, row);
  return row;
}

bool CfgToolsChatLookMissing(const ChatLookConfigParam& row) { return row.ChatPictureID.IsNullOrEmpty(); }

// Records the row's emoji code once; a row without one adds nothing.
void CfgToolsNoteEmoji(const ChatLookConfigParam& row, int32_t id) {
  if (row.EmojiID.IsNullOrEmpty()) return;
  // The first id noted for a code stays: if rows 5 and 9 share one and 5 is loaded first, the code
  // keeps leading to 5.
  CfgTools().allEmojiIdDic.try_emplace(row.EmojiID, id);
}

// The decimal integer of the whole text (an optional sign first).
bool CfgToolsParseInt(const std::string& text, int32_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars accepts a leading minus but no plus, so the plus is skipped by hand.
  if (first != last && *first == '+') ++first;
  if (first == last) return false;
  const auto [end, error] = std::from_chars(first, last, value);
  // Both tests are needed: "12a" parses without an error but stops before the end, and a number
  // too large for int32_t sets the error. After "12a" value already holds 12, so callers must not
  // use it when the result is false.
  return error == std::errc() && end == last;
}

// The integer of `key`: 0 and an error line when the key is absent (unless
// it is optional) or its value is no integer.
int32_t CfgToolsStaffInt(const std::map<std::string, std::string>& configParams, const std::string& key,
                         bool required) {
  const auto it = configParams.find(key);
  if (it == configParams.end()) {
    if (required) Platform::Engine::EngineLog::Error("Staff configuration has no " + key);
    return 0;
  }
  int32_t value = 0;
  // required only decides whether an absent key is logged; a value that is present but does not
  // parse is logged for optional keys as well.
  if (!CfgToolsParseInt(it->second, value)) {
    Platform::Engine::EngineLog::Error("Staff configuration " + key + " is no integer: \"" + it->second + "\"");
    return 0;
  }
  return value;
}

}  // namespace

// ---- Cached rows.

CommonLang::Ref<ChatLookConfigParam> ConfigTools::GetChatLookConfigParam(int32_t cid) {
  // The same steps as CfgToolsLookup, plus the emoji note that lets a later lookup by code find
  // this row.
  auto& cache = CfgTools().allChatLookParams;
  if (const auto it = cache.find(cid); it != cache.end()) return it->second;
  auto row = std::make_shared<ChatLookConfigParam>();
  SetChatLookConfigParam(cid, row);
  if (CfgToolsChatLookMissing(*row)) return nullptr;
  // The note uses cid, the key the row is cached under on the next line, and not row->ID; the
  // lookup by code depends on the two being equal.
  CfgToolsNoteEmoji(*row, cid);
  cache.emplace(cid, row);
  return row;
}

CommonLang::Ref<ChatLookConfigParam> ConfigTools::GetChatLookConfigParamByEmojiID(const CommonLang::Str& emojiID) {
  auto& state = CfgTools();
  // If either step fails, from code to id or from id to row, the scripts are asked.
  if (const auto known = state.allEmojiIdDic.find(emojiID); known != state.allEmojiIdDic.end()) {
    if (const auto it = state.allChatLookParams.find(known->second); it != state.allChatLookParams.end()) {
      return it->second;
    }
  }
  auto row = std::make_shared<ChatLookConfigParam>();
  SetChatLookConfigParamByEmojiID(emojiID, row);
  if (CfgToolsChatLookMissing(*row)) return nullptr;
  // The code noted is the row's own EmojiID, not the argument. If the filler leaves that field
  // empty, the next call with the same code asks the scripts again.
  CfgToolsNoteEmoji(*row, row->ID);
  // A row already cached under that id stays; the caller gets the new one.
  state.allChatLookParams.try_emplace(row->ID, row);
  return row;
}

CommonLang::Ref<BuildingBaseConfigParam> ConfigTools::GetBuildingConfig(int32_t configID) {
  // A fresh record has ID 0, so one the filler did not touch fails this test and comes back as
  // null.
  return CfgToolsLookup(CfgTools().allBuildingConfigs, configID, SetBuildingConfigParam,
                        [](const BuildingBaseConfigParam& row) { return row.ID < 1; });
}

CommonLang::Ref<BuildingUpgradeConfigParam> ConfigTools::GetBuildingUpgradeConfig(int32_t configID) {
  // The test reads BuildingBase rather than ID, so a returned row names a base of at least 1.
  return CfgToolsLookup(CfgTools().allBuildingUpgradeConfigs, configID, SetBuildingUpgradeConfigParam,
                        [](const BuildingUpgradeConfigParam& row) { return row.BuildingBase < 1; });
}

CommonLang::Ref<BuildingFuncPosConfigParam> ConfigTools::GetBuildingFuncPosConfig(int32_t configID) {
  return CfgToolsLookup(CfgTools().allBuildingFuncPosConfigs, configID, SetBuildingFuncPosConfigParam,
                        [](const BuildingFuncPosConfigParam& row) { return row.ID < 1; });
}

CommonLang::Ref<HomePlantConfigParam> ConfigTools::GetHomePlantConfigParam(int32_t cid) {
  return CfgToolsLookup(CfgTools().allHomePlantParam, cid, SetHomePlantParam,
                        [](const HomePlantConfigParam& row) { return row.ID < 1; });
}

CommonLang::Ref<HomeResidentConfigParam> ConfigTools::GetHomeResidentConfigParam(int32_t cid) {
  return CfgToolsLookup(CfgTools().allhomeResidentParam, cid, SetHomeResidentParam,
                        [](const HomeResidentConfigParam& row) { return row.UnitCid < 1; });
}

CommonLang::Ref<HomeWorkerSynsConfigParam> ConfigTools::GetHomeWorkerSynsConfigParam(int32_t cid) {
  return CfgToolsLookup(CfgTools().allworkerSynsParam, cid, SetWorkerSynsParam,
                        [](const HomeWorkerSynsConfigParam& row) { return row.ID < 1; });
}

CommonLang::Ref<SoundConfigParam> ConfigTools::GetSoundConfigParam(const CommonLang::Str& idName) {
  // Cached under the name asked for, while the test reads the IdName that the filler wrote.
  return CfgToolsLookup(CfgTools().allSoundParams, idName, SetSoundConfigParam,
                        [](const SoundConfigParam& row) { return row.IdName.IsNullOrEmpty(); });
}

CommonLang::Ref<SpellEffectConfigParam> ConfigTools::GetSpellEffectConfigParam(const CommonLang::Str& idName) {
  return CfgToolsLookup(CfgTools().allSpellEffectParams, idName, SetSpellEffectConfigParam,
                        [](const SpellEffectConfigParam& row) { return row.IdName.IsNullOrEmpty(); });
}

CommonLang::Ref<UIResourceConfigParam> ConfigTools::GetUIResourceConfigParam(const CommonLang::Str& uiName) {
  return CfgToolsLookup(CfgTools().allUIResParam, uiName, SetUIResourceParam,
                        [](const UIResourceConfigParam& row) { return row.UIName.IsNullOrEmpty(); });
}

// ---- Derived lookups.

CommonLang::Ref<BuildingBaseConfigParam> ConfigTools::GetBuildingConfigByUpgradeCfgID(int32_t upgradeCfgID) {
  const auto upgrade = GetBuildingUpgradeConfig(upgradeCfgID);
  if (upgrade == nullptr) return nullptr;
  return GetBuildingConfig(upgrade->BuildingBase);
}

CommonLang::Ref<BuildingBaseConfigParam> ConfigTools::GetBuildingConfigByFunctionEnum(int32_t function) {
  // An id without a building row gives null through the test in GetBuildingConfig.
  return GetBuildingConfig(GetBuildingIDByFunction(function));
}

CommonLang::Ref<CommonLang::List<int32_t>> ConfigTools::GetAllIdList() {
  auto& state = CfgTools();
  if (state.allIdList->Count() == 0) {
    // A null answer keeps the empty list, so the result can be dereferenced without a check, as
    // GetAllChatLookParam does. An empty list is asked for again on the next call.
    if (auto ids = GetAllChatLookIdList(); ids != nullptr) state.allIdList = std::move(ids);
  }
  return state.allIdList;
}

CommonLang::Ref<CommonLang::List<int32_t>> ConfigTools::GetGroupList() {
  auto& state = CfgTools();
  if (state.groupList->Count() == 0) {
    if (auto groups = GetChatLookGroupList(); groups != nullptr) state.groupList = std::move(groups);
  }
  return state.groupList;
}

CommonLang::Ref<CommonLang::List<CommonLang::Ref<ChatLookConfigParam>>> ConfigTools::GetAllChatLookParam() {
  auto& state = CfgTools();
  if (state.allChatLookList->Count() == 0) {
    // The loop does not hold the list's Ref; allIdList keeps the list alive, and GetAllIdList
    // replaces it only while it is empty. Ids without a row are skipped, so the result can be
    // shorter than the id list.
    for (const int32_t id : *GetAllIdList()) {
      if (auto row = GetChatLookConfigParam(id); row != nullptr) state.allChatLookList->Add(std::move(row));
    }
  }
  return state.allChatLookList;
}

// ---- Staff configuration.

std::map<std::string, std::string> ConfigTools::ParseStaffConfig(const CommonLang::Str& config) {
  std::map<std::string, std::string> configParams;
  // "GridIndex:3|LogicIndex:1||Skin:red" gives three entries, since the empty piece between the
  // doubled bars is skipped.
  for (const std::string& piece : Fun::GetSplitStr(config.view(), '|')) {
    if (piece.empty()) continue;  // a doubled or trailing separator
    const std::vector<std::string> pair = Fun::GetSplitStr(piece, ':');
    if (pair.size() < 2) {
      Platform::Engine::EngineLog::Error("Staff configuration piece without ':': \"" + piece + "\"");
      continue;
    }
    // Only the first two parts of a piece are used, so anything after a second ':' is ignored.
    if (!configParams.try_emplace(pair[0], pair[1]).second) {
      Platform::Engine::EngineLog::Error("Staff configuration repeats " + pair[0] + "; the first value stays");
    }
  }
  return configParams;
}

CommonLang::Ref<RelatedPositionStruct> ConfigTools::ParseStaffConfigToRelatedPosition(
    const std::map<std::string, std::string>& configParams) {
  auto pos = std::make_shared<RelatedPositionStruct>();
  pos->GridIndex = CfgToolsStaffInt(configParams, "GridIndex", true);
  // The text calls this value LogicIndex, while the record's field is SubGridIndex. Offset_Z is
  // not read from the text and keeps the value a new record has.
  pos->SubGridIndex = CfgToolsStaffInt(configParams, "LogicIndex", true);
  pos->Offset_X = CfgToolsStaffInt(configParams, "OffsetX", true);
  pos->Offset_Y = CfgToolsStaffInt(configParams, "OffsetY", true);
  return pos;
}

int32_t ConfigTools::ParseStaffConfigToUnitCid(const std::map<std::string, std::string>& configParams) {
  return CfgToolsStaffInt(configParams, "Avatar", true);
}

CommonLang::Str ConfigTools::ParseStaffConfigToSkin(const std::map<std::string, std::string>& configParams) {
  const auto it = configParams.find("Skin");
  // Only an absent key gives "default", and without an error line; a value that is present is
  // returned unchecked.
  return it != configParams.end() ? CommonLang::Str(it->second) : CommonLang::Str("default");
}

int32_t ConfigTools::ParseStaffConfigToFaceTo(const std::map<std::string, std::string>& configParams) {
  return CfgToolsStaffInt(configParams, "Faceto", true);
}

int32_t ConfigTools::ParseStaffConfigToActSet(const std::map<std::string, std::string>& configParams) {
  // ActSet is optional, so a text without it gives 0 and logs nothing.
  return CfgToolsStaffInt(configParams, "ActSet", false);
}

int32_t ConfigTools::TalkerEnumToIndex(HomeEventTalkerEnum talkerEnum) {
  // WalkRole2 and TargetRole give index 1; each other value, even one outside the enum, gives 0.
  return talkerEnum == HomeEventTalkerEnum::HomeEventTalker_WalkRole2 ||
                 talkerEnum == HomeEventTalkerEnum::HomeEventTalker_TargetRole
             ? 1
             : 0;
}

// ---- Enumerations.

Resource::LanguageType ConfigTools::ToLanguageType(const CommonLang::Str& key) {
  return Resource::ToLanguageType(key);
}

FunctionEnum ConfigTools::ParseFunctionEnum(std::string_view funcStr) {
  if (const ConfigEnumMember* member = ConfigEnumOf<FunctionEnum>().Find(funcStr); member != nullptr) {
    return static_cast<FunctionEnum>(member->value);
  }
  Platform::Engine::EngineLog::Error("No function is named \"" + std::string(funcStr) + "\"");
  // An unknown name gives the enum's value 0, so the result alone does not tell a caller whether
  // the name was found.
  return FunctionEnum{};
}
