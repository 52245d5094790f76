// The lifecycle component pool: loading and reuse, the cache limit with Put
// and PutList, the quit flag, items destroyed from outside, which path
// destroys items, and a second give-back of one item refused.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_utils/app_quit_state.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/lifecycle_comp_pool.h"
#include "game_utils/ports/resource_despawn_port.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// The pooled kind; counts its Dispose calls.
class LcPoolTip : public LifecycleComp {
 public:
  // Static, so the count outlives the items it counts; the fixture's constructor sets it back to
  // zero for each test.
  inline static int sDisposes = 0;
  void Dispose() override {
    ++sDisposes;
    LifecycleComp::Dispose();
  }
};

// Records what the pool asks of its loader.
class LcPoolRecordingLoader {
 public:
  // Static because the pool makes its loader itself and may drop it in Destroy, while the tests
  // still have to read what it was asked.
  inline static std::vector<std::string> sDestroyed;
  inline static int sUnloads = 0;
  void Destroy() { ++sUnloads; }
  void DestroyGameObject(const Handle<SceneObject>& object, GameUtils::DespawnType type) {
    EXPECT_EQ(type, GameUtils::DespawnType::Destroy);
    // The name is read before the destruction on the next line, after which the handle no longer
    // leads to an object.
    sDestroyed.push_back(object->GetName());
    object->GetRuntime().DestroyImmediate(object.Get());
  }
};

using LcTipPool = LifecycleCompPool<LcPoolTip, LcPoolRecordingLoader>;

// Items are objects "tip1", "tip2", ... made by the load function under the
// parent asked; the despawn port records and destroys at once.
class LifecycleCompPoolTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 32;

  LifecycleCompPoolTest() {
    GameUtils::RegisterGameUtilsComponents(mRuntime.Registry());
    // Registered as derived from LifecycleComp, so a lookup of LifecycleComp also finds an
    // LcPoolTip; the test with an object of another kind counts on this.
    mRuntime.Registry().Register<LcPoolTip, LifecycleComp>("LcPoolTip", "Tests.Pool.Tip");
    LcPoolTip::sDisposes = 0;
    LcPoolRecordingLoader::sDestroyed.clear();
    LcPoolRecordingLoader::sUnloads = 0;
    // The handler is shared by the whole process and captures this fixture, so the destructor has
    // to take it out again. It stands in for the deferred default by destroying at once, which
    // lets tests check a handle right after Put.
    GameUtils::ResourceDespawnPort::SetDespawnHandler(
        [this](SceneObject& object, GameUtils::DespawnType type) {
          EXPECT_EQ(type, GameUtils::DespawnType::Destroy);
          mDespawned.push_back(object.GetName());
          mRuntime.DestroyImmediate(&object);
        });
    mCache = mRuntime.CreateObject("Cache");
    mPanel = mRuntime.CreateObject("Panel");
    mOther = mRuntime.CreateObject("Other");
  }
  ~LifecycleCompPoolTest() override {
    // Both are process-wide. A handler left behind would point at a dead fixture, and a quit flag
    // left set would make Put do nothing in later tests. This body runs before mRuntime is
    // destroyed.
    GameUtils::ResourceDespawnPort::SetDespawnHandler(nullptr);
    GameUtils::AppQuitState::Flag = false;
  }

  // Both functions capture the fixture, so the pool must not outlive the test body. The mLoad
  // flags are read at each load, not when the pool is made, so a test can change them in between.
  std::unique_ptr<LcTipPool> MakePool(int32_t max = 20) {
    return std::make_unique<LcTipPool>(
        [this](Transform* parent) -> Handle<SceneObject> {
          // Recorded before the check for an empty load, so a load that makes nothing still counts
          // as one request.
          mLoadParents.push_back(parent);
          if (mLoadNothing) return {};
          // The counter rises before it is used, so the first object is "tip1" and the number in a
          // name is its place in the load order. Setting mLoads to 0 restarts the names.
          Handle<SceneObject> object =
              mRuntime.CreateObject("tip" + std::to_string(++mLoads), parent);
          if (mLoadWithTip) object->AddComponent<LcPoolTip>();
          return object;
        },
        [this](const Handle<LcPoolTip>& item, Transform* parent) {
          // Only reuse reaches this function, so mResets lists the items lent again and not the
          // ones freshly loaded.
          mResets.push_back(item->GetName());
          item->GetTransform().SetParent(parent);
        },
        mCache->GetTransform(), max);
  }
  // Lends `n` new items from an empty pool.
  std::vector<Handle<LcPoolTip>> Lend(LcTipPool& pool, int n) {
    std::vector<Handle<LcPoolTip>> items;
    // Get prefers idle items to loading, so the names follow the load order only while nothing is
    // idle.
    for (int i = 0; i < n; ++i) items.push_back(pool.Get(&mPanel->GetTransform()));
    return items;
  }
  bool Parked(const Handle<LcPoolTip>& item) const {
    // The handle is tested first, because a destroyed item has no flag or transform to ask. The
    // flag and the parent must agree for an item to count as parked.
    return item && item->InCache &&
           item->GetTransform().GetParent() == HandleOf(&mCache->GetTransform());
  }

  // Declared before the handles and records, so it is destroyed after them.
  Platform::Engine::Runtime mRuntime;
  Handle<SceneObject> mCache, mPanel, mOther;
  int mLoads = 0;
  bool mLoadNothing = false;
  bool mLoadWithTip = false;
  std::vector<Transform*> mLoadParents;
  std::vector<std::string> mResets;
  std::vector<std::string> mDespawned;
};

