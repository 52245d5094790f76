// Tip placement beside a target (side choice, edge correction that does
// not drift on a re-fit, arrow pose) and dragging a rect inside its parent
// through the UI ray cast's pointer stream.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_raycast.h"
#include "game_utils/lifecycle_comp.h"
#include "ui/widgets/buttons_registration.h"
#include "ui/widgets/ui_drag_comp.h"
#include "ui/widgets/ui_tips_fit_pos_comp.h"

namespace {

using Game::UI::Tools::Comp::UIDragComp;
using Game::UI::Tools::Comp::UITipsFitPosComp;
using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;

// The cast relies on the object coming from CreateUIObject, whose transform is a RectTransform.
// The result is dereferenced without a check, so a plain scene object must not be passed in.
RectTransform& TipTestRect(const Handle<SceneObject>& object) {
  return *dynamic_cast<RectTransform*>(&object->GetTransform());
}

// A 1080 × 1920 root centred on the screen holding the target and the
// tip's parent; the tip carries an arrow. No camera: an overlay canvas.
struct TipTestScene {
  // The screen size is global and is set before anything is laid out. Putting the root at the
  // screen's centre makes positions under it run from -540 to 540 across and from -960 to 960
  // upwards, which is the frame of the numbers in the table.
  TipTestScene() {
    Platform::Engine::Screen::SetSize(1080, 1920);
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    RegisterUiButtonsComponents(runtime.Registry());
    root = runtime.CreateUIObject("Root");
    root->GetTransform().SetPosition({540, 960, 0});
    TipTestRect(root).SetSizeDelta({1080, 1920});
    target = runtime.CreateUIObject("Target", &root->GetTransform());
    parent = runtime.CreateUIObject("TipParent", &root->GetTransform());
    tip = runtime.CreateUIObject("Tip", &parent->GetTransform());
    arrow = runtime.CreateUIObject("Arrow", &tip->GetTransform());
    comp = tip->AddComponent<UITipsFitPosComp>();
    comp->arrowRectTrans = Platform::Engine::HandleOf(&TipTestRect(arrow));
    comp->BindRectangleByTransform(&root->GetTransform());
  }
  // The screen outlives the scene, so its size is reset here to keep 1080 × 1920 out of the next
  // test.
  ~TipTestScene() { Platform::Engine::Screen::Reset(); }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> root, target, parent, tip, arrow;
  Handle<UITipsFitPosComp> comp;
};

TEST(TipPlacementTest, SideArrowAndEdgeTable) {
  // A type of -1 lets the widget choose the side; the chosen values are 0 for right, 1 for left, 2
  // for below and 3 for above.
  struct Case {
    const char* name;
    Vector2 targetAt;
    Vector2 tipSize;
    int32_t type;
    float offsetY;
    int32_t chosen;
    Vector2 tipAt;
    float arrowZ;
    Vector2 arrowPivot;
    Vector2 arrowAt;
  };
  // The target is 100 × 100, so a tip of height 200 below a target at y 500 is centred at 500 - 50
  // - 100 = 350. A tip 1500 high under a target at y 400 would reach down to -1150, past the edge
  // at -960, so it goes beside the target: 300 - 50 - 200 = 50. In the last case the vertical
  // offset of 10 lifts the tip to 510 and the arrow drops by 10 to keep pointing at the target.
  const Case cases[] = {
      {"upper half: below", {0, 500}, {400, 200}, -1, 0, 2, {0, 350}, 0, {0.5f, 1}, {0, 8}},
      {"lower half: above", {0, -500}, {400, 200}, -1, 0, 3, {0, -350}, 180, {0.5f, 0}, {0, 13}},
      {"no room below, right half: left", {300, 400}, {400, 1500}, -1, 0, 1, {50, 400}, 270, {1, 0.5f}, {0, 0}},
      {"no room above, left half: right", {-300, -400}, {400, 1500}, -1, 0, 0, {-50, -400}, 90, {0, 0.5f}, {2.5f, 0}},
      // Right edge 20 inside half the width; the arrow moves back by as much.
      {"past the right edge", {400, 500}, {400, 200}, -1, 0, 2, {320, 350}, 0, {0.5f, 1}, {80, 8}},
      {"past the left edge", {-400, -500}, {400, 200}, -1, 0, 3, {-320, -350}, 180, {0.5f, 0}, {-80, 13}},
      {"given side gets no correction", {400, 500}, {400, 200}, 0, 10, 0, {650, 510}, 90, {0, 0.5f}, {2.5f, -10}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh scene, so no side, offset or correction carries over from the one
    // before.
    TipTestScene s;
    TipTestRect(s.target).SetAnchoredPosition(c.targetAt);
    TipTestRect(s.tip).SetSizeDelta(c.tipSize);
    int fits = 0;
    s.comp->BindFitCallback([&fits] { ++fits; });
    s.comp->BindParam(&s.target->GetTransform(), c.type, 0, c.offsetY);
    // The first pass checks the position BindParam gave by itself, with no clock step; the second
    // checks it after StartFit has run again. The arrow checks further down come after yet another
    // fit, so they cover the repeated state as well.
    for (int pass = 0; pass < 2; ++pass) {  // a re-fit lands in the same place
      const Vector2 at = TipTestRect(s.tip).GetAnchoredPosition();
      EXPECT_FLOAT_EQ(at.x, c.tipAt.x) << c.name << " pass " << pass;
      EXPECT_FLOAT_EQ(at.y, c.tipAt.y) << c.name << " pass " << pass;
      s.comp->StartFit();
    }
    EXPECT_EQ(s.comp->arrowType, c.chosen) << c.name;
    // The edge correction must not end up in the stored offset. If the 80 units of the right-edge
    // case were added there, each re-fit would start from a shifted place and move the tip again.
    EXPECT_EQ(s.comp->offsetPosX, 0) << c.name;
    // The fit callback runs once in total, although BindParam and two StartFit calls have gone by.
    EXPECT_EQ(fits, 1) << c.name;
    const RectTransform& arrow = TipTestRect(s.arrow);
    const float z = arrow.GetLocalEulerAngles().z;
    // An angle may come back as -90 for 270, so negative values are brought into the 0 to 360
    // range before comparing.
    EXPECT_NEAR(z < 0 ? z + 360 : z, c.arrowZ, 1e-3) << c.name;
    EXPECT_EQ(arrow.GetPivot(), c.arrowPivot) << c.name;
    EXPECT_EQ(arrow.GetAnchorMin(), c.arrowPivot) << c.name;
    EXPECT_FLOAT_EQ(arrow.GetAnchoredPosition().x, c.arrowAt.x) << c.name;
    EXPECT_FLOAT_EQ(arrow.GetAnchoredPosition().y, c.arrowAt.y) << c.name;
    // The parent was stretched over the root.
    EXPECT_EQ(TipTestRect(s.parent).GetAnchorMax(), (Vector2{1, 1})) << c.name;
  }
}

TEST(TipPlacementTest, MissingPiecesChangeNothing) {
  TipTestScene s;
  TipTestRect(s.tip).SetAnchoredPosition({7, 7});
  // With no target there is nothing to place against: the tip keeps the position it had, and the
  // type stays at -1 because no side gets chosen.
  s.comp->BindParam(nullptr, -1, 0, 0);
  s.comp->StartFit();
  EXPECT_EQ(TipTestRect(s.tip).GetAnchoredPosition(), (Vector2{7, 7}));
  EXPECT_EQ(s.comp->arrowType, -1);
}

TEST(DragCompTest, DragIsClampedToTheParent) {
  // The inner block ends the runtime before the screen is reset, so its objects do not live
  // through a change of screen size.
  Platform::Engine::Screen::SetSize(1000, 500);
  {
    Platform::Engine::Runtime runtime;
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    RegisterUiButtonsComponents(runtime.Registry());
    Platform::Engine::RegisterUiRaycastComponents(runtime.Registry());
    auto area = runtime.CreateUIObject("Area");
    area->GetTransform().SetPosition({500, 250, 0});
    TipTestRect(area).SetSizeDelta({1000, 500});
    // The pointer reaches the button only through the ray cast, which needs the canvas and
    // raycaster on the area and a graphic on the button as something to hit.
    area->AddComponent<Platform::Engine::Canvas>();
    area->AddComponent<Platform::Engine::GraphicRaycaster>();
    auto button = runtime.CreateUIObject("ChatBtn", &area->GetTransform());
    button->AddComponent<Platform::Engine::Image>();
    const auto drag = button->AddComponent<UIDragComp>();
    drag->dragRectTransform = Platform::Engine::HandleOf(&TipTestRect(button));
    int ended = 0;
    drag->AddListener(UIDragComp::EndDragHandler([&ended] { ++ended; }));
    const auto system = Platform::Engine::EventSystem::Current();

    system->PointerPress(0, {510, 250});
    EXPECT_EQ(system->GetCurrentSelectedGameObject().Get(), button.Get());
    // Screen points minus (500, 250) give positions in the area. The press at 510 grabs the button
    // 10 right of its centre, and that distance is kept, so 990 asks for 490 - 10 = 480. The
    // button is 100 wide in an area of 1000, so x is held to 450, while y 150 is within its limit
    // of 200.
    system->PointerMove(0, {990, 400});  // 10 left of the press point: x 480
    EXPECT_TRUE(drag->IsDragging());
    EXPECT_EQ(TipTestRect(button).GetAnchoredPosition(), (Vector2{450, 150}));
    EXPECT_FALSE(drag->CheckIsScreenLeft());
    // Here 60 - 500 - 10 gives exactly -450, the left limit, so the grab distance alone decides
    // the result.
    system->PointerMove(0, {60, 250});
    EXPECT_EQ(TipTestRect(button).GetAnchoredPosition(), (Vector2{-450, 0}));
    EXPECT_TRUE(drag->CheckIsScreenLeft());
    system->PointerRelease(0, {60, 250});
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(system->GetCurrentSelectedGameObject());
    // The clamp can be asked directly, without a drag: half the area less half the button is 450
    // across and 200 up, and each axis is limited by itself.
    EXPECT_EQ(drag->ClampPosition({-900, 900}), (Vector2{-450, 200}));
  }
  Platform::Engine::Screen::Reset();
}

}  // namespace
