// Script object pools: the kind check of newly loaded objects, the cache
// limit with Put and PutList, the quit flag, objects destroyed from
// outside, and the script-path keyed pool (wrong path destroyed, a second
// give-back refused, re-creation once the idle objects are gone).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/lua_script.h"
#include "frame/script_object_pools.h"
#include "game_utils/app_quit_state.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/resource_despawn_port.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

constexpr float kScriptPoolFrame = 1.0f / 32;

// The despawn port records names and destroys at once; the load function
// makes objects named by the case under the parent asked.
class ScriptPoolsTest : public ::testing::Test {
 protected:
  ScriptPoolsTest() {
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    RegisterLuaScriptComponents(runtime.Registry());
    GameUtils::ResourceDespawnPort::SetDespawnHandler(
        [this](SceneObject& object, GameUtils::DespawnType) {
          despawned.push_back(object.GetName());
          runtime.DestroyImmediate(&object);
        });
    cache = runtime.CreateObject("Cache");
    panel = runtime.CreateObject("Panel");
  }
  ~ScriptPoolsTest() override {
    GameUtils::ResourceDespawnPort::SetDespawnHandler(nullptr);
    GameUtils::AppQuitState::Flag = false;
  }

  // An object named `name` under `parent`, with a LuaScript of `path`
  // (none when `path` is null) or a plain LifecycleComp when `plain`.
  Handle<SceneObject> Make(const std::string& name, const char* path, bool plain = false,
                           Transform* parent = nullptr) {
    Handle<SceneObject> object = runtime.CreateObject(name, parent);
    if (plain) object->AddComponent<LifecycleComp>();
    if (path != nullptr) object->AddComponent<LuaScript>()->LuaScriptPath = path;
    return object;
  }

  std::shared_ptr<LuaScriptPool> MakeScriptPool(int32_t max) {
    return LuaScriptPool::Create(
        "Test/Script/Item",
        [this](Transform* parent) { return Make("item" + std::to_string(++loads), "Test/Script/Item", false, parent); },
        [](const Handle<LuaScript>& item, Transform* parent) {
          item->GetTransform().SetParent(parent);
        },
        cache->GetTransform(), max);
  }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> cache;
  Handle<SceneObject> panel;
  std::vector<std::string> despawned;
  int loads = 0;
};

TEST_F(ScriptPoolsTest, LoadedObjectsOfTheWrongKindAreDestroyedOrLeft) {
  struct Case {
    const char* what;
    const char* name;
    const char* path;  // LuaScript path; null: no LuaScript
    bool plain;        // a plain LifecycleComp
    bool objPool;      // LifecycleObjPool (else LuaScriptPool)
    bool accepted;
    bool destroyed;
  };
  const Case cases[] = {
      {"template name accepted", "ItemCell", nullptr, true, true, true, false},
      {"copy suffix refused", "ItemCell(Clone)", nullptr, true, true, false, true},
      {"no LifecycleComp left alone", "ItemCell", nullptr, false, true, false, false},
      {"a LuaScript is a LifecycleComp", "ItemCell", "Any/Path", false, true, true, false},
      {"same script path accepted", "X", "Test/Script/Item", false, false, true, false},
      {"other script path refused", "X", "Test/Script/Other", false, false, false, true},
      {"path differs by case refused", "X", "test/script/item", false, false, false, true},
      {"plain comp is no LuaScript", "X", nullptr, true, false, false, false},
  };
  for (const Case& c : cases) {
    despawned.clear();
    Handle<SceneObject> loaded;
    auto load = [&](Transform* parent) {
      loaded = Make(c.name, c.path, c.plain, parent);
      return loaded;
    };
    Handle<LifecycleComp> got;
    if (c.objPool) {
      auto pool = LifecycleObjPool::Create(
          "UI/Prefabs/ItemCell", load, [](const Handle<LifecycleComp>&, Transform*) {},
          cache->GetTransform(), 5);
      got = pool->Get(&panel->GetTransform());
      EXPECT_EQ(pool->LoadObjPath(), "UI/Prefabs/ItemCell");
    } else {
      auto pool = LuaScriptPool::Create(
          "Test/Script/Item", load, [](const Handle<LuaScript>&, Transform*) {},
          cache->GetTransform(), 5);
      got = pool->Get(&panel->GetTransform());
      EXPECT_EQ(pool->ScriptPath(), "Test/Script/Item");
    }
    EXPECT_EQ(static_cast<bool>(got), c.accepted) << c.what;
    EXPECT_EQ(despawned, c.destroyed ? std::vector<std::string>{c.name}
                                     : std::vector<std::string>{})
        << c.what;
    EXPECT_EQ(static_cast<bool>(loaded), !c.destroyed) << c.what;
    if (!c.destroyed) {
      EXPECT_EQ(loaded->GetTransform().GetParent().Get(), &panel->GetTransform()) << c.what;
      EXPECT_EQ(loaded->GetComponents<LifecycleComp>().size(), (c.plain || c.path) ? 1u : 0u)
          << c.what << ": no component added";
      runtime.DestroyImmediate(loaded.Get());
    }
  }
}

