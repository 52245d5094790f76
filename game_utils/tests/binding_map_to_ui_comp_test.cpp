// A UI element kept over a map object: the zoom corrections of both
// paddings, showing and hiding by scale, the per-frame sync, unbinding,
// one component per object, copies and destroyed components.

#include "game_utils/binding_map_to_ui_comp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game_utils/tests/position_test_world.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

constexpr float kBindingTolerance = 1e-3f;
// A thirty-second of a second is a power of two, so the float holds the step exactly.
constexpr float kBindingFrame = 1.0f / 32;

// A tag in the bottom layer and a house at world (1, 0, 0), drawn at
// layer x 50 while the map camera's size is 5 (50 layer units a world
// unit; every zoom row keeps that size and moves the base instead).
class BindingMapToUICompTest : public ::testing::Test {
 protected:
  // The base position for the whole fixture. At 50 layer units a world unit, x 1 puts a bound tag
  // at 50, and the tests that move the house scale from there.
  BindingMapToUICompTest() { house->GetTransform().SetPosition({1, 0, 0}); }

  // Adds the component to the tag and binds it to the house with scale 2 on each axis. The 2
  // differs from the tag's initial scale of 1, so a test can tell a shown tag (2), a hidden one
  // (0) and one not yet touched (1) apart.
  Handle<BindingMapToUIComp> Bind() {
    Handle<BindingMapToUIComp> comp = BindingMapToUIComp::AddBindingMapToUIComp(HandleOfTag());
    comp->BindingMapTrans(world.mapCamera, Platform::Engine::HandleOf(&house->GetTransform()), 2, 2,
                          2, true);
    return comp;
  }
  Handle<Transform> HandleOfTag() { return Platform::Engine::HandleOf(&tag->GetTransform()); }
  Vector3 TagPosition() const { return tag->GetTransform().GetLocalPosition(); }
  float TagScale() const { return tag->GetTransform().GetLocalScale().x; }

  // Must stay the first member: the initializers of tag and house call world.engine, and members
  // are built in declaration order and destroyed in reverse.
  PositionTesting::PositionTestWorld world;
  Handle<SceneObject> tag = world.engine.CreateUIObject("Tag", &world.layer->GetTransform());
  Handle<SceneObject> house = world.engine.CreateObject("House");
};

// One zoom setting and the layer position it must give. In the rows orthographicHeight is (size -
// base) * changeScale, so base 3, size 5 and changeScale 10 give 20. targetPadding is in world
// units, and its y is multiplied by 1 + size - base: padding 2 with base 4 gives 2 * 2 * 50 = 200.
// paddingHeight is in layer units and is not multiplied by 50.
struct BindingZoomCase {
  const char* name;
  float base;
  float size;
  float changeScale;
  Vector3 targetPadding;
  float paddingHeight;
  float x;
  float y;
  float orthographicHeight;
};

TEST_F(BindingMapToUICompTest, ZoomCorrectionsOfBothPaddings) {
  const BindingZoomCase cases[] = {
      {"at the base size", 5, 5, 10, {}, 0, 50, 0, 0},
      {"padding y 0 one above the base", 4, 5, 0, {}, 0, 50, 0, 0},
      {"padding y 2 one above the base: offset 4", 4, 5, 0, {0, 2, 0}, 0, 50, 200, 0},
      {"padding y 2 at the base: offset 2", 5, 5, 0, {0, 2, 0}, 0, 50, 100, 0},
      {"padding y 2 one below the base: offset 0", 6, 5, 0, {0, 2, 0}, 0, 50, 0, 0},
      {"padding x and z", 5, 5, 0, {1, 0, 7}, 0, 100, 0, 0},
      {"padding height 0: down by 2 x 10", 3, 5, 10, {}, 0, 50, -20, 20},
      {"padding height 30: -20 + 30 - 8", 3, 5, 10, {}, 30, 50, 2, 20},
      {"padding height 30 at the base", 5, 5, 10, {}, 30, 50, 30, 0},
  };
  for (const BindingZoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.mapCamera->SetOrthographicSize(c.size);
    // The tag already has a component from the second row on, and this call hands back that same
    // one. Each row therefore sets every input again, or values of the row before would leak in.
    Handle<BindingMapToUIComp> comp = BindingMapToUIComp::AddBindingMapToUIComp(HandleOfTag());
    comp->SetBaseCameraHeight(c.base, c.changeScale);
    comp->SetTargetPadding(c.targetPadding.x, c.targetPadding.y, c.targetPadding.z);
    comp->SetPaddingHeight(c.paddingHeight);
    // Comes after the setters because the position is read straight afterwards without a frame
    // step: binding itself places the tag, from the base, paddings and camera size known at that
    // moment.
    comp->BindingMapTrans(world.mapCamera, Platform::Engine::HandleOf(&house->GetTransform()), 1, 1,
                          1, true);
    EXPECT_NEAR(TagPosition().x, c.x, kBindingTolerance);
    EXPECT_NEAR(TagPosition().y, c.y, kBindingTolerance);
    EXPECT_EQ(TagPosition().z, 0);
    EXPECT_NEAR(comp->orthographicHeight, c.orthographicHeight, kBindingTolerance);
  }
}

