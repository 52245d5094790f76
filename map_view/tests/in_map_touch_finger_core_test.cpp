// The map objects' touch core, stepped by the map frame from scripted
// touches: taps within 10 pixels click with the begin cell, drags move the
// camera target 0.8 × the finger's map motion against it, a step that
// would cross the bounds polygon is refused, a released drag glides 10/3
// of its last step over 0.16 s, pinches zoom within the layer's limits,
// and refusals, unbinding and an off camera stop the rest.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "map/frame/map_main.h"
#include "map_view/tests/in_touch_core_fixture.h"
#include "platform/engine/camera.h"

namespace {

using namespace InTesting;
using CamTesting::CamTestMapObject;


// Plays scripted touch frames into the touch core and checks three things: the calls that reach
// the recording receiver, the core's one and two finger records, and the camera. A test binds the
// layer first, since binding gives the core its limits and click radius, then plays frames and
// reads the results. The receiver can also refuse a drag or a size, which shows what the core
// keeps when it is told no. At size 3 one map unit is 180 pixels, and the camera starts over cell
// 100/100 at (0, -175), so the expected numbers follow from the pixel distances.
TEST_F(InTouchCoreTest, TheSlotMakesOneCoreThatBindsTheLayerAndItsLimits) {
  EXPECT_FALSE(core->IsEnable());
  Bind();
  EXPECT_TRUE(core->IsEnable());
  EXPECT_EQ(core->BasicLayer(), layer);
  EXPECT_EQ(core->LimitScrollMin(), 2);  // the layer's ScaleMax
  EXPECT_EQ(core->LimitScrollMax(), 6);
  EXPECT_FLOAT_EQ(core->LimitDragMinDis(), 0.024f);
  EXPECT_EQ(core->OneFinger().radiu, 10);
  EXPECT_EQ(core->OneFinger().configScale, 1);
  EXPECT_EQ(core->BasicData(), grid.get());
  // Binding a null layer is the way to unbind: it disables the core and replaces the limits and
  // the click radius of the layer before.
  core->SetMapBasicLayer(static_cast<IMapBasicLayer*>(nullptr));
  EXPECT_FALSE(core->IsEnable());
  EXPECT_FLOAT_EQ(core->OneFinger().radiu, 0.01f);
  EXPECT_EQ(core->LimitScrollMax(), 0);
  // IsEnabled follows the frame's camera switch, while IsEnable above tells whether a layer is
  // bound.
  frame->MapCameraEnabled(false);
  EXPECT_FALSE(core->IsEnabled());
  frame->MapCameraEnabled(true);
  EXPECT_TRUE(core->IsEnabled());
}

TEST_F(InTouchCoreTest, ScriptedTouchesGiveTheseReceiverCalls) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::vector<InFrame> frames;
    std::vector<std::string> expected;
  };
  const auto none = [] {};
  // Pixels become map units by dividing by 180. The first release is 6 right and 8 up, exactly 10
  // pixels away, and lands at 0.0333, -174.9556. The 3 by 3 pixel move is 0.0236 units long, just
  // below the drag minimum of 0.024. A move of 90 pixels is 0.5 units and asks for a drag of 0.8 ×
  // 0.5 = 0.4. The pinch shrinks from 100 to 90 pixels, and 10 pixels are one unit of size, so 4
  // becomes 5.
  const Case cases[] = {
      {"a tap released 10 pixels away clicks with the begin cell and the release point",
       none,
       {{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kEnded, 966, 548)}},
       {"touch 100/100 0,-175", "click 100/100 0.0333,-174.9556", "touchEnd 100/100 0"}},
      {"released 11 pixels away: no click",
       none,
       {{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kEnded, 971, 540)}},
       {"touch 100/100 0,-175", "touchEnd 100/100 0"}},
      {"moves of 3 pixels or less do not drag",
       none,
       {{InTouch(0, kBegan, 960, 540)},
        {InTouch(0, kMoved, 963, 537)},
        {InTouch(0, kEnded, 963, 537)}},
       {"touch 100/100 0,-175", "click 100/100 0.0167,-175.0167", "touchEnd 100/100 0"}},
      {"a refused drag cancels the touch: no click, no end report",
       [this] { ctrl.allowDrag = false; },
       {{InTouch(0, kBegan, 960, 540)},
        {InTouch(0, kMoved, 1050, 540)},
        {InTouch(0, kEnded, 960, 540)}},
       {"touch 100/100 0,-175", "drag? 0.5,-175 0.4"}},
      {"with IsBreakFingerTouch a drag reports the finger and moves no camera",
       [this] { layer->IsBreakFingerTouch = true; },
       {{InTouch(0, kBegan, 960, 540)},
        {InTouch(0, kMoved, 1050, 540)},
        {InTouch(0, kEnded, 1050, 540)}},
       {"touch 100/100 0,-175", "drag? 0.5,-175 0.4", "onDrag 0.5,-175", "touchEnd 100/100 0"}},
      {"a touch over UI never reaches the map",
       [] {
         UIManagerPort::isTablet = true;
         // The view now starts at a tenth of the width, 192 of 1920 pixels, so a touch at x = 20
         // falls in the margin beside it.
         UIManagerPort::cameraViewRect = {0.1f, 0, 0.8f, 1};
       },
       {{InTouch(0, kBegan, 20, 540)}, {InTouch(0, kEnded, 20, 540)}},
       {}},
      {"unbinding during a touch: later samples do nothing",
       none,
       {{InTouch(0, kBegan, 960, 540)}},
       {"touch 100/100 0,-175"}},
      {"a pinch reports its begin and end and asks for each size",
       [this] { Camera().SetOrthographicSize(4); },
       {{InTouch(0, kBegan, 900, 540), InTouch(1, kBegan, 1000, 540)},
        {InTouch(0, kStill, 900, 540), InTouch(1, kMoved, 990, 540)},
        {InTouch(0, kStill, 900, 540), InTouch(1, kEnded, 990, 540)}},
       {"twoTouch", "scale? 5", "twoTouchEnd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one core, camera and receiver, so whatever a case may change is put back
    // before the next one.
    ctrl = InCtrlReceiver{};
    layer->IsBreakFingerTouch = false;
    UIManagerPort::Reset();
    Camera().SetOrthographicSize(3);
    PutCamera(100, 100);
    Bind();
    // Runs after the reset and Bind, so the case's own settings are the ones in force while its
    // frames play.
    c.setUp();
    Play(c.frames);
    // The case is recognised by the start of its name; renaming it would skip the unbinding and
    // the samples after it.
    if (std::string(c.name).rfind("unbinding", 0) == 0) {
      core->SetMapBasicLayer(static_cast<IMapBasicLayer*>(nullptr));
      Play({{InTouch(0, kMoved, 1100, 540)}, {InTouch(0, kEnded, 1100, 540)}});
    }
    // One more frame without touches, so that a call made a step late would also show up in the
    // journal.
    PlayOne(InFrame{});
    EXPECT_EQ(Calls(), c.expected);
    // A glide still running would move the camera during the next case.
    core->StopIntertia();
  }
}

