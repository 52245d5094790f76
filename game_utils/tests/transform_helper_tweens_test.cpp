// TransformHelper's tweens: where each lands after its time, loop counts
// and types of the back-and-forth ones, completion on kill, and what a
// missing or destroyed target gives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/runtime.h"
#include "platform/engine/tween.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::LoopType;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::TweenHandle;
using Platform::Engine::Vector3;

// A power of two, so adding up frames is exact in float: 8 frames are 0.25 s to the last bit. The
// frame counts below rely on that; a step such as 1/30 could end a tween one frame off.
constexpr float kTweenHelperFrame = 1.0f / 32;

class TransformHelperTweensTest : public ::testing::Test {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kTweenHelperFrame);
  }
  // Makes a new object on every call, so tweens from earlier rows cannot touch it. The three
  // coordinates differ, which lets a single-axis move show that it left the other two alone. The
  // engine owns the object; the reference is dead once that object is destroyed.
  Transform& Fresh() {
    Transform& t = engine.CreateObject("Moving")->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    return t;
  }

  Platform::Engine::Runtime engine;
};

// Every row lasts 0.25 s, or 8 frames, and is looked at halfway and at the end.
TEST_F(TransformHelperTweensTest, EachTweenEndsOnItsValue) {
  using TH = TransformHelper;
  struct Case {
    const char* name;
    std::function<TweenHandle(Transform&)> start;
    // Chooses the property a row is about, so position and scale tweens share the same checks.
    std::function<Vector3(const Transform&)> read;
    Vector3 expected;
  };
  const auto local = [](const Transform& t) { return t.GetLocalPosition(); };
  const auto scale = [](const Transform& t) { return t.GetLocalScale(); };
  const std::vector<Case> cases = {
      {"TransformDoScale",
       [](Transform& t) {
         return TH::TransformDoScale(t, {2, 3, 4}, 0.25f);
       },
       scale,
       {2, 3, 4}},
      {"TransformDoScaleZ",
       [](Transform& t) { return TH::TransformDoScaleZ(t, 5, 0.25f); },
       scale,
       {1, 1, 5}},
      {"TransformDOLocalMoveZ",
       [](Transform& t) { return TH::TransformDOLocalMoveZ(t, 7.5f, 0.25f); },
       local,
       {1, 2, 7.5f}},
      {"DoTransformLocalMove",
       [](Transform& t) { return TH::DoTransformLocalMove(t, 4, 5, 6, 0.25f); },
       local,
       {4, 5, 6}},
      {"DoTransformLocalMoveX",
       [](Transform& t) { return TH::DoTransformLocalMoveX(t, -4, 0.25f); },
       local,
       {-4, 2, 3}},
      {"DoTransformLocalMoveY",
       [](Transform& t) { return TH::DoTransformLocalMoveY(t, -5, 0.25f); },
       local,
       {1, -5, 3}},
  };
  for (const Case& c : cases) {
    Transform& t = Fresh();
    const TweenHandle tween = c.start(t);
    // Stops the test on null, because the next lines dereference the tween.
    ASSERT_NE(tween, nullptr) << c.name;
    // The target is the transform itself, not its scene object.
    EXPECT_EQ(tween->Target().InstanceId(), t.GetInstanceID()) << c.name;
    Frames(4);
    // Guards against a tween that jumps to its end at once, which the final check alone would not
    // notice.
    EXPECT_NE(c.read(t), c.expected) << c.name;  // under way
    Frames(4);
    // The end value is compared without a tolerance: the last step has to land on the target and
    // not merely near it.
    EXPECT_EQ(c.read(t), c.expected) << c.name;
    EXPECT_FALSE(tween->IsActive()) << c.name;
  }
}

