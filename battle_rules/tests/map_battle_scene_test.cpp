/*
 * Runs map battles through set-up, stages and time-out, and checks what the scene offers units and
 * scripts, such as target rules, scaling, routes and skill positions. Kit.Init sets the scene up;
 * with false it leaves that step to the test, which then calls OnInitScene or its stepwise form.
 * InitFirstFormations places the two sides, and Update or UpdateReport moves time on. Tests pick
 * units by index from kit.Units, where the home side comes first, so a change in the order of
 * placing would break them.
 */
#include "battle_rules/scenes/map_battle_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/routine.h"
#include "base/binding/dyn.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/maps/battle_map_route.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/map_battle_scene_base_info.h"
#include "battle_rules/scenes/map_battle_spell.h"
#include "battle_rules/scenes/map_scene_bord.h"
#include "battle_rules/scenes/map_unit_hate_system.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "battle_rules/tests/kit/map_battle_kit.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using Testing::MapBattleKit;

// Turns a position into a pair so that EXPECT_EQ compares coordinates, not the objects that hold
// them.
std::pair<float, float> XY(const CommonLang::Vector::Vector2& v) { return {v.x, v.y}; }

TEST(MapBattleSceneTest, StagesRunFormateWaitPlayIPEGuardAndOnlyFormateAndGuardAreAnnounced) {
  MapBattleKit kit;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 1), true, false);
  ASSERT_EQ(kit.scene->State(), StageState::Formate);
  EXPECT_EQ(kit.CountEvents<HalvoStageEvent>(), 1);
  // The first update leaves Formate, marks the units started and fills their hate systems. With
  // one unit a side, each knows one enemy.
  kit.scene->Update(33);
  EXPECT_EQ(kit.scene->State(), StageState::Wait);
  EXPECT_TRUE(kit.scene->IsCheckBounds());
  for (auto* u : kit.Units()) {
    EXPECT_TRUE(u->IsStart);
    ASSERT_NE(u->UnitHateSystem(), nullptr);
    EXPECT_EQ(u->HateSystem->AllEnemys()->Count(), 1);
  }
  // 198 ms to wait: the sixth 33 ms step reaches it exactly (>=).
  for (int32_t i = 1; i <= 5; ++i) {
    kit.scene->Update(33);
    // Five steps make only 165 ms, so the stage has to hold through all of them.
    ASSERT_EQ(kit.scene->State(), StageState::Wait) << "update " << i;
  }
  kit.scene->Update(33);
  EXPECT_EQ(kit.scene->WaitTimeMS(), 198);
  EXPECT_EQ(kit.scene->State(), StageState::PlayIPE);
  // Still the single event from Formate: entering Wait and PlayIPE added none.
  EXPECT_EQ(kit.CountEvents<HalvoStageEvent>(), 1);
  // Bounded at ten updates, so a stage that does not move on fails the next assertion instead of
  // hanging the test.
  for (int32_t i = 0; i < 10 && kit.scene->State() == StageState::PlayIPE; ++i) kit.scene->Update(33);
  ASSERT_EQ(kit.scene->State(), StageState::Guard);
  EXPECT_EQ(kit.CountEvents<HalvoStageEvent>(), 2);
  // The time spent in the earlier stages is not counted as battle time.
  EXPECT_EQ(kit.scene->BattleMS(), 0);
}

TEST(MapBattleSceneTest, TimingOutTwiceEndsTheBattleOnceAndKillsTheSummons) {
  MapBattleKit kit;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 2), true, false);
  auto units = kit.Units();
  ASSERT_EQ(units.size(), 3u);
  // Only the last visiting unit is marked, so units[1] shows that an ordinary unit on the same
  // side survives the time-out.
  units[2]->SyncProp->IsSummon = true;
  kit.scene->TimeOut();
  // The repeated call finds the battle already over and must not send a second event.
  kit.scene->TimeOut();
  EXPECT_EQ(kit.scene->State(), StageState::GameOver);
  EXPECT_EQ(kit.CountEvents<HalvoBattleOverEvent>(), 1);
  EXPECT_TRUE(units[2]->IsDead());
  EXPECT_FALSE(units[1]->IsDead());
  // The stage changes at once in TimeOut, while IsBattleOver is read after a report update.
  kit.scene->UpdateReport(33);
  EXPECT_TRUE(kit.scene->IsBattleOver);
}

