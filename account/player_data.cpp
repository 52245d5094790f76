/*
 * Applies stage team changes and level pushes to the player's stored state. ReqCreateArmyGroup
 * keeps a change in changeGroups and its callback in groupAction, SendChangeGroup puts it to the
 * local handler or the server, and OnReponseDeployGroup applies it to the stage data, the teams
 * and the pet before running the callback. Handlers that may outlive the object reach it through
 * mSelf. The equipment queries read the same teams and group their results by hero template.
 */
#include "account/player_data.h"

#include <string>
#include <utility>

#include "account/data_main.h"
#include "account/player_team_data.h"
#include "account/ports/personal_stage_port.h"
#include "base/lang/list.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_event_manager.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "net/error_code_logs.h"
#include "net/server_main.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/gamepb/venture_play.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

constexpr const char* kPdPowerEvent = "PlayerPowerUpdate";
constexpr const char* kPdLevelEvent = "PlayerLevelUpdate";
constexpr const char* kPdCatchEvent = "OnCatchPlayerLvUp";

// A group without a pet gives 0, the same value PlayerTeamData::PetUid holds for no pet, so stored
// and requested pets compare directly.
int64_t PdPetUid(const gamepb::VentureArmyGroup& group) { return group.has_pet() ? group.pet().herouid() : 0; }

// The base info holders share one record; a changed copy takes its place
// in each holder that had it.
void PdSetBaseLevel(int32_t level) {
  if (DataMain::userInfo == nullptr) return;
  auto changed = std::make_shared<gamepb::PersonalBaseInfo>(*DataMain::userInfo);
  changed->set_level(level);
  // This comparison must come before userInfo is replaced, or lastUserInfo would no longer match
  // and would keep the old level.
  if (DataMain::lastUserInfo == DataMain::userInfo) DataMain::lastUserInfo = changed;
  DataMain::userInfo = std::move(changed);
}

void PdAppendUpgrade(int32_t level) {
  // The pop-up covers one step: a push to level 12 gives 11 to 12, whatever level was held before.
  GameAllToOneselfManager::Instance()->AppendTaskToLast(
      AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByPlayerLevel(level - 1, level));
}

std::string PdErrorName(int32_t err) {
  // A code this client does not know has no name: its number stands in.
  std::string name = gamepb::ErrorCode_Name(static_cast<gamepb::ErrorCode>(err));
  return name.empty() ? std::to_string(err) : name;
}

}  // namespace

// Handlers take a weak pointer to this shared cell, so they neither keep the object alive nor hold
// a raw this.
PlayerData::PlayerData() : mSelf(std::make_shared<PlayerData*>(this)) {
  std::weak_ptr<PlayerData*> self = mSelf;
  // The connection serves only the first persistent handler of a type, so
  // once this object is gone its handler hands the push to the player
  // data held now.
  ServerMain::Catch<gamepb::PlayerLevelS2C>(
      [self](const gamepb::PlayerLevelS2C& push) {
        const auto alive = self.lock();
        PlayerData* target = alive && *alive ? *alive : DataMain::playerData.get();
        if (target != nullptr) target->OnPlayerLevel(push);
      },
      false);
  GameEventManager::RegistEvent(kPdCatchEvent, kEventTag, [self](const std::string&, const auto&) {
    if (const auto alive = self.lock(); alive && *alive) (*alive)->OnCatchPlayerLvUp();
  });
}

// A handler that has locked the cell keeps it alive, so letting go of mSelf would not be enough;
// the null inside tells it that the object is gone.
PlayerData::~PlayerData() { *mSelf = nullptr; }

int32_t PlayerData::PlayerLevel() { return DataMain::userInfo != nullptr ? DataMain::userInfo->level() : 0; }

std::shared_ptr<PlayerTeamData> PlayerData::GetPlayerTeamData(int64_t id) const {
  const auto* team = PlayerTeams.Find(id);
  return team != nullptr ? *team : nullptr;
}

std::shared_ptr<HalvoCommon::Formation> PlayerData::GetTeamFormation(int64_t teamID) const {
  const std::shared_ptr<PlayerTeamData> team = GetPlayerTeamData(teamID);
  return team != nullptr ? team->Formation() : nullptr;
}

void PlayerData::SyncTeam(const ArmyGroups& groups) const {
  if (DataMain::SyncTeamGroup) DataMain::SyncTeamGroup(groups);
}

