// The scene maps' camera layer on the headless map frame: zoom layers,
// the view area and its hook, tweened moves (same cell, outside the
// bounds, no time, short jumps with the delayed callback and its
// cancellation, long tweens), moves with zooms and their callbacks, size
// limits, zooms with and without the zooming hook, drags against the
// bounds polygon, following a bound object, leaving the map.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/basic_layer.h"
#include "map_view/one_finger_value.h"
#include "map_view/tests/cam_layer_fixture.h"
#include "map_view/tests/in_touch_fixture.h"
#include "platform/engine/camera.h"
#include "platform/engine/delayed_invoke.h"

namespace {

using InTesting::InNum;
using InTesting::InPt;
using Platform::Engine::Ease;

// Callbacks and handlers all write into one list of notes, so a test can check not just that
// something was reported but in which order and how often.
class InBasicLayerTest : public CamTesting::CamLayerTest {
 protected:
  // The type has to be registered before SetUp adds the component; the base fixture, and with it
  // the world, is already constructed at this point.
  InBasicLayerTest() { BasicLayer::RegisterType(world.runtime.Registry()); }

  void SetUp() override {
    // Runs first because the grid and the map object used below belong to the base fixture.
    CamLayerTest::SetUp();
    sceneObject = world.runtime.CreateObject("SceneMap");
    scene = sceneObject->AddComponent<BasicLayer>().Get();
    // Size ranges and view sizes are paired by index: size 2.5 lies in {2, 3}, so it has zoom
    // layer 1 and a view of 96. The last three numbers are the largest size 6, the smallest size 2
    // and the normal size 3; the padding height is the size minus 3.
    scene->SetData(grid, nullptr, {{1, 2}, {2, 3}, {3, 5}, {5, 6}}, {64, 96, 96, 128},
                   mapObject->configParam.vixPos, 10, 6, 2, 3);
    scene->BasicLayerSyncViewHandler = [this](ViewArea& area, int32_t zoomLayer) {
      notes.push_back("sync " + CamTesting::CamArea(area) + " L" + std::to_string(zoomLayer));
    };
    scene->BasicLayerZoomingHandler = [this](float height, float padding) {
      notes.push_back("zooming " + InNum(height) + " " + InNum(padding));
    };
    scene->BasicLayerPlayerStartDragCameraHandler = [this] { notes.push_back("startDrag"); };
    scene->BasicLayerPlayerCancelDragCameraHandler = [this] { notes.push_back("cancelDrag"); };
    // Common starting point: cell (100, 100) at size 3, which is zoom layer 1. The notes this
    // causes are dropped, so a test sees just what it triggers itself.
    scene->ShowMap(grid->ToIndex(100, 100), 3);
    Step();
    notes.clear();
  }

  // The text is copied into the callback, since it may run many frames after the caller's string
  // is gone.
  BasicLayer::Callback Note(const std::string& line) {
    return [this, line] { notes.push_back(line); };
  }
  // Counts whole-line matches, so a callback that ran twice shows up as 2.
  int32_t Count(const std::string& line) const {
    return static_cast<int32_t>(std::count(notes.begin(), notes.end(), line));
  }
  float Size() const { return Camera().GetOrthographicSize(); }

