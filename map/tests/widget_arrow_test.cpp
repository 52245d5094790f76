// Move arrows by facing and their fade; the screen-edge tracking arrow;
// the editing aid.

#include <optional>

#include "map/tests/widget_fixture.h"
#include "map/widgets/arrow_tracking.h"
#include "map/widgets/edit_map_tools.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/renderer.h"
#include "ui/manager/ui_manager.h"

namespace WidgetTesting {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using ForceEnum = MapBasicData::ForceEnum;

// Checks three map widgets in the headless map world. The move arrow is placed with ResetPos and
// faded with Hide, and stepping the world is what advances the fade. The tracking arrow is bound
// to a camera, target, root and arrow, then recomputed on a step after the target has moved. The
// editing aid is only checked for copying one switch. Shared statics such as the view scales and
// the canvas size are set in SetUp and cleared again in TearDown.
class WidgetArrowTest : public WidgetWorldTest {
 protected:
  void SetUp() override {
    WidgetWorldTest::SetUp();
    MoveLineObj::ViewScales = [](const MapViewObjectHandle&) {
      // The first three numbers are the plain local scale. The trailing 2 is multiplied by a
      // factor for each facing: facing up gives an x scale of 2 * 0.032, while left and right use
      // the plain 0.3.
      return std::optional<MoveLineObj::ViewScale>(MoveLineObj::ViewScale{{0.3f, 0.4f, 1}, 2});
    };
  }
};

TEST_F(WidgetArrowTest, ResetPosTurnsAndStretchesByFacing) {
  struct Case {
    ForceEnum force;
    float rotation;
    float xScale;
  };
  // Forces 7 and 8 keep the rotation they had (171, from ForceLeftDown).
  const Case cases[] = {{ForceEnum::ForceUp, 26, 2 * 0.032f},         {ForceEnum::ForceDown, 206, 2 * 0.032f},
                        {ForceEnum::ForceLeftUp, 124, 2 * 0.026f},    {ForceEnum::ForceRightUp, -9, 2 * 0.043f},
                        {ForceEnum::ForceRightDown, 304, 2 * 0.026f}, {ForceEnum::ForceLeftDown, 171, 2 * 0.043f},
                        {ForceEnum::ForceLeft, 171, 0.3f},            {ForceEnum::ForceRight, 171, 0.3f}};
  Handle<MoveLineObj> line = MoveLineObj::Create(&Root(), {});
  ASSERT_TRUE(line);
  ASSERT_TRUE(line->render);
  ASSERT_TRUE(line->finishPoint);
  // One arrow serves all cases, so the order of the rows matters: left and right expect the 171
  // that the left-down row set just before them.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.force));
    line->ResetPos({1.5f, -2, 7}, c.force);
    EXPECT_FLOAT_EQ(line->rotation, c.rotation);
    // The transform reports angles from 0 to 360, so a rotation of -9 reads back as 351 while the
    // arrow's own field keeps -9.
    EXPECT_NEAR(line->GetTransform().GetLocalEulerAngles().z, c.rotation < 0 ? c.rotation + 360 : c.rotation, 1e-3);
    const Vector3 scale = line->GetTransform().GetLocalScale();
    EXPECT_FLOAT_EQ(scale.x, c.xScale);
    EXPECT_FLOAT_EQ(scale.y, 0.4f);
    EXPECT_FLOAT_EQ(scale.z, 1);
    // The z of 7 that was passed in is dropped, and the arrow lies at depth 0 of its parent.
    EXPECT_EQ(line->GetTransform().GetLocalPosition(), (Vector3{1.5f, -2, 0}));
    EXPECT_TRUE(line->IsVisable());
  }
}

