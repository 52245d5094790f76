/*
 * Drives scripts through RunLuaCommand, for the exit code and the printed or JSON output, and
 * through RunLuaScript, for the raw result and the exceptions. A script error inside a frame ends
 * in exit code 1 with a reason, while bad options and scripts that fail to load make RunLuaScript
 * throw. After good and failing runs alike, the tests check that the script environment and the
 * resource paths, which are process-wide, were taken down.
 */
#include "app/cli/lua_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/lua_script.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

LuaRunOptions LuaRunOf(std::string script, int32_t frames) {
  LuaRunOptions o;
  o.script = std::move(script);
  o.frames = frames;
  return o;
}

// The lines as the text form prints them, less the closing summary.
std::vector<std::string> LuaRunTextLines(const LuaRunOptions& options) {
  CommandOutput out(false);
  RunLuaCommand(options, out);
  std::ostringstream text;
  out.Write(text);
  std::vector<std::string> lines;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (!lines.empty()) lines.pop_back();
  return lines;
}

// Both are statics, so anything a run left here would be seen by the next run in the same process.
void ExpectLuaRunLeftNothingInstalled() {
  EXPECT_EQ(LuaScript::GetLuaEnvManager(), nullptr);
  EXPECT_TRUE(ResourceManager::LocalResFullPaths.empty());
}

TEST(LuaCommandTest, DemoRunMatchesTheGoldenFile) {
  std::ifstream file(std::string(TOLVANE_TESTDATA) + "/app/lua_run_demo.json");
  ASSERT_TRUE(file) << "golden file missing";
  const nlohmann::json expected = nlohmann::json::parse(file);
  CommandOutput out(true);
  EXPECT_EQ(RunLuaCommand(LuaRunOf("UI/Demo", 5), out), 0);
  EXPECT_EQ(out.Json(), expected);
  ExpectLuaRunLeftNothingInstalled();
}

// Only calls the component makes count: a script calling its own Update
// is no forward, and one function bound to two events is named for both.
TEST(LuaCommandTest, ShowsForwardsNotTheScriptsOwnCalls) {
  // In f001 the first "Log: update" comes from Start calling Update itself and has no event line
  // of its own; the second follows the component's forward and has one.
  const std::vector<std::string> expected = {
      "f000 event Awake/OnEnable", "f000 Log: hello", "f000 event Awake/OnEnable", "f000 Log: hello",
      "f001 event Start",          "f001 Log: update", "f001 event Update",        "f001 Log: update",
      "f002 event Update",         "f002 Log: update",
  };
  EXPECT_EQ(LuaRunTextLines(LuaRunOf("UI.Caller", 1)), expected);
}

// An error in a frame is logged by the engine, the run goes on, and the
// command fails naming the script, the engine callback and the error.
TEST(LuaCommandTest, ErrorInAFrameFailsTheCommand) {
  CommandOutput out(false);
  EXPECT_EQ(RunLuaCommand(LuaRunOf("UI/Faulty", 3), out), 1);
  EXPECT_EQ(out.FailReason(),
            "UI/Faulty: LuaScript.Update: LuaError: Game.App.Lua.LuaScript:UI/Faulty.lua:6: no panel to update");
  const LuaRunResult r = RunLuaScript(LuaRunOf("UI/Faulty", 3));
  EXPECT_EQ(r.forwards, 4);
  // Four forwards and one exception make the five lines. The exception sits at index 2 and an
  // Update at index 4, which shows that calls went on after the error.
  ASSERT_EQ(r.lines.size(), 5u);
  EXPECT_EQ(r.lines[2].frame, 2);
  EXPECT_EQ(r.lines[2].logType, "Exception");
  EXPECT_EQ(r.lines[2].where, "LuaScript.Update");
  EXPECT_EQ(r.lines[4].event, "Update");
  ExpectLuaRunLeftNothingInstalled();
}

TEST(LuaCommandTest, RefusesWhatCannotRun) {
  struct Case {
    const char* script;
    int32_t frames;
    const char* resources;
    bool argument;  // std::invalid_argument, else std::runtime_error
    const char* message;
  };
  // 0 and 10001 are the nearest frame counts outside the allowed range.
  const Case cases[] = {
      {"UI/Demo", 0, "", true, "--frames must be between 1 and 10000"},
      {"UI/Demo", 10001, "", true, "--frames must be between 1 and 10000"},
      {"../Templates/Demo", 1, "", true, "script path '../Templates/Demo' leaves the resource folder"},
      {"/etc/passwd", 1, "", true, "script path '/etc/passwd' is absolute"},
      {"", 1, "", true, "script path '' is empty"},
      {"UI/Nope", 1, "", false, "no script 'UI/Nope' in "},
      {"Test/SyntaxError", 1, "", false, "Test/SyntaxError: Game.App.Lua.LuaScript:Test/SyntaxError.lua:3: ')' expected"},
      {"Test/RunError", 1, "", false, "Test/RunError: Game.App.Lua.LuaScript:Test/RunError.lua:3: failed while running"},
      {"UI/Demo", 1, "/nonexistent/res", false, "no resource folder /nonexistent/res"},
  };
  for (const Case& c : cases) {
    LuaRunOptions options = LuaRunOf(c.script, c.frames);
    options.resources = c.resources;
    std::string message;
    bool argument = false;
    try {
      RunLuaScript(options);
    } catch (const std::invalid_argument& e) {
      argument = true;
      message = e.what();
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    EXPECT_EQ(argument, c.argument) << c.script;
    // rfind with position 0 is a starts-with test, so a message may end in a path that differs
    // between machines. If nothing was thrown, message is empty and the check fails.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.script << ": " << message;
    ExpectLuaRunLeftNothingInstalled();
  }
}

}  // namespace
}  // namespace tolvane
