// Tween controls stepped frame by frame (1/32 s): delays and restarts,
// auto-kill, per-pass and start callbacks, dead handles, the ease numbers,
// shortest-way rotations and seeded shakes, and the script side of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/math/random.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/tween.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/engine_tween_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Engine {
namespace {

// Steps a runtime by fixed frames and compares each tween's value, state and recorded callbacks
// with what that many frames should give. Most tests make a fresh bench, whose runtime plays the
// tweens made after it, and a linear tween that gains 1 per frame. A frame of 1/32 s is exact in
// binary, so the sums of frames are exact too and many values can be compared with plain equality.
// The last test sets up and restarts such a tween from a Lua script.
constexpr float kControlFrame = 1.0f / 32;

// A float 0 → 8 over 8 frames, linear, noting every callback by name.
struct TweenControlBench {
  // The tween's callbacks hold this bench's address, so the bench must not be copied or moved
  // while the tween lives.
  TweenHandle Linear8() {
    TweenHandle t =
        Tweens::To([this] { return value; }, [this](float v) { value = v; }, 8, 8 * kControlFrame);
    t->SetEase(Ease::Linear)
        .OnStart([this] { calls.push_back("start"); })
        .OnStepComplete([this] { calls.push_back("pass"); })
        .OnComplete([this] { calls.push_back("done"); });
    return t;
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kControlFrame);
  }
  // Callbacks are counted by name, so a test can check one kind without fixing the order of the
  // others.
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }

  Runtime engine;
  float value = 0;
  std::vector<std::string> calls;
};

TEST(EngineTweenControlTest, PassesCallBackEachAndTheLastCompletes) {
  struct PassCase {
    const char* name;
    int32_t loops;
    LoopType type;
    float duration;  // in frames
    int frames;
    std::vector<std::string> calls;
    float value;
  };
  using V = std::vector<std::string>;
  // Sixteen frames end two Restart passes and stand at the start of the third, hence 0. Passes of
  // half a frame end twice in the first tick, and the third ends in the second tick. After an odd
  // number of Yoyo passes the value is at the far end, 8.
  const std::vector<PassCase> cases = {
      {"one pass", 1, LoopType::Restart, 8, 9, V{"start", "pass", "done"}, 8},
      {"three passes", 3, LoopType::Restart, 8, 24, V{"start", "pass", "pass", "pass", "done"}, 8},
      {"three passes, two run out", 3, LoopType::Restart, 8, 16, V{"start", "pass", "pass"}, 0},
      {"three passes of no length, all at the first tick", 3, LoopType::Restart, 0, 1,
       V{"start", "pass", "pass", "pass", "done"}, 8},
      {"two passes in one long tick", 3, LoopType::Yoyo, 0.5f, 2,
       V{"start", "pass", "pass", "pass", "done"}, 8},
      {"endless yoyo passes but never completes", -1, LoopType::Yoyo, 8, 40,
       V{"start", "pass", "pass", "pass", "pass", "pass"}, 8},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    TweenControlBench b;
    TweenHandle t = Tweens::To([&] { return b.value; }, [&](float v) { b.value = v; }, 8,
                               c.duration * kControlFrame);
    t->SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStart([&] { b.calls.push_back("start"); })
        .OnStepComplete([&] { b.calls.push_back("pass"); })
        .OnComplete([&] { b.calls.push_back("done"); });
    b.Steps(c.frames);
    EXPECT_EQ(b.calls, c.calls);
    EXPECT_EQ(b.value, c.value);
    // Eight more frames let the case that stopped after two passes finish its third. The finished
    // ones must not complete again.
    b.Steps(8);
    EXPECT_EQ(b.Count("done"), c.loops < 0 ? 0 : 1);
  }

  // Killed in the last pass's callback: no completion; completing there
  // completes once.
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    TweenControlBench b;
    const TweenHandle t = b.Linear8();
    // The tween is ended from inside its own callback, just when it would complete by itself.
    // Kill(true) must not add to that completion, and Kill(false) must prevent it.
    t->SetLoops(2).OnStepComplete([&] {
      b.calls.push_back("pass");
      if (b.Count("pass") == 2) t->Kill(complete);
    });
    b.Steps(20);
    EXPECT_EQ(b.Count("pass"), 2);
    EXPECT_EQ(b.Count("done"), complete ? 1 : 0);
    EXPECT_FALSE(t->IsActive());
  }
}

