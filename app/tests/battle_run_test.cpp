// Whole formation and map battles of the bundled battle data through the
// runner:
// one outcome however often, wherever and with whichever script pack they
// run; script faults end a run as "failed" with a clear error, never a
// crash or a hang.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/battle_run.h"
#include "app/tests/support/game_factory.h"
#include "base/lang/console.h"
#include "base/tests/support/temp_dir.h"
#include "app/tests/support/bundled_battle_suite.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
const fs::path kBundled = testing::kBundledBattle;

class BattleRunTest : public testing::BundledBattleSuite<::testing::Test> {
 protected:
  // A copy of the bundled scripts in a fresh folder of this test, with
  // `edit` applied to the text of `file`.
  fs::path EditedScripts(const std::string& name, const std::string& file,
                         const std::function<std::string(std::string)>& edit) {
    const fs::path dir = mTemp.Path() / name;
    fs::copy(kBundled / "LuaScripts", dir, fs::copy_options::recursive);
    std::ifstream in(dir / file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream(dir / file, std::ios::trunc) << edit(text);
    return dir;
  }

  static BattleOutcome Run(int64_t seed, ScriptPack pack = ScriptPack::Lua) {
    BattleRunOptions options;
    options.seed = seed;
    options.pack = pack;
    return RunBattle(*data, options);
  }

  CommonLang::testing::TempDir mTemp;
};

bool AllDown(const std::vector<std::pair<int32_t, int64_t>>& hp) {
  for (const auto& [index, value] : hp)
    if (value > 0) return false;
  return true;
}

TEST_F(BattleRunTest, EveryBattleEndsWithAWinnerAndTheLoserDown) {
  for (int64_t seed = 0; seed < 12; ++seed) {
    const BattleOutcome r = Run(seed);
    ASSERT_NE(r.result, "failed") << "seed " << seed << ": " << r.error;
    EXPECT_FALSE(r.timedOut) << seed;
    EXPECT_EQ(r.homeHP.size(), 5u) << seed;
    EXPECT_EQ(r.visitHP.size(), 5u) << seed;
    EXPECT_EQ(AllDown(r.visitHP), r.result == "win") << seed;
    EXPECT_EQ(AllDown(r.homeHP), r.result == "lose") << seed;
    EXPECT_EQ(r.digest.size(), 32u) << seed;
  }
}

TEST_F(BattleRunTest, OneOutcomeAgainOnThreadsAndWithTheBuiltinPack) {
  const BattleOutcome first = Run(5);
  ASSERT_NE(first.result, "failed") << first.error;
  auto same = [&](const BattleOutcome& r, const std::string& what) {
    EXPECT_EQ(r.result, first.result) << what;
    EXPECT_EQ(r.frames, first.frames) << what;
    EXPECT_EQ(r.homeHP, first.homeHP) << what;
    EXPECT_EQ(r.visitHP, first.visitHP) << what;
    EXPECT_EQ(r.digest, first.digest) << what;
  };
  same(Run(5), "again");
  same(Run(5, ScriptPack::Builtin), "builtin pack");
  // Seeds with the same low 32 bits and remainder reduce to one battle.
  same(Run(5 + 12 * 1000), "an equivalent seed");

  std::vector<BattleOutcome> outcomes(8);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < outcomes.size(); ++i)
    workers.emplace_back([&, i] { outcomes[i] = Run(5, i % 2 == 0 ? ScriptPack::Lua : ScriptPack::Builtin); });
  for (auto& w : workers) w.join();
  for (size_t i = 0; i < outcomes.size(); ++i) same(outcomes[i], "thread " + std::to_string(i));

  EXPECT_NE(Run(6).digest, first.digest);
}

