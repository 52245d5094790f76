// The camera layer's companions: the camera move player (refused while
// only one may play, swallowed while one plays, hooks on each step and at
// the end, zooms not played), the gesture hooks holder and the tile node.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "map_view/map_action.h"
#include "map_view/map_camera_control.h"
#include "map_view/tests/cam_layer_fixture.h"
#include "platform/engine/render/renderer.h"

namespace {

using CamTesting::CamLayerTest;
using Platform::Engine::Ease;
using Platform::Engine::Vector3;

TEST_F(CamLayerTest, TheCameraMovePlayerPlaysOneMoveWithItsHooks) {
  MapCameraControl control;
  // The offsets 3 and 4 are the legs of a right triangle, so the distance is 5; the size distance
  // is 5 − 3 = 2 from the fixture's camera size.
  EXPECT_EQ(control.DistanceWithCameraPos(CameraPos().x + 3, CameraPos().y + 4), 5);
  EXPECT_EQ(control.DistanceWithCameraSize(5), 2);

  struct Case {
    const char* name;
    bool onlyOnePlaying, playing;
    bool result, plays;
  };
  // The result is not a sign that a move started: with one already playing the call returns true,
  // yet runs no hook and leaves the camera alone.
  const Case cases[] = {
      {"only one may play", true, false, false, false},
      {"one is playing", false, true, true, false},
      {"free", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutCamera(100, 100);
    control.MoveOnlyOnePlaying = c.onlyOnePlaying;
    // Written on each pass because a finished move leaves PlayingMove set; the "free" case would
    // otherwise inherit true from the case before it.
    control.PlayingMove = c.playing;
    int32_t updates = 0, finishes = 0;
    const Vector3 to = CellPos(102, 102);
    EXPECT_EQ(control.PlayCameraMoveTo(
                  mapObject->ViewObject(), to.x, to.y, 0.25f, Ease::Linear,
                  [&updates] { ++updates; }, [&finishes] { ++finishes; }, true),
              c.result);
    // Four frames of 1/32 s are half of the 0.25 s. With linear ease the camera is then midway
    // between y = −175, cell (100, 100), and y = −178.5, cell (102, 102), which is −176.75.
    Step(4);
    if (c.plays) {
      EXPECT_EQ(CameraPos(), (Vector3{0, -176.75f, 0}));
    }
    Step(4);
    EXPECT_EQ(CameraPos(), c.plays ? to : CellPos(100, 100));
    // The update hook runs once a frame, the last frame included: 0.25 s at 1/32 s gives 8 calls.
    EXPECT_EQ(updates, c.plays ? 8 : 0);
    EXPECT_EQ(finishes, c.plays ? 1 : 0);
    // Only its owner clears the mark.
    EXPECT_EQ(control.PlayingMove, c.playing || c.plays);
  }
  // Of the three calls above, the one that played added an entry; the refused and the swallowed
  // call added none.
  EXPECT_EQ(control.Sequence().size(), 1u);

  int32_t zoomHooks = 0;
  control.PlayCameraScaleTo(
      mapObject->ViewObject(), 5, 0.25f, Ease::Linear, [&zoomHooks] { ++zoomHooks; },
      [&zoomHooks] { ++zoomHooks; });
  // Ten frames last 0.3125 s, longer than the 0.25 s asked for, so a zoom that was merely slow to
  // start would show here.
  Step(10);
  EXPECT_EQ(Camera().GetOrthographicSize(), 3);
  EXPECT_EQ(zoomHooks, 0);
  EXPECT_FALSE(control.PlayingScale);
}

TEST_F(CamLayerTest, AMovePlayerThatGoesStopsItsMove) {
  const Vector3 to = CellPos(102, 102);
  int32_t updates = 0;
  {
    MapCameraControl control;
    control.PlayCameraMoveTo(
        {}, to.x, to.y, 0.25f, Ease::Linear, [&updates] { ++updates; }, nullptr, false);
    Step(2);
  }
  // Read after the player is destroyed at the end of the inner block, two frames into a move of
  // eight. The ten frames that follow would finish the move if its tween were still alive, and
  // would call the hook, whose count must stay 2.
  const Vector3 left = CameraPos();
  Step(10);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(CameraPos(), left);
}

TEST(CamCompanionsTest, ClearingGestureHooksUnsetsAllOrOnlyTheCameraOnes) {
  const auto fill = [](MapAction& action) {
    action.CameraDragAction = [](bool) {};
    action.MoveEndAction = action.OneFingerBegin = action.OneFingerMove = action.OneFingerEnd =
        action.TwoFingerBegin = action.TwoFingerMove = action.TwoFingerEnd = [] {};
    action.Click = action.DoubleClick = action.SyncPos = [](int32_t, int32_t) {};
  };
  // Turns the hooks into flags in a fixed order, the drag and move-end hooks first; the expected
  // lists below rely on that order.
  const auto setHooks = [](const MapAction& action) {
    return std::vector<bool>{static_cast<bool>(action.CameraDragAction),
                             static_cast<bool>(action.MoveEndAction),
                             static_cast<bool>(action.OneFingerBegin),
                             static_cast<bool>(action.OneFingerMove),
                             static_cast<bool>(action.OneFingerEnd),
                             static_cast<bool>(action.TwoFingerBegin),
                             static_cast<bool>(action.TwoFingerMove),
                             static_cast<bool>(action.TwoFingerEnd),
                             static_cast<bool>(action.Click),
                             static_cast<bool>(action.DoubleClick),
                             static_cast<bool>(action.SyncPos)};
  };
  MapAction action(nullptr);
  EXPECT_EQ(action.BasicLayer(), nullptr);
  fill(action);
  action.Dispose();
  EXPECT_EQ(setHooks(action), (std::vector<bool>{false, false, true, true, true, true, true, true,
                                                 true, true, true}));
  // Filled again because Dispose has already unset two hooks, and the check of ClearAllActions
  // would prove nothing for those.
  fill(action);
  action.ClearAllActions();
  EXPECT_EQ(setHooks(action), std::vector<bool>(11, false));
}

TEST_F(CamLayerTest, ATileNodeResetsToNoCellAndFindsItsSprite) {
  auto tile = world.runtime.CreateObject("Tile");
  TiledNode* node = tile->AddComponent<TiledNode>().Get();
  EXPECT_EQ(node->SpriteRenderer(), nullptr);
  auto* sprite = tile->AddComponent<Platform::Engine::SpriteRenderer>().Get();
  // The first lookup found nothing, and that answer is not kept: a renderer added later is still
  // found.
  EXPECT_EQ(node->SpriteRenderer(), sprite);

  node->ViewIndex = 12;
  node->Layer = 3;
  node->NotToCache = true;
  node->SpriteIndex = 7;
  node->resetValue();
  // This is the lowest 32-bit integer. It is written as a difference because 2147483648 does not
  // fit in an int, so negating that literal would not give an int.
  EXPECT_EQ(node->ViewIndex, -2147483647 - 1);
  EXPECT_EQ(node->Layer, 0);
  EXPECT_FALSE(node->NotToCache);
  EXPECT_EQ(node->SpriteIndex, -32768);
}

}  // namespace