TEST(MapBattleSceneTest, ASummonSurvivesTheTimeOutWhenTheSceneCountsItAsAUnit) {
  MapBattleKit kit;
  // Set before Init, so the scene is built with the property already in place. It reverses the
  // outcome for a marked summon.
  kit.prop->SummonIsValidUnit = true;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 1), true, false);
  auto units = kit.Units();
  units[1]->SyncProp->IsSummon = true;
  kit.scene->TimeOut();
  EXPECT_FALSE(units[1]->IsDead());
}

TEST(MapBattleSceneTest, AMapThatCannotBeLoadedFailsTheSetUpNamingTheFile) {
  // Set-up has a direct and a stepwise form, and both have to fail with the same message.
  for (const bool stepwise : {false, true}) {
    MapBattleKit kit;
    kit.maps.source->map = nullptr;
    // Set-up is held back here, since it would otherwise fail inside the kit, ahead of the log
    // capture and the try block.
    kit.Init(false);
    Testing::DebugLogCapture log;
    try {
      if (stepwise) {
        // Creating the routine is not enough: it has to be run through its steps for the set-up to
        // finish or fail.
        auto routine = kit.scene->OnInitSceneAsync(kit.lua);
        CommonLang::RunToEnd(routine);
      } else {
        kit.scene->OnInitScene(kit.lua);
      }
      // Reached only when set-up returned normally, which is the wrong outcome for a missing map.
      ADD_FAILURE() << "no error, stepwise " << stepwise;
    } catch (const CommonLang::InvalidOperationException& e) {
      EXPECT_EQ(std::string(e.what()), "加载地图grid.map出错!");
    }
    // The list holds one entry, so the file was asked for once and not tried again after the
    // failure.
    EXPECT_EQ(kit.maps.source->asked, std::vector<std::string>{"grid.map"});
    const auto texts = log.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "加载地图grid.map出错!"), texts.end()) << stepwise;
  }
}

TEST(MapBattleSceneTest, TheStepwiseSetUpLoadsTheMapAndLaysOutTheBorder) {
  MapBattleKit kit;
  kit.Init(false);
  auto routine = kit.scene->OnInitSceneAsync(kit.lua);
  CommonLang::RunToEnd(routine);
  ASSERT_EQ(kit.scene->MapData(), kit.maps.source->map);
  ASSERT_NE(kit.scene->MapBorder(), nullptr);
  // The general border accessor and the map scene's own one must lead to the same object.
  EXPECT_EQ(kit.scene->GetSceneBorder(), kit.scene->MapBorder());
  EXPECT_EQ(kit.scene->MapBorder()->colRB, 50);
  EXPECT_EQ(XY(*kit.scene->HomeStation()->GetStationPos(0)), XY(*kit.scene->ToPosition(20, 24)));
}

TEST(MapBattleSceneTest, AScriptWithoutItsFinishCheckFailsSetUp) {
  MapBattleKit kit;
  // Erased before set-up, because that is when the scene looks for the function. The error then
  // comes from OnInitScene, before a battle can start.
  kit.SceneFile().functions.erase("CheckBattleFinish_9101");
  kit.Init(false);
  EXPECT_THROW(kit.scene->OnInitScene(kit.lua), CommonLang::InvalidOperationException);
}

TEST(MapBattleSceneTest, TheFactoryMakesMapKindsInTheMapSceneAndTheScaleIsTheScenesOwn) {
  MapBattleKit kit;
  // Has to be set before Init, when the scene reads its scale from the data.
  kit.data->LogicCoordinateDimensionSize = 0.05f;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 1), true, false);
  auto* unit = kit.Units().at(0);
  EXPECT_NE(dynamic_cast<MapUnitHateSystem*>(unit->HateSystem.get()), nullptr);
  EXPECT_FLOAT_EQ(unit->Scale(), 0.05f);
  // A configured range of 100 becomes 5 in scene units at a scale of 0.05.
  EXPECT_FLOAT_EQ(unit->UnitHateSystem()->GuardRange(), 100.0f * 0.05f);
  // An immovable spell is placed at the launch radius too, at the launch
  // height.
  auto t = New<CommonAI::Zone::SpellTemplate>();
  t->ID = 501;
  t->MType = CommonAI::Zone::SpellTemplate::MotionType::Immovability;
  t->BodySize = 2;
  t->MSpeedSEC = 10;
  auto launch = New<CommonAI::Zone::LaunchSpell>();
  launch->SpellID = 501;
  launch->FromUnitBody = false;
  launch->LaunchSpellRadius = 10;
  launch->LaunchSpellHeight = 0.5f;
  // The spell is launched from (1, -2). Its radius of 10 scales by 0.05 to 0.5 and is added along
  // x, giving 1.5, while y stays -2. The body size of 2 scales to 0.1 in the same way. The launch
  // height of 0.5 is used as it is, so Z is 0.5.
  auto* spell = dynamic_cast<MapBattleSpell*>(kit.scene->AddSpell(t, launch, unit, unit, 0, nullptr, 1.0f, -2.0f, 0.0f, nullptr));
  ASSERT_NE(spell, nullptr);
  EXPECT_FLOAT_EQ(spell->BodyHeight(), 0.1f);
  EXPECT_FLOAT_EQ(spell->X(), 1.5f);
  EXPECT_FLOAT_EQ(spell->Y(), -2.0f);
  EXPECT_FLOAT_EQ(spell->Z(), 0.5f);
  // Another battle's scale leaves this one's alone.
  MapBattleKit other;
  other.Init();
  // Both scenes are alive here with different scales, so a scale shared between scenes would fail
  // one of these two checks.
  EXPECT_FLOAT_EQ(MapBattleScene::ScaleOf(*other.scene), 0.03f);
  EXPECT_FLOAT_EQ(unit->Scale(), 0.05f);
}

