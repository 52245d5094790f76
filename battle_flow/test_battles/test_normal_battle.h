#pragma once

// TestNormalBattle: the developer's normal test battle (battle id index +
// 10000, one stage), with fixed formations and seed, started through
// GameModuleBattle::StartTestLocalBattle. The console's "TestBattle" entry
// starts index 1. `useRandom` is not used.

#include <cstdint>
#include <vector>

#include "battle_flow/test_battles/test_battle.h"

class TestNormalBattle {
 public:
  static void StartBattle(int32_t index, bool useRandom);
  static CommonLang::Ref<HalvoCommon::Formation> CreateHomeFormation();
  static CommonLang::Ref<TestBattle::FormationList> CreateSingleVisitFormations();
  static CommonLang::Ref<TestBattle::StageSceneList> CreateBattleScenes();
  static CommonLang::Ref<HalvoCommon::StageScene> CreateScene(int32_t index);
  // The five home units and the home pet, shared by other test battles.
  static std::vector<UnitViewParam> HomeUnits();
  static UnitViewParam HomePet();

  static constexpr int64_t kSeed = 902523224660536304;
};
