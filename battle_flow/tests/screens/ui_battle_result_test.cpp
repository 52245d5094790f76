// The result screen: which result the running record keeps, that it joins
// the finished battles, the music, what its script gets, a battle without
// a record, a failing script, and the quit callback.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_flow/screens/ui_battle_result.h"
#include "battle_flow/tests/screens/screen_world.h"
#include "platform/engine/engine_log.h"
#include "ui/audio/audio_manager.h"

namespace {

using BattleScreensTesting::NextBattleId;
using BattleScreensTesting::ScreenWorld;
using Platform::Engine::Handle;
using ControlResult = GameModuleBattle::BattleResultType;
using Strings = std::vector<std::string>;

// Two static hooks, the sound handler and the event listener, are pointed at this object for as
// long as a test runs. What they receive piles up in played and events, so a test that shows
// several screens clears them before the step it wants to check.
class UIBattleResultTest : public ::testing::Test {
 protected:
  UIBattleResultTest() {
    audio = w.host->AddComponent<AudioManager>().Get();
    // Both callbacks capture this and write to its vectors. Returning null gives AudioManager no
    // audio info, so a request leaves nothing but its name in played.
    AudioManager::SetSoundResHandler = [this](std::string name) -> std::shared_ptr<AudioManager::AudioInfo> {
      played.push_back(name);
      return nullptr;
    };
    GameEventManager::RegistEvent("OnBattleFinishSelectMain", "ResultTest",
                                  [this](const std::string& key, const GameEventManager::EventArgs&) {
                                    events.push_back(key);
                                  });
  }
  // The handler and the listener are static and would outlive the fixture; left in place they
  // would write into the vectors of a destroyed object.
  ~UIBattleResultTest() override {
    GameEventManager::UnRegistByTag("ResultTest");
    AudioManager::SetSoundResHandler = nullptr;
  }

  // The caller owns the control while the screen is handed the raw pointer, so a test has to keep
  // the control alive until its form is closed.
  std::unique_ptr<BattleControl> MakeControl(ControlResult result) {
    auto control = std::make_unique<BattleControl>(1, NextBattleId(), 0, nullptr, 1, false);
    control->ResultType = result;
    return control;
  }
  // Files the record under the control's BattleID. The verification id is deliberately another
  // number, 12 for battle 7, so the later check on serverBattleId can tell which of the two ids
  // was taken.
  std::shared_ptr<ClientBattleInfo> AddRecord(const BattleControl& control, int32_t funcId, BattleResultType result) {
    auto record = std::make_shared<ClientBattleInfo>();
    record->funcId = funcId;
    record->serverVerifyId = control.BattleID + 5;
    record->ResultType = result;
    record->battleValues = std::make_shared<JJCClientBattleValue>();
    DataMain::ClientBattles->AppendRunningBattle(control.BattleID, record);
    return record;
  }

