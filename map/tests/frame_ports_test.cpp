// The map frame behind the ports of the lower layers: with no frame each
// port does its default; with one it reaches the frame and its module.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anim/ports/map_effect_ports.h"
#include "frame/ports/map_port.h"
#include "frame/ports/map_scene_port.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_frame_ports.h"
#include "map/frame/map_main.h"
#include "map/testing/map_frame_world.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/panels/damage_controller.h"

namespace {

using MapFrameTesting::Journal;
using MapFrameTesting::MapFrameWorld;

// Ports are reached through static getters, so they are installed before each test and reset after
// it. The world is a member and lives through both.
class MapFramePortsTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallMapFramePorts(); }
  void TearDown() override { ResetMapFramePorts(); }

  MapFrameWorld world;
};

// CreateModule is not called here, and that is what leaves the ports without a frame.
TEST_F(MapFramePortsTest, WithoutAFrameThePortsDoTheirDefaults) {
  bool entered = false, left = false;
  MapPort::Get()->StartEnterHomeMap([&entered] { entered = true; }, true);
  MapScenePort::Get()->StartOuterStageMap([&left] { left = true; });
  MapScenePort::Get()->HomeMapToBackGround();
  // The finish callbacks run even though no map is entered or left; a caller that waits for one
  // would otherwise never go on.
  EXPECT_TRUE(entered);
  EXPECT_TRUE(left);
  EXPECT_TRUE(MapPort::Get()->MapCameraEnabled());
  EXPECT_EQ(MapPort::Get()->CurrentShowMap(), MapTypeEnum::None);
  EXPECT_EQ(MapMainPort::Current().Layer(), 0);
  EXPECT_FALSE(DamageMapPort::Get()->CacheRoot());
  EXPECT_TRUE(world.journal.empty());
}

TEST_F(MapFramePortsTest, WithAFrameThePortsReachItAndItsModule) {
  GameModuleMap& module = world.CreateModule();
  // Drops what creating the module recorded, so the journal below holds only the port calls.
  world.journal.clear();
  int32_t finished = 0;
  // The flag is passed on to EnterMapSuccess and decides what follows: true brings the stage map
  // to the foreground and finishes the entry, false in the next call sends the home map to the
  // background.
  MapPort::Get()->StartEnterStageMap([&finished] { ++finished; }, true);
  MapPort::Get()->StartEnterHomeMap([&finished] { ++finished; }, false);
  MapScenePort::Get()->StartOuterHomeMap([&finished] { ++finished; });
  MapScenePort::Get()->StageMapToBackGround();
  EXPECT_EQ(world.journal,
            (Journal{"stage.StartEnterServerMap", "stage.object.EnterMapSuccess true",
                     "stage.ToForeGround", "stage.ServerEnterFinished", "home.StartEnterServerMap",
                     "home.object.EnterMapSuccess false", "home.ToBackGround",
                     "home.StartOuterHomeMap", "stage.ToBackGround"}));
  // One callback from each of the first three calls, all run without stepping the engine.
  EXPECT_EQ(finished, 3);
  // Set by the stage entry; neither the home entry with false nor StageMapToBackGround changes it.
  EXPECT_EQ(module.ForeGroundMapType(), MapTypeEnum::PlayerStage);

  // With a frame the camera starts disabled, the opposite of the default without one.
  EXPECT_FALSE(MapPort::Get()->MapCameraEnabled());
  MapPort::Get()->SetMapCameraEnabled(true);
  EXPECT_TRUE(world.Frame()->MapCameraEnabled());
  // Written on the frame itself, to show that the port reads the present value and keeps no copy.
  world.Frame()->CurrentShowMap = MapTypeEnum::PlayerHome;
  EXPECT_EQ(MapPort::Get()->CurrentShowMap(), MapTypeEnum::PlayerHome);
  EXPECT_EQ(MapMainPort::Current().Layer(), 9);
  EXPECT_EQ(MapMainPort::Current().MoveTweenTime(), 0.9f);
  // Compares addresses: the port has to hand out the frame's own transform.
  EXPECT_EQ(DamageMapPort::Get()->CacheRoot().Get(), &MapMain::CacheRoot->GetTransform());
}

}  // namespace