TEST(MapBattleSceneTest, APooledSceneComesBackWithANewMapSourceAndTheScaleOfItsNewData) {
  MapBattleKit kit;
  Ref<MapBattleScene> scene = MapBattleScene::Get(&kit.templates, &kit.recorder, kit.data, 3);
  EXPECT_FLOAT_EQ(scene->ScaleConfig(), 0.03f);
  // Returning the scene destroys its map source and clears its base info and map factory. Nothing
  // may use the scene through an old reference until Get has set it up again.
  MapBattleScene::Put(scene);
  EXPECT_EQ(kit.maps.source->destroyed, 1);
  EXPECT_EQ(scene->BaseInfo(), nullptr);
  EXPECT_EQ(scene->MapFactory(), nullptr);
  auto wider = New<CommonAI::Zone::ZoneEditor::SceneData>();
  wider->ID = MapBattleKit::kScene;
  wider->LogicCoordinateDimensionSize = 0.05f;
  wider->Properties = kit.prop;
  Ref<MapBattleScene> again = MapBattleScene::Get(&kit.templates, &kit.recorder, wider, 3);
  // The test still holds the first reference, so that address cannot belong to a newly made scene.
  // Equal pointers therefore prove reuse.
  EXPECT_EQ(again.get(), scene.get());
  EXPECT_FLOAT_EQ(MapBattleScene::ScaleOf(*again), 0.05f);
  EXPECT_NE(again->MapFactory(), nullptr);
  kit.scene = again;  // the kit's script lays out this scene; the kit disposes it
  // The reused scene has to go through set-up again, since the map and border are loaded here and
  // not in Get.
  again->OnInitScene(kit.lua);
  EXPECT_NE(again->MapData(), nullptr);
  EXPECT_NE(again->MapBorder(), nullptr);
}

TEST(MapBattleSceneTest, ACharmedUnitHitsOnlyItsOwnSideAsEnemies) {
  MapBattleKit kit;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 2), kit.Side(1, 1), true, false);
  kit.scene->UpdateReport(33);  // started, with every unit known to every hate system
  // Two home units and one visitor: units[0] is the one acting, units[1] its ally and units[2] its
  // enemy.
  auto units = kit.Units();
  auto& me = *units[0];
  using CT = CommonAI::Zone::SkillTemplate::CastTarget;
  const auto hits = [&](MapBattleUnit& target, CT expect) {
    return kit.scene->IsAttackable(me, &target, expect, CommonAI::Zone::Helper::AttackReason::Attack, nullptr);
  };
  EXPECT_TRUE(hits(*units[2], CT::Enemy));
  EXPECT_FALSE(hits(*units[1], CT::Enemy));
  // A missing target is answered with false and does not raise an error.
  EXPECT_FALSE(kit.scene->IsAttackable(me, nullptr, CT::Enemy, CommonAI::Zone::Helper::AttackReason::Attack, nullptr));
  // From here the sides swap for enemy-seeking skills: the ally can be hit and the real enemy
  // cannot. The unit does not become its own enemy, and skills aimed at itself still work.
  me.UnitVirtual()->IsCharm = true;
  EXPECT_TRUE(hits(*units[1], CT::Enemy));
  EXPECT_FALSE(hits(*units[2], CT::Enemy));
  EXPECT_FALSE(hits(me, CT::Enemy));
  EXPECT_TRUE(hits(me, CT::Self));
}

