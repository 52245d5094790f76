// The small pools beside the instance pools: UI particle effects by name,
// and the generic component pool with its template store (copies counted
// per template, the template given back with its last copy).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frame/global_node.h"
#include "platform/engine/component.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/load_object.h"
#include "resources/object_pool.h"
#include "resources/particle_effect.h"
#include "resources/particle_effect_pool.h"
#include "resources/resource_pool_manager.h"
#include "resources/tests/pool_test_support.h"
#include "resources/type_component.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using PoolTestSupport::PoolWorld;
using Tools::Pool::ParticleEffect;
using Tools::Pool::ParticleEffectPool;

// An empty behaviour is enough: the pools are templates over a component type, and the tests only
// follow its object's name, parent and position.
class PoolItem : public Platform::Engine::Behaviour {};

// Boom nests a second particle system in a child, so collecting only from the root would find one
// instead of two. Item has no PoolItem component of its own, yet the pools return one.
const std::vector<PoolTestSupport::PoolTemplate> kSmallPoolTemplates = {
    {"Effects/Boom",
     R"({"name": "Boom", "components": [{"type": "ParticleSystem"}],
         "children": [{"name": "Spark", "components": [{"type": "ParticleSystem"}]}]})"},
    {"Effects/Glow", R"({"name": "Glow", "components": [{"type": "ParticleSystem"}]})"},
    {"Prefabs/Item", R"({"name": "Item"})"},
};

class SmallPoolsTest : public ::testing::Test {
 protected:
  // The types are registered here, after the world member exists and before any test body adds
  // them as components.
  SmallPoolsTest() {
    world.runtime.Registry().Register<PoolItem, Platform::Engine::Behaviour>("PoolItem", "Tests.PoolItem");
    GameResource::ObjectPool<PoolItem>::RegisterType(world.runtime.Registry(), "PoolItemPool", "Tests.PoolItemPool");
  }

  // Members are built in the order declared, and the two objects below need this world's runtime,
  // so it must stay first.
  PoolWorld world{kSmallPoolTemplates};
  Handle<SceneObject> panel = world.runtime.CreateObject("Panel");
  Handle<SceneObject> other = world.runtime.CreateObject("Other");
};

TEST_F(SmallPoolsTest, EffectsWithoutAPoolAreLeftAlone) {
  ParticleEffectPool& effects = ParticleEffectPool::Instance();
  effects.Replay("Boom", &panel->GetTransform(), false);
  EXPECT_EQ(panel->GetTransform().ChildCount(), 0);

  const Handle<SceneObject> loose = world.runtime.CreateObject("Loose", &panel->GetTransform());
  const Handle<ParticleEffect> effect = loose->AddComponent<ParticleEffect>();
  // A name alone does not make an effect the pool's: no pool exists for Boom yet, so Put must
  // neither move nor mark it.
  effect->EffectName = "Boom";
  effects.Put(effect);
  // Destruction takes effect with a step, so without this frame a wrongly destroyed object would
  // still look alive.
  world.Step();
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->GetTransform().GetParent()->GetName(), "Panel");
  EXPECT_FALSE(effect->InCache);

  // No cache root yet: no pool is made for a new name.
  EXPECT_FALSE(effects.Get("Boom", &panel->GetTransform(), nullptr, "Effects/Boom", false));
  EXPECT_EQ(world.Count("[ParticleEffectPool] no cache root for effect Boom"), 1);
  // The failed Get must not leave an empty entry behind in the static dictionary.
  EXPECT_TRUE(ParticleEffectPool::EffectDic.empty());
}

