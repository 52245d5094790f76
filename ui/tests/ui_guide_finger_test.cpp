// The guide finger (spawned, shown, hidden, closed and re-created, its
// script hooks and animation steps) and the highlight frame's framing,
// pulse and weak guidance.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "ui/guide/guide_finger.h"
#include "ui/guide/guide_frame.h"
#include "ui/tests/support/ui_guide_world.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Transform;

// The script side appends a line to FingerLog for its hooks, so the tests can check through Log
// both what was called and with which arguments.
class GuideFingerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.world.ServeTemplate(GuideFinger::kTemplatePath,
                          UiTesting::ReadFixture(std::filesystem::path(TOLVANE_TESTDATA) / "ui/guide/GuideFinger.json"));
    // The table must exist before a hook runs, and starting it empty lets a test expect an empty
    // log.
    w.Run("FingerLog = {}");
    // The object names matter, since the hooks write the targets they receive into the log as "A"
    // and "B".
    parentA = HandleOf(&w.world.runtime.CreateUIObject("A", &w.world.Layer("TopLayer"))->GetTransform());
    parentB = HandleOf(&w.world.runtime.CreateUIObject("B", &w.world.Layer("TopLayer"))->GetTransform());
  }
  // Layer 7, sorting layer "Guide" and order 33 are the values the tests later look for on the new
  // finger.
  Handle<GuideFinger> Create(Transform* parent, int32_t layer = 7) {
    return GuideFinger::CreateGuideFinger(parent, layer, "Guide", 33);
  }
  // Gives the finger's animation a small skeleton, so its steps count.
  static void GiveSkeleton(GuideFinger& finger) {
    const std::filesystem::path dir = std::filesystem::path(TOLVANE_TESTDATA) / "ui/guide";
    auto atlas = std::make_shared<Platform::Skeleton::Atlas>(
        UiTesting::ReadFixture(dir / "GuideFinger.atlas.txt"),
        std::vector<std::shared_ptr<Platform::Assets::Texture>>{},
        std::make_shared<Platform::Engine::Material>(nullptr, "GuideFinger_Material"));
    finger.skeletonAnimation->SetSkeletonDataAsset(Platform::Skeleton::SkeletonDataAsset::CreateRuntimeInstance(
        UiTesting::ReadFixture(dir / "GuideFinger.skel.json"), {atlas}, false, 1));
    // Comes after the asset is assigned, because the animation is set up from that asset.
    finger.skeletonAnimation->Initialize(true);
  }
  Transform* CGLayer() { return w.world.manager->CGLayer().Get(); }
  // Entries are joined with a bar in call order; an empty table gives an empty string.
  std::string Log() { return w.Eval("table.concat(FingerLog, '|')"); }

  UiTestSupport::UiGuideWorld w;
  Handle<Transform> parentA, parentB;
};

TEST_F(GuideFingerTest, CreatingTwiceReusesTheFingerReparentedRelayeredAndHidden) {
  const Handle<GuideFinger> finger = Create(parentA.Get());
  ASSERT_TRUE(finger);
  EXPECT_EQ(GuideFinger::instance.Get(), finger.Get());
  ASSERT_TRUE(finger->skeletonAnimation);
  ASSERT_TRUE(finger->meshRenderer);
  EXPECT_TRUE(finger->GetLuaScript() != nullptr);
  // The parent passed in does not decide where the finger ends up: it is placed under the CG
  // layer, on creation and on reuse alike.
  EXPECT_EQ(finger->GetTransform().GetParent().Get(), CGLayer());
  EXPECT_FALSE(finger->meshRenderer->IsEnabled());
  EXPECT_EQ(finger->meshRenderer->GetSortingLayerName(), "Guide");
  EXPECT_EQ(finger->meshRenderer->GetSortingOrder(), 33);
  EXPECT_EQ(finger->GetSceneObject().GetLayer(), 7);
  EXPECT_FALSE(finger->Enable());

  // Shows the finger first, so that the second creation has something to hide. Without this, the
  // last check would pass even if reuse left visibility alone.
  finger->BindTarget(2, parentB, 1.5f, -2);
  EXPECT_TRUE(finger->Enable());
  const Handle<GuideFinger> again = Create(parentB.Get(), 9);
  EXPECT_EQ(again.Get(), finger.Get());
  EXPECT_EQ(finger->GetSceneObject().GetLayer(), 9);
  EXPECT_EQ(finger->GetTransform().GetParent().Get(), CGLayer());
  EXPECT_FALSE(finger->Enable());
}

