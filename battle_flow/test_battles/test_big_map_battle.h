#pragma once

// TestBigMapBattle: the developer's map test battle (battle id 60000), with
// fixed formations, started through GameModuleBattle::StartTestLocalBattle.
// Its seed is 60000, plus the clock's current millisecond when `useRandom`.

#include <cstdint>

#include "battle_flow/test_battles/test_battle.h"

class TestBigMapBattle : public TestBattleMoreVisits {
 public:
  static void StartBattle(bool useRandom);
  static CommonLang::Ref<HalvoCommon::Formation> CreateHomeFormation();
  static CommonLang::Ref<TestBattle::FormationList> CreateSingleVisitFormations();
  static CommonLang::Ref<TestBattle::StageSceneList> CreateBattleScenes();
  static CommonLang::Ref<HalvoCommon::StageScene> CreateScene(int32_t index);
};
