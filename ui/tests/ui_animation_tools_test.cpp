// The tween helpers on a stepped clock (1/32 s): every tween function
// against its target (end value, callback, kill after completion, missing
// and destroyed targets), the controls, timers and counters, the slider
// loops, the corner offsets, the layout collapse and growth, and the
// script side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/lang_text.h"
#include "game_utils/c_vector.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/layout.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/rich_text.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scroll_rect.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_tween_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/animation/ui_animation_tools_lua_types.h"
#include "ui/tests/support/ui_script_state.h"

namespace {

using Platform::Engine::CanvasGroup;
using Platform::Engine::Color;
using Platform::Engine::Ease;
using Platform::Engine::Handle;
using Platform::Engine::Image;
using Platform::Engine::LayoutElement;
using Platform::Engine::RectTransform;
using Platform::Engine::RichText;
using Platform::Engine::Runtime;
using Platform::Engine::SceneObject;
using Platform::Engine::ScrollRect;
using Platform::Engine::Slider;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Transform;
using Platform::Engine::TweenHandle;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Callback = UIAnimationTools::Callback;

// A power of two, so sums of frames are exact in floating point: 8 frames are exactly 0.25 s. The
// tests count on this when they expect a tween to end on its last frame and not one later, and
// when they compare floats with EXPECT_EQ.
constexpr float kUiAnimFrame = 1.0f / 32;
constexpr float kUiAnim8 = 8 * kUiAnimFrame;  // every tween below: 8 frames
// The ease as the number that the tween functions take; the tweens started with it report
// Ease::Linear. GetEase_Liner gives the same number.
constexpr int32_t kUiAnimLinear = 1;

// Casts to a reference, so an object whose transform is not a RectTransform throws std::bad_cast
// here and does not give a null pointer to trip over later.
RectTransform& UiAnimRect(const Handle<SceneObject>& object) {
  return dynamic_cast<RectTransform&>(object->GetTransform());
}

// One UI root with a target of every kind below it: the root's own
// rectangle and canvas group, an image, a sprite, the two labels, a
// slider and a 200 × 300 scroll view over 400 × 900 content.
struct UiAnimToolsWorld {
  // `engine` and `root` already exist here through their member initializers; `rect` has to be set
  // before the first Child call, which parents to it.
  UiAnimToolsWorld() {
    GameUtils::RegisterGameUtilsComponents(engine.Registry());
    LangText::RegisterType(engine.Registry());
    rect = &UiAnimRect(root);
    group = root->AddComponent<CanvasGroup>().Get();
    image = Child("image")->AddComponent<Image>().Get();
    // A plain object and not a UI one, yet still below the root, so destroying the root takes the
    // sprite with it like the other targets.
    sprite = engine.CreateObject("sprite", rect)->AddComponent<SpriteRenderer>().Get();
    label = Child("label")->AddComponent<LangText>().Get();
    pro = Child("pro")->AddComponent<RichText>().Get();
    slider = Child("slider")->AddComponent<Slider>().Get();
    const Handle<SceneObject> view = Child("view");
    UiAnimRect(view).SetSizeDelta({200, 300});
    const Handle<SceneObject> content = engine.CreateUIObject("content", &view->GetTransform());
    RectTransform& c = UiAnimRect(content);
    // Anchored and pivoted at the top centre, the content sticks out of the view by 100 on the
    // left and right, (400 - 200) / 2, and by 600 below, 900 - 300. Both scroll directions thus
    // have room to move.
    c.SetAnchorMin({0.5f, 1});
    c.SetAnchorMax({0.5f, 1});
    c.SetPivot({0.5f, 1});
    c.SetSizeDelta({400, 900});
    c.SetAnchoredPosition({0, 0});
    scroll = view->AddComponent<ScrollRect>().Get();
    scroll->SetContent(&c);
  }
  Handle<SceneObject> Child(const char* name) { return engine.CreateUIObject(name, rect); }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kUiAnimFrame);
  }
  // The callback holds a pointer to this world, so the world must outlive the tweens it is given
  // to and must not be copied or moved meanwhile.
  Callback Counted() {
    return [this] { ++calls; };
  }

  // Declared before `root`, whose initializer creates an object in it; swapping the two would use
  // the engine before its construction.
  Runtime engine;
  Handle<SceneObject> root = engine.CreateUIObject("root");
  // The pointers below are borrowed from objects the engine holds. They are still passed to the
  // tween functions after the root's destruction, to show that a destroyed target is noticed.
  RectTransform* rect = nullptr;
  CanvasGroup* group = nullptr;
  Image* image = nullptr;
  SpriteRenderer* sprite = nullptr;
  LangText* label = nullptr;
  RichText* pro = nullptr;
  Slider* slider = nullptr;
  ScrollRect* scroll = nullptr;
  int calls = 0;
};

// One tween function under test. Both table tests run each row in a world of its own, so a row may
// change its target freely without touching the next row.
struct UiAnimToolsRow {
  const char* name;
  // Also called after the root's destruction, so any preparation done inside it has to work on a
  // destroyed component too.
  std::function<TweenHandle(UiAnimToolsWorld&, Callback)> start;
  std::function<void(UiAnimToolsWorld&)> check;  // at the end
  // Whether the function itself kills the tween at completion, even with auto-kill switched off.
  // Overloads of one name can differ in this: OnDOFade kills with the callback before the ease and
  // does not with the ease first.
  bool kills;
  // The ease the tween must report right after its start. The default fits the rows that pass
  // kUiAnimLinear, and DOImageFillAmound, which takes no ease and is linear by itself.
  Ease ease = Ease::Linear;
};

