// The scene maps' touch handler on its component, stepped by the engine
// from scripted touches over the camera layer's test world (one pixel is
// 1/180 map unit at size 3; the screen centre lies under the camera):
// clicks by pixels and by map distance, blocked clicks, glides and their
// decay, drags at 1.5 × the finger, pinch steps and limits, long presses,
// the map object's own drags, UI touches, and a step that throws.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_utils/fun.h"
#include "game_utils/ports/ui_manager_port.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/basic_layer.h"
#include "map_view/i_map_finger_touch.h"
#include "map_view/map_finger_touch_comp.h"
#include "map_view/map_touch_finger.h"
#include "map_view/tests/cam_layer_fixture.h"
#include "map_view/tests/in_touch_fixture.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"

namespace {

using namespace InTesting;

// Runs the touch component frame by frame and compares one journal of everything that happened.
// InFingerTouchRecorder plays the map script: it answers the component's questions from plain
// flags and writes the calls it gets into the fixture's notes. The fixture's scene handlers write
// the start and the cancel of camera drags into the same notes, so the order between script calls
// and camera drags can be checked too. A test sets flags or config, binds again if the config
// changed, plays touch frames, then reads the notes, the finger records and the camera.
class InFingerTouchRecorder final : public IMapFingerTouch {
 public:
  explicit InFingerTouchRecorder(std::vector<std::string>& journal) : journal(journal) {}

  bool BlockScale() const override { return blockScale; }
  void BlockScale(bool v) override { blockScale = v; }
  // BlockTouch and IsBlockTouch read the same flag, so setting it changes both answers; scale and
  // click work alike.
  bool BlockTouch() const override { return blockTouch; }
  void BlockTouch(bool v) override { blockTouch = v; }
  bool BlockClick() const override { return blockClick; }
  void BlockClick(bool v) override { blockClick = v; }
  bool IsBreakDragCamera() const override { return breakDrag; }
  void IsBreakDragCamera(bool v) override { breakDrag = v; }
  bool IsBlockTouch() const override { return blockTouch; }
  bool IsBlockScale() const override { return blockScale; }
  bool IsBlockClick() const override { return blockClick; }
  bool IsValid() const override { return true; }
  float TriggerLongTouchTime() const override { return longTime; }
  void TriggerLongTouchTime(float v) override { longTime = v; }

  void OnTouchMap(int32_t point, float x, float y) override {
    // Throws before writing, so a failed touch leaves no entry in the journal.
    if (throwOnTouch) throw std::runtime_error("touch script failed");
    journal.push_back("touch " + std::to_string(point) + " " + InPt(x, y));
  }
  void OnClickMap(int32_t point, float x, float y) override {
    journal.push_back("click " + std::to_string(point) + " " + InPt(x, y));
  }
  void OnCancelSelfDrag(int32_t, float x, float y) override {
    journal.push_back("cancelSelfDrag " + InPt(x, y));
  }
  // Asked while a finger drags: true hands the movement to OnSelfDrag, and the camera stays out of
  // it.
  bool OnUseSelfDrag() override { return selfDrag; }
  void OnSelfDrag(float x, float y) override { journal.push_back("selfDrag " + InPt(x, y)); }
  // The position is left out of the entry, so the long press tests compare only the cell.
  void OnLongTouch(int32_t point, float, float) override {
    journal.push_back("longTouch " + std::to_string(point));
  }
  void OnLongTouchEnd(int32_t point, float, float) override {
    journal.push_back("longTouchEnd " + std::to_string(point));
  }
  void OnLongDrag(float x, float y) override { journal.push_back("longDrag " + InPt(x, y)); }
  void OnTouchUI() override { journal.push_back("touchUI"); }

  bool blockScale = false, blockTouch = false, blockClick = false, breakDrag = false;
  bool selfDrag = false;
  bool throwOnTouch = false;
  float longTime = 0.6f;
  // A reference to the fixture's vector: the recorder owns nothing, and the vector has to outlive
  // it.
  std::vector<std::string>& journal;
};

class InMapTouchFingerTest : public CamTesting::CamLayerTest {
 protected:
  // The component types must be known to the runtime's registry before SetUp adds them to an
  // object.
  InMapTouchFingerTest() {
    BasicLayer::RegisterType(world.runtime.Registry());
    MapFingerTouchComp::RegisterType(world.runtime.Registry());
  }