TEST_F(GuideFingerTest, BindsRunTheScriptHooksThenShowAndTheShownFingerAnimates) {
  const Handle<GuideFinger> finger = Create(parentA.Get());
  // Without a skeleton the update and mesh counters below would have nothing to count.
  GiveSkeleton(*finger);
  finger->BindTarget(2, parentB, 1.5f, -2);
  finger->Bind2Target(3, parentA, parentB, 1, 2, 3, 4);
  finger->BindMapPos({5, 6, 7}, 8, 9);
  // The three binds reach three different hooks, and the arguments arrive in the order given, with
  // the transforms written by name.
  EXPECT_EQ(Log(), "target 2 B 1.5 -2|path 3 A B 1 2 3 4|map 5 6 7 8 9");
  EXPECT_TRUE(finger->meshRenderer->IsEnabled());

  // Both counters are read as a base line, because the set-up above may already have moved them;
  // the checks compare differences.
  const int64_t updates = finger->skeletonAnimation->UpdateCount();
  const int64_t meshes = finger->skeletonAnimation->MeshRefreshCount();
  // While the finger is shown, one step makes one skeleton update, one mesh refresh and one script
  // step, so three steps add three to each.
  w.Step(3);
  EXPECT_EQ(finger->skeletonAnimation->UpdateCount() - updates, 3);
  EXPECT_EQ(finger->skeletonAnimation->MeshRefreshCount() - meshes, 3);
  EXPECT_EQ(w.Eval("FingerSteps"), "3");
  EXPECT_FLOAT_EQ(finger->deltaTime, UiTesting::kFrame);

  // Switching the renderer off also stops the animation and the script steps, so the counts stay
  // at three after three more steps.
  finger->RenderEnable(false);
  w.Step(3);
  EXPECT_EQ(finger->skeletonAnimation->UpdateCount() - updates, 3);
  EXPECT_EQ(w.Eval("FingerSteps"), "3");
}

TEST_F(GuideFingerTest, HideResetsScaleOrderAndLayerWhateverWasSet) {
  const Handle<GuideFinger> finger = Create(parentA.Get());
  // Scale, order and layer are then moved away from their hidden values, so the checks after Hide
  // cannot pass by accident.
  finger->BindTarget(0, parentB, 0, 0);
  finger->SetScale(3);
  finger->SetSortingOrder(99);
  finger->SetLayer(11);
  EXPECT_EQ(finger->GetTransform().GetLocalScale().x, 3);
  finger->Hide();
  const Platform::Engine::Vector3 scale = finger->GetTransform().GetLocalScale();
  // Hide sets a fixed scale of 120 on the three axes instead of returning to the scale before
  // SetScale.
  EXPECT_EQ(scale.x, 120);
  EXPECT_EQ(scale.y, 120);
  EXPECT_EQ(scale.z, 120);
  EXPECT_EQ(finger->meshRenderer->GetSortingOrder(), GuideFinger::kHiddenSortingOrder);
  const int32_t uiLayer = w.world.uiRoot->GetLayer();
  // The layer goes back to that of the UI root, not to the 7 given at creation, and the child Hand
  // has to follow.
  EXPECT_EQ(finger->GetSceneObject().GetLayer(), uiLayer);
  EXPECT_EQ(finger->GetTransform().Find("Hand")->GetSceneObject().GetLayer(), uiLayer);
  EXPECT_FALSE(finger->Enable());
}

