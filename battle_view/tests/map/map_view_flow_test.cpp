// A whole battle on a battle map drawn by the real map view: the view
// loads the map its scene names, shows it, centres the camera and is
// stepped to the end; a missing map ends the load without one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_view/battle_map_components.h"
#include "battle_view/battle_map_scene_object.h"
#include "battle_view/map_battle_object.h"
#include "battle_view/map_render_unit.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/tests/flow/support/battle_flow_fixture.h"
#include "battle_view/tests/view/view_types.h"
#include "battle_view/view_host_components.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace BattleFlowTesting {
namespace {

// Runs full battles with the real map view attached and inspects the view after the finish
// callback. SetUp registers the component types and installs the view factories, then creates the
// camera that the view centres. FightOn must come before StartTwoWaves, because it serves the map
// file and writes the map name into the scenes that the battle starts from. RunUntil then steps
// everything until the battle reports its end. The two tests differ only in whether the named map
// exists, and both expect the battle to finish.
class MapViewFlowTest : public BattleFlowFixture {
 protected:
  void SetUp() override {
    BattleFlowFixture::SetUp();
    ResourceManager::TEST_Reset();
    LoadMapFile::ClearForTests();
    auto& registry = runtime.Registry();
    RegisterViewTestTypes(registry);
    RegisterBattleMapComponents(registry);
    InstallBattleViews();
    camera = runtime.CreateObject("BattleCamera")->AddComponent<Platform::Engine::Camera>();
    // The view finds its camera through this static, which TearDown clears because the camera
    // belongs to this test's runtime.
    BattleMain::BattleCameraComp = camera;
  }
  void TearDown() override {
    BattleFlowFixture::TearDown();
    BattleMain::BattleCameraComp = nullptr;
    BattleMain::MakeFeatureBgAnimation = nullptr;
    NormalBattleObject::ResetForTests();
    MapBattleObject::ResetForTests();
    LoadMapFile::ClearForTests();
    // Resets the resource manager while the temporary folder still exists; the folder is a member
    // and goes with the fixture after TearDown.
    ResourceManager::TEST_Reset();
  }

  // Both scenes name `mapFile`; the 10 x 8 map fixture is served as
  // "GameMap/Field".
  void FightOn(const std::string& mapFile) {
    namespace fs = std::filesystem;
    fs::create_directories(folder.Path() / "GameMap");
    // The file is called Field whatever name is asked for, so any other mapFile leads to a missing
    // map.
    fs::copy_file(fs::path(TOLVANE_TESTDATA) / "map" / "grid10x8_plain.bytes", folder.Path() / "GameMap" / "Field.bytes",
                  fs::copy_options::overwrite_existing);
    ResourceManager::SetLocalFolder(folder.Path());
    // All scenes get the name, so both waves use the same map. Their properties must be
    // HalvoSceneProp objects, since the result of the cast is used directly.
    for (const auto& [id, scene] : scenes)
      std::dynamic_pointer_cast<HalvoCommon::HalvoSceneProp>(scene->Properties)->MapFileName = mapFile;
  }

  MapBattleObject* TheView() {
    const auto views = runtime.FindObjectsOfType<MapBattleObject>();
    // Null until the battle has created its view, so callers that poll during the run have to
    // check it.
    return views.empty() ? nullptr : views.front().Get();
  }

  CommonLang::testing::TempDir folder;
  Platform::Engine::Handle<Platform::Engine::Camera> camera;
};

TEST_F(MapViewFlowTest, TheViewLoadsTheMapCentresTheCameraAndIsStepped) {
  FightOn("Field");
  Finish finish;
  StartTwoWaves(51, finish);
  size_t mostUnits = 0;
  // The peak is sampled at each check, because the number of units left at the end may be lower
  // than it was during the fight.
  ASSERT_TRUE(RunUntil([&] {
    if (MapBattleObject* view = TheView()) mostUnits = std::max(mostUnits, view->listUnit.size());
    return finish.calls == 1;
  }));
  MapBattleObject* view = TheView();
  ASSERT_NE(view, nullptr);
  // Two waves are fought, yet a single view serves them both.
  EXPECT_EQ(runtime.FindObjectsOfType<MapBattleObject>().size(), 1u);
  EXPECT_TRUE(view->IsReady);
  ASSERT_NE(view->BasicData(), nullptr);
  EXPECT_EQ(view->BasicData()->MaxCols(), 10);
  EXPECT_EQ(view->BasicData()->MaxRows(), 8);
  // The map scene got the map, then the camera was centred on its cell
  // (5, 4), then the tiles were shown.
  BattleMapSceneObject& scene = *view->sceneObject;
  EXPECT_EQ(scene.BasicData().get(), view->BasicData());
  EXPECT_EQ(scene.BattleObject(), view);
  EXPECT_TRUE(scene.Success);
  EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 1.6f);
  // Cell (5, 4) of the 10 x 8 map: x = 1.75 x (5 - 4) and y = -0.875 x (5 + 4) = -7.875. The
  // camera must stand at the same point.
  EXPECT_FLOAT_EQ(scene.CenterX, 1.75f);
  EXPECT_FLOAT_EQ(scene.CenterY, -7.875f);
  const auto at = camera->GetTransform().GetLocalPosition();
  EXPECT_FLOAT_EQ(at.x, 1.75f);
  EXPECT_FLOAT_EQ(at.y, -7.875f);
  EXPECT_FLOAT_EQ(at.z, 0);
  EXPECT_GE(mostUnits, 2u) << "the home line's two units were drawn";
}

TEST_F(MapViewFlowTest, AMissingMapIsLoggedAndTheBattleRunsToItsEndWithoutTiles) {
  FightOn("NoSuchMap");
  // Capturing starts before the battle, so that the error written during loading is caught.
  Platform::Engine::LogCapture log;
  Finish finish;
  StartTwoWaves(52, finish);
  ASSERT_TRUE(RunUntil([&] { return finish.calls == 1; })) << "the battle is not held up by its view";
  MapBattleObject* view = TheView();
  ASSERT_NE(view, nullptr);
  // Ready means that loading has ended, not that a map is there; code that uses BasicData after
  // this point must still allow for null.
  EXPECT_TRUE(view->IsReady);
  EXPECT_EQ(view->BasicData(), nullptr);
  // Without a map the depth falls back to 0 for a point; on the 10 x 8 map it would be the depth
  // of the cell below it.
  EXPECT_FLOAT_EQ(view->GetZ(3, -4), 0);
  EXPECT_FALSE(view->sceneObject->Success);
  EXPECT_EQ(view->sceneObject->BasicData(), nullptr);
  const auto lines = log.Lines();
  // The line has to begin with the error level and name the map; lines around it are ignored.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("Error") == 0 && line.find("MapBattleObject no battle map: NoSuchMap") != std::string::npos;
  })) << testing::PrintToString(lines);
}

}  // namespace
}  // namespace BattleFlowTesting
