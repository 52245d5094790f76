// Ray casts against boxes and planes: layer masks, nearest first, the
// maximum distance, turned and scaled shapes, rays from inside, and what
// leaves the cast (disabled colliders, inactive objects).

#include "platform/engine/physics.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {
namespace {

// Casts rays into a small fixed scene and compares the collider, distance, point and normal with
// values worked out by hand. The fixture places two planes and two boxes on different layers; a
// table of single casts then covers masks, range limits and shape edges. The last test switches
// colliders off one after another and expects the sorted list of hits to shrink. Its steps build
// on each other, so their order matters. Results are compared within this tolerance, because
// turned and scaled shapes bring rounding.
constexpr float kPhysicsTestTolerance = 1e-4f;
constexpr int32_t kGroundLayer = 9;
constexpr int32_t kUnitLayer = 14;

// Ground: an endless plane at y 0 (layer 9). Crate: a 2 × 2 × 2 box
// standing on it, turned 45 degrees about y (layer 14). Tower: a unit box
// scaled to 1 × 10 × 1 at x 5 (layer 14). Pad: a 2 × 2 plane at (20, 1, 0)
// (layer 0).
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    mGround = Add("Ground", {0, 0, 0}, kGroundLayer)->AddComponent<PlaneCollider>();
    const Handle<SceneObject> crate = Add("Crate", {0, 1, 0}, kUnitLayer);
    // The turn points a corner along x, so the box reaches about 1.41 there instead of 1.
    crate->GetTransform().SetEulerAngles({0, 45, 0});
    mCrate = crate->AddComponent<BoxCollider>();
    mCrate->SetSize({2, 2, 2});
    const Handle<SceneObject> tower = Add("Tower", {5, 0, 0}, kUnitLayer);
    // Centred at y 0, the tower spans y -5 to 5 and x 4.5 to 5.5, so a ray along x at height 4
    // meets it at 4.5.
    tower->GetTransform().SetLocalScale({1, 10, 1});
    tower->AddComponent<BoxCollider>();
    const Handle<PlaneCollider> pad = Add("Pad", {20, 1, 0}, 0)->AddComponent<PlaneCollider>();
    // Covers x 19 to 21: a ray at 20.5 lands on the pad, one at 21.5 falls through to the ground.
    pad->SetSize(Vector2{2, 2});
  }

  Handle<SceneObject> Add(const char* name, const Vector3& position, int32_t layer) {
    const Handle<SceneObject> object = mRuntime.CreateObject(name);
    object->GetTransform().SetPosition(position);
    object->SetLayer(layer);
    return object;
  }

  // A miss gives "", the same text the table uses for no hit.
  static std::string NameOf(const std::optional<RaycastHit>& hit) {
    return hit ? hit->collider->GetName() : "";
  }

  Runtime mRuntime;
  Handle<PlaneCollider> mGround;
  Handle<BoxCollider> mCrate;
};

