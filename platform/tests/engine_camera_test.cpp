// Cameras: where world points land on the screen (orthographic and
// perspective, turned, with a partial viewport), the way back, the rays a
// screen point casts, and which camera is the main one.

#include "platform/engine/camera.h"

#include <gtest/gtest.h>

#include "platform/engine/placement_math.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"

namespace Platform::Engine {
namespace {

// Places cameras in a runtime and compares their mappings between world, viewport and screen with
// results worked out by hand. The fixture fixes the screen at 1000 × 500, MakeCamera supplies a
// placed camera, and the table tests choose the projection before asking for points or rays. A
// screen point carries the depth in front of the camera as z, which is what lets it be mapped back
// to one world point.
constexpr float kCameraTolerance = 1e-3f;

void CameraExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kCameraTolerance);
  EXPECT_NEAR(actual.y, expected.y, kCameraTolerance);
  EXPECT_NEAR(actual.z, expected.z, kCameraTolerance);
}

// A 1000 × 500 screen (aspect 2) and one camera.
class CameraTest : public ::testing::Test {
 protected:
  // The screen size is static state, so the destructor puts it back for the tests that follow.
  CameraTest() { Screen::SetSize(1000, 500); }
  ~CameraTest() override { Screen::Reset(); }

  // The runtime keeps the object after the local handle is gone, so the reference is good while
  // mRuntime lives and the object is not destroyed.
  Camera& MakeCamera(const Vector3& position, const Vector3& euler, const char* name = "Camera") {
    const Handle<SceneObject> object = mRuntime.CreateObject(name);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetEulerAngles(euler);
    return *object->AddComponent<Camera>();
  }

  Runtime mRuntime;
};

struct CameraProjectionCase {
  const char* name;
  bool orthographic;
  float sizeOrFov;  // orthographic size, or the vertical angle
  Vector3 position;
  Vector3 euler;
  Rect viewport;
  Vector3 world;
  Vector3 screen;  // pixel x, pixel y, depth
};

TEST_F(CameraTest, ProjectsWorldPointsToScreenPixelsAndBack) {
  const Rect full{0, 0, 1, 1};
  const Rect rightHalf{0.5f, 0, 0.5f, 1};
  // The orthographic size is half the visible height: size 5 at aspect 2 shows 10 to each side, so
  // (10, 5) lands on the corner. With a 90 degree angle the half height equals the depth: at depth
  // 2 the view reaches 4 sideways and 2 up, so (-2, -1) lies halfway to the lower left, at (250,
  // 125). The right half viewport is 500 × 500, so its aspect is 1 and (5, 5, 5) is its corner.
  const CameraProjectionCase cases[] = {
      {"orthographic centre", true, 5, {0, 0, -10}, {}, full, {0, 0, 0}, {500, 250, 10}},
      {"orthographic corner", true, 5, {0, 0, -10}, {}, full, {10, 5, 0}, {1000, 500, 10}},
      {"orthographic depth does not scale",
       true,
       5,
       {0, 0, -10},
       {},
       full,
       {-5, -2.5f, 5},
       {250, 125, 15}},
      {"perspective centre", false, 90, {}, {}, full, {0, 0, 5}, {500, 250, 5}},
      {"perspective corner", false, 90, {}, {}, full, {8, 4, 4}, {1000, 500, 4}},
      {"perspective shrinks with depth", false, 90, {}, {}, full, {-2, -1, 2}, {250, 125, 2}},
      // Turned 90 degrees about y the camera looks along +x, its right is -z.
      {"turned right", false, 90, {}, {0, 90, 0}, full, {5, 0, -5}, {750, 250, 5}},
      // Pitched 90 degrees about x it looks down, its up is +z.
      {"looking down", true, 5, {0, 10, 0}, {90, 0, 0}, full, {0, 0, 5}, {500, 500, 10}},
      {"right half viewport", false, 90, {}, {}, rightHalf, {0, 0, 5}, {750, 250, 5}},
      {"right half corner", false, 90, {}, {}, rightHalf, {5, 5, 5}, {1000, 500, 5}},
  };
  for (const CameraProjectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Camera& camera = MakeCamera(c.position, c.euler);
    camera.SetOrthographic(c.orthographic);
    if (c.orthographic)
      camera.SetOrthographicSize(c.sizeOrFov);
    else
      camera.SetFieldOfView(c.sizeOrFov);
    camera.SetRect(c.viewport);
    CameraExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
    CameraExpectNear(camera.ScreenToWorldPoint(c.screen), c.world);
    const Vector3 viewport = camera.WorldToViewportPoint(c.world);
    CameraExpectNear(camera.ViewportToWorldPoint(viewport), c.world);
  }
}

