// The bundle-mode instance pools: parking and reuse by despawn type, the
// global parked limit and its least recently used pool, the sweeps, the
// asynchronous spawns (one request per hash, budget-bound
// instantiation, failed templates), and objects the pools did not make.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "platform/assets/builtin_resources.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/request_loader.h"
#include "resources/resource_data.h"
#include "resources/resource_data_manager.h"
#include "resources/resource_manager.h"
#include "resources/resource_pool_manager.h"
#include "resources/resource_spawn_handle.h"
#include "resources/resource_updater.h"
#include "resources/tests/pool_test_support.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using PoolTestSupport::PoolWorld;

// Spawns and despawns templates, in bundle mode through PoolWorld and in local mode over a
// temporary folder, and checks the handles, counts and log lines that result. Bundle tests go
// through ResourceManager or straight to the pools; both reach the same state: the template's
// record, its pool's live count and the total parked. Destruction and asynchronous spawns complete
// as frames are stepped, so a test steps before it asks whether a handle still lives. Local mode
// makes no pools, so a despawn there always ends in destruction.
const std::vector<PoolTestSupport::PoolTemplate> kPoolTemplates = {
    {"Prefabs/Box", R"({"name": "Box", "children": [{"name": "Lid"}]})"},
    {"Prefabs/Crate", R"({"name": "Crate"})"},
    {"Prefabs/Ball", R"({"name": "Ball"})"},
    {"Prefabs/Bad", R"({"name": "Bad", "components": [{"type": "NoSuchComponent"}]})"},
};

// Each test gets a fresh fixture, and with it a new PoolWorld. The hashes are the keys the pool
// calls take, while ResourceManager takes the path, so "Prefabs/Box" and box lead to the same
// pool.
class ResourcePoolManagerTest : public ::testing::Test {
 protected:
  PoolWorld world{kPoolTemplates};
  const uint64_t box = PoolWorld::Hash("Prefabs/Box");
  const uint64_t crate = PoolWorld::Hash("Prefabs/Crate");
  const uint64_t ball = PoolWorld::Hash("Prefabs/Ball");

  // Asks for the data manager anew on each call, so it still reads the right records after a test
  // has reset that singleton. Null means that no record exists for the hash.
  static std::shared_ptr<ResourceData> Record(uint64_t hash) {
    return ResourceDataManager::Instance()->_GetResourceData(hash);
  }
};

TEST_F(ResourcePoolManagerTest, DespawnParksOrDestroysByType) {
  struct Case {
    DespawnType type;
    bool parked;
    bool activeWhileParked;
  };
  // Inactive and Invisible both park and differ in whether the object stays active meanwhile;
  // Destroy keeps nothing. Every case goes through the same loop body and must leave the pool
  // empty for the next one.
  const Case cases[] = {
      {DespawnType::Inactive, true, false},
      {DespawnType::Invisible, true, true},
      {DespawnType::Destroy, false, false},
  };
  ResourcePoolManager& pools = PoolWorld::Pools();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const Handle<SceneObject> first = ResourceManager::Spawn("Prefabs/Box");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), "Box");
    EXPECT_FALSE(first->GetTransform().GetParent());
    // Set while the object has no parent, so local and world position agree; the invisible case
    // below measures its shift from these numbers.
    first->GetTransform().SetLocalPosition({1, 2, 3});
    EXPECT_EQ(pools.DespawnCount(), 0);
    EXPECT_EQ(pools.TEST_Pool(box)->RefCount(), 1u);

    ResourceManager::Despawn(first, c.type);
    // RefCount follows the instances that are out, GetObjectCount those parked: a spawn gives 1
    // and 0, a parking despawn 0 and 1, a destroying one 0 and 0.
    EXPECT_EQ(pools.TEST_Pool(box)->RefCount(), 0u);
    EXPECT_EQ(pools.DespawnCount(), c.parked ? 1 : 0);
    EXPECT_EQ(pools.TEST_Pool(box)->GetObjectCount(), c.parked ? 1 : 0);
    // A destroyed object goes away with the frame, so the handle is tested only after a step.
    world.Step();
    if (c.parked) {
      ASSERT_TRUE(first);
      EXPECT_EQ(first->ActiveInHierarchy(), c.activeWhileParked);
      const Platform::Engine::Transform* holder = c.type == DespawnType::Inactive ? pools.TEST_InactiveParent()
                                                                                  : pools.TEST_InvisibleParent();
      EXPECT_EQ(first->GetTransform().GetParent().Get(), holder);
      if (c.type == DespawnType::Invisible) {
        const auto at = first->GetTransform().GetPosition();
        // Invisible parking moves the object far off instead of switching it off: (1, 2, 3)
        // becomes (-6665, -88886, -6663).
        EXPECT_FLOAT_EQ(at.x, 1 - 6666.0f);
        EXPECT_FLOAT_EQ(at.y, 2 - 88888.0f);
        EXPECT_FLOAT_EQ(at.z, 3 - 6666.0f);
      }
    } else {
      EXPECT_FALSE(first);
    }

    const Handle<SceneObject> second = ResourceManager::Spawn("Prefabs/Box");
    ASSERT_TRUE(second);
    // A parked object comes back as the very same instance, without its holder as parent and
    // active again. After Destroy the old handle is dead and a new instance has to be built.
    EXPECT_EQ(second == first, c.parked);
    EXPECT_FALSE(second->GetTransform().GetParent());
    EXPECT_TRUE(second->ActiveInHierarchy());
    EXPECT_EQ(pools.DespawnCount(), 0);
    // Destroyed rather than parked, so that the next case starts with nothing to reuse and its
    // count of 0 after the first spawn holds.
    ResourceManager::Despawn(second, DespawnType::Destroy);
    world.Step();
  }
  // One template reference for the pool, however many instances it made.
  EXPECT_EQ(Record(box)->RefCount(), 1u);
  EXPECT_EQ(pools.TEST_LiveCount(), 0);
}

