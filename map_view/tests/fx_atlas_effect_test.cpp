// Atlas effects: the frame's pool on the cache root, binding by name (one
// effect per name), placement by the sprite's turn, giving back on release,
// reset and destruction, reuse of parked effects and the load time-out.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lua.hpp>

#include "anim/anim_lua_types.h"
#include "anim/effects/client_effect_comp.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "map_data/atlas_value.h"
#include "map_view/cell_node.h"
#include "map_view/map_atlas_effect_comp.h"
#include "map_view/map_atlas_effect_lua_types.h"
#include "map_view/map_atlas_effect_pool.h"
#include "map_view/testing/map_view_world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using MapViewTesting::MapViewWorld;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// Drives map nodes and the shared effect pool through a simulated world whose frames advance only
// by Step. A node's bind starts a load that ends some frames later, so the tests step before they
// look at the node's effects by name. Releasing, resetting or destroying the node sends the effect
// back to the pool's queue for that name, where PooledCount makes it visible. The last tests call
// the pool directly, from C++ and from Lua, without a node.
constexpr const char* kSmoke = "Smoke";
// Frames enough for a bind to end (local loads answer at once; the bind
// waits a frame after placing), well inside the time-out.
constexpr int32_t kLoadFrames = 8;

// Offsets, scales and the rotation are whole numbers in ten-thousandths: 5000 places the effect
// 0.5 units over, 20000 doubles its size and 900000 turns it 90 degrees. A null name leaves
// effectName as AtlasValue makes it, while an empty string is assigned, so the two are separate
// inputs.
AtlasValue FxEntry(const char* effectName = kSmoke) {
  AtlasValue entry;
  entry.name = "ruin_1";
  entry.atlasName = "StageObject_Atlas";
  if (effectName != nullptr) entry.effectName = effectName;
  entry.effectType = 1;  // animator
  entry.effectOffX = 5000;
  entry.effectOffY = 2500;
  entry.effectOffZ = -10000;
  entry.effectScaleX = entry.effectScaleY = entry.effectScaleZ = 20000;
  entry.effectRotationZ = 900000;  // 90 degrees
  return entry;
}

// GoogleTest builds a new fixture for each test, so pool counts start afresh there. Cases looped
// inside one test share the pool, which is why several of them register an effect name of their
// own.
class AtlasEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapViewWorld::AddAtlasEffect(kSmoke);
    parent = &world.MakeParent("Surface");
  }

  // A node object beside which effects are placed.
  Handle<MapAtlasEffectComp> MakeNode(int32_t layer = MapViewWorld::kMapLayer) {
    const auto object = world.Runtime().CreateObject("node", parent);
    object->SetLayer(layer);
    object->AddComponent<SpriteRenderer>();
    return object->AddComponent<MapAtlasEffectComp>();
  }

  // Gives an empty handle both when the node has no effect map yet and when the map lacks the
  // name, so callers can test the result without telling the two apart.
  EffectCompHandle Bound(const MapAtlasEffectComp& comp, const std::string& name = kSmoke) {
    if (!comp.BindEffects()) return {};
    const auto it = comp.BindEffects()->find(name);
    return it != comp.BindEffects()->end() ? it->second : EffectCompHandle();
  }

  static bool Shown(const IClientEffectComp& effect) {
    return effect.GetSceneObject().GetComponent<SpriteRenderer>()->IsEnabled();
  }

  // Parked: stopped, hidden and scaled to zero.
  static void ExpectParked(const IClientEffectComp& effect) {
    // All three signs are checked because reuse has to undo each of them: a later bind must start
    // play, enable the renderer and set the scale again.
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(Shown(effect));
    EXPECT_EQ(effect.GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
  }

  MapViewWorld world;
  Transform* parent = nullptr;
};

TEST_F(AtlasEffectTest, TheFramePutsThePoolOnItsCacheRoot) {
  MapAtlasEffectPool& pool = world.AtlasEffectPool();
  EXPECT_EQ(&pool.GetSceneObject(), MapMain::CacheRoot.Get());
  EXPECT_EQ(world.Frame().AtlasEffectPool().get(), &pool);
  // The count tells a missing queue, -1, from an existing but empty one, 0.
  EXPECT_EQ(pool.PooledCount(kSmoke), -1);  // a name's queue comes with its first release
}

