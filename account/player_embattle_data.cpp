#include "account/player_embattle_data.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "protocol/gamepb/venture_records.pb.h"

std::shared_ptr<PlayerEmbattleData::EmbattleInfo> PlayerEmbattleData::CreateEmbattleInfo() {
  auto info = std::make_shared<EmbattleInfo>();
  CreateEmptyHeros(*info);
  info->EnemyUnitViewList = CommonLang::New<UnitViews>();
  return info;
}

void PlayerEmbattleData::CreateEmptyHeros(EmbattleInfo& info) { info.HeroIdDic = CommonLang::New<TeamMemberMap>(); }

void PlayerEmbattleData::SaveBattleEmbattle(int32_t teamID, const TeamMemberMap* heroIdDic,
                                            std::function<void()> callback, int64_t petUid) {
  std::vector<std::pair<int32_t, int64_t>> slots;
  if (heroIdDic != nullptr)
    for (const auto& member : *heroIdDic) slots.emplace_back(member.Key, member.Value);
  std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  auto group = std::make_shared<gamepb::VentureArmyGroup>();
  group->set_id(teamID);
  for (const auto& [slot, uid] : slots) {
    gamepb::UnitInfo* unit = group->add_units();
    unit->set_index(slot);
    unit->set_herouid(uid);
  }
  group->mutable_pet()->set_herouid(petUid);
  group->mutable_pet()->set_index(0);
  if (DataMain::ReqChangeTeamGroup) DataMain::ReqChangeTeamGroup(std::move(group), std::move(callback));
}
