// Ground height under a point, the screen point on the ground, and screen
// points in the local space of UI rectangles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/externs.h"
#include "platform/engine/camera.h"
#include "platform/engine/physics.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

constexpr float kGroundTestTolerance = 1e-3f;

void ExternsExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kGroundTestTolerance);
  EXPECT_NEAR(actual.y, expected.y, kGroundTestTolerance);
  EXPECT_NEAR(actual.z, expected.z, kGroundTestTolerance);
}

// A 4 × 4 patch of ground (layer 9) at height 2 around the origin, a
// 2 × 2 × 2 crate (layer 14) standing on 0 at x 10, a tall box on a layer
// that is no ground at x 20, and a 2 × 2 pad (layer 14) at height 1 far
// out at x 50.
class ExternsGroundTest : public ::testing::Test {
 protected:
  ExternsGroundTest() {
    Platform::Engine::Screen::SetSize(1000, 500);
    Add("Ground", {0, 2, 0}, 9)
        ->AddComponent<Platform::Engine::PlaneCollider>()
        ->SetSize(Vector2{4, 4});
    Add("Crate", {10, 1, 0}, 14)->AddComponent<Platform::Engine::BoxCollider>()->SetSize({2, 2, 2});
    Add("Wall", {20, 0, 0}, 0)->AddComponent<Platform::Engine::BoxCollider>()->SetSize({2, 7, 2});
    Add("Pad", {50, 1, 0}, 14)
        ->AddComponent<Platform::Engine::PlaneCollider>()
        ->SetSize(Vector2{2, 2});
  }
  ~ExternsGroundTest() override {
    Platform::Engine::Screen::Reset();
    Platform::Engine::Input::SetMousePosition({0, 0, 0});
  }
  Handle<SceneObject> Add(const char* name, const Vector3& position, int32_t layer) {
    const Handle<SceneObject> object = engine.CreateObject(name);
    object->GetTransform().SetPosition(position);
    object->SetLayer(layer);
    return object;
  }
  // A camera at (0, 10, 0) looking straight down (screen up is +z).
  Handle<Platform::Engine::Camera> DownCamera(bool orthographic) {
    const Handle<SceneObject> eye = Add("Eye", {0, 10, 0}, 0);
    eye->GetTransform().SetEulerAngles({90, 0, 0});
    const auto camera = eye->AddComponent<Platform::Engine::Camera>();
    camera->SetOrthographic(orthographic);
    return camera;
  }

  Platform::Engine::Runtime engine;
};

TEST_F(ExternsGroundTest, GroundHeightComesFromTheGroundLayersWithinReach) {
  struct Case {
    const char* name;
    Vector3 point;
    float height;
  };
  const std::vector<Case> cases = {
      {"above the ground", {0, 5, 0}, 2}, {"below the ground, within 10", {0, -7.5f, 0}, 2},
      {"on the crate", {10, 0, 0}, 2},    {"too high above", {0, 20, 0}, 20},
      {"too deep below", {0, -9, 0}, -9}, {"wall is no ground", {20, 0, 0}, 0},
      {"nothing there", {-30, 4, 0}, 4},
  };
  for (const Case& c : cases) {
    Vector3 point = c.point;
    Externs::TerrainPos(point);
    EXPECT_NEAR(point.y, c.height, kGroundTestTolerance) << c.name;
    EXPECT_EQ(point.x, c.point.x) << c.name;
    EXPECT_EQ(point.z, c.point.z) << c.name;
    EXPECT_EQ(Externs::TerrainPosByLua(c.point), point) << c.name;
  }
}

TEST_F(ExternsGroundTest, ScreenPointOnTheGroundOrWhereItsLineMeetsZero) {
  const auto camera = DownCamera(false);
  // Straight down through the centre: the ground at height 2.
  ExternsExpectNear(Externs::ScreenToWorldY0({500, 250}, *camera), {0, 2, 0});
  // Off the patch: the view line's crossing with y = 0, no ground there.
  const Platform::Engine::Ray ray = camera->ScreenPointToRay({900, 400, 0});
  const float along = -10 / ray.direction.y;
  ExternsExpectNear(Externs::ScreenToWorldY0({900, 400}, *camera),
                    {ray.direction.x * along, 0, ray.direction.z * along});
}

TEST_F(ExternsGroundTest, FallbackFollowsTheLineFromTheCameraAndTakesTheGroundThere) {
  // An orthographic camera's ray at (750, 250) runs straight down at x 5
  // and meets nothing; the line from the camera through the point 1 in
  // front, (5, 9, 0), crosses y = 0 at x 50, over the pad.
  const auto camera = DownCamera(true);
  ExternsExpectNear(Externs::ScreenToWorldY0({750, 250}, *camera), {50, 1, 0});
}

TEST_F(ExternsGroundTest, LocalPointsOfTheMouseAndOfATarget) {
  const Handle<SceneObject> panel = engine.CreateUIObject("Panel");
  panel->GetTransform().SetPosition({100, 50, 0});
  const Handle<SceneObject> target = Add("Target", {120, 40, 5}, 0);
  Platform::Engine::Input::SetMousePosition({130, 70, 0});
  // Without a UI camera screen pixels are world units.
  EXPECT_EQ(Externs::MouseScreenPointToLocalPoint(*panel), (Vector3{30, 20, 0}));
  EXPECT_EQ(Externs::GetScreenPointToLocalPoint(*panel, *target), (Vector3{20, -10, 0}));

  // An orthographic UI camera 10 in front, one world unit a pixel, the
  // screen's centre on the world's origin.
  const Handle<SceneObject> eye = Add("UICamera", {0, 0, -10}, 0);
  const auto camera = eye->AddComponent<Platform::Engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(250);
  Platform::Engine::Input::SetMousePosition({630, 320, 0});
  ExternsExpectNear(Externs::MouseScreenPointToLocalPoint(*panel, camera.Get()), {30, 20, 0});
  ExternsExpectNear(Externs::GetScreenPointToLocalPoint(*panel, *target, camera.Get()),
                    {20, -10, 0});

  EXPECT_THROW(Externs::MouseScreenPointToLocalPoint(*target), CommonLang::InvalidCastException);
}

}  // namespace