  ScreenWorld w;
  AudioManager* audio = nullptr;
  Strings played;
  Strings events;
};

TEST_F(UIBattleResultTest, TheRecordTakesTheBattlesResultUnlessSkippedOrOfAnEndlessFunction) {
  struct Case {
    const char* what;
    bool hasRecord;
    bool skipped;
    int32_t funcId;
    BattleResultType recordResult;
    ControlResult controlResult;
    BattleResultType kept;
    const char* music;
  };
  using R = BattleResultType;
  // In the rows that must keep the record's result, the record and the control disagree, so an
  // overwrite would show: 15001 starts as lost, the control says won, and both the record and the
  // music stay with the loss. 15004 lies just past the excepted ids and does take the win.
  const Case cases[] = {
      {"won", true, false, 1, R::TypeNone, ControlResult::TypeWin, R::TypeWin, "BGM_Battle_Win"},
      {"lost", true, false, 1, R::TypeNone, ControlResult::TypeLose, R::TypeLose, "BGM_Battle_Fail"},
      {"skipped", true, true, 1, R::TypeWin, ControlResult::TypeLose, R::TypeWin, "BGM_Battle_Win"},
      {"15001", true, false, 15001, R::TypeLose, ControlResult::TypeWin, R::TypeLose, "BGM_Battle_Fail"},
      {"15002", true, false, 15002, R::TypeWin, ControlResult::TypeLose, R::TypeWin, "BGM_Battle_Win"},
      {"15003", true, false, 15003, R::TypeLose, ControlResult::TypeWin, R::TypeLose, "BGM_Battle_Fail"},
      {"15004", true, false, 15004, R::TypeLose, ControlResult::TypeWin, R::TypeWin, "BGM_Battle_Win"},
      // Without a running record the music follows the battle itself.
      {"no record, won", false, false, 1, R::TypeNone, ControlResult::TypeWin, R::TypeNone, "BGM_Battle_Win"},
      {"no record, lost", false, true, 1, R::TypeNone, ControlResult::TypeLose, R::TypeNone, "BGM_Battle_Fail"},
  };
  // The script's Shown table grows with each case and counts from 1, so this is raised before the
  // name is built: the first case reads Shown[1], the ninth Shown[9].
  int shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto control = MakeControl(c.controlResult);
    std::shared_ptr<ClientBattleInfo> record = c.hasRecord ? AddRecord(*control, c.funcId, c.recordResult) : nullptr;
    played.clear();
    UI_BattleResult::ShowPanel(control.get(), c.skipped, false);
    w.Step();
    EXPECT_EQ(w.Log(), Strings{"UI_BattleResult.OnShow"});
    ++shown;
    const std::string env = "Shown[" + std::to_string(shown) + "]";
    EXPECT_EQ(w.Eval(env + ".IsSkipBattle"), c.skipped ? "true" : "false");
    EXPECT_EQ(w.Eval("type(" + env + ".BattleInfo)"), c.hasRecord ? "userdata" : "nil");
    // Joins the two type names into one string, so a single comparison covers both fields.
    EXPECT_EQ(w.Eval("type(" + env + ".BattleControl) .. type(" + env + ".QuitCallback)"), "userdatafunction");
    EXPECT_EQ(w.Eval(env + ".IsLocalBattle"), "false");
    EXPECT_EQ(played, Strings{c.music});
    if (record != nullptr) {
      EXPECT_EQ(record->ResultType, c.kept);
      // Now among the finished battles, under its verification id.
      EXPECT_EQ(record->serverBattleId, record->serverVerifyId);
    }
    // The form goes while the control still exists; the control is destroyed at the end of this
    // pass.
    w.manager->CloseForm(UI_BattleResult::FormKey);
    w.Step(2);
  }
}

// The component is put on an object by hand and ShowView called directly, so an exception from the
// script would reach EXPECT_NO_THROW. The music and the stored control show that the rest of the
// work is done despite the failure.
TEST_F(UIBattleResultTest, AFailingScriptIsLoggedAndTheScreenStays) {
  auto control = MakeControl(ControlResult::TypeWin);
  Handle<Platform::Engine::SceneObject> object = w.runtime.CreateObject("Result");
  object->AddComponent<LuaScript>()->Initialize("Test/ResultFails");
  Handle<UI_BattleResult> result = object->AddComponent<UI_BattleResult>();
  Platform::Engine::LogCapture log;
  EXPECT_NO_THROW(result->ShowView(control.get(), false, false));
  bool logged = false;
  for (const std::string& line : log.Lines()) logged = logged || line.find("result script fails") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(played, Strings{"BGM_Battle_Win"});
  EXPECT_EQ(result->Control(), control.get());
}

TEST_F(UIBattleResultTest, QuittingLeavesOnceAndOnlyAnOnlineBattleReturnsToTheMainScreen) {
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "local" : "online");
    auto control = MakeControl(ControlResult::TypeWin);
    UI_BattleResult::ShowPanel(control.get(), false, local);
    w.Step();
    // Reads the log only to empty it; the result is of no interest here.
    w.Log();
    Handle<UI_BattleResult> result = w.FormOf<UI_BattleResult>(UI_BattleResult::FormKey);
    ASSERT_TRUE(result);
    events.clear();
    w.lua->DoString("Shown[#Shown].QuitCallback()");
    w.lua->DoString("Shown[#Shown].QuitCallback()");  // the control is forgotten: nothing more
    // The events are compared after these steps, so a second event that came late from the
    // repeated quit would be seen too.
    w.Step(3);
    EXPECT_EQ(events, local ? Strings{} : Strings{"OnBattleFinishSelectMain"});
    EXPECT_EQ(result->Control(), nullptr);
    w.manager->CloseForm(UI_BattleResult::FormKey);
    w.Step(2);
  }
}

}  // namespace