std::vector<UiAnimToolsRow> UiAnimToolsRows() {
  using T = UIAnimationTools;
  using W = UiAnimToolsWorld;
  // The half alpha differs from the targets' opaque start, so a colour tween that left the alpha
  // alone would fail. The lambdas capture the colour by value because they outlive this function.
  const Color red{1, 0, 0, 0.5f};
  return {
      {"OnDOMove",
       [](W& w, Callback cb) {
         return T::OnDOMove(w.rect, Vector3{1, 2, 3}, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetPosition(), (Vector3{1, 2, 3}));
       },
       false},
      {"OnDOMove, CVector3",
       [](W& w, Callback cb) {
         return T::OnDOMove(w.rect, CVector3(4, 5, 6), kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetPosition(), (Vector3{4, 5, 6}));
       },
       false},
      {"OnDOMoveX",
       [](W& w, Callback cb) { return T::OnDOMoveX(w.rect, 7, kUiAnim8, cb, kUiAnimLinear); },
       [](W& w) { EXPECT_EQ(w.rect->GetPosition().x, 7); }, false},
      {"OnDOMoveY",
       [](W& w, Callback cb) { return T::OnDOMoveY(w.rect, 8, kUiAnim8, cb, kUiAnimLinear); },
       [](W& w) { EXPECT_EQ(w.rect->GetPosition().y, 8); }, true},
      {"OnDOLocalMove",
       [](W& w, Callback cb) {
         return T::OnDOLocalMove(w.rect, {1, 2, 3}, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetLocalPosition(), (Vector3{1, 2, 3}));
       },
       false},
      {"OnDOLocalMoveX",
       [](W& w, Callback cb) { return T::OnDOLocalMoveX(w.rect, 5, kUiAnim8, cb, kUiAnimLinear); },
       [](W& w) { EXPECT_EQ(w.rect->GetLocalPosition().x, 5); }, false},
      {"OnDOLocalMoveY",
       [](W& w, Callback cb) { return T::OnDOLocalMoveY(w.rect, 6, kUiAnim8, cb, kUiAnimLinear); },
       [](W& w) { EXPECT_EQ(w.rect->GetLocalPosition().y, 6); }, false},
      {"OnDOScale, a value",
       [](W& w, Callback cb) { return T::OnDOScale(w.rect, 2.0f, kUiAnim8, cb, kUiAnimLinear); },
       [](W& w) {
         EXPECT_EQ(w.rect->GetLocalScale(), (Vector3{2, 2, 2}));
       },
       true},
      {"OnDOScale, a vector",
       [](W& w, Callback cb) {
         return T::OnDOScale(w.rect, Vector3{2, 3, 0}, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetLocalScale(), (Vector3{2, 3, 0}));
       },
       true},
      {"OnDOScale, ease first",
       [](W& w, Callback cb) { return T::OnDOScale(w.rect, 3.0f, kUiAnim8, kUiAnimLinear, cb); },
       [](W& w) {
         // This overload leaves the tween alive at completion, while the two with the callback
         // before the ease kill it.
         EXPECT_EQ(w.rect->GetLocalScale(), (Vector3{3, 3, 3}));
       },
       false},
      {"OnDoRotation",
       [](W& w, Callback cb) { return T::OnDoRotation(w.rect, 90, kUiAnim8, cb, kUiAnimLinear); },
       [](W& w) { EXPECT_NEAR(w.rect->GetLocalEulerAngles().z, 90, 1e-3); }, true},
      {"OnDORotation, the shortest way",
       [](W& w, Callback cb) {
         // From 0 to -90 is a quarter turn backwards, and the angle reads back as 270 because -90
         // + 360 = 270. The tolerance covers rounding in the rotation.
         return T::OnDORotation(w.rect, {0, 0, -90}, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) { EXPECT_NEAR(w.rect->GetLocalEulerAngles().z, 270, 1e-3); }, true},
      {"OnDOShakePosition",
       [](W& w, Callback cb) {
         // A start away from the origin tells a shake that returns to where it began from one that
         // ends at zero. The next row starts at zero and must end there.
         w.rect->SetLocalPosition({5, 5, 0});
         return T::OnDOShakePosition(w.rect, kUiAnim8, 3, cb, kUiAnimLinear);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetLocalPosition(), (Vector3{5, 5, 0}));
       },
       false},
      {"OnDOShakePosition, ease first",
       [](W& w, Callback cb) {
         return T::OnDOShakePosition(w.rect, kUiAnim8, 3, kUiAnimLinear, cb);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetLocalPosition(), (Vector3{0, 0, 0}));
       },
       false},
      {"OnDOShakeRotation",
       [](W& w, Callback cb) {
         return T::OnDOShakeRotation(w.rect, kUiAnim8, 10, cb, kUiAnimLinear);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetLocalEulerAngles(), (Vector3{0, 0, 0}));
       },
       false},
      {"OnDOAnchorPos",
       [](W& w, Callback cb) {
         return T::OnDOAnchorPos(w.rect, Vector2{10, 20}, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetAnchoredPosition(), (Vector2{10, 20}));
       },
       false},
      {"OnDOAnchorPos, ease first",
       [](W& w, Callback cb) {
         return T::OnDOAnchorPos(w.rect, Vector2{-10, 4}, kUiAnim8, kUiAnimLinear, cb);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetAnchoredPosition(), (Vector2{-10, 4}));
       },
       false},
      {"OnDOAnchorPosX",
       [](W& w, Callback cb) { return T::OnDOAnchorPosX(w.rect, 12, kUiAnim8, cb, kUiAnimLinear); },
       [](W& w) { EXPECT_EQ(w.rect->GetAnchoredPosition().x, 12); }, false},
      {"OnDOAnchorPosX, ease first",
       [](W& w, Callback cb) { return T::OnDOAnchorPosX(w.rect, 13, kUiAnim8, kUiAnimLinear, cb); },
       [](W& w) { EXPECT_EQ(w.rect->GetAnchoredPosition().x, 13); }, false},
      {"OnDOAnchorPosY",
       [](W& w, Callback cb) { return T::OnDOAnchorPosY(w.rect, 14, kUiAnim8, cb, kUiAnimLinear); },
       [](W& w) { EXPECT_EQ(w.rect->GetAnchoredPosition().y, 14); }, false},
      {"OnDOAnchorPosY, ease first",
       [](W& w, Callback cb) { return T::OnDOAnchorPosY(w.rect, 15, kUiAnim8, kUiAnimLinear, cb); },
       [](W& w) { EXPECT_EQ(w.rect->GetAnchoredPosition().y, 15); }, false},
      {"OnDOOffsetMin",
       [](W& w, Callback cb) {
         return T::OnDOOffsetMin(w.rect, {-60, -40}, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetOffsetMin(), (Vector2{-60, -40}));
       },
       false},
      {"OnDOOffsetMax",
       [](W& w, Callback cb) {
         return T::OnDOOffsetMax(w.rect, {60, 40}, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetOffsetMax(), (Vector2{60, 40}));
       },
       false},
      {"OnDOSizeDelta",
       [](W& w, Callback cb) {
         return T::OnDOSizeDelta(w.rect, {300, 50}, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetSizeDelta(), (Vector2{300, 50}));
       },
       true},
      {"OnDOOffset, no ease of its own",
       [](W& w, Callback cb) {
         // This overload takes no ease, hence the row's kDefaultEase. The returned tween drives
         // the lower corner; the upper one starts during the first step and ends a frame later, so
         // at the eighth frame only the lower corner can be checked.
         return T::OnDOOffset(w.rect, Vector2{-60, -40}, kUiAnim8, cb);
       },
       [](W& w) {
         EXPECT_EQ(w.rect->GetOffsetMin(), (Vector2{-60, -40}));
       },
       false, Platform::Engine::kDefaultEase},
      {"OnDOFade",
       [](W& w, Callback cb) { return T::OnDOFade(w.group, 0.25f, kUiAnim8, cb, kUiAnimLinear); },
       [](W& w) { EXPECT_EQ(w.group->GetAlpha(), 0.25f); }, true},
      {"OnDOFade, ease first",
       [](W& w, Callback cb) { return T::OnDOFade(w.group, 0.5f, kUiAnim8, kUiAnimLinear, cb); },
       [](W& w) { EXPECT_EQ(w.group->GetAlpha(), 0.5f); }, false},
      {"OnDOImageFade",
       [](W& w, Callback cb) {
         return T::OnDOImageFade(w.image, 0.25f, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) {
         // Starts from white: the colour channels have to stay at 1 while the alpha alone moves.
         EXPECT_EQ(w.image->GetColor(), (Color{1, 1, 1, 0.25f}));
       },
       true},
      {"OnDOImageColor",
       [red](W& w, Callback cb) {
         return T::OnDOImageColor(w.image, red, kUiAnim8, cb, kUiAnimLinear);
       },
       [red](W& w) { EXPECT_EQ(w.image->GetColor(), red); }, false},
      {"OnDOImageColor, ease first",
       [red](W& w, Callback cb) {
         return T::OnDOImageColor(w.image, red, kUiAnim8, kUiAnimLinear, cb);
       },
       [red](W& w) { EXPECT_EQ(w.image->GetColor(), red); }, false},
      {"OnDOImageFillAmount",
       [](W& w, Callback cb) {
         return T::OnDOImageFillAmount(w.image, 0.5f, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) { EXPECT_EQ(w.image->GetFillAmount(), 0.5f); }, false},
      {"DOImageFillAmound, a filled image",
       [](W& w, Callback cb) {
         // DOImageFillAmound starts nothing on an image of another type, so the type has to be set
         // first. OnDOImageFillAmount above needs no such step.
         w.image->SetType(Image::Type::Filled);
         return T::DOImageFillAmound(w.image, 0.25f, kUiAnim8, cb);
       },
       [](W& w) { EXPECT_EQ(w.image->GetFillAmount(), 0.25f); }, true},
      {"DoSpriteFade",
       [](W& w, Callback cb) { return T::DoSpriteFade(w.sprite, 0, kUiAnim8, cb, kUiAnimLinear); },
       [](W& w) {
         EXPECT_EQ(w.sprite->GetColor(), (Color{1, 1, 1, 0}));
       },
       true},
      {"OnDoSpriteColor",
       [red](W& w, Callback cb) {
         return T::OnDoSpriteColor(w.sprite, red, kUiAnim8, cb, kUiAnimLinear);
       },
       [red](W& w) { EXPECT_EQ(w.sprite->GetColor(), red); }, false},
      {"OnDOTextColor",
       [red](W& w, Callback cb) {
         return T::OnDOTextColor(w.label, red, kUiAnim8, cb, kUiAnimLinear);
       },
       [red](W& w) { EXPECT_EQ(w.label->GetColor(), red); }, false},
      {"OnDOTextColor, ease first",
       [red](W& w, Callback cb) {
         return T::OnDOTextColor(w.label, red, kUiAnim8, kUiAnimLinear, cb);
       },
       [red](W& w) { EXPECT_EQ(w.label->GetColor(), red); }, false},
      {"OnDOTextProColor",
       [red](W& w, Callback cb) {
         return T::OnDOTextProColor(w.pro, red, kUiAnim8, cb, kUiAnimLinear);
       },
       [red](W& w) { EXPECT_EQ(w.pro->GetColor(), red); }, false},
      {"OnDOTextProFade",
       [](W& w, Callback cb) {
         return T::OnDOTextProFade(w.pro, 0.75f, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) { EXPECT_EQ(w.pro->GetColor().a, 0.75f); }, false},
      {"OnDOSliderValue",
       [](W& w, Callback cb) {
         return T::OnDOSliderValue(w.slider, 0.75f, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) { EXPECT_EQ(w.slider->GetValue(), 0.75f); }, false},
      {"OnDOHorizontalNormalizedPos",
       [](W& w, Callback cb) {
         // The content starts centred, so the left end is a real move and not the value the view
         // already has.
         return T::OnDOHorizontalNormalizedPos(w.scroll, 0, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) { EXPECT_NEAR(w.scroll->GetHorizontalNormalizedPosition(), 0, 1e-5); }, false},
      {"OnDOVerticalNormalizedPos",
       [](W& w, Callback cb) {
         return T::OnDOVerticalNormalizedPos(w.scroll, 0.25f, kUiAnim8, cb, kUiAnimLinear);
       },
       [](W& w) { EXPECT_NEAR(w.scroll->GetVerticalNormalizedPosition(), 0.25f, 1e-5); }, false},
  };
}

// Each tween lasts 8 frames, so the callback has to come on the eighth step and not on the
// seventh. A restart then shows what is left of the tween: a surviving one runs through and calls
// back a second time, a killed one ignores the restart.
TEST(UiAnimationToolsTest, EveryTweenReachesItsEndCallsBackAndKillsWhereMarked) {
  for (const UiAnimToolsRow& row : UiAnimToolsRows()) {
    SCOPED_TRACE(row.name);
    UiAnimToolsWorld w;
    const TweenHandle t = row.start(w, w.Counted());
    ASSERT_NE(t, nullptr);
    // Checked before the first step, while a tween that kills itself is still there to ask.
    EXPECT_EQ(t->GetEase(), row.ease);
    // With auto-kill off only the kill rows end at their completion.
    t->SetAutoKill(false);
    w.Steps(7);
    EXPECT_EQ(w.calls, 0);
    w.Steps(1);
    EXPECT_EQ(w.calls, 1);
    row.check(w);
    // With auto-kill off, a tween that is inactive now was ended by the helper's own kill.
    EXPECT_EQ(t->IsActive(), !row.kills);
    UIAnimationTools::RestartTween(t);
    w.Steps(8);
    // A second run of 8 frames adds one call for a surviving tween, 1 + 1 = 2, and none for a
    // killed one.
    EXPECT_EQ(w.calls, row.kills ? 1 : 2);
  }
}

// Covers three ways to have no target: destroyed before the call, destroyed while the tween runs,
// and null. In none of them may the callback run, so callers cannot rely on it for cleaning up
// after a destroyed target.
TEST(UiAnimationToolsTest, AMissingOrDestroyedTargetStartsNothing) {
  for (const UiAnimToolsRow& row : UiAnimToolsRows()) {
    SCOPED_TRACE(row.name);
    {
      // Destroyed before the call: the pointers still name the objects.
      UiAnimToolsWorld w;
      // Destroying the root takes its children along, so this one call removes the targets of all
      // rows.
      w.engine.DestroyImmediate(w.root.Get());
      EXPECT_EQ(row.start(w, w.Counted()), nullptr);
      w.Steps(10);
      EXPECT_EQ(w.calls, 0);
    }
    {
      // Destroyed on the way: the tween ends silently.
      UiAnimToolsWorld w;
      const TweenHandle t = row.start(w, w.Counted());
      // Three of eight frames, so the tween is under way but not complete when its target goes.
      w.Steps(3);
      w.engine.DestroyImmediate(w.root.Get());
      w.Steps(10);
      EXPECT_EQ(w.calls, 0);
      // The handle itself stays usable after the target's end and reports the tween as inactive.
      EXPECT_FALSE(t->IsActive());
    }
  }
  UiAnimToolsWorld w;
  EXPECT_EQ(UIAnimationTools::OnDOMoveX(nullptr, 1, 1, w.Counted(), 1), nullptr);
  EXPECT_EQ(UIAnimationTools::OnDOFade(nullptr, 1, 1, w.Counted(), 1), nullptr);
  EXPECT_EQ(UIAnimationTools::OnDOOffset(nullptr, Vector2{1, 1}, 1, w.Counted()), nullptr);
  EXPECT_EQ(UIAnimationTools::DOImageFillAmound(nullptr, 1, 1, w.Counted()), nullptr);
  UIAnimationTools::SetSpriteColor(nullptr, 1, 0, 0, 1);
  // With no time this function calls back inside the call for a live element, so a count of 0
  // below shows that the null target is handled before that.
  UIAnimationTools::DoLayoutElementDisappear(nullptr, 0, 0, w.Counted(), nullptr);
  UIAnimationTools::DoLayoutElementAppear(nullptr, 1, 1, 0, w.Counted());
  EXPECT_EQ(w.calls, 0);
}

// The tween goes from 0 to 8 in 8 linear frames, so x equals the number of frames that really ran:
// 2 before the pause, 3 after one more, 4 at the stop. Frames spent paused do not count.
TEST(UiAnimationToolsTest, ControlsActOnLiveTweensAndIgnoreNullAndDeadOnes) {
  UiAnimToolsWorld w;
  int updates = 0;
  const TweenHandle t = UIAnimationTools::OnDOAnchorPosX(w.rect, 8, kUiAnim8, w.Counted(), 1);
  UIAnimationTools::AddTweenUpdate(t, [&] { ++updates; });
  w.Steps(2);
  UIAnimationTools::PauseTween(t);
  w.Steps(2);
  EXPECT_EQ(w.rect->GetAnchoredPosition().x, 2);
  // The step callback rests with the tween: two frames ran and two were paused, which gives 2 and
  // not 4.
  EXPECT_EQ(updates, 2);
  UIAnimationTools::PlayTween(t);
  w.Steps(1);
  EXPECT_EQ(w.rect->GetAnchoredPosition().x, 3);
  // Setting null takes the place of the earlier callback. The next frame still moves x to 4 but
  // leaves `updates` at 3.
  UIAnimationTools::AddTweenUpdate(t, nullptr);  // no step callback any more
  w.Steps(1);
  EXPECT_EQ(updates, 3);
  // Stopping leaves the target where it is, at 4, and skips the completion callback.
  UIAnimationTools::StopAni(t);
  w.Steps(8);
  EXPECT_EQ(w.rect->GetAnchoredPosition().x, 4);
  EXPECT_EQ(w.calls, 0);
  EXPECT_FALSE(t->IsActive());
  // The empty handle and the stopped tween go through the same controls. Neither may be revived,
  // so x stays at 4 and `updates` at 3 in the frames after the loop.
  for (const TweenHandle& h : {TweenHandle(), t}) {
    UIAnimationTools::StopAni(h);
    UIAnimationTools::PauseTween(h);
    UIAnimationTools::PlayTween(h);
    UIAnimationTools::RestartTween(h);
    UIAnimationTools::AddTweenUpdate(h, [&] { ++updates; });
  }
  w.Steps(8);
  EXPECT_EQ(w.rect->GetAnchoredPosition().x, 4);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(UIAnimationTools::GetEase_Liner(), 1);
  UIAnimationTools::SetSpriteColor(w.sprite, 0.5f, 0.25f, 0, 1);
  EXPECT_EQ(w.sprite->GetColor(), (Color{0.5f, 0.25f, 0, 1}));
}

// Without a positive delay the callback runs before the call returns, and the result is null. Code
// that stores the handle must therefore not take null for a failure, and the callback must not
// count on the handle being stored already.
TEST(UiAnimationToolsTest, TimersRunInlineForNoDelayAndOnceAfterADelay) {
  struct TimerCase {
    const char* name;
    float delay;
    std::function<TweenHandle(float, Callback)> start;
    bool inlineCall;  // runs inside the call and gives null
    bool stop;        // stopped before the delay ends
    int calls;        // after the delay
    // False for the starter that gives no handle to its caller; its timer runs all the same but
    // cannot be stopped from here.
    bool handle = true;
  };
  // The same case runs through the helper class and through TweenTools, whose two timer functions
  // differ in whether the caller gets a handle.
  const auto delayed = [](float d, Callback cb) {
    return UIAnimationTools::OnTweenToDelayed(d, std::move(cb));
  };
  const auto onDelayed = [](float d, Callback cb) {
    return TweenTools::OnDelayed(d, std::move(cb));
  };
  const auto plain = [](float d, Callback cb) {
    TweenTools::OnTweenToDelayed(d, std::move(cb));
    return TweenHandle();
  };
  // NaN compares false with everything, so a plain `delay <= 0` would not catch it; it has to
  // count as no delay like zero and negative values.
  const std::vector<TimerCase> cases = {
      {"no delay", 0, delayed, true, false, 1},
      {"a negative delay", -1, delayed, true, false, 1},
      {"a NaN delay", std::nanf(""), delayed, true, false, 1},
      {"a delay", kUiAnim8, delayed, false, false, 1},
      {"a delay, stopped", kUiAnim8, delayed, false, true, 0},
      {"native, no delay", 0, onDelayed, true, false, 1},
      {"native, a delay", kUiAnim8, onDelayed, false, false, 1},
      {"native, a delay, stopped", kUiAnim8, onDelayed, false, true, 0},
      {"native without a handle", kUiAnim8, plain, false, false, 1, false},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiAnimToolsWorld w;
    const TweenHandle t = c.start(c.delay, w.Counted());
    EXPECT_EQ(w.calls, c.inlineCall ? 1 : 0);
    // Null is right in two situations: the callback already ran, or the starter has no handle to
    // give.
    EXPECT_EQ(t == nullptr, c.inlineCall || !c.handle);
    // Nothing is pending after an inline call, so the frame counts below do not apply.
    if (c.inlineCall) continue;
    w.Steps(7);
    // Stopped after 7 of 8 frames, one frame before the callback is due.
    if (c.stop) UIAnimationTools::StopAni(t);
    EXPECT_EQ(w.calls, 0);
    w.Steps(1);
    EXPECT_EQ(w.calls, c.calls);
    // As many frames again as the delay: a timer that repeated would call a second time here.
    w.Steps(8);
    EXPECT_EQ(w.calls, c.calls);
    if (t != nullptr) {
      EXPECT_FALSE(t->IsActive());
    }
  }
}

// A pass ends every `delay` seconds. With 4 frames a pass, 12 frames give three passes and the
// finish, 11 frames give 11 / 4 = 2 whole passes and no finish, and 40 endless frames give 10
// passes.
TEST(UiAnimationToolsTest, LoopTimersCallBackEveryPassThenFinishOnce) {
  struct LoopCase {
    const char* name;
    float delay;
    // -1 repeats without end, and then the finish callback never comes.
    int32_t loops;
    int frames;
    int passes;
    int finishes;
  };
  // Passes of no length need their own rule: a limited count runs out completely in the first
  // step, while an endless one is held to a single pass a frame, as it could otherwise never leave
  // the step.
  const std::vector<LoopCase> cases = {
      {"three passes", 4 * kUiAnimFrame, 3, 12, 3, 1},
      {"three passes, two so far", 4 * kUiAnimFrame, 3, 11, 2, 0},
      {"three passes of no length, at the first step", 0, 3, 1, 3, 1},
      {"a negative delay counts as none", -2, 3, 1, 3, 1},
      {"endless", 4 * kUiAnimFrame, -1, 40, 10, 0},
      {"endless without a delay: a pass a frame", 0, -1, 6, 6, 0},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiAnimToolsWorld w;
    // Both callbacks write to one list, so their order can be checked as well as their number.
    std::vector<std::string> calls;
    const TweenHandle t = UIAnimationTools::OnTweenToDelayedLoops(
        c.delay, c.loops, [&] { calls.push_back("pass"); }, [&] { calls.push_back("finish"); });
    // Unlike the single timer, a loop without a delay still gives a handle and waits for the first
    // step.
    ASSERT_NE(t, nullptr);
    w.Steps(c.frames);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "pass"), c.passes);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "finish"), c.finishes);
    if (c.finishes == 1) {
      // The finish follows the last pass, even when all passes fall into one step.
      EXPECT_EQ(calls.back(), "finish");
      EXPECT_FALSE(t->IsActive());
    }
  }
}

