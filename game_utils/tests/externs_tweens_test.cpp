// The tween shortcuts: where each lands after its duration, snapping,
// completion callbacks, the kinds of the anchored one, and endless loops.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game_utils/externs.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/tween.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::LoopType;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::TweenHandle;

// Starts tween shortcuts on real UI objects, advances the engine by hand and reads the result back
// from the component that was animated. The fixture builds the objects, a test starts a tween,
// Frames steps the engine, and exact comparisons follow. A frame of 1/32 second has an exact
// binary value, so eight frames add up to precisely the 0.25 seconds used for the finished tweens,
// and seven fall short. One panel serves the whole case table, so the loop must put its position,
// size and scale back before each case.
constexpr float kExternsTweenFrame = 1.0f / 32;

// A scroll view over a 100-high viewport with 300-high content, a panel
// with a canvas group and an image, each a UI object.
class ExternsTweensTest : public ::testing::Test {
 public:
  ExternsTweensTest() {
    const Handle<SceneObject> view = engine.CreateUIObject("View");
    Rect(*view).SetSizeDelta({100, 100});
    const Handle<SceneObject> content = engine.CreateUIObject("Content", &view->GetTransform());
    // The content is 200 taller than the viewport, which gives the normalized scroll position a
    // real distance to cover.
    Rect(*content).SetSizeDelta({100, 300});
    scroll = view->AddComponent<Platform::Engine::ScrollRect>();
    scroll->SetContent(&Rect(*content));
    panel = engine.CreateUIObject("Panel");
    panel->AddComponent<Platform::Engine::CanvasGroup>();
    panel->AddComponent<Platform::Engine::Image>();
  }
  static RectTransform& Rect(SceneObject& o) {
    // The cast is unchecked, so it may be used only on objects from CreateUIObject, whose
    // transform is a RectTransform.
    return static_cast<RectTransform&>(o.GetTransform());
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kExternsTweenFrame);
  }

  // Declared before the handles, so the engine is constructed first and destroyed after them.
  Platform::Engine::Runtime engine;
  Handle<Platform::Engine::ScrollRect> scroll;
  Handle<SceneObject> panel;
};