TEST_F(ResourcePoolManagerTest, PastTheLimitTheLeastRecentlyUsedPoolIsEmptied) {
  ResourcePoolManager& pools = PoolWorld::Pools();
  // Keeps every handle it makes, so all the instances are out at the same time. Despawning inside
  // the loop would let the next spawn take the parked one back, and the pool would never grow past
  // one.
  const auto spawn = [&](uint64_t hash, int n) {
    std::vector<Handle<SceneObject>> made;
    for (int i = 0; i < n; ++i) made.push_back(pools.Spawn(hash));
    return made;
  };
  const auto boxes = spawn(box, 1000);
  const auto crates = spawn(crate, 25);
  const Handle<SceneObject> ball1 = pools.Spawn(ball);
  // Both balls are spawned before either is parked; a spawn after ball1's despawn would return
  // ball1 itself.
  const Handle<SceneObject> ball2 = pools.Spawn(ball);
  for (const auto& b : boxes) pools.Despawn(b, DespawnType::Inactive);
  for (const auto& c : crates) pools.Despawn(c, DespawnType::Invisible);
  EXPECT_EQ(pools.DespawnCount(), 1025);
  // Three pools exist, but only those holding parked objects are in the list. The ball pool has
  // two live instances and nothing parked, so it does not count yet.
  EXPECT_EQ(pools.TEST_LruCount(), 2);

  // The object that crosses the limit: 1025 parked stay as they are, one more empties the box
  // pool, whose last use is the oldest. All 1000 boxes go at once, which leaves 1025 + 1 - 1000 =
  // 26, the 25 crates and this ball.
  pools.Despawn(ball1, DespawnType::Inactive);
  EXPECT_EQ(pools.DespawnCount(), 26);
  EXPECT_EQ(pools.TEST_Pool(box)->GetObjectCount(), 0);
  EXPECT_NE(pools.TEST_Pool(box)->asset(), nullptr);  // the template stays
  EXPECT_EQ(pools.TEST_Pool(crate)->GetObjectCount(), 25);
  // Still 2, with other members: the emptied box pool has left the list and the ball pool has
  // joined it.
  EXPECT_EQ(pools.TEST_LruCount(), 2);
  world.Step();
  EXPECT_FALSE(boxes.front());
  EXPECT_FALSE(boxes.back());
  EXPECT_TRUE(crates.front());

  // Under the limit nothing more is emptied.
  pools.Despawn(ball2, DespawnType::Inactive);
  EXPECT_EQ(pools.DespawnCount(), 27);
  EXPECT_EQ(pools.TEST_Pool(crate)->GetObjectCount(), 25);
}

