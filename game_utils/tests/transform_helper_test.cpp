// The placement helpers: what each extension and plain form sets (world or
// local, degrees or radians, Euler angles or quaternion), under a parent
// that is moved, turned and scaled, and what each does with a missing or
// destroyed transform.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Quaternion;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// Local results come from undoing the parent's 90 degree turn and scale of 2, which leaves float
// rounding behind. The limit is absolute and per axis, which suits coordinates as small as the
// ones here.
constexpr float kHelperTol = 1e-4f;

// The comparisons are strict, so a NaN in either vector makes the result false and fails the
// expectation instead of slipping through.
bool HelperNear(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < kHelperTol && std::fabs(a.y - b.y) < kHelperTol &&
         std::fabs(a.z - b.z) < kHelperTol;
}

// Euler angles compare on the circle.
bool HelperNearAngles(const Vector3& a, const Vector3& b) {
  // Adding 720 keeps the argument of fmod positive for differences above -720, and the smaller way
  // round the circle is taken. For 359.9999 against 0 the remainder is 359.9999, so the gap is
  // about 0.0001; for 270 against -90 it is 0.
  auto gap = [](float u, float v) {
    const float d = std::fabs(std::fmod(u - v + 720.0f, 360.0f));
    return std::min(d, 360.0f - d);
  };
  // The limit is wider than kHelperTol because neighbouring floats near 720 lie about 0.00006
  // apart, so the sum inside gap already costs close to 0.0001.
  return gap(a.x, b.x) < 1e-3f && gap(a.y, b.y) < 1e-3f && gap(a.z, b.z) < 1e-3f;
}