// The number callback runs once a frame, also when the rounded value has not changed, so a
// listener can get the same number twice in a row.
TEST(UiAnimationToolsTest, CountsRiseInWholeNumbersAndCannotBeStopped) {
  UiAnimToolsWorld w;
  std::vector<int32_t> seen;
  const TweenHandle t = UIAnimationTools::DoNumChangeToInt(
      0, 5, kUiAnim8, [&](int32_t n) { seen.push_back(n); }, w.Counted());
  // No handle is given, so a caller has no means to stop the count once it has begun.
  EXPECT_EQ(t, nullptr);
  // The raw values are 0.625, 1.25, 1.875, 2.5, 3.125, 3.75, 4.375 and 5. The fourth decides the
  // rounding: 2.5 becomes 3, where rounding half to even would give 2.
  w.Steps(8);
  // 5/8 a frame, rounded half away from zero.
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 1, 2, 3, 3, 4, 4, 5}));
  EXPECT_EQ(w.calls, 1);
  // Further frames must not report the end value again.
  w.Steps(4);
  EXPECT_EQ(seen.size(), 8u);

  // Counting down, and without callbacks.
  seen.clear();
  UIAnimationTools::DoNumChangeToInt(
      3, 1, 2 * kUiAnimFrame, [&](int32_t n) { seen.push_back(n); }, nullptr);
  // Runs next to the other count with both callbacks null, which has to be accepted.
  UIAnimationTools::DoNumChangeToInt(0, 9, kUiAnimFrame, nullptr, nullptr);
  // One step more than the two frames of the count; the end value 1 must still appear once.
  w.Steps(3);
  EXPECT_EQ(seen, (std::vector<int32_t>{2, 1}));
}

