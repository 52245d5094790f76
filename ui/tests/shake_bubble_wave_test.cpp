// The shake, bubble and text-wave animations on a stepped clock: the
// shake's cycle and long pause, the bubble's step list (pulses, passes,
// the assigned step, stops in a wait, cycles with nothing else), and the
// letters of a text wave (split, delays, centring, reuse).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "base/math/random.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/animation/animation_components_lua_types.h"
#include "ui/animation/box_shake_animation.h"
#include "ui/animation/edit_animation_bubble.h"
#include "ui/animation/text_wave_animation.h"
#include "ui/animation/ui_animation_components.h"
#include "ui/animation/wave_animation_text.h"
#include "ui/tests/support/ui_script_state.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// Base setup for the shake, bubble and wave tests: a runtime with the component types registered
// and a constant table with known values. Derived fixtures call this SetUp first, since their
// objects need both.
class ShakeBubbleWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& registry = mRuntime.Registry();
    GameUtils::RegisterGameUtilsComponents(registry);
    LangText::RegisterType(registry);
    RegisterLuaScriptComponents(registry);
    RegisterUiAnimationComponents(registry);
    // The constant table is global to the process, so the old one is kept and TearDown puts it
    // back. Otherwise later tests would read these values.
    mSavedConstant = ConfigMain::constant;
    auto constant = CommonLang::New<ConstantConfig>();
    constant->StageBubbleRangeTime = CommonLang::New<RangeDataStruct>();
    // Milliseconds: a bubble that starts on awake waits between 0.2 and 0.9 s.
    constant->StageBubbleRangeTime->Minimum = 200;
    constant->StageBubbleRangeTime->Maximum = 900;
    constant->WaveEffectHight = 20;
    // Also in milliseconds. The letters get a move time of 0.125 s from this and a stagger of 0.1
    // s from the interval below.
    constant->WaveEffectSpeed = 125;
    constant->WaveEffectIntervalTime = 100;
    ConfigMain::constant = constant;
  }
  void TearDown() override { ConfigMain::constant = mSavedConstant; }

  // Steps `frames` frames of `dt`, calling `each` after every one.
  template <class F>
  void Run(int32_t frames, float dt, F each) {
    // The callback sees the state after the step, so on its first call one `dt` has already
    // passed.
    for (int32_t i = 0; i < frames; ++i) {
      mRuntime.Step(dt);
      each();
    }
  }
  void Run(int32_t frames, float dt) {
    Run(frames, dt, [] {});
  }

  Platform::Engine::Runtime mRuntime;
  CommonLang::Ref<ConstantConfig> mSavedConstant;
};

// --- Box shake.

// The times at which the box leaves its rest height upwards.
std::vector<float> ShakeHopStarts(Platform::Engine::Runtime& runtime, const Transform& box, float seconds, float dt) {
  std::vector<float> starts;
  float last = box.GetLocalPosition().y;
  for (float t = 0; t < seconds; t += dt) {
    runtime.Step(dt);
    const float y = box.GetLocalPosition().y;
    // Comparing with exactly zero works because the box rests at height 0 and lands back on it
    // exactly. A box with another rest height would give no starts.
    if (last == 0 && y > 0) starts.push_back(runtime.Time());
    last = y;
  }
  return starts;
}

TEST_F(ShakeBubbleWorld, AShakeCycleTakesItsStepTimesAndStartsAgain) {
  const auto box = mRuntime.CreateUIObject("Box");
  const Handle<BoxShakeAnimation> shake = box->AddComponent<BoxShakeAnimation>();
  shake->StartAni();
  // A fine binary step keeps the clock exact and the summed lateness of the chained tweens small:
  // the allowance of 11 steps below is about 0.0027 s.
  constexpr float kDt = 1.0f / 4096;
  float highest = 0;
  float tilt = 0;
  std::vector<float> starts;
  float last = 0;
  for (float t = 0; t < 1.5f; t += kDt) {
    mRuntime.Step(kDt);
    const Transform& tr = box->GetTransform();
    const float y = tr.GetLocalPosition().y;
    if (last == 0 && y > 0) starts.push_back(mRuntime.Time());
    last = y;
    highest = std::max(highest, y);
    // Euler angles are read in the range 0 to 360, so a tilt of -10 shows as 350. Readings of 180
    // and above are dropped to measure the positive swing alone.
    tilt = std::max(tilt, tr.GetLocalEulerAngles().z < 180 ? tr.GetLocalEulerAngles().z : 0);
  }
  // 0.05 + 6 × 0.035 + 0.35 s of tweens and a pause of none; each chained
  // tween may end up to a step late.
  ASSERT_GE(starts.size(), 3u);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 0.61f, 11 * kDt) << i;
  EXPECT_EQ(highest, 10.0f);
  EXPECT_NEAR(tilt, 10.0f, 1e-3f);
}

