// Damage numbers over a served damage-number template and font: the ring
// of ten objects per type, each type's own first object, showing during a
// release, parking, release and reload, a template lost with its parent;
// and the hero model cache: one object per id, deactivation, release.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "account/account_components.h"
#include "account/damage_stage.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/panels/damage_controller.h"
#include "ui/panels/model_cache_manager.h"
#include "ui/testing/ui_fixture_world.h"

namespace {

namespace Engine = Platform::Engine;
using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;

// The component type must match the name looked up in SetUp, or the number could not be built. The
// child Num is there so that a test can see a layer change reach below the root object.
constexpr const char* kDamageTemplate = R"({
  "name": "DamageStage", "ui": true,
  "components": [{"type": "DamageStage"}],
  "children": [{"name": "Num", "ui": true}]
})";

// Stands in for the map: CacheDamage asks the installed port for the transform under which pooled
// numbers are parked.
class DnCacheRootPort final : public IDamageMapPort {
 public:
  explicit DnCacheRootPort(Handle<Transform> root) : mRoot(std::move(root)) {}
  Handle<Transform> CacheRoot() const override { return mRoot; }

 private:
  Handle<Transform> mRoot;
};

// DamageController keeps its template, pools, loader and release flag in static members, so they
// would leak from one test into the next unless both SetUp and TearDown reset them.
class DamageNumbersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ComponentRegistry& registry = w.runtime.Registry();
    // The lookups keep a component from being registered twice, whether or not the fixture world
    // has already added it.
    if (registry.Find("DamageStage") == nullptr) RegisterAccountComponents(registry);
    if (registry.Find("ModelCacheManager") == nullptr) RegisterUiDamageComponents(registry);
    DamageController::TEST_Reset();
  }
  // Runs while the world still exists, so the static handles and the installed port, which may
  // hold a transform of this world, are dropped before its runtime goes away.
  void TearDown() override {
    DamageController::TEST_Reset();
    DamageMapPort::Reset();
  }

  // Without the font just the template is served, which lets a test show numbers whose sprite
  // asset cannot be loaded.
  void ServeDamage(bool withFont = true) {
    if (withFont)
      UiTesting::WriteBundleFile(w.folder.Path() / "PicFont/Font_Damage.asset",
                                 Platform::Assets::BundleBuilder()
                                     .AddSpriteFont("Font_Damage", "DamageTex", {"D_1", "D_2"})
                                     .Build());
    w.ServeTemplate("Prefabs/UI/Battle/DamageStage", kDamageTemplate);
  }
  Handle<Transform> Parent(const char* name) {
    return HandleOf(&w.runtime.CreateUIObject(name, &w.uiRoot->GetTransform())->GetTransform());
  }
  static DamageController& Controller() { return DamageController::Instance(); }
  // Returns null both before the map exists and when the type has no pool, and never creates one.
  // The map owns the result, so the pointer is good until Release empties the map; fetch it again
  // after that.
  static DamageCacheData* Pool(DamageType type) {
    if (DamageController::damageCaches == nullptr) return nullptr;
    const auto found = DamageController::damageCaches->find(type);
    return found != DamageController::damageCaches->end() ? found->second.get() : nullptr;
  }
  // Keeps the child order, so comparing two lists also checks in which order the objects were
  // attached.
  static std::vector<int32_t> ChildIds(const Transform& parent) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < parent.ChildCount(); ++i)
      ids.push_back(parent.GetChild(i)->GetSceneObject().GetInstanceID());
    return ids;
  }
  static int32_t IdOf(const Handle<DamageStage>& stage) { return stage->GetSceneObject().GetInstanceID(); }

  UiTesting::UiFixtureWorld w;
};

