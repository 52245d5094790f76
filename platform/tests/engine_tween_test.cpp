// Tweens stepped frame by frame (1/32 s): loops and value kinds, ending
// with and without completing, targets that go away, failing setters and
// callbacks, snapping, eases, the order within a frame, and the script
// handle.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/engine_tween_lua_types.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Engine {
namespace {

// Steps a Runtime by hand and checks what tweens do to variables that their getter and setter
// lambdas read and write. Most tests build a TweenBench, make tweens through Tweens::To, set them
// up through the returned handle and then call Steps, so a runtime has to be alive before the
// first tween is made. Tweens::To takes no runtime argument; it finds the living one itself. The
// frame length is a power of two, so frame times add up without rounding and linear tweens can be
// compared with EXPECT_EQ.
constexpr float kTweenFrame = 1.0f / 32;

// A float 0 → 8 over 8 frames, linear: one unit a frame.
struct TweenBench {
  // The lambdas capture the bench by pointer, so the bench has to stay in place while its tweens
  // run. Linear is set explicitly because the default ease would not give one unit a frame.
  TweenHandle Linear8(float end = 8) {
    TweenHandle t =
        Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, 8 * kTweenFrame);
    t->SetEase(Ease::Linear).OnComplete([this] { ++completions; });
    return t;
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kTweenFrame);
  }

  // Building the bench starts the runtime that Tweens::To needs. Its destruction ends the
  // remaining tweens without completing them, so a loop that makes a bench per case carries
  // nothing over.
  Runtime engine;
  float value = 0;
  int completions = 0;
};

// `frames` counts from the tween's start. `active` also decides the expected number of
// completions: none while the tween runs, exactly one once it has ended.
struct TweenLoopCase {
  const char* name;
  int32_t loops;
  LoopType type;
  int frames;
  float value;
  bool active;
};

// A pass is 8 frames and 8 units. Yoyo at frame 10 is 2 frames into the way back, so 8 - 2 = 6;
// endless yoyo repeats after 16 frames, so frame 110 is 14 into the cycle and gives 16 - 14 = 2.
// Incremental at frame 12 has one whole pass behind it, 8 + 4 = 12.
TEST(EngineTweenTest, LoopsPlayTheirPassesAndLandOnTheirEnds) {
  const std::vector<TweenLoopCase> cases = {
      {"one pass, half way", 1, LoopType::Restart, 4, 4, true},
      {"one pass, done", 1, LoopType::Restart, 8, 8, false},
      {"zero counts as one", 0, LoopType::Restart, 9, 8, false},
      {"restart, second pass", 2, LoopType::Restart, 10, 2, true},
      {"restart, overshoot ends on the end", 2, LoopType::Restart, 40, 8, false},
      {"yoyo, on its way back", 2, LoopType::Yoyo, 10, 6, true},
      {"yoyo twice ends at the start", 2, LoopType::Yoyo, 16, 0, false},
      {"yoyo three times ends at the end", 3, LoopType::Yoyo, 30, 8, false},
      {"incremental, second pass", 2, LoopType::Incremental, 12, 12, true},
      {"incremental adds the change per pass", 3, LoopType::Incremental, 24, 24, false},
      {"endless yoyo", -1, LoopType::Yoyo, 100, 4, true},
      {"endless yoyo, backwards pass", -5, LoopType::Yoyo, 110, 2, true},
      {"endless incremental", -1, LoopType::Incremental, 20, 20, true},
  };
  for (const TweenLoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    TweenBench b;
    const TweenHandle t = b.Linear8();
    t->SetLoops(c.loops, c.type);
    // Counts are normalised when set: a negative one reads back as -1, so -5 becomes -1, and 0
    // becomes 1.
    EXPECT_EQ(t->Loops(), c.loops < 0 ? -1 : std::max(c.loops, 1));
    EXPECT_EQ(t->GetLoopType(), c.type);
    b.Steps(c.frames);
    EXPECT_EQ(b.value, c.value);
    EXPECT_EQ(t->IsActive(), c.active);
    EXPECT_EQ(t->IsPlaying(), c.active);
    EXPECT_EQ(b.completions, c.active ? 0 : 1);
    if (!c.active) {
      // Duration is the length of one pass, and time beyond the end is not counted: the 40-frame
      // case with two loops reports 2 × 0.25 s = 0.5 s, not 1.25 s.
      EXPECT_EQ(t->Elapsed(), t->Duration() * static_cast<float>(t->Loops()));
    }
  }

  // No length: the whole count runs out at the first tick.
  TweenBench b;
  const TweenHandle instant =
      Tweens::To([&] { return b.value; }, [&](float v) { b.value = v; }, 8, 0);
  // Each incremental pass adds 8, so three passes used up in one tick give 24; landing on 8 would
  // mean that only one pass had been counted.
  instant->SetLoops(3, LoopType::Incremental);
  b.Steps(1);
  EXPECT_EQ(b.value, 24);
  EXPECT_TRUE(instant->IsComplete());
}

