/*
 * Starts a single-stage battle of an enlarged home team against one boss unit. The home side
 * reuses the normal battle's units and pet, so a change to those lists changes this battle too.
 */
#include "battle_flow/test_battles/test_mice_battle.h"

#include "battle_flow/test_battles/test_normal_battle.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"

using A = HeroAttrEnum;
using CommonLang::Ref;

Ref<HalvoCommon::Formation> TestMiceBattle::CreateHomeFormation() {
  auto units = TestNormalBattle::HomeUnits();
  // The normal units hold the odd indices 1 to 9, so 2, 0 and 4 are free; the team grows to eight.
  for (int32_t index : {2, 0, 4})
    units.push_back(UnitViewParam(603201, index, 25, 5).AddSkill(60320101));
  auto pet = TestNormalBattle::HomePet();
  pet.index = 0;
  return TestBattle::CreateHomeForamtion(units, {pet}, nullptr, {});
}

Ref<TestBattle::FormationList> TestMiceBattle::CreateSingleVisitFormations() {
  FormationUnitPropAddValue add;
  add.AppendPropAddValue(A::HPRate, 200);
  add.AppendPropAddValue(A::AtkRate, 200);
  UnitViewParam boss(410101, 7, 25, 5, 0, 4401);
  boss.AddSkill(41010100);
  // The end is inclusive: eight ids, which with 41010100 make nine skills, each at level 1.
  for (int32_t id = 41010111; id <= 41010118; ++id) boss.AddSkill(id);
  return TestBattle::One(TestBattle::CreateVisitFormation(1, {boss}, &add));
}

Ref<HalvoCommon::StageScene> TestMiceBattle::CreateScene(int32_t) {
  return TestBattle::MakeStageScene("MiceBattleScene", 410600, nullptr);
}

Ref<TestBattle::StageSceneList> TestMiceBattle::CreateBattleScenes() {
  return TestBattle::One(CreateScene(0));
}

// The flag is ignored; battle id and seed are the same for every start.
void TestMiceBattle::StartBattle(bool) {
  TestBattle::Start(20000, 902523225681666195, CreateHomeFormation(), CreateSingleVisitFormations(),
                    CreateBattleScenes());
}
