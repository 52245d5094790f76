// The battle play: its pool, its countdowns, the battle clock and the
// time-out.

#include "battle_flow/battle_play.h"

#include <gtest/gtest.h>

#include "battle_view/tests/flow/support/battle_flow_fixture.h"

namespace BattleFlowTesting {
namespace {

class BattlePlayTest : public BattleFlowFixture {};

TEST_F(BattlePlayTest, PoolKeysByTypeAndMapFile) {
  auto normal = BattlePlay::Get(BattlePlay::BattleSceneType_Normal, "forest");
  EXPECT_EQ(std::string(normal->MapFileName().view()), "NormalBattle");
  BattlePlay::Put(normal);
  EXPECT_EQ(BattlePlay::Get(BattlePlay::BattleSceneType_Normal, "desert"), normal);
  // The pooled view re-enters its map when its play is taken again.
  auto& view = dynamic_cast<RecordingBattleView&>(*normal->BattleObject());
  EXPECT_EQ(view.Count("OnInitParam"), 1);
  EXPECT_EQ(view.Count("EnterMap"), 1);

  auto mapA = BattlePlay::Get(BattlePlay::BattleSceneType_Map, "a");
  BattlePlay::Put(mapA);
  EXPECT_NE(BattlePlay::Get(BattlePlay::BattleSceneType_Map, "b"), mapA);
  EXPECT_EQ(BattlePlay::Get(BattlePlay::BattleSceneType_Map, "a"), mapA);
  EXPECT_EQ(dynamic_cast<RecordingBattleView&>(*mapA->BattleObject()).SceneType(), BattlePlay::BattleSceneType_Map);
}

// A countdown hears (33, false) on every step until it has ended, then
// (33, true) once, and is gone; it runs without a battle and when paused.
TEST_F(BattlePlayTest, CountdownsRunOnEveryStep) {
  auto play = BattlePlay::Get(BattlePlay::BattleSceneType_Normal, "");
  play->PauseRunning(true);
  auto expire = std::make_shared<BattlePlay::TimeExpire>(100);
  std::vector<std::string> heard;
  auto action = [&](int32_t ms, bool ended) { heard.push_back(std::to_string(ms) + (ended ? " end" : "")); };
  play->AppendTimeExpire(expire, action);
  play->AppendTimeExpire(expire, action);  // already there
  for (int32_t i = 0; i < 7; ++i) play->Update(33);
  EXPECT_EQ(heard, (std::vector<std::string>{"33", "33", "33", "33", "33 end"}));
  EXPECT_EQ(play->CountDownCount(), 0u);
}

TEST_F(BattlePlayTest, TimeOutComesOnceCountedFromGuard) {
  scenes[9001]->TotalTimeLimitSEC = 1;
  Flow().waves = {{100000, true}};
  int32_t started = 0;
  BattleMain::BattleStartedHandler = [&] { ++started; };
  Finish finish;
  auto& control = Make(21, false, finish);
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
  ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));
  // Guard is seen on the third step; 31 steps of 33 ms later the clock has
  // passed 1000 ms, before the zone's 33rd frame.
  EXPECT_EQ(Flow().timeOutsAt, std::vector<int32_t>{32});
  EXPECT_EQ(control.TotalTime, 1);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(BattleMain::BattleStartedHandler);
  EXPECT_EQ(finish.result, ResultType::TypeNone);
  EXPECT_FALSE(control.Result->isWin);
}

// The shown clock starts at 0 on the step that sees Guard and counts that
// step; the headless run starts at -33. So a shown battle times out one
// zone step before the verification run of the same battle.
TEST_F(BattlePlayTest, AShownTimeOutComesOneStepBeforeTheHeadlessOne) {
  scenes[9001]->TotalTimeLimitSEC = 1;
  Flow().waves = {{100000, true}};
  Finish finish;
  auto& control = Make(22, false, finish);
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
  ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));

  auto headless = New<HalvoCommon::HalvoBattlePlay>(root, scenes[9001], false, 99);
  headless->OurFormation = New<CommonLang::List<Ref<HalvoCommon::Formation>>>();
  headless->OurFormation->Add(Line({1}));
  headless->EnemyFormation = Enemies({Line({3})});
  headless->StartGenerateReport();
  for (int32_t i = 0; i < 100 && !headless->IsSceneBattleOver(); ++i) headless->UpdateGenerateReport();
  ASSERT_TRUE(headless->IsSceneBattleOver());
  EXPECT_EQ(Flow().timeOutsAt, (std::vector<int32_t>{32, 33}));
}

}  // namespace
}  // namespace BattleFlowTesting
