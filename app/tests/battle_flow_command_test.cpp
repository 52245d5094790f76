// `tolvane battle flow`: the bundled battles through the battle host give
// `tolvane battle`'s digest for their first wave, shown or in the
// background, at any pace; two runs print alike; bad options are refused.

#include "app/cli/battle_flow_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli/battle_command.h"
#include "app/cli/battle_run.h"
#include "app/tests/support/game_factory.h"
#include "app/tests/support/quiet_sink.h"
#include "base/lang/console.h"
#include "app/tests/support/bundled_battle_suite.h"

namespace tolvane {
namespace {

const std::filesystem::path& kFlowBattle = testing::kBundledBattle;

class BattleFlowCommandTest : public ::testing::Test {
 protected:
  // Runs once before the first test. The console sink is set through a static call and outlives a
  // single test, so TearDownTestSuite must clear it again and put the engine factory back.
  static void SetUpTestSuite() {
    CommonLang::Console::SetSink(std::make_shared<testing::QuietSink>());
    RegisterBattleTypes();
  }
  static void TearDownTestSuite() {
    testing::RestoreEngineFactory();
    CommonLang::Console::SetSink(nullptr);
  }

  // Renders the whole output to one string, so a comparison also covers fields that no check reads
  // by name.
  static std::string Printed(const CommandOutput& out) {
    std::ostringstream text;
    out.Write(text);
    return text.str();
  }
};

TEST_F(BattleFlowCommandTest, FirstWaveDigestIsTheHeadlessBattlesAtAnyPace) {
  struct Case {
    int32_t scene;
    bool background;
    int32_t fps;
    float speed;
    int32_t waves;
  };
  // Each scene runs both shown and in the background, and the background cases ask for two waves.
  for (const Case c : {Case{9001, false, 30, 1.0f, 1}, Case{9001, true, 60, 2.0f, 2}, Case{9101, false, 20, 1.5f, 1},
                       Case{9101, true, 30, 1.0f, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.scene << (c.background ? " background " : " shown ") << c.fps << " fps x"
                                      << c.speed << ", " << c.waves << " waves");
    // The plain battle gets the same scene and seed but no pace, so it is the reference for every
    // fps and speed.
    BattleCommandOptions plain;
    plain.scene = c.scene;
    plain.seed = 7;
    CommandOutput headless(true);
    ASSERT_EQ(RunBattleCommand(kFlowBattle, plain, headless), 0);

    BattleFlowOptions options;
    options.scene = c.scene;
    options.seed = 7;
    options.background = c.background;
    options.fps = c.fps;
    options.speed = c.speed;
    options.waves = c.waves;
    options.check = true;
    CommandOutput first(true), second(true);
    EXPECT_EQ(RunBattleFlowCommand(kFlowBattle, options, first), 0) << first.FailReason();
    EXPECT_EQ(RunBattleFlowCommand(kFlowBattle, options, second), 0);
    const auto& json = first.Json();
    // This must be an ASSERT: the next line reads element 0, which has to exist.
    ASSERT_EQ(json["wave_digests"].size(), static_cast<size_t>(c.waves));
    EXPECT_EQ(json["wave_digests"][0], headless.Json()["digest"]);
    // A lost wave ends the battle; a won one brings on the next.
    EXPECT_EQ(json["waves_played"], headless.Json()["result"] == "win" ? c.waves : 1);
    EXPECT_NE(json["result"], "none");
    // Without this check the comparison of view_steps with steps could pass as 0 == 0.
    EXPECT_GT(json["steps"].get<int64_t>(), 0);
    // The recording view is stepped with every zone step.
    EXPECT_EQ(json["view_steps"], json["steps"]);
    // With two waves the final HP may come from the second wave, which the plain battle has no
    // counterpart for.
    if (c.waves == 1) {
      EXPECT_EQ(json["home_hp"], headless.Json()["home_hp"]);
    }
    EXPECT_EQ(Printed(first), Printed(second));

    // A second battle on the same frame loop and host ends as the first:
    // nothing of an earlier battle stays in the way.
    const BattleData data(BundledBattleFiles(kFlowBattle));
    // One engine serves both calls. The first result is dropped, and only the second is compared
    // with what the command reported, so state left behind by the first run would show up as other
    // digests or another step count.
    BattleFlowEngine engine;
    RunBattleFlow(engine, data, options);
    const auto again = RunBattleFlow(engine, data, options);
    EXPECT_EQ(again.waveDigests, json["wave_digests"].get<std::vector<std::string>>());
    EXPECT_EQ(again.steps, json["steps"].get<int64_t>());
  }
}

TEST_F(BattleFlowCommandTest, RefusesBadOptions) {
  struct Case {
    // Text the exception's message must contain, so a refusal for some other reason does not pass.
    const char* what;
    BattleFlowOptions options;
  };
  // Starts from default options and changes one field, so the refusal can only come from that
  // value.
  auto with = [](auto edit) {
    BattleFlowOptions o;
    edit(o);
    return o;
  };
  // The values lie at or beyond both ends, such as 0 and 241 fps or 0 and 9 waves. NaN has its own
  // case because every ordered comparison with it is false, so a test like "speed <= 0 || speed >
  // limit" would let it through.
  const Case cases[] = {
      {"--fps", with([](BattleFlowOptions& o) { o.fps = 0; })},
      {"--fps", with([](BattleFlowOptions& o) { o.fps = 241; })},
      {"--speed", with([](BattleFlowOptions& o) { o.speed = 0; })},
      {"--speed", with([](BattleFlowOptions& o) { o.speed = std::numeric_limits<float>::quiet_NaN(); })},
      {"--speed", with([](BattleFlowOptions& o) { o.speed = 17; })},
      {"--waves", with([](BattleFlowOptions& o) { o.waves = 0; })},
      {"--waves", with([](BattleFlowOptions& o) { o.waves = 9; })},
      {"no scene 1234", with([](BattleFlowOptions& o) { o.scene = 1234; })},
  };
  for (const auto& c : cases) {
    CommandOutput out(false);
    try {
      RunBattleFlowCommand(kFlowBattle, c.options, out);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << c.what << " was taken";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tolvane