TEST_F(ShakeBubbleWorld, EveryThirdShakeCycleEndsInTheLongPause) {
  const auto box = mRuntime.CreateUIObject("Box");
  const Handle<BoxShakeAnimation> shake = box->AddComponent<BoxShakeAnimation>();
  shake->step10_CycleNum = 3;
  shake->step10_CycleWaitTime = 2;
  shake->step9_Time = 0.25f;
  shake->StartAni();
  constexpr float kDt = 1.0f / 512;
  const std::vector<float> starts = ShakeHopStarts(mRuntime, box->GetTransform(), 9, kDt);
  // A normal cycle takes 0.61 s of tweens and the 0.25 s pause, 0.86 s in all. In the third the
  // long pause replaces the short one instead of adding to it: 0.61 + 2 = 2.61 s.
  const float expected[] = {0.86f, 0.86f, 2.61f, 0.86f, 0.86f, 2.61f};
  // Six gaps need seven starts. Two rounds of three cycles take 2 × (0.86 + 0.86 + 2.61) = 8.66 s,
  // which fits in the 9 s run.
  ASSERT_GE(starts.size(), 7u);
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(starts[i + 1] - starts[i], expected[i], 11 * kDt) << i;
}

TEST_F(ShakeBubbleWorld, StoppingAShakeReturnsItToRestAndWhileIdleDoesNothing) {
  const auto box = mRuntime.CreateUIObject("Box");
  const Handle<BoxShakeAnimation> shake = box->AddComponent<BoxShakeAnimation>();
  shake->ResetNormalPos({5, 6, 0});
  // The top of the hop is derived from the rest position: 6 + 10 = 16.
  EXPECT_EQ(shake->upPos, (Vector3{5, 16, 0}));
  box->GetTransform().SetLocalPosition({40, 50, 0});  // away from rest, idle
  // A stop without a running shake must not pull the box to its rest position, nor start a tween.
  shake->StopAni();
  Run(3, 1.0f / 64);
  EXPECT_EQ(box->GetTransform().GetLocalPosition(), (Vector3{40, 50, 0}));
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 0);

  shake->ResetNormalPos({5, 6, 0});
  shake->step10_CycleNum = 5;
  shake->StartAni();
  // Five frames are 0.078 s: past the 0.05 s hop and inside the 0.035 s tilt that follows.
  Run(5, 1.0f / 64);  // into the first tilt
  EXPECT_NE(box->GetTransform().GetLocalEulerAngles(), (Vector3{0, 0, 0}));
  // The count is set by hand so that its return to 0 can be seen. The single active tween shows
  // that the second start did not add a chain beside the running one.
  shake->curCycleNum = 2;
  shake->StartAni();  // while cycling: only the count starts over
  EXPECT_EQ(shake->curCycleNum, 0);
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 1);

  shake->StopAni();
  Run(1, 1.0f / 64);
  EXPECT_EQ(box->GetTransform().GetLocalPosition(), (Vector3{5, 6, 0}));
  const float z = box->GetTransform().GetLocalEulerAngles().z;
  // An angle just below zero is read as almost 360, so it is folded to a signed value before
  // comparing.
  EXPECT_NEAR(z > 180 ? z - 360 : z, 0.0f, 1e-3f);
  // One second is longer than a 0.61 s cycle, so a restart left pending by the stop would show
  // here.
  Run(64, 1.0f / 64);
  EXPECT_EQ(box->GetTransform().GetLocalPosition(), (Vector3{5, 6, 0}));
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 0);
}