TEST_F(WidgetArrowTest, HideFadesOutThenParks) {
  Handle<MoveLineObj> line = MoveLineObj::Create(&Root(), {});
  line->Hide();  // not shown yet: nothing
  EXPECT_EQ(line->tweener, nullptr);
  line->ResetPos({0, 0, 0}, ForceEnum::ForceUp);
  EXPECT_EQ(line->GetSceneObject().GetLayer(), 9);
  EXPECT_EQ(line->finishPoint->GetSceneObject().GetLayer(), 9);
  line->Hide();
  world.Step(8);  // 0.25 s
  // The wide tolerance accepts any alpha from 0.05 to 0.45, enough to show that the fade is under
  // way but not finished.
  EXPECT_NEAR(line->render->GetColor().a, 0.25f, 0.2f);
  EXPECT_TRUE(line->IsVisable());
  world.Step(10);
  EXPECT_EQ(line->render->GetColor().a, 0);
  EXPECT_FALSE(line->IsVisable());
  // Once faded, the finish point is moved to the layer of the cache root, which takes it out of
  // view without destroying it.
  EXPECT_EQ(line->finishPoint->GetSceneObject().GetLayer(), MapMain::CacheRoot->GetLayer());

  // Showing the arrow again must undo the fade, or it would be placed with an alpha of 0.
  line->ResetPos({0, 0, 0}, ForceEnum::ForceDown);
  EXPECT_EQ(line->render->GetColor().a, 1);
  EXPECT_TRUE(line->IsVisable());
}

TEST_F(WidgetArrowTest, ResettingStopsARunningFade) {
  Handle<MoveLineObj> line = MoveLineObj::Create(&Root(), {});
  line->ResetPos({0, 0, 0}, ForceEnum::ForceUp);
  line->Hide();
  world.Step(4);
  line->ResetPos({0, 0, 0}, ForceEnum::ForceUp);
  // Twenty steps are more than the eighteen after which the fade was complete in the test above,
  // so a fade that was still running would have hidden the arrow by now.
  world.Step(20);
  EXPECT_EQ(line->render->GetColor().a, 1);
  EXPECT_TRUE(line->IsVisable());
}

// Builds the tracking component with a root that holds the arrow and a separate target in the
// world. Tests move the target to a screen point and step once to let the component react.
class WidgetTrackingTest : public WidgetWorldTest {
 protected:
  void SetUp() override {
    WidgetWorldTest::SetUp();
    // Set before the component is created, because its centre and margins are derived from this
    // size.
    UIManager::CanvasSize = {1080, 1920};
    auto& holder = MakeObject("Tracking");
    tracking = holder.GetSceneObject().AddComponent<ArrowTracking>();
    root = world.runtime.CreateUIObject("ArrowRoot", &holder)->GetComponent<Platform::Engine::RectTransform>();
    arrow = world.runtime.CreateUIObject("Arrow", root.Get())->GetComponent<Platform::Engine::RectTransform>();
    target = &MakeObject("Target");
    tracking->BindCamera(MapMain::MapCamera);
    tracking->BindTraget(Platform::Engine::HandleOf(target));
    tracking->BindRoot(root);
    tracking->BindArrow(arrow);
  }
  void TearDown() override {
    UIManager::CanvasSize = {0, 0};
    WidgetWorldTest::TearDown();
  }
  // Puts the target where the camera shows it at `screen`.
  void PlaceAt(const Vector2& screen) {
    const Vector3 at = Camera().ScreenToWorldPoint({screen.x, screen.y, 10});
    target->SetPosition({at.x, at.y, at.z});
  }
  // Projects the target's real position again, so expected offsets include any rounding of the
  // trip from screen to world and back.
  Vector2 Projected() const {
    const Vector3 p = Camera().WorldToScreenPoint(target->GetPosition());
    return {p.x, p.y};
  }

  Handle<ArrowTracking> tracking;
  Handle<Platform::Engine::RectTransform> root;
  Handle<Platform::Engine::RectTransform> arrow;
  Platform::Engine::Transform* target = nullptr;
};