TEST(UiAnimationToolsTest, FillAmountsTweenOnlyOnFilledImages) {
  UiAnimToolsWorld w;
  w.image->SetType(Image::Type::Sliced);
  // On a sliced image the call gives null and drops the callback, so a caller waiting for it would
  // wait forever.
  EXPECT_EQ(UIAnimationTools::DOImageFillAmound(w.image, 0.5f, kUiAnim8, w.Counted()), nullptr);
  w.Steps(10);
  EXPECT_EQ(w.calls, 0);
  EXPECT_EQ(w.image->GetFillAmount(), 1);
  w.image->SetType(Image::Type::Filled);
  const TweenHandle t = UIAnimationTools::DOImageFillAmound(w.image, 0.5f, kUiAnim8, w.Counted());
  w.Steps(4);
  // Halfway from 1 to 0.5. A symmetric ease would pass through 0.75 here too, which is why the
  // ease is checked as well.
  EXPECT_EQ(w.image->GetFillAmount(), 0.75f);  // linear
  EXPECT_EQ(t->GetEase(), Ease::Linear);
}

// A pass takes 4 frames. Restarting jumps back to 0 at the end of each pass, so frame 4 already
// reads 0; the yoyo turns round, so frame 4 reads 1 and frame 8 reads 0.
TEST(UiAnimationToolsTest, SliderLoopsNeverComplete) {
  struct SliderCase {
    const char* name;
    bool yoyo;
    std::vector<float> values;  // after frames 2, 4, 6, 8
    // Pass callbacks within the first 8 frames. The yoyo function takes none, so its count stays
    // 0.
    int passes;
  };
  const std::vector<SliderCase> cases = {
      {"restart", false, {0.5f, 0, 0.5f, 0}, 2},
      {"yoyo", true, {0.5f, 1, 0.5f, 0}, 0},
  };
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiAnimToolsWorld w;
    int passes = 0;
    const TweenHandle t =
        c.yoyo ? UIAnimationTools::OnDoSliderValueByYoyo(w.slider, 1, 4 * kUiAnimFrame, w.Counted(),
                                                         kUiAnimLinear)
               : UIAnimationTools::OnDoSliderValueByRestart(
                     w.slider, 1, 4 * kUiAnimFrame, w.Counted(), [&] { ++passes; }, kUiAnimLinear);
    std::vector<float> values;
    for (int i = 0; i < 4; ++i) {
      w.Steps(2);
      values.push_back(w.slider->GetValue());
    }
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(passes, c.passes);
    // Another 25 passes: the completion callback stays silent and the tween keeps playing, so
    // whoever starts such a loop has to stop it.
    w.Steps(100);
    EXPECT_EQ(w.calls, 0);
    EXPECT_TRUE(t->IsPlaying());
  }
  // The slider's own range holds whatever a tween sets.
  UiAnimToolsWorld w;
  // Starts outside the slider's range, so a listener that was never called would show.
  float told = -1;
  w.slider->OnValueChanged().AddListener([&](float v) { told = v; });
  // The tween aims at 3, but the slider stops at 1, and the listener hears the limited value and
  // not the one the tween set.
  UIAnimationTools::OnDOSliderValue(w.slider, 3, kUiAnimFrame, nullptr, kUiAnimLinear);
  w.Steps(1);
  EXPECT_EQ(w.slider->GetValue(), 1);
  EXPECT_EQ(told, 1);
}

