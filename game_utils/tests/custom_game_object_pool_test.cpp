// The pool of scene objects copied from a model: where copies are made and
// put back, what Clear and Get do with destroyed copies, one loan given back
// once, and handlers that replace the defaults.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/custom_game_object_pool.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Quaternion;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;
using PoolObject = CustomGameObjectPool::GameObject;

// Carries a setting copies take over, and counts its OnDestroy calls.
class PoolBubble : public Platform::Engine::Behaviour {
 public:
  // The model gets 5. A copy whose component was added without CloneInto would read 0, so 5 on a
  // copy proves the setting was carried over.
  int mColour = 0;
  // Shared by all tests in the process, so the fixture sets it to 0 before each one.
  inline static int sDestroys = 0;

 protected:
  // Runs on the source component and writes into the new one. The cast is unchecked and relies on
  // copy being a PoolBubble too.
  void CloneInto(Platform::Engine::Component& copy) const override {
    static_cast<PoolBubble&>(copy).mColour = mColour;
  }
  void OnDestroy() override { ++sDestroys; }
};

// A model "Bubble" under "Menu", placed and coloured; "Elsewhere" is a
// second root to move copies to.
class GameObjectPoolTest : public ::testing::Test {
 protected:
  // A power of two, so the step is exact in a float.
  static constexpr float kFrame = 1.0f / 32;

  GameObjectPoolTest() {
    PoolBubble::sDestroys = 0;
    mRuntime.Registry().Register<PoolBubble, Platform::Engine::Behaviour>("PoolBubble",
                                                                          "Tests.Pool.Bubble");
    mMenu = mRuntime.CreateObject("Menu");
    mElsewhere = mRuntime.CreateObject("Elsewhere");
    mModel = mRuntime.CreateObject("Bubble", &mMenu->GetTransform());
    mModel->AddComponent<PoolBubble>()->mColour = 5;
    Transform& t = mModel->GetTransform();
    // None of the three values is a default, so a copy that lost its placement would fail the
    // comparisons.
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation({0, 1, 0, 0});
    t.SetLocalScale({2, 2, 2});
    // The child shows whether a copy takes the whole hierarchy or just the top object.
    mRuntime.CreateObject("Tail", &t);
  }

  static Handle<Transform> ParentOf(const PoolObject& object) {
    return object->GetTransform().GetParent();
  }
  Handle<Transform> Menu() const { return HandleOf(&mMenu->GetTransform()); }

  // Declared before the handles, so it is destroyed after them.
  Platform::Engine::Runtime mRuntime;
  Handle<SceneObject> mMenu, mElsewhere, mModel;
};

