/*
 * Builds a fixed battle from scratch on every start and hands it to TestBattle::Start: the home
 * units come from TestNormalBattle, and one strengthened visiting unit and one stage are each
 * wrapped by TestBattle::One.
 */
#include "battle_flow/test_battles/test_rebound_battle.h"

#include "battle_flow/test_battles/test_normal_battle.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"

using A = HeroAttrEnum;
using CommonLang::Ref;

// Only HomeUnits() is shared with the normal battle; HomePet() is not used here.
Ref<HalvoCommon::Formation> TestReboundBattle::CreateHomeFormation() {
  return TestBattle::CreateHomeForamtion(TestNormalBattle::HomeUnits(), {}, nullptr, {});
}

Ref<TestBattle::FormationList> TestReboundBattle::CreateSingleVisitFormations() {
  // The additions are passed on by address, so they must be complete, and still in scope, when
  // CreateVisitFormation runs.
  FormationUnitPropAddValue add;
  add.AppendPropAddValue(A::InitHp, 25000);
  add.AppendPropAddValue(A::Atk, 50);
  add.AppendPropAddValue(A::Def, 50);
  add.AppendPropAddValue(A::HPRate, 200);
  add.AppendPropAddValue(A::AtkRate, 200);
  return TestBattle::One(TestBattle::CreateVisitFormation(
      1, {UnitViewParam(410201, 0, 15, 5).AddSkills({41020101, 41020102})}, &add));
}

Ref<HalvoCommon::StageScene> TestReboundBattle::CreateScene(int32_t) {
  return TestBattle::MakeStageScene("ReboundBattleScene", 410700, nullptr);
}

Ref<TestBattle::StageSceneList> TestReboundBattle::CreateBattleScenes() {
  return TestBattle::One(CreateScene(0));
}

void TestReboundBattle::StartBattle(bool) {
  TestBattle::Start(30000, 902523226051337410, CreateHomeFormation(), CreateSingleVisitFormations(),
                    CreateBattleScenes());
}