void PlayerData::ChangeTeam(const gamepb::VentureArmyGroup& armyGroup) {
  if (const std::shared_ptr<PlayerTeamData> team = GetPlayerTeamData(armyGroup.id())) {
    // The map is emptied and refilled in place, so other holders of AllMembers see the new
    // members.
    team->AllMembers->Clear();
    for (const auto& unit : armyGroup.units()) team->AllMembers->Put(unit.index(), unit.herouid());
    team->PetUid = PdPetUid(armyGroup);
  }
  // One list, emptied for each team, as the refresh hook has always had it.
  const auto uids = CommonLang::New<CommonLang::List<int64_t>>();
  for (const auto& [id, team] : PlayerTeams) {
    uids->Clear();
    // A null team entry is still refreshed, with an empty list.
    if (team != nullptr)
      for (const auto& member : *team->AllMembers) uids->Add(member.Value);
    ConfigTools::RefreshHeroStageTeamState(id, uids);
  }
  // A deploy raises this event twice: here with true, then with false at the end of
  // OnReponseDeployGroup, after the callback.
  GameEventManager::CallEvent(kPdPowerEvent, true, nullptr);
}

bool PlayerData::IsSameTeam(const gamepb::VentureArmyGroup& teamGroup) const {
  // An empty group is a request to clear a team, so it never counts as the same;
  // ReqCreateArmyGroup decides whether there is anything to clear.
  if (teamGroup.units_size() == 0) return false;
  const std::shared_ptr<PlayerTeamData> team = GetPlayerTeamData(teamGroup.id());
  if (team == nullptr) return true;
  if (team->PetUid != PdPetUid(teamGroup)) return false;
  // The loop looks only at the requested slots. With slots 1, 2 and 3 stored and 1 and 2 requested
  // it would find no difference, so the counts must be compared too.
  if (team->AllMembers->Count() != teamGroup.units_size()) return false;
  for (const auto& unit : teamGroup.units()) {
    const int64_t* uid = team->AllMembers->Find(unit.index());
    if (uid == nullptr || *uid != unit.herouid()) return false;
  }
  return true;
}

bool PlayerData::CanClearExploreTeam(const gamepb::VentureArmyGroup& group) {
  // Only an empty group with id 0 is refused: id 0 with two units passes, and so does id 7 with
  // none.
  return group.id() != 0 || group.units_size() > 0;
}

void PlayerData::ReqCreateArmyGroup(ArmyGroup group, std::function<void()> callback) {
  // Both fields are replaced before any check, so even a null group discards the earlier change
  // and its callback.
  groupAction = std::move(callback);
  changeGroups = std::move(group);
  if (changeGroups == nullptr) return;
  const gamepb::VentureArmyGroup& asked = *changeGroups;
  const std::shared_ptr<PlayerTeamData> team = GetPlayerTeamData(asked.id());
  // An empty group goes on when the team is unknown or still has members. For a stored team that
  // is already empty there is nothing to clear, and the callback below runs at once.
  if (!IsSameTeam(asked) && (asked.units_size() > 0 || team == nullptr || team->HasMembers())) {
    if (CanClearExploreTeam(asked)) {
      SendChangeGroup();
    } else {
      FloatText::Show(kCannotClearTeamLangId, CommonLang::Str(), 0.25f, "Warning");
    }
    return;
  }
  if (groupAction) groupAction();
}

void PlayerData::SendChangeGroup() {
  if (changeGroups == nullptr) return;
  if (!onLocalRequestDeploy) {
    gamepb::VentureArmyGroupDeployReq req;
    *req.mutable_army() = *changeGroups;
    std::weak_ptr<PlayerData*> self = mSelf;
    ServerMain::Send<gamepb::VentureArmyGroupDeployRep>(req, [self](const gamepb::VentureArmyGroupDeployRep& rep) {
      const auto alive = self.lock();
      if (!alive || *alive == nullptr) return true;
      PlayerData& data = **alive;
      // A refusal leaves the teams as they were, and groupAction is not run.
      if (rep.err() != 0) {
        Fun::OutputLog(1, "VentureArmyGroupDeployRep err = " + PdErrorName(rep.err()));
        ErrorCodeLogs::Instance()->ShowErrorCode(rep.err());
      } else {
        data.OnReponseDeployGroup();
      }
      data.changeGroups = nullptr;
      return true;
    });
    return;
  }
  // The local handler answers within the call: true applies the change before SendChangeGroup
  // returns, false applies nothing.
  if (onLocalRequestDeploy(changeGroups->id())) OnReponseDeployGroup();
}

