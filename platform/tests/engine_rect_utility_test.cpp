// Screen points onto UI rectangles: overlay and camera canvases, moved,
// turned and scaled rectangles, rays parallel to the rectangle and
// rectangles behind the camera.

#include "platform/engine/rect_utility.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"

namespace Platform::Engine {
namespace {

// At a scale of 0.01, an error in world units grows a hundredfold in local ones.
constexpr float kRectPointTolerance = 1e-2f;  // local points run to thousands

// No case sets a size, so the containment answers rest on the size a new UI object has: 10 units
// from the pivot is inside, 60 is outside.
struct RectPointCase {
  const char* name;
  bool withCamera;  // a perspective camera at (0, 0, -10) looking along +z, fov 90
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
  Vector2 screen;
  std::optional<Vector2> local;
  bool contains;
};

TEST(RectUtilityTest, ScreenPointsLandInTheRectanglesOwnSpace) {
  // The screen size outlives this test, hence the Reset at the end. At 1000 by 500 with a field of
  // view of 90, the camera sees 20 units to each side and 10 up and down at a distance of 10.
  Screen::SetSize(1000, 500);
  Runtime runtime;
  const Handle<SceneObject> cameraObject = runtime.CreateObject("Camera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  Camera& camera = *cameraObject->AddComponent<Camera>();
  camera.SetFieldOfView(90);

  // The corner pixel meets the plane at (20, 10), which a scale of 0.01 turns into (2000, 1000).
  // In the moved and turned case the ray hits one unit to the left of the pivot; the rectangle's y
  // axis points left there, so the result is (0, 100).
  const RectPointCase cases[] = {
      {"overlay: offset", false, {100, 50, 0}, {}, {1, 1, 1}, {110, 60}, Vector2{10, 10}, true},
      {"overlay: outside", false, {100, 50, 0}, {}, {1, 1, 1}, {160, 50}, Vector2{60, 0}, false},
      // Turned 90 degrees about z, the rectangle's x runs along the screen's y.
      {"overlay: turned",
       false,
       {100, 50, 0},
       {0, 0, 90},
       {1, 1, 1},
       {100, 60},
       Vector2{10, 0},
       true},
      {"overlay: turned, other axis",
       false,
       {100, 50, 0},
       {0, 0, 90},
       {1, 1, 1},
       {90, 50},
       Vector2{0, 10},
       true},
      {"overlay: scaled", false, {100, 50, 0}, {}, {2, 2, 1}, {120, 50}, Vector2{10, 0}, true},
      {"overlay: any depth", false, {100, 50, 30}, {}, {1, 1, 1}, {110, 60}, Vector2{10, 10}, true},
      {"camera: centre", true, {}, {}, {0.01f, 0.01f, 1}, {500, 250}, Vector2{0, 0}, true},
      {"camera: corner", true, {}, {}, {0.01f, 0.01f, 1}, {1000, 500}, Vector2{2000, 1000}, false},
      {"camera: moved and turned",
       true,
       {1, 0, 0},
       {0, 0, 90},
       {0.01f, 0.01f, 1},
       {500, 250},
       Vector2{0, 100},
       false},
      {"camera: edge on", true, {}, {0, 90, 0}, {0.01f, 0.01f, 1}, {500, 250}, std::nullopt, false},
      {"camera: behind", true, {0, 0, -20}, {}, {0.01f, 0.01f, 1}, {500, 250}, std::nullopt, false},
  };
  for (const RectPointCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle<SceneObject> object = runtime.CreateUIObject("Rect");
    auto& rect = dynamic_cast<RectTransform&>(object->GetTransform());
    rect.SetPosition(c.position);
    rect.SetEulerAngles(c.euler);
    rect.SetLocalScale(c.scale);
    // A null camera selects the overlay reading, where screen coordinates serve directly as world
    // x and y.
    const Camera* used = c.withCamera ? &camera : nullptr;
    const std::optional<Vector2> local =
        RectUtility::ScreenPointToLocalPointInRectangle(rect, c.screen, used);
    // Stops on a mismatch, because the block below dereferences both optionals after testing just
    // one.
    ASSERT_EQ(local.has_value(), c.local.has_value());
    if (local) {
      EXPECT_NEAR(local->x, c.local->x, kRectPointTolerance);
      EXPECT_NEAR(local->y, c.local->y, kRectPointTolerance);
    }
    EXPECT_EQ(RectUtility::RectangleContainsScreenPoint(rect, c.screen, used), c.contains);
  }

  EXPECT_EQ(RectUtility::WorldToScreenPoint(nullptr, {3, 4, 5}), (Vector2{3, 4}));
  // The corner case run backwards: a point 20 right and 10 up lands on pixel (1000, 500).
  const Vector2 projected = RectUtility::WorldToScreenPoint(&camera, {20, 10, 0});
  EXPECT_NEAR(projected.x, 1000, kRectPointTolerance);
  EXPECT_NEAR(projected.y, 500, kRectPointTolerance);
  Screen::Reset();
}

}  // namespace
}  // namespace Platform::Engine