  void SetUp() override {
    CamLayerTest::SetUp();
    auto object = world.runtime.CreateObject("SceneMap");
    scene = object->AddComponent<BasicLayer>().Get();
    comp = object->AddComponent<MapFingerTouchComp>().Get();
    // A copy: the tests change these limits without touching the map object's own config.
    config = mapObject->configParam;
    // The names run against the numbers: ScaleMax holds the smallest camera size, 2, and ScaleMin
    // the largest, 6.
    config.cameraScaleMax = 2;
    config.cameraScaleMin = 6;
    // In map units, and wide on purpose: at 180 pixels per unit it is 18 pixels, so it lies just
    // beyond the 16 pixel click radius and the two limits can be told apart.
    config.limitDragMinDis = 0.1f;
    scene->SetData(grid, nullptr, {{1, 2}, {2, 3}, {3, 5}, {5, 6}}, {64, 96, 96, 128},
                   config.vixPos, 10, 6, 2, 3);
    scene->BasicLayerPlayerStartDragCameraHandler = [this] { notes.push_back("startDrag"); };
    scene->BasicLayerPlayerCancelDragCameraHandler = [this] { notes.push_back("cancelDrag"); };
    scene->ShowMap(grid->ToIndex(100, 100), 3);
    comp->Set(&touch, scene, config, false);
    Step();
    // Drops whatever the setup itself reported, so each test starts with an empty journal.
    notes.clear();
  }
  // The UI settings are static and would otherwise leak from a test that sets them into the next
  // one.
  void TearDown() override { UIManagerPort::Reset(); }

  // Hands over the fixture's current config; a changed field reaches the handler only through this
  // call.
  void Rebind(bool canLongPress) { comp->Set(&touch, scene, config, canLongPress); }
  void PlayOne(const InFrame& frame) {
    Input::SetTouches(frame);
    Step();
  }
  void Play(const std::vector<InFrame>& frames) {
    for (const InFrame& frame : frames) PlayOne(frame);
  }
  // Looked up anew on each call, so a test does not hold on to a handler from before a Rebind.
  MapTouchFinger& Finger() { return *comp->TouchFinger(); }
  std::string Center() const { return std::to_string(grid->ToIndex(100, 100)); }

  std::vector<std::string> notes;
  // Declared after notes, because members are built in order and the recorder binds to that
  // vector.
  InFingerTouchRecorder touch{notes};
  InInputGuard input;
  MapObjectConfigParam config;
  // Plain pointers to components that belong to the runtime's object; the fixture does not delete
  // them.
  BasicLayer* scene = nullptr;
  MapFingerTouchComp* comp = nullptr;
};

TEST_F(InMapTouchFingerTest, SetMakesTheHandlerWithItsRadiusAndGlideCap) {
  EXPECT_TRUE(Finger().IsValid());
  EXPECT_EQ(Finger().One().CheckClickLimitRadiu, 16);
  EXPECT_FLOAT_EQ(Finger().LimitDragPower(), 0.16f);
  // The glide cap depends on the zoom factor and is set while binding, hence the Rebind before the
  // next check.
  config.zoomFactor = 2;
  Rebind(true);
  EXPECT_FLOAT_EQ(Finger().LimitDragPower(), 0.7f);
  EXPECT_TRUE(Finger().CanLongPress());
  EXPECT_EQ(Finger().BasicData(), grid.get());
}

TEST_F(InMapTouchFingerTest, TapsClickOrGlideByPixelsAndMapDistance) {
  struct Case {
    const char* name;
    float releaseX;
    bool blockClick;
    std::vector<std::string> expected;
  };
  const std::string c = Center();
  // Two limits apply in turn. Up to 16 pixels the release is a plain click. Beyond that the map
  // distance decides: 17 pixels are 0.0944 units, not above 0.1, so the drag is cancelled and the
  // click still comes, while 20 pixels are 0.1111 units and start a glide. Blocking clicks removes
  // just the click entry; the glide remains.
  const Case cases[] = {
      {"16 pixels: a click", 976, false, {"touch " + c + " 0,-175", "click " + c + " 0.0889,-175"}},
      {"17 pixels, 0.094 map units (not above 0.1): still a click", 977, false,
       {"touch " + c + " 0,-175", "cancelDrag", "click " + c + " 0.0944,-175"}},
      {"20 pixels, 0.111 map units: a glide", 980, false,
       {"touch " + c + " 0,-175", "cancelDrag", "startDrag", "glide"}},
      {"blocked, released where it began: nothing", 960, true, {"touch " + c + " 0,-175"}},
      {"blocked, 16 pixels and not beyond the drag limit: nothing", 976, true,
       {"touch " + c + " 0,-175"}},
      {"blocked, 17 pixels: no click either", 977, true, {"touch " + c + " 0,-175", "cancelDrag"}},
      {"blocked, 20 pixels: a glide", 980, true,
       {"touch " + c + " 0,-175", "cancelDrag", "startDrag", "glide"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A glide of the case before has moved the camera, and the expected map points count from the
    // centre.
    scene->ShowMap(grid->ToIndex(100, 100), 3);
    touch.blockClick = k.blockClick;
    // Drops finger and glide state first; the notes are cleared after it, so nothing this reports
    // can end up in the case.
    Finger().ToBackGround();
    notes.clear();
    Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kEnded, k.releaseX, 540)}});
    // A glide has no callback of its own, so the test adds the entry by hand.
    if (Finger().Glide().Playing()) notes.push_back("glide");
    EXPECT_EQ(notes, k.expected);
    Finger().ToBackGround();
    // Ends the scene's drag state, which a glide cut off halfway would leave on for the next case.
    scene->OnCancelDragCamera();
  }
}

