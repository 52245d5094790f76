#pragma once

// PlayerData: the player's stage teams. It applies team changes (through
// the server, or through a local handler the script layer installs),
// tells whether a requested team equals the stored one, sums the
// equipment attributes and skills of a team's heroes, and turns the
// server's level push into a level-up pop-up.
//
// Made by DataMain (its static playerData) and dropped by
// DataMain::ResetAllData. Making one registers a persistent handler for
// PlayerLevelS2C on the game connection and the listener of
// "OnCatchPlayerLvUp" under the tag "PlayerData" (a later PlayerData takes
// that listener over). Once a PlayerData is dropped, its level handler
// serves DataMain's current playerData (the connection runs only the
// first persistent handler of a message type) and its other handlers do
// nothing.
//
// One team change is in flight from ReqCreateArmyGroup until the server
// answers; a new request replaces the stored group and callback.
//
// Threading: main thread only; replies and pushes arrive through the
// message dispatch.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "account/keyed_list.h"

class PlayerTeamData;
struct HeroAttrTypeStruct;

namespace gamepb {
class PlayerLevelS2C;
class VentureArmyGroup;
}
namespace HalvoCommon {
class Formation;
}

class PlayerData {
 public:
  using ArmyGroup = std::shared_ptr<const gamepb::VentureArmyGroup>;
  using ArmyGroups = std::vector<ArmyGroup>;
  // Applies the change of team `teamId` locally; true when it did.
  using LocalRequestDeployHandler = std::function<bool(int32_t teamId)>;
  using TeamMap = KeyedList<int64_t, std::shared_ptr<PlayerTeamData>>;
  using AttrList = std::vector<std::shared_ptr<HeroAttrTypeStruct>>;
  // Hero template id → merged equipment attributes.
  using HeroEquipAttributes = KeyedList<int64_t, AttrList>;
  // Hero template id → equipment skill key → value.
  using HeroEquipSkills = KeyedList<int64_t, KeyedList<int32_t, int32_t>>;

  static constexpr const char* kEventTag = "PlayerData";
  // The pop-up of a level push for these reasons waits for
  // "OnCatchPlayerLvUp".
  static constexpr int32_t kCatchReasonA = 42;
  static constexpr int32_t kCatchReasonB = 43;
  // Shown when an empty team is asked of a team that cannot be cleared.
  static constexpr int32_t kCannotClearTeamLangId = 950110083;

  bool catchLvUp = false;
  TeamMap PlayerTeams;  // filled by the script layer
  ArmyGroup changeGroups;  // the change in flight; null when idle
  std::function<void()> groupAction;
  LocalRequestDeployHandler onLocalRequestDeploy;

  PlayerData();
  ~PlayerData();
  PlayerData(const PlayerData&) = delete;
  PlayerData& operator=(const PlayerData&) = delete;

  // The level of DataMain's base info; 0 without one.
  static int32_t PlayerLevel();

  std::shared_ptr<PlayerTeamData> GetPlayerTeamData(int64_t id) const;
  // The team's rebuilt formation; null without such a team.
  std::shared_ptr<HalvoCommon::Formation> GetTeamFormation(int64_t teamID) const;
  // Hands `groups` to DataMain::SyncTeamGroup when it is set.
  void SyncTeam(const ArmyGroups& groups) const;

  // Replaces the members and pet of the group's team (when stored), then
  // refreshes every team's hero state and raises "PlayerPowerUpdate".
  void ChangeTeam(const gamepb::VentureArmyGroup& armyGroup);
  // False for a group without units; true when no team has its id;
  // otherwise whether pet, member count and every slot match.
  bool IsSameTeam(const gamepb::VentureArmyGroup& teamGroup) const;
  static bool CanClearExploreTeam(const gamepb::VentureArmyGroup& group);
  // Keeps the change and its callback; sends it unless it changes
  // nothing (then the callback runs at once); an empty group for id 0
  // shows a warning instead.
  void ReqCreateArmyGroup(ArmyGroup group, std::function<void()> callback);
  void SendChangeGroup();
  // Applies the change in flight (stage data, teams, pet) and runs the
  // callback.
  void OnReponseDeployGroup();

  void RegistLocalRequestDeployHandler(LocalRequestDeployHandler handler) {
    onLocalRequestDeploy = std::move(handler);
  }
  void ClearLocalRequestDeployHandler() { onLocalRequestDeploy = nullptr; }
  // ConfigTools::OnPetUp for a pet, else ConfigTools::OnPetDown.
  static void ChangeTeamPetStatus(int32_t teamID, int64_t petUid);
  void ChangeRaceNum(int32_t /*teamID*/) {}
  void ChangeBattleComb(int32_t /*teamID*/) {}

  // Per member (slot order), the attributes of its equipment merged by
  // attribute in order of first appearance, appended to its template's
  // list. Empty without such a team.
  HeroEquipAttributes GetHeroEquipAttribute(int64_t teamID) const;
  // Per member, its equipment skills put into its template's map (a later
  // member's value of a key wins). Empty without such a team.
  HeroEquipSkills GetHeroEquipSkills(int64_t teamID) const;

  // The level push: sets the base info's level, raises
  // "PlayerLevelUpdate" and queues the level-up pop-up (or holds it for
  // "OnCatchPlayerLvUp").
  void OnPlayerLevel(const gamepb::PlayerLevelS2C& push);
  // "OnCatchPlayerLvUp": queues the held pop-up for the current level.
  void OnCatchPlayerLvUp();

 private:
  // Cleared when this object goes, so its handlers turn into no-ops.
  std::shared_ptr<PlayerData*> mSelf;
};