TEST(EngineTweenTest, EveryValueKindMovesComponentWise) {
  TweenBench b;
  float f = 1;
  Vector2 v2{0, 4};
  Vector3 v3{1, 2, 3};
  Color color{0, 0, 0, 1};
  const float d = 4 * kTweenFrame;
  // The changes are divisible by the 4 frames, so each step is exact: f gains 1 a frame, v2 moves
  // by (2, -2), v3 by (1, 0, -1). The y of v3 starts and ends at 2 and must stay there while its
  // neighbours move.
  const std::vector<TweenHandle> tweens = {
      Tweens::To([&] { return f; }, [&](float v) { f = v; }, 5, d),
      Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{8, -4}, d),
      Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{5, 2, -1}, d),
      Tweens::To([&] { return color; }, [&](Color v) { color = v; }, Color{1, 0.5f, 0.25f, 0}, d),
  };
  for (const TweenHandle& t : tweens) t->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  b.Steps(1);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(v2, (Vector2{2, 2}));
  EXPECT_EQ(v3, (Vector3{2, 2, 2}));
  EXPECT_EQ(color, (Color{0.25f, 0.125f, 0.0625f, 0.75f}));
  // Five frames in total: the fourth reached the end values and the fifth takes one step back, so
  // f is 5 - 1 = 4.
  b.Steps(4);  // one frame into the way back
  EXPECT_EQ(f, 4);
  EXPECT_EQ(v3, (Vector3{4, 2, 0}));
  b.Steps(3);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(v2, (Vector2{0, 4}));
  EXPECT_EQ(v3, (Vector3{1, 2, 3}));
  EXPECT_EQ(color, (Color{0, 0, 0, 1}));
  for (const TweenHandle& t : tweens) EXPECT_TRUE(t->IsComplete());
}

struct TweenKillCase {
  const char* name;
  int32_t loops;
  LoopType type;
  int framesBefore;
  bool complete;  // Kill(true) / Complete() rather than Kill()
  // Picks Complete() instead of Kill(complete). Rows set it only together with `complete`, since
  // both calls are expected to end the tween in the same way.
  bool viaComplete;
  float value;
};