// Ten shows fill the ring, and each further show takes the object at currentIndex, moves it under
// the new parent and restarts it.
TEST_F(DamageNumbersTest, TwelveNumbersMakeTenObjectsAndTheLastTwoReuseTheFirstTwo) {
  ServeDamage();
  // Set before the first show, so that the copies and their Num children are expected on layer 5.
  Controller().Layer(5);
  const Handle<Transform> first = Parent("First");
  const Handle<Transform> second = Parent("Second");
  for (int i = 0; i < 10; ++i) Controller().ShowDamage(first, 100 + i, DamageType::Normal);
  DamageCacheData* pool = Pool(DamageType::Normal);
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->damages.size(), 10u);
  // The index runs from 0 to 9 and wraps, so after ten shows it points at slot 0 again.
  EXPECT_EQ(pool->currentIndex, 0);
  ASSERT_NE(pool->spriteAsset, nullptr);
  EXPECT_EQ(pool->spriteAsset->GetName(), "Font_Damage");

  std::set<int32_t> distinct;
  for (const auto& stage : pool->damages) {
    ASSERT_TRUE(stage);
    distinct.insert(IdOf(stage));
    Transform& t = stage->GetSceneObject().GetTransform();
    EXPECT_EQ(t.GetParent(), first);
    EXPECT_EQ(stage->GetSceneObject().GetLayer(), 5);
    EXPECT_EQ(t.Find("Num")->GetSceneObject().GetLayer(), 5);
    EXPECT_TRUE(stage->HidePending());
  }
  EXPECT_EQ(distinct.size(), 10u);

  // Shows eleven and twelve take slots 0 and 1. The pool stays at ten, the second parent receives
  // those two objects in slot order, and the index ends at 2.
  Controller().ShowDamage(second, 11, DamageType::Normal);
  Controller().ShowDamage(second, 12, DamageType::Normal);
  EXPECT_EQ(pool->damages.size(), 10u);
  EXPECT_EQ(ChildIds(*second), (std::vector<int32_t>{IdOf(pool->damages[0]), IdOf(pool->damages[1])}));
  EXPECT_EQ(pool->currentIndex, 2);
  // A reused object is placed at its new parent's origin.
  const Engine::Vector3 origin = pool->damages[1]->GetSceneObject().GetTransform().GetLocalPosition();
  EXPECT_EQ(origin.x, 0.f);
  EXPECT_EQ(origin.y, 0.f);
}

