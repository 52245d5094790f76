// Titles: the text title over a unit view or a point, the unit title
// mirrored with facing.

#include <string>
#include <vector>

#include "map/tests/widget_fixture.h"
#include "map/widgets/map_ui_text_title.h"
#include "map/widgets/map_unit_title.h"

namespace WidgetTesting {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::Vector3;
using ForceEnum = MapBasicData::ForceEnum;

// Tests the text title, which floats over a unit or a fixed point, and the unit title, which
// mirrors with facing. The text title takes a world position, adds a small offset and projects it
// to a point relative to the screen centre. Its scale follows the camera size. Position and scale
// are refreshed on each step, so tests move the unit or camera and step before they look. The unit
// title is called directly and needs no step.
class WidgetTitleTest : public WidgetWorldTest {
 protected:
  void SetUp() override {
    WidgetWorldTest::SetUp();
    uiParent = &MakeObject("TitleParent");
    // A bare LifecycleComp is enough to stand for a unit view, because the title only needs
    // something with a transform to follow.
    unit = MakeObject("Unit").GetSceneObject().AddComponent<LifecycleComp>();
    unit->GetTransform().SetPosition({0.75f, -0.25f, 0});
  }

  Platform::Engine::Transform* uiParent = nullptr;
  Handle<LifecycleComp> unit;
};

TEST_F(WidgetTitleTest, ScaleFollowsTheCameraSize) {
  struct Case {
    float size;
    float scale;
  };
  // Up to a camera size of 1.5 the title keeps its full scale, and at 2.8 and above it stays at
  // 0.6. A size of 2.0 lies between them with 0.785.
  const Case cases[] = {{1.0f, 1.0f}, {1.5f, 1.0f}, {2.0f, 0.785f}, {2.8f, 0.6f}, {3.0f, 0.6f}};
  Handle<MapUITextTitle> title = MapUITextTitle::Create(uiParent);
  ASSERT_TRUE(title);
  title->ShowTitle(unit, "Chief", "Ana", true, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Camera().SetOrthographicSize(c.size);
    EXPECT_FLOAT_EQ(title->ScaleUI(), c.scale);
    // ScaleUI only returns the value. The transform takes it over during the step.
    world.Step();
    EXPECT_FLOAT_EQ(title->GetTransform().GetLocalScale().x, c.scale);
    EXPECT_FLOAT_EQ(title->GetTransform().GetLocalScale().z, 1);
  }
}

TEST_F(WidgetTitleTest, AnEmptyTitleHidesTheTitlePartButShowsTheName) {
  Handle<MapUITextTitle> title = MapUITextTitle::Create(uiParent);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->GetTransform().GetParent().Get(), uiParent);
  title->ShowTitle(unit, "", "Ana", false, true);
  EXPECT_FALSE(title->titleTrans->GetSceneObject().ActiveSelf());
  EXPECT_EQ(title->nameTxt->GetText(), "Ana");
  EXPECT_TRUE(title->GetSceneObject().ActiveSelf());
  // The same title is shown again with text, to check that the part hidden by the empty title
  // comes back.
  title->ShowTitle(unit, "Chief", "Ana", false, true);
  EXPECT_TRUE(title->titleTrans->GetSceneObject().ActiveSelf());
  EXPECT_EQ(title->titleTxt->GetText(), "Chief");
}

TEST_F(WidgetTitleTest, TitlesSitAboveOrBelowTheUnitAndFollowIt) {
  struct Case {
    bool isTop;
    float dy;
  };
  for (const Case& c : {Case{true, 0.01f}, Case{false, -0.02f}}) {
    SCOPED_TRACE(c.isTop);
    Handle<MapUITextTitle> title = MapUITextTitle::Create(uiParent);
    title->ShowTitle(unit, "T", "N", c.isTop, true);
    // The offset is added in world units before projecting: above the unit, y is -0.25 + 0.01, and
    // below it -0.25 - 0.02.
    const Vector3 at = FromCentre({0.75f, -0.25f + c.dy, 0});
    EXPECT_EQ(title->GetTransform().GetLocalPosition(), at);
    EXPECT_EQ(title->pos, at);
    unit->GetTransform().SetPosition({1, 1, 0});
    world.Step();
    EXPECT_EQ(title->GetTransform().GetLocalPosition(), FromCentre({1, 1 + c.dy, 0}));
    // The unit is shared by both cases, so it goes back to the position that the next case
    // expects.
    unit->GetTransform().SetPosition({0.75f, -0.25f, 0});
  }
}

