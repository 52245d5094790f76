// Map effect objects (life, sorting by layer, placement, following map
// items), the map's ready-component pool, and the named map effect player.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/effects/map_effect_animation.h"
#include "anim/effects/map_effect_components.h"
#include "anim/effects/map_effect_object.h"
#include "anim/effects/named_map_effect_play.h"
#include "anim/ports/map_effect_ports.h"
#include "anim/tests/effects_fixture.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using EffectsTesting::EffectWorld;
using EffectsTesting::kFxPath;
using EffectsTesting::kStep;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

// Cell n sits at (2n, 3n) with depth n / 2; half tiles are 4 × 2, zoom 1.
class MapFxBasicData : public MapEffectBasicData {
 public:
  // Different factors per axis make a swapped x and y show up: cell 4 lies at (8, 12) with depth
  // 2.
  float PosX(int32_t location, bool) const override { return 2.0f * location; }
  float PosY(int32_t location, bool) const override { return 3.0f * location; }
  float PosZ1_1(int32_t location) const override { return 0.5f * location; }
  float viewTiledHW() const override { return 4; }
  float viewTiledHH() const override { return 2; }
  float zoomFactor() const override { return 1; }
};

class MapFxMapObject : public MapEffectMapObject {
 public:
  const MapEffectBasicData* BasicData() const override { return &mData; }

 private:
  MapFxBasicData mData;
};

class MapFxItem : public IMapEffectItem {
 public:
  bool Moveable() const override { return mMoveable; }
  int32_t ItemSortingOrder() const override { return mOrder; }
  Handle<SceneObject> ItemObject() const override { return mObject; }

  bool mMoveable = false;
  int32_t mOrder = 50;
  Handle<SceneObject> mObject;
};

class MapFxMain : public MapMainPort {
 public:
  // Two different layers, so that a shown object and a cached one can be told apart by layer as
  // well as by their active state.
  int32_t Layer() const override { return 8; }
  int32_t CacheRootLayer() const override { return 9; }
};

class MapEffectsTest : public EffectWorld {
 protected:
  // The base set-up runs first, since the map components are registered on top of it. The
  // tear-down goes in the opposite order, so parked map effects are dropped while the effect pool
  // is still shared.
  void SetUp() override {
    EffectWorld::SetUp();
    RegisterAnimMapEffectComponents(mRuntime.Registry());
    MapEffectAnimation::ClearPool();
  }
  void TearDown() override {
    MapEffectAnimation::ClearPool();
    EffectWorld::TearDown();
  }

  // A particle effect carried by a map effect object made as the map
  // view makes it.
  MapEffectObject& Launch(int32_t layer, int64_t lifeMS = 0, float lifeTime = 0) {
    const EffectCompHandle comp = MapEffectAnimation::LoadMapEffectAnimation(
        "Fx_Once", kFxPath, static_cast<int32_t>(SpellEffectTypeEnum::SpellEffectType_Particels), mRoot, mMap, false);
    EXPECT_TRUE(comp);
    MapEffectObject& fx = *comp->Object()->AddComponent<MapEffectObject>();
    fx.InstanceId = comp->Object()->GetInstanceID();
    fx.mapEffect = std::make_shared<LaunchMapEffect>();
    fx.mapEffect->EffectParam->Layer = layer;
    fx.mapEffect->EffectParam->LifeTime = lifeTime;
    fx.mapEffect->LifeMS = lifeMS;
    fx.effectComp = comp;
    fx.mapObject = mMap;
    // Worked out last, because LifeSeconds depends on the two life values set above. A LifeMS of
    // 2000 gives 2 s; with LifeMS 0, a LifeTime of 1500 gives 1.5 s.
    fx.lifeTime = fx.mapEffect->LifeSeconds();
    return fx;
  }
  std::shared_ptr<MapFxItem> Item(Vector3 pos, bool moveable) {
    auto item = std::make_shared<MapFxItem>();
    item->mMoveable = moveable;
    item->mObject = mRuntime.CreateObject("Item");
    item->mObject->GetTransform().SetPosition(pos);
    return item;
  }
  static int32_t OrderOf(const MapEffectObject& fx) {
    return fx.GetSceneObject().GetComponentInChildren<Platform::Engine::ParticleSystemRenderer>(true)->GetSortingOrder();
  }

