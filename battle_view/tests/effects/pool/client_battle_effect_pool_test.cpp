// The effect pool: one entry per file, instances listed and counted, the
// two-minute cache and its cleaning passes, reloads, failures, and
// instances that go without being handed back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_view/tests/effects/pool/effect_pool_world.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/transform.h"

namespace EffectPoolTesting {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Follows effect entries through the pool from load to release. A load counts the instance on its
// file's entry and lists its object id in ResObjKey; when the last instance goes, the entry moves
// from allLoadedRes to allCachedRes with a release time. Cleaning passes run as frames advance, so
// the tests move the clock with Step and then look at the two maps. The user counts in
// GameUsedResComp show whether an entry still holds its material and texture.
class ClientBattleEffectPoolTest : public EffectPoolWorld {};

TEST_F(ClientBattleEffectPoolTest, TheHostMakesOnePoolOnItsObject) {
  EXPECT_EQ(&pool->GetSceneObject(), hostObject.Get());
  EXPECT_TRUE(pool->isRunning);
  EXPECT_EQ(pool->assetLoader, &BattleMain::assetLoader());
  // The start of the host has already made the pool in SetUp, so this second request must change
  // nothing: one component, same instance.
  ClientBattleEffectPool::CreateBattleEffectPool(BattleMain::assetLoader());
  EXPECT_EQ(hostObject->GetComponents<ClientBattleEffectPool>().size(), 1u);
  EXPECT_EQ(ClientBattleEffectPool::Instance(), pool);
}

TEST_F(ClientBattleEffectPoolTest, AnInstanceIsListedUnderItsFileOnTheParentsLayer) {
  ServeAnimator("F_anim");
  const EffectComp comp = Load("F_anim");
  ASSERT_TRUE(comp);
  Platform::Engine::SceneObject& object = comp->GetSceneObject();
  EXPECT_EQ(comp->fileName, "F_anim");
  EXPECT_EQ(comp->res.get(), Entry("F_anim"));
  EXPECT_EQ(object.GetTransform().GetParent().Get(), &parent->GetTransform());
  // The template sets no layer, so the 9 can only come from the parent.
  EXPECT_EQ(object.GetLayer(), kParentLayer);
  EXPECT_THAT(pool->ResObjKey.At("F_anim"), ElementsAre(object.GetInstanceID()));
  EXPECT_FALSE(pool->EffectResCompIsDestroy("F_anim", object.GetInstanceID()));
  // An id that is not listed under the file reads as destroyed; the next higher id was never given
  // to an instance of it.
  EXPECT_TRUE(pool->EffectResCompIsDestroy("F_anim", object.GetInstanceID() + 1));
  EXPECT_TRUE(pool->EffectResCompIsDestroy("", object.GetInstanceID()));
  EXPECT_TRUE(comp->IsActive());
  comp->SetActive(false);
  EXPECT_FALSE(comp->IsActive());
}

TEST_F(ClientBattleEffectPoolTest, DestroyingTheSecondOfTwoInstancesCachesTheEntry) {
  ServeAnimator("F_anim");
  const EffectComp first = Load("F_anim");
  const EffectComp second = Load("F_anim");
  BaseBattleEffectRes* res = Entry("F_anim");
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->refCount, 2);
  // The ids are read up front because a handle turns null once its object is despawned, and the
  // last check still needs the first id.
  const int32_t firstId = first->GetSceneObject().GetInstanceID();
  const int32_t secondId = second->GetSceneObject().GetInstanceID();

  // Handing back lowers the count and unlists the id at once, while the object itself goes only in
  // the next frame.
  pool->DestroyEffectObj(first);
  EXPECT_EQ(res->refCount, 1);
  EXPECT_TRUE(IsLoaded("F_anim"));
  EXPECT_FALSE(IsCached("F_anim"));
  // 0 means that no release is planned; a time is set only when the count reaches 0.
  EXPECT_EQ(res->destroyTime, 0);
  EXPECT_THAT(pool->ResObjKey.At("F_anim"), ElementsAre(secondId));

  Step();
  EXPECT_FALSE(first);  // despawned
  pool->DestroyEffectObj(second);
  EXPECT_EQ(res->refCount, 0);
  EXPECT_FALSE(IsLoaded("F_anim"));
  EXPECT_TRUE(IsCached("F_anim"));
  EXPECT_EQ(res->destroyTime, Now() + ClientBattleEffectPool::CacheTime);
  // The file's key stays in ResObjKey with an empty list, so At still finds it.
  EXPECT_TRUE(pool->ResObjKey.At("F_anim").empty());
  EXPECT_TRUE(pool->EffectResCompIsDestroy("F_anim", firstId));
}

