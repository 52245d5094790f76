#include "account/player_team_data.h"

#include <utility>

#include "account/data_main.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "config/config_tools.h"
#include "protocol/gamepb/player_base_info.pb.h"

using CommonLang::Ref;
using HalvoCommon::HalvoUnitView;

namespace {

// Adds the hero views of `members` to `target`'s units; returns the sum of
// their MaxExp (wrapping, as the owner's power always has).
int32_t PtdAddHeroViews(HalvoCommon::Formation& target, const TeamMemberMap* members) {
  uint32_t power = 0;
  if (members == nullptr) return 0;
  for (const auto& member : *members) {
    const Ref<HalvoUnitView> view = ConfigTools::GetHeroUnitView(member.Value);
    if (view == nullptr) continue;
    view->Index = member.Key;
    target.addUnit(view);
    power += static_cast<uint32_t>(view->MaxExp);
  }
  return static_cast<int32_t>(power);
}

// The cached formation with its units emptied (and its pets with
// `withPets`), or a new one.
Ref<HalvoCommon::Formation> PtdReuse(Ref<HalvoCommon::Formation>& cached, bool withPets) {
  if (cached == nullptr) {
    cached = CommonLang::New<HalvoCommon::Formation>();
  } else {
    if (cached->UnitList != nullptr) cached->UnitList->Clear();
    if (withPets && cached->PetList != nullptr) cached->PetList->Clear();
  }
  return cached;
}

}  // namespace

Ref<HalvoCommon::Formation> PlayerTeamData::Formation() {
  Ref<HalvoCommon::Formation> built = PtdReuse(formation, true);
  if (built->RoleView == nullptr) built->RoleView = CommonLang::New<HalvoCommon::HalvoRoleView>();
  HalvoCommon::HalvoRoleView& owner = *built->RoleView;
  owner.ID = DataMain::userID;
  const DataMain::BaseInfo info = DataMain::userInfo;
  owner.Name = info != nullptr ? CommonLang::Str(info->nickname()) : CommonLang::Str();
  owner.IconName = info != nullptr ? CommonLang::Str(info->headicon()) : CommonLang::Str();
  owner.IconNameFrame = info != nullptr ? CommonLang::Str(info->headiconframe()) : CommonLang::Str();
  owner.CombatPower = 0;
  owner.CombatPower = PtdAddHeroViews(*built, AllMembers.get());
  if (const Ref<HalvoUnitView> pet = ConfigTools::GetPetUnitView(PetUid)) built->addPet(pet);
  return built;
}

int64_t PlayerTeamData::GetLeaderID() const {
  if (AllMembers == nullptr) return 0;
  int32_t leader = kLeaderSearchSlot;
  for (const auto& member : *AllMembers)
    if (member.Key < leader) leader = member.Key;
  return AllMembers->Get(leader);
}

Ref<HalvoCommon::Formation> TeamFormation::Formation() {
  Ref<HalvoCommon::Formation> built = PtdReuse(formation, false);
  PtdAddHeroViews(*built, heroIdDic.get());
  return built;
}