// EXPECT_TRUE on a bool prints no operands, so the failing checks stream the actual vector through
// this.
std::string HelperText(const Vector3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A child at local (1, 0, 0) under a parent at (10, 0, 0), turned 90
// degrees about z and scaled by 2: the child stands at world (10, 2, 0).
class TransformHelperTest : public ::testing::Test {
 protected:
  // Creating the child dereferences mParent through Parent(), so mParent has to be initialised
  // before mChild. The member declarations below give that order, not the order written in this
  // list.
  TransformHelperTest()
      : mParent(mRuntime.CreateObject("Parent")), mChild(mRuntime.CreateObject("Child", &Parent())) {
    // Turn, scale and offset all differ from the identity, so a setter that mixes up world and
    // local gives a visibly different result. To go from world to local, subtract the position,
    // turn back and halve: (10, 4, 0) becomes (0, 4, 0), then (4, 0, 0), then (2, 0, 0).
    Parent().SetLocalPosition({10, 0, 0});
    Parent().SetLocalEulerAngles({0, 0, 90});
    Parent().SetLocalScale({2, 2, 2});
    Child().SetLocalPosition({1, 0, 0});
  }

  Transform& Parent() { return mParent->GetTransform(); }
  Transform& Child() { return mChild->GetTransform(); }
  // Supplies the argument for the plain forms, which take a handle and so can be given an empty or
  // a dead one; the extension forms take a reference.
  Handle<Transform> ChildHandle() { return Platform::Engine::HandleOf(&Child()); }

  // Declared first because the two handles below are created from it, and members are destroyed in
  // reverse, so the runtime outlives both handles.
  Platform::Engine::Runtime mRuntime;
  Handle<Platform::Engine::SceneObject> mParent;
  Handle<Platform::Engine::SceneObject> mChild;
};

// Runs one table over both families of setters. Position, rotation and scale are compared in every
// row, so a setter that also disturbs a property it does not name fails too.
TEST_F(TransformHelperTest, EachSetterPlacesWhatItNames) {
  using TH = TransformHelper;
  constexpr float kHalfPi = 1.5707964f;
  struct Case {
    const char* name;
    // Takes the reference and the handle together so that both families fit one signature; each
    // lambda leaves the parameter it does not need unnamed.
    std::function<void(Transform&, const Handle<Transform>&)> set;
    Vector3 localPosition;
    Vector3 localEuler;
    Vector3 localScale;
  };
  // The expected position of the rows that must not move the child. It equals the fixture's own
  // local position.
  const Vector3 kStill{1, 0, 0};
  const Vector3 kOne{1, 1, 1};
  const std::vector<Case> cases = {
      // World (10, 4, 0) under the parent is local (2, 0, 0).
      {"SetPosition", [](Transform& t, auto&) { TH::SetPosition(t, 10, 4, 0); }, {2, 0, 0}, {}, kOne},
      {"SetTransformPos", [](Transform&, auto& h) { TH::SetTransformPos(h, 10, 4, 0); }, {2, 0, 0},
       {}, kOne},
      {"SetLocalPosition", [](Transform& t, auto&) { TH::SetLocalPosition(t, 1, 2, 3); }, {1, 2, 3},
       {}, kOne},
      {"SetTransformLocalPos", [](Transform&, auto& h) { TH::SetTransformLocalPos(h, 1, 2, 3); },
       {1, 2, 3}, {}, kOne},
      {"SetScale", [](Transform& t, auto&) { TH::SetScale(t, 1, 2, 3); }, kStill, {}, {1, 2, 3}},
      {"SetTransformScale", [](Transform&, auto& h) { TH::SetTransformScale(h, 1, 2, 3); }, kStill,
       {}, {1, 2, 3}},
      // World 90 degrees about z is the parent's own turn: local none.
      {"SetRotation(euler)", [](Transform& t, auto&) { TH::SetRotation(t, 0, 0, 90); }, kStill, {},
       kOne},
      {"SetTransformRotationAngle",
       [](Transform&, auto& h) { TH::SetTransformRotationAngle(h, 0, 0, 90); }, kStill, {}, kOne},
      {"SetTransformRotation", [](Transform&, auto& h) { TH::SetTransformRotation(h, 0, 0, 90); },
       kStill, {}, kOne},
      // World half turn about z, as a quaternion.
      {"SetRotation(quaternion)", [](Transform& t, auto&) { TH::SetRotation(t, 0, 0, 1, 0); },
       kStill, {0, 0, 90}, kOne},
      {"SetLocalRotation(euler)", [](Transform& t, auto&) { TH::SetLocalRotation(t, 0, 0, 90); },
       kStill, {0, 0, 90}, kOne},
      {"SetTransformLocalRotation",
       [](Transform&, auto& h) { TH::SetTransformLocalRotation(h, 10, 20, 30); }, kStill,
       {10, 20, 30}, kOne},
      {"SetLocalRotation(quaternion)",
       [](Transform& t, auto&) { TH::SetLocalRotation(t, 0.70710677f, 0, 0, 0.70710677f); },
       kStill, {90, 0, 0}, kOne},
      // Directions are radians about z.
      {"SetDirection", [=](Transform& t, auto&) { TH::SetDirection(t, kHalfPi); }, kStill,
       {0, 0, 90}, kOne},
      {"SetTransformDirection", [=](Transform&, auto& h) { TH::SetTransformDirection(h, -kHalfPi); },
       kStill, {0, 0, 270}, kOne},
      {"SetTransformDegree", [](Transform&, auto& h) { TH::SetTransformDegree(h, 45); }, kStill,
       {0, 0, 45}, kOne},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the child back to the same start before each row. Without this a rotation left by one
    // row would satisfy or spoil the next, since many rows expect the same 90 degrees. An empty
    // quaternion is the identity here.
    Child().SetLocalPosition(kStill);
    Child().SetLocalRotation({});
    Child().SetLocalScale(kOne);
    c.set(Child(), ChildHandle());
    EXPECT_TRUE(HelperNear(Child().GetLocalPosition(), c.localPosition))
        << HelperText(Child().GetLocalPosition());
    // The world quaternion (0, 0, 1, 0) is a half turn about z; taking away the parent's 90
    // degrees leaves 90. The direction of minus half pi is listed as 270, and the circular
    // comparison accepts -90 as the same angle.
    EXPECT_TRUE(HelperNearAngles(Child().GetLocalEulerAngles(), c.localEuler))
        << HelperText(Child().GetLocalEulerAngles());
    // The scale setters write the local scale with no conversion through the parent, so this check
    // needs no tolerance.
    EXPECT_EQ(Child().GetLocalScale(), c.localScale);
  }
}

TEST_F(TransformHelperTest, EulerDegreesGiveTheSameRotationWorldAndLocal) {
  // On a root, world and local coincide: the world form's conversion
  // into radians must land on the local form's rotation.
  Child().SetParent(nullptr);
  // Two quarter turns about single axes check the unit conversion; the mixed triple also depends
  // on the order in which the three axes are applied.
  for (const Vector3& e : std::vector<Vector3>{{90, 0, 0}, {0, 90, 0}, {30, 45, 60}}) {
    TransformHelper::SetRotation(Child(), e.x, e.y, e.z);
    // Read before the local form overwrites it. With no parent the local rotation is also the
    // world one, so the two forms can be compared directly.
    const Quaternion world = Child().GetLocalRotation();
    TransformHelper::SetLocalRotation(Child(), e.x, e.y, e.z);
    EXPECT_EQ(Child().GetLocalRotation(), world);
    EXPECT_TRUE(HelperNearAngles(Child().GetEulerAngles(), e)) << HelperText(Child().GetEulerAngles());
  }
}

TEST_F(TransformHelperTest, SameTransformPositionComparesWorldXYExactly) {
  // The z of 9 plays no part in the comparison, which takes only x and y.
  TransformHelper::SetTransformPos(ChildHandle(), 3, 5, 9);
  // The expected x and y are read back instead of written as 3 and 5: the position goes into the
  // parent's space and out again, and an exact comparison would not forgive a rounded last digit.
  const Vector3 world = Child().GetPosition();
  EXPECT_TRUE(TransformHelper::SameTransformPosition(ChildHandle(), world.x, world.y));
  Child().SetLocalPosition({0, 0, 7});  // only z changes: (10, 0, 7)
  EXPECT_TRUE(TransformHelper::SameTransformPosition(ChildHandle(), 10, 0));
  // A difference of 0.0001 is enough for false, so callers get no tolerance and should pass values
  // read from a transform.
  EXPECT_FALSE(TransformHelper::SameTransformPosition(ChildHandle(), 10, 0.0001f));
  EXPECT_FALSE(TransformHelper::SameTransformPosition(ChildHandle(), 0, 0));  // not the local one
}

TEST_F(TransformHelperTest, MissingTransformsSkipPlainSettersAndFailTheRest) {
  using TH = TransformHelper;
  const Handle<Transform> none;
  // The handle is taken while the child is still alive, which makes it a handle to a destroyed
  // object, as opposed to `none`, which never pointed anywhere.
  Handle<Transform> gone = ChildHandle();
  // A plain reference, kept to look at the fields after the destruction. It is usable only while
  // no frame is run, so this test must not step the runtime.
  Transform& dead = Child();
  mRuntime.DestroyImmediate(mChild.Get());  // the engine keeps its memory until the frame ends
  // Both kinds of missing transform have to behave alike, so the same calls run for each.
  for (const Handle<Transform>& h : {none, gone}) {
    EXPECT_NO_THROW({
      TH::SetTransformPos(h, 1, 2, 3);
      TH::SetTransformLocalPos(h, 1, 2, 3);
      TH::SetTransformScale(h, 1, 2, 3);
      TH::SetTransformRotationAngle(h, 1, 2, 3);
      TH::SetTransformRotation(h, 1, 2, 3);
      TH::SetTransformLocalRotation(h, 1, 2, 3);
      TH::SetTransformDirection(h, 1);
      TH::SetTransformDegree(h, 1);
    });
    // Unlike the setters above, the comparison does not return quietly; a caller has to check the
    // handle before asking.
    EXPECT_THROW(TH::SameTransformPosition(h, 0, 0), CommonLang::NullReferenceException);
  }
  // The skipped setters must not have written to the destroyed transform either: its values are
  // still those from the fixture.
  EXPECT_EQ(dead.GetLocalPosition(), (Vector3{1, 0, 0}));
  EXPECT_EQ(dead.GetLocalScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(dead.GetLocalRotation(), Quaternion{});
  // The extension forms take a reference and fail on a destroyed transform, where the plain forms
  // skip it.
  EXPECT_THROW(TH::SetPosition(dead, 1, 2, 3), CommonLang::NullReferenceException);
  EXPECT_THROW(TH::SetLocalRotation(dead, 0, 0, 0, 1), CommonLang::NullReferenceException);
  EXPECT_THROW(TH::SetDirection(dead, 1), CommonLang::NullReferenceException);
}

// The interface the scripted component implements: each slot reaches the
// helper of its name on the implementer's own transform.
class HelperPlacedThing final : public TransformHelper::LuaTransform {
 public:
  // Keeps a reference without owning it, so the transform has to outlive this object.
  explicit HelperPlacedThing(Transform& own) : mOwn(own) {}
  void SetPosition(float x, float y, float z) override { TransformHelper::SetPosition(mOwn, x, y, z); }
  void SetLocalPosition(float x, float y, float z) override {
    TransformHelper::SetLocalPosition(mOwn, x, y, z);
  }
  void SetScale(float x, float y, float z) override { TransformHelper::SetScale(mOwn, x, y, z); }
  void SetRotation(float x, float y, float z) override { TransformHelper::SetRotation(mOwn, x, y, z); }
  // The argument count picks the meaning: four floats are a quaternion in the order x, y, z, w,
  // while the three-float overload takes Euler degrees.
  void SetRotation(float x, float y, float z, float w) override {
    TransformHelper::SetRotation(mOwn, x, y, z, w);
  }
  void SetLocalRotation(float x, float y, float z) override {
    TransformHelper::SetLocalRotation(mOwn, x, y, z);
  }
  void SetLocalRotation(float x, float y, float z, float w) override {
    TransformHelper::SetLocalRotation(mOwn, x, y, z, w);
  }

 private:
  Transform& mOwn;
};

TEST_F(TransformHelperTest, LuaTransformSlotsPlaceThroughTheInterface) {
  HelperPlacedThing thing(Child());
  // The calls go through the base reference, so they exercise the virtual slots and their
  // overloads and not the class's own methods directly.
  TransformHelper::LuaTransform& placed = thing;
  placed.SetPosition(10, 4, 0);
  EXPECT_TRUE(HelperNear(Child().GetLocalPosition(), {2, 0, 0}));
  // World 180 degrees less the parent's 90 leaves 90 locally, which shows that this slot sets the
  // world rotation.
  placed.SetRotation(0, 0, 180);
  EXPECT_TRUE(HelperNearAngles(Child().GetLocalEulerAngles(), {0, 0, 90}));
  // (0, 0, 0, 1) is the identity, so the turn left by the previous call must be gone completely.
  placed.SetLocalRotation(0, 0, 0, 1);
  EXPECT_EQ(Child().GetLocalRotation(), Quaternion{});
  placed.SetScale(3, 3, 3);
  EXPECT_EQ(Child().GetLocalScale(), (Vector3{3, 3, 3}));
}

}  // namespace
