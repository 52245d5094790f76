// The item animation on a stepped clock (1/32 s): its four channels and
// their callbacks, missing targets, the pull-down length from the
// Constant table, the update listener, reset and removal, copies and the
// script side; and the bookkeeping of the step-scripted animation data.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_main.h"
#include "config/constant_config.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_tween_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/animation/custom_ui_animation.h"
#include "ui/animation/item_custom_animation.h"
#include "ui/animation/ui_animation_tools_lua_types.h"
#include "ui/tests/support/ui_script_state.h"

namespace {

using Platform::Engine::CanvasGroup;
using Platform::Engine::Ease;
using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::Runtime;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// A power of two, so multiples of it are exact floats and a channel of n frames ends on frame n
// without rounding drift.
constexpr float kItemAnimFrame = 1.0f / 32;

// An element with the animation (and, when asked, a canvas group), its
// channels set up with lengths of 4, 6, 8 and 10 frames, all switched off.
struct ItemAnimWorld {
  // `group` false leaves out the canvas group that the alpha channel needs. `ui` false makes a
  // plain object without a rectangle, and Rect() must not be called on it: its reference cast
  // would throw.
  explicit ItemAnimWorld(bool group = true, bool ui = true) {
    // The component types must be registered before AddComponent asks for them.
    GameUtils::RegisterGameUtilsComponents(engine.Registry());
    RegisterItemAnimationComponents(engine.Registry());
    element = ui ? engine.CreateUIObject("element") : engine.CreateObject("element");
    if (group) element->AddComponent<CanvasGroup>();
    anim = element->AddComponent<Item_CustomAnimation>().Get();
    anim->StartPos = {0, 0};
    anim->EndPos = {40, -8};
    // Each channel has its own length, so the frame of a callback tells which channel ended: 4
    // position, 6 scale, 8 alpha, 10 offsets.
    anim->ChangePosAnimationTime = 4 * kItemAnimFrame;
    anim->StartScale = {0.5f, 0.5f};
    anim->EndScale = {2, 3};
    anim->ChangeScaleAnimationTime = 6 * kItemAnimFrame;
    anim->StartFade = 0;
    anim->EndFade = 1;
    anim->ChangeFadeAnimationTime = 8 * kItemAnimFrame;
    anim->StartAnchorsOffsetMin = {-10, -10};
    anim->StartAnchorsOffsetMax = {10, 10};
    anim->EndAnchorsOffsetMin = {-30, -20};
    anim->EndAnchorsOffsetMax = {30, 20};
    anim->ChangeAnchorsOffsetAnimationTime = 10 * kItemAnimFrame;
  }
  RectTransform& Rect() { return dynamic_cast<RectTransform&>(element->GetTransform()); }
  // Steps `frames` frames, noting in `done` the frame of each callback.
  Item_CustomAnimation::Callback Noting() {
    // The callback holds a pointer to this world, so the world has to stay alive and in place
    // while a channel may still end.
    return [this] { done.push_back(frame); };
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Counted before the step, so a callback during the first step notes frame 1.
      ++frame;
      engine.Step(kItemAnimFrame);
    }
  }

  // Declared before the handles and therefore destroyed after them.
  Runtime engine;
  Handle<SceneObject> element;
  // A plain pointer into the element's component; it is stale once the component is destroyed.
  Item_CustomAnimation* anim = nullptr;
  int frame = 0;
  std::vector<int> done;
};

// Puts a Constant table in place for one test and restores the old one.
class ItemAnimConstantScope {
 public:
  // The old table is moved out in the initializer list, before the body overwrites the global. A
  // null table is allowed and stands for a config that has not been loaded.
  explicit ItemAnimConstantScope(CommonLang::Ref<ConstantConfig> constant)
      : mOld(std::move(ConfigMain::constant)) {
    ConfigMain::constant = std::move(constant);
  }
  ~ItemAnimConstantScope() { ConfigMain::constant = std::move(mOld); }
  // A copy would put the old table back a second time.
  ItemAnimConstantScope(const ItemAnimConstantScope&) = delete;
  ItemAnimConstantScope& operator=(const ItemAnimConstantScope&) = delete;

 private:
  CommonLang::Ref<ConstantConfig> mOld;
};