TEST_F(BattleRunTest, AStalemateTimesOutOnTheStageLimit) {
  // Nobody can hurt anybody: each skill file's damage function is
  // redefined at its end to deal 0.
  BattleFiles files = data->Files();
  files.scripts = EditedScripts("stalemate", "Scene/9001.lua", [](std::string s) { return s; });
  for (const char* skill : {"1001/100101.lua", "1002/100201.lua", "1003/100301.lua"})
    std::ofstream(files.scripts / skill, std::ios::app)
        << "\nfunction OH_" << fs::path(skill).stem().string() << "() return 0 end\n";
  BattleData stalemate(files);
  const BattleOutcome r = RunBattle(stalemate, BattleRunOptions{});
  ASSERT_NE(r.result, "failed") << r.error;
  EXPECT_TRUE(r.timedOut);
  // The stage clock restarts at Guard and the limit is 90 s of 33 ms frames.
  EXPECT_EQ(r.stageMS, 90024);
  EXPECT_FALSE(AllDown(r.homeHP));
  EXPECT_FALSE(AllDown(r.visitHP));
  // Shown, the time-out falls on the same frame.
  BattleRunOptions shown;
  shown.shown = true;
  const BattleOutcome s = RunBattle(stalemate, shown);
  EXPECT_TRUE(s.timedOut);
  EXPECT_EQ(s.frames, r.frames);
  EXPECT_EQ(s.stageMS, r.stageMS);
  EXPECT_EQ(s.digest, r.digest);
  EXPECT_EQ(s.mirroredUnits, 10);
  EXPECT_EQ(s.mirrorMismatches, 0);
}

TEST_F(BattleRunTest, ASceneScriptWithoutItsFinishCheckFailsTheRun) {
  BattleFiles files = data->Files();
  files.scripts = EditedScripts("nofinish", "Scene/9001.lua", [](std::string s) {
    const auto at = s.find("function CheckBattleFinish_9001");
    return s.substr(0, at);
  });
  BattleData broken(files);
  const BattleOutcome r = RunBattle(broken, BattleRunOptions{});
  EXPECT_EQ(r.result, "failed");
  EXPECT_NE(r.error.find("CheckBattleFinish_9001"), std::string::npos) << r.error;
}