TEST_F(GuideFingerTest, AClosedFingerComesBackAndIsVisibleOnItsNextBind) {
  const Handle<GuideFinger> finger = Create(parentA.Get());
  finger->BindTarget(0, parentB, 0, 0);
  // Closing runs the script's close hook and deactivates the object, but the instance is kept, so
  // the next creation returns the same finger.
  GuideFinger::DestroyGuideFinger();
  EXPECT_EQ(Log(), "target 0 B 0 0|close");
  EXPECT_FALSE(finger->GetSceneObject().ActiveSelf());

  const Handle<GuideFinger> again = Create(parentB.Get());
  EXPECT_EQ(again.Get(), finger.Get());
  EXPECT_FALSE(again->GetSceneObject().ActiveSelf());  // re-creating leaves the object as it was
  // Binding is what activates the object again, so a caller that re-creates a closed finger sees
  // nothing until it binds.
  again->BindTarget(1, parentA, 0, 0);
  EXPECT_TRUE(again->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(again->Enable());
}

TEST_F(GuideFingerTest, AfterTheRemovalStepTheNextCreationSpawnsAnotherFinger) {
  const Handle<GuideFinger> finger = Create(parentA.Get());
  // The removal step marks the finger destroyed and clears the static instance without destroying
  // the object. That is why the next creation spawns a second one while the old handle stays
  // valid.
  w.Run("Game.UI.GuideFinger.instance:OnRemoved()");
  EXPECT_TRUE(finger->IsDestroy());
  EXPECT_FALSE(GuideFinger::instance);
  GuideFinger::DestroyGuideFinger();  // nothing: no live finger
  // With no instance, DestroyGuideFinger returns before the close hook, so nothing is logged.
  EXPECT_EQ(Log(), "");
  const Handle<GuideFinger> fresh = Create(parentA.Get());
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh.Get(), finger.Get());
  EXPECT_TRUE(finger);  // the old object stays in place
}

TEST_F(GuideFingerTest, AMissingTemplateLeavesNoFinger) {
  // A live instance would be reused without a load, so it is cleared to force the lookup of the
  // template.
  GuideFinger::instance = nullptr;
  w.world.ServeTemplate("Prefabs/Effect/Other", R"({"name": "Other"})");
  // Takes away the file that SetUp served, so the load finds nothing and Create has to return an
  // empty handle without setting the instance.
  std::filesystem::remove(w.world.folder.Path() / (std::string(GuideFinger::kTemplatePath) + ".asset"));
  w.world.ServeTemplate("Prefabs/Effect/Other", R"({"name": "Other"})");
  EXPECT_FALSE(Create(parentA.Get()));
  EXPECT_FALSE(GuideFinger::instance);
}

class GuideFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto obj = w.world.runtime.CreateUIObject("Frame", &w.world.Layer("TopLayer"));
    // The frame shows and hides itself through the enabled state of this image on the same object.
    image = obj->AddComponent<Platform::Engine::Image>();
    frame = obj->AddComponent<GuideFrame>();
  }
  Platform::Engine::RectTransform& Rect() { return *frame->rectTrans; }
  // Sizes come out of running tweens, so they are compared with a small tolerance.
  void ExpectSize(float x, float y) {
    EXPECT_NEAR(Rect().GetSizeDelta().x, x, 0.01f);
    EXPECT_NEAR(Rect().GetSizeDelta().y, y, 0.01f);
  }

  UiTestSupport::UiGuideWorld w;
  Handle<Platform::Engine::Image> image;
  Handle<GuideFrame> frame;
};