// One call on the component and the state expected after it; scale is the tag's x scale.
struct BindingShowStep {
  const char* name;
  std::function<void(BindingMapToUIComp&)> act;
  float scale;
  bool isValid;
  bool isEnable;
};

// The steps run on one component and build on each other, so their order is part of the test. The
// tag has its bound scale while isValid and isEnable are both true and scale 0 otherwise. Each
// flag is kept while the other hides the tag: "render on while invalid" stays at 0, and the next
// SetValid(true) brings 2 back.
TEST_F(BindingMapToUICompTest, ShownOnlyWhileValidAndEnabled) {
  Handle<BindingMapToUIComp> comp = Bind();
  EXPECT_EQ(TagScale(), 1);  // binding alone leaves the scale
  const Handle<Transform> houseTransform = Platform::Engine::HandleOf(&house->GetTransform());
  const BindingShowStep steps[] = {
      {"valid", [](BindingMapToUIComp& c) { c.SetValid(true); }, 2, true, true},
      {"render off", [](BindingMapToUIComp& c) { c.RenderEnabled(false); }, 0, true, false},
      {"valid while off", [](BindingMapToUIComp& c) { c.SetValid(true); }, 0, true, false},
      {"render on", [](BindingMapToUIComp& c) { c.RenderEnabled(true); }, 2, true, true},
      {"invalid", [](BindingMapToUIComp& c) { c.SetValid(false); }, 0, false, true},
      {"render on while invalid", [](BindingMapToUIComp& c) { c.RenderEnabled(true); }, 0, false,
       true},
      {"valid again", [](BindingMapToUIComp& c) { c.SetValid(true); }, 2, true, true},
      {"clear", [](BindingMapToUIComp& c) { c.Clear(); }, 0, false, true},
      {"bound again",
       [&](BindingMapToUIComp& c) {
         // Scale 3 instead of 2 proves that the new binding replaced the old size. Clear left
         // isValid false, which is why SetValid follows.
         c.BindingMapTrans(world.mapCamera, houseTransform, 3, 3, 3, true);
         c.SetValid(true);
       },
       3, true, true},
  };
  for (const BindingShowStep& step : steps) {
    SCOPED_TRACE(step.name);
    step.act(*comp);
    EXPECT_EQ(TagScale(), step.scale);
    EXPECT_EQ(comp->isValid, step.isValid);
    EXPECT_EQ(comp->isEnable, step.isEnable);
    EXPECT_TRUE(tag->ActiveSelf());  // hidden by scale only
  }
}

TEST_F(BindingMapToUICompTest, ClearUnbindsAndDropsThePaddings) {
  Handle<BindingMapToUIComp> comp = Bind();
  comp->SetTargetPadding(1, 2, 3);
  comp->SetPaddingHeight(30);
  comp->Clear();
  EXPECT_FALSE(comp->_mapTrans);
  EXPECT_TRUE(comp->targetPadding->Equals(CVector3(0, 0, 0)));
  EXPECT_EQ(comp->paddingHeight, 0);
  // A place that following the house could not produce, so an unwanted write by SyncPosition would
  // show.
  tag->GetTransform().SetLocalPosition({7, 7, 7});
  comp->SyncPosition();  // nothing to follow
  EXPECT_EQ(TagPosition(), (Vector3{7, 7, 7}));
}