TEST_F(TransformHelperTweensTest, LocalMoveFromStartsAtTheFromPointAndFadeReachesItsAlpha) {
  Transform& t = Fresh();
  // The move passes from (10, 0, 0), not from the object's own (1, 2, 3). The start is written
  // inside the call, before any frame has run.
  TransformHelper::TransformDoLocalMove(t, {10, 0, 0}, {20, 0, 0}, 0.25f);
  EXPECT_EQ(t.GetLocalPosition(), (Vector3{10, 0, 0}));  // at once
  const auto group = t.GetSceneObject().AddComponent<Platform::Engine::CanvasGroup>();
  // The fade runs beside the move on the same object, so both must finish within the same 8
  // frames.
  TransformHelper::CanvasGroupDoFade(*group, 0.25f, 0.25f);
  Frames(8);
  EXPECT_EQ(t.GetLocalPosition(), (Vector3{20, 0, 0}));
  EXPECT_EQ(group->GetAlpha(), 0.25f);
}

TEST_F(TransformHelperTweensTest, YoyoTweensLoopThereAndBack) {
  struct Case {
    const char* name;
    std::function<TweenHandle(const TransformHelper::TransformHandle&)> start;
    // The loop count seen on the tween, where there and back are two loops. Three rounds give 6,
    // both 0 and 1 give 2, and -1 stays -1 for endless instead of being doubled.
    int32_t loops;
  };
  using TH = TransformHelper;
  const std::vector<Case> cases = {
      {"scale 0", [](const auto& t) { return TH::TransformDoYoyoScale(t, 2, 2, 2, 0.25f, 0); }, 2},
      {"scale 1", [](const auto& t) { return TH::TransformDoYoyoScale(t, 2, 2, 2, 0.25f, 1); }, 2},
      {"scale 3", [](const auto& t) { return TH::TransformDoYoyoScale(t, 2, 2, 2, 0.25f, 3); }, 6},
      {"scale -1", [](const auto& t) { return TH::TransformDoYoyoScale(t, 2, 2, 2, 0.25f, -1); },
       -1},
      {"move", [](const auto& t) { return TH::TransformDoYoyoMove(t, 2, 2, 2, 0.25f); }, 2},
      {"local",
       [](const auto& t) { return TH::TransformDoYoyoLocalMove(t, 2, 2, 2, 0.25f, false); }, 2},
      {"local loop",
       [](const auto& t) { return TH::TransformDoYoyoLocalMove(t, 2, 2, 2, 0.25f, true); }, -1},
  };
  // The tweens started here are only inspected, never stepped or stopped. They are still active
  // further down, but each has its own object.
  for (const Case& c : cases) {
    const TweenHandle tween = c.start(Platform::Engine::HandleOf(&Fresh()));
    ASSERT_NE(tween, nullptr) << c.name;
    EXPECT_EQ(tween->Loops(), c.loops) << c.name;
    EXPECT_EQ(tween->GetLoopType(), LoopType::Yoyo) << c.name;
    // The ease is checked only for rows whose name begins with "scale", so a renamed or new scale
    // row must keep that prefix to be covered.
    if (std::string(c.name).starts_with("scale")) {
      EXPECT_EQ(tween->GetEase(), Platform::Engine::Ease::OutQuad) << c.name;
    }
  }

  // Once there and back: the scale is where it started.
  Transform& t = Fresh();
  // One round of 0.25 s each way is 16 frames: after 8 the scale stands at 2, after 16 at 1 again.
  TransformHelper::TransformDoYoyoScale(Platform::Engine::HandleOf(&t), 2, 2, 2, 0.25f, 1);
  Frames(8);
  EXPECT_EQ(t.GetLocalScale(), (Vector3{2, 2, 2}));
  Frames(8);
  EXPECT_EQ(t.GetLocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(TransformHelperTweensTest, YoyoScaleWithCallbackCallsItAtTheEnd) {
  Transform& t = Fresh();
  int finished = 0;
  TransformHelper::TransformDoYoyoScale(Platform::Engine::HandleOf(&t), 3, 3, 3, 0.25f,
                                        [&finished] { ++finished; });
  // The count belongs to the whole engine and not to this object, so the check also needs that no
  // other tween is active when the test begins.
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 1);
  // There and back take 16 frames. After 15 the callback must still be waiting, so it cannot be
  // tied to the turning point at frame 8.
  Frames(15);
  EXPECT_EQ(finished, 0);
  Frames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(t.GetLocalScale(), (Vector3{1, 1, 1}));
  // An empty callback is allowed; the tween still runs its 16 frames and then leaves the active
  // list.
  TransformHelper::TransformDoYoyoScale(Platform::Engine::HandleOf(&t), 3, 3, 3, 0.25f, nullptr);
  Frames(16);  // no callback: nothing to run
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 0);
}