TEST(EngineTweenControlTest, ADelayHoldsTheStartAndARestartReplaysIt) {
  {
    TweenControlBench b;
    const TweenHandle t = b.Linear8();
    t->SetDelay(4 * kControlFrame);
    EXPECT_EQ(t->Delay(), 4 * kControlFrame);
    b.Steps(3);
    EXPECT_FALSE(t->IsStarted());
    EXPECT_TRUE(b.calls.empty());
    b.Steps(1);  // the delay runs out: the start value, no time played yet
    EXPECT_TRUE(t->IsStarted());
    EXPECT_EQ(b.calls, (std::vector<std::string>{"start"}));
    b.Steps(2);
    // Six frames have gone by, but four were delay: both the value and the elapsed time count the
    // two that played.
    EXPECT_EQ(b.value, 2);
    EXPECT_EQ(t->Elapsed(), 2 * kControlFrame);

    // From the start value at once, then the whole delay again.
    t->Restart();
    EXPECT_EQ(b.value, 0);
    EXPECT_FALSE(t->IsStarted());
    // Four frames of delay and one of play, so the value is 1, and the start callback has run a
    // second time.
    b.Steps(5);
    EXPECT_EQ(b.value, 1);
    EXPECT_EQ(b.Count("start"), 2);
    b.Steps(7);
    EXPECT_EQ(b.value, 8);
    EXPECT_EQ(b.Count("done"), 1);
  }
  {
    // Delay time left over carries into the first pass; a bad delay is none.
    TweenControlBench b;
    const TweenHandle carried = b.Linear8();
    // Two frames against a delay of 1.5 leave half a frame to play, worth 0.5 at 1 per frame.
    carried->SetDelay(1.5f * kControlFrame);
    b.Steps(2);
    EXPECT_EQ(b.value, 0.5f);
    const TweenHandle none = b.Linear8();
    none->SetDelay(std::nanf("")).SetDelay(-1);
    EXPECT_EQ(none->Delay(), 0);
  }
  {
    // A restart of a paused tween plays it.
    TweenControlBench b;
    const TweenHandle paused = b.Linear8();
    b.Steps(3);
    paused->Pause();
    paused->Restart();
    // Two frames after the restart the value is 2. Had the restart kept the pause, it would have
    // stayed at 0.
    b.Steps(2);
    EXPECT_EQ(b.value, 2);
    EXPECT_TRUE(paused->IsPlaying());
  }
}

TEST(EngineTweenControlTest, WithoutAutoKillACompletedTweenWaitsForARestart) {
  struct AutoKillCase {
    const char* name;
    bool autoKill;
    bool killAfter;
    bool replays;
  };
  const std::vector<AutoKillCase> cases = {
      {"auto-kill on: dead once complete", true, false, false},
      {"auto-kill off: replays", false, false, true},
      {"auto-kill off, killed: dead", false, true, false},
  };
  for (const AutoKillCase& c : cases) {
    SCOPED_TRACE(c.name);
    TweenControlBench b;
    const TweenHandle t = b.Linear8();
    t->SetAutoKill(c.autoKill);
    EXPECT_EQ(t->IsAutoKill(), c.autoKill);
    b.Steps(8);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_EQ(t->IsActive(), !c.autoKill);
    // A completed tween that is not auto-killed still counts as active, since it waits for a
    // restart or a kill.
    EXPECT_EQ(Tweens::ActiveCount(), c.autoKill ? 0 : 1);
    b.Steps(3);
    EXPECT_EQ(b.value, 8);
    // Kill(true) asks for completion, but this tween has completed already, so its callback must
    // not run again.
    if (c.killAfter) t->Kill(true);
    t->Complete();  // nothing: complete already
    EXPECT_EQ(b.Count("done"), 1);
    t->Restart();
    b.Steps(4);
    // Only the tween that is still alive starts over and stands at 4 after four frames. The dead
    // ones keep their final 8.
    EXPECT_EQ(b.value, c.replays ? 4 : 8);
    b.Steps(4);
    EXPECT_EQ(b.Count("done"), c.replays ? 2 : 1);
    EXPECT_EQ(b.Count("start"), c.replays ? 2 : 1);
  }

  // A tween restarting itself from its completion callback loops forever.
  TweenControlBench b;
  const TweenHandle t = b.Linear8();
  // This takes the place of the bench's own completion callback, so each round adds one "done".
  // Auto-kill is off so that the tween can be played again.
  t->SetAutoKill(false).OnComplete([&] {
    b.calls.push_back("done");
    t->Restart();
  });
  // Three rounds fit exactly into 24 frames, so restarting from the callback costs no extra frame.
  b.Steps(8 * 3);
  EXPECT_EQ(b.Count("done"), 3);
  EXPECT_TRUE(t->IsPlaying());
}