TEST_F(ScriptPoolsTest, LuaScriptPoolLimitsPutListAndQuit) {
  auto pool = MakeScriptPool(5);
  std::vector<Handle<LuaScript>> lent;
  for (int i = 0; i < 7; ++i) lent.push_back(pool->Get(&panel->GetTransform()));
  ASSERT_EQ(loads, 7);

  for (int i = 0; i < 3; ++i) pool->Put(lent[static_cast<size_t>(i)]);
  pool->Put(lent[0]);  // idle already: refused
  EXPECT_EQ(pool->CacheCount(), 3);
  EXPECT_TRUE(lent[0]->InCache);
  EXPECT_EQ(lent[0]->GetTransform().GetParent().Get(), &cache->GetTransform());

  // 3 of 5 idle, a list of 4: the first 2 parked, the last 2 destroyed.
  const std::vector<Handle<LuaScript>> list(lent.begin() + 3, lent.end());
  pool->PutList(list);
  EXPECT_EQ(pool->CacheCount(), 5);
  EXPECT_EQ(despawned, (std::vector<std::string>{"item6", "item7"}));

  // Reused oldest first, not loaded.
  Handle<LuaScript> again = pool->Get(&panel->GetTransform());
  EXPECT_EQ(again, lent[0]);
  EXPECT_FALSE(again->InCache);
  EXPECT_EQ(again->GetTransform().GetParent().Get(), &panel->GetTransform());  // reset for it
  EXPECT_EQ(loads, 7);

  // While quitting, Put leaves the item alone; Clear still destroys.
  GameUtils::AppQuitState::Flag = true;
  pool->Put(again);
  EXPECT_EQ(pool->CacheCount(), 4);
  EXPECT_TRUE(again);
  despawned.clear();
  pool->Clear();
  EXPECT_EQ(despawned, (std::vector<std::string>{"item2", "item3", "item4", "item5"}));
  EXPECT_EQ(pool->CacheCount(), 0);
}

TEST_F(ScriptPoolsTest, LuaScriptPoolOldestDestroyedOutsideIsReplacedByALoad) {
  auto pool = MakeScriptPool(5);
  Handle<LuaScript> a = pool->Get(nullptr);
  Handle<LuaScript> b = pool->Get(nullptr);
  pool->Put(a);
  pool->Put(b);
  runtime.Destroy(&a->GetSceneObject());
  runtime.Step(kScriptPoolFrame);
  Handle<LuaScript> got = pool->Get(&panel->GetTransform());
  EXPECT_EQ(got->GetSceneObject().GetName(), "item3");
  EXPECT_EQ(pool->CacheCount(), 1);  // b stays idle
}

// ObjectPoolForLua: items are LuaScripts of `kKey` made by the create
// handler; resets are recorded.
class ObjectPoolForLuaTest : public ScriptPoolsTest {
 protected:
  static constexpr const char* kKey = "Test/Script/Button";

  ObjectPoolForLuaTest()
      : pool(kKey, &cache->GetTransform(),
             [this] {
               return Handle<LuaScript>(
                   Make("made" + std::to_string(++loads), kKey)->GetComponent<LuaScript>());
             },
             [this](const Handle<LuaScript>& s) { resets.push_back(s->GetSceneObject().GetName()); }) {}

  ObjectPoolForLua pool;
  std::vector<std::string> resets;
};

TEST_F(ObjectPoolForLuaTest, PutChecksKeyAndRefusesASecondGiveBack) {
  EXPECT_EQ(pool.Key(), kKey);
  EXPECT_EQ(pool.PoolParent(), &cache->GetTransform());

  Handle<LuaScript> mine = Make("mine", kKey, false, &panel->GetTransform())->GetComponent<LuaScript>();
  Handle<SceneObject> otherObj = Make("other", "Test/Script/Events");
  Handle<LuaScript> other = otherObj->GetComponent<LuaScript>();
  Handle<LuaScript> dead = Make("dead", kKey)->GetComponent<LuaScript>();
  dead->SetIsDestroy(true);

  pool.Put(other);
  pool.Put(dead);
  pool.Put(mine);
  pool.Put(mine);
  EXPECT_EQ(pool.IdleCount(), 1);
  EXPECT_EQ(resets, (std::vector<std::string>{"mine"}));
  EXPECT_EQ(mine->GetTransform().GetParent().Get(), &cache->GetTransform());
  EXPECT_TRUE(dead);  // ignored, not destroyed
  runtime.Step(kScriptPoolFrame);
  EXPECT_FALSE(otherObj);  // wrong path: destroyed at the end of the frame

  // No quit check on Put; Clear does nothing while quitting.
  GameUtils::AppQuitState::Flag = true;
  Handle<LuaScript> second = pool.Get();
  EXPECT_EQ(second, mine);
  pool.Put(second);
  EXPECT_EQ(pool.IdleCount(), 1);
  pool.Clear();
  EXPECT_EQ(pool.IdleCount(), 1);
  GameUtils::AppQuitState::Flag = false;
  pool.Clear();
  EXPECT_EQ(pool.IdleCount(), 0);
  runtime.Step(kScriptPoolFrame);
  EXPECT_FALSE(mine);
  EXPECT_EQ(loads, 0);
}

TEST_F(ObjectPoolForLuaTest, GetAfterIdleObjectsDestroyedElsewhereCreates) {
  Handle<LuaScript> a = pool.Get();
  Handle<LuaScript> b = pool.Get();
  pool.Put(a);
  pool.Put(b);
  runtime.DestroyImmediate(&a->GetSceneObject());
  runtime.Destroy(b.Get());  // the component only
  runtime.Step(kScriptPoolFrame);
  Handle<LuaScript> got = pool.Get();
  EXPECT_EQ(got->GetSceneObject().GetName(), "made3");
  EXPECT_EQ(pool.IdleCount(), 0);
}

}  // namespace