TEST_F(AtlasEffectTest, AnEntryWithoutAnEffectBindsNothing) {
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    const Handle<MapAtlasEffectComp> node = MakeNode();
    node->BindEffect(FxEntry(name), {1, 2, 0}, 0, "MapSorting", 3);
    world.Step(kLoadFrames);
    // The map itself is absent, not merely empty: an entry without an effect name leaves the node
    // as if it had never been bound.
    EXPECT_FALSE(node->BindEffects().has_value());
  }
}

TEST_F(AtlasEffectTest, TheEffectIsPlacedBesideTheNodeByTheSpritesTurn) {
  struct Case {
    int32_t turn;
    Vector3 position;
  };
  // With the node at (10, 20, 0) and an offset of (0.5, 0.25, -1), turn 0 adds the whole offset
  // and gives x 10.5. Turn 1 subtracts only the x part, giving 9.5, and leaves y and z as before.
  const Case cases[] = {
      {0, {10.5f, 20.25f, -1}},  // pos + offset
      {1, {9.5f, 20.25f, -1}},   // mirrored horizontally: x offset mirrored
      {2, {0, 0, 0}},            // no position is set: where the load put it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    const Handle<MapAtlasEffectComp> node = MakeNode(10);
    node->BindEffect(FxEntry(), {10, 20, 0}, c.turn, "MapSorting", 4);
    world.Step(kLoadFrames);
    const EffectCompHandle effect = Bound(*node);
    ASSERT_TRUE(effect);
    const Transform& trans = effect->GetTransform();
    // The effect hangs under the node's parent, not under the node, so its local position is in
    // the same space as the position passed to BindEffect. The layer, 10 here, is taken over from
    // the node.
    EXPECT_EQ(trans.GetParent().Get(), parent);
    EXPECT_EQ(effect->GetSceneObject().GetLayer(), 10);
    EXPECT_EQ(trans.GetLocalPosition(), c.position);
    EXPECT_EQ(trans.GetLocalScale(), (Vector3{2, 2, 2}));  // never mirrored
    EXPECT_NEAR(trans.GetLocalEulerAngles().z, 90, 1e-3);
    const auto* renderer = effect->GetSceneObject().GetComponent<SpriteRenderer>().Get();
    EXPECT_EQ(renderer->GetSortingLayerName(), "MapSorting");
    EXPECT_EQ(renderer->GetSortingOrder(), 4);
    EXPECT_TRUE(renderer->IsEnabled());
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->FileName(), kSmoke);
  }
}