TEST_F(WidgetTitleTest, VisibilityPlacesBeforeShowing) {
  Handle<MapUITextTitle> title = MapUITextTitle::Create(uiParent);
  title->ShowTitle(unit, "T", "N", true, false);
  EXPECT_FALSE(title->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(title->layerVisible);
  unit->GetTransform().SetPosition({2, 0, 0});
  // No step runs between the move of the unit and the check, so the new position must come from
  // Visible itself. Otherwise the title would appear for a moment at its old place.
  title->Visible(true);
  EXPECT_TRUE(title->GetSceneObject().ActiveSelf());
  EXPECT_EQ(title->GetTransform().GetLocalPosition(), FromCentre({2, 0.01f, 0}));
  title->Visible(false);
  EXPECT_FALSE(title->GetSceneObject().ActiveSelf());
}

TEST_F(WidgetTitleTest, AFixedPointTitleStaysOnItsPoint) {
  Handle<MapUITextTitle> title = MapUITextTitle::Create(uiParent);
  // ShowTitle is not called here, so the title has no unit and uses this point instead.
  title->targetPos = {0.5f, 0.5f, 0};
  title->GetTransform().SetLocalScale({2, 2, 2});
  // With a unit, this camera size would give a scale of 0.785, so the unchanged 2 shows that no
  // rescaling took place.
  Camera().SetOrthographicSize(2.0f);
  world.Step();
  EXPECT_EQ(title->GetTransform().GetLocalPosition(), FromCentre({0.5f, 0.5f, 0}));
  EXPECT_EQ(title->GetTransform().GetLocalScale().x, 2);  // no unit: no rescale
}

TEST_F(WidgetTitleTest, UnitTitlesMirrorWithFacing) {
  struct Case {
    ForceEnum force;
    float x;
  };
  const Case cases[] = {{ForceEnum::ForceNone, 0.5f},     {ForceEnum::ForceRight, 0.02f},
                        {ForceEnum::ForceDown, -0.02f},   {ForceEnum::ForceLeftUp, -0.02f},
                        {ForceEnum::ForceLeftDown, -0.02f}, {ForceEnum::ForceLeft, -0.02f},
                        {ForceEnum::ForceUp, 0.02f},      {ForceEnum::ForceRightUp, 0.02f},
                        {ForceEnum::ForceRightDown, 0.02f}};
  Handle<MapUnitTitle> title = MakeObject("UnitTitle").GetSceneObject().AddComponent<MapUnitTitle>();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.force));
    // Set again for each case, because the facing change overwrites x. The three different values
    // also show that y and z are left alone, and that ForceNone keeps x at 0.5.
    title->GetTransform().SetLocalScale({0.5f, 0.7f, 0.9f});
    title->OnForceChange(c.force);
    EXPECT_EQ(title->GetTransform().GetLocalScale(), (Vector3{c.x, 0.7f, 0.9f}));
  }
}

TEST_F(WidgetTitleTest, UnitTitleRenderingGoesThroughItsHook) {
  Handle<MapUnitTitle> title = MakeObject("UnitTitle").GetSceneObject().AddComponent<MapUnitTitle>();
  title->RenderEnable(true);  // no hook: nothing
  std::vector<bool> calls;
  title->EnableRenderHandler = [&calls](bool on) { calls.push_back(on); };
  title->RenderEnable(true);
  title->ResetUnitTitle();
  // ResetUnitTitle reaches the hook as a call with false. The first RenderEnable came before the
  // hook was set and left no entry.
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  MapUnitTitle& live = *title;
  world.runtime.DestroyImmediate(&live);
  EXPECT_TRUE(live.IsDestroy);
  live.RenderEnable(true);
  // Still two calls: once IsDestroy is set, RenderEnable no longer reaches the hook.
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace WidgetTesting