TEST_F(GameObjectPoolTest, WithNoHandlersMakesCopiesOfTheModelUnderItsParent) {
  const std::unique_ptr<CustomGameObjectPool> pool = CustomGameObjectPool::Create(mModel);
  const PoolObject a = pool->Get();
  // Nothing was put back in between, so this Get has to make a second copy.
  const PoolObject b = pool->Get();
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NE(a, mModel);
  EXPECT_NE(b, a);
  for (const PoolObject& copy : {a, b}) {
    EXPECT_EQ(copy->GetName(), "Bubble");
    EXPECT_EQ(ParentOf(copy), Menu());
    const Transform& t = copy->GetTransform();
    EXPECT_EQ(t.GetLocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(t.GetLocalRotation(), (Quaternion{0, 1, 0, 0}));
    EXPECT_EQ(t.GetLocalScale(), (Vector3{2, 2, 2}));
    ASSERT_EQ(t.ChildCount(), 1);
    EXPECT_EQ(t.GetChild(0)->GetName(), "Tail");
    EXPECT_EQ(copy->GetComponent<PoolBubble>()->mColour, 5);
  }
  EXPECT_EQ(mMenu->GetTransform().ChildCount(), 3);  // the model and two copies

  // The model reads as the model's parent at each make, not at the pool's.
  mModel->GetTransform().SetParent(&mElsewhere->GetTransform());
  // No copy is idle here, so Get makes one and reads the parent anew: Elsewhere, although the pool
  // was created while the model was under Menu.
  EXPECT_EQ(ParentOf(pool->Get()), HandleOf(&mElsewhere->GetTransform()));
}

TEST_F(GameObjectPoolTest, TheModelIsNeverHandedOut) {
  const std::unique_ptr<CustomGameObjectPool> pool = CustomGameObjectPool::Create(mModel);
  // Were the model kept as idle, the next Get would lend it, and a borrower's changes would show
  // up in later copies. The empty handle below is refused as well.
  pool->Put(mModel);
  pool->Put(PoolObject());
  EXPECT_EQ(pool->IdleCount(), 0);
  EXPECT_NE(pool->Get(), mModel);
}

TEST_F(GameObjectPoolTest, PutBackReturnsUnderTheModelsParentWithItsLocalValues) {
  const std::unique_ptr<CustomGameObjectPool> pool = CustomGameObjectPool::Create(mModel);
  const PoolObject a = pool->Get();
  Transform& t = a->GetTransform();
  t.SetParent(&mElsewhere->GetTransform());
  // Position and scale are changed but rotation is not, so the checks cover both a borrower's
  // values and one taken from the model.
  t.SetLocalPosition({7, 8, 9});
  t.SetLocalScale({0.5f, 0.5f, 0.5f});
  pool->Put(a);
  // Put changes the parent and nothing else that is checked here. The local position stays (7, 8,
  // 9), so the borrower's values are neither reset to the model's nor recomputed for the new
  // parent.
  EXPECT_EQ(ParentOf(a), Menu());
  EXPECT_EQ(t.GetLocalPosition(), (Vector3{7, 8, 9}));
  EXPECT_EQ(t.GetLocalRotation(), (Quaternion{0, 1, 0, 0}));
  EXPECT_EQ(t.GetLocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(pool->IdleCount(), 1);
  EXPECT_EQ(pool->Get(), a);
}

TEST_F(GameObjectPoolTest, ASecondPutOfAnIdleCopyIsRefused) {
  const std::unique_ptr<CustomGameObjectPool> pool = CustomGameObjectPool::Create(mModel);
  const PoolObject a = pool->Get();
  pool->Put(a);
  // If this were accepted, two later Gets would lend the same copy to two borrowers.
  pool->Put(a);
  EXPECT_EQ(pool->IdleCount(), 1);
  EXPECT_EQ(pool->Get(), a);
  EXPECT_NE(pool->Get(), a);  // lent once only

  pool->Put(a);  // lent and given back again: taken
  EXPECT_EQ(pool->IdleCount(), 1);

  // A take by GetAsync with a handler still lets the copy come back.
  PoolObject got;
  // The copy is idle, so the callback runs before GetAsync returns and the creation handler, which
  // would fail the test, is not called.
  pool->GetAsync([&](const PoolObject& o) { got = o; },
                 [](const CustomGameObjectPool::Callback&) { FAIL() << "nothing to make"; });
  EXPECT_EQ(got, a);
  pool->Put(a);
  pool->Put(a);
  // A count of 1 proves both Puts: 0 would mean the asynchronous take left the copy marked as
  // idle, 2 that the repeated Put was accepted.
  EXPECT_EQ(pool->IdleCount(), 1);
}

TEST_F(GameObjectPoolTest, GetDropsDestroyedIdleCopies) {
  const std::unique_ptr<CustomGameObjectPool> pool = CustomGameObjectPool::Create(mModel);
  const PoolObject a = pool->Get();
  const PoolObject b = pool->Get();
  pool->Put(a);
  pool->Put(b);
  mRuntime.Destroy(a.Get());
  // The step completes the destruction, so the pool meets a dead handle that was still alive when
  // it was put back.
  mRuntime.Step(kFrame);
  EXPECT_EQ(pool->Get(), b);
  // Zero means the dead copy was thrown away, not skipped and left in the pool; b itself is on
  // loan.
  EXPECT_EQ(pool->IdleCount(), 0);
  const PoolObject c = pool->Get();
  EXPECT_TRUE(c);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  pool->Put(b);
  EXPECT_EQ(pool->IdleCount(), 1);
}

TEST_F(GameObjectPoolTest, ClearDestroysTheIdleCopiesThatStillExist) {
  const std::unique_ptr<CustomGameObjectPool> pool = CustomGameObjectPool::Create(mModel);
  const std::vector<PoolObject> copies{pool->Get(), pool->Get(), pool->Get()};
  const PoolObject lent = pool->Get();
  for (const PoolObject& copy : copies) pool->Put(copy);
  // Destroys at once, without a step, so the count is already 1 and Clear finds a dead copy among
  // the three idle ones.
  mRuntime.DestroyImmediate(copies[1].Get());
  EXPECT_EQ(PoolBubble::sDestroys, 1);
  pool->Clear();
  EXPECT_EQ(pool->IdleCount(), 0);
  EXPECT_TRUE(copies[0]);  // destroyed at the end of the frame
  mRuntime.Step(kFrame);
  EXPECT_FALSE(copies[0]);
  EXPECT_FALSE(copies[2]);
  // One from DestroyImmediate plus copies[0] and copies[2] from Clear. Destroying the lent copy or
  // the model as well would give at least 4.
  EXPECT_EQ(PoolBubble::sDestroys, 3);
  EXPECT_TRUE(lent);
  EXPECT_TRUE(mModel);
}

TEST_F(GameObjectPoolTest, DefaultsAskThePoolsCurrentValidityHandler) {
  // Accepts nothing named "Kept", so reset and destroy leave it alone.
  const auto check = [](const PoolObject& o) { return o && o->GetName() != "Kept"; };
  // A null handler selects the default, so creation and reset are the standard ones here, and so
  // is the omitted destroy handler.
  const std::unique_ptr<CustomGameObjectPool> pool =
      CustomGameObjectPool::Create(mModel, nullptr, nullptr, check);
  const PoolObject a = pool->Get();
  a->SetName("Kept");
  a->GetTransform().SetParent(&mElsewhere->GetTransform());
  pool->DefaultReset(a);
  EXPECT_EQ(ParentOf(a), HandleOf(&mElsewhere->GetTransform()));
  pool->DefaultDestroy(a);
  // Destruction waits for the end of the frame, so without this step the copy would still exist
  // even if DefaultDestroy had acted.
  mRuntime.Step(kFrame);
  EXPECT_TRUE(a);

  // The same object now passes the check, so the two calls that did nothing before take effect: it
  // moves back under Menu and is destroyed.
  a->SetName("Gone");
  pool->DefaultReset(a);
  EXPECT_EQ(ParentOf(a), Menu());
  pool->DefaultDestroy(a);
  mRuntime.Step(kFrame);
  EXPECT_FALSE(a);
  EXPECT_FALSE(CustomGameObjectPool::DefaultCheckValid(a));
  EXPECT_FALSE(CustomGameObjectPool::DefaultCheckValid(PoolObject()));
}

TEST_F(GameObjectPoolTest, HandlersGivenReplaceTheDefaults) {
  // The handlers hold this by reference, so it is declared before the pool and outlives it.
  std::vector<std::string> calls;
  const std::unique_ptr<CustomGameObjectPool> pool = CustomGameObjectPool::Create(
      mModel,
      [&] {
        calls.push_back("create");
        return mRuntime.CreateObject("Made", &mElsewhere->GetTransform());
      },
      [&](const PoolObject& o) { calls.push_back("reset " + o->GetName()); },
      [&](const PoolObject& o) {
        calls.push_back("check");
        return static_cast<bool>(o);
      },
      [&](const PoolObject& o) { calls.push_back("destroy " + o->GetName()); });
  const PoolObject a = pool->Get();
  EXPECT_EQ(a->GetName(), "Made");
  pool->Put(a);
  EXPECT_EQ(ParentOf(a), HandleOf(&mElsewhere->GetTransform()));  // not moved
  pool->Clear();
  mRuntime.Step(kFrame);
  EXPECT_TRUE(a);  // the own destroy handler only noted it
  // Get finds nothing idle and logs just "create". Put checks before it resets, and Clear checks
  // before it destroys, which gives the other two pairs.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"create", "check", "reset Made", "check", "destroy Made"}));

  // Only some given: the others stay the defaults.
  const std::unique_ptr<CustomGameObjectPool> mixed = CustomGameObjectPool::Create(
      mModel, [&] { return mRuntime.CreateObject("Made", &mElsewhere->GetTransform()); });
  const PoolObject b = mixed->Get();
  mixed->Put(b);
  // The object was created under Elsewhere, so finding it under Menu shows that the default reset
  // ran on an object from a custom create handler.
  EXPECT_EQ(ParentOf(b), Menu());
  mixed->Clear();
  mRuntime.Step(kFrame);
  EXPECT_FALSE(b);
}

TEST_F(GameObjectPoolTest, DefaultCreateFailsOnceTheModelIsDestroyed) {
  const std::unique_ptr<CustomGameObjectPool> pool = CustomGameObjectPool::Create(mModel);
  const PoolObject a = pool->Get();
  pool->Put(a);
  mRuntime.DestroyImmediate(mModel.Get());
  EXPECT_EQ(pool->Get(), a);  // idle copies are still lent
  // The one idle copy is on loan again, so this Get must copy the model, which no longer exists.
  EXPECT_THROW(pool->Get(), CommonLang::NullReferenceException);
  a->GetTransform().SetParent(&mElsewhere->GetTransform());
  pool->Put(a);  // no model, no place to go back to: it stays
  EXPECT_EQ(ParentOf(a), HandleOf(&mElsewhere->GetTransform()));
}

}  // namespace
