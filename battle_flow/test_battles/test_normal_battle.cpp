/*
 * Builds the fixed home team, pet, trigger and visiting team of the normal test battle and starts
 * them on one scene. The home units and the pet have builders of their own because the mice battle
 * uses them as well.
 */
#include "battle_flow/test_battles/test_normal_battle.h"

#include <string>

#include "base/lang/numeric.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"

using A = HeroAttrEnum;
using CommonLang::Ref;

// Each call makes new records, so a caller may extend or change the returned list freely. The
// units take the odd indices, and the mice battle depends on the even ones being free.
std::vector<UnitViewParam> TestNormalBattle::HomeUnits() {
  return {
      UnitViewParam(105603, 1, 6, 5)
          .AddSkills({10560301, 10560302})
          .SetInitPropValue(A::Atk, 56)
          .SetInitPropValue(A::Def, 13),
      UnitViewParam(103501, 3, 1, 4).AddSkills({10350101, 10350102}),
      UnitViewParam(105501, 5, 1, 4).AddSkills({10550101, 10550102}),
      UnitViewParam(103602, 7, 1, 5).AddSkills({10360201, 10360202}),
      UnitViewParam(104501, 9, 1, 4).AddSkills({10450101, 10450102}),
  };
}

UnitViewParam TestNormalBattle::HomePet() {
  // AddSkills gives its two skills level 1; the remaining five are added singly because they need
  // level 2.
  return UnitViewParam(501701, 99, 1, 7)
      .AddSkills({50130101, 50018})
      .AddSkill(50003, 2)
      .AddSkill(50001, 2)
      .AddSkill(50014, 2)
      .AddSkill(50002, 2)
      .AddSkill(50011, 2);
}

Ref<HalvoCommon::Formation> TestNormalBattle::CreateHomeFormation() {
  FormationUnitPropAddValue add;
  add.AppendPropAddValue(A::AtkRate, 1000);
  // A trigger gets no configured properties, so its attack comes from this initial value.
  const std::vector<UnitViewParam> triggers = {
      UnitViewParam(100001, 100, 0, 0).SetInitPropValue(A::Atk, 94762)};
  // The attack rate reaches the five home units, not the pet or the trigger.
  return TestBattle::CreateHomeForamtion(HomeUnits(), {HomePet()}, &add, triggers);
}

Ref<TestBattle::FormationList> TestNormalBattle::CreateSingleVisitFormations() {
  FormationUnitPropAddValue add;
  add.AppendPropAddValue(A::InitHp, 3500);
  add.AppendPropAddValue(A::AtkRate, 3500);
  add.AppendPropAddValue(A::CriRate, 1000);
  const std::vector<UnitViewParam> units = {
      UnitViewParam(105502, 1, 4, 4).AddSkills({10550201, 10550202}),
      UnitViewParam(105302, 3, 4, 3).AddSkills({10530201, 10530202}),
      UnitViewParam(106501, 5, 4, 4).AddSkills({10650101, 10650102}),
      UnitViewParam(103301, 7, 4, 4).AddSkills({10330101, 10330102}),
      UnitViewParam(105301, 9, 4, 3).AddSkills({10530101, 10530102}),
  };
  // Number 1 makes the role name VisitTeam_1, and the units enter at -1, -3, -5, -7 and -9.
  return TestBattle::One(TestBattle::CreateVisitFormation(1, units, &add));
}

Ref<HalvoCommon::StageScene> TestNormalBattle::CreateScene(int32_t index) {
  // The big map battle uses the same name pattern with another template, so the name alone does
  // not identify a scene's setup.
  return TestBattle::MakeStageScene(("NormalBattleScene_" + std::to_string(index)).c_str(), 200001,
                                    nullptr);
}

Ref<TestBattle::StageSceneList> TestNormalBattle::CreateBattleScenes() {
  return TestBattle::One(CreateScene(0));
}

void TestNormalBattle::StartBattle(int32_t index, bool) {
  // Index 3 starts battle 10003; the index affects neither the formations nor the scene. The
  // unnamed flag is ignored, so the seed is kSeed every time.
  TestBattle::Start(CommonLang::WrapAdd(index, 10000), kSeed, CreateHomeFormation(),
                    CreateSingleVisitFormations(), CreateBattleScenes());
}