TEST_F(ResourcePoolManagerTest, UnloadUnusedClearsOnlyPoolsWithoutLiveInstances) {
  ResourcePoolManager& pools = PoolWorld::Pools();
  const Handle<SceneObject> liveBox = pools.Spawn(box);
  const Handle<SceneObject> parkedCrate = pools.Spawn(crate);
  pools.Despawn(parkedCrate, DespawnType::Inactive);
  // Leaves a third kind of pool beside the live and the parked one: it exists, but has neither a
  // live nor a parked instance. The sweep has to remove it too.
  pools.Despawn(pools.Spawn(ball), DespawnType::Destroy);
  ASSERT_EQ(pools.TEST_PoolCount(), 3);

  ResourceManager::UnloadUnusedAssets();
  EXPECT_EQ(pools.TEST_PoolCount(), 1);
  EXPECT_NE(pools.TEST_Pool(box), nullptr);
  EXPECT_EQ(pools.DespawnCount(), 0);
  // Templates given back: their records are gone, the live one's stays.
  EXPECT_EQ(Record(crate), nullptr);
  EXPECT_EQ(Record(ball), nullptr);
  EXPECT_EQ(Record(box)->RefCount(), 1u);
  world.Step();
  EXPECT_FALSE(parkedCrate);
  EXPECT_TRUE(liveBox);

  // Unlike the sweep, this clears the box pool although liveBox was never despawned, and gives its
  // template back as well.
  ResourceManager::ClearAssets();
  EXPECT_EQ(pools.TEST_PoolCount(), 0);
  EXPECT_EQ(Record(box), nullptr);
}

TEST_F(ResourcePoolManagerTest, AsyncSpawnsOfOneHashShareOneRequestAndOnePool) {
  ResourcePoolManager& pools = PoolWorld::Pools();
  std::vector<Handle<SceneObject>> arrived;
  const auto first = ResourceManager::SpawnAsync("Prefabs/Box");
  const auto second = ResourceManager::SpawnAsync("Prefabs/Box");
  // The callbacks can be set after SpawnAsync returns because the request is served in later
  // frames. They capture locals by reference, so the frames have to run within this test.
  first->callback = [&](Handle<SceneObject> made) { arrived.push_back(made); };
  second->callback = [&](Handle<SceneObject> made) { arrived.push_back(made); };
  EXPECT_EQ(pools.TEST_Loader()->RequestCount(), 1u);
  // A synchronous spawn meanwhile makes the hash's pool; the request's
  // pool is merged into it.
  const Handle<SceneObject> direct = pools.Spawn(box);
  // Bounded, so a request that never completes fails the assertion below instead of hanging the
  // test.
  for (int frame = 0; frame < 10 && arrived.size() < 2; ++frame) world.Step();
  ASSERT_EQ(arrived.size(), 2u);
  EXPECT_TRUE(arrived[0]);
  EXPECT_TRUE(arrived[1]);
  EXPECT_NE(arrived[0], arrived[1]);
  EXPECT_NE(arrived[0], direct);
  EXPECT_TRUE(first->isDone && first->success);
  EXPECT_EQ(first->spawnID, arrived[0].InstanceId());
  EXPECT_EQ(second->spawnID, arrived[1].InstanceId());
  EXPECT_EQ(pools.TEST_Loader()->RequestCount(), 0u);
  EXPECT_EQ(pools.TEST_PoolCount(), 1);
  // Two asynchronous instances and the direct one, all counted by the single pool left after the
  // merge.
  EXPECT_EQ(pools.TEST_Pool(box)->RefCount(), 3u);
  EXPECT_EQ(pools.TEST_LiveCount(), 3);
  EXPECT_EQ(Record(box)->RefCount(), 1u);  // the merged pool's reference given back

  // Recorded: they park like any instance.
  pools.Despawn(arrived[0], DespawnType::Inactive);
  EXPECT_EQ(pools.DespawnCount(), 1);

  // One given back by its own callback, before its request has ended, is
  // destroyed and never recorded.
  Handle<SceneObject> returned;
  pools.SpawnAsync(ball, LoadingPriority::Normal)->callback = [&](Handle<SceneObject> made) {
    returned = made;
    pools.Despawn(made, DespawnType::Inactive);
  };
  // Waits for the pool rather than the callback: the pool is registered only when the request
  // ends, which comes after the callback has run.
  for (int frame = 0; frame < 10 && !pools.TEST_Pool(ball); ++frame) world.Step();
  ASSERT_NE(pools.TEST_Pool(ball), nullptr);
  EXPECT_EQ(pools.TEST_Pool(ball)->RefCount(), 0u);
  // Three live boxes less the one parked above; the returned ball adds nothing.
  EXPECT_EQ(pools.TEST_LiveCount(), 2);
  world.Step();
  // The id outlives the object, so a non-zero id with a dead handle shows that the callback did
  // receive a real instance, destroyed since.
  EXPECT_NE(returned.InstanceId(), 0);
  EXPECT_FALSE(returned);
}