TEST(EngineTweenControlTest, ADeadHandleIgnoresEveryControl) {
  struct DeadCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*end)(TweenControlBench&, Tween&);
  };
  const std::vector<DeadCase> cases = {
      {"killed", [](TweenControlBench&, Tween& t) { t.Kill(); }},
      {"completed", [](TweenControlBench& b, Tween&) { b.Steps(8); }},
      {"killed with its target",
       [](TweenControlBench& b, Tween& t) {
         const Handle<SceneObject> object = b.engine.CreateObject("target");
         // The tween is tied to an object, and destroying that object ends it without a call to
         // Kill.
         t.SetTarget(object);
         b.engine.DestroyImmediate(object.Get());
       }},
  };
  for (const DeadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TweenControlBench b;
    const TweenHandle t = b.Linear8();
    b.Steps(2);
    c.end(b, *t);
    // Value and calls are recorded once the tween is dead, so whatever ending it did is allowed
    // and any later change is a failure.
    const float value = b.value;
    const std::vector<std::string> calls = b.calls;
    // Setters on a dead tween must be harmless as well. If one of the controls below revived or
    // completed it, "late" would show up in the calls.
    t->SetAutoKill(false).OnComplete([&] { b.calls.push_back("late"); });
    t->Restart();
    t->Play();
    t->Complete();
    t->Kill(true);
    b.Steps(10);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_EQ(b.value, value);
    EXPECT_EQ(b.calls, calls);
  }
}

TEST(EngineTweenControlTest, EaseNumbersNameTheirKinds) {
  struct EaseNumberCase {
    int32_t number;
    Ease ease;
    // The value at half time tells the curves apart: OutCubic gives 1 - 0.5^3 = 0.875 and InQuint
    // 0.5^5 = 0.03125. OutBack goes past 1 before it settles.
    float half;
  };
  const std::vector<EaseNumberCase> cases = {
      {0, Ease::OutQuad, 0.75f},  // unset: the default
      {1, Ease::Linear, 0.5f},          {4, Ease::InOutSine, 0.5f},
      {7, Ease::InOutQuad, 0.5f},       {9, Ease::OutCubic, 0.875f},
      {12, Ease::OutQuart, 0.9375f},    {14, Ease::InQuint, 0.03125f},
      {17, Ease::InExpo, 0.03125f},     {21, Ease::OutCirc, 0.8660254f},
      {27, Ease::OutBack, 1.0876975f},  {28, Ease::InOutBack, 0.5f},
      {30, Ease::OutBounce, 0.765625f}, {31, Ease::InOutBounce, 0.5f},
      {32, Ease::OutQuad, 0.75f},  // unknown: the default
      {-1, Ease::OutQuad, 0.75f},
  };
  for (const EaseNumberCase& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(EaseFromInt(c.number), c.ease);
    EXPECT_NEAR(EaseAt(c.ease, 0.5f), c.half, 1e-5);
  }
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  for (int32_t n = 1; n <= 31; ++n) {
    SCOPED_TRACE(n);
    const Ease ease = EaseFromInt(n);
    // Each number from 1 to 31 must map to the enumerator with that same value. Zero and numbers
    // outside the range fall back to the default instead.
    EXPECT_EQ(static_cast<int32_t>(ease), n);
    // The ends must be exact, or a tween would miss its start or end value. Not every formula
    // gives that by itself: 2^(10 * (t - 1)) is about 0.001 at t = 0.
    EXPECT_EQ(EaseAt(ease, 0), 0);
    EXPECT_EQ(EaseAt(ease, 1), 1);
  }
}

