/*
 * Builds one home formation, one visiting formation and one scene from fixed values and starts
 * them as a single-stage battle. Just the seed can vary between starts.
 */
#include "battle_flow/test_battles/test_big_map_battle.h"

#include <cstdint>
#include <string>

#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "game_utils/time_helper.h"

using A = HeroAttrEnum;
using CommonLang::Ref;

Ref<HalvoCommon::Formation> TestBigMapBattle::CreateHomeFormation() {
  // A local is enough here: the builder applies the values before it returns and does not keep the
  // pointer.
  FormationUnitPropAddValue add;
  add.AppendPropAddValue(A::HPRate, 1000);
  add.AppendPropAddValue(A::AtkRate, 1000);
  add.AppendPropAddValue(A::InitSp, 800);
  const std::vector<UnitViewParam> units = {
      UnitViewParam(103501, 1, 1, 3).AddSkills({10350101, 10350102}),
      UnitViewParam(104301, 3, 1, 2).AddSkills({10430101, 10430102}),
      UnitViewParam(103602, 5, 5, 4)
          .AddSkills({10360201, 10360202})
          .SetInitPropValue(A::Atk, 420)
          .SetInitPropValue(A::Def, 64),
      UnitViewParam(103504, 7, 1, 3).AddSkills({10350401, 10350402}),
      UnitViewParam(104601, 9, 1, 4).AddSkills({10460101, 10460102, 10460103}),
  };
  return TestBattle::CreateHomeForamtion(units, {}, &add, {});
}

Ref<TestBattle::FormationList> TestBigMapBattle::CreateSingleVisitFormations() {
  FormationUnitPropAddValue add;
  // InitHp is passed on to ConfigHelper here, whereas a unit's own initial values drop it.
  add.AppendPropAddValue(A::InitHp, 18000);
  add.AppendPropAddValue(A::InitSp, 700);
  std::vector<UnitViewParam> units = {
      UnitViewParam(103501, 1, 3, 2, 0, 6000).AddSkill(10350101, 0).AddSkill(10350102, 0)};
  // Together with the unit above, this fills indices 1, 3, 5 and 7. The sixth argument replaces
  // the default strong of 10000 with 6000.
  for (int32_t index : {3, 5, 7})
    units.push_back(UnitViewParam(105302, index, 3, 2, 0, 6000).AddSkills({10530201, 10530202}));
  return TestBattle::One(TestBattle::CreateVisitFormation(1, units, &add));
}

Ref<HalvoCommon::StageScene> TestBigMapBattle::CreateScene(int32_t index) {
  // The index changes the name alone; template and background stay the same.
  return TestBattle::MakeStageScene(("NormalBattleScene_" + std::to_string(index)).c_str(), 410400,
                                    "bg_battle");
}

Ref<TestBattle::StageSceneList> TestBigMapBattle::CreateBattleScenes() {
  return TestBattle::One(CreateScene(0));
}

void TestBigMapBattle::StartBattle(bool useRandom) {
  int64_t seed = 60000;
  // The remainder adds 0 to 999, so a stamp ending in 123 gives seed 60123.
  if (useRandom) seed += TimeHelper::NowUnixStamp() % 1000;  // the clock's current millisecond
  TestBattle::Start(60000, seed, CreateHomeFormation(), CreateSingleVisitFormations(),
                    CreateBattleScenes());
}