TEST_F(InTouchCoreTest, ADragMovesTheTargetAgainstTheFingerAndTheReleaseGlidesOn) {
  Bind();
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kMoved, 1050, 540)}});
  // A reference to the live record, so the checks after each further frame read the new values.
  const OneFingerParam& one = core->OneFinger();
  EXPECT_TRUE(one.startDrag);
  // 90 pixels are 0.5 map units, of which the camera target takes 0.8. The direction is the
  // finger's (0 is to the right), hence the target's x of -0.4.
  EXPECT_FLOAT_EQ(one.dragSpeed, 0.4f);
  EXPECT_NEAR(one.dragDirection, 0, 1e-6);
  EXPECT_NEAR(one.lastCameraX, -0.4f, 1e-5);
  EXPECT_NEAR(one.lastCameraY, -175, 1e-5);
  // The camera approaches the target damped, not at once.
  EXPECT_LT(CameraPos().x, 0);
  EXPECT_GT(CameraPos().x, -0.4f);
  // The next sample is measured from the last one, with the moved camera.
  PlayOne({InTouch(0, kMoved, 1050, 630)});
  EXPECT_NEAR(one.dragSpeed, 0.4f, 1e-5);
  EXPECT_NEAR(one.dragDirection, std::numbers::pi / 2, 1e-5);
  EXPECT_NEAR(one.lastCameraY, -175.4f, 1e-4);
  // The total adds up the length of both steps, 0.4 + 0.4, not the straight distance from the
  // start.
  EXPECT_NEAR(one.totalDragDis, 0.8f, 1e-5);
  ctrl.journal.clear();
  PlayOne({InTouch(0, kEnded, 1050, 630)});
  // No click after the drag; the glide: 10/3 of the last step, against
  // the finger, over 0.16 s with a quadratic ease-out.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"drag? -0.4,-176.7333 2.1333", "touchEnd 100/100 0"}));
  ASSERT_NE(core->DragIntertiaTweener(), nullptr);
  EXPECT_FLOAT_EQ(core->DragIntertiaTweener()->Duration(), 0.16f);
  EXPECT_EQ(core->DragIntertiaTweener()->GetEase(), Platform::Engine::Ease::OutQuad);
  // Six frames without touches carry the tween past its end, so the camera now stands on the
  // target exactly.
  Play(std::vector<InFrame>(6, InFrame{}));
  EXPECT_NEAR(CameraPos().x, -0.4f, 1e-4);
  EXPECT_NEAR(CameraPos().y, -175.4f - 0.4f * 10 / 3, 1e-4);
  EXPECT_TRUE(core->OneFinger().IsClear());
}