TEST_F(ClientBattleEffectPoolTest, AReloadTakesTheCachedEntryBackAndCancelsItsRelease) {
  ServeLine("F_line");
  pool->DestroyEffectObj(Load("F_line", EffectAnimationTypeEnum::Line));
  BaseBattleEffectRes* res = Entry("F_line");
  ASSERT_TRUE(IsCached("F_line"));
  // 64 of the 120 seconds pass, which leaves the planned release 56 s ahead. It would fall within
  // the next 64 s frame if the reload did not set destroyTime back to 0.
  Step(64);

  const EffectComp again = Load("F_line", EffectAnimationTypeEnum::Line);
  ASSERT_TRUE(again);
  // The same entry object comes back, so what it registered is kept and not registered again.
  EXPECT_EQ(again->res.get(), res);
  EXPECT_TRUE(IsLoaded("F_line"));
  EXPECT_FALSE(IsCached("F_line"));
  EXPECT_EQ(res->refCount, 1);
  EXPECT_EQ(res->destroyTime, 0);
  // Well past the first release time, the entry still holds its material.
  Step(64);
  Step(64);
  EXPECT_TRUE(IsLoaded("F_line"));
  EXPECT_EQ(MaterialUsers("F_line_Mat"), 1);
}

TEST_F(ClientBattleEffectPoolTest, ExpiredEntriesAreReleasedOneAPass) {
  const std::vector<std::string> names = {"F_a", "F_b", "F_c"};
  for (const std::string& name : names) {
    ServeLine(name);
    pool->DestroyEffectObj(Load(name, EffectAnimationTypeEnum::Line));
  }
  // All three entries were handed back at the same clock time and share one release time. The
  // frames add up to 64 + 32 + 16 + 7.5 = 119.5 s, just short of the 120.
  Step(64);
  Step(32);
  Step(16);
  Step(7.5f);  // 0.5 s before they expire
  EXPECT_EQ(pool->allCachedRes.Count(), 3);
  // At 120.5 s all three have expired, yet one pass releases only one. Each further 0.125 s frame
  // allows one more pass, giving 2, 1, 0.
  Step(1);
  EXPECT_EQ(pool->allCachedRes.Count(), 2);
  Step(0.125f);
  EXPECT_EQ(pool->allCachedRes.Count(), 1);
  Step(0.125f);
  EXPECT_EQ(pool->allCachedRes.Count(), 0);
  for (const std::string& name : names) {
    EXPECT_EQ(MaterialUsers(name + "_Mat"), 0) << name;
    EXPECT_EQ(TextureUsers(name + "_Tex"), 0) << name;
  }
}

TEST_F(ClientBattleEffectPoolTest, AFileKeepsTheKindOfItsFirstLoad) {
  ServeLine("F_line");
  ASSERT_TRUE(Load("F_line", EffectAnimationTypeEnum::Line));
  // The entry is found by file name alone, so the kind asked for here is ignored and the instance
  // joins the line entry as its second user.
  const EffectComp later = Load("F_line", EffectAnimationTypeEnum::Animator);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->res->effectAnimationType, EffectAnimationTypeEnum::Line);
  EXPECT_NE(dynamic_cast<BattleEffectLineRes*>(later->res.get()), nullptr);
  EXPECT_EQ(later->res->refCount, 2);
}