TEST_F(GuideFrameTest, BindTransCentresOnTheTargetAndPulsesBackAndForth) {
  EXPECT_FALSE(image->IsEnabled());
  frame->BindTrans({0, 1}, {200, 100}, {10, 20, 3}, 0, 0);
  // The pivot offset is (0.5 - pivot) x size, added to the position: x is (0.5 - 0) x 200 + 10 =
  // 110 and y is (0.5 - 1) x 100 + 20 = -30.
  EXPECT_EQ(Rect().GetLocalPosition().x, 110);
  EXPECT_EQ(Rect().GetLocalPosition().y, -30);
  EXPECT_EQ(Rect().GetLocalPosition().z, 3);
  ExpectSize(200, 100);
  EXPECT_TRUE(image->IsEnabled());
  // The pulse grows the frame by 10 on both axes, from 200 x 100 to 210 x 110, and takes half a
  // second each way.
  EXPECT_EQ(frame->toSize.x, 210);
  EXPECT_EQ(frame->toSize.y, 110);
  w.StepSeconds(0.5f);
  ExpectSize(210, 110);
  w.StepSeconds(0.5f);
  ExpectSize(200, 100);

  frame->BindTrans(0.5f, 0.5f, 50, 60, 1, 2, 4, 6);
  EXPECT_EQ(Rect().GetLocalPosition().x, 1);
  EXPECT_EQ(Rect().GetLocalPosition().z, 0);
  // The last two arguments widen the frame: 50 + 4 by 60 + 6. This overload takes no depth, so z
  // is 0.
  ExpectSize(54, 66);
  frame->OnHide();
  EXPECT_FALSE(image->IsEnabled());
  EXPECT_FALSE(frame->doSizeDeltaTweener);
  // Hiding drops the pulse tween, so time passing must no longer change the size.
  w.StepSeconds(0.25f);
  ExpectSize(54, 66);
}

TEST_F(GuideFrameTest, WeakGuidanceShrinksFromTheCanvasOntoTheAbsoluteTargetPlus40) {
  int finished = 0;
  // A start size of 0 x 0 means the canvas size. The target size is made positive and enlarged by
  // 40, so -100 x -50 becomes 140 x 90.
  frame->WeakGuidance({-100, -50}, {0, 0}, {10, 10, 0}, 0.5f, [&] { ++finished; }, 0, 0);
  ExpectSize(UIManager::CanvasSizeW, UIManager::CanvasSizeH);
  EXPECT_EQ(Rect().GetLocalPosition().x, 0);
  w.StepSeconds(0.25f);
  // Halfway through the half second the width is midway between the canvas width and 140.
  EXPECT_NEAR(Rect().GetSizeDelta().x, (UIManager::CanvasSizeW + 140) / 2, 1);
  w.StepSeconds(0.25f);
  EXPECT_EQ(finished, 1);
  ExpectSize(140, 90);
  EXPECT_NEAR(Rect().GetLocalPosition().x, 80, 0.01f);  // (0.5 - 0) x 140 + 10
  EXPECT_NEAR(Rect().GetLocalPosition().y, 55, 0.01f);
  // Once the shrink ends, the callback has run and the usual pulse takes over from the new size:
  // 140 + 10 = 150 wide, reached after another half second.
  EXPECT_EQ(frame->toSize.x, 150);
  w.StepSeconds(0.5f);
  ExpectSize(150, 100);
}

TEST_F(GuideFrameTest, AFixedStartSizeAndANewFramingStopTheWeakGuidance) {
  int finished = 0;
  frame->WeakGuidance({20, 20}, {0.5f, 0.5f}, {0, 0, 0}, 0.5f, [&] { ++finished; }, 300, 400);
  ExpectSize(300, 400);
  w.StepSeconds(0.25f);
  // Arrives in the middle of the shrink and must cancel it together with its callback; otherwise
  // the old tween would go on writing the size and finished would become 1.
  frame->BindTrans({0.5f, 0.5f}, {10, 10}, {0, 0, 0}, 0, 0);
  w.StepSeconds(0.5f);
  EXPECT_EQ(finished, 0);
  // Half a second is one full swing of the new pulse, from 10 to 10 + 10 on both axes. With the
  // pivot at the centre the offset is zero, so x stays 0.
  ExpectSize(20, 20);
  EXPECT_EQ(Rect().GetLocalPosition().x, 0);
}

}  // namespace
