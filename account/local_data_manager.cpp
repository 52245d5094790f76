/*
 * Saves a player's settings and battle records in the device preferences and reads them back. Keys
 * start with the current account id, so accounts sharing a device keep separate values; the
 * language setting is the exception and uses a bare key. Flags are stored as the texts "True" and
 * "False", and a battle record as JSON with both formations in Base64. The followed team is also
 * held in memory, while the other settings go to the store on each call.
 */
#include "account/local_data_manager.h"

#include <nlohmann/json.hpp>

#include "account/game_account.h"
#include "base/ext/base64.h"
#include "base/files/json_reader.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "battle_rules/scenes/formation.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "platform/device/preferences.h"
#include "platform/engine/component_registry.h"
#include "zone/data/template_manager.h"

namespace {

constexpr int32_t kLdmRecordBufferCapacity = 1048576;
constexpr const char* kLdmTrue = "True";
constexpr const char* kLdmFalse = "False";

Platform::Device::Preferences& LdmStore() { return Platform::Device::CurrentPreferences(); }

// For account 1001, the word "TeamForce" and id 7 give "1001TeamForce7". A getter and its setter
// must use the same word, or saved values are no longer found.
std::string LdmKey(std::string_view word, int64_t id) {
  return LocalDataManager::AccountKey(std::string(word) + std::to_string(id));
}

const char* LdmFlagText(bool value) { return value ? kLdmTrue : kLdmFalse; }

// Only the exact text "True" counts; an absent entry or any other spelling reads as false.
bool LdmIsTrue(const std::string& key) { return LdmStore().GetString(key) == kLdmTrue; }

// The cut the store keeps of a team id.
int32_t LdmLow32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// PutExt of `formation` (a null one writes type id 0) as Base64. The
// record is our own preference data, so it keeps the bytes whole rather
// than as text that could not hold them.
std::string LdmFormationText(const CommonLang::Ref<HalvoCommon::Formation>& formation) {
  CommonLang::MemoryStream buffer(kLdmRecordBufferCapacity);
  CommonLang::OutputStream out(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  out.PutExt(formation);
  return CommonLang::EncodeBase64(buffer.Bytes());
}

}  // namespace

// Here and in OnDestroy, Instance is cleared only if it still points to this object, so destroying
// another copy of the component does not unset the active one.
LocalDataManager::~LocalDataManager() {
  if (Instance == this) Instance = nullptr;
}

void LocalDataManager::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<LocalDataManager, Platform::Engine::Behaviour>("LocalDataManager", "LocalDataManager");
}

void LocalDataManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string LocalDataManager::AccountKey(std::string_view rest) {
  std::string key = std::to_string(GameAccount::AccountID);
  key += rest;
  return key;
}

int32_t LocalDataManager::GetTeamForce(int64_t TeamID) const {
  const int32_t force = LdmStore().GetInt(LdmKey("TeamForce", TeamID));
  // A 0 from the store is given out as 1, so callers do not see 0 even after ChangeTeamForce has
  // saved one; other values pass unchanged.
  return force == 0 ? 1 : force;
}

void LocalDataManager::ChangeTeamForce(int64_t teamID, int32_t force) {
  LdmStore().SetInt(LdmKey("TeamForce", teamID), force);
}

int32_t LocalDataManager::GetBattleSpeed(int32_t funcID) const {
  return LdmStore().GetInt(LdmKey("BattleSpeed", funcID));
}

void LocalDataManager::ChangeBattleSpeed(int32_t funcID, int32_t speed) {
  LdmStore().SetInt(LdmKey("BattleSpeed", funcID), speed);
}

bool LocalDataManager::GetCameraFollowTeam(int64_t teamID) {
  // -1 marks a team that has not been loaded yet. Once another value is in memory, calls are
  // answered from it without reading the store.
  if (followTeamID != -1) return teamID == followTeamID;
  const int32_t stored = LdmStore().GetInt(AccountKey("CameFollowTeam"));
  followTeamID = stored;
  return stored == LdmLow32(teamID);
}

void LocalDataManager::ChangeCameraFollowTeam(int64_t teamID) {
  // An unchanged team returns early and saves a write to the store.
  if (teamID == followTeamID) return;
  followTeamID = teamID;
  LdmStore().SetInt(AccountKey("CameFollowTeam"), LdmLow32(teamID));
}

void LocalDataManager::ResetFollow() {
  // -1 means that no team is remembered, and the current choice then stays as it is.
  if (CacheFollowTeamID != -1) ChangeCameraFollowTeam(CacheFollowTeamID);
}

void LocalDataManager::SavePlayerStageCurrentAreaId(int32_t areaId) {
  LdmStore().SetInt(AccountKey("PlayerStageCurrentAreaId"), areaId);
}

int32_t LocalDataManager::GetPlayerStageCurrentAreaId() const {
  return LdmStore().GetInt(AccountKey("PlayerStageCurrentAreaId"));
}

void LocalDataManager::SavePlayerStageClearPassAreaId(int32_t areaId) {
  LdmStore().SetInt(AccountKey("PlayerStageClearPassAreaId"), areaId);
}

