#pragma once

// PlayerEmbattleData: the screen that edits teams. It makes the screen's
// EmbattleInfo record and turns an edited team into a VentureArmyGroup
// for the script layer's team-change hook (DataMain::ReqChangeTeamGroup).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "account/player_team_data.h"
#include "base/lang/list.h"
#include "base/lang/str.h"

namespace HalvoCommon {
class HalvoUnitView;
}

enum class EmbattleType : int32_t {
  Normal = 0,
  HeroEditTeam = 1,
  StageTeam = 2,
  StageBattle = 3,
  ArenaAttack = 4,
  ArenaDefend = 5,
  PlayingMethod_Rat = 6,
  PlayingMethod_Pinball = 7,
  PlayingMethod_Endless = 8,
};

class PlayerEmbattleData {
 public:
  using UnitViews = CommonLang::List<std::shared_ptr<HalvoCommon::HalvoUnitView>>;

  // Filled and read by the script layer.
  struct EmbattleInfo {
    ::EmbattleType EmbattleType = ::EmbattleType::Normal;
    int32_t TeamID = 0;
    CommonLang::Ref<TeamMemberMap> HeroIdDic;
    CommonLang::Ref<UnitViews> EnemyUnitViewList;
    int32_t EnemyPower = 0;
    CommonLang::Str BackImgRes;
    CommonLang::Str StageAreaValue;
    int64_t PetUid = 0;
  };

  PlayerEmbattleData() = delete;

  // An info with an empty slot map and an empty enemy list.
  static std::shared_ptr<EmbattleInfo> CreateEmbattleInfo();
  // Gives `info` a new empty slot map.
  static void CreateEmptyHeros(EmbattleInfo& info);
  // Hands the team (units in ascending slot order, and always a pet entry
  // in slot 0, uid 0 for none) and `callback` to
  // DataMain::ReqChangeTeamGroup; without that hook nothing happens and
  // the callback is not called.
  static void SaveBattleEmbattle(int32_t teamID, const TeamMemberMap* heroIdDic, std::function<void()> callback,
                                 int64_t petUid);
};