// The two corners are two tweens, and the second starts during the first step of the first. The
// upper corner therefore lags a frame, and the completion callback comes with the lower corner,
// one frame before the whole rectangle is in place.
TEST(UiAnimationToolsTest, OffsetsMoveTheUpperCornerOnceTheLowerStarts) {
  {
    // A child stretched over a 200 × 100 parent.
    UiAnimToolsWorld w;
    w.rect->SetSizeDelta({200, 100});
    RectTransform& child = UiAnimRect(w.Child("stretched"));
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({1, 1});
    child.SetSizeDelta({-40, -20});  // inset 20 and 10 on every side
    const TweenHandle t =
        UIAnimationTools::OnDOOffset(&child, Vector2{10, 20}, kUiAnim8, w.Counted());
    // Changes the ease of the lower corner's tween, the one the handle stands for. The upper
    // corner is checked before it moves and at its end, where its ease makes no difference.
    t->SetEase(Ease::Linear);
    w.Steps(1);
    // The lower corner goes from (20, 10) to (10, 20), which is 10 / 8 = 1.25 a frame, down in x
    // and up in y.
    EXPECT_EQ(child.GetOffsetMin(), (Vector2{20 - 1.25f, 10 + 1.25f}));
    EXPECT_EQ(child.GetOffsetMax(), (Vector2{-20, -10}));  // started in this step
    w.Steps(7);
    EXPECT_EQ(w.calls, 1);
    // The ninth frame lets the upper corner arrive.
    w.Steps(1);
    // The anchor box's size, moved by the value.
    EXPECT_EQ(child.GetOffsetMin(), (Vector2{10, 20}));
    // One value goes to both corners, so the insets cancel out: the child gets the parent's full
    // 200 × 100 and is shifted by (10, 20).
    EXPECT_EQ(child.GetOffsetMax(), (Vector2{10, 20}));
    EXPECT_EQ(child.GetRect().width, 200);
    EXPECT_EQ(child.GetRect().height, 100);
    EXPECT_EQ(child.GetAnchoredPosition(), (Vector2{10, 20}));
  }

  // Two values, snapped to whole numbers on the way.
  UiAnimToolsWorld s;
  RectTransform& other = *s.rect;
  // The lower corner moves from -50 to -3 in three frames, 47 / 3 = 15.67 each: -34.33 snaps to
  // -34, -18.67 to -19, then -3. The fourth step is for the upper corner, which starts later.
  UIAnimationTools::OnDOOffset(&other, Vector2{-3, -3}, Vector2{3, 3}, 3 * kUiAnimFrame, true,
                               nullptr)
      ->SetEase(Ease::Linear);
  std::vector<Vector2> lows;
  for (int i = 0; i < 4; ++i) {
    s.Steps(1);
    lows.push_back(other.GetOffsetMin());
  }
  EXPECT_EQ(lows, (std::vector<Vector2>{{-34, -34}, {-19, -19}, {-3, -3}, {-3, -3}}));
  EXPECT_EQ(other.GetOffsetMax(), (Vector2{3, 3}));
}

