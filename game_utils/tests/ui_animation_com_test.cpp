// Form open and close animation on a stepped clock: which show and close
// types tween and for how long, their start and end values, the blocker,
// the update listener, forms without a container, and the script surface.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_utils/fun.h"
#include "game_utils/fun_ui_lua_types.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ui_animation_com.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// A tween ends in the first frame that reaches its time, so durations round up to whole frames of
// 0.03125 s: 0.05 s takes 2, 0.075 s takes 3, 0.094 s takes 4 and 0.188 s takes 7.
constexpr float kUiAnimFrame = 1.0f / 32;
constexpr int kUiAnimNoFrame = 0;  // the callback ran inside the call

class UIAnimationComTest : public ::testing::Test {
 protected:
  UIAnimationComTest() { GameUtils::RegisterGameUtilsComponents(runtime.Registry()); }

  // A form root with a "Container" (or without one).
  UIAnimationCom& MakeForm(bool withContainer = true) {
    // Replaces the form that the helpers below look at. Earlier forms stay in the runtime, so a
    // loop can build a new one for each row.
    form = runtime.CreateUIObject("UI_CommonQuery");
    if (withContainer) runtime.CreateUIObject("Container", &form->GetTransform());
    return *Fun::BindUIAnimationCom(*form);
  }
  // Steps frames until `done` is set; the frames it took (0: already set).
  int FramesUntil(const bool& done, int most = 20) {
    // `done` is a reference to the caller's variable, which the animation's callback sets during a
    // step. Giving up returns -1, so a callback that never came cannot be mistaken for one that
    // came at once.
    int frames = 0;
    while (!done && frames < most) {
      runtime.Step(kUiAnimFrame);
      ++frames;
    }
    return done ? frames : -1;
  }
  // Dereferences the canvas group, which a form has only after SetAnimationInfo prepared it, and
  // that needs a container.
  float Alpha() const { return form->GetComponent<Platform::Engine::CanvasGroup>()->GetAlpha(); }
  // Reads x only; the checks on the scale therefore say nothing about y and z.
  float Scale() const { return form->GetTransform().Find("Container")->GetLocalScale().x; }
  // False both when there is no blocker and when it is switched off. Tests that care about the
  // difference look for "Block" themselves.
  bool BlockActive() const {
    const auto block = form->GetTransform().Find("Block");
    return block && block->GetSceneObject().ActiveSelf();
  }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> form;
};

TEST_F(UIAnimationComTest, ShowTypesTweenOrShowAtOnce) {
  struct Case {
    // The show type is passed as a number, which lets the table include -1, a value without an
    // animation.
    int show;
    float startAlpha;
    float startScale;
    int frames;  // until the callback
  };
  const Case cases[] = {
      {19, 0, 1, kUiAnimNoFrame},     // PopupLv1, the default: shown at once
      {0, 0.5f, 0.95f, 2},            // Amplify: 0.05 s
      {20, 0.3f, 0.85f, 7},           // PopupLv2: 0.188 s
      {16, 0, 1, kUiAnimNoFrame},     // FadeIn has no animation of its own
      {-1, 0, 1, kUiAnimNoFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show);
    UIAnimationCom& com = MakeForm();
    com.SetAnimationInfo(c.show, 17);
    // The start values are in place before PlayAnimation is called, so the form is never drawn in
    // its final state first.
    EXPECT_FLOAT_EQ(Alpha(), c.startAlpha);
    EXPECT_FLOAT_EQ(Scale(), c.startScale);
    EXPECT_TRUE(BlockActive());
    int updates = 0;
    // Registered before playing, because a tweened show counts its steps from the first one and
    // drops the listener when it ends.
    com.RigestUpdateListener([&] { ++updates; });
    bool done = false;
    com.PlayAnimation([&] { done = true; });
    EXPECT_EQ(FramesUntil(done), c.frames);
    // Types that show at once must reach the same final state as the tweened ones, although they
    // ran no step.
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(BlockActive());
    EXPECT_EQ(updates, c.frames);  // one listener call per tween step
    // A show without a tween leaves the listener registered; it would still be there for a later
    // show that does tween.
    EXPECT_EQ(static_cast<bool>(com.updateCallback), c.frames == kUiAnimNoFrame)
        << "cleared only by a tweened show";
  }
}