int32_t LocalDataManager::GetPlayerStageClearPassAreaId() const {
  return LdmStore().GetInt(AccountKey("PlayerStageClearPassAreaId"));
}

void LocalDataManager::SetSkipEmbattle(bool skip) {
  LdmStore().SetString(AccountKey("SkipEmbattle"), LdmFlagText(skip));
}

bool LocalDataManager::GetSkipEmbattle() const { return LdmIsTrue(AccountKey("SkipEmbattle")); }

void LocalDataManager::SaveAutoSelectStageEvent(bool autoSelect) {
  LdmStore().SetString(AccountKey("AutoSelectStageEvent"), LdmFlagText(autoSelect));
}

bool LocalDataManager::GetAutoSelectStageEvent() const {
  const std::string text = LdmStore().GetString(AccountKey("AutoSelectStageEvent"));
  // Empty text counts as true, unlike in GetSkipEmbattle, so this setting is on until "False" has
  // been saved.
  return text.empty() || text == kLdmTrue;
}

void LocalDataManager::SaveActivityToggle(int32_t mainType, int32_t subType, bool value) {
  // For account 1001, types 3 and 12 give "1001ActivityToggle_3_12". The underscore between the
  // numbers keeps the pairs (1, 23) and (12, 3) apart, which would otherwise share a key.
  // GetActivityToggle builds the same key.
  LdmStore().SetString(LdmKey("ActivityToggle_", mainType) + "_" + std::to_string(subType), LdmFlagText(value));
}

bool LocalDataManager::GetActivityToggle(int32_t mainType, int32_t subType) const {
  return LdmIsTrue(LdmKey("ActivityToggle_", mainType) + "_" + std::to_string(subType));
}

void LocalDataManager::SaveJournalRed(int32_t subType, const DateTime& saveTime) {
  // CheckJournalRed parses this text again through TimeHelper::GetTimeByStr, so the format here
  // and that parser have to agree.
  LdmStore().SetString(LdmKey("Activity_Journal_", subType), saveTime.ToString("G"));
}

DateTime LocalDataManager::CheckJournalRed(int32_t subType) const {
  const std::string text = LdmStore().GetString(LdmKey("Activity_Journal_", subType));
  // A journal that was never saved reads as 1970-01-01 UTC, which lies before any present-day save
  // time.
  if (text.empty()) return DateTime::UnixEpoch(DateTimeKind::Utc);
  return TimeHelper::GetDateTimeByMilliseconds(TimeHelper::GetTimeByStr(CommonLang::Str(text)));
}

// The id serves as both key suffix and value. CheckHeadSettingRead tests for a value above 0, so
// saving id 7 marks it as read, while an id of 0 or below would still count as unread.
void LocalDataManager::SaveHeadSettingInfo(int32_t cid) { LdmStore().SetInt(LdmKey(HeadSettingKey, cid), cid); }

bool LocalDataManager::CheckHeadSettingRead(int32_t cid) const {
  return LdmStore().GetInt(LdmKey(HeadSettingKey, cid)) > 0;
}

void LocalDataManager::SaveBattleRecord(int32_t funcID, int64_t clientKey,
                                        const CommonLang::Ref<HalvoCommon::Formation>& left,
                                        const CommonLang::Ref<HalvoCommon::Formation>& right,
                                        const CommonLang::Str& scene) {
  // Both sides are encoded before anything is stored, so a record is written with both formations
  // or not at all.
  const std::string leftText = LdmFormationText(left);
  const std::string rightText = LdmFormationText(right);
  // A null formation does not stop the save, because its type id is still written and gives a
  // non-empty text.
  if (leftText.empty() || rightText.empty()) return;
  nlohmann::ordered_json record;
  record["funcID"] = funcID;
  record["clientKey"] = clientKey;
  record["left"] = leftText;
  record["right"] = rightText;
  // A null scene is kept as JSON null, which stays distinct from an empty scene name when the
  // record is read back.
  if (scene.IsNull())
    record["scene"] = nullptr;
  else
    record["scene"] = scene.str();
  const std::string text = record.dump();
  Fun::OutputLog(1, "Save Battle Record: " + text);
  // Saving again under the same clientKey replaces the earlier record.
  LdmStore().SetString(LdmKey("_BattleRecord_", clientKey), text);
}

nlohmann::ordered_json LocalDataManager::GetBattleRecord(int64_t clientKey) const {
  const std::string text = LdmStore().GetString(LdmKey("_BattleRecord_", clientKey));
  // The nullptr becomes a JSON null, which the caller must check for before looking up members;
  // the script binding passes it on as nil.
  if (text.empty()) return nullptr;
  return CommonLang::JsonReader::Parse<nlohmann::ordered_json>(text, LdmKey("_BattleRecord_", clientKey));
}

void LocalDataManager::SaveLanguageSet(const std::string& language) {
  LdmStore().SetString("LanguageSetting", language);
}

std::string LocalDataManager::GetLanguageSet() const { return LdmStore().GetString("LanguageSetting"); }
