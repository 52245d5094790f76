// A function called again and again with one object (a scene's finish
// check, every frame) may be answered from its last call while nothing it
// could see has changed. These tests hold every such answer to what a
// fresh call gives, whatever the script does between and inside calls.

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_rules/scenes/i_lua_state.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/tests/lua_test_kit.h"

namespace Platform::Lua {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using HalvoCommon::ILuaFile;
using HalvoCommon::LuaValue;
using Testing::MakeState;
using Testing::ScriptProbe;

// What a test does before the next call of F, on the file and the object
// F is called with.
using Step = std::function<void(ILuaFile& file, ScriptProbe& probe)>;

// One call of F within a case. The calls of a case share one state, one file and one probe, so
// whatever a step sets stays set for the calls after it.
struct Call {
  Step before;          // none: F again with nothing changed
  LuaValue expected;    // F's answer
};

// The step captures n by value, so it can sit in the case table and run long after SetCount has
// returned.
Step SetCount(int32_t n) {
  return [n](ILuaFile&, ScriptProbe& p) { p.Count = n; };
}

// Variants compare equal only when they hold the same alternative, so expected integers are
// spelled as int64_t, the width Lua's integers have.
LuaValue Int(int64_t v) { return LuaValue(v); }

// An empty step is where an answer may be reused, and a changing step is where it must not be. In
// the first case Count goes 1, 1, 2, 2, 1, so both a repeat and a return to an earlier value are
// covered. The counting cases change only script state, and their answers 1, 2, 3 prove that the
// body ran each time.
TEST(LuaKeptAnswerTest, EveryAnswerIsTheOneAFreshCallGives) {
  // In Lua 1 / 0.0 is inf and 1 / -0.0 is -inf, yet 0.0 == -0.0. A check that compared the old and
  // new Rate by value would see no change and repeat inf.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    const char* script;  // defines F(p)
    std::vector<Call> calls;
  } cases[] = {
      {"a field it reads", "function F(p) return p.Count end",
       {{SetCount(1), Int(1)}, {{}, Int(1)}, {SetCount(2), Int(2)}, {{}, Int(2)}, {SetCount(1), Int(1)}}},
      {"a field compared", "function F(p) return p.Count <= 0 end",
       {{SetCount(2), false}, {{}, false}, {SetCount(0), true}}},
      {"an upvalue it counts", "local n = 0 function F(p) n = n + 1 return n end",
       {{{}, Int(1)}, {{}, Int(2)}, {{}, Int(3)}}},
      {"a global it counts", "function F(p) calls = (calls or 0) + 1 return calls end",
       {{{}, Int(1)}, {{}, Int(2)}, {{}, Int(3)}}},
      {"a table field it counts", "local t = {n = 0} function F(p) t.n = t.n + 1 return t.n end",
       {{{}, Int(1)}, {{}, Int(2)}, {{}, Int(3)}}},
      {"a table slot it counts", "local t = {0} function F(p) t[1] = t[1] + 1 return t[1] end",
       {{{}, Int(1)}, {{}, Int(2)}, {{}, Int(3)}}},
      {"a keyed slot it counts", "local t, k = {n = 0}, 'n' function F(p) t[k] = t[k] + 1 return t[k] end",
       {{{}, Int(1)}, {{}, Int(2)}, {{}, Int(3)}}},
      {"a function it calls that counts", "local n = 0 local function Bump() n = n + 1 return n end\n"
                                          "function F(p) return Bump() end",
       {{{}, Int(1)}, {{}, Int(2)}, {{}, Int(3)}}},
      {"an index function that counts",
       "local n = 0 local t = setmetatable({}, {__index = function() n = n + 1 return n end})\n"
       "function F(p) return t.x end",
       {{{}, Int(1)}, {{}, Int(2)}, {{}, Int(3)}}},
      {"a method that changes the object", "function F(p) return p:Add(1) end",
       {{SetCount(0), Int(1)}, {{}, Int(2)}, {{}, Int(3)}}},
      {"a property (a getter may compute)", "function F(p) return p.Level end",
       {{[](ILuaFile&, ScriptProbe& p) { p.SetLevel(4); }, Int(4)},
        {[](ILuaFile&, ScriptProbe& p) { p.SetLevel(5); }, Int(5)}}},
      {"an upvalue another function sets",
       "local limit = 5 function Set(v) limit = v end function F(p) return p.Count >= limit end",
       {{SetCount(5), true},
        {{}, true},
        {[](ILuaFile& f, ScriptProbe&) { f.GetFunction("Set")->Call({LuaValue(int64_t{6})}); }, false},
        {SetCount(6), true}}},
      {"a float field bit for bit", "function F(p) return 1 / p.Rate end",
       {{[](ILuaFile&, ScriptProbe& p) { p.Rate = 0.0; }, inf},
        {{}, inf},
        {[](ILuaFile&, ScriptProbe& p) { p.Rate = -0.0; }, -inf}}},
      {"a text field", "function F(p) return p.Label == 'a' end",
       {{[](ILuaFile&, ScriptProbe& p) { p.Label = "a"; }, true},
        {{}, true},
        {[](ILuaFile&, ScriptProbe& p) { p.Label = "b"; }, false}}},
      {"a field of an object it keeps",
       "local kept function Keep(q) kept = q end function F(p) return kept.Count + p.Count end",
       {{[](ILuaFile& f, ScriptProbe& p) {
           // Partner keeps this object alive after the step returns, since the script's own hold
           // on it does not. The third step then changes only the partner: 20 + 1 gives 21 while
           // the probe's own fields stay as they were.
           auto other = New<ScriptProbe>();
           other->Count = 10;
           p.Partner = other;
           p.Count = 1;
           f.GetFunction("Keep")->Call({LuaValue(Ref<CommonLang::Object>(other))});
         },
         Int(11)},
        {{}, Int(11)},
        {[](ILuaFile&, ScriptProbe& p) { p.Partner->Count = 20; }, Int(21)}}},
  };
  // Each case gets a new state, so counters kept in globals and upvalues start from nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = MakeState({{"Test/1.lua", c.script}});
    auto file = state->Load("Test/1");
    // One function handle and one probe serve all calls of the case. Fetching them anew per call
    // could hide a wrongly kept answer.
    auto f = file->GetFunction("F");
    auto probe = New<ScriptProbe>();
    int n = 0;
    for (const Call& call : c.calls) {
      if (call.before) call.before(*file, *probe);
      EXPECT_EQ(f->CallWith(probe.get()), call.expected) << "call " << n;
      ++n;
    }
  }
}

