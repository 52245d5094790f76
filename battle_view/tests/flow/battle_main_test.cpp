// The battle host: the start path, known ids, the close-all and the show
// switch.

#include "battle_flow/battle_main.h"

#include <gtest/gtest.h>

#include "account/data_main.h"
#include "battle_view/tests/flow/support/battle_flow_fixture.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "game_utils/fun.h"

namespace BattleFlowTesting {
namespace {

// Lets level-1 lines through and puts the level back.
struct NoticeLevel {
  // The exchange reads the old level and sets the new one in a single step, so the destructor
  // knows what to restore.
  explicit NoticeLevel(int32_t level) : mOld(Fun::NoticeLv.exchange(level)) {}
  ~NoticeLevel() { Fun::NoticeLv = mOld; }
  // A copy would put the level back a second time when it is destroyed, so copying is ruled out.
  NoticeLevel(const NoticeLevel&) = delete;
  NoticeLevel& operator=(const NoticeLevel&) = delete;
  int32_t mOld;
};

// Uses the fixture's plain BattleMain, with no BattleMainComp around it, so the start path depends
// on the routines object of the base fixture.
class BattleMainTest : public BattleFlowFixture {
 protected:
  void TearDown() override {
    BattleMain::OnClientBattleStartHandler = nullptr;
    BattleFlowFixture::TearDown();
  }
  void Start(int64_t battleId, bool showUI) { StartRoleBattle(host, battleId, showUI); }
  // Counts the lines that contain the text, not its occurrences: a line holding it twice adds one.
  static size_t Count(const std::vector<std::string>& lines, const std::string& text) {
    size_t n = 0;
    for (const auto& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

// Frames count from 1, as the value of `first` is taken just before the start. The expected "start
// 3 7 9" reads as frame 3, function id 7 and target role 9.
TEST_F(BattleMainTest, StartRunsItsLastStepOnFrameThreeShownAndTwoInTheBackground) {
  Flow().waves = {{100000, true}};
  for (const bool showUI : {true, false}) {
    SCOPED_TRACE(showUI);
    std::vector<std::string> marks;
    const int64_t first = runtime.FrameCount();
    auto frame = [&] { return std::to_string(runtime.FrameCount() - first + 1); };
    BattleMain::OnClientBattleStartHandler = [&](int32_t funcId, int64_t targetId, BattleControl*) {
      marks.push_back("start " + frame() + " " + std::to_string(funcId) + " " + std::to_string(targetId));
    };
    Start(showUI ? 11 : 12, showUI);
    auto* control = host.StartedBattles().back().get();
    control->HandlerOnInitlized = [&] { marks.push_back("initialised " + frame()); };
    for (int32_t i = 0; i < 4; ++i) runtime.Step(kFrame);
    EXPECT_EQ(marks, (std::vector<std::string>{"initialised 2", std::string("start ") + (showUI ? "3" : "2") + " 7 9"}));
    // A shown battle is only prepared; a background one steps at once.
    EXPECT_EQ(host.GetBattle(control->BattleID) != nullptr, !showUI);
    EXPECT_EQ(host.CurrentShowBattle == control, showUI);
  }
  // Of the two starts only the background one stepped its battle, so a single zone was made.
  EXPECT_EQ(Flow().zonesMade, 1);
}

TEST_F(BattleMainTest, AKnownBattleIdOnlyChangesItsShowing) {
  Flow().waves = {{100000, true}};
  Start(31, false);
  // The battle is listed as soon as the start call returns, with no frame stepped, so a repeated
  // start already finds its id.
  ASSERT_EQ(host.StartedBattles().size(), 1u);
  auto* control = host.StartedBattles().back().get();
  Start(31, true);
  EXPECT_EQ(host.StartedBattles().size(), 1u);
  EXPECT_EQ(host.CurrentShowBattle, control);
  EXPECT_TRUE(control->visible);
  Start(31, false);
  EXPECT_EQ(host.StartedBattles().size(), 1u);
  EXPECT_FALSE(control->visible);
}

TEST_F(BattleMainTest, CloseAllStopsTheBattlesLastFirst) {
  Flow().waves = {{100000, true}};
  for (int64_t id : {41, 42, 43}) Start(id, false);
  // A background start is through on frame 2, so six steps are ample for all three battles to be
  // running.
  for (int32_t i = 0; i < 6; ++i) runtime.Step(kFrame);
  ASSERT_EQ(host.AllBattles().size(), 3u);
  BattleMain::BattleCamera = true;  // background battles leave it as it is
  // Declared before the stop so that the level-1 lines carrying the order reach the capture.
  const NoticeLevel level(1);
  Platform::Engine::LogCapture log;
  host.CloseAllRunningBattle();
  std::vector<std::string> order;
  for (const auto& line : log.Lines()) {
    // The marker is five characters long, so the character at + 5 is the index. One digit is
    // enough because the three battles have the indexes 0 to 2.
    const auto at = line.find(">>I: ");
    if (at != std::string::npos) order.push_back(line.substr(at + 5, 1));
  }
  // The stop runs from the highest index down, so an entry removed on the way does not shift those
  // still to come.
  EXPECT_EQ(order, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_TRUE(host.AllBattles().empty());
  EXPECT_FALSE(BattleMain::BattleCamera);
  for (const auto& control : host.StartedBattles()) EXPECT_TRUE(control->IsOver);
}

TEST_F(BattleMainTest, PreloadPoolsSixPlaysWithTheirViews) {
  BattleMain::Preload();
  // Two normal plays and one for each key in mapBattleKey make up the six, each with a view of its
  // own.
  EXPECT_EQ(BattlePlay::PoolCount(BattlePlay::BattleSceneType_Normal, ""), 2);
  for (const char* key : BattleMain::mapBattleKey) EXPECT_EQ(BattlePlay::PoolCount(BattlePlay::BattleSceneType_Map, key), 1);
  EXPECT_EQ(RecordingBattleView::Made().size(), 6u);
}

TEST_F(BattleMainTest, EnabledLogsOnlyAChange) {
  const NoticeLevel level(1);
  Platform::Engine::LogCapture log;
  BattleMain::Enabled(true);
  BattleMain::Enabled(true);
  BattleMain::Enabled(false);
  // The first call switches on and the third switches off, which gives two lines; the repeated
  // true in the middle adds none.
  EXPECT_EQ(Count(log.Lines(), "Battle Control Enabled 1111"), 2u);
  EXPECT_FALSE(host.IsEnable());
}

}  // namespace
}  // namespace BattleFlowTesting