  std::vector<std::string> notes;
  Platform::Engine::Handle<Platform::Engine::SceneObject> sceneObject;
  BasicLayer* scene = nullptr;
};

TEST_F(InBasicLayerTest, TheZoomLayerIsTheFirstRangeHoldingTheSize) {
  struct Case {
    float height;
    int32_t layer;
    int32_t view;
  };
  // A size on a border goes to the lower range: 2 is in layer 0 and 3 in layer 1, because the
  // ranges are tried in order and include their upper end. Sizes in no range, 0.5 and 6.5, fall
  // back to layer 0 and its view of 64.
  const Case cases[] = {{2, 0, 64}, {2.5f, 1, 96}, {0.5f, 0, 64}, {3, 1, 96},
                        {3.5f, 2, 96}, {6, 3, 128}, {6.5f, 0, 64}};
  scene->SetData(grid, nullptr, {{1, 2}, {2, 3}, {3, 5}, {5, 6}}, {64, 96, 96, 128},
                 mapObject->configParam.vixPos, 10, 6, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    scene->ShowMap(grid->ToIndex(100, 100), c.height);
    EXPECT_EQ(scene->GetZoomLayer(), c.layer);
    EXPECT_EQ(scene->ZoomLayer(), c.layer);
    EXPECT_EQ(scene->ViewCols(), c.view);
    EXPECT_EQ(scene->ViewRows(), c.view);
  }
}

TEST_F(InBasicLayerTest, TheViewAreaFollowsTheCameraCellAndIsReportedInTheForeground) {
  scene->SetCameraPos(grid->PosX(120, 110), grid->PosY(120, 110));
  EXPECT_EQ(scene->CameraCol(), 120);
  EXPECT_EQ(scene->CameraRow(), 110);
  // The area starts half a view before the camera cell: 120 - 48 = 72 and 110 - 48 = 62.
  EXPECT_EQ(notes, (std::vector<std::string>{"sync 72,62 96x96 L1"}));
  scene->SetCurrentArea();  // centred already
  EXPECT_EQ(notes.size(), 1u);
  // In the background the area goes on following the camera, but the hook is not called; returning
  // to the foreground reports the area reached by then.
  scene->ToBackGround();
  scene->SetCameraPos(grid->PosX(130, 110), grid->PosY(130, 110));
  EXPECT_EQ(notes.size(), 1u);
  EXPECT_EQ(CamTesting::CamArea(scene->CurrentArea()), "82,62 96x96");
  scene->ToForeGround();
  EXPECT_EQ(notes.back(), "sync 82,62 96x96 L1");
  EXPECT_FALSE(scene->IsBackGround);
  // Centred anew on cell (130, 110): 130 - 5 = 125 and 110 - 10 = 100.
  scene->SetViewSize(10, 20);
  EXPECT_EQ(notes.back(), "sync 125,100 10x20 L1");
}

TEST_F(InBasicLayerTest, TweenedMovesByDistanceAndPlace) {
  struct Case {
    const char* name;
    int32_t col, row;  // the target cell; -1: a point outside the polygon
    float time;
    int32_t callbackFrame;  // frame (1-based) the callback runs in; 0 at once; -1 never
    bool there;             // the camera is on the target at once
  };
  const Case cases[] = {
      {"the camera's own cell: the callback at once, nothing moves", 100, 100, 0.5f, 0, true},
      {"outside the bounds: ignored, no callback", -1, -1, 0.5f, -1, false},
      {"no time: there at once with the callback", 120, 100, 0, 0, true},
      {"shorter than MinAutoMoveDis: a jump, the callback 0.05 s later", 102, 100, 0.5f, 2, true},
      {"a long move tweens and calls back at its end", 110, 100, 0.5f, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the camera back on cell (100, 100) for each case, as the distances in the table count
    // from there.
    scene->ShowMap(grid->ToIndex(100, 100), 3);
    Step();
    notes.clear();
    const float x = c.col < 0 ? 1000.0f : grid->PosX(c.col, c.row);
    const float y = c.col < 0 ? 1000.0f : grid->PosY(c.col, c.row);
    // What happens depends on the distance: two columns away is a jump with a delayed callback,
    // ten columns away is a real tween.
    scene->MoveCameraByTween(x, y, c.time, Note("done"), Ease::Linear);
    if (c.callbackFrame == 0) {
      EXPECT_EQ(Count("done"), 1);
    }
    EXPECT_EQ(CameraPos().x == x && CameraPos().y == y, c.there);
    // A jump schedules a delayed call and has no tweener; just the long move, with its callback in
    // frame 16, leaves one behind.
    EXPECT_EQ(scene->CameraMoveTweener() != nullptr, c.callbackFrame > 2);
    int32_t ranIn = c.callbackFrame == 0 ? 0 : -1;
    // Stops at the first frame in which the callback has run. Twenty frames are more than the
    // longest case needs, so -1 at the end means it did not run.
    for (int32_t frame = 1; frame <= 20 && ranIn < 0; ++frame) {
      Step();
      if (Count("done") == 1) ranIn = frame;
    }
    EXPECT_EQ(ranIn, c.callbackFrame);
    if (c.col >= 0 && c.callbackFrame > 0) {
      EXPECT_EQ(CameraPos().x, x);
      EXPECT_EQ(scene->CameraCol(), c.col);
    }
    EXPECT_LE(Count("done"), 1);
  }
}

TEST_F(InBasicLayerTest, ASecondMoveCancelsTheJumpsPendingCallback) {
  scene->MoveCameraByTween(grid->PosX(102, 100), grid->PosY(102, 100), 0.5f, Note("first"),
                           Ease::Linear);
  // The callback of a jump hangs on a delayed call found by component and method name, which is
  // what a later move has to cancel.
  EXPECT_TRUE(Platform::Engine::DelayedInvoke::Pending(*scene, "OnCameraMoved"));
  // One frame only: the delayed callback is due in the second, so it is still pending when the
  // next move starts.
  Step();
  scene->MoveCameraByTween(grid->PosX(104, 100), grid->PosY(104, 100), 0.5f, Note("second"),
                           Ease::Linear);
  Step(4);
  EXPECT_EQ(Count("first"), 0);
  EXPECT_EQ(Count("second"), 1);
  // A clear cancels a pending call and drops its callback.
  scene->MoveCameraByTween(grid->PosX(102, 100), grid->PosY(102, 100), 0.5f, Note("third"),
                           Ease::Linear);
  scene->ClearCameraMoveTweener();
  EXPECT_FALSE(Platform::Engine::DelayedInvoke::Pending(*scene, "OnCameraMoved"));
  Step(4);
  EXPECT_EQ(Count("third"), 0);
}

TEST_F(InBasicLayerTest, MoveAndZoomKeepTheCallbackForTheOneThatRuns) {
  struct Case {
    const char* name;
    int32_t col;
    float height;
    bool limit;
    int32_t callbacks;  // after the tweens
    float size;         // at the end
  };
  const Case cases[] = {
      {"neither: at once", 100, 3, false, 1, 3},
      {"zoom only: after the zoom", 100, 4, false, 1, 4},
      {"move only: after the move", 110, 3, false, 1, 3},
      {"both: the callback is not kept", 110, 4, false, 0, 4},
      {"a height beyond MinCamHeight with the limit tweens to MinCamHeight", 100, 9, true, 1, 6},
      {"a height below MaxCamHeight with the limit tweens to MaxCamHeight", 100, 1, true, 1, 2},
      {"without the limit any height", 100, 9, false, 1, 9},
  };
  // Each case starts at column 100 and size 3, so column 100 in the table means no move and height
  // 3 means no zoom.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->ShowMap(grid->ToIndex(100, 100), 3);
    Step();
    notes.clear();
    scene->MoveAndZoomCameraByTween(grid->PosX(c.col, 100), grid->PosY(c.col, 100), c.height,
                                    c.limit, 0.25f, Note("done"), Ease::Linear);
    Step(12);
    EXPECT_EQ(Count("done"), c.callbacks);
    // The size of the camera and the height stored by the layer are kept separately and must agree
    // once the zoom has ended.
    EXPECT_FLOAT_EQ(Size(), c.size);
    EXPECT_FLOAT_EQ(scene->CameraHeight(), c.size);
    EXPECT_EQ(scene->CameraCol(), c.col);
  }
}

TEST_F(InBasicLayerTest, MoveAndZoomWithNoTimeSetsBothAtOnce) {
  scene->MoveAndZoomCameraByTween(grid->PosX(110, 100), grid->PosY(110, 100), 5, true, 0,
                                  Note("done"), Ease::Linear);
  EXPECT_EQ(notes.back(), "done");
  EXPECT_EQ(Size(), 5);
  EXPECT_EQ(scene->CameraCol(), 110);
  notes.clear();
  // A target outside the bounds drops the whole request: neither the move nor the zoom to 4 takes
  // place, and the callback does not run even after two more frames.
  scene->MoveAndZoomCameraByTween(1000, 1000, 4, true, 0, Note("outside"), Ease::Linear);
  Step(2);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(Size(), 5);
}

TEST_F(InBasicLayerTest, ZoomsByTweenReportEachStepAndNoTimeSkipsTheHook) {
  // The size is 3 already, so the callback runs at once in spite of the 0.25 s, and the zooming
  // hook stays silent.
  scene->ZoomCameraByTweener(3, 0.25f, Note("same"), Ease::Linear, true);
  EXPECT_EQ(notes, (std::vector<std::string>{"same"}));
  notes.clear();
  scene->ZoomCameraByTweener(4, 0, Note("now"), Ease::Linear, true);
  EXPECT_EQ(notes, (std::vector<std::string>{"now"}));
  EXPECT_EQ(Size(), 4);
  EXPECT_EQ(scene->CameraHeight(), 4);
  notes.clear();
  // From 4 to 5 in two frames gives 4.5 and 5, each reported with its padding above the normal
  // size 3, and the callback comes after the last step.
  scene->ZoomCameraByTweener(5, 2 * kFrame, Note("tweened"), Ease::Linear, true);
  Step(3);
  EXPECT_EQ(notes, (std::vector<std::string>{"zooming 4.5 1.5", "zooming 5 2", "tweened"}));
  notes.clear();
  // Crossing into another zoom layer takes its view size.
  scene->ZoomCameraByTweener(5.5f, kFrame, nullptr, Ease::Linear, true);
  Step(2);
  EXPECT_EQ(notes, (std::vector<std::string>{"sync 36,36 128x128 L3", "zooming 5.5 2.5"}));
  notes.clear();
  // The last argument asks for the size limits, so 20 is cut to 6, which leaves a padding of 6 - 3
  // = 3.
  scene->ZoomCameraByTweener(20, 0, Note("limited"), Ease::Linear, true);
  EXPECT_EQ(Size(), 6);
  EXPECT_FLOAT_EQ(scene->CameraPaddingHeight(), 3);
}

TEST_F(InBasicLayerTest, TouchZoomsTweenTheSizeOverTheGivenTimeUnlessItIsReached) {
  // The camera has size 3 already, so no tween is started.
  scene->CameraMoveToByTouch(3, kFrame);
  EXPECT_EQ(scene->CameraZoomTweener(), nullptr);
  scene->CameraMoveToByTouch(3.5f, kFrame);
  ASSERT_NE(scene->CameraZoomTweener(), nullptr);
  EXPECT_EQ(scene->CameraZoomTweener()->GetEase(), Ease::Linear);
  Step();
  EXPECT_EQ(Size(), 3.5f);
  EXPECT_EQ(scene->CameraHeight(), 3.5f);
  EXPECT_EQ(notes.front(), "zooming 3.5 0.5");
}

TEST_F(InBasicLayerTest, DragsMoveTheTargetAndStopAtTheBoundsPolygon) {
  // The position of cell (100, 100), where SetUp put the camera: 1.75 * (100 - 100) = 0 and -0.875
  // * (100 + 100) = -175.
  CVector2 last(0, -175);
  // The arguments after the point are an angle in radians and a distance. With no distance the
  // call returns false and starts no drag.
  EXPECT_FALSE(scene->OnDragCamera(last, 0, 0));
  // An accepted drag moves the point passed in by the distance, so the next call continues from
  // there: 1.75, then 3.5.
  EXPECT_TRUE(scene->OnDragCamera(last, 0, 1.75f));
  EXPECT_FLOAT_EQ(last.x, 1.75f);
  EXPECT_FLOAT_EQ(scene->DragX(), 1.75f);
  EXPECT_TRUE(scene->IsDragState());
  EXPECT_TRUE(scene->OnDragCamera(last, 0, 1.75f));
  EXPECT_EQ(Count("startDrag"), 1);
  // The camera cell is that of the drag target, not of the camera itself, which is still on its
  // way as checked next.
  EXPECT_EQ(scene->CameraPoint(), grid->PosToGridIndex(3.5f, -175));
  // The camera approaches the target damped.
  EXPECT_GT(CameraPos().x, 0);
  EXPECT_LT(CameraPos().x, 3.5f);
  // Straight up from (3.5, -175) meets the edge from cell (0, 0) to
  // (199, 0) at y = -1.75.
  EXPECT_FALSE(scene->OnDragCamera(last, 3.14159265f / 2, 200));
  EXPECT_NEAR(scene->OutblockX(), 3.5f, 1e-3);
  EXPECT_NEAR(scene->OutblockY(), -1.75f, 1e-3);
  EXPECT_FLOAT_EQ(last.y, -175);
  scene->OnCancelDragCamera();
  EXPECT_FALSE(scene->IsDragState());
  EXPECT_EQ(notes.back(), "cancelDrag");

  // This overload takes point and direction from the finger value and writes the moved point back:
  // angle pi over distance 1 leads from x 0 to -1.
  OneFingerValue finger;
  finger.lastCameraPos.Set(0, -175);
  finger.moveDirection = 3.14159265f;
  EXPECT_TRUE(scene->OnDragCamera(finger, 1));
  EXPECT_NEAR(finger.lastCameraPos.x, -1, 1e-5);
}

TEST_F(InBasicLayerTest, ABoundObjectIsReachedZoomedToNormalThenFollowed) {
  auto target = world.runtime.CreateObject("Hero");
  target->GetTransform().SetPosition({grid->PosX(110, 100), grid->PosY(110, 100), 0});
  // Size 5 instead of the normal 3, so that binding has to zoom as well as move.
  scene->ZoomCameraByTweener(5, 0, nullptr, Ease::Linear, false);
  scene->SetBindObject(target, Note("bound"));
  // After eight frames the move has ended but the zoom has not; the callback waits for the zoom,
  // so it must not have run yet.
  Step(8);
  EXPECT_EQ(scene->CameraCol(), 110);
  EXPECT_EQ(Count("bound"), 0);  // zooming still
  Step(8);
  EXPECT_EQ(Count("bound"), 1);
  EXPECT_EQ(Size(), 3);
  EXPECT_EQ(scene->BindObject(), decltype(scene->BindObject())(target));
  target->GetTransform().SetPosition({grid->PosX(115, 100), grid->PosY(115, 100), 0});
  // One frame is enough: once bound, the camera is set to the position of the object in the frame
  // update, without a tween.
  Step();
  EXPECT_EQ(scene->CameraCol(), 115);
  EXPECT_EQ(CameraPos().x, grid->PosX(115, 100));
  // Binding the object that is bound already does nothing, so the new callback is not called
  // however long one waits.
  scene->SetBindObject(target, Note("again"));
  Step(20);
  EXPECT_EQ(Count("again"), 0);
  // In the background nothing follows; a move unbinds.
  scene->ToBackGround();
  target->GetTransform().SetPosition({grid->PosX(118, 100), grid->PosY(118, 100), 0});
  Step();
  EXPECT_EQ(scene->CameraCol(), 115);
  scene->IsBackGround = false;
  // A move asked for by the caller takes precedence over following, or the next frame would pull
  // the camera back to the object. A null callback is accepted.
  scene->MoveCameraByTween(grid->PosX(100, 100), grid->PosY(100, 100), 0, nullptr, Ease::Linear);
  EXPECT_EQ(scene->BindObject().Get(), nullptr);
}

TEST_F(InBasicLayerTest, LeavingTheMapDropsEverything) {
  // The jump leaves a delayed callback pending and the zoom a running tween, so leaving the map
  // has to stop both kinds.
  scene->MoveCameraByTween(grid->PosX(102, 100), grid->PosY(102, 100), 0.5f, Note("moved"),
                           Ease::Linear);
  scene->ZoomCameraByTweener(5, 0.5f, Note("zoomed"), Ease::Linear, true);
  scene->OuterMap();
  Step(20);
  EXPECT_EQ(Count("moved") + Count("zoomed"), 0);
  // -1 stands for no cell and 0 for no height or view size, the state before any map is shown.
  EXPECT_EQ(scene->CameraPoint(), -1);
  EXPECT_EQ(scene->CameraCol(), -1);
  EXPECT_EQ(scene->CameraHeight(), 0);
  EXPECT_EQ(scene->ViewCols(), 0);
  EXPECT_FALSE(scene->CurrentArea().IsValid());
  // With no camera cell and no view size there is nothing to centre an area on, so the call must
  // leave it invalid.
  scene->SetCurrentArea();
  EXPECT_FALSE(scene->CurrentArea().IsValid());
  // The flag decides whether the camera itself moves: with false the cell is recorded but the
  // camera stays where it was, with true it is placed on the cell, here at x 1.75 * (50 - 60) =
  // -17.5.
  scene->EnterMap(grid->ToIndex(50, 60), false);
  EXPECT_EQ(scene->CameraCol(), 50);
  EXPECT_NE(CameraPos().x, grid->PosX(50, 60));
  scene->EnterMap(grid->ToIndex(50, 60), true);
  EXPECT_EQ(CameraPos().x, grid->PosX(50, 60));
}

}  // namespace
