/*
 * Checks how scene buffs find and call the functions in their Lua files, and how a scene stores,
 * notifies, removes and pools them. Each test starts with a new scene on a fake Lua state, and a
 * script file has to be defined before the buff that loads it is created. Buffs are either taken
 * with Get and handed back with Put, or owned by the scene, which gives them back when it is
 * disposed.
 */
#include "battle_rules/scenes/halvo_scene_buff.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/test_battle_scene.h"
#include "zone/tests/kit/templates.h"
#include "zone/units/instance_unit.h"

namespace HalvoCommon {
namespace {

using Testing::FakeLuaState;
using Testing::TestBattleScene;

class SceneBuffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = std::make_shared<FakeLuaState>();
    scene = CommonLang::New<TestBattleScene>();
    scene->OnInitScene(state);
    unit = scene->AddUnit(CommonAI::Zone::testing::UnitBuilder(1).HP(10), "u", 1, 1, 0, 0, 0);
    ASSERT_NE(unit, nullptr);
  }
  // One test disposes the scene itself, so Dispose() has to accept a second call here.
  void TearDown() override { scene->Dispose(); }

  std::shared_ptr<FakeLuaState> state;
  CommonLang::Ref<TestBattleScene> scene;
  CommonAI::Zone::Instance::InstanceUnit* unit = nullptr;
};

TEST_F(SceneBuffTest, AFreshBuffIsAtItsLimitWithoutUsingOne) {
  auto buff = HalvoSceneBuff::Get(scene.get(), 12);
  EXPECT_TRUE(buff->IsLimit());
  EXPECT_FALSE(buff->UsedLimit());
  buff->LimitValue = 3;
  EXPECT_TRUE(buff->UsedLimit());
  // The limit is 3 and the effect is still below it, so the buff has a limit but has not reached
  // it; at EffectValue 3 the two meet.
  EXPECT_FALSE(buff->IsLimit());
  buff->EffectValue = 3;
  EXPECT_TRUE(buff->IsLimit());
  HalvoSceneBuff::Put(buff);
}

TEST_F(SceneBuffTest, ABuffWithoutAFileAnswersEveryEventWithoutCalling) {
  auto buff = HalvoSceneBuff::Get(scene.get(), 40);
  // The load is tried once, while Get() runs; the event calls below then find no file and simply
  // return.
  EXPECT_EQ(state->loads, std::vector<std::string>{"Buff/40"});
  EXPECT_EQ(buff->LuaFile(), nullptr);
  EXPECT_EQ(buff->GetFunction("OnUnitDead_40"), nullptr);
  buff->OnBegin();
  buff->OnUnitAlive(*unit);
  HalvoSceneBuff::Put(buff);
}

TEST_F(SceneBuffTest, OnlyTheDefinedHooksAreCalledAndFoundOnesAreCached) {
  auto& file = state->File("Buff/7");
  auto dead = file.Define("OnUnitDead_7");
  auto buff = HalvoSceneBuff::Get(scene.get(), 7);
  buff->OnBegin();
  buff->OnBegin();
  EXPECT_TRUE(dead->calls.empty());
  // A missing function is asked for again; a found one only once.
  EXPECT_EQ(std::count(file.lookups.begin(), file.lookups.end(), "OnSceneBuffBegin_7"), 2);
  buff->GetFunction("OnUnitDead_7");
  buff->GetFunction("OnUnitDead_7");
  EXPECT_EQ(std::count(file.lookups.begin(), file.lookups.end(), "OnUnitDead_7"), 1);
  HalvoSceneBuff::Put(buff);
}

TEST_F(SceneBuffTest, TheSceneKeepsOneBuffPerTemplateAndTellsThemLastToFirst) {
  std::vector<int> order;
  state->File("Buff/1").Define("OnUnitDead_1", [&](const LuaArgs& a) {
    order.push_back(1);
    EXPECT_EQ(a.size(), 3u);
    return LuaValue();
  });
  state->File("Buff/2").Define("OnUnitDead_2", [&](const LuaArgs&) {
    order.push_back(2);
    return LuaValue();
  });
  scene->AppendSceneBuff(1, 50);
  scene->AppendSceneBuff(2, 60);
  scene->AppendSceneBuff(1, 99);  // present: ignored
  ASSERT_EQ(scene->AllSceneBuffs().size(), 2u);
  // The second append of template 1 with 99 leaves the 50 in place, so appending cannot be used to
  // update a buff.
  EXPECT_EQ(scene->GetSceneBuff(1)->EffectValue, 50);
  EXPECT_EQ(scene->GetSceneBuff(3), nullptr);

  scene->SceneBuffOnDeadUnit(*unit);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));

  scene->RemoveSceneBuff(2);
  EXPECT_EQ(scene->GetSceneBuff(2), nullptr);
  EXPECT_EQ(scene->AllSceneBuffs().size(), 1u);
}

TEST_F(SceneBuffTest, DisposingTheScenePoolsItsBuffsCleared) {
  scene->AppendSceneBuff(5, 1);
  // This raw pointer is read again after Dispose(), which works because the buff goes back to its
  // pool with cleared fields instead of being deleted.
  HalvoSceneBuff* held = scene->GetSceneBuff(5);
  scene->Dispose();
  EXPECT_TRUE(scene->AllSceneBuffs().empty());
  EXPECT_EQ(held->HalvoScene(), nullptr);
  EXPECT_EQ(held->TemplateID(), 0);
  EXPECT_EQ(held->LuaFile(), nullptr);
}

}  // namespace
}  // namespace HalvoCommon