TEST_F(ResourcePoolManagerTest, ManyHandlesSpreadOverFramesWithinTheBudget) {
  ResourcePoolManager& pools = PoolWorld::Pools();
  std::vector<int64_t> servedAt;
  std::vector<std::shared_ptr<ResourceSpawnHandle>> handles;
  for (int i = 0; i < 4; ++i) {
    handles.push_back(pools.SpawnAsync(crate, LoadingPriority::Normal));
    // Each instance costs more than the frame's 10 ms.
    handles.back()->callback = [&](Handle<SceneObject>) {
      // The frame is noted before the clock moves. The 11 ms then overrun the budget, so the next
      // handle has to wait for the following frame.
      servedAt.push_back(world.runtime.FrameCount());
      world.clock->AdvanceMilliseconds(11);
    };
  }
  for (int frame = 0; frame < 20 && servedAt.size() < 4; ++frame) world.Step();
  ASSERT_EQ(servedAt.size(), 4u);
  // Exactly one instance per frame with no frame skipped: if the first is served in frame n, the
  // others come in n + 1, n + 2 and n + 3.
  for (size_t i = 1; i < servedAt.size(); ++i) EXPECT_EQ(servedAt[i], servedAt[i - 1] + 1) << i;
  // The last one used up its frame too: the request ends at the next.
  EXPECT_EQ(pools.TEST_Pool(crate), nullptr);
  world.Step();
  ASSERT_NE(pools.TEST_Pool(crate), nullptr);
  EXPECT_EQ(pools.TEST_Pool(crate)->RefCount(), 4u);
  EXPECT_EQ(pools.TEST_LiveCount(), 4);
}

TEST_F(ResourcePoolManagerTest, TemplatesThatFailGiveNothing) {
  ResourcePoolManager& pools = PoolWorld::Pools();
  const uint64_t missing = PoolWorld::Hash("Prefabs/Missing");
  EXPECT_FALSE(pools.Spawn(missing));
  EXPECT_EQ(pools.TEST_PoolCount(), 0);

  int called = 0;
  bool gotSomething = false;
  // Two handles on one failing request: each is called back once with an empty handle and ends
  // done without success.
  std::vector<std::shared_ptr<ResourceSpawnHandle>> handles = {pools.SpawnAsync(missing, LoadingPriority::Normal),
                                                               pools.SpawnAsync(missing, LoadingPriority::Normal)};
  for (const auto& h : handles)
    h->callback = [&](Handle<SceneObject> made) {
      ++called;
      // Once true it stays true, so a later empty handle cannot hide an instance given earlier.
      gotSomething = gotSomething || static_cast<bool>(made);
    };
  for (int frame = 0; frame < 10 && called < 2; ++frame) world.Step();
  EXPECT_EQ(called, 2);
  EXPECT_FALSE(gotSomething);
  for (const auto& h : handles) EXPECT_TRUE(h->isDone && !h->success);
  // One line in all, although a direct spawn and two handles failed: the shared request reports
  // once, not once per handle.
  EXPECT_EQ(world.Count("[ResourcePoolManager]Invalid resource pool."), 1);
  EXPECT_EQ(pools.TEST_PoolCount(), 0);

  // A template that loads but cannot be built.
  EXPECT_FALSE(ResourceManager::Spawn("Prefabs/Bad"));
  EXPECT_EQ(world.Count("Spawn error Bad  "), 1);  // as Fun writes one value
}

TEST_F(ResourcePoolManagerTest, ForeignObjectsAreDestroyed) {
  ResourcePoolManager& pools = PoolWorld::Pools();
  const Handle<SceneObject> stranger = world.runtime.CreateObject("Stranger");
  pools.Despawn(stranger, DespawnType::Inactive);
  pools.Despawn({}, DespawnType::Inactive);
  EXPECT_EQ(pools.DespawnCount(), 0);

  // An instance whose pool was cleared under it.
  const Handle<SceneObject> orphan = pools.Spawn(box);
  pools.ClearPool();
  pools.Despawn(orphan, DespawnType::Inactive);
  world.Step();
  EXPECT_FALSE(stranger);
  EXPECT_FALSE(orphan);
  EXPECT_EQ(pools.DespawnCount(), 0);
  EXPECT_EQ(world.Count("[ResourcePoolManager]Failed to find resource pool for gameObject(Box)"), 1);
  // The line about the orphan is the only one: neither the stranger nor the empty handle is
  // logged.
  EXPECT_EQ(world.log.Entries().size(), 1u);
}