TEST_F(InMapTouchFingerTest, AGlideDecaysFrameByFrameUntilBelowAHundredth) {
  const int32_t level = Fun::NoticeLv.load();
  // The notice level is global. It is lowered so that the power gets logged, and put back right
  // after the two frames.
  Fun::NoticeLv = 0;
  Platform::Engine::LogCapture capture;
  // 18 pixels right: power 0.1, the camera glides left.
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kEnded, 978, 540)}});
  Fun::NoticeLv = level;
  bool logged = false;
  for (const std::string& line : capture.Lines())
    logged = logged || line.find("OneFingerUp movePower = 0.1") != std::string::npos;
  EXPECT_TRUE(logged);
  std::vector<float> steps;
  float lastX = 0;
  // The release frame has already moved the camera once, from x = 0, so the first step is taken
  // before the loop.
  steps.push_back(lastX - Finger().Glide().cameraPos.x);
  lastX = Finger().Glide().cameraPos.x;
  // The limit of 20 frames ends the test even if the glide never stopped.
  for (int32_t frame = 0; frame < 20 && Finger().Glide().Playing(); ++frame) {
    PlayOne({});
    // Asked again after the frame, since the frame that ends the glide adds no step.
    if (Finger().Glide().Playing()) {
      steps.push_back(lastX - Finger().Glide().cameraPos.x);
      lastX = Finger().Glide().cameraPos.x;
    }
  }
  // Each step is the one before divided by a divisor that grows by 0.05: 0.1 / 1.05 = 0.095238,
  // then / 1.1 = 0.086580, and so on up to / 1.45 = 0.014088. The next, / 1.5, would be 0.0094,
  // below 0.01, and there the glide ends after ten steps.
  const std::vector<float> expected = {0.1f,     0.095238f, 0.086580f, 0.075287f, 0.062739f,
                                       0.050191f, 0.038609f, 0.028599f, 0.020428f, 0.014088f};
  // Stops the test on a wrong count, as the loop below reads both lists by the same index.
  ASSERT_EQ(steps.size(), expected.size());
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 2e-5) << i;
  EXPECT_FALSE(Finger().Glide().Playing());
  EXPECT_EQ(notes.back(), "cancelDrag");
  EXPECT_FALSE(scene->IsDragState());
}

TEST_F(InMapTouchFingerTest, AGlideIsCappedAndStopsAtTheBounds) {
  // 54 pixels: power 0.3, capped at 0.16.
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kEnded, 1014, 540)}});
  EXPECT_FLOAT_EQ(Finger().Glide().movePower, 0.16f);
  Finger().ToBackGround();
  EXPECT_FALSE(Finger().Glide().Playing());
  // Inside a small bounds square the first glide step is refused.
  scene->vixPos = {{{-0.1f, -174.9f}, {0.1f, -174.9f}, {0.1f, -175.1f}, {-0.1f, -175.1f}}};
  // The capped glide above has moved the camera, which must be back inside the square before the
  // touch begins.
  scene->ShowMap(grid->ToIndex(100, 100), 3);
  notes.clear();
  // 140 pixels are 0.78 units, capped at 0.16, and that is still more than the 0.1 from the centre
  // to the square's edge.
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kEnded, 960, 400)}});
  Play({{}, {}});
  EXPECT_FALSE(Finger().Glide().Playing());
  EXPECT_EQ(notes.back(), "cancelDrag");
  // As the first step was refused, the scene never entered a drag, and no start is reported.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "startDrag"), 0);
}

