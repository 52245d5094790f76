// The battle map's touch camera driven by scripted touches: taps, drags
// with their glide, refused and corrected steps, pinch and scroll zoom,
// and the Enable switch.
//
// World: a 200 x 200 pixel screen and an orthographic camera of size 10
// at (0, 0, -10), so 10 pixels are 1 world unit and the screen centre
// (100, 100) lies under the camera. The outline is a square around the
// origin; a frame sets the touches, polls them and steps the engine.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "battle_rules/scenes/scene_tools.h"
#include "battle_view/map_finger_touch.h"
#include "map_view/tests/in_touch_fixture.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace FingerTouchTesting {

using InTesting::InFrame;
using InTesting::InTouch;
using InTesting::kBegan;
using InTesting::kEnded;
using InTesting::kMoved;
using InTesting::kStill;
using Platform::Engine::Camera;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

constexpr float kFrame = 1.0f / 32;
constexpr float kNear = 1e-4f;

// A square outline of half side `half` around the origin, crossed as the
// battle map scene crosses its outline: edge by edge, in corner order.
class SquareMap final : public IUseFingerMap {
 public:
  explicit SquareMap(float half)
      : corners{{{-half, half}, {half, half}, {half, -half}, {-half, -half}}} {}

  const std::array<Vector2, 4>& VixPos() const override { return corners; }
  bool LineMapGridIntersect(float ux, float uy, float tx, float ty, float& ox,
                            float& oy) const override {
    ox = oy = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      const Vector2& a = corners[i];
      const Vector2& b = corners[(i + 1) % corners.size()];
      if (HalvoCommon::SceneTools::LineLineIntersect(ux, uy, tx, ty, a.x, a.y, b.x, b.y, ox, oy))
        return true;
    }
    return false;
  }

  std::array<Vector2, 4> corners;
};

class MapFingerTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Engine::Screen::SetSize(200, 200);
    auto& registry = runtime.Registry();
    if (registry.Of<Camera>() == nullptr) Platform::Engine::RegisterCameraComponents(registry);
    const auto object = runtime.CreateObject("BattleCamera");
    object->GetTransform().SetPosition({0, 0, -10});
    camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(10);
    runtime.Step(kFrame);
  }
  void TearDown() override { Platform::Engine::Screen::Reset(); }

  // A touch camera with the scene's limits and the given tap radius.
  void Make(float radiu, float half = 100, bool enable = true) {
    map = std::make_unique<SquareMap>(half);
    touch = std::make_unique<MapFingerTouch>(map.get(), enable, camera, 1.7f, 0.5f, radiu, 0.07f,
                                             map->VixPos());
  }
  void Play(const InFrame& touches) {
    Platform::Engine::Input::SetTouches(touches);
    touch->Update();
    runtime.Step(kFrame);
  }
  void Play(const std::vector<InFrame>& frames) {
    for (const InFrame& frame : frames) Play(frame);
  }
  // Frames without touches, for the tweens to run out.
  void Settle(int frames = 6) { Play(std::vector<InFrame>(frames, InFrame{})); }
  Vector3 At() const { return camera->GetTransform().GetPosition(); }
  static InFrame One(Platform::Engine::TouchPhase phase, float x, float y = 100) {
    return {InTouch(0, phase, x, y)};
  }

  InTesting::InInputGuard input;
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Camera> camera;
  std::unique_ptr<SquareMap> map;
  std::unique_ptr<MapFingerTouch> touch;
};

TEST_F(MapFingerTouchTest, ALiftWithinTheRadiusIsATapAndMovesNothing) {
  Make(1.0f);
  // 5 pixels: under the core's 3-pixel filter for the end, inside radius 1.
  Play({One(kBegan, 100), One(kStill, 100), One(kEnded, 105)});
  Settle();
  EXPECT_EQ(touch->cameraMoveTweener, nullptr);
  EXPECT_NEAR(At().x, 0, kNear);
  EXPECT_NEAR(At().y, 0, kNear);
}