// --- Bubble.

constexpr float kBubbleDt = 1.0f / 64;

// Fields not set here keep the defaults of EditAnimationStep. A test that needs a certain ease or
// linear motion must set it on the result.
EditAnimationStep BubbleStep(EditAnimationType type, float time, Vector3 change = {}) {
  EditAnimationStep step;
  step.Type = type;
  step.time = time;
  step.changeValue = change;
  return step;
}

// Adds an owner with the bubble component and a child icon as its target. The icon's rest pose is
// neither at the origin nor of unit scale, so a change applied to the wrong base gives a different
// number.
class BubbleWorld : public ShakeBubbleWorld {
 protected:
  void SetUp() override {
    ShakeBubbleWorld::SetUp();
    mOwner = mRuntime.CreateUIObject("Bubble");
    mIcon = mRuntime.CreateUIObject("Icon", &mOwner->GetTransform());
    // The pose is set before the icon becomes the target, so this is the state the bubble must
    // return to.
    Icon().SetAnchoredPosition({10, 20});
    Icon().SetLocalScale({2, 2, 2});
    mBubble = mOwner->AddComponent<EditAnimation_Bubble>().Get();
    mBubble->SetRandom(CommonLang::New<CommonLang::Random>(7));
    mBubble->SetTargetTrans(&Icon());
  }
  // The cast relies on the icon having been made with CreateUIObject, which gives it a
  // RectTransform.
  RectTransform& Icon() { return static_cast<RectTransform&>(mIcon->GetTransform()); }
  // Records "<what>@<seconds since mStart>".
  EditAnimation_Bubble::Action Note(const std::string& what) {
    // The text is cut, not rounded: 1.15625 s becomes "1.1562". mStart is read when the event
    // happens, so changing it during a run shifts the times noted afterwards.
    return [this, what] { mEvents.push_back(what + "@" + std::to_string(mRuntime.Time() - mStart).substr(0, 6)); };
  }
  std::vector<EditAnimationStep> Pulse() {
    // One pass takes 0.25 + 0.5 = 0.75 s, which is exactly 48 frames of kBubbleDt. The Cycle step
    // takes no time and leads back to the first step.
    return {BubbleStep(EditAnimationType::Scale, 0.25f, {1.2f, 1.2f, 1}), BubbleStep(EditAnimationType::Wait, 0.5f),
            BubbleStep(EditAnimationType::Cycle, 0)};
  }

  Handle<SceneObject> mOwner;
  Handle<SceneObject> mIcon;
  EditAnimation_Bubble* mBubble = nullptr;
  std::vector<std::string> mEvents;
  float mStart = 0;
};

TEST_F(BubbleWorld, APulseListScalesSnapsBackWaitsAndFinishesEveryPass) {
  struct Case {
    int32_t assignStep;
    std::vector<std::string> events;
  };
  // The assigned step is counted from one, and its callback runs when that step ends: 1 is the end
  // of the scale at 0.25 s, 2 the end of the wait at 0.75 s, ahead of the finish in the same
  // frame. With 0 it is not called. The passes do not drift, as the frame length divides both step
  // times exactly.
  const Case cases[] = {
      {0, {"finish@0.7500", "finish@1.5000", "finish@2.2500"}},
      {1, {"assign@0.2500", "finish@0.7500", "assign@1.0000", "finish@1.5000", "assign@1.7500", "finish@2.2500"}},
      {2, {"assign@0.7500", "finish@0.7500", "assign@1.5000", "finish@1.5000", "assign@2.2500", "finish@2.2500"}},
  };
  for (const Case& c : cases) {
    mEvents.clear();
    mStart = mRuntime.Time();
    mBubble->AniSteps = Pulse();
    // mStart and AniSteps have to be in place before this call, since the run begins here and the
    // notes measure from mStart.
    mBubble->StartAni(Note("finish"), Note("assign"), c.assignStep);
    float widest = 0;
    bool snapped = false;
    // 150 frames are about 2.34 s, enough for three passes and the start of a fourth.
    Run(150, kBubbleDt, [&] {
      const Vector3 s = Icon().GetLocalScale();
      widest = std::max(widest, s.x);
      // The change has a z factor of 1, so the depth scale stays at 2 in every frame.
      EXPECT_EQ(s.z, 2.0f);
      // An exact comparison holds because 0.25 s is 16 whole frames and these times are exact in
      // binary.
      if (mRuntime.Time() - mStart == 0.25f) snapped = s == Vector3{2, 2, 2};  // the wait puts it back
    });
    EXPECT_EQ(mEvents, c.events) << c.assignStep;
    // The scale change is a factor on the rest scale: 2 × 1.2 = 2.4 is the peak, which may be
    // approached but not passed.
    EXPECT_GT(widest, 2.39f);
    EXPECT_LE(widest, 2.4f);
    EXPECT_TRUE(snapped) << c.assignStep;
    EXPECT_TRUE(mBubble->IsPlaying());
    // A list with a Cycle does not end by itself, so it is stopped before the next case replaces
    // the steps.
    mBubble->StopAni();
  }
}