TEST_F(InMapTouchFingerTest, DragsMoveTheCameraOneAndAHalfTimesAgainstTheFinger) {
  // 9 pixels are only 0.05 units, below the limit of 0.1, yet they turn the touch into a drag.
  // This sample only opens the drag and does not move the camera.
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kMoved, 969, 540)}});
  EXPECT_EQ(Finger().One().oneFingerStatus, OneFingerValue::OneFingerStatus_Move);
  PlayOne({InTouch(0, kMoved, 1005, 540)});
  // 36 pixels from the sample before are 0.2 units, times 1.5 is 0.3.
  EXPECT_NEAR(Finger().MoveDis(), 0.3f, 1e-5);
  EXPECT_NEAR(scene->DragX(), -0.3f, 1e-5);
  EXPECT_NEAR(Finger().One().cameraPos.x, -0.3f, 1e-5);
  // The total counts the finger's own way from the start without the factor 1.5: 45 pixels are
  // 0.25 units.
  EXPECT_NEAR(Finger().One().totalMoveDis, 0.25f, 1e-5);
  // The direction is the camera's, opposite to the finger: the finger went right, so it is pi.
  EXPECT_NEAR(Finger().One().moveDirection, 3.14159265f, 1e-5);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "startDrag"), 1);
  // A still finger drags nothing more.
  PlayOne({InTouch(0, kStill, 1005, 540)});
  EXPECT_NEAR(scene->DragX(), -0.3f, 1e-5);
  // Released further on: a glide with the larger of the last step and the
  // release's distance, against the finger.
  PlayOne({InTouch(0, kEnded, 1023, 540)});
  EXPECT_TRUE(Finger().Glide().Playing());
  // The last step was 0.3 and the release adds 18 pixels, or 0.1. The larger, 0.3, is cut to the
  // cap of 0.16.
  EXPECT_FLOAT_EQ(Finger().Glide().movePower, 0.16f);
  EXPECT_NEAR(Finger().Glide().moveDirection, 3.14159265f, 1e-5);
  EXPECT_TRUE(Finger().One().IsClear());
}

// A finger lifts where it last moved: the glide goes on the way the drag
// went, not along direction 0 (atan2 of a zero vector).
TEST_F(InMapTouchFingerTest, AReleaseOnTheLastPressPointGlidesOnAlongTheLastStep) {
  Play({{InTouch(0, kBegan, 960, 540)},
        {InTouch(0, kMoved, 969, 540)},
        {InTouch(0, kMoved, 1005, 540)},
        {InTouch(0, kEnded, 1005, 540)}});
  // The release is 0 pixels from the last sample, so power and direction can only come from the
  // step before.
  EXPECT_TRUE(Finger().Glide().Playing());
  EXPECT_NEAR(Finger().Glide().moveDirection, 3.14159265f, 1e-5);
}

TEST_F(InMapTouchFingerTest, TheMapObjectsOwnDragAndTheDragBreak) {
  touch.selfDrag = true;
  Play({{InTouch(0, kBegan, 960, 540)},
        {InTouch(0, kMoved, 969, 540)},
        {InTouch(0, kMoved, 1005, 540)},
        {InTouch(0, kEnded, 1005, 540)}});
  const std::string c = Center();
  // The sample at 969 only opens the drag; the one at 1005 reports the finger's map point, 45 /
  // 180 = 0.25. The release cancels the script's drag at that same point, and neither a click nor
  // a camera drag follows.
  EXPECT_EQ(notes, (std::vector<std::string>{"touch " + c + " 0,-175", "selfDrag 0.25,-175",
                                             "cancelSelfDrag 0.25,-175"}));
  notes.clear();
  touch.selfDrag = false;
  touch.breakDrag = true;
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kMoved, 1005, 540)}});
  EXPECT_EQ(notes, (std::vector<std::string>{"touch " + c + " 0,-175"}));
  EXPECT_EQ(CameraPos().x, 0);
  // The break keeps the touch in Begin, so the release below is judged by its distance: 0.25
  // units, above the limit of 0.1.
  EXPECT_EQ(Finger().One().oneFingerStatus, OneFingerValue::OneFingerStatus_Begin);
  // The release of a touch that never dragged still glides beyond the limit.
  PlayOne({InTouch(0, kEnded, 1005, 540)});
  EXPECT_EQ(notes, (std::vector<std::string>{"touch " + c + " 0,-175", "cancelDrag", "startDrag"}));
}

