// Scripted touch sequences on a server home, compared line by line with
// their golden event logs (testdata/home/touch_golden/hts_*.log). The controller is
// driven as the map's touch core drives it; the engine steps frames of
// 1/32 s, and every home request waits for its reply from the loopback
// game server before the next frame, so the logs are frame-exact.
//
// TOLVANE_UPDATE_GOLDEN=1 writes the logs instead (review the diff).

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "account/data_main.h"
#include "game_utils/fun.h"
#include "home/building_location_comp.h"
#include "home/home_building_info.h"
#include "home/player_home_data.h"
#include "home/testing/home_event_log.h"
#include "home/testing/home_loopback_script.h"
#include "home/tests/hmo_fixture.h"
#include "home/view/home_fish_ground_building_effect.h"
#include "home/view/home_map_choice_building_info.h"
#include "net/net_helper.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/particle_system.h"
#include "tolvane_paths.h"
#include "ui/manager/ui_manager.h"

namespace {

constexpr int32_t kHtsGold = 101;  // 2 x 2, a function, open type 0

std::string HtsGoldenPath(const std::string& name) {
  return std::string(TOLVANE_TESTDATA) + "/home/touch_golden/hts_" + name + ".log";
}

class HtsTest : public HmoTesting::HmoRoomyTest {
 protected:
  void SetUp() override {
    UIManager::TEST_Reset();
    HmoRoomyTest::SetUp();
    savedData = DataMain::playerHomeData;
    DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
    script.Basic();
    ServerMain::RegisterType(world.engine.Registry());
    gameRoot = world.engine.CreateObject("GameRoot");
    ServerMain* server = gameRoot->AddComponent<ServerMain>().Get();
    ASSERT_NE(server, nullptr);
    // Answered on the connection's reader thread.
    auto answered = std::make_shared<std::atomic<int>>(-1);
    server->NewGameClient("127.0.0.1", loopback.Port(),
                          [answered](bool ok, int code) { *answered = ok ? code : -1000; });
    for (int i = 0; i < 5000 && *answered == -1; ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(*answered, 2);
    ASSERT_TRUE(loopback.WaitConnections(1));
    // Occupied cells refuse a drop; this home has no area layers.
    HomeConstructionComp* construction = HomeConstructionComp::Of(*map->GetPlayerHome());
    construction->RegistBuildingDragConstructionCheckGridHandler(
        [construction](int32_t col, int32_t row) { return construction->HasBuilding(col, row); });
    UseMapCamera(1.2f);
    world.Step(4);  // past the first click interval
  }
  void TearDown() override {
    log.reset();
    if (gameRoot) world.engine.DestroyImmediate(gameRoot.Get());
    DataMain::playerHomeData = savedData;
    ServerMain::ClientBlock = false;
    NetHelper::ResetForTests();
    HmoRoomyTest::TearDown();
    UIManager::TEST_Reset();
  }

  // A built gold mine with its record in the store.
  void Gold(int64_t uid, int32_t col, int32_t row) {
    Filed(uid, kHtsGold, col, row);
    auto info = std::make_shared<HomeBuildingInfo>();
    info->Uid = uid;
    info->UpgradeCid = kHtsGold;
    info->MapGridIndex = Data().ToIndex(col, row);
    DataMain::playerHomeData->AppendBuilding(info);
  }
  const MapBasicData& Data() const { return *map->GetPlayerHome()->GetMapBasicData(); }

  void StartLog() { log = std::make_unique<HomeTesting::HomeEventLog>(world.engine, *map, *view); }

  // One frame: the step, the replies of the calls it made, the look.
  void Frame() {
    ASSERT_TRUE(log->AwaitReplies());
    world.Step();
    log->Poll();
  }

  // Plays `steps` (";"-separated):
  //   down C R / move C R / up C R   one finger at the middle of cell C,R
  //   wait N                         N frames
  //   pinch S                        a pinch to camera size S
  //   finish / confirm / cancel      the script layer's long-press end,
  //                                  the edit panel's buttons
  //   place CID C R                  a new building being placed at C,R
  //   refuse-moves                   the server refuses moves from now on
  //   block drag-building|scale|off  guide blocks
  //   focus-details UID              the function-details close-up
  void Play(const std::string& steps) {
    std::stringstream all(steps);
    std::string step;
    while (std::getline(all, step, ';')) {
      std::stringstream in(step);
      std::string op;
      in >> op;
      int32_t a = 0, b = 0, c = 0;
      if (op == "down" || op == "move" || op == "up") {
        in >> a >> b;
        const float x = Data().PosX(a, b), y = Data().PosY(a, b);
        if (op == "down") map->OnTouch(a, b, x, y);
        if (op == "up") map->OnTouchEnd(a, b, 0);
        // As the touch core: the move goes on to the camera or, with the
        // break flag set, to the building.
        if (op == "move" && map->DragTouch(x, y, 1) && view->BreakFingerTouch()) map->OnDrag(x, y);
      } else if (op == "wait") {
        in >> a;
        for (int32_t i = 0; i < a; ++i) Frame();
      } else if (op == "pinch") {
        float size = 0;
        in >> size;
        if (map->ScaleTouch(size)) {
          camera->SetOrthographicSize(size);
          view->MapBasicLayer()->CameraScale(size);
        }
      } else if (op == "finish") {
        map->BuildingLongPressFinish();
      } else if (op == "confirm") {
        map->ConfirmDrag(false);
      } else if (op == "cancel") {
        map->CancelDrag(false);
      } else if (op == "place") {
        in >> a >> b >> c;
        view->OnShowConstructionBuildingObj(
            HomeBuildingDE::CreateNotExistBuilding(*map->GetPlayerHome(), a, b, c, false), false);
        log->Note("placing " + std::to_string(a));
      } else if (op == "refuse-moves") {
        ASSERT_TRUE(script.ReplyError("gamepb.HomeBuildingMoveReq", gamepb::ResourceNotEnough));
        log->Note("server refuses moves");
      } else if (op == "block") {
        std::string which;
        in >> which;
        map->ResetGuideBlock();
        if (which == "drag-building") map->GuideBlockDragBuilding = true;
        if (which == "scale") map->GuideBlockScale = true;
        log->Note("guide block " + which);
      } else if (op == "focus-details") {
        in >> a;
        view->CameraMoveToFuncDetails(a);
      } else {
        FAIL() << "unknown step \"" << step << "\"";
      }
    }
  }

  void ExpectGolden(const std::string& name) {
    const std::string actual = log->Text();
    const std::string path = HtsGoldenPath(name);
    if (std::getenv("TOLVANE_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << actual;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing: run with TOLVANE_UPDATE_GOLDEN=1 and review it";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(actual, golden.str()) << path;
  }

  NetTesting::LoopbackGameServer loopback;
  HomeTesting::HomeLoopbackScript script{loopback};
  std::unique_ptr<HomeTesting::HomeEventLog> log;
  Platform::Engine::Handle<Platform::Engine::SceneObject> gameRoot;

 private:
  std::shared_ptr<PlayerHomeData> savedData;
};

// A touch sequence over gold mines (uid, col, row), and its golden log.
struct HtsSequence {
  const char* golden;
  std::vector<std::array<int32_t, 3>> golds;
  const char* steps;
};

const HtsSequence kHtsSequences[] = {
    // Taps choose, the chosen one tapped again stays chosen, another
    // takes the choice, empty ground releases it; a long press picks a
    // building up and releasing cancels the pick; a move before the half
    // second stops the timer and pans.
    {"taps_and_long_presses",
     {{31, 1, 1}, {32, 6, 6}},
     "down 1 1; up 1 1; wait 2; down 1 1; up 1 1; wait 2; down 6 6; up 6 6; wait 2;"
     "down 4 4; up 4 4; wait 2;"
     "down 6 6; wait 18; up 6 6; wait 2;"
     "down 6 6; wait 8; move 5 5; move 4 4; wait 18; up 4 4; wait 2"},
    // Edit mode from a long press: the press picks the building, the
    // script layer opens the edit mode, a tap picks it up, a drag to a
    // free spot and the drop send the move (the server takes it), the
    // panel confirms; a drop onto another building is refused and sends
    // nothing; a tap on another building in edit mode ends the running
    // drag.
    {"edit_mode_drags",
     {{31, 1, 1}, {32, 6, 6}},
     "down 1 1; wait 18; finish; up 1 1; wait 2;"
     "down 1 1; move 2 2; move 3 2; move 4 2; up 4 2; wait 3; confirm; wait 2;"
     "down 6 6; up 6 6; wait 2; down 6 6; move 7 7; move 4 2; up 4 2; wait 3;"
     "down 6 6; up 6 6; wait 2; down 3 1; up 3 1; wait 2; cancel; wait 2"},
    // With a building chosen, a drag that starts inside it moves it; the
    // drop outside the edit mode keeps it chosen. The server refuses the
    // next move: the record goes back where it was (the view does not:
    // see the disabled case below). A drag starting on another building is
    // refused and ends the choice; one from empty ground pans and
    // releases the choice.
    {"chosen_drags_and_a_refused_move",
     {{31, 1, 1}, {32, 7, 1}},
     "down 1 1; up 1 1; wait 2;"
     "down 1 1; move 2 2; move 4 3; up 4 3; wait 3;"
     "refuse-moves; down 3 2; move 4 3; move 6 5; up 6 5; wait 3;"
     "down 7 1; move 8 2; up 8 2; wait 2; down 3 2; up 3 2; wait 2;"
     "down 1 8; move 2 8; up 2 8; wait 2"},
    // Guide blocks refuse drags (the camera's too) and pinches; pinches
    // that go through change the zoom layer; a pan from empty ground
    // during a placement cancels the placement at touch end.
    {"guide_blocks_zoom_and_a_pan_during_a_placement",
     {{31, 1, 1}},
     "block drag-building; down 4 4; move 5 5; up 5 5; wait 2;"
     "block scale; pinch 3; wait 2; block off; pinch 1.7; wait 2; pinch 4.5; wait 2; pinch 1.2; wait 2;"
     "place 101 6 6; wait 2; down 6 6; move 7 6; up 7 6; wait 2;"
     "down 3 8; move 4 8; move 5 8; up 5 8; wait 2"},
};

class HtsSequenceTest : public HtsTest, public ::testing::WithParamInterface<HtsSequence> {};

TEST_P(HtsSequenceTest, LogsAsItsGolden) {
  for (const auto& [uid, col, row] : GetParam().golds) Gold(uid, col, row);
  StartLog();
  Play(GetParam().steps);
  ExpectGolden(GetParam().golden);
}

INSTANTIATE_TEST_SUITE_P(Hts, HtsSequenceTest, ::testing::ValuesIn(kHtsSequences),
                         [](const ::testing::TestParamInfo<HtsSequence>& info) { return std::string(info.param.golden); });

// The camera's function-details close-up and the fish-ground effect's
// timers: four pulses at 0, 0.35, 0.7 and 1.05 s, then each every 2 s.
TEST_F(HtsTest, CameraCloseUpAndFishGroundTimers) {
  Gold(31, 2, 1);
  HomeFishGroundBuildingEffect* effect = MakeFishGround();
  ASSERT_NE(effect, nullptr);
  StartLog();
  // The pulses of each system: counted and stopped when seen playing, so
  // the next pulse shows.
  auto pulses = std::make_shared<std::vector<int32_t>>(HomeFishGroundBuildingEffect::kEffects, 0);
  for (int32_t i = 0; i < HomeFishGroundBuildingEffect::kEffects; ++i)
    log->Watch("fish-ground " + std::to_string(i + 1) + " pulses", [effect, i, pulses] {
      Platform::Engine::ParticleSystem* system = effect->WorkingEffect(i);
      if (system != nullptr && system->IsPlaying()) {
        system->Stop(false);
        ++(*pulses)[static_cast<size_t>(i)];
      }
      return std::to_string((*pulses)[static_cast<size_t>(i)]);
    });
  effect->PlayWorkingEffect();
  Play("focus-details 31; wait 16; focus-details 31; wait 2; wait 70");
  log->Note("close-up kept size " + HomeTesting::HomeEventLog::Round(view->CameraOrthoSize()));
  ExpectGolden("camera_close_up_and_fish_ground_timers");
}

// The building stays chosen after the accepted drop and plays its select
// bounce, which puts the view back where the bounce started; a refusal that
// comes before the bounce ends must still leave the view on the old cell.
TEST_F(HtsTest, ARefusedMovePutsTheViewBackDuringTheSelectBounce) {
  Gold(31, 1, 1);
  StartLog();
  Play("down 1 1; up 1 1; wait 2; refuse-moves; down 1 1; move 2 2; move 4 3; up 4 3; wait 3");
  HomeBuildingObj* obj = view->GetHomeBuildingObj(31);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->GetHomeBuildingDE()->Location()->PivotCol(), 1);
  const Platform::Engine::Vector3 at = obj->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(at.x, obj->Position().x);
  EXPECT_FLOAT_EQ(at.y, obj->Position().y);
}

}  // namespace