TEST_F(BubbleWorld, AStopInAWaitLeavesThePendingEndStale) {
  mBubble->AniSteps = Pulse();
  mStart = mRuntime.Time();
  mBubble->StartAni(Note("old"), nullptr, -1);
  Run(26, kBubbleDt);  // 0.40625 s: waiting since 0.25 s
  mBubble->StopAni();
  EXPECT_FALSE(mBubble->IsPlaying());
  // The pose is back at once, with no frame between the stop and this check.
  EXPECT_EQ(Icon().GetAnchoredPosition3D(), (Vector3{10, 20, 0}));
  EXPECT_EQ(Icon().GetLocalScale(), (Vector3{2, 2, 2}));

  // A new run at once: the old wait's end (due at 0.75 s) must not move it
  // on, so its first pass ends 0.75 s after its start.
  mBubble->StartAni(Note("new"), nullptr, -1);
  Run(90, kBubbleDt);  // to 1.8125 s: in the second pass's wait
  // mStart still belongs to the first run: 26 frames are 0.40625 s, and adding one pass of 0.75 s
  // gives 1.15625 s.
  EXPECT_EQ(mEvents, std::vector<std::string>{"new@1.1562"});

  // Stopped for good: the pending wait ends silently and nothing moves.
  mEvents.clear();
  mBubble->StopAni();
  // 80 frames are 1.25 s, well past the end of the cut wait, due at 1.90625 s.
  Run(80, kBubbleDt);
  EXPECT_TRUE(mEvents.empty());
  EXPECT_EQ(Icon().GetLocalScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 0);
}

TEST_F(BubbleWorld, CyclesWithNothingBetweenNeverRecurse) {
  Platform::Engine::LogCapture log;
  // Only cycles: stopped with a log line.
  int32_t finishes = 0;
  mBubble->AniSteps = {BubbleStep(EditAnimationType::Cycle, 0), BubbleStep(EditAnimationType::Cycle, 0)};
  mBubble->StartAni([&] { ++finishes; }, nullptr, -1);
  // The list is given up inside StartAni, before any frame, and its finish callback is not called.
  EXPECT_FALSE(mBubble->IsPlaying());
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("all Cycle; stopped") != std::string::npos; }),
            1);
  Run(5, kBubbleDt);
  EXPECT_EQ(finishes, 0);

  // A cycle that comes straight back to itself goes on a frame later,
  // finishing once a frame; the step behind it is never reached.
  mBubble->AniSteps = {BubbleStep(EditAnimationType::Cycle, 0), BubbleStep(EditAnimationType::Scale, 0.25f, {3, 3, 3})};
  mBubble->StartAni([&] { ++finishes; }, nullptr, -1);
  // The first finish comes from StartAni itself. The four frames after it add one each, which
  // makes five.
  EXPECT_EQ(finishes, 1);
  Run(4, kBubbleDt);
  EXPECT_EQ(finishes, 5);
  EXPECT_EQ(Icon().GetLocalScale(), (Vector3{2, 2, 2}));
}