  // The map effect objects hold the map object only weakly, so this member is what keeps it alive
  // during a test.
  std::shared_ptr<MapFxMapObject> mMap = std::make_shared<MapFxMapObject>();
};

// Steps of 0.25 s are exact in binary, so the counts are exact too: 1500 ms take 6 steps, and a
// request of 2000 ms takes 8 and wins over the param's 500. Zero and negative requests with a
// param of 0 mean an endless life.
TEST_F(MapEffectsTest, LifeComesFromTheRequestElseFromItsParam) {
  struct Case {
    int64_t lifeMS;
    float lifeTime;
    int steps;  // quarter seconds until the life runs out; 0: never
  };
  const Case cases[] = {{0, 1500, 6}, {2000, 500, 8}, {0, 0, 0}, {-5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lifeMS << " ms, param " << c.lifeTime);
    MapEffectObject& fx = Launch(1, c.lifeMS, c.lifeTime);
    int ended = 0;
    // Forty steps are 10 s, five times the longest finite life in the table, so reaching the end
    // of the loop stands for never.
    for (int i = 1; i <= 40 && ended == 0; ++i)
      if (fx.UpdateLife(0.25f)) ended = i;
    EXPECT_EQ(ended, c.steps);
  }
}

TEST_F(MapEffectsTest, SceneEffectsSortByLayerAndStandOnTheirCell) {
  const std::pair<int32_t, int32_t> orders[] = {{1, 5}, {2, 310}, {3, 335}, {4, 0}};
  for (const auto& [layer, order] : orders) EXPECT_EQ(MapEffectObject::SceneSortingOrder(layer), order) << layer;

  MapEffectObject& fx = Launch(3);
  fx.SetSortingOrder(MapEffectObject::SceneSortingOrder(3));
  // Cell 4 gives x = 2 * 4, y = 3 * 4 and depth 0.5 * 4; the effect's z is then 0.001 below the
  // depth of its cell.
  fx.SetLocation(4);
  EXPECT_EQ(OrderOf(fx), 335);  // no bound item: the fog layer keeps its own order
  EXPECT_EQ(fx.GetSceneObject().GetComponentInChildren<Platform::Engine::ParticleSystemRenderer>(true)
                ->GetSortingLayerName(),
            "MapSorting");
  EXPECT_EQ(fx.location, 4);
  EXPECT_FLOAT_EQ(fx.posZ, 2 - 0.001f);
  EXPECT_EQ(fx.GetTransform().GetPosition(), (Vector3{8, 12, 2 - 0.001f}));

  fx.RenderEnable(false);
  EXPECT_FALSE(fx.GetSceneObject().ActiveSelf());
  fx.RenderEnable(true);
  EXPECT_TRUE(fx.GetSceneObject().ActiveSelf());
}