TEST_F(ExternsTweensTest, EachShortcutEndsOnItsValue) {
  using Values = std::vector<float>;
  struct Case {
    const char* name;
    // Receives the fixture as an argument, so the table entries hold no reference to it, and a
    // completion callback that some starters ignore.
    std::function<TweenHandle(ExternsTweensTest&, Externs::TweenCallback)> start;
    std::function<Values(ExternsTweensTest&)> read;
    Values expected;
    // False for shortcuts called here without a callback; for them the completion count must stay
    // 0.
    bool hasCallback;
  };
  const auto rect = [](ExternsTweensTest& t) -> RectTransform& { return Rect(*t.panel); };
  const auto transform = [](ExternsTweensTest& t) -> Platform::Engine::Transform& {
    return t.panel->GetTransform();
  };
  const std::vector<Case> cases = {
      {"DOAnchorPos_M 0",
       [rect](auto& t, auto cb) {
         // Kind 0 moves x and leaves y alone; kind 1 in the next case does the reverse. Both
         // coordinates are read so that a move on the wrong axis shows.
         return Externs::DOAnchorPos_M(&rect(t), 7, 0, 0.25f, false, cb);
       },
       [rect](auto& t) {
         return Values{rect(t).GetAnchoredPosition().x, rect(t).GetAnchoredPosition().y};
       },
       {7, 0},
       true},
      {"DOAnchorPos_M 1",
       [rect](auto& t, auto cb) {
         return Externs::DOAnchorPos_M(&rect(t), 8, 1, 0.25f, false, cb);
       },
       [rect](auto& t) {
         return Values{rect(t).GetAnchoredPosition().x, rect(t).GetAnchoredPosition().y};
       },
       {0, 8},
       true},
      {"DOAnchorPos",
       [rect](auto& t, auto cb) { return Externs::DOAnchorPos(rect(t), 3, -4, 0.25f, false, cb); },
       [rect](auto& t) {
         return Values{rect(t).GetAnchoredPosition().x, rect(t).GetAnchoredPosition().y};
       },
       {3, -4},
       true},
      {"DOSizeDelta",
       [rect](auto& t, auto cb) { return Externs::DOSizeDelta(rect(t), 30, 40, 0.25f, false, cb); },
       [rect](auto& t) {
         return Values{rect(t).GetSizeDelta().x, rect(t).GetSizeDelta().y};
       },
       {30, 40},
       true},
      {"DOAnchorOffsetMin",
       [rect](auto& t, auto) {
         return Externs::DOAnchorOffsetMin(rect(t), -10, -20, 0.25f, false);
       },
       [rect](auto& t) {
         return Values{rect(t).GetOffsetMin().x, rect(t).GetOffsetMin().y};
       },
       {-10, -20},
       false},
      {"DOAnchorOffsetMax",
       [rect](auto& t, auto) { return Externs::DOAnchorOffsetMax(rect(t), 10, 20, 0.25f, false); },
       [rect](auto& t) {
         return Values{rect(t).GetOffsetMax().x, rect(t).GetOffsetMax().y};
       },
       {10, 20},
       false},
      {"DOFade",
       [](auto& t, auto cb) {
         // The lambda's t has a deduced type, so the word template is needed for GetComponent<...>
         // to parse as a template call.
         return Externs::DOFade(*t.panel->template GetComponent<Platform::Engine::CanvasGroup>(),
                                0.5f, 0.25f, cb);
       },
       [](auto& t) {
         return Values{t.panel->template GetComponent<Platform::Engine::CanvasGroup>()->GetAlpha()};
       },
       {0.5f},
       true},
      {"DOColor",
       [](auto& t, auto cb) {
         // Four different channel values, alpha included, make a mix-up of the argument order
         // visible.
         return Externs::DOColor(*t.panel->template GetComponent<Platform::Engine::Image>(), 0.5f,
                                 0.25f, 0, 0.75f, 0.25f, cb);
       },
       [](auto& t) {
         const auto c = t.panel->template GetComponent<Platform::Engine::Image>()->GetColor();
         return Values{c.r, c.g, c.b, c.a};
       },
       {0.5f, 0.25f, 0, 0.75f},
       true},
      {"DOVerticalNormalizedPos",
       [](auto& t, auto) { return Externs::DOVerticalNormalizedPos(*t.scroll, 1, 0.25f, false); },
       [](auto& t) { return Values{t.scroll->GetVerticalNormalizedPosition()}; },
       {1},
       false},
      {"DOScale",
       [transform](auto& t, auto cb) { return Externs::DOScale(transform(t), 2, 3, 4, 0.25f, cb); },
       [transform](auto& t) {
         const auto s = transform(t).GetLocalScale();
         return Values{s.x, s.y, s.z};
       },
       {2, 3, 4},
       true},
      {"DOMoveY",
       [transform](auto& t, auto) { return Externs::DOMoveY(transform(t), 6, 0.25f, false); },
       [transform](auto& t) {
         // World position is read here and local position in the next two cases; the untouched
         // axes must stay 0.
         const auto p = transform(t).GetPosition();
         return Values{p.x, p.y, p.z};
       },
       {0, 6, 0},
       false},
      {"DOLocalMoveX",
       [transform](auto& t, auto) { return Externs::DOLocalMoveX(transform(t), -6, 0.25f, false); },
       [transform](auto& t) {
         const auto p = transform(t).GetLocalPosition();
         return Values{p.x, p.y, p.z};
       },
       {-6, 0, 0},
       false},
      {"DOLocalMove",
       [transform](auto& t, auto cb) {
         return Externs::DOLocalMove(transform(t), 1, 2, 3, 0.25f, false, cb);
       },
       [transform](auto& t) {
         const auto p = transform(t).GetLocalPosition();
         return Values{p.x, p.y, p.z};
       },
       {1, 2, 3},
       true},
  };
  for (const Case& c : cases) {
    // Undoes what earlier cases left on the shared panel. Without it a value could already equal
    // the expected one, or an untouched axis could hold an old number. Alpha, colour and scroll
    // position are not reset, as one case each changes them.
    Rect(*panel).SetAnchoredPosition3D({0, 0, 0});
    Rect(*panel).SetSizeDelta({100, 100});
    panel->GetTransform().SetLocalScale({1, 1, 1});
    int completed = 0;
    const TweenHandle tween = c.start(*this, [&completed] { ++completed; });
    // A null handle must stop the test here, because the handle is dereferenced below.
    ASSERT_NE(tween, nullptr) << c.name;
    // 7/32 = 0.21875 s, just short of the end: the value must not have arrived and the callback
    // must not have run. A new case therefore needs a target different from its starting value.
    Frames(7);
    EXPECT_NE(c.read(*this), c.expected) << c.name;
    EXPECT_EQ(completed, 0) << c.name;
    // The eighth frame reaches 0.25 s. The comparison is exact, so the tween has to finish on the
    // target itself, not merely close to it.
    Frames(1);
    EXPECT_EQ(c.read(*this), c.expected) << c.name;
    EXPECT_EQ(completed, c.hasCallback ? 1 : 0) << c.name;
    // A finished tween turns inactive by itself, although the handle still keeps it readable.
    EXPECT_FALSE(tween->IsActive()) << c.name;
  }
}