// The channels are set up in the order position, scale, alpha, offsets. An alpha channel without a
// canvas group ends the setup there, so the two before it still run and the offsets do not; with
// alpha switched off, the offsets run without a group.
TEST(ItemCustomAnimationTest, EachEnabledChannelCallsBackAtItsEnd) {
  struct ChannelCase {
    const char* name;
    bool pos, scale, fade, offsets;
    bool group;
    bool ui;
    std::vector<int> done;
    // The corner shows which channel had the last word. The position channel shifts the whole
    // rectangle, so (40, -8) minus (50, 50) gives (-10, -58); the offsets end at their own (-30,
    // -20).
    Vector2 offsetMin;  // the default 100 × 100 rectangle's is (-50, -50)
  };
  const std::vector<ChannelCase> cases = {
      {"no channel", false, false, false, false, true, true, {}, {-50, -50}},
      {"position and alpha", true, false, true, false, true, true, {4, 8}, {-10, -58}},
      {"all four", true, true, true, true, true, true, {4, 6, 8, 10}, {-30, -20}},
      {"no canvas group: the offsets never start",
       true,
       true,
       true,
       true,
       false,
       true,
       {4, 6},
       {-10, -58}},
      {"no canvas group, alpha off", false, false, false, true, false, true, {10}, {-30, -20}},
      {"no UI rectangle: nothing starts", true, true, true, true, true, false, {}, {}},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(c.name);
    ItemAnimWorld w(c.group, c.ui);
    w.anim->ChangePos = c.pos;
    w.anim->ChangeScale = c.scale;
    w.anim->ChangeFade = c.fade;
    w.anim->ChangeAnchorsOffset = c.offsets;
    w.anim->PlayAnimation(w.Noting());
    // Two frames past the longest channel, so a late or repeated callback would show in the list.
    w.Steps(12);
    EXPECT_EQ(w.done, c.done);
    // Without a rectangle there is nothing more to read, and Rect() would throw.
    if (!c.ui) continue;
    RectTransform& rect = w.Rect();
    if (c.pos && !c.offsets) {  // the offsets move the corners last
      EXPECT_EQ(rect.GetAnchoredPosition(), (Vector2{40, -8}));
    }
    // The scale settings have only x and y; the channel writes z as 0 and does not keep the 1 the
    // element had.
    if (c.scale) {
      EXPECT_EQ(rect.GetLocalScale(), (Vector3{2, 3, 0}));
    }
    if (c.fade && c.group) {
      EXPECT_EQ(w.anim->CanvasGroup()->GetAlpha(), 1);
    }
    EXPECT_EQ(rect.GetOffsetMin(), c.offsetMin);
  }
}

// The start values are written inside PlayAnimation itself, so they are checked before the first
// step.
TEST(ItemCustomAnimationTest, ChannelsStartFromTheirStartValuesWithTheirEase) {
  ItemAnimWorld w;
  w.anim->ChangePos = w.anim->ChangeScale = w.anim->ChangeFade = w.anim->ChangeAnchorsOffset = true;
  w.anim->easeType = Ease::OutCubic;
  // Away from StartPos, so the test would notice if the element simply stayed where it was.
  w.Rect().SetAnchoredPosition({100, 100});
  w.anim->PlayAnimation(nullptr);
  RectTransform& rect = w.Rect();
  EXPECT_EQ(rect.GetLocalScale(), (Vector3{0.5f, 0.5f, 0}));  // z 0
  EXPECT_EQ(w.anim->CanvasGroup()->GetAlpha(), 0);
  EXPECT_EQ(rect.GetOffsetMin(), (Vector2{-10, -10}));
  EXPECT_EQ(rect.GetOffsetMax(), (Vector2{10, 10}));
  for (const auto& t :
       {w.anim->posTweener, w.anim->scaleTweener, w.anim->fadeTweener, w.anim->offsetTweener})
    EXPECT_EQ(t->GetEase(), Ease::OutCubic);
  // The offsets were set after the position: the anchored position is
  // the one their start values give.
  EXPECT_EQ(rect.GetAnchoredPosition(), (Vector2{0, 0}));

  // Playing again stops the running tweens: one callback per channel.
  w.Steps(2);
  // Held apart because the next PlayAnimation puts a new tween into posTweener.
  const auto first = w.anim->posTweener;
  // The new tweens begin after frame 2, so the channels end at 2 + 4, 2 + 6, 2 + 8 and 2 + 10.
  w.anim->PlayAnimation(w.Noting());
  EXPECT_FALSE(first->IsActive());
  w.Steps(12);
  EXPECT_EQ(w.done, (std::vector<int>{6, 8, 10, 12}));
}

