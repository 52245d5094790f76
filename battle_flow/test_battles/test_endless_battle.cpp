/*
 * Builds a three-stage battle from fixed tables: one home formation meets three visiting
 * formations, each paired with a scene in a list of the same length. Small helpers turn the table
 * rows into units and add the formation-wide rates. A separate builder derives a visiting
 * formation from an index, which sets its strength and its unit positions. Battle arithmetic on
 * caller-supplied indices wraps instead of overflowing.
 */
#include "battle_flow/test_battles/test_endless_battle.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/numeric.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"

using A = HeroAttrEnum;
using CommonLang::Ref;

namespace {

// A unit of an endless visiting formation: its skills, the formation's
// level and initial Atk and Def.
UnitViewParam EndlessUnit(int32_t templateId, int32_t index, int32_t lv, int32_t quality,
                          std::initializer_list<std::pair<int32_t, int32_t>> skills, int32_t atk,
                          int32_t def) {
  // Star level and strong keep the constructor's defaults, 0 and 10000.
  UnitViewParam unit(templateId, index, lv, quality);
  for (const auto& [id, skillLv] : skills) unit.AddSkill(id, skillLv);
  // The chained calls return a reference to the local unit; returning by value copies it before
  // the local goes away.
  return unit.SetInitPropValue(A::Atk, atk).SetInitPropValue(A::Def, def);
}

// The same rate goes to HP and attack. k becomes the formation's Index and part of its role name,
// so k = 0 gives VisitTeam_0.
Ref<HalvoCommon::Formation> EndlessVisit(int32_t k, const std::vector<UnitViewParam>& units,
                                         int32_t rate) {
  FormationUnitPropAddValue add;
  add.AppendPropAddValue(A::HPRate, rate);
  add.AppendPropAddValue(A::AtkRate, rate);
  return TestBattle::CreateVisitFormation(k, units, &add);
}

}  // namespace

Ref<HalvoCommon::Formation> TestEndlessBattle::CreateHomeFormation() {
  FormationUnitPropAddValue add;
  add.AppendPropAddValue(A::AtkRate, 1000);
  std::vector<UnitViewParam> units = {
      UnitViewParam(106501, 9, 1, 4).AddSkills({10650101, 10650102}),
      UnitViewParam(104501, 7, 1, 4).AddSkills({10450101, 10450102}),
      UnitViewParam(103602, 5, 1, 5).AddSkills({10360201, 10360202}),
      UnitViewParam(103302, 1, 1, 3).AddSkills({10330201, 10330202}),
      UnitViewParam(106302, 3, 1, 3).AddSkills({10630201, 10630202}),
  };
  // These are positions in the list above, not battle indices: 1 and 2 pick templates 104501 and
  // 103602, which stand at indices 7 and 5. Reordering the list would move the bonus to other
  // units.
  for (size_t i : {1u, 2u}) {
    units[i]
        .SetInitPropValue(A::Atk, 130625)
        .SetInitPropValue(A::Def, 23300)
        .SetInitPropValue(A::DodgeRate, 1000)
        .SetInitPropValue(A::APDamRedRate, 1000)
        .SetInitPropValue(A::ADDamRedRate, 1000)
        .SetInitPropValue(A::CriMultRate, 2000);
  }
  return TestBattle::CreateHomeForamtion(units, {}, &add, {});
}