TEST_F(UIAnimationComTest, CloseTypesTweenOrFinishAtOnce) {
  struct Case {
    int show;
    int close;
    int frames;
    float endAlpha;
    float endScale;
  };
  // The close depends on the show type stored with it: 17 tweens after 20 but not after 19. The
  // rows that finish at once keep alpha and scale at 1, so hiding the form is left to the
  // callback.
  const Case cases[] = {
      {19, 17, kUiAnimNoFrame, 1, 1},  // FadeOut after PopupLv1: no tween
      {20, 17, 4, 0.05f, 0.05f},       // FadeOut after PopupLv2: from alpha 0.5, 0.094 s
      {19, 1, 3, 0.05f, 0.85f},        // Narrow: 0.075 s for the fade
      {19, 0, kUiAnimNoFrame, 1, 1},   // Amplify closes at once
      {19, -1, kUiAnimNoFrame, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.show) + " then " + std::to_string(c.close));
    UIAnimationCom& com = MakeForm();
    com.SetAnimationInfo(c.show, c.close);
    bool shown = false;
    com.PlayAnimation([&] { shown = true; });
    // The open has to be over before the close begins, or its remaining steps would write alpha
    // and scale as well.
    FramesUntil(shown);
    bool closed = false;
    com.ResetAnimation([&] { closed = true; });
    // This close sets its own start alpha inside the call, before any frame, so the fade runs from
    // 0.5 and not from 1.
    if (c.show == 20 && c.close == 17) {
      EXPECT_EQ(Alpha(), 0.5f);
    }
    EXPECT_EQ(FramesUntil(closed), c.frames);
    EXPECT_FLOAT_EQ(Alpha(), c.endAlpha);
    EXPECT_FLOAT_EQ(Scale(), c.endScale);
    EXPECT_FALSE(BlockActive()) << "no blocker while closing";
  }
}

TEST_F(UIAnimationComTest, WithoutAContainerNothingIsPreparedAndBothEndsFinishAtOnce) {
  for (const bool prepare : {true, false}) {
    SCOPED_TRACE(prepare ? "SetAnimationInfo first" : "default component");
    UIAnimationCom& com = MakeForm(false);
    if (prepare) com.SetAnimationInfo(20, 1);
    // The types asked for were 20 and 1, but the defaults are still stored: without a container
    // SetAnimationInfo leaves the component as it was.
    EXPECT_EQ(com.UIShowType, UIAnimationEnum::PopupLv1);  // types not stored
    EXPECT_EQ(com.UICloseType, UIAnimationEnum::FadeOut);
    EXPECT_FALSE(form->GetComponent<Platform::Engine::CanvasGroup>());
    EXPECT_FALSE(form->GetTransform().Find("Block"));
    int calls = 0;
    com.PlayAnimation([&] { ++calls; });
    com.ResetAnimation([&] { ++calls; });
    // No frame has been run, so both callbacks came from inside the calls. Callers waiting for
    // them do not hang on a form without a container.
    EXPECT_EQ(calls, 2);
  }
}

TEST_F(UIAnimationComTest, ClosingDuringTheOpenRunsBothAndTheOpenStillFinishes) {
  UIAnimationCom& com = MakeForm();
  com.SetAnimationInfo(20, 1);
  std::vector<std::string> order;
  com.PlayAnimation([&] { order.push_back("shown"); });
  runtime.Step(kUiAnimFrame);
  com.ResetAnimation([&] { order.push_back("closed"); });
  for (int i = 0; i < 10; ++i) runtime.Step(kUiAnimFrame);
  // The open needs 7 frames and has had 1; the close needs 3 and so ends first, at frame 4.
  // Starting a close does not cancel the open, so its callback arrives afterwards and callers must
  // expect that order.
  EXPECT_EQ(order, (std::vector<std::string>{"closed", "shown"}));
  EXPECT_FALSE(BlockActive());
}