TEST(EngineTweenControlTest, RotationsTakeTheShortestWay) {
  struct TurnCase {
    float from;
    float to;
    float halfway;
    float end;
  };
  // The turn is brought into the range above -180 up to 180 and added to the start. From 350 to 10
  // is +20 and ends at 370, not 10; 90 to -450 is -540, which becomes +180 and ends at 270. A half
  // turn goes the positive way whichever sign was asked for, and 720 is no turn.
  const std::vector<TurnCase> cases = {
      {350, 10, 360, 370}, {10, 350, 0, -10}, {0, 180, 90, 180},
      {0, -180, 90, 180},  {0, 720, 0, 0},    {90, -450, 180, 270},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    TweenControlBench b;
    Vector3 angles{c.from, 0, c.from};
    Tweens::RotateTo([&] { return angles; }, [&](Vector3 v) { angles = v; }, {c.to, 0, c.to},
                     8 * kControlFrame)
        ->SetEase(Ease::Linear);
    angles = {1000, 1000, 1000};  // the start was read when the tween was made
    b.Steps(4);
    EXPECT_EQ(angles, (Vector3{c.halfway, 0, c.halfway}));
    b.Steps(4);
    EXPECT_EQ(angles, (Vector3{c.end, 0, c.end}));
  }
}

TEST(EngineTweenControlTest, ShakesAreSeededBoundedAndEndWhereTheyStarted) {
  // Every value a shake sets over its 0.5 s (a value a frame).
  const auto shake = [](std::optional<int32_t> seed, CommonLang::Random* random, Vector3 strength,
                        bool fadeOut) {
    TweenControlBench b;
    // Without a seed, the source of the bench's new runtime is left as it starts.
    if (seed) Tweens::SeedShakes(*seed);
    std::vector<Vector3> seen;
    Vector3 at{10, 20, 30};
    ShakeSettings settings;
    settings.strength = strength;
    settings.fadeOut = fadeOut;
    settings.random = random;
    const TweenHandle t = Tweens::Shake([&] { return at; },
                                        [&](Vector3 v) {
                                          at = v;
                                          // One entry per frame, so entry 7 holds the value of
                                          // frame 8.
                                          seen.push_back(v);
                                        },
                                        0.5f, settings);
    t->SetEase(Ease::Linear);
    // 0.5 s is 16 frames, just enough to complete the shake.
    b.Steps(16);
    EXPECT_TRUE(t->IsComplete());
    return seen;
  };
  const Vector3 uneven{2, 1, 0};
  const std::vector<Vector3> first = shake(std::nullopt, nullptr, uneven, true);
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(first.back(), (Vector3{10, 20, 30}));
  bool moved = false;
  for (const Vector3& v : first) {
    // Strength limits each axis on its own: 2 for x, 1 for y and none for z. The margin allows for
    // float rounding.
    EXPECT_LE(std::fabs(v.x - 10), 2 + 1e-5f);
    EXPECT_LE(std::fabs(v.y - 20), 1 + 1e-5f);
    EXPECT_EQ(v.z, 30);
    moved = moved || v.x != 10;
  }
  // A shake that stood still would pass the bounds above, so some movement is required.
  EXPECT_TRUE(moved);
  // The runtime's source starts at seed 0; a passed source is used instead.
  EXPECT_EQ(shake(0, nullptr, uneven, true), first);
  EXPECT_NE(shake(7, nullptr, uneven, true), first);
  CommonLang::Random source(0);
  // With the same seed, a source passed in gives the same shake as the runtime's own. The shake
  // draws from this very object, which the check of its next number relies on.
  EXPECT_EQ(shake(std::nullopt, &source, uneven, true), first);
  // Five points (vibrato 10 × 0.5 s), two draws each.
  CommonLang::Random counted(0);
  for (int i = 0; i < 10; ++i) counted.Next();
  // Both sources must now be at their eleventh number, which shows that the shake drew exactly
  // ten.
  EXPECT_EQ(source.Next(), counted.Next());

  // Six even segments: frame 8 sits on the third point, which a fade-out
  // has brought to 3/5 of the strength.
  const Vector3 round{2, 2, 0};
  // With equal strength on x and y, the distance from the start does not depend on the random
  // direction, so it can be compared with a fixed number.
  const auto offsetAtFrame8 = [](const std::vector<Vector3>& seen) {
    return std::hypot(seen[7].x - 10, seen[7].y - 20);
  };
  // Three fifths of 2 is 1.2. Without the fade-out the same point keeps the full distance of 2.
  EXPECT_NEAR(offsetAtFrame8(shake(std::nullopt, nullptr, round, true)), 1.2f, 1e-5);
  EXPECT_NEAR(offsetAtFrame8(shake(std::nullopt, nullptr, round, false)), 2, 1e-5);

  TweenControlBench b;
  ShakeSettings bad;
  bad.vibrato = -1;
  Vector3 v;
  // A negative vibrato is refused when the shake is made, before any frame is stepped.
  EXPECT_THROW(Tweens::Shake([&] { return v; }, [&](Vector3 x) { v = x; }, 1, bad),
               CommonLang::ArgumentException);
}

