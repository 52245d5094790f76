// The layout and toggle helpers on a stepped clock: a toggle's show and
// hide sets, the tip box's side choice and frame layout in a 1080 x 1920
// top layer, its delayed show and outside-press close, and the item icon's
// size classes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/lang/list.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "ui/widgets/common_item_helper.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/toggle_helper.h"
#include "ui/widgets/ui_pos_fit.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

constexpr float kLayoutFrame = 1.0f / 32;

// Valid for objects made with CreateUIObject, as all here are. The cast is to a reference, so a
// plain Transform would throw std::bad_cast and not yield null.
RectTransform& LayoutRect(SceneObject& o) {
  return dynamic_cast<RectTransform&>(o.GetTransform());
}

class LayoutWorld : public ::testing::Test {
 protected:
  // The name matters: a tip looks for a "TopLayer" among its ancestors and places itself within
  // that layer's rectangle, so the size set here decides which sides have room.
  void SetUp() override {
    auto& registry = runtime.Registry();
    GameUtils::RegisterGameUtilsComponents(registry);
    LangText::RegisterType(registry);
    RegisterUiLayoutHelperComponents(registry);
    top = runtime.CreateUIObject("TopLayer");
    LayoutRect(*top).SetSizeDelta({1080, 1920});
  }
  // Input is shared by the whole process. Without the reset a button still held at the end of one
  // test would carry over into the next.
  void TearDown() override { Platform::Engine::Input::Reset(); }

  // A 400 x 200 box with its frame under the top layer; not yet started.
  Handle<UIPosFit> MakeBox(Handle<SceneObject> parent = {}) {
    // An empty parent means the top layer; passing another one gives a tip that has no top layer
    // above it.
    auto box =
        runtime.CreateUIObject("Tip", parent ? &parent->GetTransform() : &top->GetTransform());
    LayoutRect(*box).SetSizeDelta({400, 200});
    auto container = runtime.CreateUIObject("container", &box->GetTransform());
    auto fit = box->AddComponent<UIPosFit>();
    // The frame's parts are wired by hand here. No frame has run yet, so a test can still set
    // fields such as isSelfControl before the component first sees them.
    fit->container = Platform::Engine::HandleOf(&LayoutRect(*container));
    for (const char* name : {"block1", "arrow", "block2"}) {
      auto piece = runtime.CreateUIObject(name, &container->GetTransform());
      Handle<RectTransform> rect = Platform::Engine::HandleOf(&LayoutRect(*piece));
      (std::string(name) == "block1"  ? fit->block1
       : std::string(name) == "arrow" ? fit->arrow
                                      : fit->block2) = rect;
    }
    return fit;
  }
  Handle<SceneObject> MakeTarget(float x, float y) {
    auto target = runtime.CreateUIObject("Target", &top->GetTransform());
    LayoutRect(*target).SetAnchoredPosition({x, y});
    return target;
  }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> top;
};