TEST_F(BubbleWorld, EachStepKindMovesTheTargetFromItsRestState) {
  // `rect` chooses between the anchored and the local position, and `linear` goes into the step's
  // changeLiner.
  struct Case {
    const char* name;
    EditAnimationType type;
    Vector3 change;
    bool rect;
    bool linear;
  };
  const Case cases[] = {
      {"anchored move", EditAnimationType::Move, {5, 7, 9}, true, true},
      {"local move", EditAnimationType::Move, {5, 7, 9}, false, false},
      {"rotation", EditAnimationType::Rotation, {0, 0, 30}, true, true},
      {"alpha", EditAnimationType::Alpha, {}, true, false},
  };
  for (const Case& c : cases) {
    // The earlier case has moved the icon, so the pose is reset and the target handed over again
    // before the new start. Otherwise the changes would build on each other.
    Icon().SetLocalPosition({10, 20, 4});
    Icon().SetLocalEulerAngles({});
    mBubble->isRectTrans = c.rect;
    mBubble->SetTargetTrans(&Icon());
    EditAnimationStep step = BubbleStep(c.type, 0.25f, c.change);
    step.changeLiner = c.linear;
    step.targetEase = Platform::Engine::Ease::Linear;
    // The alpha step takes its range from these two values rather than from changeValue.
    step.startValue = 0.25f;
    step.endValue = 0.75f;
    mBubble->AniSteps = {step};
    int32_t finishes = 0;
    mBubble->StartAni([&] { ++finishes; }, nullptr, -1);
    Run(8, kBubbleDt);
    // Eight frames are half of the 0.25 s step, so a linear move has covered half of its 5 units:
    // 10 + 2.5.
    if (c.type == EditAnimationType::Move && c.linear) {
      EXPECT_EQ(Icon().GetLocalPosition().x, 12.5f) << c.name;
    }
    // 18 frames in total are 0.28 s, just past the end of the step.
    Run(10, kBubbleDt);
    EXPECT_EQ(finishes, 1) << c.name;  // a list without a Cycle runs once
    // IsPlaying still answers true after the last step has finished, so it can't be used to tell
    // that a list is done. The finish callback does that.
    EXPECT_TRUE(mBubble->IsPlaying()) << c.name;
    switch (c.type) {
      case EditAnimationType::Move:
        // An anchored move works in x and y and leaves z at 4. A local move also applies the z
        // change: 4 + 9 = 13.
        EXPECT_EQ(Icon().GetLocalPosition(), c.rect ? (Vector3{15, 27, 4}) : (Vector3{15, 27, 13})) << c.name;
        break;
      case EditAnimationType::Rotation:
        EXPECT_NEAR(Icon().GetLocalEulerAngles().z, 30.0f, 1e-3f) << c.name;
        break;
      default:
        EXPECT_EQ(mIcon->GetComponent<Platform::Engine::CanvasGroup>()->GetAlpha(), 0.75f) << c.name;
    }
  }

  // A kind outside the list ends the animation silently.
  int32_t finishes = 0;
  // The wait of zero length behind the unknown kind would finish almost at once if the kind were
  // merely skipped. No finish in 30 frames shows that the list stops at it.
  mBubble->AniSteps = {BubbleStep(static_cast<EditAnimationType>(9), 0.25f), BubbleStep(EditAnimationType::Wait, 0)};
  mBubble->StartAni([&] { ++finishes; }, nullptr, -1);
  Run(30, kBubbleDt);
  EXPECT_EQ(finishes, 0);
}