struct PhysicsRayCase {
  const char* name;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  int32_t mask;
  // On rows with "", the distance and normal below are placeholders that are not compared.
  const char* hit;  // "" for none
  float distance;
  Vector3 normal;
};

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderInTheMask) {
  const float inf = std::numeric_limits<float>::infinity();
  const Vector3 down{0, -1, 0};
  const Vector3 up{0, 1, 0};
  // The mask 0x4200 is 0x200 + 0x4000, bits 9 and 14. The crate's top is at y 2, so a ray from y
  // 10 travels 8: a limit of 8 still hits, 7.5 does not. The point (0.9, 0.9) lies about 1.27
  // along the turned box's axis, past its half side of 1.
  const PhysicsRayCase cases[] = {
      {"nearest first", {0, 10, 0}, down, inf, Physics::kAllLayers, "Crate", 8, up},
      {"the two masked layers", {0, 10, 0}, down, inf, 0x4200, "Crate", 8, up},
      {"crate masked out", {0, 10, 0}, down, inf, 1 << kGroundLayer, "Ground", 10, up},
      {"everything masked out", {0, 10, 0}, down, inf, 1 << 0, "", 0, {}},
      {"too far", {0, 10, 0}, down, 7.5f, 0x4200, "", 0, {}},
      {"just far enough", {0, 10, 0}, down, 8, 0x4200, "Crate", 8, up},
      // The turned crate covers (1.2, 0) but not (0.9, 0.9).
      {"turned box: inside its diagonal",
       {1.2f, 10, 0},
       down,
       inf,
       Physics::kAllLayers,
       "Crate",
       8,
       up},
      {"turned box: past its side",
       {0.9f, 10, 0.9f},
       down,
       inf,
       Physics::kAllLayers,
       "Ground",
       10,
       up},
      {"scaled box from the side",
       {0, 4, 0},
       {1, 0, 0},
       inf,
       Physics::kAllLayers,
       "Tower",
       4.5f,
       {-1, 0, 0}},
      {"from inside a box: not that box",
       {0, 1, 0},
       down,
       inf,
       Physics::kAllLayers,
       "Ground",
       1,
       up},
      {"from inside a box, nothing beyond", {0, 1, 0}, up, inf, Physics::kAllLayers, "", 0, {}},
      {"plane from below faces the ray", {0, -5, 0}, up, inf, 1 << kGroundLayer, "Ground", 5, down},
      {"parallel to a plane", {0, 3, -50}, {0, 0, 1}, inf, 1 << kGroundLayer, "", 0, {}},
      {"finite plane: on it", {20.5f, 10, 0.5f}, down, inf, Physics::kAllLayers, "Pad", 9, up},
      {"finite plane: past its edge",
       {21.5f, 10, 0},
       down,
       inf,
       Physics::kAllLayers,
       "Ground",
       10,
       up},
  };
  for (const PhysicsRayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<RaycastHit> hit =
        Physics::Raycast({c.origin, c.direction}, c.maxDistance, c.mask);
    // Ends the test at the first wrong collider, so the checks below have a hit to read on every
    // row that names one.
    ASSERT_EQ(NameOf(hit), c.hit);
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, kPhysicsTestTolerance);
    // The table's directions have length 1, so the distance alone gives the point.
    const Vector3 expectedPoint = Ray{c.origin, c.direction}.GetPoint(c.distance);
    EXPECT_NEAR(hit->point.x, expectedPoint.x, kPhysicsTestTolerance);
    EXPECT_NEAR(hit->point.y, expectedPoint.y, kPhysicsTestTolerance);
    EXPECT_NEAR(hit->point.z, expectedPoint.z, kPhysicsTestTolerance);
    EXPECT_NEAR(hit->normal.x, c.normal.x, kPhysicsTestTolerance);
    EXPECT_NEAR(hit->normal.y, c.normal.y, kPhysicsTestTolerance);
    EXPECT_NEAR(hit->normal.z, c.normal.z, kPhysicsTestTolerance);
  }
}

TEST_F(PhysicsTest, RaycastAllSortsByDistanceAndSkipsDisabledAndInactive) {
  const Ray ray{{0, 10, 0}, {0, -1, 0}};
  // Casts again on each call, so every check sees the scene as it stands then.
  auto names = [&ray] {
    std::vector<std::string> found;
    for (const RaycastHit& hit : Physics::RaycastAll(ray)) found.push_back(hit.collider->GetName());
    return found;
  };
  // The ground was added first but lies farther away, at 10 against 8, so this order comes from
  // sorting.
  EXPECT_EQ(names(), (std::vector<std::string>{"Crate", "Ground"}));
  mCrate->SetEnabled(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Ground"}));
  mCrate->SetEnabled(true);
  mGround->GetSceneObject().SetActive(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Crate"}));
  // The ground is still inactive, so without the crate nothing is left under the ray.
  mRuntime.DestroyImmediate(&mCrate->GetSceneObject());
  EXPECT_EQ(names(), (std::vector<std::string>{}));
  EXPECT_FALSE(Physics::Raycast(ray));
}

}  // namespace
}  // namespace Platform::Engine