void PlayerData::OnReponseDeployGroup() {
  if (changeGroups == nullptr) return;
  const ArmyGroup group = changeGroups;  // the callback may start another change
  const std::shared_ptr<IPersonalStagePort> stage = PersonalStagePort::Get();
  if (stage->HasStageData()) stage->ChangeArmyGroup(*group);
  const std::shared_ptr<PlayerTeamData> team = GetPlayerTeamData(group->id());
  // This must be worked out before ChangeTeam overwrites the members. It is 1 when the team had
  // none, 2 when a team with members is being emptied and 0 otherwise; it is used only in the log.
  int32_t teamState = 0;
  if (team != nullptr) teamState = !team->HasMembers() ? 1 : (group->units_size() == 0 ? 2 : 0);
  ChangeTeam(*group);
  Fun::OutputLog(1, "VentureArmyGroupDeployRep  teamState = " + std::to_string(teamState));
  // ChangeTeam has already stored the requested pet, so this passes on the new uid, or 0 when the
  // pet was taken off.
  if (team != nullptr) ChangeTeamPetStatus(group->id(), team->PetUid);
  if (groupAction) groupAction();
  GameEventManager::CallEvent(kPdPowerEvent, false, nullptr);
}

void PlayerData::ChangeTeamPetStatus(int32_t teamID, int64_t petUid) {
  if (petUid != 0) {
    ConfigTools::OnPetUp(teamID, petUid);
  } else {
    ConfigTools::OnPetDown(teamID, petUid);
  }
}

PlayerData::HeroEquipAttributes PlayerData::GetHeroEquipAttribute(int64_t teamID) const {
  HeroEquipAttributes result;
  const std::shared_ptr<PlayerTeamData> team = GetPlayerTeamData(teamID);
  if (team == nullptr) return result;
  for (const auto& member : *team->AllMembers) {
    const auto view = ConfigTools::GetHeroUnitView(member.Value);
    if (view == nullptr) continue;  // a hero without a view has no template
    // The entry is made before the equipment is read, so a hero without equipment still appears,
    // with an empty list.
    AttrList& list = result.GetOrAdd(view->TemplateID);
    // Merging is per member. If one hero has 10 and 5 of an attribute and another of the same
    // template has 7, the template's list gets two entries, 15 and 7.
    KeyedList<HeroAttrEnum, std::shared_ptr<HeroAttrTypeStruct>> merged;
    if (const auto equips = ConfigTools::GetHeroEquipAttribute(member.Value)) {
      for (const auto& entry : *equips) {
        if (entry == nullptr) continue;
        std::shared_ptr<HeroAttrTypeStruct>& sum = merged.GetOrAdd(entry->HAT_HeroAttr);
        if (sum == nullptr) {
          // The sum is a new struct, so adding to it leaves the entries from ConfigTools
          // unchanged.
          sum = std::make_shared<HeroAttrTypeStruct>();
          sum->HAT_HeroAttr = entry->HAT_HeroAttr;
        }
        // Sums wrap, as the attribute totals of formations do.
        sum->HAT_Num = static_cast<int64_t>(static_cast<uint64_t>(sum->HAT_Num) + static_cast<uint64_t>(entry->HAT_Num));
        sum->HAT_Per = static_cast<int32_t>(static_cast<uint32_t>(sum->HAT_Per) + static_cast<uint32_t>(entry->HAT_Per));
      }
    }
    for (auto& [attr, sum] : merged) list.push_back(std::move(sum));
  }
  return result;
}

PlayerData::HeroEquipSkills PlayerData::GetHeroEquipSkills(int64_t teamID) const {
  HeroEquipSkills result;
  const std::shared_ptr<PlayerTeamData> team = GetPlayerTeamData(teamID);
  if (team == nullptr || !team->HasMembers()) return result;
  for (const auto& member : *team->AllMembers) {
    const auto view = ConfigTools::GetHeroUnitView(member.Value);
    if (view == nullptr) continue;
    auto& skills = result.GetOrAdd(view->TemplateID);
    if (const auto equipSkills = ConfigTools::GetHeroEquipSkill(member.Value))
      for (const auto& skill : *equipSkills) skills.Set(skill.Key, skill.Value);
  }
  return result;
}

void PlayerData::OnPlayerLevel(const gamepb::PlayerLevelS2C& push) {
  // The level is set before the event, so listeners that call PlayerLevel() read the new one.
  PdSetBaseLevel(push.userlevel());
  GameEventManager::CallEvent(kPdLevelEvent, false, nullptr);
  if (push.reason() == kCatchReasonA || push.reason() == kCatchReasonB) {
    catchLvUp = true;
    return;
  }
  PdAppendUpgrade(push.userlevel());
}

void PlayerData::OnCatchPlayerLvUp() {
  // The flag holds one pop-up, not a count: held pushes to 11 and then 12 end in a single pop-up,
  // from 11 to 12.
  if (!catchLvUp) return;
  PdAppendUpgrade(PlayerLevel());
  catchLvUp = false;
}