TEST_F(ResourcePoolManagerTest, StartsOverOnANewDataManagerAndUpdater) {
  ResourcePoolManager& pools = PoolWorld::Pools();
  const Handle<SceneObject> parked = pools.Spawn(box);
  pools.Despawn(parked, DespawnType::Inactive);
  ResourceSingleton<ResourceDataManager>::TEST_Reset();
  ResourceUpdater* before = ResourceUpdater::Instance();
  // Immediate, so the updater is already gone when the next spawn runs. The pointer before dangles
  // from here on and must not be used again.
  world.runtime.DestroyImmediate(&before->GetSceneObject());

  const Handle<SceneObject> fresh = pools.Spawn(box);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, parked);
  // The box parked under the old data manager is not handed out again and no longer counts.
  EXPECT_EQ(pools.DespawnCount(), 0);
  EXPECT_EQ(Record(box)->RefCount(), 1u);
  bool arrived = false;
  // Only a real instance sets the flag. The request advances with the frames, so its arrival also
  // shows that the pools work with a new updater.
  pools.SpawnAsync(crate, LoadingPriority::Normal)->callback = [&](Handle<SceneObject> made) { arrived = bool(made); };
  for (int frame = 0; frame < 10 && !arrived; ++frame) world.Step();
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(parked);
}

}  // namespace

namespace {

// Local mode: templates copied straight from a development folder.
class LocalSpawnTest : public ::testing::Test {
 protected:
  // The mode and folder are process-wide, so they are reset before the set-up and again in the
  // destructor. The subfolder has to exist first, as ofstream creates none, and the temporary
  // stream closes at the end of its statement, so the file is complete before the folder is set.
  LocalSpawnTest() {
    PoolTestSupport::PoolResetProcessState();
    const auto bytes = Platform::Assets::BundleBuilder().AddTemplate("Box", R"({"name": "Box"})").Build();
    std::filesystem::create_directories(dir.Path() / "Prefabs");
    std::ofstream(dir.Path() / "Prefabs/Box.asset", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ResourceManager::SetLocalFolder(dir.Path());
  }
  ~LocalSpawnTest() override { PoolTestSupport::PoolResetProcessState(); }

  CommonLang::testing::TempDir dir;
  // Declared after dir and so destroyed before it: the folder outlasts the runtime.
  Platform::Engine::Runtime runtime;
};

TEST_F(LocalSpawnTest, CopiesFromTheFolderAndDestroysOnDespawn) {
  const Handle<SceneObject> made = ResourceManager::Spawn("Prefabs/Box");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetName(), "Box");
  EXPECT_FALSE(ResourceManager::Spawn("Prefabs/None"));

  const auto handle = ResourceManager::SpawnAsync("Prefabs/Box");
  // Finished on return, without a step; the instance is read from the handle instead of through a
  // callback.
  EXPECT_TRUE(handle->isDone && handle->success);
  EXPECT_EQ(handle->progress, 1.0f);
  const Handle<SceneObject> async = handle->gameObject();
  ASSERT_TRUE(async);
  EXPECT_NE(async, made);
  EXPECT_FALSE(ResourceManager::SpawnAsync("Prefabs/None")->success);

  // Asks for parking, but with no pools in this mode the object is destroyed by the step below.
  ResourceManager::Despawn(made, DespawnType::Inactive);
  const int64_t sweeps = Platform::Assets::BuiltinResources::UnusedAssetSweepCount();
  ResourceManager::UnloadUnusedAssets();
  ResourceManager::ClearAssets();
  // One sweep for each of the two calls. The counter is compared with its earlier value, not with
  // a fixed number.
  EXPECT_EQ(Platform::Assets::BuiltinResources::UnusedAssetSweepCount(), sweeps + 2);
  runtime.Step(PoolTestSupport::kPoolFrame);
  EXPECT_FALSE(made);
  EXPECT_TRUE(async);
  EXPECT_EQ(ResourceSingleton<ResourcePoolManager>::Peek(), nullptr);  // bundle mode's pools stay unmade
}

}  // namespace