// A report run stops at its first frame error, "failed" with the digest,
// instead of calling the broken function again frame after frame; a shown
// battle logs and goes on to its end.
TEST_F(BattleRunTest, AFrameThatThrowsEndsTheReportRunAsFailedWithTheDigest) {
  struct Case {
    const char* name;
    const char* file;
    const char* append;
    const char* error;
  };
  const Case cases[] = {
      {"skill", "1002/100201.lua", "function OH_100201() error(\"arrow script broke\") end", "100201"},
      {"finish", "Scene/9001.lua", "function CheckBattleFinish_9001(scene) error(\"finish check broke\") end",
       "finish check broke"},
  };
  const BattleOutcome sound = RunBattle(*data, BattleRunOptions{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleFiles files = data->Files();
    files.scripts = EditedScripts(c.name, c.file, [&](std::string s) { return s + "\n" + c.append + "\n"; });
    BattleData broken(files);
    const BattleOutcome r = RunBattle(broken, BattleRunOptions{});
    EXPECT_EQ(r.result, "failed");
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_EQ(r.digest.size(), 32u);
    EXPECT_LT(r.frames, sound.frames / 4);  // stopped at the failure
    BattleRunOptions shown;
    shown.shown = true;
    const BattleOutcome s = RunBattle(broken, shown);
    EXPECT_EQ(s.result, "failed");
    EXPECT_GT(s.frames, r.frames);  // kept going
  }
}

// Hostile battle scripts: each run ends quickly as "failed", its error
// naming the script function and the limit it met, whatever the script
// does and wherever it does it (a skill's hit, the finish check, a
// finaliser).
TEST_F(BattleRunTest, AHostileScriptEndsTheRunAsFailedNamingTheScriptAndTheLimit) {
  struct Case {
    const char* name;
    const char* file;
    const char* append;  // replaces the function of the same name
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"looping finish check", "Scene/9001.lua", "function CheckBattleFinish_9001(scene) while true do end end",
       {"CheckBattleFinish_9001", "step limit"}},
      {"finish check answering a table", "Scene/9001.lua", "function CheckBattleFinish_9001(scene) return {} end",
       {"CheckBattleFinish_9001", "answered a table"}},
      {"growing finish check", "Scene/9001.lua",
       "function CheckBattleFinish_9001(scene) local t = {} for i = 1, 1e9 do t[i] = i end end",
       {"CheckBattleFinish_9001", "memory limit"}},
      {"looping finaliser", "1002/100201.lua",
       "function OH_100201() setmetatable({}, {__gc = function() while true do end end}) return 1 end",
       {"__gc", "100201.lua", "step limit"}},
      {"pattern blow-up", "1002/100201.lua",
       "function OH_100201() return string.find(string.rep('a', 60), 'a-a-a-a-a-a-a-a-a-a-b') and 1 or 2 end",
       {"OH_100201", "step limit"}},
      {"huge allocation", "1002/100201.lua", "function OH_100201() return #string.rep('x', 1 << 30) end",
       {"OH_100201", "memory limit"}},
      {"damage as a table", "1002/100201.lua", "function OH_100201() return {} end",
       {"OH_100201", "answered a table"}},
      {"damage as text", "1002/100201.lua", "function OH_100201() return '12' end",
       {"OH_100201", "answered"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleFiles files = data->Files();
    files.scripts = EditedScripts(c.name, c.file, [&](std::string s) { return s + "\n" + c.append + "\n"; });
    BattleData hostile(files);
    const BattleOutcome r = RunBattle(hostile, BattleRunOptions{});
    EXPECT_EQ(r.result, "failed");
    for (const std::string& words : c.said) EXPECT_NE(r.error.find(words), std::string::npos) << r.error;
    EXPECT_EQ(r.digest.size(), 32u);
  }
}

// The memory cap is each run's setting: scripts that hold 16 MiB play
// under the default and fail under an 8 MiB cap.
TEST_F(BattleRunTest, TheScriptMemoryCapIsARunSetting) {
  BattleFiles files = data->Files();
  files.scripts = EditedScripts("holding 16 MiB", "1002/100201.lua", [](std::string s) {
    return s + "\nlocal hit = OH_100201\n"
               "function OH_100201(...) held = held or string.rep('x', 16 << 20) return hit(...) end\n";
  });
  BattleData holding(files);
  EXPECT_NE(RunBattle(holding, BattleRunOptions{}).result, "failed");
  BattleRunOptions capped;
  capped.scriptLimits.memoryBytes = size_t{8} << 20;
  const BattleOutcome r = RunBattle(holding, capped);
  EXPECT_EQ(r.result, "failed");
  EXPECT_NE(r.error.find("memory limit"), std::string::npos) << r.error;
}

// Battle data whose templates do not all read is refused before any
// battle, naming the file (and the member): a battle on what did read
// would give another result.
TEST_F(BattleRunTest, BattleDataThatDoesNotReadIsRefusedNamingFileAndMember) {
  struct Case {
    const char* name;
    const char* file;  // in root/
    std::function<std::string(std::string)> edit;
    const char* names;  // in the error
  };
  const Case cases[] = {
      {"truncated", "units/1002.xml.xml", [](std::string s) { return s.substr(0, s.size() - 3); },
       "units/1002.xml.xml"},
      {"stray bytes", "skills/100201.xml.xml", [](std::string s) { return s + "??"; }, "skills/100201.xml.xml"},
      {"member", "config_ext",
       [](std::string s) { return s.replace(s.find("<IsUseLua>True<"), 15, "<IsUseLua>Yes<"); },
       "config_ext : HalvoConfigProp/IsUseLua : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleFiles files = data->Files();
    files.root = mTemp.Path() / c.name;
    fs::copy(kBundled / "root", files.root, fs::copy_options::recursive);
    std::ifstream in(files.root / c.file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream(files.root / c.file, std::ios::binary | std::ios::trunc) << c.edit(bytes);
    try {
      BattleData broken(files);
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(files.root.string()), std::string::npos) << e.what();
    }
  }
  // The bundled data itself is still loadable afterwards.
  EXPECT_NE(RunBattle(*data, BattleRunOptions{}).result, "failed");
}

// The map battle on tiny.map. Each test makes its own data: the last data
// made is the one whose maps folder the scenes read.
BattleOutcome RunMap(const BattleData& data, int64_t seed, ScriptPack pack = ScriptPack::Lua) {
  BattleRunOptions options;
  options.scene = 9101;
  options.seed = seed;
  options.pack = pack;
  return RunBattle(data, options);
}

TEST_F(BattleRunTest, AMapBattleEndsWithAWinnerTheSameWayEveryTimeBesideAFormationBattle) {
  const BattleData maps(BundledBattleFiles(kBundled));
  for (int64_t seed = 0; seed < 4; ++seed) {
    const BattleOutcome r = RunMap(maps, seed);
    ASSERT_NE(r.result, "failed") << "seed " << seed << ": " << r.error;
    EXPECT_EQ(AllDown(r.visitHP), r.result == "win") << seed;
    EXPECT_EQ(AllDown(r.homeHP), r.result == "lose") << seed;
  }
  const BattleOutcome first = RunMap(maps, 1);
  const BattleOutcome formation = RunBattle(maps, BattleRunOptions{});
  auto same = [](const BattleOutcome& a, const BattleOutcome& b, const std::string& what) {
    EXPECT_EQ(a.result, b.result) << what;
    EXPECT_EQ(a.frames, b.frames) << what;
    EXPECT_EQ(a.homeHP, b.homeHP) << what;
    EXPECT_EQ(a.digest, b.digest) << what;
  };
  same(RunMap(maps, 1), first, "again");
  same(RunMap(maps, 1, ScriptPack::Builtin), first, "builtin pack");
  EXPECT_NE(first.digest, formation.digest);
  // Map and formation battles at once, each at its own scene's scale.
  std::vector<BattleOutcome> outcomes(6);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < outcomes.size(); ++i)
    workers.emplace_back([&, i] { outcomes[i] = i % 2 == 0 ? RunMap(maps, 1) : RunBattle(maps, BattleRunOptions{}); });
  for (auto& w : workers) w.join();
  for (size_t i = 0; i < outcomes.size(); ++i)
    same(outcomes[i], i % 2 == 0 ? first : formation, "thread " + std::to_string(i));
}

TEST_F(BattleRunTest, AMapBattleWhoseMapIsMissingFailsNamingTheMap) {
  BattleFiles files = data->Files();
  files.maps = mTemp.Path() / "nomaps";
  fs::create_directories(files.maps);
  const BattleData noMaps(files);
  const BattleOutcome r = RunMap(noMaps, 1);
  EXPECT_EQ(r.result, "failed");
  EXPECT_EQ(r.error, "battle map '" + (files.maps / "tiny.map").string() + "': not found");
}

// A battle stepped as a shown one, with the client mirror following the
// zone's events, takes the same course as the headless report run, and the
// mirror ends showing every unit's HP as the zone has it.
TEST_F(BattleRunTest, AShownBattleWithTheMirrorAttachedEndsLikeTheReportRun) {
  const BattleData maps(BundledBattleFiles(kBundled));
  struct Case {
    int32_t scene;
    int64_t seed;
    ScriptPack pack;
  };
  for (const Case& c : {Case{9001, 1, ScriptPack::Lua}, Case{9001, 7, ScriptPack::Builtin},
                        Case{9001, 10, ScriptPack::Lua}, Case{9101, 1, ScriptPack::Lua},
                        Case{9101, 3, ScriptPack::Builtin}}) {
    BattleRunOptions options;
    options.scene = c.scene;
    options.seed = c.seed;
    options.pack = c.pack;
    const BattleOutcome headless = RunBattle(maps, options);
    options.shown = true;
    const BattleOutcome shown = RunBattle(maps, options);
    const std::string what = "scene " + std::to_string(c.scene) + " seed " + std::to_string(c.seed);
    ASSERT_NE(shown.result, "failed") << what << ": " << shown.error;
    EXPECT_EQ(shown.result, headless.result) << what;
    EXPECT_EQ(shown.frames, headless.frames) << what;
    EXPECT_EQ(shown.stageMS, headless.stageMS) << what;
    EXPECT_EQ(shown.homeHP, headless.homeHP) << what;
    EXPECT_EQ(shown.visitHP, headless.visitHP) << what;
    EXPECT_EQ(shown.digest, headless.digest) << what;
    EXPECT_GT(shown.mirroredUnits, 0) << what;
    EXPECT_EQ(shown.mirrorMismatches, 0) << what;
    EXPECT_EQ(headless.mirroredUnits, 0) << what;
  }
}

}  // namespace
}  // namespace tolvane