TEST_F(UIAnimationComTest, ShowingAgainReusesTheBlockerAndSetsTheStartValuesAgain) {
  UIAnimationCom& com = MakeForm();
  for (int round = 0; round < 2; ++round) {
    com.SetAnimationInfo(0, 1);
    EXPECT_FLOAT_EQ(Scale(), 0.95f) << round;
    bool done = false;
    com.PlayAnimation([&] { done = true; });
    FramesUntil(done);
    // The callback refers to a variable of this round. The four frames below cover the close's
    // three, so it has run before that variable goes out of scope.
    com.ResetAnimation([&] { done = false; });
    for (int i = 0; i < 4; ++i) runtime.Step(kUiAnimFrame);
    EXPECT_FLOAT_EQ(Scale(), 0.85f) << "the close's end stays until the next show";
  }
  // Counted by name over the direct children: preparing twice must not add a second blocker.
  int blocks = 0;
  for (int i = 0; i < form->GetTransform().ChildCount(); ++i)
    blocks += form->GetTransform().GetChild(i)->GetName() == "Block" ? 1 : 0;
  EXPECT_EQ(blocks, 1);
  // The blocker is the last child, behind the container in sibling order, also after the second
  // round.
  EXPECT_EQ(form->GetTransform().GetChild(form->GetTransform().ChildCount() - 1)->GetName(), "Block");
}

TEST_F(UIAnimationComTest, RemovalDestroysTheBlockerAndCreationWritesTheConstantsAgain) {
  UIAnimationCom& com = MakeForm();
  EXPECT_TRUE(com.executeAwake);
  com.SetAnimationInfo(20, 17);
  com.PopupLv2AnimationTime = 5;
  // Only the component is destroyed, not the form, so the blocker has to be removed by the
  // component itself. The lookup follows after one frame.
  runtime.DestroyImmediate(&com);
  runtime.Step(kUiAnimFrame);
  EXPECT_FALSE(form->GetTransform().Find("Block"));
  UIAnimationCom& again = *Fun::BindUIAnimationCom(*form);
  // The 5 written to the old component is not carried over; a new one starts from its own
  // constant.
  EXPECT_FLOAT_EQ(again.PopupLv2AnimationTime, 0.188f);
}

TEST_F(UIAnimationComTest, ScriptsPrepareAndPlayTheAnimation) {
  Platform::Lua::LuaTypeRegistry registry;
  // The loader finds no module, so the script can use only what the registry puts into the state.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  // The three groups of types are collected first, since RegisterAll passes to the state what the
  // registry holds at that moment.
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterGameUtilsLuaTypes(registry);
  RegisterFunUiLuaTypes(registry);
  registry.RegisterAll(state.State());
  MakeForm();
  state.SetField(state.Globals(), "form",
                 [&](lua_State* L) { Platform::Lua::Marshal<Handle<SceneObject>>::Push(L, form); });
  state.DoString(
      "local com = Fun.BindUIAnimationCom(form)\n"
      "com:SetAnimationInfo(UIAnimationCom.UIAnimationEnum.PopupLv2, 1)\n"
      "steps = 0\n"
      "com:RigestUpdateListener(function() steps = steps + 1 end)\n"
      "com:PlayAnimation(function() shown = com.UIShowType end)\n",
      "ui_animation");
  // The show takes 7 frames; the eighth proves that the listener is not called again after the
  // end.
  for (int i = 0; i < 8; ++i) runtime.Step(kUiAnimFrame);
  // The show type reaches the script as its number, so PopupLv2 reads "20".
  EXPECT_EQ(state.ToText(state.DoString("return shown", "ui_animation").at(0)), "20");
  EXPECT_EQ(state.ToText(state.DoString("return steps", "ui_animation").at(0)), "7");
}

}  // namespace