TEST_F(BindingMapToUICompTest, FollowsEveryFrameWhileShown) {
  Handle<BindingMapToUIComp> comp = Bind();
  comp->SetValid(true);
  // World x 2 at 50 layer units gives 100, but only after the step, since moving the house does
  // not call the component.
  house->GetTransform().SetPosition({2, 0, 0});
  world.engine.Step(kBindingFrame);
  EXPECT_NEAR(TagPosition().x, 100, kBindingTolerance);

  comp->RenderEnabled(false);
  // Would be layer x 150 if followed. The tag staying at 100 shows that a hidden component skips
  // the frame sync.
  house->GetTransform().SetPosition({3, 0, 0});
  world.engine.Step(kBindingFrame);
  EXPECT_NEAR(TagPosition().x, 100, kBindingTolerance);
  comp->RenderEnabled(true);  // placed at once
  EXPECT_NEAR(TagPosition().x, 150, kBindingTolerance);

  // Doubling the size from 5 to 10 leaves 25 layer units a world unit, so the house at x 3 lands
  // at 75.
  world.mapCamera->SetOrthographicSize(10);  // zoomed out: half the layer units
  world.engine.Step(kBindingFrame);
  EXPECT_NEAR(TagPosition().x, 75, kBindingTolerance);
}

TEST_F(BindingMapToUICompTest, OneComponentPerObject) {
  Handle<BindingMapToUIComp> first = BindingMapToUIComp::AddBindingMapToUIComp(HandleOfTag());
  ASSERT_TRUE(first);
  EXPECT_EQ(BindingMapToUIComp::AddBindingMapToUIComp(HandleOfTag()), first);
  EXPECT_EQ(tag->GetComponents<BindingMapToUIComp>().size(), 1u);
  // A new component starts enabled and valid and already owns a padding vector.
  EXPECT_TRUE(first->isEnable && first->isValid && first->targetPadding != nullptr);
  EXPECT_FALSE(BindingMapToUIComp::AddBindingMapToUIComp(nullptr));
  // The handle has to be taken while the house still exists; afterwards it stands for a destroyed
  // transform, which is refused with an empty handle just as null is.
  const Handle<Transform> houseTransform = Platform::Engine::HandleOf(&house->GetTransform());
  world.engine.DestroyImmediate(house.Get());
  EXPECT_FALSE(BindingMapToUIComp::AddBindingMapToUIComp(houseTransform));
}

TEST_F(BindingMapToUICompTest, CopiesKeepTheBindingWithTheirOwnPadding) {
  Handle<BindingMapToUIComp> comp = Bind();
  comp->SetTargetPadding(1, 2, 3);
  comp->SetBaseCameraHeight(4, 10);
  // Copies the tag with its component. The copy follows the same house and keeps the scale and
  // zoom settings without being bound again.
  Handle<SceneObject> copy = world.engine.Instantiate(*tag, &world.layer->GetTransform());
  Handle<BindingMapToUIComp> copied = copy->GetComponent<BindingMapToUIComp>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->_mapTrans, comp->_mapTrans);
  EXPECT_EQ(copied->baseScale, (Vector3{2, 2, 2}));
  EXPECT_EQ(copied->baseChangeScale, 10);
  // Compares the pointers, while the next line compares the numbers. With one shared vector,
  // changing the padding of one component in place would move the other too.
  EXPECT_NE(copied->targetPadding, comp->targetPadding);
  EXPECT_TRUE(copied->targetPadding->Equals(CVector3(1, 2, 3)));
}

TEST_F(BindingMapToUICompTest, DestroyedComponentsOnlyKeepTheirFlags) {
  Handle<BindingMapToUIComp> comp = Bind();
  comp->SetValid(true);
  EXPECT_TRUE(BindingMapToUIComp::IsAlive(comp.Get()));
  // Destroys the tag object and not just the component, but the object lasts until the frame ends,
  // hence the step before the second check.
  comp->MyDestroy();
  EXPECT_TRUE(tag);  // at the end of the frame
  world.engine.Step(kBindingFrame);
  EXPECT_FALSE(tag);
  EXPECT_FALSE(BindingMapToUIComp::IsAlive(comp.Get()));
  EXPECT_FALSE(BindingMapToUIComp::IsAlive(nullptr));

  // Within the frame of its end, a component still answers.
  Handle<SceneObject> other = world.engine.CreateUIObject("Other", &world.layer->GetTransform());
  BindingMapToUIComp* late =
      BindingMapToUIComp::AddBindingMapToUIComp(Platform::Engine::HandleOf(&other->GetTransform()))
          .Get();
  // The raw pointer was taken beforehand because the calls below are meant for a component whose
  // object is already gone. No step runs after this line, so they all fall within the same frame.
  world.engine.DestroyImmediate(other.Get());
  // isValid is true on a new component, so reading false here shows that a destroyed one does not
  // become valid again, even when asked to.
  late->SetValid(true);
  EXPECT_FALSE(late->isValid);
  late->RenderEnabled(false);
  EXPECT_FALSE(late->isEnable);
  // Neither call has a result to check; the test passes if both return without an object to work
  // on.
  late->SyncPosition();
  late->MyDestroy();
}

}  // namespace