// Adds a row with a preferred size of 300 × 80 and a canvas group of its own. The base constructor
// has run by then, so Child already has its parent.
struct UiAnimLayoutWorld : UiAnimToolsWorld {
  UiAnimLayoutWorld() {
    const Handle<SceneObject> row = Child("row");
    layout = row->AddComponent<LayoutElement>().Get();
    layout->SetPreferredWidth(300);
    layout->SetPreferredHeight(80);
    rowGroup = row->AddComponent<CanvasGroup>().Get();
  }
  Vector2 Preferred() const { return {layout->PreferredWidth(), layout->PreferredHeight()}; }
  Vector3 Scale() const { return layout->GetTransform().GetLocalScale(); }

  LayoutElement* layout = nullptr;
  CanvasGroup* rowGroup = nullptr;
};

// With no time the end state is set inside the call. The styles differ in what collapses: 0 both
// directions, 1 the height, 2 the width; preferred size and scale go together, and the alpha drops
// to 0 for each of them.
TEST(UiAnimationToolsTest, DisappearingAtOnceSetsTheEndStateAndCallsBackOnce) {
  struct AtOnceCase {
    int32_t style;
    Vector2 preferred;
    Vector3 scale;
  };
  const std::vector<AtOnceCase> cases = {
      {0, {0, 0}, {0, 0, 0}},
      {1, {300, 0}, {1, 0, 1}},
      {2, {0, 80}, {0, 1, 1}},
      {7, {300, 80}, {1, 1, 1}},  // another style: only the alpha
  };
  for (const AtOnceCase& c : cases) {
    SCOPED_TRACE(c.style);
    UiAnimLayoutWorld w;
    UIAnimationTools::DoLayoutElementDisappear(w.layout, c.style, 0, w.Counted(), nullptr);
    // Called back before the first step, also for the unknown style; the steps below must not add
    // a second call.
    EXPECT_EQ(w.calls, 1);
    EXPECT_EQ(w.Preferred(), c.preferred);
    EXPECT_EQ(w.Scale(), c.scale);
    EXPECT_EQ(w.rowGroup->GetAlpha(), 0);
    w.Steps(4);
    EXPECT_EQ(w.calls, 1);
  }
  // Another style with time: nothing at all.
  UiAnimLayoutWorld w;
  // The unknown style behaves differently once a time is given: no fade and no callback either.
  // The 40 frames, 1.25 s, run well past the time of 1 s.
  UIAnimationTools::DoLayoutElementDisappear(w.layout, 3, 1, w.Counted(), nullptr);
  w.Steps(40);
  EXPECT_EQ(w.calls, 0);
  EXPECT_EQ(w.Preferred(), (Vector2{300, 80}));
  EXPECT_EQ(w.rowGroup->GetAlpha(), 1);
}

