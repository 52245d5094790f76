// The map driver's rhythms: the logic passes that alternate between the
// background and the foreground map, each map's three phases on three
// consecutive frames with the pass's time, RunnintMS, the time hooks every
// 20th pass, nothing counted outside the game, the map objects' updates
// every frame and the 33 ms tasks.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/game_app.h"
#include "game_utils/ports/data_tools.h"
#include "map/frame/frame_update_task.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_all_unit_animations.h"
#include "map/frame/map_ctrl.h"
#include "map/testing/map_frame_world.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/routine.h"
#include "platform/engine/wall_clock.h"

namespace {

using MapFrameTesting::Journal;
using MapFrameTesting::MapFrameWorld;

// One phase line of the journal: "stage.UpdateLogic 1700000000000 f12".
struct CtrlTestPhase {
  // The first word of the line, split at its first dot: "stage.UpdateLogic" gives map "stage" and
  // phase "UpdateLogic".
  std::string map, phase;
  int64_t time = 0;
  int64_t frame = 0;
};

// Keeps the journal's order, which the tests rely on when they compare neighbouring entries.
// Journal lines of another shape are skipped, so other entries may stand between the phases.
std::vector<CtrlTestPhase> CtrlTestPhases(const Journal& journal) {
  std::vector<CtrlTestPhase> phases;
  for (const std::string& line : journal) {
    std::istringstream in(line);
    std::string name, frame;
    CtrlTestPhase p;
    // A phase line is a name, a whole number and a word that starts with 'f'; a line that fails on
    // one of these is passed over.
    if (!(in >> name >> p.time >> frame) || frame.empty() || frame[0] != 'f') continue;
    // A name without a dot would end up whole in both fields, since npos + 1 wraps round to 0.
    const size_t dot = name.find('.');
    p.map = name.substr(0, dot);
    p.phase = name.substr(dot + 1);
    p.frame = std::stoll(frame.substr(1));
    phases.push_back(p);
  }
  return phases;
}

// A scene map's enter flow: one step now, one next frame.
Platform::Engine::Routine CtrlTestFlow(int32_t& count) {
  // count is a reference that the suspended routine keeps using, so the caller's variable has to
  // live until the second step has run.
  ++count;
  co_await Platform::Engine::NextFrame{};
  ++count;
}

// ctrl is a plain pointer to the driver that belongs to world's module, so it is good for as long
// as world is.
class MapCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.CreateModule();
    ctrl = world.Ctrl();
    // A failed ASSERT here keeps the test body from running, so the tests use ctrl without
    // checking it.
    ASSERT_NE(ctrl, nullptr);
  }
  // InGame is static and would otherwise carry over into the next test.
  void TearDown() override { GameApp::InGame = false; }

  // Steps frames until `passes` more logic passes have been counted,
  // moving the wall clock on by 1 ms each frame.
  void RunPasses(int32_t passes) {
    // Passes are counted only in the game, so callers set InGame first; otherwise the guard ends
    // the loop after 1000 frames and the ASSERT reports it. The clock moves before each step, so
    // the three phases of one pass see three different wall-clock times, and a pass that reread
    // the clock would be noticed.
    const int32_t target = ctrl->LogicPassCount() + passes;
    for (int32_t guard = 0; guard < 1000 && ctrl->LogicPassCount() < target; ++guard) {
      Platform::Engine::WallClock::Advance(1);
      world.Step();
    }
    ASSERT_EQ(ctrl->LogicPassCount(), target);
  }

  MapFrameWorld world;
  MapCtrl* ctrl = nullptr;
};