// Completing a finite tween goes to the end of its last pass: three incremental passes give 24
// even after 3 frames. An endless tween has no last pass, so the current one counts: frame 19 of
// the incremental case lies in the third pass, which ends at 24, and frame 11 of the yoyo lies on
// a way back, which ends at 0.
TEST(EngineTweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
  const std::vector<TweenKillCase> cases = {
      {"kill stays", 1, LoopType::Restart, 3, false, false, 3},
      {"kill stays in an endless tween", -1, LoopType::Yoyo, 11, false, false, 5},
      {"kill completing jumps to the end", 1, LoopType::Restart, 3, true, false, 8},
      {"complete after a yoyo pair is the start", 2, LoopType::Yoyo, 3, true, true, 0},
      {"incremental completes after its last pass", 3, LoopType::Incremental, 3, true, false, 24},
      {"endless ends its current pass", -1, LoopType::Restart, 19, true, false, 8},
      {"endless yoyo backwards ends at the start", -1, LoopType::Yoyo, 11, true, true, 0},
      {"endless incremental ends its current pass", -1, LoopType::Incremental, 19, true, false, 24},
  };
  for (const TweenKillCase& c : cases) {
    SCOPED_TRACE(c.name);
    TweenBench b;
    const TweenHandle t = b.Linear8();
    t->SetLoops(c.loops, c.type);
    b.Steps(c.framesBefore);
    if (c.viaComplete) {
      t->Complete();
    } else {
      t->Kill(c.complete);
    }
    EXPECT_EQ(b.value, c.value);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(b.completions, c.complete ? 1 : 0);
    // An ended tween stays put and never calls back again.
    t->Kill(true);
    t->Complete();
    b.Steps(8);
    EXPECT_EQ(b.value, c.value);
    EXPECT_EQ(b.completions, c.complete ? 1 : 0);
    // The handle `t` still exists here, so the count covers running tweens and not handles that
    // are still held.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
}

TEST(EngineTweenTest, PauseHoldsTheTweenUntilPlay) {
  TweenBench b;
  const TweenHandle t = b.Linear8();
  b.Steps(2);
  t->Pause();
  b.Steps(5);
  EXPECT_EQ(b.value, 2);
  EXPECT_TRUE(t->IsActive());
  // Active and playing differ only here: a paused tween has not ended, but it does not move
  // either.
  EXPECT_FALSE(t->IsPlaying());
  t->Play();
  // The 5 paused frames are not caught up: 2 frames before the pause and 6 after it make the 8 the
  // tween needs.
  b.Steps(6);
  EXPECT_EQ(b.value, 8);
  EXPECT_EQ(b.completions, 1);
}

TEST(EngineTweenTest, ADestroyedTargetKillsItsTweensWithoutCompleting) {
  TweenBench b;
  const Handle<SceneObject> object = b.engine.CreateObject("moved");
  const Handle<Transform> transform = HandleOf(&object->GetTransform());
  // Counts setter calls made after the transform is gone. The setter's own check would hide such a
  // call, so the counter has to stay at 0 to prove that the tween stopped.
  int deadWrites = 0;
  const auto moveX = [&](float end) {
    TweenHandle t = Tweens::To([&] { return transform->GetLocalPosition().x; },
                               [&, transform](float x) {
                                 if (!transform) {
                                   ++deadWrites;
                                   return;
                                 }
                                 transform->SetLocalPosition({x, 0, 0});
                               },
                               end, 8 * kTweenFrame);
    // SetTarget ties the tween's life to the transform; capturing the handle in the lambdas alone
    // would not end the tween.
    t->SetEase(Ease::Linear).SetTarget(transform).OnComplete([&] { ++b.completions; });
    return t;
  };
  const TweenHandle first = moveX(8);
  b.Steps(2);
  EXPECT_EQ(transform->GetLocalPosition().x, 2);

  // Destroyed between frames.
  b.engine.DestroyImmediate(object.Get());
  // No frame is stepped between the destruction and this check, so the tween has to be ended at
  // once, not at its next tick.
  EXPECT_FALSE(first->IsActive());
  b.Steps(2);
  EXPECT_EQ(deadWrites, 0);
  EXPECT_EQ(b.completions, 0);
  // Asking an already ended tween to complete must not bring the callback back.
  first->Kill(true);
  EXPECT_EQ(b.completions, 0);

  // Destroyed inside the tick by an earlier tween, before the target's own.
  const Handle<SceneObject> other = b.engine.CreateObject("other");
  const Handle<Transform> otherTransform = HandleOf(&other->GetTransform());
  float dummy = 0;
  // It lasts a single frame, so it completes in the next step and destroys `other` there. It has
  // to be made before `victim`, because tweens move in creation order and the victim's turn must
  // come after the destruction.
  const TweenHandle killer =
      Tweens::To([&] { return dummy; }, [&](float v) { dummy = v; }, 1, kTweenFrame);
  killer->OnComplete([&] { b.engine.DestroyImmediate(other.Get()); });
  int otherWrites = 0;
  const TweenHandle victim = Tweens::To([] { return 0.0f; }, [&](float) { ++otherWrites; }, 1, 1);
  victim->SetTarget(otherTransform).OnComplete([&] { ++b.completions; });
  b.Steps(1);
  EXPECT_EQ(otherWrites, 0);
  EXPECT_FALSE(victim->IsActive());
  EXPECT_EQ(b.completions, 0);
}

TEST(EngineTweenTest, KillingATargetsTweensLeavesTheOthers) {
  TweenBench b;
  const Handle<SceneObject> object = b.engine.CreateObject("moved");
  const TweenHandle a = b.Linear8();
  const TweenHandle c = b.Linear8();
  // The target only groups the tweens here: their lambdas write to the bench and never touch the
  // object.
  a->SetTarget(object);
  c->SetTarget(object);
  float loose = 0;
  const TweenHandle untied = Tweens::To([&] { return loose; }, [&](float v) { loose = v; }, 1, 1);
  b.Steps(1);
  // Returns how many tweens were ended, and the flag completes each of them, which gives two
  // completions. A second call finds none left and returns 0.
  EXPECT_EQ(Tweens::Kill(*object, true), 2);
  EXPECT_EQ(b.value, 8);
  EXPECT_EQ(b.completions, 2);
  EXPECT_EQ(Tweens::Kill(*object), 0);
  EXPECT_TRUE(untied->IsActive());
}

TEST(EngineTweenTest, AFailingSetterOrCallbackKillsOnlyItsTween) {
  TweenBench b;
  LogCapture log;
  float before = 0;
  float after = 0;
  int failingWrites = 0;
  const TweenHandle first =
      Tweens::To([&] { return before; }, [&](float v) { before = v; }, 8, 8 * kTweenFrame);
  const TweenHandle failing = Tweens::To([] { return 0.0f; },
                                         [&](float) {
                                           // The first write succeeds, so the failure comes in the
                                           // middle of a run. Of the three frames stepped, the
                                           // third must not call the setter again, which leaves
                                           // the count at 2.
                                           if (++failingWrites == 2)
                                             throw std::runtime_error("setter broke");
                                         },
                                         8, 8 * kTweenFrame);
  const TweenHandle last =
      Tweens::To([&] { return after; }, [&](float v) { after = v; }, 8, 8 * kTweenFrame);
  for (const TweenHandle& t : {first, failing, last}) t->SetEase(Ease::Linear);
  bool failingDone = false;
  failing->OnComplete([&] { failingDone = true; });
  b.Steps(3);
  EXPECT_EQ(failingWrites, 2);
  EXPECT_FALSE(failing->IsActive());
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 3);
  // The failure is logged once, as an exception with the tag "Tween", and does not leave Step.
  // `last` comes after the failing tween in the frame and still reaches 3.
  EXPECT_EQ(log.Entries(), (std::vector<LogEntry>{{LogType::Exception, "setter broke", "Tween"}}));

  log.Clear();
  int laterCalls = 0;
  last->OnComplete([] { throw CommonLang::InvalidOperationException("callback broke"); });
  first->OnComplete([&] { ++laterCalls; });
  // Both tweens need 5 more frames; the sixth shows that neither callback is repeated. The end
  // value is written before OnComplete runs, so `after` is 8 although the callback throws.
  b.Steps(6);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Exception: InvalidOperationException: callback broke"}));
  EXPECT_FALSE(last->IsActive());
  EXPECT_EQ(after, 8);
  EXPECT_EQ(laterCalls, 1);
  EXPECT_FALSE(failingDone);
}