TEST_F(ClientBattleEffectPoolTest, AMissingFileGivesNothingAndLogsTheError) {
  struct Case {
    EffectAnimationTypeEnum type;
    std::string kindError;  // empty: none
  };
  // An animator load logs only the general error; the other two kinds add one of their own that
  // names the path.
  const std::vector<Case> cases = {
      {EffectAnimationTypeEnum::Animator, ""},
      {EffectAnimationTypeEnum::Line,
       "Error: Failed to create BattleEffectLine object for resource: Prefabs/Spell/F_none/F_none"},
      {EffectAnimationTypeEnum::Particels,
       "Error: Failed to create BattleEffectParticles object for resource: Prefabs/Spell/F_none/F_none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Platform::Engine::LogCapture log;
    EXPECT_FALSE(Load("F_none", c.type));
    EXPECT_THAT(log.Lines(), Contains("Error: BattleEffect load Error fileName = F_none"));
    if (!c.kindError.empty()) {
      EXPECT_THAT(log.Lines(), Contains(c.kindError));
    }
    // A failed load must not leave even an empty list behind for the file.
    EXPECT_EQ(pool->ResObjKey.Find("F_none"), nullptr);
    // Nothing lives, so the entry waits in the cache for its release.
    EXPECT_FALSE(IsLoaded("F_none"));
    // Without this the next case would find the cached entry and keep its kind, so the error of
    // its own kind would not be logged.
    pool->allCachedRes.Remove("F_none");
  }
}

TEST_F(ClientBattleEffectPoolTest, ANameThatIsNotAPlainFolderNameIsRefused) {
  ServeAnimator("F_anim");
  for (const std::string name : {"", "..", "F_anim/../F_anim", "../F_anim", "F_anim\\x"}) {
    SCOPED_TRACE(name);
    Platform::Engine::LogCapture log;
    EXPECT_FALSE(Load(name));
    // The name is refused before an entry is made: one error line and nothing in either map. A
    // missing file, by contrast, leaves an entry in the cache.
    EXPECT_THAT(log.Lines(), ElementsAre("Error: BattleEffect load Error fileName = " + name));
    EXPECT_EQ(Entry(name), nullptr);
  }
}

TEST_F(ClientBattleEffectPoolTest, AnInstanceDestroyedOtherwiseDropsItsReferenceOnce) {
  ServeAnimator("F_anim");
  const EffectComp handedBack = Load("F_anim");
  const EffectComp destroyed = Load("F_anim");
  const EffectComp withParent = Load("F_anim");
  BaseBattleEffectRes* res = Entry("F_anim");
  const int32_t destroyedId = destroyed->GetSceneObject().GetInstanceID();

  // Handed back twice before the despawn lands, then removed: one drop.
  pool->DestroyEffectObj(handedBack);
  // The first call already set IsDestroy, so neither this call nor the despawn in the next frame
  // lowers the count again: 3 goes to 2, not to 1 or 0.
  pool->DestroyEffectObj(handedBack);
  EXPECT_TRUE(handedBack->IsDestroy);
  EXPECT_FALSE(handedBack->IsActive());
  Step();
  EXPECT_EQ(res->refCount, 2);

  // Destroyed by other means: the marker's removal drops it and unlists it.
  runtime.Destroy(&destroyed->GetSceneObject());
  Step();
  EXPECT_EQ(res->refCount, 1);
  EXPECT_TRUE(pool->EffectResCompIsDestroy("F_anim", destroyedId));
  EXPECT_TRUE(IsLoaded("F_anim"));

  // Gone with its parent: the last reference; the entry is cached.
  runtime.Destroy(parent.Get());
  // Destroying the parent takes the remaining child with it in this frame, and that removal drops
  // the count from 1 to 0.
  Step();
  EXPECT_EQ(res->refCount, 0);
  EXPECT_TRUE(IsCached("F_anim"));
  EXPECT_TRUE(pool->ResObjKey.At("F_anim").empty());
}

TEST_F(ClientBattleEffectPoolTest, ARemovedPoolStopsAndANewOneCanBeMade) {
  ServeLine("F_line");
  // Leaves one entry waiting in the cache, so that the count of 0 further down shows that the new
  // pool takes nothing over from the old one.
  pool->DestroyEffectObj(Load("F_line", EffectAnimationTypeEnum::Line));
  runtime.DestroyImmediate(pool);
  EXPECT_TRUE(pool->IsDestroy);
  EXPECT_FALSE(pool->isRunning);
  // Creation adds no second pool while an instance is registered, so removal has to clear it
  // before a new pool can be made.
  EXPECT_EQ(ClientBattleEffectPool::Instance(), nullptr);
  ClientBattleEffectPool::CreateBattleEffectPool(BattleMain::assetLoader());
  // The fixture's helpers go through this pointer and must be given the new pool.
  pool = ClientBattleEffectPool::Instance();
  ASSERT_NE(pool, nullptr);
  EXPECT_FALSE(pool->IsDestroy);
  EXPECT_EQ(pool->allCachedRes.Count(), 0);
  Step();
  EXPECT_TRUE(pool->isRunning);
}

}  // namespace
}  // namespace EffectPoolTesting