TEST_F(ExternsTweensTest, AnchoredKindsAndEndlessLoops) {
  RectTransform& rect = Rect(*panel);
  // Kind 2 moves y there and back without end: 10 after the first eight frames, 0 after the next
  // eight.
  const TweenHandle bounce = Externs::DOAnchorPos_M(&rect, 10, 2, 0.25f, false, nullptr);
  ASSERT_NE(bounce, nullptr);
  EXPECT_EQ(bounce->Loops(), -1);
  EXPECT_EQ(bounce->GetLoopType(), LoopType::Yoyo);
  Frames(8);
  EXPECT_EQ(rect.GetAnchoredPosition().y, 10);
  Frames(8);
  EXPECT_EQ(rect.GetAnchoredPosition().y, 0);  // and back
  EXPECT_TRUE(bounce->IsActive());
  // An endless tween has to be killed; otherwise it would go on moving the rectangle.
  bounce->Kill();

  const int32_t before = Platform::Engine::Tweens::ActiveCount();
  // An unknown kind, like the null rectangle below, yields a null handle and starts nothing, which
  // the unchanged active count confirms. Callers have to check the handle before using it.
  for (int32_t kind : {-1, 3, 100})
    EXPECT_EQ(Externs::DOAnchorPos_M(&rect, 10, kind, 0.25f, false, nullptr), nullptr) << kind;
  EXPECT_EQ(Externs::DOAnchorPos_M(nullptr, 10, 0, 0.25f, false, nullptr), nullptr);
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), before);

  const TweenHandle pulse = Externs::DOScaleLoops(panel->GetTransform(), 2, 2, 2, 0.25f);
  EXPECT_EQ(pulse->Loops(), -1);
  EXPECT_EQ(pulse->GetLoopType(), LoopType::Yoyo);
}

TEST_F(ExternsTweensTest, SnappingMovesInWholeNumbers) {
  RectTransform& rect = Rect(*panel);
  const TweenHandle tween = Externs::DOAnchorPos(rect, 10.6f, 0, 0.25f, true, nullptr);
  EXPECT_TRUE(tween->IsSnapping());
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    // Each step on the way must be whole too, not just the end, where 10.6 rounds to 11.
    EXPECT_EQ(rect.GetAnchoredPosition().x, std::round(rect.GetAnchoredPosition().x));
  }
  EXPECT_EQ(rect.GetAnchoredPosition().x, 11);
  // Just the flag is checked, so no frames are run for these one-second tweens.
  EXPECT_FALSE(Externs::DOMoveY(panel->GetTransform(), 3, 1, false)->IsSnapping());
  EXPECT_TRUE(Externs::DOLocalMoveX(panel->GetTransform(), 3, 1, true)->IsSnapping());
}

}  // namespace
