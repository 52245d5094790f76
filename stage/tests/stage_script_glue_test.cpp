// The stage script glue: the entries finish without the game's scripts,
// a hook the scripts set stays theirs, and the area rule reads the venture
// state.

#include <gtest/gtest.h>

#include <memory>

#include "account/data_main.h"
#include "map_data/map_basic_data.h"
#include "protocol/gamepb/venture_records.pb.h"
#include "stage/data/player_personal_stage_data.h"
#include "stage/scene_stage_map.h"
#include "stage/stage_map_object.h"
#include "stage/stage_script_glue.h"
#include "stage/tests/stage_model_world.h"

namespace {

using StageModelTesting::StageModelWorld;

// Applies the script glue to a model, and in one test to its view, and checks that empty hooks get
// working functions while hooks set earlier are kept. Hooks and venture data are put in place
// first, then the glue is applied, and then the entries or the hooks are driven. The area rule
// reads the personal stage data through a static pointer, so each test decides whether there is
// any. The world clears that pointer, and the teardown resets the class's remaining test state.
class StageGlueTest : public ::testing::Test {
 protected:
  void TearDown() override { PlayerPersonalStageData::ResetForTests(); }
  StageModelWorld world;
};

TEST_F(StageGlueTest, BothEntriesFinishThroughTheGlue) {
  auto map = world.MakeModel();
  ASSERT_NE(map, nullptr);
  GlueSceneStageMap(*map);
  int32_t finished = 0;
  map->StartEnterLocalMap([&finished] { ++finished; }, {});
  // The entry finishes over frames, so the counter is read only after a few. A value of 1 also
  // rules out a second call.
  world.Step(4);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(map->EnterSuccess);

  // Answers at once with a locally made user. The user is stored before done is called, so the
  // data is complete when the entry goes on.
  SceneStageMap::RequestVentureInfo = [](PlayerPersonalStageData& data, std::function<void()> done) {
    data.SetLocalVentureUser(PlayerPersonalStageData::CreateLocalVentureUser());
    done();
  };
  map->StartEnterServerMap([&finished] { ++finished; }, {});
  world.Step(4);
  // Both entries share the counter, so 2 means one completion each.
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(map->IsEnterServerMap);
  // The foreground hooks are filled, so the map module's calls go through.
  EXPECT_NO_THROW(map->ToForeGround());
  EXPECT_NO_THROW(map->ToBackGround());
  EXPECT_NO_THROW(map->ConfigLoadSuccess());
}

TEST_F(StageGlueTest, EnteringExploresTheAreasTheVentureStateOpens) {
  auto map = world.MakeModel();
  ASSERT_NE(map, nullptr);
  auto data = std::make_shared<PlayerPersonalStageData>(map.get());
  DataMain::PlayerPersonalStageData = data;
  data->SetLocalVentureUser(PlayerPersonalStageData::CreateLocalVentureUser());
  // Only area 1 is passed, and this must be set before entering, because the entry is what turns
  // the venture state into explored cells.
  data->SetLocalPassedArea({1});
  GlueSceneStageMap(*map);
  map->StartEnterLocalMap([] {}, {});
  world.Step(2);
  const MapBasicData& basic = *map->BasicData();
  const auto* zone1 = basic.allAreaGrids.Find(1);
  const auto* zone2 = basic.allAreaGrids.Find(2);
  ASSERT_TRUE(zone1 != nullptr && zone2 != nullptr);
  for (int32_t cell : *zone1) ASSERT_TRUE(map->IsExplore(cell)) << cell;
  for (int32_t cell : *zone2) ASSERT_FALSE(map->IsExplore(cell)) << cell;
}

TEST_F(StageGlueTest, AHookTheScriptsSetStaysTheirs) {
  auto map = world.MakeModel();
  ASSERT_NE(map, nullptr);
  int32_t steps = 0;
  // Answers false on its first two calls and true from the third on, so its answers depend on its
  // own counter.
  map->EnterServerMapStepHandler = [&steps] { return ++steps > 2; };
  map->ChapterAreaIsOpendHandler = [](int32_t) { return true; };
  StageMapObject* view = world.AddView(*map);
  int32_t entered = 0;
  view->HandlerEnterGameSuccess = [&entered] { ++entered; };
  GlueSceneStageMap(*map);
  GlueStageMapObject(*view);
  // The first call raises steps to 1, and 1 > 2 is false.
  EXPECT_FALSE(map->EnterServerMapStepHandler());
  // Without stage data the glue's own rule calls every area closed, so a true answer can only come
  // from the hook set above.
  EXPECT_TRUE(map->ChapterAreaIsOpendHandler(99));
  view->EnterGameSuccess();
  EXPECT_EQ(entered, 1);
  // This hook was left empty, so it must have been filled by the glue.
  ASSERT_TRUE(static_cast<bool>(view->HandlerStageMapUpdateAways));
  EXPECT_NO_THROW(view->UpdateAways(0.03f));
}

TEST_F(StageGlueTest, AnAreaIsOpenWhenTheVentureStateNamesIt) {
  EXPECT_FALSE(StageGlueIsOpenedArea(1)) << "no stage data";
  auto data = std::make_shared<PlayerPersonalStageData>(nullptr);
  DataMain::PlayerPersonalStageData = data;
  EXPECT_FALSE(StageGlueIsOpenedArea(1)) << "no venture state";
  auto user = std::make_shared<gamepb::VentureUser>();
  // Area 3 is the current one and areas 1 and 2 are passed. Either is enough to open an area, so
  // 1, 2 and 3 are open while 4 and 0 are not.
  user->mutable_area()->set_id(3);
  user->add_passedareas()->set_id(1);
  user->add_passedareas()->set_id(2);
  data->SetLocalVentureUser(user);
  struct Case {
    int32_t area;
    bool open;
  };
  for (const Case c : {Case{1, true}, {2, true}, {3, true}, {4, false}, {0, false}})
    EXPECT_EQ(StageGlueIsOpenedArea(c.area), c.open) << c.area;
  auto map = world.MakeModel();
  ASSERT_NE(map, nullptr);
  GlueSceneStageMap(*map);
  // The same rule, now reached through the hook that the glue put on the model.
  EXPECT_TRUE(map->IsOpenedStageArea(2));
  EXPECT_FALSE(map->IsOpenedStageArea(4));
}

}  // namespace