TEST_F(BubbleWorld, AnAwakeStartWaitsARandomTimeFromTheConstantTable) {
  const auto other = mRuntime.CreateUIObject("Other");
  const auto target = mRuntime.CreateUIObject("Target", &other->GetTransform());
  const Handle<EditAnimation_Bubble> bubble = other->AddComponent<EditAnimation_Bubble>();
  bubble->AniSteps = Pulse();
  // These settings are made before the first step, because the awake start acts on them once the
  // runtime runs.
  bubble->onAwakePlay = true;
  bubble->SetRandom(CommonLang::New<CommonLang::Random>(11));
  bubble->SetTargetTrans(&target->GetTransform());
  // A second generator with the same seed makes the same first draw, which gives the expected
  // delay. The bubble must therefore draw nothing else before it.
  const float delay = static_cast<float>(CommonLang::Random(11).Next(200, 900)) / 1000.0f;

  constexpr float kDt = 1.0f / 1024;
  float started = -1;
  // 1024 steps are one second, above the longest delay of 0.9 s. Should the bubble not start,
  // `started` stays at -1 and the lower bound below fails.
  for (int32_t i = 0; i < 1024 && started < 0; ++i) {
    mRuntime.Step(kDt);
    if (bubble->IsPlaying()) started = mRuntime.Time();
  }
  EXPECT_GE(started, delay);
  EXPECT_LE(started, delay + 2 * kDt + 1e-6f);
}

TEST_F(BubbleWorld, ATemplateBubbleFindsItsTargetAndACopyTakesItsOwn) {
  // Step types can be written by name or by number, and the number 4 is read as Cycle. The target
  // is given as the name of a child, and SkipAwakeWait removes the random delay so that the start
  // frame is known.
  const auto built = Platform::Engine::BuildObject(mRuntime, Platform::Engine::ParseObjectTemplate(R"({
      "name": "Reward", "ui": true,
      "components": [{"type": "EditAnimation_Bubble", "params": {
        "onAwakePlay": true, "SkipAwakeWait": true, "targetTrans": "Icon",
        "AniSteps": [{"Type": "Scale", "time": 0.25, "changeValue": [2, 2, 1], "changeLiner": true, "targetEase": 1},
                     {"Type": 0, "time": 0.5}, {"Type": 4}]}}],
      "children": [{"name": "Icon", "ui": true}]})"));
  // The copy is made before any frame has run, so both bubbles start in the same frame and can be
  // checked against one value.
  const auto copy = mRuntime.Instantiate(*built);
  Run(9, kBubbleDt);  // started in the first frame, moving from the second
  for (const auto& object : {built, copy}) {
    const auto& bubble = *object->GetComponent<EditAnimation_Bubble>();
    EXPECT_TRUE(bubble.IsPlaying());
    ASSERT_EQ(bubble.AniSteps.size(), 3u);
    EXPECT_EQ(bubble.AniSteps[2].Type, EditAnimationType::Cycle);
    // The copy must point to its own Icon. A reference kept to the template object's child would
    // leave the copy's icon at rest.
    EXPECT_EQ(bubble.targetTrans.Get(), object->GetTransform().Find("Icon").Get());
    // Eight of the nine frames move the icon, 0.125 s of 0.25 s, so the scale is halfway from 1 to
    // 2.
    EXPECT_EQ(object->GetTransform().Find("Icon")->GetLocalScale(), (Vector3{1.5f, 1.5f, 1}));  // linear, half way
  }
  EXPECT_THROW(Platform::Engine::BuildObject(mRuntime, Platform::Engine::ParseObjectTemplate(R"({
      "name": "Bad", "components": [{"type": "EditAnimation_Bubble", "params": {"AniSteps": [{"Type": "Jump"}]}}]})")),
               Platform::Engine::SceneDescriptionException);
}

// --- Text wave.

bool UiWaveLetterPlays(const WaveAnimation_Text& letter) {
  // A letter may hold no tween, so the pointer is tested before its state.
  return letter.tweener != nullptr && letter.tweener->IsPlaying();
}