// The item's depth is 3. Layers 4 and 6 add 0.0001 to it, layer 5 takes 0.0001 away, and layers 1
// and 3 leave it alone. Of these layers only 3 ignores the item's order of 50; it uses 330,
// slightly less than the 335 it has without an item.
TEST_F(MapEffectsTest, BoundEffectsTakeTheItemsPlaceWithTheirLayersDepthAndOrder) {
  struct Case {
    int32_t layer;
    int32_t order;
    float z;
  };
  const Case cases[] = {{3, 330, 3}, {4, 50, 3.0001f}, {5, 50, 2.9999f}, {6, 50, 3.0001f}, {1, 50, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    // The item is kept in a local: the effect holds it weakly and would lose it before the frames
    // run.
    const auto item = Item({1, 2, 3}, false);
    MapEffectObject& fx = Launch(c.layer);
    // If applied, the offset would move x from 1 to 5: one times the half tile width of 4.
    fx.mapEffect->EffectParam->OffX = 1;  // a resting item's effect ignores the offsets
    fx.BindObject(item, 77);
    Run(kStep * 3);
    EXPECT_EQ(fx.bindUnitId, 77);
    EXPECT_EQ(OrderOf(fx), c.order);
    EXPECT_EQ(fx.GetTransform().GetPosition(), (Vector3{1, 2, c.z}));
  }
}

// Each frame covers nine tenths of what is left: from 0 toward 10 the effect reaches 9, then 9.9,
// then 9.99.
TEST_F(MapEffectsTest, EffectsOfMovingItemsCloseNinetyPercentEachFrame) {
  const auto item = Item({0, 0, 1}, true);
  MapEffectObject& fx = Launch(4);
  fx.mapEffect->EffectParam->OffX = 0.5f;  // 2 units with half tiles of 4
  // Binding happens while the item is still at 0, so the effect starts there; moving the item
  // afterwards opens the gap to close.
  fx.BindObject(item, 1);
  item->mObject->GetTransform().SetPosition({8, 0, 1});  // the target is now 10 away
  const float remaining[] = {1, 0.1f, 0.01f};
  for (float left : remaining) {
    mRuntime.Step(kStep);
    EXPECT_NEAR(10 - fx.GetTransform().GetPosition().x, left, 1e-4);
  }
  EXPECT_FLOAT_EQ(fx.GetTransform().GetPosition().z, 1.0001f);

  // The flag is read while following, not only at binding, so an item that comes to rest leaves
  // its effect where it is.
  item->mMoveable = false;  // a resting item is no longer followed
  const Vector3 rest = fx.GetTransform().GetPosition();
  item->mObject->GetTransform().SetPosition({-20, 0, 1});
  Run(kStep * 2);
  EXPECT_EQ(fx.GetTransform().GetPosition(), rest);
}

TEST_F(MapEffectsTest, SpellEffectTypesMapToEffectKinds) {
  const std::pair<int32_t, AnimationTypeEnum> kinds[] = {{0, AnimationTypeEnum::Animator},
                                                        {1, AnimationTypeEnum::Animator},
                                                        {2, AnimationTypeEnum::Particels},
                                                        {3, AnimationTypeEnum::Line},
                                                        {4, AnimationTypeEnum::Animator}};
  for (const auto& [type, kind] : kinds) EXPECT_EQ(MapEffectAnimation::KindOf(type), kind) << type;

  // Type 4 goes through the mapping above and plays as an animator effect; a map object is not
  // needed for that, hence the null.
  const EffectCompHandle comp = MapEffectAnimation::LoadMapEffectAnimation("Fx_Anim", kFxPath, 4, mRoot, nullptr, true);
  ASSERT_TRUE(comp);
  EXPECT_EQ(comp->EffectType(), AnimationTypeEnum::Animator);
  EXPECT_EQ(comp->FileName(), "Fx_Anim");
  EXPECT_TRUE(comp->Object()->ActiveSelf());
  EXPECT_FALSE(MapEffectAnimation::LoadMapEffectAnimation("Fx_Missing", kFxPath, 2, mRoot, nullptr, false));
}

TEST_F(MapEffectsTest, DisposeStopsTheEffectOnceAndQueuesItForDestruction) {
  MapEffectObject& fx = Launch(1);
  // Taken before disposal because the reference fx is useless once the queue has destroyed the
  // object; the handle then tests as empty.
  const Handle<MapEffectObject> handle = Platform::Engine::HandleOf(&fx);
  int finished = 0;
  fx.effectComp->SetPlayFinished([&finished](const EffectCompHandle&) { ++finished; });
  fx.BindObject(Item({0, 0, 0}, true), 3);
  fx.Dispose();
  fx.Dispose();  // finds no component
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(fx.effectComp);
  EXPECT_TRUE(fx.bindObject.expired());
  EXPECT_TRUE(fx.mapObject.expired());
  EXPECT_EQ(mPool->WillDestroyCount(), 1u);
  EXPECT_FALSE(fx.IsDestroy);
  Run(0.25f);  // the queue destroys the effect object, and the map effect object with it
  EXPECT_EQ(mPool->WillDestroyCount(), 0u);
  EXPECT_FALSE(handle);
}

TEST_F(MapEffectsTest, TheMapPoolParksOnceAndHandsParkedEffectsOut) {
  const EffectCompHandle fresh = MapEffectAnimation::Get("Fx_Loop", kFxPath, 2, mRoot, mMap, true);
  ASSERT_TRUE(fresh);
  MapEffectAnimation::Put(fresh);
  // A second Put of a parked component must not park it again, or two later Gets would hand the
  // same one to two users.
  MapEffectAnimation::Put(fresh);
  EXPECT_EQ(MapEffectAnimation::ParkedCount("Fx_Loop"), 1u);
  EXPECT_EQ(ClientEffectResPool::ParkedCount("Fx_Loop"), 0u);  // a pool apart from the shared one

  const auto other = mRuntime.CreateObject("Other");
  // The parked component is moved to the new caller's parent; once it is out, the next Get has to
  // make another one.
  const EffectCompHandle again =
      MapEffectAnimation::Get("Fx_Loop", kFxPath, 2, Platform::Engine::HandleOf(&other->GetTransform()), mMap, true);
  EXPECT_EQ(again, fresh);
  EXPECT_EQ(&again->GetTransform().GetParent()->GetSceneObject(), other.Get());
  EXPECT_NE(MapEffectAnimation::Get("Fx_Loop", kFxPath, 2, mRoot, mMap, true), fresh);

  MapEffectParticelsAnimation wrapper("Fx_Loop", mMap);
  wrapper.effectComp = again;
  EXPECT_EQ(wrapper.Object(), again->Object());
  // The wrapper's component goes to the effect pool's destroy queue; null is accepted and queues
  // nothing, so the count is 1.
  MapEffectAnimation::DisposeMapEffectAnimation(&wrapper);
  MapEffectAnimation::DisposeMapEffectAnimation(nullptr);
  EXPECT_EQ(mPool->WillDestroyCount(), 1u);
}

// The named player under "EffectLayer", with a routine host and the map's
// layers 8 (shown) and 9 (cache).
class NamedMapEffectTest : public MapEffectsTest {
 protected:
  static constexpr const char* kLoop = "Fx/Fx_Loop";  // child "Trail" plays 2 s once
  static constexpr const char* kOnce = "Fx/Fx_Once";

  void SetUp() override {
    MapEffectsTest::SetUp();
    CoroutineMgr::RegisterType(mRuntime.Registry());
    GameUtils::RegisterGameUtilsComponents(mRuntime.Registry());
    mRoutines = mRuntime.CreateObject("Routines")->AddComponent<CoroutineMgr>().Get();
    mLayer = mRuntime.CreateObject("EffectLayer");
    MapMainPort::Install(&mMain);
    mPlay = MapEffectPlay::CreateEffectPlay(Platform::Engine::HandleOf(&mLayer->GetTransform()), "MapSorting", 300);
    // The notice level is global, so the old one is kept here and put back in the tear-down.
    mNotice = Fun::NoticeLv.load();
    Fun::SetNoticeLv(0);
  }
  // The player is dropped before the base tear-down, while the runtime and its objects still
  // exist. The port pointer is cleared because mMain is a member of this fixture and dies with it.
  void TearDown() override {
    Fun::SetNoticeLv(mNotice);
    MapMainPort::Install(nullptr);
    mPlay.reset();
    MapEffectsTest::TearDown();
  }
  void Load() { Run(kStep * 4); }
  int32_t Spawned() const { return mLayer->GetTransform().ChildCount(); }
  // Active state and layer must both fit. The null tests come first, so a lost record or object
  // fails an expectation and does not crash.
  static bool Shown(const std::shared_ptr<EffectRes>& res) {
    return res != nullptr && res->gameObject && res->gameObject->ActiveSelf() && res->gameObject->GetLayer() == 8;
  }
  static bool Hidden(const std::shared_ptr<EffectRes>& res) {
    return res != nullptr && res->gameObject && !res->gameObject->ActiveSelf() && res->gameObject->GetLayer() == 9;
  }
  static int32_t Order(const std::shared_ptr<EffectRes>& res) {
    return res->gameObject->GetComponent<Platform::Engine::ParticleSystemRenderer>()->GetSortingOrder();
  }

  MapFxMain mMain;
  CoroutineMgr* mRoutines = nullptr;
  Handle<SceneObject> mLayer;
  std::shared_ptr<MapEffectPlay> mPlay;
  int32_t mNotice = 0;
};

TEST_F(NamedMapEffectTest, OnlySavedMapEffectsLoadAndTheyReplayWithoutLoading) {
  // An unsaved map effect that has no record yet is not loaded at all, so neither an object nor a
  // record appears.
  mPlay->PlayEffectInMap(kOnce, "", {1, 2}, {3, 3, 1}, 0, false);
  Load();
  EXPECT_EQ(Spawned(), 0);
  EXPECT_EQ(mPlay->GetMapEffectResByEffectName(kOnce), nullptr);

  int played = 0;
  mPlay->PlayEffectInMap(kLoop, "Trail", {1, 2}, {3, 3, 1}, 0, true, [&played](const auto&) { ++played; });
  Load();
  const auto res = mPlay->GetMapEffectResByEffectName(kLoop);
  ASSERT_TRUE(Shown(res));
  EXPECT_EQ(played, 1);
  EXPECT_EQ(res->gameObject->GetTransform().GetLocalPosition(), (Vector3{1, 2, 0}));
  EXPECT_EQ(res->gameObject->GetTransform().GetLocalScale(), (Vector3{3, 3, 1}));
  EXPECT_EQ(Order(res), 300);
  EXPECT_EQ(res->gameObject->GetComponent<Platform::Engine::ParticleSystemRenderer>()->GetSortingLayerName(),
            "MapSorting");
  EXPECT_TRUE(mRoutines->HasKey("Effect_Fx/Fx_Loop"));

  // The run rounds to 67 frames, about 2.09 s, just beyond the 2 s that Trail lasts. A particle
  // that plays once would have hidden the effect by now.
  Run(2.1f);  // the named particle loops: the effect stays shown, its key held
  EXPECT_TRUE(Shown(res));
  EXPECT_TRUE(mRoutines->HasKey("Effect_Fx/Fx_Loop"));
  mPlay->HideMapEffectByEffectName(kLoop);  // saved: kept, hidden, key released
  EXPECT_TRUE(Hidden(res));
  EXPECT_FALSE(mRoutines->HasKey("Effect_Fx/Fx_Loop"));

  // With looping off, the replay below gets a timer. 61 frames leave the effect shown at about
  // 1.91 s, and 6 more bring it to 2.09 s, past the particle's end.
  res->particle->SetLoop(false);
  mPlay->PlayEffectInMap(kLoop, "Trail", {1, 2}, {3, 3, 1}, 0, true);
  EXPECT_TRUE(Shown(res));
  Run(1.9f);
  EXPECT_TRUE(Shown(res));
  Run(0.2f);  // the named particle ran once: the timer hides the saved effect
  EXPECT_TRUE(Hidden(res));
  EXPECT_FALSE(res->particle->IsPlaying());
  EXPECT_FALSE(mRoutines->HasKey("Effect_Fx/Fx_Loop"));

  mPlay->PlayEffectInMap(kLoop, "Trail", {5, 6}, {1, 1, 1}, 310, true);
  Load();
  EXPECT_EQ(Spawned(), 1);
  EXPECT_TRUE(Shown(res));
  EXPECT_EQ(Order(res), 300);  // the order was fixed at load
  EXPECT_EQ(res->gameObject->GetTransform().GetLocalPosition(), (Vector3{5, 6, 0}));
}

TEST_F(NamedMapEffectTest, ASavedEffectWhoseObjectWasDestroyedLogsOnEveryPlay) {
  // The record is read back without a frame in between, so this play completes within the call.
  mPlay->PlayEffectInMap(kOnce, "", {0, 0}, {1, 1, 1}, 0, true);
  const auto res = mPlay->GetMapEffectResByEffectName(kOnce);
  ASSERT_TRUE(Shown(res));
  // Destroyed without telling the player; the frame lets the handle turn empty before the player
  // looks at it.
  mRuntime.Destroy(res->gameObject.Get());
  Run(kStep);
  mPlay->HideMapEffectByEffectName(kOnce);  // the object is forgotten, the record kept
  EXPECT_FALSE(res->gameObject);
  EXPECT_EQ(mPlay->GetMapEffectResByEffectName(kOnce), res);

  Platform::Engine::LogCapture log;
  mPlay->PlayEffectInMap(kOnce, "", {0, 0}, {1, 1, 1}, 0, true);
  // Played twice to show that the first failure changes nothing: the saved record still blocks a
  // new load, so each play logs its own line and no object is made.
  mPlay->PlayEffectInMap(kOnce, "", {0, 0}, {1, 1, 1}, 0, true);
  int nulls = 0;
  for (const auto& line : log.Lines()) nulls += line.find("Effect Null .... 3333") != std::string::npos;
  EXPECT_EQ(nulls, 2);
  EXPECT_EQ(Spawned(), 0);
}

TEST_F(NamedMapEffectTest, UnitsPlayingOneNameShareOneRoutineKey) {
  std::vector<int64_t> called;
  const auto note = [&called](int64_t unit, const std::shared_ptr<EffectRes>&) { called.push_back(unit); };
  mPlay->PlayerEffectToUnit(kOnce, 1, {4, 5}, note, 2, true, false, false);
  mPlay->PlayerEffectToUnit(kOnce, 2, {6, 7}, note, 2, true, false, true);
  Load();
  EXPECT_EQ(called, (std::vector<int64_t>{1, 2}));
  const auto first = mPlay->GetMapEffectResByEffectName(1, kOnce);
  const auto second = mPlay->GetMapEffectResByEffectName(2, kOnce);
  ASSERT_TRUE(Shown(first) && Shown(second));
  EXPECT_EQ(Order(first), 320);   // not on top
  EXPECT_EQ(Order(second), 300);  // on top: the player's order
  EXPECT_EQ(first->gameObject->GetTransform().GetLocalPosition(), (Vector3{4, 5, 10}));
  EXPECT_EQ(first->gameObject->GetTransform().GetLocalScale(), (Vector3{2, 2, 1}));
  const auto held = mRoutines->HeldKeys();
  EXPECT_EQ(std::count(held.begin(), held.end(), "Effect_Fx/Fx_Once"), 1);

  Run(1.5f);  // no named particle: nothing hides itself
  EXPECT_TRUE(Shown(first) && Shown(second));
  // Both units run under one key, so hiding unit 1 releases it for unit 2 as well; the next play
  // of the name takes the key again.
  mPlay->HideUnitEffect(1, kOnce);  // releases the shared key
  EXPECT_FALSE(mRoutines->HasKey("Effect_Fx/Fx_Once"));
  mPlay->PlayerEffectToUnit(kOnce, 2, {0, 0}, note, 1, true, false, true);
  EXPECT_TRUE(mRoutines->HasKey("Effect_Fx/Fx_Once"));
  EXPECT_EQ(Order(second), 300);  // replays keep the order
}

// The unit has no table and the effect is not saved, so the object is made but no record is kept.
// Hiding it or removing the unit then finds nothing, and the object stays in view.
TEST_F(NamedMapEffectTest, UnsavedEffectsOfUnitsWithoutATablePlayUnregistered) {
  mPlay->PlayEffectInMapToUnit(9, kOnce, "", {1, 1}, {1, 1, 1}, 0, false);
  Load();
  EXPECT_EQ(Spawned(), 1);
  EXPECT_TRUE(mLayer->GetTransform().GetChild(0)->GetSceneObject().ActiveSelf());
  EXPECT_EQ(mPlay->UnitEffects().Count(), 0);
  mPlay->HideUnitEffect(9, kOnce);
  mPlay->RemoveEffectUnit(9);
  EXPECT_TRUE(mLayer->GetTransform().GetChild(0)->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(mRoutines->HasKey("Effect_Fx/Fx_Once_9"));  // unit records key by name and unit
}

TEST_F(NamedMapEffectTest, HidingKeepsOrForgetsEffectsByVariantAndSave) {
  mPlay->PlayEffectInMapToUnit(5, kLoop, "", {0, 0}, {1, 1, 1}, 0, true);   // makes the unit's table
  // Has to come second: without the table made by the saved effect, this unsaved one would get no
  // record.
  mPlay->PlayEffectInMapToUnit(5, kOnce, "", {0, 0}, {1, 1, 1}, 0, false);  // entered, unsaved
  mPlay->PlayEffectInMap(kOnce, "", {0, 0}, {1, 1, 1}, 0, true);
  Load();
  const auto unitOnce = mPlay->GetMapEffectResByEffectName(5, kOnce);
  const auto unitLoop = mPlay->GetMapEffectResByEffectName(5, kLoop);
  const auto mapOnce = mPlay->GetMapEffectResByEffectName(kOnce);
  ASSERT_TRUE(Shown(unitOnce) && Shown(unitLoop) && Shown(mapOnce));

  // HideUnitEffect keeps the record whatever the save flag; HideMapEffectByUnitIdEffectName
  // further down destroys this same effect because it is unsaved.
  mPlay->HideUnitEffect(5, kOnce);  // unsaved, yet kept
  EXPECT_EQ(mPlay->GetMapEffectResByEffectName(5, kOnce), unitOnce);
  EXPECT_TRUE(Hidden(unitOnce));

  mPlay->HideMapEffectByUnitIdEffectName(5, kLoop);  // saved: kept hidden
  EXPECT_TRUE(Hidden(unitLoop));
  mPlay->HideMapEffectByUnitIdEffectName(5, kOnce);  // unsaved: destroyed and forgotten
  EXPECT_EQ(mPlay->GetMapEffectResByEffectName(5, kOnce), nullptr);
  EXPECT_FALSE(unitOnce->gameObject);
  EXPECT_EQ(mPlay->UnitEffects().Count(), 1);

  mPlay->HideMapEffectByEffectName(kOnce);
  EXPECT_TRUE(Hidden(mapOnce));
  // The replay overwrites the save flag of the existing record, so the following hide destroys
  // what the first one kept.
  mPlay->PlayEffectInMap(kOnce, "", {0, 0}, {1, 1, 1}, 0, false);  // replayed, no longer saved
  mPlay->HideMapEffectByEffectName(kOnce);
  EXPECT_EQ(mPlay->GetMapEffectResByEffectName(kOnce), nullptr);
  EXPECT_FALSE(mapOnce->gameObject);

  mRuntime.Destroy(unitLoop->gameObject.Get());  // gone behind the player's back
  Run(kStep);
  // With the object gone, HideUnitEffect drops the record, unlike HideMapEffectByEffectName, which
  // keeps a saved one. The hide after it finds no record and has no effect.
  mPlay->HideUnitEffect(5, kLoop);
  EXPECT_EQ(mPlay->GetMapEffectResByEffectName(5, kLoop), nullptr);
  mPlay->HideMapEffectByUnitIdEffectName(5, kLoop);
}

TEST_F(NamedMapEffectTest, RemovingAUnitDestroysItsEffects) {
  mPlay->RemoveEffectUnit(42);  // no table: nothing
  mPlay->PlayerEffectToUnit(kOnce, 3, {0, 0}, {}, 1, true, true, false);
  mPlay->PlayerEffectToUnit(kLoop, 3, {0, 0}, {}, 1, true, true, false);
  Load();
  ASSERT_EQ(Spawned(), 2);
  mPlay->RemoveEffectUnit(3);
  Run(kStep);
  EXPECT_EQ(Spawned(), 0);
  EXPECT_EQ(mPlay->UnitEffects().Count(), 0);
}

TEST_F(NamedMapEffectTest, MapUnitEffectsLoopAtTheUnitsPlace) {
  struct Unit : MapEffectUnit {
    int64_t ID() const override { return 11; }
    float MapPosX() const override { return 7; }
    float MapPosY() const override { return 8; }
  } unit;
  mPlay->PlayEffectToUnit(kOnce, unit, true);
  Load();
  // This overload files the effect under its name alone and not under unit 11, so it is looked up
  // as a map effect. The unit supplies the place (7, 8).
  const auto res = mPlay->GetMapEffectResByEffectName(kOnce);
  ASSERT_TRUE(Shown(res));
  EXPECT_EQ(Order(res), 320);
  EXPECT_EQ(res->gameObject->GetTransform().GetLocalPosition(), (Vector3{7, 8, 0}));
  EXPECT_EQ(res->gameObject->GetTransform().GetLocalScale(), (Vector3{0.2f, 0.2f, 1}));
  EXPECT_FALSE(mRoutines->HasKey("Effect_Fx/Fx_Once"));  // looping: no timer

  // Here the unit's ID becomes part of the record, so the lookup needs 11 besides the name.
  mPlay->PlayerEffectToUnit(kLoop, unit, {1, 2}, 3, true, true, true);
  Load();
  EXPECT_TRUE(Shown(mPlay->GetMapEffectResByEffectName(11, kLoop)));
}

}  // namespace