// Were the loaded template itself used as the first number, two types would share one object and
// the second show would restart the first; hence the checks for distinct ids and for a template
// that stays inactive.
TEST_F(DamageNumbersTest, EachTypeStartsFromItsOwnCopyAndTheTemplateStaysHidden) {
  ServeDamage();
  const Handle<Transform> parent = Parent("Battle");
  Controller().ShowDamage(parent, 50, DamageType::Normal);
  Controller().ShowDamage(parent, 90, DamageType::Critical);
  DamageCacheData* normal = Pool(DamageType::Normal);
  DamageCacheData* critical = Pool(DamageType::Critical);
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(critical, nullptr);
  ASSERT_TRUE(normal->damages[0] && critical->damages[0]);
  EXPECT_NE(IdOf(normal->damages[0]), IdOf(critical->damages[0]));
  // Both numbers stay on screen: the second did not restart the first.
  EXPECT_TRUE(normal->damages[0]->HidePending());
  EXPECT_TRUE(critical->damages[0]->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(normal->damages[0]->GetSceneObject().ActiveSelf());
  ASSERT_TRUE(DamageController::cachePrefab);
  EXPECT_FALSE(DamageController::cachePrefab->ActiveSelf());
  EXPECT_NE(DamageController::cachePrefab->GetInstanceID(), IdOf(normal->damages[0]));
}

TEST_F(DamageNumbersTest, ShowingWhileAReleaseRunsDoesNothing) {
  ServeDamage();
  // Release raises and lowers this flag within one call, so the test raises it by hand to see the
  // state in between. ShowDamage must return before it loads the template or creates the pool map.
  DamageController::isReleage = true;
  Controller().ShowDamage(Parent("Battle"), 7, DamageType::Normal);
  EXPECT_FALSE(DamageController::cachePrefab);
  EXPECT_EQ(DamageController::damageCaches, nullptr);
  DamageController::isReleage = false;
}

TEST_F(DamageNumbersTest, ReleaseDestroysEverythingAndTheNextNumberLoadsAgain) {
  ServeDamage();
  const Handle<Transform> parent = Parent("Battle");
  for (int i = 0; i < 3; ++i) Controller().ShowDamage(parent, i, DamageType::Shield);
  // The handles are copied out because Release empties the pools, and the test still needs them to
  // see whether the objects are gone.
  const std::vector<Handle<DamageStage>> shown = Pool(DamageType::Shield)->damages;
  const Handle<SceneObject> prefab = DamageController::cachePrefab;

  Controller().Release();
  EXPECT_FALSE(DamageController::isReleage);
  EXPECT_EQ(DamageController::assetLoader, nullptr);
  // The map itself survives a release and is merely emptied, so looking up a pool now gives null.
  EXPECT_TRUE(DamageController::damageCaches->empty());
  // The handles and the child count are read after a step, which gives the destruction time to
  // take effect.
  w.Step();
  EXPECT_FALSE(prefab);
  for (const auto& stage : shown) EXPECT_FALSE(stage);
  EXPECT_EQ(parent->ChildCount(), 0);

  // Loader, template and pool are all gone at this point, so this one call has to rebuild them.
  Controller().ShowDamage(parent, 4, DamageType::Shield);
  ASSERT_NE(Pool(DamageType::Shield), nullptr);
  EXPECT_TRUE(Pool(DamageType::Shield)->damages[0]->HidePending());
  EXPECT_TRUE(DamageController::cachePrefab);
}

// With no template loaded, the pool map stays null, whereas a release after a load leaves an empty
// map.
TEST_F(DamageNumbersTest, ReleaseWithoutTemplateOnlyTogglesTheFlag) {
  Controller().Release();  // nothing was ever loaded
  EXPECT_FALSE(DamageController::isReleage);
  EXPECT_EQ(DamageController::damageCaches, nullptr);
}

TEST_F(DamageNumbersTest, ParkingMovesEveryPooledObjectUnderTheMapCacheRootKeepingPlacement) {
  ServeDamage();
  const Handle<Transform> parent = Parent("Battle");
  Controller().ShowDamage(parent, 1, DamageType::Energy);
  Controller().ShowDamage(parent, 2, DamageType::Normal_Cure);
  Controller().CacheDamage();  // no map frame: nothing moves
  // The template hangs under the parent of the show that loaded it, which makes three children:
  // the template and one number from each of the two types.
  EXPECT_EQ(parent->ChildCount(), 3);  // the template and two numbers

  const Handle<Transform> cacheRoot = Parent("CacheRoot");
  // From here on CacheDamage has a root to move the pooled objects to.
  DamageMapPort::Install(std::make_shared<DnCacheRootPort>(cacheRoot));
  // Parking moves the object and does not replace it, so this reference can be read again
  // afterwards.
  Transform& moved = Pool(DamageType::Energy)->damages[0]->GetSceneObject().GetTransform();
  // A position away from the origin shows that the local placement is kept on the move: x must
  // still be 3.
  moved.SetLocalPosition({3, 4, 0});
  Controller().CacheDamage();
  EXPECT_EQ(parent->ChildCount(), 1);  // the template is not pooled
  EXPECT_EQ(cacheRoot->ChildCount(), 2);
  EXPECT_EQ(moved.GetLocalPosition().x, 3.f);
}

TEST_F(DamageNumbersTest, NumbersShowWithoutTheFontAndAfterTheirParentIsGone) {
  ServeDamage(/*withFont=*/false);
  Handle<Transform> parent = Parent("Battle");
  Controller().ShowDamage(parent, 1, DamageType::FlyWord);
  DamageCacheData* pool = Pool(DamageType::FlyWord);
  ASSERT_NE(pool, nullptr);
  // A missing font leaves the sprite asset null but does not stop the number from being shown.
  EXPECT_EQ(pool->spriteAsset, nullptr);
  EXPECT_TRUE(pool->damages[0]->HidePending());

  // The template and the shown object go down with the battle's parent.
  w.runtime.Destroy(&parent->GetSceneObject());
  w.Step();
  EXPECT_FALSE(DamageController::cachePrefab);
  // The ring fills up, then a fresh copy takes the lost object's slot.
  const Handle<Transform> next = Parent("NextBattle");
  // Slot 0 still holds the dead handle and the index stands at 1. Nine shows append slots 1 to 9,
  // the index wraps, and the tenth finds slot 0 empty and fills it with a fresh copy.
  for (int i = 0; i < 10; ++i) Controller().ShowDamage(next, i, DamageType::FlyWord);
  ASSERT_EQ(pool->damages.size(), 10u);
  for (const auto& stage : pool->damages) EXPECT_TRUE(stage && stage->HidePending());
  EXPECT_EQ(next->ChildCount(), 11);  // the reloaded template and ten numbers
}

// --- Hero model cache.

class ModelCacheTest : public DamageNumbersTest {
 protected:
  // The manager lets go of its objects before the base class resets the damage state; the check
  // covers a world that has no manager.
  void TearDown() override {
    if (auto manager = ModelCacheManager::Instance()) manager->Release();
    DamageNumbersTest::TearDown();
  }
};

TEST_F(ModelCacheTest, OneObjectPerIdFromOneTemplateAndNoneCachedWhenTheLoadFails) {
  const Handle<ModelCacheManager> manager = ModelCacheManager::Instance();
  ASSERT_TRUE(manager);
  // A failed load must not leave an empty entry behind, or the request for 501 after the template
  // is served would find that entry instead of loading.
  EXPECT_FALSE(manager->GetHeroPrefab(501));  // nothing served yet
  EXPECT_TRUE(manager->modelCachePrefabs.empty());

  w.ServeTemplate("Prefabs/Unit/Hero_Water_501", R"({"name": "Hero_Water_501"})");
  const auto hero = manager->GetHeroPrefab(501);
  ASSERT_TRUE(hero);
  EXPECT_EQ(manager->GetHeroPrefab(501), hero);
  // Just the 501 template is served, yet id 777 gets an object as well: the id keys the cache and
  // does not choose the template in this test.
  const auto other = manager->GetHeroPrefab(777);
  ASSERT_TRUE(other);
  EXPECT_NE(other, hero);
  Handle<SceneObject> handed;
  // The callback has to run before the call returns, since handed is compared right away.
  manager->GetHeroPrefab(777, [&](Handle<SceneObject> got) { handed = got; });
  EXPECT_EQ(handed, other);

  // Deactivates the object but keeps it cached; the unknown id after it must leave the other
  // object active.
  manager->CachePrefab(501);
  manager->CachePrefab(12);  // not cached: nothing
  EXPECT_FALSE(hero->ActiveSelf());
  EXPECT_TRUE(other->ActiveSelf());
}

TEST_F(ModelCacheTest, ReleaseDestroysTheObjectsAndEmptiesTheCache) {
  w.ServeTemplate("Prefabs/Unit/Hero_Water_501", R"({"name": "Hero_Water_501"})");
  const Handle<ModelCacheManager> manager = ModelCacheManager::Instance();
  const auto hero = manager->GetHeroPrefab(501);
  manager->Release();
  // The manager stays usable after a release: its loader and entries are gone, and the next
  // request loads the template and builds a new object.
  EXPECT_TRUE(manager->modelCachePrefabs.empty());
  EXPECT_EQ(manager->assetLoader, nullptr);
  w.Step();
  EXPECT_FALSE(hero);
  const auto again = manager->GetHeroPrefab(501);
  ASSERT_TRUE(again);
  EXPECT_NE(again, hero);
}

}  // namespace