// Builds a world of its own for each case, so that the pass count and the turn start afresh and
// passes 1 to 6 can be compared with the table. The map that is not in front takes the first pass.
TEST(MapCtrlPassTest, TheBackgroundAndTheForegroundMapStepInTurn) {
  struct Case {
    const char* name;
    bool stageInFront;
    std::vector<std::string> maps;  // the map stepped by passes 1 to 6
  };
  const Case cases[] = {
      {"home in front", false, {"stage", "home", "stage", "home", "stage", "home"}},
      {"stage in front", true, {"home", "stage", "home", "stage", "home", "stage"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFrameWorld world;
    GameModuleMap& module = world.CreateModule();
    c.stageInFront ? module.ShowStageMap() : module.ShowHomeMap();
    // Drops what showing the map wrote, so that the journal begins with the first pass.
    world.journal.clear();
    GameApp::InGame = true;
    MapCtrl& ctrl = *world.Ctrl();
    for (int32_t guard = 0; guard < 200 && ctrl.LogicPassCount() < 6; ++guard) {
      Platform::Engine::WallClock::Advance(1);
      world.Step();
    }
    GameApp::InGame = false;  // a pass is counted once its late step has run
    // Six passes at 50 each.
    EXPECT_EQ(ctrl.RunnintMS, 300);
    const std::vector<CtrlTestPhase> phases = CtrlTestPhases(world.journal);
    // The stage map's pre-step is its PerUpdateLogic, the home map's its
    // logic's PerUpdate.
    std::vector<std::string> stepped;
    int32_t preSteps = 0;
    // Each pass is checked from both ends: its pre-step looks forward to the two entries after it,
    // its late step looks back at the one before. A pass whose pre-step is on frame 10 must have
    // its UpdateLogic on frame 11 and its last phase on frame 12, with no phase of the other map
    // in between.
    for (size_t i = 0; i < phases.size(); ++i) {
      const CtrlTestPhase& p = phases[i];
      if (p.phase == "UpdateLogic") stepped.push_back(p.map);
      if (p.phase == "PerUpdateLogic" || p.phase == "PerUpdate") {
        ++preSteps;
        EXPECT_EQ(p.phase, p.map == "stage" ? "PerUpdateLogic" : "PerUpdate");
        // Stops the test before the two entries ahead are read past the end of the list.
        ASSERT_LT(i + 2, phases.size());
        EXPECT_EQ(phases[i + 1].phase, "UpdateLogic");
        EXPECT_EQ(phases[i + 1].frame, p.frame + 1);
        EXPECT_EQ(phases[i + 2].frame, p.frame + 2);
        EXPECT_EQ(phases[i + 2].time, p.time);  // the pass's time, though the clock moved
      }
      if (p.phase == "LateUpdateLogic") {
        // i is unsigned, so i - 1 at 0 would wrap to a huge index.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(phases[i - 1].map, p.map);
        EXPECT_EQ(phases[i - 1].frame, p.frame - 1);
        EXPECT_EQ(phases[i - 1].time, p.time);
      }
    }
    EXPECT_EQ(stepped, c.maps);
    // The checks in the loop run only when a pre-step is found, so without this count an absent
    // pre-step would go unnoticed.
    EXPECT_EQ(preSteps, 6);
  }
}

TEST_F(MapCtrlTest, WithNoMapInFrontOnlyTheTimeHooksRun) {
  // Both hooks write to one list, so their order is checked along with their times: data first,
  // then module.
  Journal hooks;
  DataTools::HandlerUpdateData = [&hooks](int64_t ms) {
    hooks.push_back("data " + std::to_string(ms));
  };
  GameModuleMap::MapMainUpdateHandler = [&hooks](int64_t ms) {
    hooks.push_back("module " + std::to_string(ms));
  };
  world.journal.clear();
  GameApp::InGame = true;
  // One pass short of the period, so nothing may have fired; the next pass is the 20th and calls
  // both hooks.
  RunPasses(19);
  EXPECT_TRUE(hooks.empty());
  RunPasses(1);
  // The hooks are given the driver's CurrentTime, which still holds that pass's time when
  // RunPasses returns.
  const std::string now = std::to_string(ctrl->CurrentTime);
  EXPECT_EQ(hooks, (Journal{"data " + now, "module " + now}));
  RunPasses(20);
  // The 40th pass brings the second round: two rounds of two hooks.
  EXPECT_EQ(hooks.size(), 4u);
  // Passes are counted without a map in front, but RunnintMS does not move.
  EXPECT_EQ(ctrl->RunnintMS, 0);
  EXPECT_TRUE(CtrlTestPhases(world.journal).empty());
}

TEST_F(MapCtrlTest, OutsideTheGamePassesAreNotCountedAndTheRhythmResumes) {
  int32_t fired = 0;
  GameModuleMap::MapMainUpdateHandler = [&fired](int64_t) { ++fired; };
  world.Module().ShowHomeMap();
  world.journal.clear();
  world.Step(40);
  EXPECT_EQ(ctrl->LogicPassCount(), 0);
  EXPECT_EQ(ctrl->RunnintMS, 0);
  GameApp::InGame = true;
  RunPasses(10);
  GameApp::InGame = false;
  world.Step(3);  // the last pass's phases end
  const int32_t runnint = ctrl->RunnintMS;
  const size_t lines = world.journal.size();
  // Far more frames than ten passes needed, so a pass or phase that still ran would change one of
  // the values taken above.
  world.Step(60);
  EXPECT_EQ(ctrl->LogicPassCount(), 10);
  EXPECT_EQ(ctrl->RunnintMS, runnint);
  EXPECT_EQ(world.journal.size(), lines);
  EXPECT_EQ(fired, 0);
  GameApp::InGame = true;
  RunPasses(10);
  // The count goes on from 10 to 20, which makes the hook due. Had leaving the game reset it, it
  // would stand at 10 and the hook would stay silent.
  EXPECT_EQ(fired, 1);
}

TEST_F(MapCtrlTest, ATimeHookThatThrowsIsLoggedAndTheLoopGoesOn) {
  DataTools::HandlerUpdateData = [](int64_t) { throw std::runtime_error("data hook broke"); };
  int32_t fired = 0;
  GameModuleMap::MapMainUpdateHandler = [&fired](int64_t) { ++fired; };
  Platform::Engine::LogCapture log;
  GameApp::InGame = true;
  // Reaching 40 passes already shows that the exception did not end the driver's loop.
  RunPasses(40);
  EXPECT_EQ(fired, 0);  // one guard for the pair
  int32_t errors = 0;
  for (const auto& entry : log.Entries())
    errors += entry.text.find("data hook broke") != std::string::npos;
  // The hooks fall due at passes 20 and 40, and each round logs its own error.
  EXPECT_EQ(errors, 2);
}

TEST_F(MapCtrlTest, AFailingPhaseIsLoggedAndTheNextPhasesRun) {
  world.Module().ShowStageMap();
  // The journal still gets its UpdateLogic line, as the list below shows, so the phase is recorded
  // although it throws.
  world.maps->stage->onPhase = [](const std::string& phase) {
    if (phase == "UpdateLogic") throw std::runtime_error("stage step broke");
  };
  world.journal.clear();
  Platform::Engine::LogCapture log;
  GameApp::InGame = true;
  // With the stage in front the home map takes pass 1 and the stage pass 2, so two passes step the
  // stage once. The two frames after that leave time for phases still under way.
  RunPasses(2);
  world.Step(2);
  std::vector<std::string> stagePhases;
  for (const CtrlTestPhase& p : CtrlTestPhases(world.journal))
    if (p.map == "stage") stagePhases.push_back(p.phase);
  EXPECT_EQ(stagePhases,
            (std::vector<std::string>{"PerUpdateLogic", "UpdateLogic", "LateUpdateLogic"}));
  int32_t errors = 0;
  for (const auto& entry : log.Entries())
    errors += entry.text.find("stage step broke") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(MapCtrlTest, MapObjectsUpdateEveryFrameWhileAMapIsInFront) {
  world.Step(3);
  EXPECT_EQ(world.maps->stage->object.updates, 0);  // no map in front
  world.Module().ShowHomeMap();
  world.Step(3);  // also outside the game
  EXPECT_EQ(world.maps->stage->object.updates, 3);
  EXPECT_EQ(world.maps->home->object.updates, 3);
  EXPECT_EQ(world.maps->home->object.lastDelta, MapFrameWorld::kFrame);
  // The home object's count staying at 3 shows that the stage object is updated first: its
  // exception ends the work for both in that frame.
  world.maps->stage->object.onUpdateAways = [] { throw std::runtime_error("object broke"); };
  Platform::Engine::LogCapture log;
  world.Step();
  EXPECT_EQ(world.maps->home->object.updates, 3);  // one guard for both objects
  int32_t errors = 0;
  for (const auto& entry : log.Entries())
    errors += entry.text.find("object broke") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(MapCtrlTest, FrameTasksRunInTheGameWithAMapInFront) {
  int32_t ticks = 0;
  // Adds up the milliseconds handed over rather than the calls, so the total also checks the step
  // size.
  ctrl->UpdateTask33().AppendTask(
      CustomFrameUpdateTask::Create([&ticks](int32_t ms) { ticks += ms; }));
  struct Case {
    bool inGame, mapInFront, runs;
  };
  for (const Case& c :
       {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
    SCOPED_TRACE(std::string(c.inGame ? "in" : "out of") + " the game, " +
                 (c.mapInFront ? "a map" : "no map"));
    GameApp::InGame = c.inGame;
    c.mapInFront ? world.Module().ShowStageMap() : world.Module().HideAllMap();
    // The task stays appended through the cases, so its sum starts again once the flag and the map
    // are set.
    ticks = 0;
    world.Step(8);  // 0.25 s
    if (c.runs) {
      // A frame of 1/32 s is 31.25 ms, just short of 33, while two make 62.5. The task therefore
      // runs on every second frame, 4 times in 8, and is given the fixed step each time.
      EXPECT_EQ(ticks, 4 * MapCtrl::frame33MS);  // every second frame at 1/32 s
    } else {
      EXPECT_EQ(ticks, 0);
    }
  }
}

TEST_F(MapCtrlTest, RestartingTheRoutinesKeepsOneOfEach) {
  int32_t ticks = 0;
  ctrl->UpdateTask33().AppendTask(CustomFrameUpdateTask::Create([&ticks](int32_t) { ++ticks; }));
  world.Module().ShowStageMap();
  GameApp::InGame = true;
  world.Step(8);
  // What one routine yields in 8 frames, the measure for the count after the restarts.
  const int32_t alone = ticks;
  ctrl->OnEnterGameSuccess();
  // If entering again started a further routine beside the running one, the same 8 frames would
  // give more ticks than before.
  ctrl->OnEnterGameSuccess();
  ticks = 0;
  world.Step(8);
  EXPECT_EQ(ticks, alone);
  ctrl->OnOuterGameSuccess();
  const int32_t passes = ctrl->LogicPassCount();
  // InGame is still true here, so it is OnOuterGameSuccess that stops the passes and not the flag.
  world.Step(8);
  EXPECT_EQ(ctrl->UpdateTask33().AllTask().size(), 0u);
  EXPECT_EQ(ctrl->LogicPassCount(), passes);  // stopped
  ctrl->OnEnterGameSuccess();
  world.Step(8);
  EXPECT_GT(ctrl->LogicPassCount(), 0);
}

TEST_F(MapCtrlTest, UnitAnimationPassesRunOnlyInTheGame) {
  MapAllUnitAnimations& groups = *ctrl->AllUnitAnimations();
  world.Step(5);
  // The flag starts out true and is cleared by a pass, so it shows whether one has run.
  EXPECT_TRUE(groups.isSetState);  // no pass yet: the first one rebuilds
  GameApp::InGame = true;
  world.Step();
  EXPECT_FALSE(groups.isSetState);
  world.Step(5);  // passes that end within their frame still give the frame back
  GameApp::InGame = false;
  world.Step(5);
}

TEST_F(MapCtrlTest, SceneMapsRunTheirRoutinesOnTheDriver) {
  int32_t steps = 0;
  MapCtrl::Instance()->StartRoutine(CtrlTestFlow(steps), "EnterFlow");
  // The routine runs up to its first co_await inside StartRoutine itself; the driver resumes it on
  // the next frame.
  EXPECT_EQ(steps, 1);
  world.Step();
  EXPECT_EQ(steps, 2);
}

}  // namespace