// A kept answer is not given where the call would fail: the object it
// read is gone, its steps are past a lowered limit, the state's time is
// spent, the state is closed.
TEST(LuaKeptAnswerTest, ACallThatWouldFailFails) {
  // Only the time limit is set here; steps and memory keep their defaults until the step limit is
  // lowered below.
  auto state = MakeState({{"Test/1.lua",
                           "local kept function Keep(q) kept = q end\n"
                           "function F(p) return kept.Count <= p.Count end\n"
                           "function Sum(p) local n = 0 for i = 1, 5000 do n = n + i end return n end\n"
                           "function Busy() end\n"}},
                         LuaLimits{.time = std::chrono::milliseconds(100)});
  // Time moves by 1 ms per reading of this clock, so the 100 ms run out after a set number of
  // calls and not by the speed of the machine.
  state->State().SetClock(std::make_shared<Testing::SteppingLuaClock>(std::chrono::milliseconds(1)));
  auto file = state->Load("Test/1");
  auto f = file->GetFunction("F");
  auto probe = New<ScriptProbe>();
  auto other = New<ScriptProbe>();
  file->GetFunction("Keep")->Call({LuaValue(Ref<CommonLang::Object>(other))});
  // Both probes are new and have equal counts, so the comparison holds. The second call asks the
  // same with nothing changed, which leaves an answer that could be kept.
  EXPECT_EQ(f->CallWith(probe.get()), LuaValue(true));
  EXPECT_EQ(f->CallWith(probe.get()), LuaValue(true));
  // This drops the last owner. The script's upvalue still names the object but does not keep it
  // alive, so F has to fail and not repeat its true.
  other.reset();
  try {
    f->CallWith(probe.get());
    ADD_FAILURE() << "a read of a destroyed object answered";
  } catch (const LuaError& e) {
    EXPECT_NE(e.Message().find("attempt to read 'Count' of a destroyed object"), std::string::npos) << e.Message();
  }

  const auto sum = file->GetFunction("Sum");
  // The sum of 1 to 5000 is 5000 * 5001 / 2 = 12,502,500.
  EXPECT_EQ(sum->CallWith(probe.get()), LuaValue(int64_t{12'502'500}));
  EXPECT_EQ(sum->CallWith(probe.get()), LuaValue(int64_t{12'502'500}));
  // The old limit is put back after the check, or the later calls would run under the lowered one.
  const uint64_t steps = state->State().StepLimit();
  // The loop of 5000 rounds needs more steps than this. Repeating the known sum would pass under
  // the limit, so only a call that accounts for its steps fails.
  state->State().SetStepLimit(LuaState::kStepTick);
  try {
    sum->CallWith(probe.get());
    ADD_FAILURE() << "a call answered past its step limit";
  } catch (const LuaError& e) {
    EXPECT_NE(e.Message().find("script step limit reached"), std::string::npos) << e.Message();
  }
  state->State().SetStepLimit(steps);

  // The first object is gone for good, so F needs a new one before it can answer again and leave
  // an answer to keep.
  other = New<ScriptProbe>();
  file->GetFunction("Keep")->Call({LuaValue(Ref<CommonLang::Object>(other))});
  EXPECT_EQ(f->CallWith(probe.get()), LuaValue(true));
  const auto busy = file->GetFunction("Busy");
  bool spent = false;
  // Busy does nothing, so its calls cost only clock readings, about 1 ms each. Some 100 calls
  // spend the limit, and the bound of 200 ends the loop if time is not counted at all.
  for (int i = 0; i < 200 && !spent; ++i) {
    try {
      busy->Call({});
    } catch (const LuaError&) {
      spent = true;
    }
  }
  ASSERT_TRUE(spent);
  try {
    // Neither object has changed since F last answered true, so nothing but the spent time can
    // make this call fail.
    f->CallWith(probe.get());
    ADD_FAILURE() << "a call answered once the state's time was spent";
  } catch (const LuaError& e) {
    EXPECT_NE(e.Message().find("script time limit reached"), std::string::npos) << e.Message();
  }

  state->Disposed();
  // The function handle outlives its closed state, and calling it must throw, not reach into the
  // closed state.
  EXPECT_THROW(f->CallWith(probe.get()), LuaError);
}

}  // namespace
}  // namespace Platform::Lua