TEST(UiAnimationToolsTest, DisappearingOverTimeCollapsesFadesAndReports) {
  {
    // Horizontally over 1 s: the fade takes half of it.
    UiAnimLayoutWorld w;
    std::vector<float> widths;
    UIAnimationTools::DoLayoutElementDisappear(w.layout, 2, 1, w.Counted(),
                                               [&](float width) { widths.push_back(width); });
    // 16 frames are half a second: the row is invisible by now but still has some of its width.
    w.Steps(16);
    EXPECT_EQ(w.rowGroup->GetAlpha(), 0);
    EXPECT_GT(w.Scale().x, 0);
    w.Steps(15);
    EXPECT_EQ(w.calls, 0);
    w.Steps(1);
    EXPECT_EQ(w.calls, 1);
    EXPECT_EQ(w.Scale(), (Vector3{0, 1, 1}));
    EXPECT_EQ(w.Preferred(), (Vector2{0, 80}));
    // One report for each of the 32 frames, the last one included. Sorted when read backwards
    // means that the width never grows on the way.
    ASSERT_EQ(widths.size(), 32u);
    EXPECT_TRUE(std::is_sorted(widths.rbegin(), widths.rend()));
    EXPECT_EQ(widths.back(), 0);
  }
  {
    // Both ways, an unset height collapsing from 0.
    UiAnimLayoutWorld w;
    // An unset size does not stay unset: it ends as 0, which the layout treats as a given size.
    w.layout->SetPreferredHeight(LayoutElement::kUnset);
    UIAnimationTools::DoLayoutElementDisappear(w.layout, 0, 0.5f, w.Counted(), nullptr);
    w.Steps(16);
    EXPECT_EQ(w.calls, 1);
    EXPECT_EQ(w.Scale(), (Vector3{0, 0, 0}));
    EXPECT_EQ(w.Preferred(), (Vector2{0, 0}));
    EXPECT_EQ(w.rowGroup->GetAlpha(), 0);
  }
  {
    // Vertically: shrink and fade over 0.297 s, then the size over the
    // rest (from the next frame), the height reported on the way.
    UiAnimLayoutWorld w;
    std::vector<float> heights;
    // The first phase needs 10 frames, as 9 make 0.281 s and 10 make 0.3125 s against 0.297 s. The
    // remaining 0.703 s need 23, as 22 make 0.6875 s and 23 make 0.719 s. The whole takes 33
    // frames, one more than the 32 of a plain second.
    UIAnimationTools::DoLayoutElementDisappear(w.layout, 1, 1, w.Counted(),
                                               [&](float h) { heights.push_back(h); });
    w.Steps(10);  // 0.3125 s: the fade is over, the collapse starts next frame
    EXPECT_EQ(w.rowGroup->GetAlpha(), 0);
    // The first phase shrinks the row slightly in x and leaves the preferred size alone, so
    // neighbours do not move until the collapse begins.
    EXPECT_EQ(w.Scale().x, 0.95f);
    EXPECT_EQ(w.Preferred(), (Vector2{300, 80}));
    EXPECT_TRUE(heights.empty());
    w.Steps(22);
    EXPECT_EQ(w.calls, 0);
    w.Steps(1);  // 23 frames >= 0.703 s
    EXPECT_EQ(w.calls, 1);
    // Over time this style ends with the width at 0 too, whereas at once it keeps the 300.
    EXPECT_EQ(w.Preferred(), (Vector2{0, 0}));
    // Reports belong to the collapse alone: 23 of its frames and none from the first phase.
    EXPECT_EQ(heights.size(), 23u);
    EXPECT_EQ(heights.back(), 0);
  }
  {
    // Without a canvas group the shrink times the first phase; a time
    // shorter than it collapses in one step.
    UiAnimToolsWorld w;
    LayoutElement* bare = w.Child("bare")->AddComponent<LayoutElement>().Get();
    bare->SetPreferredHeight(50);
    UIAnimationTools::DoVerticalLayoutElementDisappear(bare, 0.1f, w.Counted(), nullptr);
    // Ten frames for the first phase, which keeps its full 0.297 s although only 0.1 s was asked
    // for, and one for the collapse.
    w.Steps(11);
    EXPECT_EQ(w.calls, 1);
    EXPECT_EQ(bare->PreferredHeight(), 0);
  }
}

