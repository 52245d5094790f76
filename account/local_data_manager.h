#pragma once

// LocalDataManager: the player's local choices in the device's preference
// store (Platform::Device::CurrentPreferences), read and written at each
// call. Every key but "LanguageSetting" starts with GameAccount::AccountID
// in decimal, so accounts sharing a device keep their own values; integers
// in keys are decimal. Keys, value forms and defaults are read by scripts
// and screens and must not change.
//
// One engine component, expected in the first scene; the engine's creation
// of it sets Instance. Writes reach the store at once.
//
// Saved battle records are JSON objects {funcID, clientKey, left, right,
// scene} whose left and right are the formations' message-codec bytes
// (type id first, as PutExt writes them) in standard Base64, so a record
// decodes back into equal formations.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "game_utils/date_time.h"
#include "platform/engine/component.h"

namespace HalvoCommon {
class Formation;
}
namespace Platform::Engine {
class ComponentRegistry;
}

class LocalDataManager : public Platform::Engine::Behaviour {
 public:
  using CameraFollowChanged = std::function<void(int64_t teamId, bool follow)>;

  // The component the engine made; null while there is none.
  static inline LocalDataManager* Instance = nullptr;

  LocalDataManager() = default;
  ~LocalDataManager() override;
  LocalDataManager(const LocalDataManager&) = delete;
  LocalDataManager& operator=(const LocalDataManager&) = delete;
  // Registers the component as "LocalDataManager".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Held for the script layer; never called here.
  CameraFollowChanged OnCameraFollowChanged;
  // A remembered follow team; -1 for none.
  int64_t CacheFollowTeamID = -1;
  // The word of the head-setting keys.
  std::string HeadSettingKey = "HeadSettingKey_";

  // The team's stored power; 1 when none or 0 is stored.
  int32_t GetTeamForce(int64_t TeamID) const;
  void ChangeTeamForce(int64_t teamID, int32_t force);
  int32_t GetBattleSpeed(int32_t funcID) const;
  void ChangeBattleSpeed(int32_t funcID, int32_t speed);

  // Whether `teamID` is the followed team. The first call reads the store
  // (0 when nothing is stored) and compares the low 32 bits of `teamID`;
  // later calls compare with FollowTeamID.
  bool GetCameraFollowTeam(int64_t teamID);
  // The followed team; -1 until the store has been read.
  int64_t FollowTeamID() const noexcept { return followTeamID; }
  // Follows `teamID` and stores its low 32 bits; nothing when it is
  // followed already.
  void ChangeCameraFollowTeam(int64_t teamID);
  // Remembers the followed team in CacheFollowTeamID.
  void SetFollowTeamID() noexcept { CacheFollowTeamID = followTeamID; }
  // Follows the remembered team again; nothing while none is remembered.
  void ResetFollow();

  void SavePlayerStageCurrentAreaId(int32_t areaId);
  int32_t GetPlayerStageCurrentAreaId() const;
  void SavePlayerStageClearPassAreaId(int32_t areaId);
  int32_t GetPlayerStageClearPassAreaId() const;

  // False unless "True" is stored.
  void SetSkipEmbattle(bool skip);
  bool GetSkipEmbattle() const;
  // True when nothing (or an empty text) is stored, else iff "True" is.
  void SaveAutoSelectStageEvent(bool autoSelect);
  bool GetAutoSelectStageEvent() const;
  // False unless "True" is stored.
  void SaveActivityToggle(int32_t mainType, int32_t subType, bool value);
  bool GetActivityToggle(int32_t mainType, int32_t subType) const;

  // Stores `saveTime` to the second, as the invariant general text.
  void SaveJournalRed(int32_t subType, const DateTime& saveTime);
  // The saved time as a local date-time; 1970-01-01 00:00:00 UTC when none
  // is saved. Throws CommonLang::FormatException for a stored text that is
  // no date-time.
  DateTime CheckJournalRed(int32_t subType) const;

  // Stores `cid` itself, so id 0 never reads as read.
  void SaveHeadSettingInfo(int32_t cid);
  bool CheckHeadSettingRead(int32_t cid) const;

  // Stores the record of both formations under clientKey and logs it at
  // level 1. An error of the encoding reaches the caller; nothing is then
  // stored.
  void SaveBattleRecord(int32_t funcID, int64_t clientKey, const CommonLang::Ref<HalvoCommon::Formation>& left,
                        const CommonLang::Ref<HalvoCommon::Formation>& right, const CommonLang::Str& scene);
  // The stored record parsed; null when none is stored. Throws
  // CommonLang::JsonReadError naming the record's key for a stored text
  // that is no JSON or nests too deep.
  nlohmann::ordered_json GetBattleRecord(int64_t clientKey) const;

  void SaveLanguageSet(const std::string& language);
  std::string GetLanguageSet() const;

  // The key of a value of the current account: its id, then `rest`.
  static std::string AccountKey(std::string_view rest);

 protected:
  void Awake() override { Instance = this; }
  void OnDestroy() override;

 private:
  int64_t followTeamID = -1;
};
