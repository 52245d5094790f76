#pragma once

// ClientBattleResult: the outcome of one client battle as the script
// layer keeps it: id, result, both sides' remaining HP and statistics of
// their first formations, the report digest and whether the battle was
// skipped. A plain record, not synchronised.

#include <cstdint>
#include <utility>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/game_module_battle.h"

class ClientBattleResult : public CommonLang::Object {
 public:
  // Formation index to remaining HP.
  using RemainHpMap = CommonLang::HashMap<int32_t, int32_t>;

  ClientBattleResult() = default;
  ClientBattleResult(int64_t battleId, GameModuleBattle::BattleResultType resultType,
                     CommonLang::Ref<RemainHpMap> homeRemainHp,
                     CommonLang::Ref<RemainHpMap> visitRemainHp,
                     CommonLang::Ref<GameFormationStatistic> homeStatistic,
                     CommonLang::Ref<GameFormationStatistic> visitStatistic, CommonLang::Str md5,
                     bool isSkipBattle)
      : battleId(battleId),
        resultType(resultType),
        homeRemainHp(std::move(homeRemainHp)),
        visitRemainHp(std::move(visitRemainHp)),
        homeStatistic(std::move(homeStatistic)),
        visitStatistic(std::move(visitStatistic)),
        md5(std::move(md5)),
        isSkipBattle(isSkipBattle) {}

  int64_t battleId = 0;
  GameModuleBattle::BattleResultType resultType = GameModuleBattle::BattleResultType::TypeNone;
  CommonLang::Ref<RemainHpMap> homeRemainHp;
  CommonLang::Ref<RemainHpMap> visitRemainHp;
  CommonLang::Ref<GameFormationStatistic> homeStatistic;
  CommonLang::Ref<GameFormationStatistic> visitStatistic;
  CommonLang::Str md5;
  bool isSkipBattle = false;
};