TEST_F(AtlasEffectTest, BindingTwiceGivesOneEffect) {
  struct Case {
    const char* effect;     // a name of its own, so each case has its own queue
    int32_t framesBetween;  // 0: the second bind comes while the first loads
    int32_t parked;         // effects parked afterwards
  };
  // In the first case both binds start a load; one effect is kept and the surplus one is parked,
  // so the count is 1. In the second the name is already bound, nothing is given back and no queue
  // comes into being, hence -1.
  const Case cases[] = {{"WhileLoading", 0, 1}, {"OnceBound", kLoadFrames, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    MapViewWorld::AddAtlasEffect(c.effect);
    const Handle<MapAtlasEffectComp> node = MakeNode();
    node->BindEffect(FxEntry(c.effect), {}, 0, "MapSorting", 1);
    world.Step(c.framesBetween);
    const EffectCompHandle first = Bound(*node, c.effect);
    node->BindEffect(FxEntry(c.effect), {}, 0, "MapSorting", 1);
    world.Step(kLoadFrames);
    ASSERT_EQ(node->BindEffects()->size(), 1u);
    // The handle is empty when the second bind came during the first load, and then there is no
    // earlier effect to compare with.
    if (first) {
      EXPECT_EQ(Bound(*node, c.effect), first);  // the bound one is not moved
    }
    EXPECT_EQ(world.AtlasEffectPool().PooledCount(c.effect), c.parked);
  }
}

TEST_F(AtlasEffectTest, ANodeReleasedWhileLoadingNeverShowsItsEffect) {
  struct Case {
    const char* effect;
    bool destroy;  // the node's object goes instead of being reset
  };
  for (const Case& c : {Case{"Reset", false}, Case{"Destroyed", true}}) {
    SCOPED_TRACE(c.effect);
    MapViewWorld::AddAtlasEffect(c.effect);
    const Handle<MapAtlasEffectComp> node = MakeNode();
    node->BindEffect(FxEntry(c.effect), {}, 0, "MapSorting", 1);
    // No frame is stepped between the bind and this point, so the load is still under way when the
    // node lets go.
    if (c.destroy)
      world.Runtime().DestroyImmediate(&node->GetSceneObject());
    else
      node->ResetComp();
    world.Step(kLoadFrames);
    if (!c.destroy) {
      EXPECT_TRUE(node->BindEffects()->empty());
    }
    // The load still completes after its node has gone, and its effect must end up in the queue
    // instead of being lost or bound. A name per case keeps this at 1, since a shared one would
    // let the second case meet the first one's parked effect.
    EXPECT_EQ(world.AtlasEffectPool().PooledCount(c.effect), 1);
  }
}

TEST_F(AtlasEffectTest, ReleasedEffectsWaitParkedForTheNextNodeOfTheName) {
  const Handle<MapAtlasEffectComp> a = MakeNode();
  a->BindEffect(FxEntry(), {}, 0, "MapSorting", 1);
  world.Step(kLoadFrames);
  const EffectCompHandle effect = Bound(*a);
  ASSERT_TRUE(effect);

  a->RemoveBindEffect();
  EXPECT_TRUE(a->BindEffects()->empty());
  ExpectParked(*effect);
  EXPECT_EQ(world.AtlasEffectPool().PooledCount(kSmoke), 1);
  a->RemoveBindEffect();  // a second release finds nothing bound
  EXPECT_EQ(world.AtlasEffectPool().PooledCount(kSmoke), 1);

  const Handle<MapAtlasEffectComp> b = MakeNode();
  b->BindEffect(FxEntry(), {3, 4, 0}, 0, "MapSorting", 2);
  world.Step(2);  // a parked effect needs no load
  EXPECT_EQ(Bound(*b), effect);
  // The queue stays once it has been made, so taking its only effect leaves 0 and not the -1 of a
  // name never released.
  EXPECT_EQ(world.AtlasEffectPool().PooledCount(kSmoke), 0);
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_TRUE(Shown(*effect));
  EXPECT_EQ(effect->GetTransform().GetLocalScale(), (Vector3{2, 2, 2}));

  MapAtlasEffectComp* destroyed = b.Get();
  world.Runtime().DestroyImmediate(&destroyed->GetSceneObject());  // destruction gives back too
  EXPECT_TRUE(destroyed->IsDestroy);
  ExpectParked(*effect);
  EXPECT_EQ(world.AtlasEffectPool().PooledCount(kSmoke), 1);
}

// Effects are keyed by name within a node, so two names are needed to have two bound at once. The
// calls come after both loads have ended, and the loop then checks each entry in the map.
TEST_F(AtlasEffectTest, ShowHideAndOrderReachEveryBoundEffect) {
  MapViewWorld::AddAtlasEffect("Glow");
  const Handle<MapAtlasEffectComp> node = MakeNode();
  node->BindEffect(FxEntry(), {}, 0, "MapSorting", 1);
  node->BindEffect(FxEntry("Glow"), {}, 0, "MapSorting", 1);
  world.Step(kLoadFrames);
  ASSERT_EQ(node->BindEffects()->size(), 2u);
  node->EnableRender(false);
  node->SetSortingOrder("Map", 7);
  for (const auto& [name, effect] : *node->BindEffects()) {
    SCOPED_TRACE(name);
    const auto* renderer = effect->GetSceneObject().GetComponent<SpriteRenderer>().Get();
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_EQ(renderer->GetSortingLayerName(), "Map");
    EXPECT_EQ(renderer->GetSortingOrder(), 7);
  }
}

// GetEffectComp hands back a playing effect in the same call, with no Step needed, and leaves it
// under the cache root. When the parked effect has been destroyed, its queue entry is discarded
// and a new effect is made, so the count ends at 0 with a different handle.
TEST_F(AtlasEffectTest, TheSynchronousTwinSkipsADestroyedParkedEffect) {
  MapAtlasEffectPool& pool = world.AtlasEffectPool();
  const EffectCompHandle first = pool.GetEffectComp(kSmoke, 1);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_EQ(first->GetTransform().GetParent().Get(), &world.CacheRoot());
  pool.RecoverEffectComp(kSmoke, first);
  EXPECT_EQ(pool.GetEffectComp(kSmoke, 1), first);  // reused, playing again
  EXPECT_TRUE(first->IsPlaying());

  pool.RecoverEffectComp(kSmoke, first);
  world.Runtime().DestroyImmediate(&first->GetSceneObject());
  const EffectCompHandle second = pool.GetEffectComp(kSmoke, 1);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.PooledCount(kSmoke), 0);
  pool.RecoverEffectComp(kSmoke, first);  // a destroyed effect is dropped
  EXPECT_EQ(pool.PooledCount(kSmoke), 0);
}