TEST_F(InTouchCoreTest, AStepThatWouldLeaveTheBoundsPolygonIsRefused) {
  // A small square around the camera: 0.5 to each side.
  mapObject->configParam.vixPos = {{{-0.5f, -174.5f}, {0.5f, -174.5f}, {0.5f, -175.5f}, {-0.5f, -175.5f}}};
  // The polygon is set before Bind, so that the core is bound with the small bounds already in
  // place.
  Bind();
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kMoved, 1050, 540)}});
  EXPECT_NEAR(core->OneFinger().lastCameraX, -0.4f, 1e-5);
  // Another 0.4 would reach -0.8: beyond the square's left edge.
  PlayOne({InTouch(0, kMoved, 1140, 540)});
  EXPECT_NEAR(core->OneFinger().lastCameraX, -0.4f, 1e-5);
  // The point where the refused step would have crossed the polygon's left edge.
  EXPECT_NEAR(core->OneFinger().outBlockX, -0.5f, 1e-4);
  EXPECT_NEAR(core->OneFinger().outBlockY, -175, 1e-4);
  // The finger keeps its place: a step back is measured from 1140.
  PlayOne({InTouch(0, kMoved, 1095, 540)});
  // 45 pixels back are 0.25 units, so the target moves by 0.2 from -0.4 to -0.2. Measured from
  // 1050 the same sample would be a step to the right and ask for -0.6, outside the square.
  EXPECT_NEAR(core->OneFinger().lastCameraX, -0.2f, 1e-5);
}

TEST_F(InTouchCoreTest, OutsideThePolygonCorrectStepsTheCameraBackInsteadOfDragging) {
  // The camera at x = 0 lies ten units to the left of this polygon.
  mapObject->configParam.vixPos = {{{10, -170}, {20, -170}, {20, -180}, {10, -180}}};
  Bind();
  PlayOne({InTouch(0, kBegan, 960, 540)});
  ctrl.journal.clear();
  PlayOne({InTouch(0, kMoved, 1050, 540)});
  // The receiver is not even asked, because this step is a correction and not a drag.
  EXPECT_TRUE(Calls().empty());
  // 0.1 × the maximum drag speed (0.07) along the last finger direction (0).
  EXPECT_NEAR(core->OneFinger().lastCameraX, 0.007f, 1e-6);
  // The camera is already on the target, unlike a drag, which approaches it over several frames.
  EXPECT_NEAR(CameraPos().x, 0.007f, 1e-6);
  EXPECT_EQ(CameraPos().z, 0);
}