TEST(MapBattleSceneTest, ConfigValuesScaleBothWays) {
  MapBattleKit kit;
  kit.Init();
  // The default scale is 0.03, so 100 becomes 3, and dividing by the same scale brings 3 back to
  // 100.
  EXPECT_FLOAT_EQ(kit.scene->ViewCoordinateValue(100), 3.0f);
  EXPECT_FLOAT_EQ(kit.scene->ToConfigValue(3.0f), 100.0f);
}

TEST(MapBattleSceneTest, TheBattleMapNeverBlocks) {
  MapBattleKit kit;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 0), true, false);
  auto* unit = kit.Units().at(0);
  float x = 1.0f;
  float y = 2.0f;
  // x and y go in as the start and come back as the end. The whole step is taken, 1 + 100 and 2 -
  // 50, although it may lead far outside the border; CheckBorder is what holds units in.
  EXPECT_EQ(kit.scene->TryMoveToMapBorder(*unit, x, y, 100.0f, -50.0f),
            CommonAI::Zone::Helper::AstarManhattan::TryMoveToMapBorderResult::ARRIVE);
  EXPECT_FLOAT_EQ(x, 101.0f);
  EXPECT_FLOAT_EQ(y, -48.0f);
  EXPECT_FALSE(kit.scene->RaycastMap(unit, -100, -100, 100, 100));
  EXPECT_FALSE(unit->LineCollidesMap(-3, -1, 3, -8));
}

TEST(MapBattleSceneTest, CellsOnALine) {
  MapBattleKit kit;
  kit.Init();
  const auto& map = *kit.scene->MapData();
  const auto at = [&](int32_t col, int32_t row) { return map.ToMapPosStruct(map.ToMapGridIndex(col, row)); };
  struct Case {
    int32_t sc, sr, ec, er;
    std::vector<int32_t> cells;
  };
  // A cell's index is its row times 20 plus its column, so (3, 4) is 83. Both ends are included.
  // From (2, 2) to (0, 5) the line takes one cell per row: 42, 61, 81 and 100.
  for (const Case& c : std::vector<Case>{
           {3, 4, 3, 4, {83}},
           {1, 1, 4, 1, {21, 22, 23, 24}},
           {2, 2, 0, 5, {42, 61, 81, 100}},
       }) {
    CommonLang::List<int32_t> cells;
    const auto s = at(c.sc, c.sr);
    const auto e = at(c.ec, c.er);
    kit.scene->GetCellsOnLine(s.x, s.y, e.x, e.y, cells);
    EXPECT_EQ(std::vector<int32_t>(cells.begin(), cells.end()), c.cells) << c.sc << "," << c.sr;
  }
  CommonLang::List<int32_t> cells;
  // An end point far off the map raises an error before any cell is added, so the caller's list
  // stays empty.
  EXPECT_THROW(kit.scene->GetCellsOnLine(0, 0, 1e9f, -1e9f, cells), CommonLang::ArgumentOutOfRangeException);
  EXPECT_EQ(cells.Count(), 0);
}

TEST(MapBattleSceneTest, ScriptsFindARouteThroughTheScene) {
  MapBattleKit kit;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 0), true, false);
  const CommonLang::MemberMeta* find = nullptr;
  // Looks the method up by name, as a script would. Renaming it, or leaving it out of the type's
  // methods, fails the check below even if direct C++ calls still compile.
  for (const CommonLang::MemberMeta* m : MapBattleScene::StaticType().Methods())
    if (m->Name() == "FindRouteSync") find = m;
  ASSERT_NE(find, nullptr);
  const auto& map = *kit.scene->MapData();
  const auto start = map.ToMapPosStruct(map.ToMapGridIndex(2, 2));
  const auto final = map.ToMapPosStruct(map.ToMapGridIndex(6, 5));
  using CommonLang::Vector::Vector2;
  auto* unit = kit.Units().at(0);
  // Arguments travel as dynamic object references, so the unit is first cast to the base Object
  // and the two positions are made as counted objects.
  const std::vector<CommonLang::Dyn> args = {CommonLang::Dyn(CommonLang::RefOf(static_cast<CommonLang::Object*>(unit))),
                                             CommonLang::Dyn(CommonLang::New<Vector2>(start.x, start.y)),
                                             CommonLang::Dyn(CommonLang::New<Vector2>(final.x, final.y))};
  const CommonLang::Dyn found = find->Invoke(kit.scene.get(), args);
  const auto result = std::dynamic_pointer_cast<HalvoMapBattle::FindRouteResult>(found.ObjectRef());
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->findSuccess);
  ASSERT_NE(result->route, nullptr);
  ASSERT_GT(result->route->Count(), 0);
  // Scripts read the route as positions, first to last.
  const CommonLang::MemberMeta* points = nullptr;
  // The route is reached through a second lookup by name, since scripts read it as the property
  // wayPoints.
  for (const CommonLang::MemberMeta* m : HalvoMapBattle::FindRouteResult::StaticType().Properties())
    if (m->Name() == "wayPoints") points = m;
  ASSERT_NE(points, nullptr);
  const auto list = std::dynamic_pointer_cast<CommonLang::List<CommonLang::Ref<Vector2>>>(
      points->GetValue(result.get()).ObjectRef());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), result->route->Count());
  // Compared with the route's own last point, not with the requested goal, so the test does not
  // depend on where the search ends within the final cell.
  const auto& last = (*result->route)[result->route->Count() - 1];
  EXPECT_FLOAT_EQ((*list)[list->Count() - 1]->x, last.x);
  EXPECT_FLOAT_EQ((*list)[list->Count() - 1]->y, last.y);
}