TEST_F(AtlasEffectTest, ALoadAnswersNoneAfterOneHundredFrames) {
  std::vector<int64_t> answers;  // frame of each answer
  // Starts as true so that the final check passes only if the callback really ran and received an
  // empty handle.
  bool got = true;
  const int64_t start = world.Runtime().FrameCount();
  world.Ctrl().StartRoutine(world.AtlasEffectPool().CreateEffectCompAsync(
      "Missing", 1, [&](const EffectCompHandle& effect) {
        answers.push_back(world.Runtime().FrameCount() - start);
        got = static_cast<bool>(effect);
      }));
  world.Step(MapAtlasEffectPool::kLoadWaitFrames - 1);
  EXPECT_TRUE(answers.empty());
  world.Step(5);
  // Comparing the whole list proves two things at once: the answer came exactly kLoadWaitFrames
  // after the start, and the extra frames stepped did not bring a second one.
  EXPECT_EQ(answers, (std::vector<int64_t>{MapAtlasEffectPool::kLoadWaitFrames}));
  EXPECT_FALSE(got);

  // A node bound to the missing effect stays without one, unlogged.
  const Handle<MapAtlasEffectComp> node = MakeNode();
  node->BindEffect(FxEntry("Missing"), {}, 0, "MapSorting", 1);
  world.Step(MapAtlasEffectPool::kLoadWaitFrames + 2);
  // Unlike an entry without an effect name, this bind did create the node's map; it just never
  // gains an entry.
  EXPECT_TRUE(node->BindEffects()->empty());
}

TEST_F(AtlasEffectTest, ScriptsTakeAndGiveBackEffectsThroughThePool) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterAnimLuaTypes(registry);
  RegisterMapAtlasEffectLuaTypes(registry);
  // The loader finds no script for any name, so the chunk can use only the registered types and
  // the global set below.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  {
    // The lock covers only the raw stack work of pushing the pool and naming it, and its scope
    // ends before DoString runs.
    const auto lock = lua.State().Lock();
    Platform::Lua::Push(lua.State().Raw(), &world.AtlasEffectPool());
    lua_setglobal(lua.State().Raw(), "pool");
  }
  const auto result = lua.DoString(R"(
    local fx = pool:GetEffectComp("Smoke", 1)
    local playing = fx.IsPlaying
    pool:RecoverEffectComp("Smoke", fx)
    local again = pool:GetEffectComp("Smoke", 1)
    return table.concat({Game.GameMap.MapAtlasEffectPool.AtlasEffectBasePath, tostring(playing),
                         fx.FileName, tostring(again == fx)}, " "))",
                                   "atlas effect pool");
  EXPECT_EQ(lua.ToText(result.at(0)), "Prefabs/Effect/MapAtlas true Smoke true");
  // The script took the effect, gave it back and took it again, so the queue exists but is empty
  // at the end.
  EXPECT_EQ(world.AtlasEffectPool().PooledCount(kSmoke), 0);
}

}  // namespace