TEST_F(MapFingerTouchTest, DragStepsMoveAgainstTheFingerAndTheLiftGlides) {
  struct Case {
    const char* name;
    float radiu;
    bool cameraEnabled;
    float endX;  // where the camera rests
  };
  // One 10-pixel step right: 1 world unit, 0.8 of it the other way; the
  // glide adds 0.8 x 5 / 3.
  const Case cases[] = {
      {"glide", 0.5f, true, -0.8f - 0.8f * 5 / 3},
      {"short drag is a tap", 2.0f, true, -0.8f},
      {"disabled camera has no glide", 0.5f, false, -0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->SetEnabled(c.cameraEnabled);
    Make(c.radiu);
    Play({One(kBegan, 100), One(kMoved, 110)});
    Settle(1);
    EXPECT_NEAR(At().x, -0.8f, kNear);
    EXPECT_NEAR(At().z, -10, kNear);  // a step keeps the camera's depth
    EXPECT_NEAR(touch->oneFingerParam->totalDragDis, 0.8f, kNear);
    EXPECT_NEAR(touch->oneFingerParam->lastCameraX, -0.8f, kNear);
    Play(One(kEnded, 110));
    Settle();
    EXPECT_NEAR(At().x, c.endX, kNear);
    EXPECT_NEAR(At().y, 0, kNear);
    EXPECT_EQ(touch->cameraMoveTweener != nullptr, c.endX != -0.8f);
    // The lift clears the drag but keeps the radius.
    EXPECT_FALSE(touch->oneFingerParam->startDrag);
    EXPECT_EQ(touch->oneFingerParam->totalDragDis, 0);
    EXPECT_EQ(touch->oneFingerParam->radiu, c.radiu);
  }
}

TEST_F(MapFingerTouchTest, AStepAcrossTheOutlineCountsButDoesNotMove) {
  Make(0.5f, 0.5f);
  Play({One(kBegan, 100), One(kMoved, 110)});
  Settle(1);
  const MapFingerTouch::OneFingerParam& one = *touch->oneFingerParam;
  EXPECT_NEAR(one.totalDragDis, 0.8f, kNear);
  EXPECT_FALSE(one.startDrag);
  EXPECT_EQ(one.lastCameraX, 0);
  EXPECT_NEAR(one.outBlockX, -0.5f, kNear);  // where the path met the left edge
  EXPECT_NEAR(one.outBlockY, 0, kNear);
  EXPECT_NEAR(At().x, 0, kNear);
  // A second refused step adds again.
  Play(One(kMoved, 120));
  EXPECT_NEAR(touch->oneFingerParam->totalDragDis, 1.6f, kNear);
  Play(One(kEnded, 120));
  Settle();
  EXPECT_EQ(touch->cameraMoveTweener, nullptr);
  EXPECT_NEAR(At().x, 0, kNear);
}

TEST_F(MapFingerTouchTest, ACameraOutsideTheOutlineIsPushedBackInsteadOfMoving) {
  Make(0.5f, 0.5f);
  Play({One(kBegan, 100), One(kMoved, 104)});  // 0.32 left, direction 0
  Settle(1);
  ASSERT_NEAR(At().x, -0.32f, kNear);
  camera->GetTransform().SetPosition({-0.6f, 0, -10});  // out past the left edge
  Play(One(kMoved, 110));
  // Back along the finger's direction by 0.07 x 0.1, from the last target.
  EXPECT_NEAR(At().x, -0.32f + 0.007f, kNear);
  EXPECT_NEAR(At().z, 0, kNear);
  EXPECT_NEAR(touch->oneFingerParam->totalDragDis, 0.32f, kNear);  // the step was skipped
}

TEST_F(MapFingerTouchTest, ANewTouchLetsARunningGlideRunOut) {
  Make(0.5f);
  Play({One(kBegan, 100), One(kMoved, 110)});
  Settle(1);
  Play(One(kEnded, 110));
  const MapFingerTouch::TweenHandle glide = touch->cameraMoveTweener;
  ASSERT_NE(glide, nullptr);
  Play(One(kBegan, 100));  // down again mid-glide, and held
  EXPECT_TRUE(glide->IsPlaying());
  Play(std::vector<InFrame>(6, One(kStill, 100)));
  EXPECT_NEAR(At().x, -0.8f - 0.8f * 5 / 3, kNear);
}

TEST_F(MapFingerTouchTest, APinchChangesTheSizeByATenthOfTheWidening) {
  struct Case {
    float startSize;
    float endSize;
  };
  // 400 -> 410 pixels is +1.0, held to 1.7.
  const Case cases[] = {{0.6f, 1.6f}, {1.6f, 1.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startSize);
    camera->SetOrthographicSize(c.startSize);
    Make(0.5f);
    Play({{InTouch(0, kBegan, 0, 100), InTouch(1, kBegan, 400, 100)},
          {InTouch(0, kStill, 0, 100), InTouch(1, kMoved, 410, 100)}});
    Settle(2);
    EXPECT_NEAR(camera->GetOrthographicSize(), c.endSize, kNear);
    const MapFingerTouch::TwoFingerParam& two = *touch->twoFingerParam;
    EXPECT_NEAR(two.speed, c.endSize - c.startSize, kNear);
    EXPECT_NEAR(two.lastTwoFingerDis, 410, kNear);
    EXPECT_FALSE(two.clear);
    // The points of the pinch start are kept.
    EXPECT_EQ(touch->m_twoFingerData.Point2.x, 400);
    Play({InTouch(0, kStill, 0, 100), InTouch(1, kEnded, 410, 100)});
    EXPECT_TRUE(touch->twoFingerParam->clear);
  }
}

TEST_F(MapFingerTouchTest, ScrollShrinksBy0Point3AndAHeldSizeClearsThePinch) {
  camera->SetOrthographicSize(1.0f);
  Make(0.5f);
  touch->PcScroll(1);
  Settle(1);
  EXPECT_NEAR(camera->GetOrthographicSize(), 0.7f, kNear);
  EXPECT_NEAR(touch->twoFingerParam->speed, -0.3f, kNear);
  EXPECT_FALSE(touch->twoFingerParam->clear);
  touch->PcScroll(1);  // 0.4: held at 0.5
  Settle(1);
  EXPECT_NEAR(camera->GetOrthographicSize(), 0.5f, kNear);
  EXPECT_TRUE(touch->twoFingerParam->clear);
  touch->PcScroll(-1);  // starts again from the camera's size
  Settle(1);
  EXPECT_NEAR(camera->GetOrthographicSize(), 0.8f, kNear);
  touch->PcScroll(0);
  EXPECT_TRUE(touch->twoFingerParam->clear);
}

TEST_F(MapFingerTouchTest, WithEnableOffNoGestureStarts) {
  camera->SetOrthographicSize(1.0f);
  Make(0.5f, 100, false);
  Play({One(kBegan, 100), One(kMoved, 110), One(kMoved, 130), One(kEnded, 130)});
  Play({{InTouch(0, kBegan, 0, 100), InTouch(1, kBegan, 400, 100)},
        {InTouch(0, kStill, 0, 100), InTouch(1, kMoved, 410, 100)}});
  Settle();
  EXPECT_NEAR(At().x, 0, kNear);
  EXPECT_NEAR(camera->GetOrthographicSize(), 1.0f, kNear);
  EXPECT_EQ(touch->cameraMoveTweener, nullptr);
  EXPECT_EQ(touch->oneFingerParam->totalDragDis, 0);
  EXPECT_TRUE(touch->twoFingerParam->clear);
  // Switched on, the same drag moves (size 1: 10 pixels are 0.1).
  touch->Enable(true);
  Play({One(kBegan, 100), One(kMoved, 110)});
  Settle(1);
  EXPECT_NEAR(At().x, -0.08f, kNear);
}

}  // namespace FingerTouchTesting
