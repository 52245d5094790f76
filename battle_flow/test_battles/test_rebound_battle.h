#pragma once

// TestReboundBattle: the developer's rebound test battle (battle id 30000),
// with fixed formations and seed, started through
// GameModuleBattle::StartTestLocalBattle. `useRandom` is not used.

#include <cstdint>

#include "battle_flow/test_battles/test_battle.h"

class TestReboundBattle : public TestBattleMoreVisits {
 public:
  static void StartBattle(bool useRandom);
  static CommonLang::Ref<HalvoCommon::Formation> CreateHomeFormation();
  static CommonLang::Ref<TestBattle::FormationList> CreateSingleVisitFormations();
  static CommonLang::Ref<TestBattle::StageSceneList> CreateBattleScenes();
  static CommonLang::Ref<HalvoCommon::StageScene> CreateScene(int32_t index);
};