TEST_F(TransformHelperTweensTest, MissingTransformsGiveNoTween) {
  Transform& t = Fresh();
  // Taken before the object is destroyed, so the loop below sees one handle whose target is gone
  // and one that was never set.
  const TransformHelper::TransformHandle gone = Platform::Engine::HandleOf(&t);
  engine.DestroyImmediate(&t.GetSceneObject());
  int finished = 0;
  for (const TransformHelper::TransformHandle& h : {gone, TransformHelper::TransformHandle{}}) {
    EXPECT_EQ(TransformHelper::TransformDoYoyoMove(h, 1, 1, 1, 1), nullptr);
    EXPECT_EQ(TransformHelper::TransformDoYoyoLocalMove(h, 1, 1, 1, 1, true), nullptr);
    EXPECT_EQ(TransformHelper::TransformDoYoyoScale(h, 1, 1, 1, 1, 2), nullptr);
    // This overload hands back no tween to inspect. That nothing started shows only in the active
    // count and in the callback staying silent.
    TransformHelper::TransformDoYoyoScale(h, 1, 1, 1, 1, [&finished] { ++finished; });
  }
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 0);
  EXPECT_EQ(finished, 0);
}

TEST_F(TransformHelperTweensTest, KillCompletesAndLoopsAreSet) {
  Transform& t = Fresh();
  int completed = 0;
  // One second is 32 frames, so the tween is still far from its end when it is killed after two.
  const TweenHandle tween = TransformHelper::DoTransformLocalMove(t, 9, 9, 9, 1);
  tween->OnComplete([&completed] { ++completed; });
  // The last argument is the loop type as a number: 2 reads back as Incremental.
  TransformHelper::SetTweenerLoop(tween, 4, 2);
  EXPECT_EQ(tween->Loops(), 4);
  EXPECT_EQ(tween->GetLoopType(), LoopType::Incremental);
  // Back to a single loop before the kill, so that completing lands on the plain target (9, 9, 9)
  // and not on a value built up over four incremental loops.
  TransformHelper::SetTweenerLoop(tween, 1, 0);
  // A number with no loop type behind it is refused. The tween remains usable afterwards, as the
  // lines below go on with it.
  EXPECT_THROW(TransformHelper::SetTweenerLoop(tween, 1, 7), CommonLang::ArgumentException);
  Frames(2);
  EXPECT_TRUE(TransformHelper::TweenerIsPlaying(tween));
  // Killing here means finishing early: the target jumps to its end value and the completion
  // callback runs inside this call, with no frame in between.
  TransformHelper::KillTweener(tween);
  EXPECT_EQ(t.GetLocalPosition(), (Vector3{9, 9, 9}));
  EXPECT_EQ(completed, 1);
  // The handle may still be asked after the kill and answers false; only a null tween is an error.
  EXPECT_FALSE(TransformHelper::TweenerIsPlaying(tween));
  EXPECT_THROW(TransformHelper::KillTweener(nullptr), CommonLang::ArgumentNullException);
  EXPECT_THROW(TransformHelper::TweenerIsPlaying(nullptr), CommonLang::ArgumentNullException);
}

TEST_F(TransformHelperTweensTest, TweensDieWithTheirObject) {
  Transform& t = Fresh();
  int completed = 0;
  const TweenHandle tween = TransformHelper::TransformDoScale(t, {5, 5, 5}, 1);
  tween->OnComplete([&completed] { ++completed; });
  Frames(2);
  engine.DestroyImmediate(&t.GetSceneObject());
  // 2 + 40 frames pass the tween's 32, so a tween that had survived its object would have
  // completed by now. Unlike with KillTweener, the callback must not run.
  Frames(40);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 0);
}

}  // namespace