TEST(MapBattleSceneTest, ScenePositionsForSkills) {
  MapBattleKit kit;
  kit.Init();
  kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 1), true, false);
  auto units = kit.Units();
  auto& home = *units[0];
  auto& visit = *units[1];
  using ST = ScenePosType;
  // Builds selection settings aimed at enemies. The index of 2 is the formation slot that the
  // tests below compare against.
  const auto select = [](TargetType type, ST pos, int32_t index = 2) {
    auto p = Testing::HateKit::Select(CommonAI::Zone::SkillTemplate::CastTarget::Enemy, type);
    p->ScenePosType = pos;
    p->ScenePosSelectFormateIndex = index;
    return p;
  };
  const auto homeSlot2 = kit.scene->HomeStation()->GetStationPos(2);
  const auto visitSlot2 = kit.scene->VisitStation()->GetStationPos(2);
  const auto pos = [&](MapBattleUnit& u, ST type) {
    return XY(*kit.scene->GetScenePosBySelectProp(u, *select(TargetType::ScenePos, type)));
  };
  // "Our" and "enemy" are taken from the asking unit's side, so the home unit's enemy slot is the
  // visiting station's slot 2.
  EXPECT_EQ(pos(home, ST::OurFormateIndex), XY(*homeSlot2));
  EXPECT_EQ(pos(visit, ST::OurFormateIndex), XY(*visitSlot2));
  EXPECT_EQ(pos(home, ST::EnemyFormateIndex), XY(*visitSlot2));
  EXPECT_EQ(pos(home, ST::Center), XY(*kit.scene->MapData()->centerPos));
  // A formation centre has no single-position answer and gives null here; GetMoreScenePos is the
  // call that handles it.
  EXPECT_EQ(kit.scene->GetScenePosBySelectProp(home, *select(TargetType::ScenePos, ST::OurFormateCenter)), nullptr);

  // Three references to one position for a formation centre, the home
  // station's whatever the side.
  auto centres = kit.scene->GetMoreScenePos(visit, *select(TargetType::ScenePos, ST::OurFormateCenter), 3,
                                            CommonAI::Zone::ModeSelectTargetEnum::ModeSkill);
  ASSERT_NE(centres, nullptr);
  ASSERT_EQ(centres->Count(), 3);
  EXPECT_EQ((*centres)[0].get(), (*centres)[2].get());
  // The entries are the station's own centre object, not copies, so changing one would move the
  // centre for the station and for all three entries.
  EXPECT_EQ((*centres)[0].get(), kit.scene->HomeStation()->formationCenter.get());
  // The map centre is the opposite case: it has a single-position answer, but asking for several
  // gives null.
  EXPECT_EQ(kit.scene->GetMoreScenePos(home, *select(TargetType::ScenePos, ST::Center), 3,
                                       CommonAI::Zone::ModeSelectTargetEnum::ModeSkill),
            nullptr);
  // Asking for zero positions gives null, not an empty list, so callers have to test the result
  // before reading its count.
  EXPECT_EQ(kit.scene->GetMoreScenePos(home, *select(TargetType::ScenePos, ST::OurFormateIndex), 0,
                                       CommonAI::Zone::ModeSelectTargetEnum::ModeSkill),
            nullptr);
}

}  // namespace
}  // namespace HalvoCommon