// Builds a title whose letters are made from an inactive "Letter" object and placed under "Row".
// The prefab lies beside the row, so the row's child count is the number of letters made.
class TextWaveWorld : public ShakeBubbleWorld {
 protected:
  void SetUp() override {
    ShakeBubbleWorld::SetUp();
    mRoot = Platform::Engine::BuildObject(mRuntime, Platform::Engine::ParseObjectTemplate(R"({
        "name": "Title", "ui": true,
        "components": [{"type": "TextWaveAnimation", "params": {"txtPrefab": "Letter", "txtParent": "Row"}}],
        "children": [{"name": "Row", "ui": true},
                     {"name": "Letter", "ui": true, "active": false, "components": [{"type": "LangText"}]}]})"));
    mWave = mRoot->GetComponent<TextWaveAnimation>().Get();
  }
  WaveAnimation_Text& Letter(size_t i) { return *mWave->allTxt.at(i); }
  float YOf(size_t i) { return Letter(i).GetTransform().GetLocalPosition().y; }

  Handle<SceneObject> mRoot;
  TextWaveAnimation* mWave = nullptr;
};

TEST_F(TextWaveWorld, LettersBeforeTheFirstFullStopAreCentredAndStartInTurn) {
  mWave->SetContent("Loading...");
  EXPECT_EQ(mWave->aniContent, "Loading");
  // The text is split at each full stop, so the three trailing dots leave three empty parts. Only
  // the first part is animated.
  EXPECT_EQ(mWave->allContent, (std::vector<std::string>{"Loading", "", "", ""}));
  ASSERT_EQ(mWave->allTxt.size(), 7u);
  const Transform& row = *mRoot->GetTransform().Find("Row");
  EXPECT_EQ(row.ChildCount(), 7);
  std::string shown;
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_TRUE(Letter(i).GetSceneObject().ActiveSelf()) << i;
    EXPECT_EQ(Letter(i).GetTransform().GetParent().Get(), &row);
    // Letters stand 60 apart around the middle one: index 0 is at -180, index 3 at 0 and index 6
    // at 180.
    EXPECT_EQ(Letter(i).GetTransform().GetLocalPosition().x, (static_cast<float>(i) - 3) * 60) << i;
    EXPECT_FLOAT_EQ(Letter(i).waitTime, 0.1f * static_cast<float>(i + 1)) << i;
    shown += Letter(i).contentTxt->GetText();
  }
  EXPECT_EQ(shown, "Loading");
  // The values come from the constant table set by the base fixture: 125 ms becomes 0.125 s, and
  // the height of 20 is used both up and down.
  EXPECT_EQ(Letter(0).moveTime, 0.125f);
  EXPECT_EQ(Letter(0).moveY, 20.0f);
  EXPECT_EQ(Letter(0).moveBY, -20.0f);

  // The third letter waits 0.3 s (and at most a step more), then rises.
  constexpr float kDt = 1.0f / 64;
  float top = 0;
  float bottom = 0;
  // 19 frames are 0.297 s, just short of the third letter's 0.3 s wait.
  Run(19, kDt, [&] { EXPECT_EQ(YOf(2), 0.0f) << mRuntime.Time(); });
  Run(3, kDt);
  EXPECT_GT(YOf(2), 0.0f);
  // After 22 frames, 0.344 s, the fourth letter is still within its 0.4 s wait.
  EXPECT_EQ(YOf(3), 0.0f);
  Run(64, kDt, [&] {
    top = std::max(top, YOf(0));
    bottom = std::min(bottom, YOf(0));
  });
  EXPECT_EQ(top, 20.0f);
  EXPECT_EQ(bottom, -20.0f);

  // A shorter text reuses the first letters and switches the rest off.
  mWave->SetContent("Hi");
  // The list keeps its length of seven, so allTxt.size() is not the length of the text being
  // shown.
  ASSERT_EQ(mWave->allTxt.size(), 7u);
  EXPECT_EQ(Letter(0).contentTxt->GetText(), "H");
  EXPECT_EQ(Letter(1).contentTxt->GetText(), "i");
  // Centring follows the new length: two letters stand half a spacing to either side, at -30 and
  // 30.
  EXPECT_EQ(Letter(0).GetTransform().GetLocalPosition(), (Vector3{-30, 0, 0}));
  EXPECT_EQ(Letter(1).GetTransform().GetLocalPosition(), (Vector3{30, 0, 0}));
  for (size_t i = 2; i < 7; ++i) EXPECT_FALSE(Letter(i).GetSceneObject().ActiveSelf()) << i;
}

