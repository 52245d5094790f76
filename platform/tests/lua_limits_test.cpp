/*
 * Runs scripts that loop, recurse or allocate without end and checks that the call from native
 * code ends in a LuaError naming the limit and the function called. Most tests build a state from
 * script text with small limits, call one function, compare the message and then close the state.
 * Stepping clocks replace real time, so time limits are reached by counting readings. Finalisers
 * get tests of their own, because they run outside the script's own flow: as a call ends or as the
 * state closes.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "battle_rules/tests/kit/debug_log_capture.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/script_root.h"
#include "platform/tests/lua_test_kit.h"

namespace Platform::Lua {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using HalvoCommon::LuaArgs;
using HalvoCommon::LuaValue;
using Testing::MakeState;

// The number appears again as text in kStepError, so the two have to change together.
constexpr uint64_t kSteps = 300'000;
// 16 << 20 is 16,777,216 bytes, the number written out in kMemoryError.
constexpr size_t kMemory = size_t{16} << 20;

// The time limit stays at its default, so the cases that use these limits end by steps or memory
// unless their setup says otherwise.
LuaLimits TableLimits() {
  LuaLimits limits;
  limits.steps = kSteps;
  limits.memoryBytes = kMemory;
  return limits;
}

const std::string kStepError = "script step limit reached (300000 instructions) in 'Run' of Test/1.lua";
const std::string kMemoryError = "script memory limit reached (16777216 bytes) in 'Run' of Test/1.lua";

// Each script runs in a new state. Catching the error inside the script must not win it more time:
// a loop around pcall still ends in the step error. The closing check at the end matters as much
// as the message, since a failed call must leave a state that can be shut down.
TEST(LuaLimitsTest, HostileScriptsEndInTheirLimitErrorAndTheStateStaysClosable) {
  // Each expected text is looked for as a part of the message. Step errors are given with the
  // script line where that line is fixed; memory errors are given without one. An empty setUp
  // means default limits for the table and no arguments.
  const struct {
    const char* name;
    const char* script;  // defines Run
    std::vector<std::string> expected;
    // Makes Run's arguments; may change the state first.
    std::function<LuaArgs(BattleLuaState&)> setUp;
  } cases[] = {
      {"spin", "function Run() while true do end end", {"Test/1.lua:1: " + kStepError}, nullptr},
      {"pcall catches the step error and loops on",
       "function Run()\n"
       "  while true do pcall(function() while true do end end) end\n"
       "end",
       {"Test/1.lua:2: " + kStepError},
       nullptr},
      {"xpcall handler loops too",
       "function Run()\n"
       "  while true do\n"
       "    xpcall(function() while true do end end, function() while true do end end)\n"
       "  end\n"
       "end",
       {kStepError},
       nullptr},
      {"looping function called from a native callback",
       "function Spin() while true do end end\n"
       "function Run(callback) return callback:Invoke() end",
       {"Test/1.lua:1: " + kStepError},
       [](BattleLuaState& s) {
         // Run calls into native code, which calls Spin in the same state. The limit has to hold
         // across that nesting, and the message names Run, the outermost call, although the loop
         // is in Spin.
         auto callback = New<Testing::ScriptCallback>();
         callback->Target = s.Load("Test/1")->GetFunction("Spin");
         return LuaArgs{Ref<CommonLang::Object>(callback)};
       }},
      {"looping finaliser",
       "function Run()\n"
       "  local mt = {__gc = function() while true do end end}\n"
       "  for i = 1, 10 do setmetatable({}, mt) end\n"
       "  for i = 1, 50 do local junk = string.rep('x', 100000) end\n"
       "end",
       {"in a finaliser (__gc): Test/1.lua:2: " + kStepError},
       nullptr},
      {"pattern blow-up",
       "function Run() return string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b') end",
       {"Test/1.lua:1: " + kStepError},
       nullptr},
      {"pattern blow-up in gsub",
       "function Run() return (string.rep('a', 30)):gsub(string.rep('a-', 30) .. 'b', '') end",
       {"Test/1.lua:1: " + kStepError},
       nullptr},
      {"table.concat over a library __index",
       "function Run()\n"
       "  return table.concat(setmetatable({}, {__index = table.concat}), '', 1, math.maxinteger)\n"
       "end",
       {"Test/1.lua:2: " + kStepError},
       nullptr},
      {"table.insert under a huge length",
       "function Run()\n"
       "  local t = setmetatable({}, {__index = rawequal, __newindex = rawequal,\n"
       "                              __len = function() return math.maxinteger - 1 end})\n"
       "  table.insert(t, 1, 0)\n"
       "end",
       {"Test/1.lua:4: " + kStepError},
       nullptr},
      {"table.move over a huge range",
       "function Run()\n"
       "  table.move(setmetatable({}, {__index = rawequal, __newindex = rawequal}), 1, 1e15, 2)\n"
       "end",
       {"Test/1.lua:2: " + kStepError},
       nullptr},
      {"pairs over a big table again and again",
       "function Run()\n"
       "  local t = {}\n"
       "  for i = 1, 20000 do t['k' .. i] = i end\n"
       "  while true do for k in pairs(t) do break end end\n"
       "end",
       {kStepError},
       nullptr},
      {"quadratic string building",
       "function Run() local s = '' while true do s = s .. 'xxxxxxxxxx' end end",
       {"Test/1.lua:1: " + kStepError},
       nullptr},
      {"huge string.rep", "function Run() return #string.rep('x', 1 << 40) end", {kMemoryError}, nullptr},
      {"string doubling", "function Run() local s = 'x' while true do s = s .. s end end", {kMemoryError},
       nullptr},
      {"table growth",
       "function Run() local t = {} while true do t[#t + 1] = {} end end",
       {kMemoryError},
       [](BattleLuaState& s) {
         // Filling 16 MiB with small tables takes many instructions, so the step limit is lifted
         // to let the memory limit be the one that ends the loop.
         s.State().SetStepLimit(UINT64_MAX);
         return LuaArgs{};
       }},
      {"memory error caught and the loop goes on",
       "function Run() while true do pcall(string.rep, 'x', 1 << 40) end end",
       {"Test/1.lua:1: " + kStepError},
       nullptr},
      {"deep recursion",
       "local function Deep(n) return Deep(n + 1) + 1 end\n"
       "function Run() return Deep(1) end",
       {"stack overflow (script stack limit: 1000000 slots) in 'Run' of Test/1.lua"},
       [](BattleLuaState& s) {
         // Both limits are raised out of the way so that the stack limit is met first. Deep adds 1
         // to the result of its inner call, so that is no tail call and every level keeps its
         // frame.
         s.State().SetStepLimit(UINT64_MAX);
         s.State().SetMemoryLimit(size_t{256} << 20);
         return LuaArgs{};
       }},
      {"deep recursion through a native callback",
       "function Run(callback) return callback:Invoke() end",
       {"C stack overflow (nested native calls) in 'Run' of Test/1.lua"},
       [](BattleLuaState& s) {
         // The callback's target is Run itself, so each level passes through native code and uses
         // up the nested native calls Lua allows, long before the script stack is full.
         auto callback = New<Testing::ScriptCallback>();
         callback->Target = s.Load("Test/1")->GetFunction("Run");
         return LuaArgs{Ref<CommonLang::Object>(callback)};
       }},
      {"error object whose __tostring loops",
       "function Run() error(setmetatable({}, {__tostring = function() while true do end end})) end",
       {"Test/1.lua:1: " + kStepError},
       nullptr},
      {"wall clock",
       "function Run() while true do end end",
       {"Test/1.lua:1: script time limit reached (5000 ms of wall-clock time for the state) in 'Run' of "
        "Test/1.lua"},
       [](BattleLuaState& s) {
         // With steps unlimited only the clock can end the loop. Each reading adds a second, so
         // 5000 ms are gone after a few readings and the test never waits.
         s.State().SetStepLimit(UINT64_MAX);
         s.State().SetTimeLimit(std::chrono::milliseconds(5000));
         s.State().SetClock(std::make_shared<Testing::SteppingLuaClock>(std::chrono::seconds(1)));
         return LuaArgs{};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = MakeState({{"Test/1.lua", c.script}}, TableLimits());
    // The setup runs before the call below, so its changed limits and clock apply to Run from the
    // start.
    const LuaArgs args = c.setUp ? c.setUp(*state) : LuaArgs{};
    try {
      state->Load("Test/1")->GetFunction("Run")->Call(args);
      // ADD_FAILURE records the failure and goes on, so the state is still closed and the later
      // cases still run.
      ADD_FAILURE() << "returned";
    } catch (const LuaError& e) {
      for (const std::string& part : c.expected)
        EXPECT_NE(e.Message().find(part), std::string::npos) << e.Message();
    }
    state->Disposed();
    EXPECT_FALSE(state->State().IsOpen());
  }
}

// Enough allocation for the collector to finish a few cycles.
constexpr const char* kChurn = "for i = 1, 50 do local junk = string.rep('x', 100000) end\n";

// The collector finds the dropped objects while Make is still running, but their finalisers wait
// until the call ends. Make therefore counts 0, and the next call sees all three names. The object
// in the global keep stays reachable, so its name is not among them.
TEST(LuaLimitsTest, FinalisersRunWhenTheCallThatFoundTheirObjectsEnds) {
  HalvoCommon::Testing::DebugLogCapture log;
  // The line breaks in this text matter: the call of error sits on its fifth line, and the logged
  // message is expected to say Test/1.lua:5.
  auto state = MakeState({{"Test/1.lua", std::string(
                                             "seen = {}\n"
                                             "local mt = {__gc = function(o) seen[#seen + 1] = o.name end}\n"
                                             "function Make()\n"
                                             "  for i = 1, 3 do setmetatable({name = 'o' .. i}, mt) end\n"
                                             "  setmetatable({}, {__gc = function() error('boom') end})\n"
                                             "  keep = setmetatable({name = 'kept'}, mt)\n") +
                                             kChurn +
                                             "  return #seen\n"
                                             "end\n"
                                             "function Seen() table.sort(seen); return table.concat(seen, ',') end\n"}});
  auto file = state->Load("Test/1");
  // None ran while Make ran; all ran before it returned to native code.
  EXPECT_EQ(file->GetFunction("Make")->Call({}), LuaValue(int64_t{0}));
  // Seen sorts the names first, so the order in which the finalisers ran does not matter here.
  EXPECT_EQ(file->GetFunction("Seen")->Call({}), LuaValue(Str("o1,o2,o3")));
  // A finaliser's own error is logged and dropped, as Lua drops it.
  const std::vector<std::string> texts = log.Texts();
  // This is an ASSERT because the next line reads texts[0], which must exist.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("finaliser (__gc) error: Test/1.lua:5: boom"), std::string::npos) << texts[0];
  state->Disposed();
}

// Three dropped objects share a finaliser that never ends. The first one run uses up the step
// budget of Run and fails that call, which leaves the other two to the closing of the state.
TEST(LuaLimitsTest, ALoopingFinaliserFailsItsCallAndThenOnlyDelaysClosing) {
  HalvoCommon::Testing::DebugLogCapture log;
  auto state = MakeState({{"Test/1.lua", std::string(
                                             "function Run()\n"
                                             "  local mt = {__gc = function() while true do end end}\n"
                                             "  for i = 1, 3 do setmetatable({}, mt) end\n") +
                                             kChurn + "end\n"}},
                         TableLimits());
  try {
    state->Load("Test/1")->GetFunction("Run")->Call({});
    ADD_FAILURE() << "returned";
  } catch (const LuaError& e) {
    EXPECT_NE(e.Message().find("in a finaliser (__gc): Test/1.lua:2: " + kStepError), std::string::npos)
        << e.Message();
  }
  // The others stay due and run on closing, under a budget of their own.
  EXPECT_TRUE(log.Texts().empty());
  state->Disposed();
  EXPECT_FALSE(state->State().IsOpen());
  const std::vector<std::string> texts = log.Texts();
  // Two looping finalisers were still due, yet closing logs a single message, and the state ends
  // up closed all the same.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("in a finaliser (__gc): Test/1.lua:2: script step limit reached (300000 "
                          "instructions) in the finalisers (__gc) run as the state closed"),
            std::string::npos)
      << texts[0];
}

TEST(LuaLimitsTest, LimitsAreSettingsOfTheStateAndTheFactory) {
  const LuaLimits defaults;
  EXPECT_EQ(defaults.steps, LuaState::kDefaultStepLimit);
  EXPECT_EQ(defaults.memoryBytes, size_t{64} << 20);
  EXPECT_EQ(defaults.time, std::chrono::seconds(30));
  {
    // A state made without any settings must report the same values as a default LuaLimits.
    LuaState state;
    EXPECT_EQ(state.StepLimit(), defaults.steps);
    EXPECT_EQ(state.MemoryLimit(), defaults.memoryBytes);
    EXPECT_EQ(state.TimeLimit(), defaults.time);
    EXPECT_GT(state.MemoryUsed(), 0u);
    EXPECT_LT(state.MemoryUsed(), size_t{1} << 20);  // the sandbox itself is small
  }

  auto root = std::make_shared<MemoryScriptRoot>();
  root->Add("Test/1.lua",
            "function Big(n) local ok, e = pcall(string.rep, 'x', n); return ok and #e or e end\n");
  auto factory = InstallBattleLua(root);
  LuaLimits small = TableLimits();
  small.memoryBytes = size_t{1} << 20;
  // The limits are set on the factory before Get is called, so the state it hands out already has
  // them.
  factory->SetLimits(small);
  // Get hands out the general state type; the cast reaches State(), where the limits can be read
  // and changed.
  auto state = std::dynamic_pointer_cast<BattleLuaState>(HalvoCommon::HalvoLuaFactory::Get());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->State().MemoryLimit(), small.memoryBytes);
  EXPECT_EQ(state->State().StepLimit(), small.steps);
  auto big = state->Load("Test/1")->GetFunction("Big");
  // Past the limit the script gets Lua's memory error, and may catch it.
  EXPECT_EQ(big->Call({int32_t{1000}}), LuaValue(int64_t{1000}));
  // 2 << 20 is 2,097,152 bytes, twice the limit of 1 MiB, so string.rep fails inside the pcall and
  // Big returns the error text as an ordinary result.
  EXPECT_EQ(big->Call({int32_t{2 << 20}}), LuaValue(Str("not enough memory")));
  // Raising the limit works on a live state: the same function with the same argument now succeeds
  // and returns the length.
  state->State().SetMemoryLimit(size_t{8} << 20);
  EXPECT_EQ(big->Call({int32_t{2 << 20}}), LuaValue(int64_t{2 << 20}));
}

// Fill stores its strings in a global, so the memory stays in use after it returns. Each string is
// at least 1000 bytes long, so 16,777,216 bytes hold fewer than 16,778 of them, and a count above
// 10,000 shows that the state really was filled.
TEST(LuaLimitsTest, AScriptThatFillsItsMemoryFailsInItsOwnCalls) {
  auto state = MakeState({{"Test/1.lua",
                           "function Fill()\n"
                           "  fill = {}\n"
                           "  pcall(function() while true do fill[#fill + 1] = string.rep('x', 1000) .. #fill end end)\n"
                           "  return #fill\n"
                           "end\n"
                           "function Echo(s) return s end\n"
                           "function Twice(s) return s .. s end\n"}},
                         TableLimits());
  // The step limit of TableLimits is replaced so that memory, and not steps, ends the loop in
  // Fill.
  state->State().SetStepLimit(LuaState::kDefaultStepLimit);
  auto file = state->Load("Test/1");
  EXPECT_GT(std::get<int64_t>(file->GetFunction("Fill")->Call({})), 10'000);
  // Native code still passes arguments and finds functions.
  EXPECT_EQ(file->GetFunction("Echo")->Call({Str("hello")}), LuaValue(Str("hello")));
  // Joining two strings of 100,000 bytes needs 200,000 more, which no longer fit. The whole
  // message is compared here, and it names Twice, the call that failed, and not Fill, which took
  // the memory.
  try {
    file->GetFunction("Twice")->Call({Str(std::string(100'000, 'y'))});
    ADD_FAILURE() << "returned";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.Message(), "script memory limit reached (16777216 bytes) in 'Twice' of Test/1.lua");
  }
  state->Disposed();
}

// The time limit covers the state as a whole and not one call, so a single looping call leaves
// nothing for the others. Count keeps its number in a global, which shows later whether a refused
// call ran any script.
TEST(LuaLimitsTest, OnceTheTimeIsSpentEveryCallFailsAtOnce) {
  auto state = MakeState({{"Test/1.lua",
                           "calls = 0\n"
                           "function Count() calls = calls + 1; return calls end\n"
                           "function Spin() while true do end end\n"}});
  state->State().SetTimeLimit(std::chrono::milliseconds(10'000));
  state->State().SetClock(std::make_shared<Testing::SteppingLuaClock>(std::chrono::seconds(1)));
  auto file = state->Load("Test/1");
  auto count = file->GetFunction("Count");
  // Each call reads the clock as it starts and as it ends: a second apiece.
  const std::chrono::nanoseconds loaded = state->State().TimeUsed();
  EXPECT_EQ(count->Call({}), LuaValue(int64_t{1}));
  EXPECT_EQ(count->Call({}), LuaValue(int64_t{2}));
  EXPECT_EQ(state->State().TimeUsed() - loaded, std::chrono::seconds(2));
  // Spin never returns by itself, so it uses up whatever was left of the 10 seconds.
  EXPECT_THROW(file->GetFunction("Spin")->Call({}), LuaError);
  try {
    count->Call({});
    ADD_FAILURE() << "ran";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.Message(),
              "script time limit reached (10000 ms of wall-clock time for the state) in 'Count' of Test/1.lua");
  }
  // The time used so far is not reset. It now lies below the limit of an hour, so calls run again.
  state->State().SetTimeLimit(std::chrono::hours(1));  // the setting holds from now on
  // The answer is 3 and not 4, which proves that the refused call failed before its body ran.
  EXPECT_EQ(count->Call({}), LuaValue(int64_t{3}));
}

}  // namespace
}  // namespace Platform::Lua