TEST(EngineTweenControlTest, ScriptsDelayRestartAndHearPasses) {
  TweenControlBench b;
  const LogCapture log;
  Lua::LuaTypeRegistry registry;
  Lua::RegisterEngineTweenLuaTypes(registry);
  Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  // Registered before the script runs, because the script looks up Tween.LoopType as soon as it is
  // loaded.
  registry.RegisterAll(state.State());
  const TweenHandle t = b.Linear8();
  // The script gets the same tween that the test holds, so what it sets can be read back through
  // the C++ handle.
  state.SetField(state.Globals(), "tw", [&](lua_State* L) { Lua::Push(L, t); });
  state.DoString(
      "passes, starts, updates = 0, 0, 0\n"
      "tw:SetDelay(0.0625):SetAutoKill(false):SetLoops(2, Tween.LoopType.Restart)\n"
      "  :OnStepComplete(function() passes = passes + 1 end)\n"
      "  :OnStart(function() starts = starts + 1 end)\n"
      "  :OnUpdate(function() updates = updates + 1 end)",
      "tween");
  EXPECT_EQ(t->Delay(), 0.0625f);
  EXPECT_FALSE(t->IsAutoKill());
  // A delay of 0.0625 s is two frames, followed by two passes of eight. The first frame sets
  // nothing, the second sets the start value and the other sixteen play, which makes 17 updates.
  b.Steps(2 + 16);
  EXPECT_EQ(state.ToText(state.DoString("return passes", "tween").at(0)), "2");
  EXPECT_EQ(state.ToText(state.DoString("return starts", "tween").at(0)), "1");
  // The frame the delay runs out sets the start value.
  EXPECT_EQ(state.ToText(state.DoString("return updates", "tween").at(0)), "17");
  EXPECT_EQ(state.ToText(state.DoString("return tw:IsComplete()", "tween").at(0)), "true");
  // This works after completion because the script turned auto-kill off. The value is back at 0 at
  // once, without a step.
  state.DoString("tw:Restart()", "tween");
  EXPECT_EQ(b.value, 0);
  EXPECT_TRUE(t->IsPlaying());
  // The script returns two numbers, but only the first is compared: OutCubic is 9, as in the ease
  // table.
  EXPECT_EQ(
      state.ToText(state.DoString("return Tween.Ease.OutCubic, Tween.Ease.OutBack", "tween").at(0)),
      "9");
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace Platform::Engine