TEST_F(InMapTouchFingerTest, PinchStepsAndTheirLimits) {
  struct Case {
    float startSize;
    float toX;  // the second finger, from 1000; the first stays at 900
    float size;
  };
  // 25 pixels of finger distance are 0.1 of size. Closing by 50 pixels gives 3.2, and from 5.9
  // closing by 75 would give 6.2, which is cut to 6.
  const Case cases[] = {
      {3, 1025, 2.9f},  // 25 pixels at zoom factor 1: 0.1 smaller
      {3, 950, 3.2f},   {2, 1100, 2},  // at the smallest size nothing goes further in
      {5.9f, 925, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toX);
    // Each case sets its own start size, because the one before has left the camera at its result.
    scene->ZoomCameraByTweener(c.startSize, 0, nullptr, Platform::Engine::Ease::Linear, false);
    Play({{InTouch(0, kBegan, 900, 540), InTouch(1, kBegan, 1000, 540)},
          {InTouch(0, kStill, 900, 540), InTouch(1, kMoved, c.toX, 540)},
          {InTouch(0, kStill, 900, 540), InTouch(1, kStill, c.toX, 540)}});
    // The target, the camera and the scene's own height have to agree; the resting frame before
    // must not zoom any further.
    EXPECT_FLOAT_EQ(Finger().TwoTo(), c.size);
    EXPECT_FLOAT_EQ(Camera().GetOrthographicSize(), c.size);
    EXPECT_FLOAT_EQ(scene->CameraHeight(), c.size);
    PlayOne({InTouch(0, kStill, 900, 540), InTouch(1, kEnded, c.toX, 540)});
    EXPECT_TRUE(Finger().Two().clear);
  }
  // The same kind of pinch, from 100 to 200 pixels, now leaves the size at 3.
  touch.blockScale = true;
  scene->ZoomCameraByTweener(3, 0, nullptr, Platform::Engine::Ease::Linear, false);
  Play({{InTouch(0, kBegan, 900, 540), InTouch(1, kBegan, 1000, 540)},
        {InTouch(0, kStill, 900, 540), InTouch(1, kMoved, 1100, 540)},
        {}});
  EXPECT_EQ(Camera().GetOrthographicSize(), 3);
}

TEST_F(InMapTouchFingerTest, WheelScrollSteps) {
  // The return value tells whether the gesture is over: false for a step within the limits, true
  // when the size was clamped or the scroll is 0.
  EXPECT_FALSE(Finger().PcScroll(0.5f));
  // The wheel only sets the target; the camera takes the new size in the next frame.
  PlayOne({});
  EXPECT_FLOAT_EQ(Camera().GetOrthographicSize(), 2.5f);
  EXPECT_TRUE(Finger().PcScroll(1));  // below the smallest size: clamped
  PlayOne({});
  EXPECT_FLOAT_EQ(Camera().GetOrthographicSize(), 2);
  EXPECT_TRUE(Finger().Two().clear);
  EXPECT_TRUE(Finger().PcScroll(0));
  EXPECT_TRUE(Finger().PcScrollRange());
  touch.blockScale = true;
  // With scaling blocked the wheel is refused here too, although the size itself has not changed.
  EXPECT_FALSE(Finger().PcScrollRange());
}

