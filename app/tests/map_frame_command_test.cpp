#include "app/cli/map_frame_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/game_app.h"
#include "frame/ports/map_port.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_frame_ports.h"
#include "map/frame/map_main.h"
#include "platform/engine/wall_clock.h"

namespace tolvane {
namespace {

MapFrameOptions MapFrameOptionsOf(const std::string& foreground, double seconds = 2) {
  MapFrameOptions o;
  o.foreground = foreground;
  o.seconds = seconds;
  return o;
}

// The trace from the line that puts the game on, `count` lines.
std::vector<std::string> MapFrameFromTheGame(const MapFrameRunResult& r, size_t count) {
  const auto at = std::find_if(r.trace.begin(), r.trace.end(), [](const std::string& line) {
    return line.find("both maps entered") != std::string::npos;
  });
  if (at == r.trace.end()) return {};
  return {at, at + static_cast<std::ptrdiff_t>(std::min<size_t>(count, r.trace.end() - at))};
}

// The first two passes in the game over the game's scene maps: the map
// behind steps first (RunnintMS 50 is no multiple of 100), then the map in
// front, each phase the scene shows on its own frame with the pass's time
// (the stage's pre-step, step and late step; the home's step and late
// step, its pre-step running on its logic); before them each map was
// entered (the home from its scene, the stage locally, as the tutorial
// enters it) and put in front or behind.
TEST(MapFrameCommandTest, TheFirstPassesStepTheMapBehindThenTheMapInFront) {
  struct Case {
    const char* foreground;
    std::vector<std::string> entries;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"home",
       {"f0033 home enter from the server: done", "f0033 home to the foreground", "f0034 stage enter locally: done",
        "f0034 stage to the background"},
       {"f0034 both maps entered, home in front; in the game",
        "f0035 pass 1 stage pre-step 1767225601093 RunnintMS 50",
        "f0036 pass 1 stage step 1767225601093 RunnintMS 50",
        "f0037 pass 1 stage late step 1767225601093 RunnintMS 50",
        "f0040 pass 2 home step 1767225601218 RunnintMS 100",
        "f0041 pass 2 home late step 1767225601218 RunnintMS 100"}},
      {"stage",
       {"f0033 home enter from the server: done", "f0033 home to the background", "f0034 stage enter locally: done",
        "f0034 stage to the foreground"},
       {"f0034 both maps entered, stage in front; in the game",
        "f0036 pass 1 home step 1767225601093 RunnintMS 50",
        "f0037 pass 1 home late step 1767225601093 RunnintMS 50",
        "f0039 pass 2 stage pre-step 1767225601218 RunnintMS 100",
        "f0040 pass 2 stage step 1767225601218 RunnintMS 100",
        "f0041 pass 2 stage late step 1767225601218 RunnintMS 100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.foreground);
    const MapFrameRunResult r = RunMapFrame(MapFrameOptionsOf(c.foreground));
    EXPECT_EQ(MapFrameFromTheGame(r, c.expected.size()), c.expected);
    for (const std::string& entry : c.entries)
      EXPECT_NE(std::find(r.trace.begin(), r.trace.end(), entry), r.trace.end()) << entry;
    // 64 frames of 4 each a pass: 16 passes, 8 of the stage's three
    // phases and 8 of the home's two.
    EXPECT_EQ(r.passes, 16);
    EXPECT_EQ(r.phases, 40);
    EXPECT_EQ(r.errors, 0) << r.firstError;
    EXPECT_TRUE(r.loopsRan);
    EXPECT_TRUE(r.loopsStopped);
  }
}

// The 20th pass hands its time to the data hook and then to the module's
// update hook, right after its late step.
TEST(MapFrameCommandTest, TheTwentiethPassHandsItsTimeToBothHooks) {
  const MapFrameRunResult r = RunMapFrame(MapFrameOptionsOf("home", 3));
  EXPECT_EQ(r.passes, 24);
  EXPECT_EQ(r.timeHooks, 1);
  const auto late = std::find(r.trace.begin(), r.trace.end(),
                              "f0113 pass 20 home late step 1767225603468 RunnintMS 1000");
  ASSERT_NE(late, r.trace.end());
  ASSERT_GE(r.trace.end() - late, 3);
  EXPECT_EQ(late[1], "f0113 time hook DataTools.HandlerUpdateData 1767225603468 after pass 20");
  EXPECT_EQ(late[2], "f0113 time hook GameModuleMap.MapMainUpdateHandler 1767225603468");
}

// Two fresh frames agree, the other foreground gives another trace, and
// --check reports the agreement; the run leaves nothing of itself behind.
TEST(MapFrameCommandTest, AFreshFrameGivesTheSameDigestAndCheckSaysSo) {
  const MapFrameRunResult first = RunMapFrame(MapFrameOptionsOf("home"));
  const MapFrameRunResult second = RunMapFrame(MapFrameOptionsOf("home"));
  EXPECT_EQ(second.trace, first.trace);
  EXPECT_EQ(second.digest, first.digest);
  EXPECT_NE(RunMapFrame(MapFrameOptionsOf("stage")).digest, first.digest);

  MapFrameOptions options = MapFrameOptionsOf("stage");
  options.check = true;
  CommandOutput out(true);
  EXPECT_EQ(RunMapFrameCommand(options, out), 0) << out.FailReason();
  const nlohmann::json& json = out.Json();
  EXPECT_EQ(json["check"]["same"], true);
  EXPECT_EQ(json["check"]["digest"], json["digest"]);
  EXPECT_EQ(json["loops"], nlohmann::json({{"ran", true}, {"stopped", true}}));
  EXPECT_EQ(json["counts"]["passes"], 16);

  EXPECT_EQ(MapMain::Instance(), nullptr);
  EXPECT_EQ(MapCtrl::Instance(), nullptr);
  EXPECT_EQ(MapMain::MapModule, nullptr);
  EXPECT_FALSE(GameApp::InGame.load());
  EXPECT_EQ(dynamic_cast<const MapFrameMapPort*>(MapPort::Get().get()), nullptr)
      << "the frame's ports go with the run";
  EXPECT_FALSE(Platform::Engine::WallClock::IsFixed());
}

TEST(MapFrameCommandTest, BadOptionsAreRefused) {
  for (const auto& [foreground, seconds] :
       {std::pair{"world", 2.0}, std::pair{"home", 0.0}, std::pair{"home", -1.0},
        std::pair{"home", kMaxMapFrameSeconds + 1}})
    EXPECT_THROW(RunMapFrame(MapFrameOptionsOf(foreground, seconds)), std::invalid_argument)
        << foreground << seconds;
}

}  // namespace
}  // namespace tolvane