// With ScrollerPullDown set, PlayAnimation replaces the offsets' length by PopupPulldownTime,
// which is in milliseconds: 250 becomes 0.25 s, or 8 frames instead of the world's 10.
TEST(ItemCustomAnimationTest, APullDownTakesItsLengthFromTheConstantTable) {
  auto constant = std::make_shared<ConstantConfig>();
  constant->PopupPulldownTime = 250;
  {
    // Declared before the world, so the table stays in place until the world is gone.
    const ItemAnimConstantScope scope(constant);
    ItemAnimWorld w;
    w.anim->ChangeAnchorsOffset = true;
    w.anim->ScrollerPullDown = true;
    w.anim->PlayAnimation(w.Noting());
    // The length is written into the public field, so the configured value is lost for later plays
    // of this component.
    EXPECT_EQ(w.anim->ChangeAnchorsOffsetAnimationTime, 0.25f);
    w.Steps(12);
    EXPECT_EQ(w.done, (std::vector<int>{8}));
    EXPECT_EQ(w.anim->ChangeAnchorsOffsetAnimationTime, 0.25f);
  }
  {
    // Without the table the configured length stays, with an error line.
    const ItemAnimConstantScope scope(nullptr);
    // Has to exist before PlayAnimation, which is what writes the error line.
    const Platform::Engine::LogCapture log;
    ItemAnimWorld w;
    w.anim->ChangeAnchorsOffset = true;
    w.anim->ScrollerPullDown = true;
    w.anim->PlayAnimation(w.Noting());
    w.Steps(12);
    EXPECT_EQ(w.done, (std::vector<int>{10}));
    EXPECT_EQ(log.Entries().size(), 1u);
  }
}

// PlayAnimation decides whether the steps report to a listener, while the completion looks for one
// when it happens. A listener registered late therefore hears only the end.
TEST(ItemCustomAnimationTest, TheListenerFollowsThePositionChannel) {
  struct ListenerCase {
    const char* name;
    bool before;  // registered before PlayAnimation
    // Four steps and one completion make 5.
    int calls;    // over a 4-frame position tween
  };
  const std::vector<ListenerCase> cases = {
      {"registered first: every step and the completion", true, 5},
      {"registered later: the completion only", false, 1},
  };
  for (const ListenerCase& c : cases) {
    SCOPED_TRACE(c.name);
    ItemAnimWorld w;
    w.anim->ChangePos = true;
    int calls = 0;
    std::vector<std::string> order;
    const auto listen = [&] {
      ++calls;
      order.push_back("listener");
    };
    if (c.before) w.anim->RigestUpdateListener(listen);
    w.anim->PlayAnimation([&] { order.push_back("done"); });
    if (!c.before) w.anim->RigestUpdateListener(listen);
    w.Steps(6);
    EXPECT_EQ(calls, c.calls);
    // At the end the listener is called first and the channel's own callback last.
    EXPECT_EQ(order.back(), "done");
    EXPECT_EQ(order[order.size() - 2], "listener");
  }
  // Unregistered on the way: quiet from then on.
  ItemAnimWorld w;
  w.anim->ChangePos = true;
  int calls = 0;
  w.anim->RigestUpdateListener([&] { ++calls; });
  w.anim->PlayAnimation(nullptr);
  w.Steps(2);
  // This silences the completion as well: the count stays at the two steps already made.
  w.anim->UnregisterUpdateListener();
  w.Steps(4);
  EXPECT_EQ(calls, 2);
}

// Only the position channel is reset. Its tween stops without calling back, the element returns to
// StartPos, and the other channels run on to their own ends.
TEST(ItemCustomAnimationTest, ResetPutsThePositionBackAndLeavesTheOtherChannels) {
  {
    ItemAnimWorld w;
    w.anim->ChangePos = true;
    w.anim->ChangeScale = true;
    // Not the place where the element sits by default, so the jump back can be seen.
    w.anim->StartPos = {5, 5};
    std::vector<std::string> order;
    w.anim->PlayAnimation([&] { order.push_back("channel"); });
    w.Steps(2);
    // Registered after playing, so the steps add nothing to `order`; the entry below comes from
    // the reset.
    w.anim->RigestUpdateListener([&] { order.push_back("listener"); });
    w.anim->ResetAnimation([&] { order.push_back("reset"); });
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "reset"}));
    EXPECT_EQ(w.Rect().GetAnchoredPosition(), (Vector2{5, 5}));
    EXPECT_FALSE(w.anim->posTweener->IsActive());
    // This reaches frame 8, past the scale's end at 6. The position would have ended at 4, so one
    // "channel" entry means its callback was dropped.
    w.Steps(6);
    // The scale's callback; the position stays put.
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "reset", "channel"}));
    EXPECT_EQ(w.Rect().GetLocalScale(), (Vector3{2, 3, 0}));
    EXPECT_EQ(w.Rect().GetAnchoredPosition(), (Vector2{5, 5}));
  }
  // Shared by both blocks: the first adds one and the second must add none.
  int resets = 0;
  {
    // Position off: only the callback.
    ItemAnimWorld w;
    w.anim->ResetAnimation([&] { ++resets; });
  }
  {
    // No rectangle: not even that.
    ItemAnimWorld w(true, false);
    w.anim->ChangePos = true;
    w.anim->ResetAnimation([&] { ++resets; });
  }
  EXPECT_EQ(resets, 1);
}