// A width or height of zero or less counts as not given. A timed growth of one direction still
// turns the other from unset into 0, while setting it at once leaves the other unset.
TEST(UiAnimationToolsTest, AppearingGrowsTheGivenSizesBack) {
  struct AppearCase {
    const char* name;
    float width;
    float height;
    float time;
    Vector2 preferred;
    // The callback belongs to the timed growth of a size: it stays out when the size is set at
    // once and when there is no size to grow.
    int calls;
  };
  const std::vector<AppearCase> cases = {
      {"at once", 120, 40, 0, {120, 40}, 0},
      {"at once, width only", 120, 0, 0, {120, -1}, 0},
      {"both", 120, 40, kUiAnim8, {120, 40}, 1},
      {"width only, an unset height as 0", 120, 0, kUiAnim8, {120, 0}, 1},
      {"height only", -1, 40, kUiAnim8, {0, 40}, 1},
      {"neither: only the scale", 0, 0, kUiAnim8, {-1, -1}, 0},
  };
  for (const AppearCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiAnimLayoutWorld w;
    // Recreates the state after a collapse, with unset sizes, no scale and no alpha, so that
    // whatever changes below was done by the call.
    w.layout->SetPreferredWidth(LayoutElement::kUnset);
    w.layout->SetPreferredHeight(LayoutElement::kUnset);
    w.layout->GetTransform().SetLocalScale({0, 0, 0});
    w.rowGroup->SetAlpha(0);
    UIAnimationTools::DoLayoutElementAppear(w.layout, c.width, c.height, c.time, w.Counted());
    w.Steps(8);
    EXPECT_EQ(w.Preferred(), c.preferred);
    EXPECT_EQ(w.Scale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(w.calls, c.calls);
    EXPECT_EQ(w.rowGroup->GetAlpha(), 0);  // left for the caller
  }
}

// Scripts work on the same tweens and the same static values as the C++ side, so changes made in
// Lua are visible here and stay after the script is gone.
TEST(UiAnimationToolsTest, ScriptsReachTheHelpersAndTheirValues) {
  UiAnimToolsWorld w;
  UiTestSupport::UiScriptState script;
  auto& state = script.state;
  // Scripts get a handle and not a bare pointer; the last part of the test passes it after the
  // object's destruction.
  const Handle<RectTransform> rect = Platform::Engine::HandleOf(w.rect);
  state.SetField(state.Globals(), "rect", [&](lua_State* L) { Platform::Lua::Push(L, rect); });
  const auto eval = [&](const std::string& code) {
    return state.ToText(state.DoString(code, "ui animation").at(0));
  };
  // The timer without a delay runs its function inside the chunk. The move and the scale take 0.25
  // s, which is 8 frames, and the scale goes through the overload with the ease first and a nil
  // callback.
  state.DoString(
      "T = Tools.Animation.UIAnimationTools\n"
      "done, inline = 0, 0\n"
      "timer = T.OnTweenToDelayed(0, function() inline = inline + 1 end)\n"
      "move = T.OnDOAnchorPos(rect, Vector2.New(8, 4), 0.25, function() done = done + 1 end, "
      "T.GetEase_Liner())\n"
      "scale = T.OnDOScale(rect, 2, 0.25, T.GetEase_Liner(), nil)\n"
      "T.DoLayoutElementFadeTime = 0.5",
      "ui animation");
  EXPECT_EQ(eval("return inline"), "1");
  EXPECT_EQ(eval("return tostring(timer)"), "nil");
  EXPECT_EQ(UIAnimationTools::DoLayoutElementFadeTime, 0.5f);
  // The script wrote to a static that other tests share; the vertical collapse is timed by 0.297,
  // so it has to be put back.
  UIAnimationTools::DoLayoutElementFadeTime = 0.297f;
  // Lua compares in double precision, where the float 0.95 is not exactly 0.95, hence the
  // tolerance.
  EXPECT_EQ(eval("return math.abs(T.DoLayoutElementScaleXValue - 0.95) < 1e-6"), "true");
  // The C++ function is not offered to scripts: reading its name raises an error, which pcall
  // turns into false. The outer parentheses keep the first result and drop the message.
  EXPECT_EQ(eval("return (pcall(function() return T.DoVerticalLayoutElementDisappear end))"),
            "false");
  EXPECT_EQ(eval("return move:IsActive()"), "true");
  w.Steps(8);
  EXPECT_EQ(eval("return done"), "1");
  EXPECT_EQ(w.rect->GetAnchoredPosition(), (Vector2{8, 4}));
  EXPECT_EQ(w.rect->GetLocalScale(), (Vector3{2, 2, 2}));

  // A destroyed target gives nil, in every overload set.
  w.engine.DestroyImmediate(w.root.Get());
  // The script still holds the handle, and the call gives nil instead of raising an error, so
  // scripts can test the result.
  EXPECT_EQ(eval("return tostring(T.OnDOAnchorPos(rect, Vector2.New(1, 1), 1, nil, 1))"), "nil");
  EXPECT_EQ(eval("return tostring(T.OnDOMoveX(rect, 1, 1, nil, 1))"), "nil");
  EXPECT_EQ(eval("return tostring(T.OnDOScale(rect, 1, 1, nil, 1))"), "nil");
}

}  // namespace