TEST_F(CameraTest, PixelRectAndAspectFollowTheScreen) {
  Camera& camera = MakeCamera({}, {});
  camera.SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(camera.GetPixelRect(), (Rect{500, 0, 500, 500}));
  EXPECT_EQ(camera.PixelWidth(), 500);
  EXPECT_EQ(camera.PixelHeight(), 500);
  EXPECT_EQ(camera.Aspect(), 1.0f);
  // The camera itself is not touched: its pixel width follows the current screen, 0.5 × 2000 =
  // 1000.
  Screen::SetSize(2000, 500);
  EXPECT_EQ(camera.PixelWidth(), 1000);
  EXPECT_EQ(camera.Aspect(), 2.0f);
  // The way back divides by the screen now set: 500 / 2000 = 0.25 and 250 / 500 = 0.5.
  camera.SetPixelRect({0, 0, 500, 250});
  EXPECT_EQ(camera.GetRect(), (Rect{0, 0, 0.25f, 0.5f}));
}

struct CameraRayCase {
  const char* name;
  bool orthographic;
  Vector3 position;
  Vector3 euler;
  Vector3 screen;
  Vector3 origin;
  Vector3 direction;
};

TEST_F(CameraTest, ScreenPointsCastRaysFromTheNearPlane) {
  const float r = 0.70710677f;  // sin 45 degrees
  // Size and angle stay at their defaults, 5 and 60 degrees, and the near plane lies 0.3 ahead. In
  // the corner case tan 30 = 0.577 gives the slope (1.155, 0.577, 1); the origin is that times
  // 0.3, the direction is that divided by its length, 1.633.
  const CameraRayCase cases[] = {
      {"orthographic: along the forward",
       true,
       {0, 0, -10},
       {},
       {1000, 500, 0},
       {10, 5, -9.7f},
       {0, 0, 1}},
      {"perspective centre: the forward",
       false,
       {0, 10, -10},
       {45, 0, 0},
       {500, 250, 0},
       {0, 10 - 0.3f * r, -10 + 0.3f * r},
       {0, -r, r}},
      {"perspective corner: away from the camera",
       false,
       {},
       {},
       {1000, 500, 0},
       {0.3f * 2 * 0.57735026f, 0.3f * 0.57735026f, 0.3f},
       {0.70710677f, 0.35355339f, 0.61237244f}},
  };
  for (const CameraRayCase& c : cases) {
    SCOPED_TRACE(c.name);
    Camera& camera = MakeCamera(c.position, c.euler);
    camera.SetOrthographic(c.orthographic);
    const Ray ray = camera.ScreenPointToRay(c.screen);
    CameraExpectNear(ray.origin, c.origin);
    CameraExpectNear(ray.direction, c.direction);
  }
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraMarkedMain) {
  Camera& plain = MakeCamera({}, {}, "Plain");
  Camera& first = MakeCamera({}, {}, "First");
  Camera& second = MakeCamera({}, {}, "Second");
  EXPECT_EQ(Camera::Main(), nullptr);
  // The later camera is marked first, which shows that creation order decides and not the order of
  // marking.
  second.SetMain(true);
  first.SetMain(true);
  EXPECT_EQ(Camera::Main(), &first);
  // A disabled camera, or one on an inactive object, is passed over in favour of the next marked
  // one.
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  second.GetSceneObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_FALSE(plain.IsMain());
}

}  // namespace
}  // namespace Platform::Engine
