// The tutorial's home ports over the home: a local controller as the guide
// home, driven through the port, and the home data with its local hooks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "home/home_map_block_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_guide_ports.h"
#include "home/player_home_map.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/recording_home_view.h"
#include "home/tests/bld_fake_home_config.h"
#include "map_data/load_map_file.h"
#include "map_data/map_resource.h"
#include "protocol/gamepb/home_state.pb.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace {

// Much of what these tests touch is static: the config, the resource and map caches, the guide
// ports and the object loader. SetUp therefore clears what an earlier test left, and TearDown
// undoes what this one installed.
class GdpGuidePortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeHomeConfig::Install();
    HomeMapBlockComp::ResetStaticsForTests();
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(std::string(TOLVANE_TESTDATA) + "/home/res");
    InstallPlayerHomeGuidePorts();
    // Whatever controller asks, the loader hands out the one recording view, so the test can read
    // the calls made on it. The lambda holds the fixture's this pointer, so TearDown has to empty
    // the static hook before the fixture goes.
    PlayerHomeMap::ObjectLoader = [this](PlayerHomeMap&) { return view; };
  }
  void TearDown() override {
    ResetPlayerHomeGuidePorts();
    PlayerHomeMap::ObjectLoader = {};
    DataMain::playerHomeData = nullptr;
    HomeMapBlockComp::ResetStaticsForTests();
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
  }
  // The condition is tested before each step, so one that already holds costs no frame. After 300
  // steps a last test catches what the final step brought, and a false return ends the wait.
  bool StepUntil(const std::function<bool()>& done) {
    for (int32_t frame = 0; frame < 300; ++frame) {
      if (done()) return true;
      world.Step(1);
    }
    return done();
  }

  HomeTesting::HomeTestWorld world;
  std::shared_ptr<HomeTesting::RecordingHomeView> view = std::make_shared<HomeTesting::RecordingHomeView>();
};

TEST_F(GdpGuidePortsTest, TheGuideHomeIsALocalControllerShownAndResetThroughThePort) {
  const std::shared_ptr<IGuideHomeMap> guide = GuideMapPort::Get()->NewLocalHomeMap();
  // The port returns only the interface; the cast reaches the controller behind it, whose model
  // the test reads.
  auto* home = dynamic_cast<PlayerHomeGuideMap*>(guide.get());
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->Map()->IsLocal());
  EXPECT_FALSE(guide->HasMapObject());

  int32_t loaded = 0;
  guide->LocalShow(7, [&] { ++loaded; });
  ASSERT_TRUE(StepUntil([&] { return loaded == 1; }));
  EXPECT_TRUE(guide->HasMapObject());
  EXPECT_EQ(home->Map()->CenterPos(), 7);
  EXPECT_EQ(view->Lines("HomeObjShow").size(), 1u);

  // The tutorial's steps reach the model; hiding sends the view behind.
  guide->PreUpdate(1000);
  guide->Update(1000);
  guide->LateUpdate(1000);
  EXPECT_EQ(home->Map()->GetPlayerHome()->CurrentTimeMS(), 1000);
  // Dropping the earlier lines lets the exact comparison below cover the hide calls alone, in
  // their order.
  view->lines.clear();
  guide->HideToBackgroundAndReset();
  EXPECT_EQ(view->lines, (std::vector<std::string>{"Hide", "CancelBuilding 0", "CancelSelectBuilding 0",
                                                   "ToBackGround", "Dispose"}));
}

TEST_F(GdpGuidePortsTest, TheHomeDataPortSetsTheLocalHooksAndTheRecords) {
  const auto port = GuideHomeDataPort::Get();
  EXPECT_FALSE(port->HasHomeData());
  port->SetLocalHooks({});  // no store: nothing to set
  DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
  PlayerHomeData& store = *DataMain::playerHomeData;
  EXPECT_TRUE(port->HasHomeData());

  // A hook already on the store, returning null: the non-null list further down shows that the
  // port's hook took its place.
  store.OnLocalBuildingSpeedUp = [](int64_t, int32_t, int32_t, bool) { return nullptr; };
  GuideHomeLocalHooks hooks;
  hooks.OnLocalGetProductTime = [] { return 45; };
  hooks.OnLocalBuildingSpeedUp = [](int64_t uid, int32_t, int32_t, bool) {
    auto a = std::make_shared<gamepb::HomeBuildingRewardInfo>();
    a->set_buildid(uid);
    // The null sits in the middle, so the third entry here becomes index 1 of the two that reach
    // the store.
    GuideHomeLocalHooks::RewardInfoList list{a, nullptr, a};
    return list;
  };
  port->SetLocalHooks(hooks);
  ASSERT_TRUE(store.OnLocalGetProductTime);
  EXPECT_EQ(store.OnLocalGetProductTime(), 45);
  // A hook left empty in the struct stays empty on the store.
  EXPECT_FALSE(store.OnLocalCollectReward);
  ASSERT_TRUE(store.OnLocalBuildingSpeedUp);
  const auto list = store.OnLocalBuildingSpeedUp(31, 0, 1, false);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);  // the tutorial's empty entry is dropped
  EXPECT_EQ((*list)[1].buildid(), 31);
  // The hooks are set as a whole: an empty struct clears the ones set before.
  port->SetLocalHooks({});
  EXPECT_FALSE(store.OnLocalBuildingSpeedUp);

  port->SetHomelandLv(4);
  EXPECT_EQ(store.HomelandLevel(), 4);
  auto building = std::make_shared<gamepb::HomeBuilding>();
  building->set_id(51);
  building->set_cfgid(102);
  building->set_pos(9);
  int32_t appended = 0;
  port->LocalAppendBuilding(building, [&] { ++appended; }, false);
  ASSERT_NE(store.GetBuildingInfo(51), nullptr);
  EXPECT_EQ(store.GetBuildingInfo(51)->MapGridIndex, 9);
  port->LocalRemoveBuilding(51);
  EXPECT_EQ(store.GetBuildingInfo(51), nullptr);
  // The reference store points into the object dropped here and must not be used after this line.
  port->DropHomeData();
  EXPECT_EQ(DataMain::playerHomeData, nullptr);
}

}  // namespace