// The copy is made before anything plays, so it shows the settings alone. Later the original is
// destroyed in the middle of its tweens.
TEST(ItemCustomAnimationTest, RemovalStopsTheChannelsAndCopiesKeepTheSettings) {
  ItemAnimWorld w;
  w.anim->ChangePos = w.anim->ChangeScale = w.anim->ChangeFade = w.anim->ChangeAnchorsOffset = true;
  w.anim->easeType = Ease::OutBack;
  w.anim->ScrollerPullDown = true;
  const Handle<SceneObject> copy = w.engine.Instantiate(*w.element);
  auto* copied = copy->GetComponent<Item_CustomAnimation>().Get();
  EXPECT_TRUE(copied->ChangeAnchorsOffset && copied->ScrollerPullDown);
  EXPECT_EQ(copied->EndScale, (Vector2{2, 3}));
  EXPECT_EQ(copied->easeType, Ease::OutBack);
  EXPECT_EQ(copied->ChangeFadeAnimationTime, 8 * kItemAnimFrame);
  // The copy works on the canvas group of its own element; a shared one would fade both together.
  EXPECT_NE(copied->CanvasGroup(), w.anim->CanvasGroup());

  // Otherwise playing would look for the offsets' length in the Constant table.
  w.anim->ScrollerPullDown = false;
  w.anim->PlayAnimation(w.Noting());
  w.Steps(2);
  // The tweens are copied out first because w.anim may not be used after DestroyImmediate.
  const auto tweens = {w.anim->posTweener, w.anim->scaleTweener, w.anim->fadeTweener,
                       w.anim->offsetTweener};
  w.engine.DestroyImmediate(w.anim);
  for (const auto& t : tweens) EXPECT_FALSE(t->IsActive());
  w.Steps(12);
  // Stopped tweens do not count as finished, so no callback runs.
  EXPECT_TRUE(w.done.empty());
}

// A script sets the same fields as C++ and its functions serve as callbacks. The 0.125 s tween
// takes 4 frames, which gives the script listener 4 steps and the completion, 5 calls in all.
TEST(ItemCustomAnimationTest, ScriptsSetTheFieldsAndPlay) {
  ItemAnimWorld w;
  UiTestSupport::UiScriptState script;
  auto& state = script.state;
  const Handle<Item_CustomAnimation> anim = Platform::Engine::HandleOf(w.anim);
  state.SetField(state.Globals(), "anim", [&](lua_State* L) { Platform::Lua::Push(L, anim); });
  state.DoString(
      "steps, done = 0, 0\n"
      "anim.ChangePos = true\n"
      "anim.EndPos = Vector2.New(12, 6)\n"
      "anim.ChangePosAnimationTime = 0.125\n"
      "anim.easeType = 1\n"
      "anim:RigestUpdateListener(function() steps = steps + 1 end)\n"
      "anim:PlayAnimation(function() done = done + 1 end)",
      "item animation");
  EXPECT_TRUE(w.anim->ChangePos);
  // Scripts pass the ease as a number, and 1 arrives as Linear.
  EXPECT_EQ(w.anim->easeType, Ease::Linear);
  w.Steps(4);
  const auto eval = [&](const std::string& code) {
    return state.ToText(state.DoString(code, "item animation").at(0));
  };
  EXPECT_EQ(eval("return done"), "1");
  EXPECT_EQ(eval("return steps"), "5");
  EXPECT_EQ(w.Rect().GetAnchoredPosition(), (Vector2{12, 6}));
  EXPECT_EQ(eval("return anim.EndPos.x"), "12.0");
  EXPECT_EQ(eval("return anim.RectTrans == nil"), "false");
  EXPECT_EQ(eval("return anim.CanvasGroup == nil"), "false");
  // Unregistering first keeps `steps` at 5 during the reset, while the callback given to the reset
  // still runs and sets `done` to 10.
  state.DoString("anim:UnregisterUpdateListener() anim:ResetAnimation(function() done = 10 end)",
                 "item animation");
  EXPECT_EQ(eval("return steps .. ' ' .. done"), "5 10");
  EXPECT_EQ(w.Rect().GetAnchoredPosition(), (Vector2{0, 0}));
}