TEST_F(SmallPoolsTest, EffectsAreLentPlayingAndTakenBack) {
  const Handle<SceneObject> cache = world.runtime.CreateObject("Cache");
  ParticleEffectPool::SetCacheRoot(Platform::Engine::HandleOf(&cache->GetTransform()));
  ParticleEffectPool& effects = ParticleEffectPool::Instance();

  const Handle<ParticleEffect> first = effects.Get("Boom", &panel->GetTransform(), nullptr, "Effects/Boom", false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetName(), "Boom");
  EXPECT_EQ(first->EffectName, "Boom");
  EXPECT_EQ(first->GetTransform().GetParent()->GetName(), "Panel");
  // Two systems, one on Boom and one on its child Spark. The check stops the test on failure
  // because element 1 is read next.
  ASSERT_EQ(first->particleSystemList.size(), 2u);
  EXPECT_TRUE(first->particleSystemList[1]->IsPlaying());

  effects.Put(first);
  EXPECT_TRUE(first->InCache);
  EXPECT_EQ(first->GetTransform().GetParent()->GetName(), "Cache");
  // Changed while parked, so the scale of 1 below can only come from the reset on the next Get.
  first->GetTransform().SetLocalScale({2, 2, 2});
  const Handle<ParticleEffect> again = effects.Get("Boom", &other->GetTransform(), nullptr, "Effects/Boom", false);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->GetTransform().GetParent()->GetName(), "Other");
  EXPECT_EQ(again->GetTransform().GetLocalScale().x, 1);
  EXPECT_FALSE(again->GetSceneObject().ActiveSelf());  // the reset switches it off

  // With none idle, a replay spawns the name's own effect, not the one
  // lent last; a new effect has collected no systems, so it plays nothing.
  ASSERT_TRUE(effects.Get("Glow", &other->GetTransform(), nullptr, "Effects/Glow", false));
  // The only Boom is still lent under Other, so the replay has to make another one under Panel.
  effects.Replay("Boom", &panel->GetTransform(), false);
  ASSERT_EQ(panel->GetTransform().ChildCount(), 1);
  const Handle<Platform::Engine::Transform> replayed = panel->GetTransform().GetChild(0);
  EXPECT_EQ(replayed->GetName(), "Boom");
  EXPECT_NE(replayed->GetSceneObject().GetComponent<ParticleEffect>(), first);
  EXPECT_FALSE(replayed->GetSceneObject().GetComponent<Platform::Engine::ParticleSystem>()->IsPlaying());
}

TEST_F(SmallPoolsTest, ObjectPoolParksUpToMaxAndEmptiesOnDestroy) {
  using Pool = GameResource::ObjectPool<PoolItem>;
  const Handle<Pool> pool = world.runtime.CreateObject("ItemPool")->AddComponent<Pool>();
  EXPECT_EQ(pool->GetTransform().GetParent().Get(), &Global::Instance()->GetTransform());
  // An empty path yields an empty handle, not an error.
  EXPECT_FALSE(pool->Get(&panel->GetTransform()));  // no path yet
  pool->ObjectPath = "Prefabs/Item";

  std::vector<Handle<PoolItem>> items;
  // One more than the 20 the pool keeps, so exactly one item must be given up when all come back.
  for (int i = 0; i < 21; ++i) items.push_back(pool->Get(&panel->GetTransform()));
  ASSERT_TRUE(items.back());
  EXPECT_EQ(items.back()->GetName(), "Item");
  EXPECT_EQ(items.back()->GetTransform().GetParent()->GetName(), "Panel");
  EXPECT_EQ(pool->loadObject->TEST_Find("Prefabs/Item")->count, 21);
  // Items are parked in order, and the 21st pushes out the oldest, items[0]. The list then holds
  // items[1] to items[20], and the template's count falls from 21 to 20 with the destroyed copy.
  for (const auto& item : items) pool->Put(item);
  // A second Put of the same item must not add it again; otherwise two callers could later be lent
  // one object.
  pool->Put(items.back());  // parked already
  EXPECT_EQ(pool->allCacheList.size(), 20u);
  EXPECT_EQ(pool->loadObject->TEST_Find("Prefabs/Item")->count, 20);
  world.Step();
  EXPECT_FALSE(items.front());

  items[1]->GetTransform().SetLocalPosition({5, 5, 5});
  const Handle<PoolItem> reused = pool->Get(&other->GetTransform());
  // The oldest parked item is lent first, now items[1], with its position reset from 5 to 0.
  EXPECT_EQ(reused, items[1]);
  EXPECT_EQ(reused->GetTransform().GetParent()->GetName(), "Other");
  EXPECT_EQ(reused->GetTransform().GetLocalPosition().x, 0);

  // Destroying the pool destroys what it parked and gives the template back.
  world.runtime.Destroy(&pool->GetSceneObject());
  world.Step();
  EXPECT_FALSE(items[2]);
  // A lent item belongs to its borrower and outlives the pool. The live count still reaches 0, as
  // it follows the spawned template and not the copies.
  EXPECT_TRUE(reused);
  EXPECT_EQ(PoolWorld::Pools().TEST_LiveCount(), 0);
}

