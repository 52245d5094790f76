// The map object's scene effects: life time, sorting order, placement,
// count-down, and their visibility after a view sync.

#include <memory>
#include <string>
#include <vector>

#include "anim/effects/map_effect_object.h"
#include "map_view/map_atlas_effect_pool.h"
#include "map_view/tests/obj_fixture.h"
#include "platform/engine/render/renderer.h"

namespace ObjTesting {
namespace {

// Shows scene effects on the fixture's map object and checks what the returned MapEffectObject and
// a lookup by its InstanceId say. The tests build their request with Launch, hand it to
// ShowSceneEffect, then move time forward by a direct update, the animation steps or a view sync
// pass. A lookup that gives null is how a test sees that an effect has ended. The map has to be
// shown first, which SetUp does for the whole suite.
constexpr const char* kObjFx = "Fx_ObjScene";

class ObjSceneEffectTest : public ObjMapObjectTest {
 protected:
  void SetUp() override {
    ObjMapObjectTest::SetUp();
    mapObject->Show([] {});  // renderers below an inactive parent are not sorted
    MapViewTesting::MapViewWorld::AddAtlasEffect(kObjFx);
  }
  // lifeMS and lifeTime are two separate sources of the life, both in milliseconds; passing 0
  // leaves that source unset. For example, Launch(1500, 2500, ...) ends up as 1.5 seconds, because
  // LifeMS wins over the parameters' life.
  static std::shared_ptr<LaunchMapEffect> Launch(int64_t lifeMS, float lifeTime, int32_t layer,
                                                 int32_t location, float scale = 1) {
    auto launch = std::make_shared<LaunchMapEffect>();
    launch->EffectParam->FileName = kObjFx;
    launch->EffectParam->FilePath =
        std::string(MapAtlasEffectPool::AtlasEffectBasePath) + "/" + kObjFx;
    launch->EffectParam->LifeTime = lifeTime;
    launch->EffectParam->Layer = layer;
    launch->EffectParam->Scale = scale;
    launch->LifeMS = lifeMS;
    launch->location = location;
    return launch;
  }
  // Gives -1 when the effect has no sprite renderer, so a missing renderer can't pass for the
  // order 0 that layers 0 and 4 expect.
  static int32_t Order(MapEffectObject& effect) {
    auto renderer = effect.GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
    return renderer ? renderer->GetSortingOrder() : -1;
  }
};

TEST_F(ObjSceneEffectTest, LifeTimeAndSortingOrderComeFromTheRequest) {
  struct Case {
    int64_t lifeMS;
    float paramLifeTime;
    int32_t layer;
    float life;
    int32_t order;  // 0: none set
  };
  const Case cases[] = {
      {0, 2500, 1, 2.5f, 5},  // no LifeMS: the parameters' life
      {1500, 2500, 2, 1.5f, 310}, {1, 0, 3, 0.001f, 335}, {0, 0, 0, 0, 0},  // no layer order
      {4000, 0, 4, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(c.layer));
    MapEffectObject* effect =
        mapObject->ShowSceneEffect(Launch(c.lifeMS, c.paramLifeTime, c.layer, 0), false);
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->lifeTime, c.life);
    EXPECT_EQ(Order(*effect), c.order);
    EXPECT_EQ(mapObject->SceneEffect(effect->InstanceId), effect);
  }
  // The cases share cell 0 and no time passes between them, so each effect is still listed beside
  // the earlier ones rather than replacing them.
  EXPECT_EQ(mapObject->SceneEffectCount(), 5u);
}

TEST_F(ObjSceneEffectTest, AnEffectStandsOnItsCellUnderTheItemsAndGoesWhenItsLifeRunsOut) {
  const int32_t location = ctrl.grid->ToIndex(3, 4);
  MapEffectObject* effect = mapObject->ShowSceneEffect(Launch(500, 0, 1, location, 2), false);
  ASSERT_NE(effect, nullptr);
  // The id is copied while the effect exists; after the life has run out, the test looks up by id
  // alone and leaves the old pointer untouched.
  const int32_t id = effect->InstanceId;
  EXPECT_EQ(effect->GetTransform().GetParent().Get(),
            mapObject->SortingLayer()->MapItemTransform());
  EXPECT_FLOAT_EQ(effect->GetTransform().GetPosition().x, ctrl.grid->PosX(location));
  EXPECT_FLOAT_EQ(effect->GetTransform().GetPosition().y, ctrl.grid->PosY(location));
  EXPECT_FLOAT_EQ(effect->GetTransform().GetLocalScale().x, 2);
  MapEffectObject* endless = mapObject->ShowSceneEffect(Launch(0, 0, 1, location), false);
  ASSERT_NE(endless, nullptr);
  // 500 ms is 0.5 seconds: the first quarter second leaves 0.25 and the effect stays, the second
  // brings it to zero and it is gone at exactly that point.
  mapObject->UpdateAllSceneEffect(0.25f);
  EXPECT_EQ(mapObject->SceneEffect(id), effect);
  mapObject->UpdateAllSceneEffect(0.25f);
  EXPECT_EQ(mapObject->SceneEffect(id), nullptr);
  EXPECT_EQ(mapObject->SceneEffectCount(), 1u);  // no life: never runs out
  // A request without the file name and path that Launch fills in shows nothing, and the caller
  // gets null.
  EXPECT_EQ(mapObject->ShowSceneEffect(std::make_shared<LaunchMapEffect>(), false), nullptr);
}

TEST_F(ObjSceneEffectTest, TheAnimationStepCountsEffectsDownOnlyWhileTheMapIsShown) {
  MapEffectObject* effect = mapObject->ShowSceneEffect(Launch(1000, 0, 1, 0), false);
  ASSERT_NE(effect, nullptr);
  const int32_t id = effect->InstanceId;
  mapObject->Hide(false);
  // Both steps pass 2 seconds, twice the effect's life of 1 second, so either one counting while
  // the map is hidden would remove it.
  mapObject->UpdateSkelanAnimation(2);
  world.Ctrl().StartRoutine(mapObject->UpdateAnimation(2), "ObjTestAnimation");
  world.Step();
  EXPECT_EQ(mapObject->SceneEffect(id), effect);
  mapObject->Show([] {});
  mapObject->UpdateSkelanAnimation(0.5f);
  EXPECT_EQ(mapObject->SceneEffect(id), effect);
  // Each of the two steps takes half a second off: 1 - 0.5 leaves the effect alive after the
  // first, and this routine uses up the rest. If only one of them counted, the effect would still
  // be found at the end.
  world.Ctrl().StartRoutine(mapObject->UpdateAnimation(0.5f), "ObjTestAnimation");
  world.Step();
  EXPECT_EQ(mapObject->SceneEffect(id), nullptr);
}

TEST_F(ObjSceneEffectTest, AViewSyncShowsTheEffectsInsideAndHidesTheOthers) {
  // Life 0 keeps both effects from expiring during the passes, so only the view decides their
  // state. The view (2,2)+2 covers columns 2 to 4 and holds cell (3,3); the view (8,2)+2 covers
  // columns 8 to 10 and holds cell (9,3).
  MapEffectObject* inside =
      mapObject->ShowSceneEffect(Launch(0, 0, 1, ctrl.grid->ToIndex(3, 3)), false);
  MapEffectObject* outside =
      mapObject->ShowSceneEffect(Launch(0, 0, 1, ctrl.grid->ToIndex(9, 3)), false);
  ASSERT_NE(inside, nullptr);
  ASSERT_NE(outside, nullptr);
  SetView(2, 2, 2, 2);
  SyncPass();
  EXPECT_TRUE(inside->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(outside->GetSceneObject().ActiveSelf());
  SetView(8, 2, 2, 2);
  SyncPass();
  EXPECT_FALSE(inside->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(outside->GetSceneObject().ActiveSelf());
}

}  // namespace
}  // namespace ObjTesting
