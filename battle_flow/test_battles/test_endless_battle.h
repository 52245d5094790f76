#pragma once

// TestEndlessBattle: the developer's endless test battle (battle id index +
// 40000, three stages), with fixed formations and seed, started through
// GameModuleBattle::StartTestLocalBattle. It always uses its three fixed
// visiting formations, whatever `totalCount` and `startIndex` say.

#include <cstdint>
#include <vector>

#include "battle_flow/test_battles/test_battle.h"

class TestEndlessBattle {
 public:
  static void StartBattle(int32_t index, int32_t totalCount, int32_t startIndex, bool useRandom);
  static CommonLang::Ref<HalvoCommon::Formation> CreateHomeFormation();
  static CommonLang::Ref<TestBattle::FormationList> CreateVisitFormations();
  static CommonLang::Ref<TestBattle::StageSceneList> CreateBattleScenes();
  static CommonLang::Ref<HalvoCommon::StageScene> CreateScene(int32_t index);
  // Another kind of visiting formation: formation `index`, named as
  // visiting formation 1, strength 2000 + 2000 × index.
  static CommonLang::Ref<HalvoCommon::Formation> CreateVisitFormation(int32_t index);
};