TEST_F(SmallPoolsTest, LoadObjectCountsCopiesPerTemplate) {
  using Store = GameResource::LoadObject<PoolItem>;
  const std::shared_ptr<Store> store = Store::Create();
  ASSERT_NE(store->Transform(), nullptr);
  // The store's node takes the type's registered full name, so it depends on the registration in
  // the fixture.
  EXPECT_EQ(store->Transform()->GetName(), "Tests.PoolItem");
  EXPECT_EQ(store->Transform()->GetParent().Get(), &Global::Instance()->GetTransform());

  const Handle<PoolItem> a = store->LoadSync("Prefabs/Item", &panel->GetTransform());
  const Handle<PoolItem> b = store->LoadSync("Prefabs/Item", &panel->GetTransform());
  ASSERT_TRUE(a && b);
  // Two copies but one spawned object: the second load copies the stored template.
  EXPECT_EQ(PoolWorld::Pools().TEST_LiveCount(), 1);  // one template spawned
  const GameResource::LoadedObject<PoolItem>* loaded = store->TEST_Find("Prefabs/Item");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->count, 2);
  EXPECT_EQ(loaded->Type(), "Prefabs/Item");
  EXPECT_EQ(a->GetSceneObject().GetComponent<GameResource::TypeComponent>()->Type, "Prefabs/Item");
  // Copied out because loaded points into the store, and the entry disappears with the last copy;
  // only this handle may be used after that.
  const Handle<PoolItem> model = loaded->obj;
  EXPECT_EQ(model->GetTransform().GetParent().Get(), store->Transform());
  EXPECT_FALSE(store->LoadSync("Prefabs/Missing", &panel->GetTransform()));

  store->Destroy(a);
  EXPECT_EQ(store->TEST_Find("Prefabs/Item")->count, 1);
  store->Destroy(b);
  EXPECT_EQ(store->TEST_Count(), 0);
  EXPECT_EQ(PoolWorld::Pools().TEST_LiveCount(), 0);  // the template went back
  const Handle<PoolItem> stranger = world.runtime.CreateObject("Stranger")->AddComponent<PoolItem>();
  // An object the store never made is destroyed all the same, without disturbing any count.
  store->Destroy(stranger);
  // One frame carries out all the destructions requested above, including that of the template.
  world.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(model);
  EXPECT_FALSE(stranger);

  // The asynchronous form stores one template however many loads race.
  std::vector<Handle<PoolItem>> arrived;
  // Both loads are requested before a frame runs, so neither finds a stored template at first.
  // Whichever finishes second must use the one already stored, giving one entry with a count of 2.
  for (int i = 0; i < 2; ++i)
    store->LoadASync("Prefabs/Item", &panel->GetTransform(), [&](Handle<PoolItem> copy) { arrived.push_back(copy); });
  // The frame limit turns a callback that never comes into a failed check instead of a hang.
  for (int frame = 0; frame < 10 && arrived.size() < 2; ++frame) world.Step();
  ASSERT_EQ(arrived.size(), 2u);
  EXPECT_TRUE(arrived[0] && arrived[1]);
  EXPECT_EQ(store->TEST_Count(), 1);
  EXPECT_EQ(store->TEST_Find("Prefabs/Item")->count, 2);
  EXPECT_EQ(PoolWorld::Pools().TEST_LiveCount(), 1);
  // Clear drops the entry and gives the template back even though two copies are still counted.
  store->Clear();
  EXPECT_EQ(store->TEST_Count(), 0);
  EXPECT_EQ(PoolWorld::Pools().TEST_LiveCount(), 0);
}

}  // namespace