Ref<TestBattle::FormationList> TestEndlessBattle::CreateVisitFormations() {
  // The length must stay in step with the three scenes of CreateBattleScenes. Formation numbers
  // start at 0 here, while TestBattle::CreateMoreVisitFormations starts at 1.
  auto list = TestBattle::CreateVisitFormations(3);
  (*list)[0] = EndlessVisit(
      0,
      {
          EndlessUnit(104502, 1, 41, 4,
                      {{10450201, 1}, {10450202, 1}, {10450203, 2}, {10450204, 1}}, 563, 42),
          EndlessUnit(106302, 3, 41, 3, {{10630201, 1}, {10630202, 1}, {10630204, 1}}, 563, 42),
          EndlessUnit(104302, 5, 41, 3, {{10430201, 1}, {10430202, 1}, {10430204, 1}}, 563, 42),
          EndlessUnit(104302, 7, 41, 3, {{10430201, 1}, {10430202, 1}, {10430204, 1}}, 563, 42),
          EndlessUnit(103504, 9, 41, 4,
                      {{10350401, 1}, {10350402, 1}, {10350403, 2}, {10350404, 1}}, 563, 42),
      },
      1000);
  (*list)[1] = EndlessVisit(
      1,
      {
          EndlessUnit(103503, 3, 42, 3, {{10350301, 1}, {10350302, 1}, {10350304, 1}}, 591, 44),
          EndlessUnit(103501, 5, 42, 4,
                      {{10350101, 1}, {10350102, 1}, {10350103, 2}, {10350104, 1}}, 591, 44),
          EndlessUnit(103501, 6, 42, 4,
                      {{10350101, 1}, {10350102, 1}, {10350103, 2}, {10350104, 1}}, 591, 44),
          EndlessUnit(104302, 9, 42, 3, {{10430201, 1}, {10430202, 1}, {10430204, 1}}, 591, 44),
          EndlessUnit(106301, 1, 42, 3, {{10630101, 1}, {10630102, 1}, {10630104, 1}}, 591, 44),
      },
      1000);
  (*list)[2] = EndlessVisit(
      2,
      {
          EndlessUnit(104501, 5, 42, 4,
                      {{10450101, 1}, {10450102, 1}, {10450103, 2}, {10450104, 1}}, 591, 44),
          EndlessUnit(104302, 7, 42, 3, {{10430201, 1}, {10430202, 1}, {10430204, 1}}, 591, 44),
          EndlessUnit(105605, 9, 42, 5,
                      {{10560501, 1}, {10560502, 1}, {10560503, 2}, {10560504, 1}}, 591, 44),
          EndlessUnit(105302, 1, 42, 3, {{10530201, 1}, {10530202, 1}, {10530204, 1}}, 591, 44),
          EndlessUnit(105606, 3, 42, 4,
                      {{10560601, 1}, {10560602, 1}, {10560603, 1}, {10560604, 1}}, 591, 44),
      },
      1500);
  return list;
}

Ref<HalvoCommon::Formation> TestEndlessBattle::CreateVisitFormation(int32_t index) {
  FormationUnitPropAddValue add;
  add.AppendPropAddValue(A::InitSp, 700);
  // Index 0 gives 2000 and index 2 gives 6000. Wrapping keeps a very large index from causing
  // signed overflow, which is undefined in C++.
  const int32_t strong = CommonLang::WrapAdd(2000, CommonLang::WrapMul(2000, index));
  // Even formations stand on 1, 3, 5, 7 and 9, odd ones on 0, 2, 4, 6 and 8. A negative odd index
  // has remainder -1, which also fails the test and starts at 0.
  const int32_t first = index % 2 == 0 ? 1 : 0;
  std::vector<UnitViewParam> units = {
      UnitViewParam(103301, first, 3, 2, 0, strong).AddSkill(10330101).AddSkill(10330101)};
  for (int32_t step : {2, 4, 6, 8})
    units.push_back(
        UnitViewParam(105302, first + step, 3, 2, 0, strong).AddSkills({10530201, 10530202}));
  auto formation = TestBattle::CreateVisitFormation(1, units, &add);
  // The builder has already made the role name from 1, so changing Index now leaves the name
  // VisitTeam_1.
  formation->Index = index;
  return formation;
}

Ref<HalvoCommon::StageScene> TestEndlessBattle::CreateScene(int32_t index) {
  // The null background leaves the scene's backFileName unset. The names run from
  // EndlessBattleScene_0 to EndlessBattleScene_2 for the battle's own scenes.
  return TestBattle::MakeStageScene(("EndlessBattleScene_" + std::to_string(index)).c_str(), 410400,
                                    nullptr);
}

Ref<TestBattle::StageSceneList> TestEndlessBattle::CreateBattleScenes() {
  auto scenes = TestBattle::CreateStageScene(3);
  // Scene i shares its slot number with visiting formation i.
  for (int32_t i = 0; i < 3; ++i) (*scenes)[i] = CreateScene(i);
  return scenes;
}

void TestEndlessBattle::StartBattle(int32_t index, int32_t, int32_t, bool) {
  // The index changes nothing but the battle id: index 3 starts battle 40003 with the same
  // formations and seed. The other three parameters are unnamed and have no effect.
  TestBattle::Start(CommonLang::WrapAdd(index, 40000), 902523226839760214, CreateHomeFormation(),
                    CreateVisitFormations(), CreateBattleScenes());
}