TEST(EngineTweenTest, SnappingRoundsEveryComponentBeforeItIsSet) {
  struct SnapCase {
    int frames;
    float value;
    Vector2 pair;
  };
  // Linear over 4 frames: 0 → 10 and (0, 0) → (-10, 3).
  const std::vector<SnapCase> cases = {
      {1, 3, {-3, 1}},  // 2.5 and -2.5 round away from zero; 0.75 → 1
      {2, 5, {-5, 2}},  // 1.5 → 2
      {3, 8, {-8, 2}},  // 7.5 → 8; 2.25 → 2
      {4, 10, {-10, 3}},
  };
  // Values are worked out from the start, not from what was last set: frame 2 expects 10 × 2/4 =
  // 5, while adding 2.5 to the rounded 3 would give 5.5 and round to 6.
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.frames);
    TweenBench b;
    Vector2 pair;
    // The handle is dropped at once, so the tween has to keep running without anyone holding it.
    Tweens::To([&] { return b.value; }, [&](float v) { b.value = v; }, 10, 4 * kTweenFrame)
        ->SetEase(Ease::Linear)
        .SetSnapping(true);
    const TweenHandle t = Tweens::To([&] { return pair; }, [&](Vector2 v) { pair = v; },
                                     Vector2{-10, 3}, 4 * kTweenFrame);
    t->SetEase(Ease::Linear).SetSnapping(true);
    EXPECT_TRUE(t->IsSnapping());
    b.Steps(c.frames);
    EXPECT_EQ(b.value, c.value);
    EXPECT_EQ(pair, c.pair);
  }
}