// Each DO method finishes one info and moves CurrentStepInfoIndex on. The call that reaches the
// length of the list runs its callback and sets the index back to 0.
TEST(CustomUIAnimationStepTest, AStepReportsWhenEveryInfoHasFinished) {
  CustomUIAnimationStep step;
  int done = 0;
  const auto finish = [&] { ++done; };
  // No infos: done at once; infos left: nothing.
  step.PlayAnimation(finish);
  EXPECT_EQ(done, 1);
  step.CustomAnimationStepList.resize(2);
  // With infos in the list PlayAnimation neither runs them nor reports; the DO calls below do the
  // counting.
  step.PlayAnimation(finish);
  EXPECT_EQ(done, 1);

  step.DOWait(step.CustomAnimationStepList[0], finish);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(step.CurrentStepInfoIndex, 1);
  step.DOMove(step.CustomAnimationStepList[1], finish);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(step.CurrentStepInfoIndex, 0);  // ready to run again

  // Every kind finishes at once and leaves its target alone.
  Runtime engine;
  const Handle<SceneObject> target = engine.CreateObject("target");
  step.CustomAnimationStepList.resize(5);
  step.CustomAnimationStepList[2].TargetTrans = Platform::Engine::HandleOf(&target->GetTransform());
  // The parameter asks for a move by (5, 5, 5), but the target must still be at the origin at the
  // end.
  CustomUIAnimationStepParam param;
  param.Type = CustomUIAnimationType::Move;
  param.ChangeMoveValue = {5, 5, 5};
  step.CustomAnimationStepList[2].CustomUIAnimationStepParamList.push_back(param);
  // Five infos, five calls. Only the last one reports, so `done` goes from 2 to 3; the callbacks
  // passed to the first two are dropped, and null is accepted on the way.
  step.DOScale(step.CustomAnimationStepList[2], finish);
  step.DOAlpha(step.CustomAnimationStepList[3], finish);
  step.DOAngle(step.CustomAnimationStepList[4], nullptr);
  step.DOWait(step.CustomAnimationStepList[0], nullptr);
  step.DOMove(step.CustomAnimationStepList[1], finish);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(step.CurrentStepInfoIndex, 0);
  EXPECT_EQ(target->GetTransform().GetLocalPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(param.AnimationEase, Ease::Linear);
  // Pins the number, so a kind inserted before Angle shows up here.
  EXPECT_EQ(static_cast<int>(CustomUIAnimationType::Angle), 4);
}

// Playing only sets CurrentStageIndex to 0 and runs the callback, whatever the list holds.
TEST(CustomUIAnimationStepTest, TheAnimationPlaysNothingAndReportsAtOnce) {
  Runtime engine;
  GameUtils::RegisterGameUtilsComponents(engine.Registry());
  RegisterItemAnimationComponents(engine.Registry());
  const Handle<SceneObject> object = engine.CreateUIObject("animated");
  CustomUIAnimation* anim = object->AddComponent<CustomUIAnimation>().Get();
  EXPECT_TRUE(anim->AllCustomAnimationStepList.empty());
  // Even with auto play on and two entries in the list, the first frame must leave the index at 1.
  anim->IsAutoPlay = true;
  anim->AllCustomAnimationStepList.resize(2);
  anim->CurrentStageIndex = 1;
  engine.Step(kItemAnimFrame);  // starting plays nothing
  EXPECT_EQ(anim->CurrentStageIndex, 1);
  int done = 0;
  anim->PlayAnimation([&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(anim->CurrentStageIndex, 0);
  // Past the end of the two entries; neither call may use it to index the list, and a null
  // callback is accepted.
  anim->CurrentStageIndex = 7;
  anim->PlayAnimation(nullptr);
  anim->RestarPlay();
  EXPECT_EQ(anim->CurrentStageIndex, 0);
  const Handle<SceneObject> copy = engine.Instantiate(*object);
  EXPECT_EQ(copy->GetComponent<CustomUIAnimation>()->AllCustomAnimationStepList.size(), 2u);
  EXPECT_TRUE(copy->GetComponent<CustomUIAnimation>()->IsAutoPlay);
}

}  // namespace