TEST_F(WidgetTrackingTest, MarginsComeFromTheCanvas) {
  world.Step();
  EXPECT_EQ(tracking->ScreenCenter, (Vector2{540, 960}));
  // Half the 1080 by 1920 canvas is 540 by 960. The sides keep 100 free (540 - 100 = 440), the top
  // 300 (960 - 300 = 660) and the bottom 500 (960 - 500 = 460).
  EXPECT_EQ(tracking->ConstrainLeftOffset, -440);
  EXPECT_EQ(tracking->ConstrainRightOffset, 440);
  EXPECT_EQ(tracking->ConstrainTopOffset, 660);
  EXPECT_EQ(tracking->ConstrainBottomOffset, -460);
}

TEST_F(WidgetTrackingTest, TheArrowPointsAtAnOffScreenTarget) {
  struct Case {
    const char* name;
    float dx;
    float dy;
    float angle;
  };
  world.Step();
  const Vector2 centre = tracking->ScreenCenter;
  // Angles are measured from straight up and grow counter-clockwise, so left is 90, right is -90
  // and straight down is 180.
  const Case cases[] = {{"left", -3000, 0, 90}, {"below", 0, -4000, 180}, {"right", 3000, 0, -90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceAt({centre.x + c.dx, centre.y + c.dy});
    world.Step();
    const Vector2 offset{Projected().x - centre.x, Projected().y - centre.y};
    EXPECT_TRUE(tracking->isOutScreen);
    EXPECT_TRUE(root->GetSceneObject().ActiveSelf());
    EXPECT_NEAR(tracking->angle.z, c.angle, 1e-3);
    EXPECT_FLOAT_EQ(ArrowTracking::SignedAngleFromUp(offset), tracking->angle.z);
    const Vector2 anchored = root->GetAnchoredPosition();
    // The root is held inside the margins on each axis separately. A target 3000 to the left gives
    // x = -440 with y near 0, and one 4000 below gives y = -460.
    EXPECT_FLOAT_EQ(anchored.x, std::min(std::max(offset.x, -440.0f), 440.0f));
    EXPECT_FLOAT_EQ(anchored.y, std::min(std::max(offset.y, -460.0f), 660.0f));
  }
  // A zero offset has no direction and yields 0.
  EXPECT_EQ(ArrowTracking::SignedAngleFromUp({0, 0}), 0);
}

TEST_F(WidgetTrackingTest, AnOnScreenTargetHidesTheRootAndAStillOneRecomputesNothing) {
  world.Step();
  const Vector2 centre = tracking->ScreenCenter;
  PlaceAt({centre.x - 3000, centre.y});
  world.Step();
  ASSERT_TRUE(root->GetSceneObject().ActiveSelf());
  // These values could not come from the tracking itself. If they survive the next step, nothing
  // was recomputed for a target that did not move.
  root->SetAnchoredPosition({1, 2});
  tracking->angle = {0, 0, 5};
  world.Step();
  EXPECT_EQ(root->GetAnchoredPosition(), (Vector2{1, 2}));
  EXPECT_EQ(tracking->angle.z, 5);

  PlaceAt({centre.x + 100, centre.y + 100});
  world.Step();
  EXPECT_FALSE(tracking->isOutScreen);
  EXPECT_FALSE(root->GetSceneObject().ActiveSelf());
  // The angle still holds the planted 5, so hiding the root skips the angle calculation.
  EXPECT_EQ(tracking->angle.z, 5);
}

TEST_F(WidgetWorldTest, TheEditingAidCopiesItsBlockSwitch) {
  Handle<EditMapTools> tools = MakeObject("Tools").GetSceneObject().AddComponent<EditMapTools>();
  EXPECT_EQ(tools->AreaNum, 12);
  tools->ShowBlockGrids = true;
  world.Step();
  EXPECT_TRUE(tools->changStage);
  tools->ShowBlockGrids = false;
  // Called directly, without a step, to show that the copy happens in CheckBlock itself.
  tools->CheckBlock();
  EXPECT_FALSE(tools->changStage);
}

}  // namespace
}  // namespace WidgetTesting
