// Scroll views: normalized positions read from and written to the
// content's place in the viewport, drags without elasticity, the frame in
// which value-changed listeners hear of a move, and a scroll view template
// written as a description.

#include "platform/engine/scroll_rect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/engine_log.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {
namespace {

// Drives a scroll view built from a runtime, a view object and a content object, and checks where
// the content ends up. The content is moved through the scroll component, through drag events
// handed to it, or by setting its position directly. Positions can be read straight after a move,
// but value-changed listeners are called from a runtime step, so the listener tests step between a
// move and its check. The last test builds its view from a JSON description instead and copies it
// with the runtime.
constexpr float kScrollFrame = 1.0f / 32;
constexpr float kScrollTolerance = 1e-4f;

// The cast is to a reference, so an object without a RectTransform throws std::bad_cast here
// instead of handing back a null.
RectTransform& ScrollRectOf(const Handle<SceneObject>& object) {
  return dynamic_cast<RectTransform&>(object->GetTransform());
}

// A 200 × 300 view (its own rectangle) over 400 × 900 content hung from
// the view's top centre: at rest the content's top shows, horizontally
// centred.
class ScrollRectTest : public ::testing::Test {
 protected:
  // Anchor and pivot both sit at the top centre, so an anchored position of (0, 0) puts the
  // content's top edge on the view's. A positive y then lifts the content and shows what lies
  // further down.
  ScrollRectTest() {
    ScrollRectOf(mView).SetSizeDelta({200, 300});
    RectTransform& content = ScrollRectOf(mContentObject);
    content.SetAnchorMin({0.5f, 1});
    content.SetAnchorMax({0.5f, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({400, 900});
    content.SetAnchoredPosition({0, 0});
    mScroll = mView->AddComponent<ScrollRect>();
    mScroll->SetContent(&content);
  }

  RectTransform& Content() { return ScrollRectOf(mContentObject); }

  // Members are initialized in the order they are declared: the runtime must come before the
  // objects it creates, and the view before the content, which takes the view's transform as its
  // parent.
  Runtime mRuntime;
  Handle<SceneObject> mView = mRuntime.CreateUIObject("View");
  Handle<SceneObject> mContentObject = mRuntime.CreateUIObject("Content", &mView->GetTransform());
  Handle<ScrollRect> mScroll;
};

struct ScrollPositionCase {
  const char* name;
  Vector2 normalized;
  Vector2 anchored;  // where the content goes
};

// The content overhangs the view by 400 - 200 = 200 across and 900 - 300 = 600 down, so x = (0.5 -
// nx) * 200 and y = (1 - ny) * 600. At the right edge, halfway down, that gives -100 and 300; at
// 1.5 it gives -300, which leaves a gap above the content.
TEST_F(ScrollRectTest, NormalizedPositionsMoveTheContentWithinTheView) {
  EXPECT_EQ(mScroll->GetNormalizedPosition(), (Vector2{0.5f, 1}));  // at the top, centred
  const ScrollPositionCase cases[] = {
      {"top centre", {0.5f, 1}, {0, 0}},
      {"bottom", {0.5f, 0}, {0, 600}},
      {"left edge", {0, 1}, {100, 0}},
      {"right edge, halfway down", {1, 0.5f}, {-100, 300}},
      {"past the top: not clamped", {0.5f, 1.5f}, {0, -300}},
  };
  // Both axes are set in each case, so no case depends on where the one before left the content.
  for (const ScrollPositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    mScroll->SetNormalizedPosition(c.normalized);
    EXPECT_NEAR(Content().GetAnchoredPosition().x, c.anchored.x, kScrollTolerance);
    EXPECT_NEAR(Content().GetAnchoredPosition().y, c.anchored.y, kScrollTolerance);
    EXPECT_NEAR(mScroll->GetHorizontalNormalizedPosition(), c.normalized.x, kScrollTolerance);
    EXPECT_NEAR(mScroll->GetVerticalNormalizedPosition(), c.normalized.y, kScrollTolerance);
  }
  // One axis at a time: (1 - 0.25) * 600 = 450, then (0.5 - 0.75) * 200 = -50.
  mScroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(Content().GetAnchoredPosition().y, 450, kScrollTolerance);
  mScroll->SetHorizontalNormalizedPosition(0.75f);
  EXPECT_NEAR(Content().GetAnchoredPosition().x, -50, kScrollTolerance);

  // Content no taller than the view: 1 only when the view's bottom lies
  // above the content's (grown) bottom.
  Content().SetSizeDelta({400, 200});
  // The 200 high content counts as grown down to the view's 300, so at y 0 the two bottoms meet
  // and the position reads 0. Ten units lower, the view's bottom is above the content's and it
  // reads 1.
  Content().SetAnchoredPosition({0, 0});
  EXPECT_EQ(mScroll->GetVerticalNormalizedPosition(), 0);
  Content().SetAnchoredPosition({0, -10});
  EXPECT_EQ(mScroll->GetVerticalNormalizedPosition(), 1);
  EXPECT_EQ(mScroll->GetVelocity(), (Vector2{}));
}

struct ScrollDragCase {
  const char* name;
  bool horizontal;
  Vector2 delta;
  Vector2 anchored;  // after the drag from the top centre
};

// Unlike setting a normalized position, ScrollBy keeps the content within its overhang: y stays in
// 0..600 and x in -100..100. A drag of (-250, 40) therefore stops at x -100 while y still takes
// its full 40.
TEST_F(ScrollRectTest, ScrollByDragsOnEnabledAxesAndStopsAtTheEdges) {
  const ScrollDragCase cases[] = {
      {"down the list", false, {0, 100}, {0, 100}},
      {"past the bottom", false, {0, 1000}, {0, 600}},
      {"past the top", false, {0, -50}, {0, 0}},
      {"sideways while horizontal is off", false, {50, 0}, {0, 0}},
      {"sideways", true, {50, 0}, {50, 0}},
      {"sideways past the edge", true, {-250, 40}, {-100, 40}},
  };
  for (const ScrollDragCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Deltas add to the current place, so each case has to start again from the top centre.
    Content().SetAnchoredPosition({0, 0});
    mScroll->SetHorizontal(c.horizontal);
    mScroll->ScrollBy(c.delta);
    EXPECT_NEAR(Content().GetAnchoredPosition().x, c.anchored.x, kScrollTolerance);
    EXPECT_NEAR(Content().GetAnchoredPosition().y, c.anchored.y, kScrollTolerance);
  }
  // Short content sticks to the top.
  Content().SetSizeDelta({200, 100});
  // The last case left y at 40. With nothing to scroll, the drag does not add 30 to that but
  // brings the content back to 0.
  mScroll->ScrollBy({0, 30});
  EXPECT_NEAR(Content().GetAnchoredPosition().y, 0, kScrollTolerance);
}

TEST_F(ScrollRectTest, PassedOnDragsMoveTheContentByEachMoveOfTheDragOnly) {
  mScroll->SetHorizontal(false);
  const auto at = [](PointerEventKind kind, float x, float y) { return PointerEvent(kind, {x, y}, 0); };
  // A drag event with no drag begun moves nothing.
  mScroll->OnDrag(at(PointerEventKind::Drag, 0, 500));
  EXPECT_NEAR(Content().GetAnchoredPosition().y, 0, kScrollTolerance);

  // The begin event only sets the point that later moves are measured from: y 10 to 70 is 60, then
  // 70 to 110 is 40, together 100. The 30 units sideways are dropped because horizontal is off.
  mScroll->OnBeginDrag(at(PointerEventKind::BeginDrag, 10, 10));
  EXPECT_TRUE(mScroll->IsDragging());
  mScroll->OnDrag(at(PointerEventKind::Drag, 40, 70));
  mScroll->OnDrag(at(PointerEventKind::Drag, 40, 110));
  EXPECT_NEAR(Content().GetAnchoredPosition().y, 100, kScrollTolerance);
  EXPECT_NEAR(Content().GetAnchoredPosition().x, 0, kScrollTolerance);
  mScroll->OnEndDrag(at(PointerEventKind::EndDrag, 40, 130));  // with the pointer's last move
  EXPECT_FALSE(mScroll->IsDragging());
  EXPECT_NEAR(Content().GetAnchoredPosition().y, 120, kScrollTolerance);
  // The drag is over, so the jump from 130 to 400 has no effect.
  mScroll->OnDrag(at(PointerEventKind::Drag, 40, 400));
  EXPECT_NEAR(Content().GetAnchoredPosition().y, 120, kScrollTolerance);

  // The view itself hears no pointer events.
  mScroll->OnBeginDrag(at(PointerEventKind::BeginDrag, 0, 0));
  // A drag has been begun directly on the component, so the content would move by 50 if the view
  // passed this event on to it.
  EXPECT_EQ(SendPointerEvent(*mView, at(PointerEventKind::Drag, 0, 50)), 0);
  EXPECT_NEAR(Content().GetAnchoredPosition().y, 120, kScrollTolerance);
}

// The coroutine keeps the reference, not a copy, so the content must outlive the routine.
Routine ScrollDownNextFrame(RectTransform& content) {
  co_await NextFrame{};
  content.SetAnchoredPosition({0, 200});
}

TEST_F(ScrollRectTest, ValueChangedFiresOncePerFrameInLateUpdateAfterAMove) {
  std::vector<std::string> heard;
  int64_t frame = 0;
  // Each call is noted as frame number and vertical position. The text is cut to four characters,
  // not rounded, so 0.666667 becomes "0.66".
  const int64_t token = mScroll->OnValueChanged().AddListener([&](const Vector2& position) {
    heard.push_back(std::to_string(frame) + ":" + std::to_string(position.y).substr(0, 4));
  });
  EXPECT_NE(token, 0);
  // The counter goes up before the step, so a listener called during the step notes that step's
  // own number.
  auto step = [&] {
    ++frame;
    mRuntime.Step(kScrollFrame);
  };
  step();
  EXPECT_TRUE(heard.empty());  // nothing moved since it became live

  mScroll->SetVerticalNormalizedPosition(0);  // between frames
  EXPECT_TRUE(heard.empty());
  // The move is heard in frame 2. Frame 3 adds nothing, because the position has not changed
  // since.
  step();
  step();
  EXPECT_EQ(heard, (std::vector<std::string>{"2:0.00"}));

  // From 600, two moves of -300 end at 0, the top. One call reports the final place and the stop
  // at 300 is never heard.
  mScroll->ScrollBy({0, -300});
  mScroll->ScrollBy({0, -300});  // two moves, one frame
  step();
  EXPECT_EQ(heard.back(), "4:1.00");
  EXPECT_EQ(heard.size(), 2u);

  // Frames compare where the content stands, not whether it was set, so a move that is taken back
  // goes unheard.
  Content().SetAnchoredPosition({0, 50});
  Content().SetAnchoredPosition({0, 0});  // undone before the frame
  step();
  EXPECT_EQ(heard.size(), 2u);

  // A move made by a routine is heard in the same frame.
  mScroll->StartRoutine(ScrollDownNextFrame(Content()));
  step();
  EXPECT_EQ(heard.size(), 3u);
  // The routine put the content at 200, which is 1 - 200 / 600 = 0.666667.
  EXPECT_EQ(heard.back(), "6:0.66");

  // Setting the content takes its place as seen.
  Content().SetAnchoredPosition({0, 0});
  // The jump from 200 back to 0 would be heard in the next frame. Setting the content again, even
  // the same one, makes its present place the one to compare with.
  mScroll->SetContent(&Content());
  step();
  EXPECT_EQ(heard.size(), 3u);

  // A token works once: the second removal finds nothing and returns false.
  EXPECT_TRUE(mScroll->OnValueChanged().RemoveListener(token));
  EXPECT_FALSE(mScroll->OnValueChanged().RemoveListener(token));
  mScroll->ScrollBy({0, 100});
  step();
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(ScrollRectTest, AThrowingListenerIsLoggedAndTheOthersStillHear) {
  LogCapture capture;
  int32_t heard = 0;
  // The throwing listener is added first, so the count below shows that the one after it is still
  // called.
  mScroll->OnValueChanged().AddListener(
      [](const Vector2&) { throw CommonLang::InvalidOperationException("boom"); });
  mScroll->OnValueChanged().AddListener([&heard](const Vector2&) { ++heard; });
  // Nothing moves in this frame, so the single call and the single log entry both come from the
  // ScrollBy that follows.
  mRuntime.Step(kScrollFrame);
  mScroll->ScrollBy({0, 10});
  mRuntime.Step(kScrollFrame);
  EXPECT_EQ(heard, 1);
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].type, LogType::Exception);
  mScroll->OnValueChanged().RemoveAllListeners();
  EXPECT_EQ(mScroll->OnValueChanged().ListenerCount(), 0);
}

// Content and viewport are given as paths from the object that holds the ScrollRect. The content's
// anchors span the viewport's width, so its size delta of 0 makes it 200 wide.
constexpr const char* kScrollViewTemplate = R"({
  "name": "ScrollView", "ui": true, "sizeDelta": [200, 300], "layer": 5,
  "components": [{"type": "ScrollRect",
                  "params": {"content": "Viewport/Content", "viewport": "Viewport", "horizontal": false}}],
  "children": [
    {"name": "Viewport", "ui": true, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "layer": 5,
     "children": [
       {"name": "Content", "ui": true, "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "sizeDelta": [0, 900], "layer": 5,
        "children": [{"name": "Item", "ui": true, "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                      "sizeDelta": [0, 100], "anchoredPosition": [0, -10], "layer": 5}]}]}]
})";

TEST_F(ScrollRectTest, ATemplateFindsItsContentAndViewportAndCopiesKeepTheirOwn) {
  const Handle<SceneObject> view = BuildObject(mRuntime, ParseObjectTemplate(kScrollViewTemplate));
  ScrollRect& scroll = *view->GetComponent<ScrollRect>();
  ASSERT_NE(scroll.GetContent(), nullptr);
  EXPECT_EQ(scroll.GetContent()->GetName(), "Content");
  EXPECT_EQ(scroll.GetViewport()->GetName(), "Viewport");
  EXPECT_FALSE(scroll.IsHorizontal());
  EXPECT_TRUE(scroll.IsVertical());
  EXPECT_EQ(scroll.GetVerticalNormalizedPosition(), 1);
  // The rectangle is relative to the pivot at the top centre: it starts 100 to the left and 900
  // below, and is 200 by 900.
  EXPECT_EQ(scroll.GetContent()->GetRect(), (Rect{-100, -900, 200, 900}));
  const auto& item = dynamic_cast<const RectTransform&>(*scroll.GetContent()->GetChild(0));
  EXPECT_EQ(item.GetAnchoredPosition(), (Vector2{0, -10}));
  EXPECT_EQ(item.GetSceneObject().GetLayer(), 5);

  const Handle<SceneObject> copy = mRuntime.Instantiate(*view);
  ScrollRect& copied = *copy->GetComponent<ScrollRect>();
  ASSERT_NE(copied.GetContent(), nullptr);
  // References to objects inside the copied tree must point to their counterparts in the copy, or
  // scrolling the copy would move the first view's content.
  EXPECT_NE(copied.GetContent(), scroll.GetContent());
  EXPECT_TRUE(copied.GetContent()->IsChildOf(copy->GetTransform()));
  EXPECT_TRUE(copied.GetViewport()->IsChildOf(copy->GetTransform()));
  EXPECT_FALSE(copied.IsHorizontal());

  // Content outside the copied object is shared by the copy.
  const Handle<SceneObject> outside = mRuntime.CreateUIObject("Outside");
  // The fixture's content hangs under the fixture's view, not under this object, so copying has no
  // counterpart to point to and keeps the same content.
  outside->AddComponent<ScrollRect>()->SetContent(&Content());
  const Handle<SceneObject> outsideCopy = mRuntime.Instantiate(*outside);
  EXPECT_EQ(outsideCopy->GetComponent<ScrollRect>()->GetContent(), &Content());
}

}  // namespace
}  // namespace Platform::Engine