TEST_F(InTouchCoreTest, PinchSizesAreClampedIntoTheLayerLimits) {
  struct Case {
    float startSize;
    float fromX, toX;  // second finger; the first stays at 900
    float size;
  };
  // 10 pixels of finger distance are one unit of size, and spreading the fingers makes the size
  // smaller. From 5.5, closing from 100 to 50 pixels would give 10.5, which is cut to 6.
  const Case cases[] = {
      {2.0f, 1000, 1030, 2.0f},  // 2 - 3 = -1, clamped to the smallest size
      {2.0f, 1000, 990, 3.0f},   {5.5f, 1000, 900 + 50, 6.0f}, {4.0f, 1000, 1005, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toX);
    Camera().SetOrthographicSize(c.startSize);
    Bind();
    ctrl.journal.clear();
    Play({{InTouch(0, kBegan, 900, 540), InTouch(1, kBegan, c.fromX, 540)},
          {InTouch(0, kStill, 900, 540), InTouch(1, kMoved, c.toX, 540)}});
    // Fingers that rest must not zoom again, so the journal below holds a single size request.
    PlayOne(InFrame{InTouch(0, kStill, 900, 540), InTouch(1, kStill, c.toX, 540)});
    EXPECT_FLOAT_EQ(Camera().GetOrthographicSize(), c.size);
    EXPECT_FLOAT_EQ(core->TwoFinger().lastCameraSize, c.size);
    EXPECT_FLOAT_EQ(core->TwoFinger().speed, c.size - c.startSize);
    // The receiver is asked for the size after clamping, even when that equals the start size, as
    // in the first case.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"twoTouch", "scale? " + InNum(c.size)}));
    PlayOne(InFrame{InTouch(0, kEnded, 900, 540), InTouch(1, kEnded, c.toX, 540)});
    EXPECT_TRUE(core->TwoFinger().clear);
  }
}

TEST_F(InTouchCoreTest, ARefusedSizeKeepsTheCameraButMovesThePinchOn) {
  Camera().SetOrthographicSize(4);
  Bind();
  ctrl.allowScale = false;
  Play({{InTouch(0, kBegan, 900, 540), InTouch(1, kBegan, 1000, 540)},
        {InTouch(0, kStill, 900, 540), InTouch(1, kMoved, 990, 540)},
        InFrame{}});
  EXPECT_EQ(Camera().GetOrthographicSize(), 4);
  // The record takes the refused size and the new finger distance, so the next step is measured
  // from 5 and 90, not from what the camera shows.
  EXPECT_EQ(core->TwoFinger().lastCameraSize, 5);
  EXPECT_EQ(core->TwoFinger().lastTwoFingerDis, 90);
}

TEST_F(InTouchCoreTest, WheelScrollZoomsByTheZoomFactorAndClearsAtALimit) {
  Camera().SetOrthographicSize(3);
  Bind();
  // The scroll amount times the zoom factor, here 1, is taken off the size: 3 - 0.5 = 2.5. The
  // camera changes within the call, with no frame in between.
  core->PcScroll(0.5f);
  EXPECT_EQ(Camera().GetOrthographicSize(), 2.5f);
  EXPECT_FALSE(core->TwoFinger().clear);
  core->PcScroll(1.0f);  // 1.5 is below the smallest size
  EXPECT_EQ(Camera().GetOrthographicSize(), 2.0f);
  EXPECT_TRUE(core->TwoFinger().clear);
  core->PcScroll(-1.0f);
  EXPECT_EQ(Camera().GetOrthographicSize(), 3.0f);
  // A scroll of 0 ends the wheel gesture: the record that the step before left open is cleared.
  core->PcScroll(0);
  EXPECT_TRUE(core->TwoFinger().clear);
}

TEST_F(InTouchCoreTest, NothingActsWhileTheMapCameraIsOff) {
  Bind();
  frame->MapCameraEnabled(false);
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kEnded, 960, 540)}});
  EXPECT_TRUE(ctrl.journal.empty());
  frame->MapCameraEnabled(true);
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kEnded, 960, 540)}});
  // Touch, click and touch end: the core works again without a new Bind.
  EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(InTouchCoreTest, ANewTouchStopsTheGlideAndDestructionClears) {
  Bind();
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kMoved, 1050, 540)}, {InTouch(0, kEnded, 1050, 540)}});
  // A copy of the handle, so that the tween can still be checked after the core has dropped its
  // own.
  Platform::Engine::TweenHandle glide = core->DragIntertiaTweener();
  ASSERT_NE(glide, nullptr);
  PlayOne({InTouch(0, kBegan, 960, 540)});
  EXPECT_FALSE(glide->IsActive());
  EXPECT_EQ(core->DragIntertiaTweener(), nullptr);
  // Taken before the destruction, since the raw pointer must not be used afterwards; the handle
  // reports the loss as null.
  Platform::Engine::Handle<MapTouchFingerCore> handle = Platform::Engine::HandleOf(core);
  world.runtime.DestroyImmediate(core);
  EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