TEST(EngineTweenTest, EasesStartAtZeroEndAtOneAndBendAsNamed) {
  // Expected eased values at 0.5 and 0.75 of the time. The back eases leave the range 0 to 1:
  // InBack first dips below 0 and OutBack rises above 1 before settling.
  struct EaseCase {
    Ease ease;
    float half;
    float threeQuarters;
  };
  const float sineHalf = 0.5f;
  const std::vector<EaseCase> cases = {
      {Ease::Linear, 0.5f, 0.75f},
      {Ease::InQuad, 0.25f, 0.5625f},
      {Ease::OutQuad, 0.75f, 0.9375f},
      {Ease::InOutQuad, 0.5f, 0.875f},
      {Ease::InCubic, 0.125f, 0.421875f},
      {Ease::OutCubic, 0.875f, 0.984375f},
      {Ease::InOutCubic, 0.5f, 0.9375f},
      {Ease::InSine, 1 - std::cos(0.25f * 3.14159265f), 1 - std::cos(0.375f * 3.14159265f)},
      {Ease::OutSine, std::sin(0.25f * 3.14159265f), std::sin(0.375f * 3.14159265f)},
      {Ease::InOutSine, sineHalf, (1 - std::cos(0.75f * 3.14159265f)) / 2},
      {Ease::InBack, -0.0876975f, 0.1825903f},
      {Ease::OutBack, 1.0876975f, 1.0641366f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The two ends are compared exactly, for the sine and back eases too; only the inner points
    // get a tolerance.
    EXPECT_EQ(EaseAt(c.ease, 0), 0);
    EXPECT_EQ(EaseAt(c.ease, 1), 1);
    EXPECT_NEAR(EaseAt(c.ease, 0.5f), c.half, 1e-5);
    EXPECT_NEAR(EaseAt(c.ease, 0.75f), c.threeQuarters, 1e-5);
  }
  EXPECT_THROW(EaseAt(static_cast<Ease>(99), 0.5f), CommonLang::ArgumentException);

  // Quadratic ease-out is the default.
  TweenBench b;
  float v = 0;
  const TweenHandle t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 8, 8 * kTweenFrame);
  EXPECT_EQ(t->GetEase(), Ease::OutQuad);
  // Half the time gives 1 - 0.5² = 0.75 with the default ease, and 0.75 × 8 = 6.
  b.Steps(4);
  EXPECT_EQ(v, 6);
  // Bad values are refused when they are set, not at the next tick. A negative duration is refused
  // as well, whereas zero is allowed.
  EXPECT_THROW(t->SetEase(static_cast<Ease>(-1)), CommonLang::ArgumentException);
  EXPECT_THROW(t->SetLoops(2, static_cast<LoopType>(3)), CommonLang::ArgumentException);
  EXPECT_THROW(Tweens::To([] { return 0.0f; }, [](float) {}, 1, -1), CommonLang::ArgumentException);
}

// Makes a tween in its Update, while the frame runs.
class TweenMaker : public Behaviour {
 public:
  void Update() override {
    if (mMade == nullptr) return;
    *mMade =
        Tweens::To([this] { return mValue; }, [this](float v) { mValue = v; }, 8, 8 * kTweenFrame);
    (*mMade)->SetEase(Ease::Linear);
    mMade = nullptr;
  }

  // Borrowed from the test, which receives the new tween through it. Null means there is nothing
  // to make; Update clears it so that later frames do not make another tween.
  TweenHandle* mMade = nullptr;
  float mValue = 0;
};

TEST(EngineTweenTest, TweensMoveFromTheNextFrameInCreationOrder) {
  TweenBench b;
  b.engine.Registry().Register<TweenMaker, Behaviour>("TweenMaker", "Tests.Engine.TweenMaker");
  std::vector<std::string> order;
  // Each tween writes its name once per frame in which it moves. One second is 32 frames, so none
  // of them completes during the few steps taken here.
  const auto noting = [&](const char* name) {
    return Tweens::To([] { return 0.0f; }, [&order, name](float) { order.push_back(name); }, 1, 1);
  };
  const TweenHandle a = noting("a");
  const TweenHandle self = noting("self");
  const TweenHandle c = noting("c");
  const TweenHandle d = noting("d");
  // Also serves as the once-only flag: a's update callback runs in both frames and must make the
  // extra tween only in the first.
  std::optional<TweenHandle> late;
  // In a's update: c is killed (it never moves again), a new tween is made
  // (it waits for the next frame); self kills itself after its first write.
  a->OnUpdate([&] {
    if (late) return;
    c->Kill();
    late = noting("late");
  });
  self->OnUpdate([&] { self->Kill(); });
  const Handle<SceneObject> host = b.engine.CreateObject("host");
  TweenHandle fromUpdate;
  host->AddComponent<TweenMaker>()->mMade = &fromUpdate;
  b.Steps(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "self", "d"}));
  ASSERT_NE(fromUpdate, nullptr);
  EXPECT_EQ(host->GetComponent<TweenMaker>()->mValue, 0);  // made in this frame's Update
  order.clear();
  b.Steps(1);
  // The late tween was made last, so it moves after d; c and self stay out because they were
  // killed in the first frame.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "d", "late"}));
  EXPECT_EQ(host->GetComponent<TweenMaker>()->mValue, 1);

  // The scaled clock stops with the time scale; the unscaled one does not.
  float scaled = 0;
  float unscaled = 0;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 8, 8 * kTweenFrame)
      ->SetEase(Ease::Linear);
  Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 8, 8 * kTweenFrame)
      ->SetEase(Ease::Linear)
      .SetUnscaledTime(true);
  b.engine.SetTimeScale(0);
  // Step still gets full frames while the scale is 0, so the unscaled tween moves 2 units and the
  // scaled one none.
  b.Steps(2);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 2);
}