TEST_F(TextWaveWorld, StoppingPutsTheLettersBackAndARunningLetterKeepsItsPlace) {
  mWave->SetContent("Wave");
  Run(20, 1.0f / 64);
  // After 20 frames, 0.3125 s, the first letter has passed its 0.1 s wait and is on the move.
  EXPECT_NE(YOf(0), 0.0f);
  mWave->SetContent("");  // an empty text only stops
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(YOf(i), 0.0f) << i;
  // The letters keep their old text after the empty content, which is why StarAni below can set
  // them going again.
  EXPECT_EQ(Letter(0).contentTxt->GetText(), "W");
  Run(2, 1.0f / 64);
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 0);

  mWave->StarAni();
  Run(20, 1.0f / 64);
  // The new delay and move values are ignored while the letter runs. Taking them would lose the
  // rest place that the stop has to return to.
  Letter(0).ResetInfo("X", 5, 99, 99, 0);  // running: only the text changes
  EXPECT_EQ(Letter(0).contentTxt->GetText(), "X");
  EXPECT_EQ(Letter(0).waitTime, 0.1f);
  EXPECT_EQ(Letter(0).normalPos, (Vector3{-90, 0, 0}));
  mWave->StopAni();
  // The first of four letters rests at (0 - 1.5) × 60 = -90, and the stop restores it in the same
  // call.
  EXPECT_EQ(Letter(0).GetTransform().GetLocalPosition(), (Vector3{-90, 0, 0}));
}

TEST_F(TextWaveWorld, ScriptsDriveTheShakeAndTheWave) {
  UiTestSupport::UiScriptState script;
  auto& state = script.state;
  const auto box = mRuntime.CreateUIObject("Box");
  box->AddComponent<BoxShakeAnimation>();
  const auto globals = state.Globals();
  for (const auto& entry : {std::pair{"box", box}, std::pair{"title", mRoot}}) {
    const Handle<SceneObject>& object = entry.second;
    state.SetField(globals, entry.first, [&](lua_State* L) { Platform::Lua::Marshal<Handle<SceneObject>>::Push(L, object); });
  }
  const auto eval = [&](const std::string& chunk) { return state.ToText(state.DoString(chunk, "shake").at(0)); };

  EXPECT_EQ(eval("Shake = box:GetComponent('BoxShakeAnimation')\n"
                 "Shake.step1_UpPos = 4; Shake.step10_CycleNum = 2; Shake.isUI = false\n"
                 "Shake:ResetNormalPos(Vector3.New(1, 2, 3))\n"
                 "Shake:StartAni()\n"
                 "return Shake.step6_Time .. ' ' .. Shake.step10_CycleNum .. ' ' .. tostring(Shake.isUI)"),
            "0.34999999403954 2 false");
  // Four frames are 0.0625 s, so the 0.05 s hop is complete and the tilt that follows leaves the
  // position alone: 2 + 4 = 6.
  Run(4, 1.0f / 64);
  EXPECT_EQ(box->GetTransform().GetLocalPosition(), (Vector3{1, 6, 3}));  // hopped by 4
  eval("Shake:StopAni(); return ''");
  Run(1, 1.0f / 64);
  EXPECT_EQ(box->GetTransform().GetLocalPosition(), (Vector3{1, 2, 3}));

  eval("Wave = title:GetComponent('TextWaveAnimation')\n"
       "Wave.txtWeight = 40; Wave:SetContent('Go.'); Wave:StopAni(); Wave:StarAni()\n"
       "return ''");
  ASSERT_EQ(mWave->allTxt.size(), 2u);
  // The script's spacing of 40 is set before SetContent places the letters: (0 - 0.5) × 40 = -20.
  EXPECT_EQ(Letter(0).GetTransform().GetLocalPosition().x, -20.0f);
  EXPECT_EQ(Letter(1).contentTxt->GetText(), "o");
  // No frame has run since StarAni, so a letter counts as playing even while it is still in its
  // wait.
  EXPECT_TRUE(UiWaveLetterPlays(Letter(1)));
}

}  // namespace