TEST_F(InMapTouchFingerTest, ALongPressFiresOnceThenDragsAndEnds) {
  Rebind(true);
  PlayOne({InTouch(0, kBegan, 960, 540)});
  // 19 resting frames are 19/32 = 0.594 s, still short of the 0.6 s that the recorder asks for.
  for (int32_t i = 0; i < 19; ++i) PlayOne({InTouch(0, kStill, 960, 540)});
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "longTouch " + Center()), 0);
  PlayOne({InTouch(0, kStill, 960, 540)});  // 20 × 1/32 s = 0.625 s
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "longTouch " + Center()), 1);
  // Holding on after the report must not fire it again.
  for (int32_t i = 0; i < 5; ++i) PlayOne({InTouch(0, kStill, 960, 540)});
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "longTouch " + Center()), 1);
  notes.clear();
  Play({{InTouch(0, kMoved, 990, 540)},  // 0.167 map units: beyond the drag limit
        {InTouch(0, kMoved, 1000, 540)},
        {InTouch(0, kMoved, 1010, 540)},
        {InTouch(0, kStill, 1010, 540)},
        {InTouch(0, kEnded, 1010, 540)}});
  // The samples at 990 and 1000 bring no report of their own; both entries carry the point of
  // 1010, 50 / 180 = 0.2778. The release ends the long press, with neither a click nor a glide.
  EXPECT_EQ(notes, (std::vector<std::string>{"longDrag 0.2778,-175", "longDrag 0.2778,-175",
                                             "longTouchEnd " + Center()}));
  // A drag after a long press belongs to the script, so the camera stays where it was.
  EXPECT_EQ(CameraPos().x, 0);
}

TEST_F(InMapTouchFingerTest, TouchesOverUIOrBlockedNeverReachTheMap) {
  UIManagerPort::isTablet = true;
  // The camera's view begins at 10% of the width, so x = 20 lies outside it and the touch is
  // reported as one on the UI.
  UIManagerPort::cameraViewRect = {0.1f, 0, 0.8f, 1};
  Play({{InTouch(0, kBegan, 20, 540)}, {InTouch(0, kEnded, 20, 540)}});
  EXPECT_EQ(notes, (std::vector<std::string>{"touchUI"}));
  UIManagerPort::Reset();
  notes.clear();
  touch.blockTouch = true;
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kEnded, 960, 540)}});
  EXPECT_TRUE(notes.empty());
  touch.blockTouch = false;
  // The background flag on the component stops touches just as the script's own block does.
  comp->IsBackGround = true;
  Play({{InTouch(0, kBegan, 960, 540)}, {InTouch(0, kEnded, 960, 540)}});
  EXPECT_TRUE(notes.empty());
}

TEST_F(InMapTouchFingerTest, AThrowingStepTurnsTouchOffUntilTheMapIsEnteredAgain) {
  Platform::Engine::LogCapture capture;
  touch.throwOnTouch = true;
  PlayOne({InTouch(0, kBegan, 960, 540)});
  // The exception does not leave the step: the component catches it and remembers the error.
  EXPECT_TRUE(comp->IsError());
  // The script would work again from here, so the empty notes below show that the component itself
  // stays off.
  touch.throwOnTouch = false;
  Play({{InTouch(0, kEnded, 960, 540)}, {InTouch(0, kBegan, 960, 540)}});
  EXPECT_TRUE(notes.empty());
  int32_t errors = 0;
  for (const Platform::Engine::LogEntry& entry : capture.Entries())
    if (entry.type == Platform::Engine::LogType::Error &&
        entry.text.find("touch script failed") != std::string::npos)
      ++errors;
  // A single entry although two more frames were played: a component in error no longer calls the
  // script, so the log is not flooded.
  EXPECT_EQ(errors, 1);
  // Binding again is one way out of the error; going to the background, checked at the end, is the
  // other.
  Rebind(false);
  EXPECT_FALSE(comp->IsError());
  PlayOne({InTouch(0, kBegan, 960, 540)});
  EXPECT_EQ(notes, (std::vector<std::string>{"touch " + Center() + " 0,-175"}));
  touch.throwOnTouch = true;
  // The release finishes the touch from before, so the new begin reaches the script and throws.
  Play({{InTouch(0, kEnded, 960, 540)}, {InTouch(0, kBegan, 960, 540)}});
  EXPECT_TRUE(comp->IsError());
  comp->ToBackGround();
  EXPECT_FALSE(comp->IsError());
}

// A touch the throwing step cut off does not end as a click once the map
// is entered again.
TEST_F(InMapTouchFingerTest, EnteringAgainAfterAThrowDropsTheTouchItCutOff) {
  Platform::Engine::LogCapture capture;
  touch.throwOnTouch = true;
  PlayOne({InTouch(0, kBegan, 960, 540)});
  ASSERT_TRUE(comp->IsError());
  touch.throwOnTouch = false;
  Rebind(false);
  notes.clear();
  // The release is on the very pixel where the touch began. Had the record survived the Rebind,
  // this would be within 16 pixels and count as a click.
  PlayOne({InTouch(0, kEnded, 960, 540)});
  EXPECT_TRUE(notes.empty());
}

}  // namespace