TEST_F(LifecycleCompPoolTest, ConstructionFindsOrAddsTheCacheHolder) {
  const auto first = MakePool();
  ASSERT_EQ(mCache->GetComponents<LifecycleComp>().size(), 1u);
  const auto second = MakePool();  // finds the holder the first one added
  EXPECT_EQ(mCache->GetComponents<LifecycleComp>().size(), 1u);
  EXPECT_EQ(first->CacheCount(), 0);
  EXPECT_EQ(first->MaxCacheCount(), 20);
}

TEST_F(LifecycleCompPoolTest, GetOnAnEmptyPoolLoadsUnderTheParent) {
  struct Case {
    const char* name;
    bool nothing, withTip;
    bool expectItem;
    size_t expectTips;  // LcPoolTip components on the loaded object
  };
  const Case cases[] = {
      {"object carries the kind", false, true, true, 1},
      {"object lacks the kind: one is added", false, false, true, 1},
      {"load makes nothing", true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mLoadNothing = c.nothing;
    mLoadWithTip = c.withTip;
    mLoadParents.clear();
    // A new pool for each case has nothing idle, so Get has to call the load function.
    const auto pool = MakePool();
    const Handle<LcPoolTip> item = pool->Get(&mPanel->GetTransform());
    ASSERT_EQ(mLoadParents.size(), 1u);
    EXPECT_EQ(mLoadParents[0], &mPanel->GetTransform());
    EXPECT_EQ(static_cast<bool>(item), c.expectItem);
    if (item) {
      // One component in both successful cases: the pool adds its kind only when the loaded object
      // lacks it.
      EXPECT_EQ(item->GetSceneObject().GetComponents<LcPoolTip>().size(), c.expectTips);
      EXPECT_FALSE(item->InCache);
      EXPECT_EQ(item->GetTransform().GetParent(), HandleOf(&mPanel->GetTransform()));
    }
  }
}

TEST_F(LifecycleCompPoolTest, AnObjectOfAnotherKindGetsThePooledKindAdded) {
  const auto pool = std::make_unique<LcTipPool>(
      [this](Transform* parent) {
        Handle<SceneObject> object = mRuntime.CreateObject("plain", parent);
        object->AddComponent<LifecycleComp>();
        return object;
      },
      nullptr, mCache->GetTransform());
  // The pool has no reset function, which is fine for an item that was just loaded.
  const Handle<LcPoolTip> item = pool->Get(nullptr);
  ASSERT_TRUE(item);
  // The plain LifecycleComp does not satisfy the pool, so an LcPoolTip is added beside it, and
  // both count as LifecycleComp.
  EXPECT_EQ(item->GetSceneObject().GetComponents<LifecycleComp>().size(), 2u);
}

TEST_F(LifecycleCompPoolTest, PutThenGetLendsTheSameItemResetForTheNewParent) {
  const auto pool = MakePool();
  const Handle<LcPoolTip> item = pool->Get(&mPanel->GetTransform());
  pool->Put(item);
  EXPECT_TRUE(Parked(item));
  EXPECT_EQ(pool->CacheCount(), 1);

  const Handle<LcPoolTip> again = pool->Get(&mOther->GetTransform());
  EXPECT_EQ(again, item);
  EXPECT_EQ(mLoads, 1);
  // One entry for two calls of Get: the first loaded the item without a reset, the second reset it
  // for the new parent.
  EXPECT_EQ(mResets, (std::vector<std::string>{"tip1"}));
  EXPECT_FALSE(again->InCache);
  EXPECT_EQ(again->GetTransform().GetParent(), HandleOf(&mOther->GetTransform()));
  EXPECT_EQ(pool->CacheCount(), 0);
}

TEST_F(LifecycleCompPoolTest, IdleItemsAreLentOldestFirst) {
  const auto pool = MakePool();
  for (const Handle<LcPoolTip>& item : Lend(*pool, 3)) pool->Put(item);
  EXPECT_EQ(pool->Get(nullptr)->GetName(), "tip1");
  EXPECT_EQ(pool->Get(nullptr)->GetName(), "tip2");
  EXPECT_EQ(pool->Get(nullptr)->GetName(), "tip3");
  EXPECT_EQ(pool->Get(nullptr)->GetName(), "tip4");  // empty again: loaded
}

TEST_F(LifecycleCompPoolTest, PutPastTheLimitDestroysAndAnIdleItemIsNotTakenTwice) {
  const auto pool = MakePool(5);
  std::vector<Handle<LcPoolTip>> items = Lend(*pool, 6);
  for (int i = 0; i < 5; ++i) pool->Put(items[i]);
  // The cache already holds five, so the sixth item is destroyed instead of parked. It goes
  // through the port because this pool's loader was never read.
  pool->Put(items[5]);
  EXPECT_EQ(mDespawned, (std::vector<std::string>{"tip6"}));
  EXPECT_FALSE(items[5]);
  EXPECT_EQ(LcPoolTip::sDisposes, 1);

  pool->Put(items[0]);  // idle already: not destroyed although the cache is full
  EXPECT_EQ(pool->CacheCount(), 5);
  EXPECT_TRUE(Parked(items[0]));
  EXPECT_EQ(mDespawned.size(), 1u);
}

TEST_F(LifecycleCompPoolTest, ASecondGiveBackIsRefusedHereAndInAnotherPool) {
  const auto pool = MakePool();
  // Both pools park under the same holder, and InCache belongs to the item, so the second pool can
  // tell that the item is already idle.
  const auto otherPool = MakePool();
  const Handle<LcPoolTip> item = pool->Get(nullptr);
  pool->Put(item);
  pool->Put(item);
  otherPool->Put(item);
  const Handle<LcPoolTip> list[] = {item, item};
  // With this list the item has been given back five times, yet only the first counts. A duplicate
  // in the queue would lend one item to two borrowers.
  pool->PutList(list);
  EXPECT_EQ(pool->CacheCount(), 1);
  EXPECT_EQ(otherPool->CacheCount(), 0);
  EXPECT_EQ(pool->Get(nullptr), item);
  EXPECT_EQ(pool->Get(nullptr)->GetName(), "tip2");  // lent once, not twice
}

TEST_F(LifecycleCompPoolTest, PutListParksWhatFitsAndDestroysTheRest) {
  struct Case {
    // Names run through idle and then listed items. With 3 idle and 4 listed, tip1 to tip3 are
    // parked first, tip4 and tip5 take the two free places, and tip6 and tip7 are destroyed.
    int idle, listed, destroyedBefore;  // destroyedBefore: the last listed items, from outside
    int expectCount;
    std::vector<std::string> expectDespawned;
  };
  const Case cases[] = {
      {0, 4, 0, 4, {}},
      {3, 2, 0, 5, {}},  // exactly fills
      {3, 4, 0, 5, {"tip6", "tip7"}},
      {5, 3, 1, 5, {"tip6", "tip7"}},  // full: every listed item that still exists
      {4, 3, 0, 5, {"tip6", "tip7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.idle << " idle, " << c.listed << " listed");
    // Restarts the names at tip1, which the expected lists of each case assume.
    mLoads = 0;
    mDespawned.clear();
    const auto pool = MakePool(5);
    std::vector<Handle<LcPoolTip>> idle = Lend(*pool, c.idle);
    // Lent before any idle item is put back; otherwise Get would hand out those same items again.
    std::vector<Handle<LcPoolTip>> listed = Lend(*pool, c.listed);
    for (const Handle<LcPoolTip>& item : idle) pool->Put(item);
    // Counts from the end of the list: with 3 listed and i = 0 it destroys index 2, which is tip8.
    // PutList must then skip that handle, so only tip6 and tip7 are reported.
    for (int i = 0; i < c.destroyedBefore; ++i)
      mRuntime.DestroyImmediate(&listed[listed.size() - 1 - i]->GetSceneObject());
    const std::vector<Handle<LcPoolTip>> copy = listed;
    pool->PutList(listed);
    EXPECT_EQ(listed, copy);  // the list is left as it was
    EXPECT_EQ(pool->CacheCount(), c.expectCount);
    EXPECT_EQ(mDespawned, c.expectDespawned);
    // The difference is the number of free places that were used, 5 - 3 = 2 in the third case, and
    // they go to the front of the list.
    for (int i = 0; i < c.expectCount - c.idle; ++i) EXPECT_TRUE(Parked(listed[i]));
    // The cases share one cache holder, so idle items are removed before the next pool uses it.
    // The names this adds to mDespawned are cleared at the start of the next case.
    pool->Clear();
  }
}

// Counts the Put calls that reach it, to show PutList goes through them.
class LcCountingPool : public LcTipPool {
 public:
  using LcTipPool::LcTipPool;
  int mPuts = 0;
  void Put(const Item& t) override {
    ++mPuts;
    LcTipPool::Put(t);
  }
};

TEST_F(LifecycleCompPoolTest, PutListGoesThroughTheOverriddenPut) {
  LcCountingPool pool([this](Transform* p) { return mRuntime.CreateObject("c", p); }, nullptr,
                      mCache->GetTransform(), 2);
  std::vector<Handle<LcPoolTip>> items;
  for (int i = 0; i < 3; ++i) items.push_back(pool.Get(nullptr));
  pool.PutList(items);
  EXPECT_EQ(pool.mPuts, 2);  // the third is destroyed directly
  EXPECT_EQ(pool.CacheCount(), 2);
}

TEST_F(LifecycleCompPoolTest, WhileQuittingPutDoesNothingButOverflowAndClearStillDestroy) {
  const auto pool = MakePool(2);
  std::vector<Handle<LcPoolTip>> items = Lend(*pool, 5);
  pool->Put(items[0]);
  GameUtils::AppQuitState::Flag = true;

  // The item is neither parked nor destroyed; it stays as the borrower left it.
  pool->Put(items[1]);
  EXPECT_TRUE(items[1]);
  EXPECT_FALSE(items[1]->InCache);
  EXPECT_EQ(pool->CacheCount(), 1);

  const Handle<LcPoolTip> list[] = {items[2], items[3], items[4]};
  // The free places are 2 - 1 = 1, so tip3 is handed to Put and stays unparked, while tip4 and
  // tip5 count as overflow although the cache never fills.
  pool->PutList(list);  // one free place: its Put does nothing, the rest are destroyed
  EXPECT_EQ(pool->CacheCount(), 1);
  EXPECT_TRUE(items[2]);
  EXPECT_EQ(mDespawned, (std::vector<std::string>{"tip4", "tip5"}));

  // Only tip1 was idle, so it is the one name added; tip2 and tip3 are still out and Clear does
  // not touch them.
  pool->Clear();
  EXPECT_EQ(pool->CacheCount(), 0);
  EXPECT_EQ(mDespawned, (std::vector<std::string>{"tip4", "tip5", "tip1"}));
}

TEST_F(LifecycleCompPoolTest, AnOldestItemDestroyedFromOutsideIsDroppedAndANewOneLoaded) {
  const auto pool = MakePool();
  std::vector<Handle<LcPoolTip>> items = Lend(*pool, 3);
  for (const Handle<LcPoolTip>& item : items) pool->Put(item);
  // The pool is not told, so its queue still holds the dead handle until Get reaches it.
  mRuntime.DestroyImmediate(&items[0]->GetSceneObject());

  const Handle<LcPoolTip> lent = pool->Get(nullptr);
  EXPECT_EQ(lent->GetName(), "tip4");
  EXPECT_EQ(pool->CacheCount(), 2);  // only the oldest was tried
  EXPECT_TRUE(mResets.empty());
  // The item behind the dropped one kept its place and is next in line.
  EXPECT_EQ(pool->Get(nullptr), items[1]);
}

TEST_F(LifecycleCompPoolTest, AnItemMarkedDestroyedIsNeitherLentNorTakenBack) {
  const auto pool = MakePool();
  std::vector<Handle<LcPoolTip>> items = Lend(*pool, 2);
  pool->Put(items[0]);
  // The object still exists, so its handle tests true; the pool has to look at the mark as well.
  items[0]->SetIsDestroy(true);
  items[1]->SetIsDestroy(true);
  pool->Put(items[1]);
  EXPECT_EQ(pool->CacheCount(), 1);
  // The marked tip1 is taken off the queue and tip3 is loaded in its place. Neither marked item is
  // despawned by the pool.
  EXPECT_EQ(pool->Get(nullptr)->GetName(), "tip3");
  EXPECT_EQ(pool->CacheCount(), 0);
  EXPECT_TRUE(mDespawned.empty());
}

TEST_F(LifecycleCompPoolTest, ADestroyedCacheHolderTurnsPutIntoDestruction) {
  const auto pool = MakePool();
  const Handle<LcPoolTip> item = pool->Get(nullptr);
  // The item was lent with no parent, so it does not go down with the holder. With nowhere to park
  // it, Put destroys it.
  mRuntime.DestroyImmediate(mCache.Get());
  pool->Put(item);
  EXPECT_FALSE(item);
  EXPECT_EQ(mDespawned, (std::vector<std::string>{"tip1"}));
  EXPECT_EQ(pool->CacheCount(), 0);
}

TEST_F(LifecycleCompPoolTest, ItemsGoThroughTheLoaderOnlyOnceItHasBeenRead) {
  const auto pool = MakePool(1);
  std::vector<Handle<LcPoolTip>> items = Lend(*pool, 3);
  pool->Put(items[0]);
  // Over the limit of one, so tip2 is destroyed here, before Destroy reaches the idle tip1. That
  // gives the order expected below.
  pool->Put(items[1]);
  pool->Destroy();  // no loader yet: nothing to unload
  EXPECT_EQ(mDespawned, (std::vector<std::string>{"tip2", "tip1"}));
  EXPECT_EQ(LcPoolRecordingLoader::sUnloads, 0);

  // The first read makes the loader. From then on destroyed items go to it and no longer to the
  // despawn port.
  LcPoolRecordingLoader& loader = pool->AssetLoader();
  EXPECT_EQ(&pool->AssetLoader(), &loader);  // made once
  const Handle<LcPoolTip> fourth = pool->Get(nullptr);
  pool->Put(items[2]);
  // tip3 has taken the only place, so tip4 is destroyed first and tip3 follows in Destroy. The
  // port's count below stays at two.
  pool->Put(fourth);
  pool->Destroy();
  EXPECT_EQ(LcPoolRecordingLoader::sDestroyed, (std::vector<std::string>{"tip4", "tip3"}));
  EXPECT_EQ(mDespawned.size(), 2u);
  EXPECT_EQ(LcPoolRecordingLoader::sUnloads, 1);
}

TEST_F(LifecycleCompPoolTest, WithoutADespawnHookItemsAreDestroyedAtTheEndOfTheFrame) {
  GameUtils::ResourceDespawnPort::SetDespawnHandler(nullptr);
  // With a limit of 0 each item given back is overflow, which leads straight to the destruction
  // path.
  const auto pool = MakePool(0);
  const Handle<LcPoolTip> item = pool->Get(nullptr);
  pool->Put(item);
  EXPECT_TRUE(item);  // due, not yet destroyed
  mRuntime.Step(kFrame);
  EXPECT_FALSE(item);
  EXPECT_EQ(LcPoolTip::sDisposes, 1);
}

TEST_F(LifecycleCompPoolTest, AbsentFunctionsFailWhenNeeded) {
  LcTipPool noLoad(nullptr, nullptr, mCache->GetTransform());
  // Building the pool without a load function is accepted; calling the empty std::function is what
  // throws.
  EXPECT_THROW(noLoad.Get(nullptr), std::bad_function_call);

  LcTipPool noReset([this](Transform* p) { return mRuntime.CreateObject("r", p); }, nullptr,
                    mCache->GetTransform());
  const Handle<LcPoolTip> item = noReset.Get(nullptr);
  noReset.Put(item);
  // The item has left the cache by the time the missing reset function throws, so it is neither
  // lent nor idle and the caller's own handle is what can return it.
  EXPECT_THROW(noReset.Get(nullptr), std::bad_function_call);
  EXPECT_FALSE(item->InCache);  // out of the cache; may be put back
  noReset.Put(item);
  EXPECT_EQ(noReset.CacheCount(), 1);
}

}  // namespace