TEST_F(LayoutWorld, AToggleShowsOneSetAndHidesTheOther) {
  auto holder = runtime.CreateUIObject("Tab");
  auto toggle = holder->AddComponent<Platform::Engine::Toggle>();
  // Set without notifying and before the helper exists, so the helper has to read the toggle's
  // state by itself on its first frame.
  toggle->SetIsOnWithoutNotify(true);
  auto on = runtime.CreateUIObject("On");
  // A scale other than 1 tells "restored to its own scale" apart from "set to 1" later on.
  on->GetTransform().SetLocalScale({2, 2, 2});
  auto off = runtime.CreateUIObject("Off");
  auto source = runtime.CreateUIObject("Source")->AddComponent<LangText>();
  auto copy = runtime.CreateUIObject("Copy")->AddComponent<LangText>();
  source->SetText("Heroes");
  auto helper = holder->AddComponent<ToggleHelper>();
  helper->toggle = toggle;
  helper->withShow = {on};
  helper->withHide = {off};
  helper->targetTxt = source;
  helper->followTxt = copy;
  // The first frame applies the current state: the shown set keeps its scale, the hidden set goes
  // to zero, and the text is copied across. Objects are hidden by scale and not by being made
  // inactive.
  runtime.Step(kLayoutFrame);
  EXPECT_EQ(on->GetTransform().GetLocalScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(off->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
  EXPECT_EQ(copy->GetText(), "Heroes");

  toggle->SetIsOn(false);
  EXPECT_EQ(on->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
  // The hidden set returns to 1, the scale it had before the helper set it to zero, so that scale
  // must be recorded first.
  EXPECT_EQ(off->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
  toggle->SetIsOn(true);  // the first scales stay the base
  EXPECT_EQ(on->GetTransform().GetLocalScale(), (Vector3{2, 2, 2}));
  // One entry for one object after two changes: base scales are recorded once. Recording again
  // while hidden would store zero and the object could not come back.
  EXPECT_EQ(helper->baseScale_Show.size(), 1u);
  const int32_t listeners = toggle->OnValueChanged().ListenerCount();
  helper->ResetListener();
  EXPECT_EQ(toggle->OnValueChanged().ListenerCount(), listeners + 1);
}

TEST_F(LayoutWorld, TheTipGoesWhereTheTargetLeavesRoom) {
  struct Case {
    float x, y;
    int32_t edge;
    float boxX, boxY, arrow;
  };
  // Works out to 0.5 + 0.46875 = 0.96875, which puts the arrow at 96.875 per cent.
  const float a = 0.5f - (-900.0f / 1920);  // beside: the arrow follows the target's height
  // The edge names the side of the box that faces the target. Bottom puts the box above it: 150 is
  // half the 200 height plus 50. Near the top it goes below, 800 - 150 = 650. In the low left
  // corner it goes to the right, -300 + 200 + 50 = -50, and y comes to 960 - 1860 + 60.47, about
  // -839.53.
  for (const Case& c :
       {Case{0, 0, UIPosFit::Bottom, 0, 150, 50}, Case{0, 800, UIPosFit::Top, 0, 650, 50},
        Case{-300, -900, UIPosFit::Left, -50, 960 - 1920 * a - (0.5f - a) * 129, 100 * a}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    auto fit = MakeBox();
    auto target = MakeTarget(c.x, c.y);
    fit->targetFollow = Platform::Engine::HandleOf(&target->GetTransform());
    // Called with no frame run before it, so the placement must not depend on the component having
    // started.
    fit->CheckTarget();
    EXPECT_EQ(fit->targetTowards, c.edge);
    const Vector2 at = LayoutRect(fit->GetSceneObject()).GetAnchoredPosition();
    EXPECT_NEAR(at.x, c.boxX, 1e-3);
    EXPECT_NEAR(at.y, c.boxY, 1e-3);
    EXPECT_NEAR(fit->ARROW_POSITION, c.arrow, 1e-3);
  }
}

TEST_F(LayoutWorld, TheFrameKeepsTheArrowClearOfTheEnds) {
  struct Case {
    float length;
    float position;
    float anchor;
  };
  // The arrow keeps 35.5 from either end. On a length of 142 that is a quarter, so positions
  // beyond the range stop at 0.75 and 0.25. On 71 the two limits meet in the middle, and the
  // anchor is 0.5 whatever the position.
  for (const Case& c :
       {Case{142, 150, 0.75f}, Case{71, 150, 0.5f}, Case{71, 10, 0.5f}, Case{142, -20, 0.25f}}) {
    SCOPED_TRACE(c.length + c.position);
    auto fit = MakeBox();
    fit->container->SetSizeDelta({c.length, 30});
    fit->targetTowards = UIPosFit::Top;
    fit->ARROW_POSITION = c.position;
    fit->Reset();
    // The position is clamped to 0 to 100 before it is remembered, so 150 is kept as 100 and -20
    // as 0.
    EXPECT_EQ(fit->lastP, std::clamp(c.position, 0.0f, 100.0f));
    EXPECT_FLOAT_EQ(fit->arrow->GetAnchorMin().x, c.anchor);
    // block1 ends at the arrow's anchor, and block2 starts 19.5 past it, where the arrow's right
    // edge lies. The three pieces must share one anchor or the frame shows a gap.
    EXPECT_FLOAT_EQ(fit->block1->GetAnchorMax().x, c.anchor);
    EXPECT_EQ(fit->arrow->GetOffsetMax(), (Vector2{19.5f, 18}));
    EXPECT_EQ(fit->block2->GetOffsetMin(), (Vector2{19.5f, -fit->Margin_Left_Top}));
  }
  auto side = MakeBox();
  side->targetTowards = UIPosFit::Left;
  side->Reset();
  // For a side edge the whole frame is turned and the arrow is turned again inside it. The angles
  // are local, so the arrow ends up at 270 + 180 = 450, that is 90 degrees, relative to the box.
  EXPECT_FLOAT_EQ(side->container->GetLocalEulerAngles().z, 270);
  EXPECT_FLOAT_EQ(side->arrow->GetLocalEulerAngles().z, 180);
  EXPECT_EQ(side->block1->GetOffsetMin(), (Vector2{-5, -side->Margin_Left_Bottom}));
}

TEST_F(LayoutWorld, ASelfControlledTipShowsLateAndClosesOnAnOutsidePress) {
  auto fit = MakeBox();
  fit->isSelfControl = true;
  int clicks = 0;
  fit->clickCallBack = [&] { ++clicks; };
  // The tip stays transparent on its first frame and is fully shown after two more.
  runtime.Step(kLayoutFrame);
  EXPECT_EQ(fit->group->GetAlpha(), 0);
  runtime.Step(kLayoutFrame);
  runtime.Step(kLayoutFrame);
  EXPECT_TRUE(fit->showFinish);
  EXPECT_EQ(fit->group->GetAlpha(), 1);

  using Platform::Engine::Input;
  // The press lands on a child piece but counts as a press on the tip. It has to arrive before the
  // frame that sees the mouse button go down, or that frame would take the press for one outside.
  Platform::Engine::SendPointerEvent(fit->block1->GetSceneObject(),
                                     {Platform::Engine::PointerEventKind::Down, {}, 0});
  // Input is stepped by hand in a fixed order: change the button, run the frame, then end the
  // input frame.
  Input::PressMouseButton(0);
  runtime.Step(kLayoutFrame);
  Input::EndFrame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(fit->GetSceneObject().ActiveSelf());
  Input::ReleaseMouseButton(0);
  runtime.Step(kLayoutFrame);
  Input::EndFrame();
  // The release clears the mark. If it stayed set, the next press outside would still pass for one
  // on the tip and not close it.
  EXPECT_FALSE(fit->clickSelf);

  // No pointer event reaches the tip this time, so the press counts as outside: the tip is
  // deactivated and the click callback is not run.
  Input::PressMouseButton(0);
  runtime.Step(kLayoutFrame);
  Input::EndFrame();
  EXPECT_FALSE(fit->GetSceneObject().ActiveSelf());
  EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutWorld, ATipOutsideTheTopLayerOnlyLogs) {
  auto elsewhere = runtime.CreateUIObject("MiddleLayer");
  auto fit = MakeBox(elsewhere);
  auto target = MakeTarget(0, 0);
  fit->targetFollow = Platform::Engine::HandleOf(&target->GetTransform());
  // A position that is not the default, so the check below can tell "left alone" from "moved to
  // the origin".
  LayoutRect(fit->GetSceneObject()).SetAnchoredPosition({7, 7});
  Platform::Engine::LogCapture capture;
  fit->CheckTarget();
  EXPECT_EQ(LayoutRect(fit->GetSceneObject()).GetAnchoredPosition(), (Vector2{7, 7}));
  // The whole log is compared, so the missing layer must give exactly one warning, with the name
  // of the tip in it.
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"Warning: UIPosFit: no TopLayer above Tip"}));
}

TEST_F(LayoutWorld, AnItemTakesItsSizeClass) {
  auto saved = ConfigMain::constant;
  auto constant = CommonLang::New<ConstantConfig>();
  auto row = CommonLang::New<IdNumStruct>();
  // The row sets three things: Pro is the scale in per cent (80 gives 0.8), Num the font size, and
  // Weight the y position of the count text.
  row->ID = 2;
  row->Pro = 80;
  row->Num = 30;
  row->Weight = -40;
  constant->ItemSizeType = CommonLang::New<CommonLang::List<CommonLang::Ref<IdNumStruct>>>();
  constant->ItemSizeType->Add(row);
  ConfigMain::constant = constant;

  auto item = runtime.CreateUIObject("Item");
  auto container = runtime.CreateUIObject("container", &item->GetTransform());
  auto count = runtime.CreateUIObject("CountText", &container->GetTransform());
  count->AddComponent<LangText>();
  // Width and x are set to values that show what the size class does to each: the width is
  // adapted, while x and the height must survive.
  LayoutRect(*count).SetSizeDelta({150, 40});
  LayoutRect(*count).SetAnchoredPosition({12, 0});
  runtime.CreateUIObject("ChildText", &count->GetTransform())->AddComponent<LangText>();
  auto helper = item->AddComponent<CommonItemHelper>();
  helper->ChangeScale(7);  // not listed: nothing changes
  EXPECT_EQ(container->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
  // The container shrinks to 0.8 and the count text is scaled by 1 / 0.8 = 1.25 to keep its size
  // on screen. Its width is cut to 150 * 0.8 = 120, so that with the larger scale it still spans
  // 150 in the container.
  helper->ChangeScale(2);
  EXPECT_FLOAT_EQ(container->GetTransform().GetLocalScale().x, 0.8f);
  EXPECT_FLOAT_EQ(count->GetTransform().GetLocalScale().y, 1.25f);
  EXPECT_FLOAT_EQ(LayoutRect(*count).GetSizeDelta().x, 120);
  EXPECT_EQ(LayoutRect(*count).GetSizeDelta().y, 40);
  EXPECT_EQ(LayoutRect(*count).GetAnchoredPosition(), (Vector2{12, -40}));
  EXPECT_EQ(helper->numTxt->GetFontSize(), 30);
  // The nested text gets the row's size as its upper limit.
  EXPECT_EQ(count->GetTransform()
                .Find("ChildText")
                ->GetSceneObject()
                .GetComponent<LangText>()
                ->GetFontSizeMax(),
            30);
  // The checks above are EXPECTs, which do not leave the test on failure, so the shared config is
  // put back even when one of them fails.
  ConfigMain::constant = saved;
}

}  // namespace