TEST(EngineTweenTest, TweensEndWithTheirRuntime) {
  // Declared outside the block so that the handle outlives the runtime and can be asked about its
  // state afterwards.
  TweenHandle kept;
  int completions = 0;
  {
    Runtime engine;
    kept = Tweens::To([] { return 0.0f; }, [](float) {}, 1, 1);
    kept->OnComplete([&] { ++completions; });
    kept->OnUpdate([kept] {});  // holds itself: the runtime's end must break the cycle
  }
  EXPECT_FALSE(kept->IsActive());
  kept->Kill(true);
  EXPECT_EQ(completions, 0);
  // No runtime is alive at this point, so there is nothing to run a new tween and To throws.
  EXPECT_THROW(Tweens::To([] { return 0.0f; }, [](float) {}, 1, 1),
               CommonLang::InvalidOperationException);
}

TEST(EngineTweenTest, ScriptsControlATweenTheyAreGiven) {
  TweenBench b;
  const LogCapture log;
  Lua::LuaTypeRegistry registry;
  Lua::RegisterEngineTweenLuaTypes(registry);
  Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(state.State());
  const TweenHandle t = b.Linear8();
  // The script gets the same tween that `t` holds, so what it changes can be read back through
  // `t`.
  state.SetField(state.Globals(), "tw", [&](lua_State* L) { Lua::Push(L, t); });
  state.DoString(
      "done = 0\n"
      "tw:SetLoops(2, Tween.LoopType.Yoyo):SetEase(Tween.Ease.Linear):OnComplete(function() done = "
      "done + 1 end)",
      "tween");
  EXPECT_EQ(t->Loops(), 2);
  EXPECT_EQ(t->GetLoopType(), LoopType::Yoyo);
  // The bad loop type surfaces as a Lua error and leaves the earlier setting untouched.
  EXPECT_THROW(state.DoString("tw:SetLoops(2, 7)", "tween"), Lua::LuaError);
  EXPECT_EQ(t->GetLoopType(), LoopType::Yoyo);
  b.Steps(10);
  EXPECT_EQ(state.ToText(state.DoString("return tw:IsPlaying()", "tween").at(0)), "true");
  EXPECT_EQ(b.value, 6);
  // At frame 10 the value is 6 on the way back; completing the yoyo pair jumps to its end, which
  // is the start value 0.
  state.DoString("tw:Kill(true)", "tween");
  EXPECT_EQ(b.value, 0);
  EXPECT_EQ(state.ToText(state.DoString("return done, tw:IsActive()", "tween").at(0)), "1");
  EXPECT_FALSE(t->IsActive());

  const TweenHandle failing = b.Linear8();
  state.SetField(state.Globals(), "tw", [&](lua_State* L) { Lua::Push(L, failing); });
  // Level 0 keeps Lua from putting a source position before the message.
  state.DoString(
      "tw:SetEase(Tween.Ease.OutQuad):OnComplete(function() error('from the script', 0) end)",
      "tween");
  EXPECT_EQ(failing->GetEase(), Ease::OutQuad);
  b.Steps(8);
  EXPECT_FALSE(failing->IsActive());
  // The earlier bad SetLoops call was thrown to its caller and not logged, so the failing callback
  // is the only entry. It is logged as Error, unlike the C++ exceptions, which are logged as
  // Exception.
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Error);
  EXPECT_NE(log.Entries()[0].text.find("from the script"), std::string::npos);
}

}  // namespace
}  // namespace Platform::Engine
