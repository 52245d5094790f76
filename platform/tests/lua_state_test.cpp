/*
 * Exercises the script state by running short Lua texts and checking their answers, their error
 * texts and what is left usable afterwards. Some tests work on a bare LuaState, its stack and its
 * references; the others go through a battle state, which loads a file by path from a script root,
 * hands out its functions and calls them. Failures arrive as LuaError, while malformed paths raise
 * ArgumentException before anything is read. Step limits are set before the call or load they are
 * to bound, and several tests call again after a failure to show that the state carries on.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "battle_rules/tests/kit/debug_log_capture.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/script_root.h"
#include "platform/tests/lua_test_kit.h"

namespace Platform::Lua {
namespace {

using HalvoCommon::LuaValue;
using Testing::FunctionOf;
using Testing::MakeState;

TEST(LuaStateTest, RunTimeErrorCarriesMessageAndTraceback) {
  auto s = FunctionOf(
      "local function Inner(t)\n"
      "  return t.missing.value\n"
      "end\n"
      "function Outer() local v = Inner({}); return v end\n"
      "function Ok() return 'fine' end\n",
      "Outer");
  try {
    s.fn->Call({});
    FAIL() << "no error";
  } catch (const LuaError& e) {
    EXPECT_NE(e.Message().find("Test/1.lua:2:"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("attempt to index"), std::string::npos) << e.Message();
    EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos) << e.Traceback();
    EXPECT_NE(e.Traceback().find("Test/1.lua:4:"), std::string::npos) << e.Traceback();
  }
  // The state survives the failure.
  EXPECT_EQ(s.state->Load("Test/1")->GetFunction("Ok")->Call({}),
            LuaValue(CommonLang::Str("fine")));
}

// The main thread keeps the calls' traceback handler at its bottom; a
// call made where that handler cannot serve (it was popped, or native code
// that Lua called makes the call) pushes its own, and every way gives the
// same message and traceback and leaves the stack as it was.
int LuaStateCallBoomNested(lua_State* L) {
  // The upvalue is the Boom function. In this call's own stack slot 1 holds a number, so a handler
  // looked for at the bottom would find something that cannot be called.
  lua_pushvalue(L, lua_upvalueindex(1));  // above the argument, which is no handler
  try {
    ProtectedCall(L, 0, 0, "Boom");
  } catch (const LuaError& e) {
    // lua_pushstring copies the text, so the temporary string may go once the call returns.
    lua_pushstring(L, (e.Message() + "\n" + e.Traceback()).c_str());
    return 1;
  }
  lua_pushliteral(L, "no error");
  return 1;
}

TEST(LuaStateTest, ErrorsCarryTheTracebackWhereverTheCallIsMade) {
  LuaState state;
  lua_State* L = state.Raw();
  EXPECT_EQ(lua_gettop(L), LuaState::kBaseStackHeight);
  const LuaRef env = state.NewEnvironment();
  state.RunChunk("function Boom()\n  error('boom')\nend\n", "Test/Boom.lua", env);
  // Fetches Boom out of the environment: the table and the function are pushed, LuaRef::Pop takes
  // the function off, and the last pop removes the table, which brings the stack back to its base
  // height.
  env.Push();
  lua_getfield(L, -1, "Boom");
  const LuaRef boom = LuaRef::Pop(state.Core());
  lua_pop(L, 1);
  auto direct = [&] {
    boom.Push();
    try {
      ProtectedCall(L, 0, 0, "Boom");
    } catch (const LuaError& e) {
      return e.Message() + "\n" + e.Traceback();
    }
    return std::string("no error");
  };
  auto nested = [&] {
    // The stack goes from (1, Boom) to (1, closure), as making the closure takes Boom off as its
    // upvalue. The insert then swaps the two into (closure, 1), the order a call with one argument
    // needs.
    lua_pushnumber(L, 1);  // the nested function's argument
    boom.Push();
    lua_pushcclosure(L, LuaStateCallBoomNested, 1);
    lua_insert(L, -2);
    ProtectedCall(L, 1, 1, "nested");
    // The text is copied before the pop, since Lua may free the string once it has left the stack.
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  };
  struct Case {
    const char* name;
    std::function<std::string()> call;
    bool dropHandler;
  };
  // The case that pops the handler has to come last: nothing puts the handler back, so a case
  // after it would run without one too.
  const Case cases[] = {
      {"the main thread's handler", direct, false},
      {"from native code Lua called", nested, false},
      {"after the handler was popped", direct, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.dropHandler) lua_settop(L, 0);
    // Measured after the handler may have been dropped, so the last case expects to end at height
    // 0 and the others at the height they began with.
    const int top = lua_gettop(L);
    const std::string text = c.call();
    EXPECT_NE(text.find("Test/Boom.lua:2: boom"), std::string::npos) << text;
    EXPECT_NE(text.find("stack traceback:"), std::string::npos) << text;
    EXPECT_NE(text.find("Test/Boom.lua:2: in "), std::string::npos) << text;
    EXPECT_EQ(lua_gettop(L), top);
  }
}

TEST(LuaStateTest, ErrorsWhileLoadingAreReported) {
  // The four texts fail in different ways: one does not compile, one raises a text while running,
  // one raises a table, for which a message has to be made up, and one starts with the mark of a
  // precompiled chunk, which is refused although it comes from the root like any other text.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"function F( end", "Test/1.lua:1:"},
      {"error('at load')", "at load"},
      {"error({})", "(error object is a table value)"},
      {"\x1bLua", "attempt to load a binary chunk"},
  };
  for (const auto& c : cases) {
    // Every text gets a state of its own, so a failed load cannot affect the next case.
    auto state = MakeState({{"Test/1.lua", c.text}});
    try {
      state->Load("Test/1");
      ADD_FAILURE() << c.text;
    } catch (const LuaError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.text << " -> " << e.Message();
    }
  }
}

TEST(LuaStateTest, ScriptsReachOnlyTheAllowedLibraries) {
  // Has walks a dotted path one part at a time: 'string.format' goes from _G to the string table
  // to its format field. It stops at the first nil, so a missing library answers false instead of
  // raising an index error.
  auto s = FunctionOf(
      "function Has(path)\n"
      "  local v = _G\n"
      "  for part in string.gmatch(path, '[^.]+') do v = v[part]; if v == nil then return false "
      "end end\n"
      "  return true\n"
      "end\n"
      "function StringMeta() return getmetatable('') end\n",
      "Has");
  const struct {
    const char* name;
    bool present;
  } cases[] = {
      {"print", true},         {"pairs", true},
      {"pcall", true},         {"setmetatable", true},
      {"string.format", true}, {"table.insert", true},
      {"math.floor", true},    {"math.maxinteger", true},
      {"load", false},         {"loadstring", false},
      {"dofile", false},       {"loadfile", false},
      {"require", false},      {"package", false},
      {"io", false},           {"os", false},
      {"debug", false},        {"collectgarbage", false},
      {"math.random", false},  {"math.randomseed", false},
      {"next", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(s.fn->Call({CommonLang::Str(c.name)}), LuaValue(c.present)) << c.name;
  // getmetatable answers the __metatable field where a metatable has one. The script therefore
  // gets a plain text and not the table itself, through which it could change the methods of
  // strings.
  auto meta = s.state->Load("Test/1")->GetFunction("StringMeta")->Call({});
  EXPECT_EQ(meta, LuaValue(CommonLang::Str("string")));
}

TEST(LuaStateTest, PrintWritesToTheBattleLog) {
  // The capture has to exist before the script prints. One print call makes one log entry, with
  // its values joined by tabs and nil written out.
  HalvoCommon::Testing::DebugLogCapture log;
  auto s = FunctionOf("function Say(p) print('hp', 12, nil, true, 0.5) end", "Say");
  s.fn->Call({});
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"hp\t12\tnil\ttrue\t0.5"});
}

TEST(LuaStateTest, FilesDoNotShareGlobals) {
  // A sets a global and also removes a library function. B must see neither change, so the library
  // tables have to be separate for each file, not just the globals.
  auto state = MakeState({
      {"Test/A.lua",
       "counter = 1\n"
       "string.upper = nil\n"
       "function Bump() counter = counter + 1; return counter end\n"},
      {"Test/B.lua",
       "function Counter() return counter end\n"
       "function Upper(s) return string.upper(s) end\n"
       "function SetCounter(v) counter = v end\n"},
  });
  auto a = state->Load("Test/A");
  auto b = state->Load("Test/B");
  EXPECT_EQ(a->GetFunction("Bump")->Call({}), LuaValue(int64_t{2}));
  EXPECT_EQ(b->GetFunction("Counter")->Call({}), LuaValue());
  EXPECT_EQ(b->GetFunction("Upper")->Call({CommonLang::Str("ab")}),
            LuaValue(CommonLang::Str("AB")));
  // B now has a counter of 40 of its own. A goes on from 2 to 3, where a shared global would have
  // given 41.
  b->GetFunction("SetCounter")->Call({int32_t{40}});
  EXPECT_EQ(a->GetFunction("Bump")->Call({}), LuaValue(int64_t{3}));
  // Counter is defined in B alone; asking A for it gives null and not an error.
  EXPECT_EQ(a->GetFunction("Counter"), nullptr);
  // The same path gives the same file: it ran once.
  EXPECT_EQ(state->Load("Test/A"), a);
  // Running A again would have set the counter back to 1 and given 2 here instead of 4.
  EXPECT_EQ(a->GetFunction("Bump")->Call({}), LuaValue(int64_t{4}));

  // A second state (the next battle run) starts afresh.
  auto other = MakeState(
      {{"Test/A.lua",
        "counter = counter or 10\nfunction Bump() counter = counter + 1; return counter end\n"}});
  // `counter or 10` would keep a value left over from the first state and give 5; starting from
  // nothing gives 11.
  EXPECT_EQ(other->Load("Test/A")->GetFunction("Bump")->Call({}), LuaValue(int64_t{11}));
}

TEST(LuaStateTest, ReferenceIntoClosedStateFailsCleanly) {
  LuaState state;
  LuaRef env = state.NewEnvironment();
  ASSERT_TRUE(env.IsValid());
  // Nil needs a check of its own because Lua's registry gives it a fixed marker, LUA_REFNIL,
  // instead of a slot. A reference to nil still counts as taken, unlike a default-made or
  // moved-from one.
  lua_pushnil(state.Raw());
  const LuaRef nil = LuaRef::Pop(state.Core());
  LuaRef moved = state.NewEnvironment();
  const LuaRef taker = std::move(moved);
  EXPECT_TRUE(LuaRef().IsEmpty());
  EXPECT_TRUE(moved.IsEmpty());  // NOLINT(bugprone-use-after-move): what a move leaves
  EXPECT_FALSE(nil.IsEmpty()) << "a reference to nil was taken";
  EXPECT_FALSE(taker.IsEmpty());
  // Closing changes the answer of IsValid but not that of IsEmpty: the reference still remembers
  // that it was taken, though nothing can be pushed from it any more.
  state.Close();
  EXPECT_FALSE(env.IsValid());
  EXPECT_FALSE(env.IsEmpty()) << "a stale reference is not an empty one";
  EXPECT_THROW(env.Push(), LuaError);
  EXPECT_THROW(state.NewEnvironment(), LuaError);
  EXPECT_THROW(state.Raw(), LuaError);
  // Dropping the reference after the state is gone is harmless.
  env = LuaRef();
}

// The file and the function are held across the disposal on purpose. Their handles stay usable as
// C++ objects, and each use has to end in a LuaError and not reach into a closed Lua state, even
// after the last pointer to the battle state held here is gone.
TEST(LuaStateTest, DisposedBattleStateFailsEveryUse) {
  auto state = MakeState({{"Test/1.lua", "function F() return 1 end"}});
  auto file = state->Load("Test/1");
  auto fn = file->GetFunction("F");
  EXPECT_EQ(fn->Call({}), LuaValue(int64_t{1}));
  state->Disposed();
  EXPECT_THROW(fn->Call({}), LuaError);
  EXPECT_THROW(file->GetFunction("F"), LuaError);
  EXPECT_THROW(state->Load("Test/1"), LuaError);
  state.reset();  // the function outlives its state
  EXPECT_THROW(fn->Call({}), LuaError);
}

// Spell scripts are looked up at every launch, mostly for files that do
// not exist: a state asks its root once per path.
TEST(LuaStateTest, ABattleStateAsksItsRootOncePerPath) {
  class CountingRoot final : public ScriptRoot {
   public:
    // Mutable because ReadChecked is const and still has to count. The key is the name the root
    // receives, which already carries the .lua ending.
    mutable std::map<std::string, int> asked;

   protected:
    std::optional<std::string> ReadChecked(const std::string& fileName) const override {
      ++asked[fileName];
      if (fileName == "Spell/1.lua") return "function OnSpellBegin_1() return 1 end";
      return std::nullopt;
    }
  };
  auto root = std::make_shared<CountingRoot>();
  auto state = std::make_shared<BattleLuaState>(root);
  // Three rounds but one count per path: the null for the missing Spell/2 is remembered just like
  // the loaded Spell/1.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(state->Load("Spell/2"), nullptr);
    EXPECT_EQ(state->Load("Spell/1")->GetFunction("OnSpellBegin_1")->Call({}),
              LuaValue(int64_t{1}));
    EXPECT_THROW(state->Load("Spell/../2"), CommonLang::ArgumentException);
  }
  // The path with '..' was tried three times and has no entry here, so it is refused before
  // ReadChecked is reached.
  EXPECT_EQ(root->asked, (std::map<std::string, int>{{"Spell/1.lua", 1}, {"Spell/2.lua", 1}}));
  // Another state asks again.
  EXPECT_EQ(std::make_shared<BattleLuaState>(root)->Load("Spell/2"), nullptr);
  // The count rises to 2 although the root is the same one, so the answers are remembered by the
  // state and not by the root.
  EXPECT_EQ(root->asked["Spell/2.lua"], 2);
}

TEST(ScriptRootTest, PathsStayInsideTheRoot) {
  // Refused are the empty path, absolute paths, the parts '.' and '..', empty parts as in
  // 'Scene//1' or after a trailing slash, backslashes and colons. 'Scene/./1' would lead to an
  // existing file and is refused all the same.
  const char* refused[] = {"",          "/etc/passwd", "../secret", "Scene/../../secret",
                           "Scene/./1", "Scene//1",    "Scene/",    "a\\b",
                           "C:secret",  ".."};
  auto state = MakeState({{"Scene/1.lua", "x = 1"}});
  for (const char* path : refused)
    EXPECT_THROW(state->Load(path), CommonLang::ArgumentException) << "'" << path << "'";
  // The length is given because a plain literal would end at the zero byte and become 'Scene/1',
  // which exists. The 9 counts seven characters, the zero byte and the 'x'.
  EXPECT_THROW(state->Load(std::string("Scene/1\0x", 9)), CommonLang::ArgumentException);
  // A well-formed path without a file answers null; exceptions are kept for malformed paths.
  EXPECT_EQ(state->Load("Scene/2"), nullptr);
  EXPECT_NE(state->Load("Scene/1"), nullptr);
}

TEST(ScriptRootTest, FolderRootReadsOnlyItsFolder) {
  // The process id and the test name keep runs that go on side by side out of each other's folder.
  const auto base = std::filesystem::temp_directory_path() /
                    ("platform_lua_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(base / "root" / "Scene");
  std::ofstream(base / "root" / "Scene" / "9001.lua") << "function Id() return 9001 end\n";
  // This file lies beside the root, not in it, and really exists, so the refusals below cannot be
  // mistaken for a missing file.
  std::ofstream(base / "secret.lua") << "function Id() return -1 end\n";
  // A folder whose name ends in .lua: the path Scene/Dir leads to something that exists but is no
  // file, and it has to answer null like a missing one.
  std::filesystem::create_directories(base / "root" / "Scene" / "Dir.lua");

  auto state = std::make_shared<BattleLuaState>(std::make_shared<FolderScriptRoot>(base / "root"));
  EXPECT_EQ(state->Load("Scene/9001")->GetFunction("Id")->Call({}), LuaValue(int64_t{9001}));
  EXPECT_THROW(state->Load("../secret"), CommonLang::ArgumentException);
  EXPECT_THROW(state->Load((base / "secret").string()), CommonLang::ArgumentException);
  EXPECT_EQ(state->Load("Scene/9002"), nullptr);
  EXPECT_EQ(state->Load("Scene/Dir"), nullptr);
  std::filesystem::remove_all(base);
}

TEST(LuaStateTest, ARunawayCallStopsAtTheStepLimitAndTheStateCarriesOn) {
  EXPECT_EQ(LuaState().StepLimit(), LuaState::kDefaultStepLimit);
  auto state = MakeState({{"Test/1.lua",
                           "function Spin() while true do end end\n"
                           "function Swallow()\n"
                           "  while true do pcall(function() while true do end end) end\n"
                           "end\n"
                           "function Work(n) local s = 0; for i = 1, n do s = s + i end; return s end\n"}});
  // Set before the calls, so the error text can be checked for this very number.
  state->State().SetStepLimit(200'000);
  auto file = state->Load("Test/1");
  // Swallow catches the error of its inner loop with pcall and starts over. It can end only if
  // reaching the limit also stops the code around the pcall, so this case would hang if the limit
  // were an ordinary error.
  for (const char* name : {"Spin", "Swallow"}) {
    try {
      file->GetFunction(name)->Call({});
      FAIL() << name << " returned";
    } catch (const LuaError& e) {
      EXPECT_NE(e.Message().find("script step limit reached (200000 instructions) in '" +
                                 std::string(name) + "' of Test/1.lua"),
                std::string::npos)
          << e.Message();
      EXPECT_NE(e.Message().find("Test/1.lua:"), std::string::npos) << e.Message();
    }
  }
  // The budget is per call: three calls of over a third of it each finish.
  auto work = file->GetFunction("Work");
  // Work(60000) adds 1 to 60000: 60000 * 60001 / 2 = 1800030000. If the budget were shared between
  // calls, the third one would run out.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(work->Call({int32_t{60'000}}), LuaValue(int64_t{1'800'030'000}));
  // 200000 rounds take more than one instruction each and so pass the limit of 200000. The short
  // call after it shows that the spent budget does not carry over.
  EXPECT_THROW(work->Call({int32_t{200'000}}), LuaError);
  EXPECT_EQ(work->Call({int32_t{3}}), LuaValue(int64_t{6}));
}

// A battle state keeps its small blocks in chunks of its own: values that
// grow and shrink through every size, small and large, keep their
// content, in two states whose calls take turns.
TEST(LuaStateTest, ValuesKeepTheirContentAsTheyGrowAndShrinkThroughEverySize) {
  // Run fills 3000 entries, clears all but ten, then adds string keys so that the table is
  // resized. It goes on to build strings of length 1 to 1200 and one that grows by single
  // characters. A damaged string makes it return a negative length or position, which cannot be
  // mistaken for the positive sum.
  const char* script =
      "function Run(seed)\n"
      "  local t, sum = {}, 0\n"
      "  for i = 1, 3000 do t[i] = i * seed end\n"
      "  for i = 1, 3000 do sum = sum + t[i] end\n"
      "  for i = 3000, 11, -1 do t[i] = nil end\n"
      "  for i = 1, 40 do t['k' .. i] = i end\n"  // a rehash shrinks the array part
      "  for i = 1, 10 do sum = sum + t[i] end\n"
      "  local parts = {}\n"
      "  for n = 1, 1200 do parts[n] = string.rep('ab', n // 2) .. (n % 2 == 1 and 'c' or '') end\n"
      "  for n = 1, 1200 do\n"
      "    local s = parts[n]\n"
      "    if #s ~= n or s:sub(-1) ~= (n % 2 == 1 and 'c' or 'b') or s:sub(1, 1) ~= (n == 1 and 'c' or 'a') then\n"
      "      return -n\n"
      "    end\n"
      "  end\n"
      "  local text = ''\n"
      "  for i = 1, 300 do text = text .. string.char(65 + i % 26) end\n"
      "  for i = 1, 300 do if text:byte(i) ~= 65 + i % 26 then return -i end end\n"
      "  return sum\n"
      "end\n";
  auto first = MakeState({{"Test/1.lua", script}});
  auto second = MakeState({{"Test/1.lua", script}});
  auto runFirst = first->Load("Test/1")->GetFunction("Run");
  auto runSecond = second->Load("Test/1")->GetFunction("Run");
  for (int64_t seed = 1; seed <= 3; ++seed) {
    // The first pass adds seed * 3000 * 3001 / 2 and the second the ten surviving entries, seed *
    // 55. Seed 1 gives 4501500 + 55 = 4501555.
    const int64_t expected = seed * (3000 * 3001 / 2 + 55);
    EXPECT_EQ(runFirst->Call({seed}), LuaValue(expected));
    // The second state runs with another seed, so a value that strayed from one state into the
    // other would change a sum.
    EXPECT_EQ(runSecond->Call({seed + 1}), LuaValue((seed + 1) * (3000 * 3001 / 2 + 55)));
  }
  // Disposing of the first state must leave the blocks of the second untouched; its next run has
  // to give the full sum again.
  first->Disposed();
  EXPECT_EQ(runSecond->Call({int64_t{7}}), LuaValue(int64_t{7} * (3000 * 3001 / 2 + 55)));
}

TEST(LuaStateTest, LoadingAFileIsBoundByTheStepLimitToo) {
  // The endless loop stands outside any function, so it runs during Load and the error names the
  // main chunk in place of a function.
  auto state = MakeState({{"Test/1.lua", "while true do end\n"}});
  state->State().SetStepLimit(10'000);
  try {
    state->Load("Test/1");
    FAIL() << "loaded";
  } catch (const LuaError& e) {
    EXPECT_NE(e.Message().find("step limit reached"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("in the main chunk of Test/1.lua"), std::string::npos) << e.Message();
  }
}

TEST(LuaStateTest, PairsVisitsKeysInOneOrderWhateverTheInsertionOrder) {
  // Forward and Backward store the same sixteen pairs in opposite ways, one starting from a table
  // constructor and the other filling 3, 2, 1 last. Lua's own traversal could differ between them,
  // as it follows the table's inner layout.
  auto s = FunctionOf(
      "local function Visit(t)\n"
      "  local out = {}\n"
      "  for k, v in pairs(t) do out[#out + 1] = tostring(k) .. '=' .. tostring(v) end\n"
      "  return table.concat(out, ' ')\n"
      "end\n"
      "function Forward()\n"
      "  local t = {'x', 'y', 'z'}\n"
      "  t.b = 1; t.a = 2; t.B = 3; t.ba = 4; t[10] = 5; t[-5] = 6; t[2.5] = 7; t[0] = 8\n"
      "  t[true] = 9; t[false] = 10; t[5] = 11; t[math.maxinteger] = 12; t[-1e300] = 13\n"
      "  return Visit(t)\n"
      "end\n"
      "function Backward()\n"
      "  local t = {}\n"
      "  t[-1e300] = 13; t[math.maxinteger] = 12; t[5] = 11; t[false] = 10; t[true] = 9\n"
      "  t[0] = 8; t[2.5] = 7; t[-5] = 6; t[10] = 5; t.ba = 4; t.B = 3; t.a = 2; t.b = 1\n"
      "  t[3] = 'z'; t[2] = 'y'; t[1] = 'x'\n"
      "  return Visit(t)\n"
      "end\n"
      "function ClearWhileVisiting()\n"
      "  local t = {1, 2, 3, a = 1, b = 2}\n"
      "  local seen = 0\n"
      "  for k in pairs(t) do t[k] = nil; seen = seen + 1 end\n"
      "  for k in pairs(t) do seen = seen + 100 end\n"
      "  return seen\n"
      "end\n"
      "function TableKey() for k in pairs({[{}] = 1}) do end end\n"
      "function Own()\n"
      "  local t = setmetatable({}, {__pairs = function(t) return function(_, k) if not k then return 1, 'one' end end, t, nil end})\n"
      "  return Visit(t)\n"
      "end\n",
      "Forward");
  // The unbroken run from 1 comes first, then the other numbers by value with integers and floats
  // mixed, then texts by their bytes ('B' before 'a'), then false and true. Key 5 comes after 2.5
  // and not after 3, because 4 is missing and ends the run.
  const LuaValue expected(CommonLang::Str(
      "1=x 2=y 3=z -1e+300=13 -5=6 0=8 2.5=7 5=11 10=5 9223372036854775807=12 B=3 a=2 b=1 ba=4 "
      "false=10 true=9"));
  auto file = s.state->Load("Test/1");
  EXPECT_EQ(s.fn->Call({}), expected);
  EXPECT_EQ(file->GetFunction("Backward")->Call({}), expected);
  // The first loop clears five entries while visiting them. One entry skipped would be met by the
  // second loop, which adds 100 for each: 4 + 100 = 104 instead of 5.
  EXPECT_EQ(file->GetFunction("ClearWhileVisiting")->Call({}), LuaValue(int64_t{5}));
  // A table's own __pairs is still followed. Its iterator gives 1 and 'one' for the nil key it
  // starts with and nothing after that, which ends the loop.
  EXPECT_EQ(file->GetFunction("Own")->Call({}), LuaValue(CommonLang::Str("1=one")));
  try {
    // A table used as a key has no value to order by, so visiting it is an error and not an order
    // that might change from run to run.
    file->GetFunction("TableKey")->Call({});
    FAIL() << "no error";
  } catch (const LuaError& e) {
    EXPECT_NE(e.Message().find("a key of type table has no fixed visiting order"), std::string::npos)
        << e.Message();
  }
}

TEST(LuaStateTest, TableSortIsStableAndGivesOneOrderInEveryState) {
  // 500 records with ten keys: far past the size where an unstable sort
  // would pick its pivot from the clock.
  const std::string text =
      "local function Records()\n"
      "  local t = {}\n"
      "  for i = 1, 500 do t[i] = {key = (i * 7919) % 10, id = i} end\n"
      "  return t\n"
      "end\n"
      "function ByKey()\n"
      "  local t = Records()\n"
      "  table.sort(t, function(a, b) return a.key < b.key end)\n"
      "  local out = {}\n"
      "  for i, r in ipairs(t) do out[i] = r.key .. ':' .. r.id end\n"
      "  return table.concat(out, ' ')\n"
      "end\n"
      "function Numbers()\n"
      "  local t = {}\n"
      "  for i = 1, 300 do t[i] = (i * 37) % 50 - 25 + (i % 3) * 0.5 end\n"
      "  table.sort(t)\n"
      "  for i = 2, #t do if t[i] < t[i - 1] then return 'unsorted at ' .. i end end\n"
      "  return #t\n"
      "end\n";
  // Builds the expected order with the same key formula. Key 0 belongs to ids 10, 20, 30 and so
  // on, so the text starts with '0:10 0:20'; each key has 50 records, and an unstable sort would
  // be likely to mix up their ids.
  std::vector<std::pair<int, int>> records;
  for (int i = 1; i <= 500; ++i) records.emplace_back((i * 7919) % 10, i);
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string expected;
  for (const auto& [key, id] : records) {
    if (!expected.empty()) expected += ' ';
    expected += std::to_string(key) + ":" + std::to_string(id);
  }
  // A new state for each run, so the order must not depend on anything a single state carries,
  // such as a hash seed.
  for (int run = 0; run < 2; ++run) {
    auto state = MakeState({{"Test/1.lua", text}});
    auto file = state->Load("Test/1");
    EXPECT_EQ(file->GetFunction("ByKey")->Call({}), LuaValue(CommonLang::Str(expected))) << run;
    EXPECT_EQ(file->GetFunction("Numbers")->Call({}), LuaValue(int64_t{300})) << run;
  }
}

TEST(LuaStateTest, TableSortFailuresAreScriptErrors) {
  // For 'empty' and 'one' the order function would raise an error if called, so getting a length
  // back proves that it was not.
  auto state = MakeState({{"Test/1.lua",
                           "function Run(what)\n"
                           "  local t = {5, 3, 4, 1, 2}\n"
                           "  if what == 'empty' then t = {} elseif what == 'one' then t = {7} end\n"
                           "  local fail = function() error('bad order') end\n"
                           "  if what == 'plain' then table.sort(t)\n"
                           "  elseif what == 'throws' then table.sort(t, fail)\n"
                           "  elseif what == 'empty' or what == 'one' then table.sort(t, fail); return #t\n"
                           "  elseif what == 'spins' then table.sort(t, function() while true do end end)\n"
                           "  elseif what == 'mixed' then table.sort({1, 'a', 2})\n"
                           "  elseif what == 'tables' then table.sort({{}, {}})\n"
                           "  elseif what == 'notable' then table.sort(5)\n"
                           "  elseif what == 'nofunction' then table.sort(t, 5)\n"
                           "  elseif what == 'caught' then\n"
                           "    local ok, e = pcall(table.sort, t, function() error({code = 7}) end)\n"
                           "    return e.code\n"
                           "  end\n"
                           "  return table.concat(t, ',')\n"
                           "end\n"}});
  // The 'spins' case needs this limit: its order function never returns, and its instructions have
  // to count although the sort calls it.
  state->State().SetStepLimit(100'000);
  auto run = state->Load("Test/1")->GetFunction("Run");
  EXPECT_EQ(run->Call({CommonLang::Str("plain")}), LuaValue(CommonLang::Str("1,2,3,4,5")));
  // An order function that is never needed is never called.
  EXPECT_EQ(run->Call({CommonLang::Str("empty")}), LuaValue(int64_t{0}));
  EXPECT_EQ(run->Call({CommonLang::Str("one")}), LuaValue(int64_t{1}));
  // The script's own error value reaches its pcall unchanged.
  EXPECT_EQ(run->Call({CommonLang::Str("caught")}), LuaValue(int64_t{7}));
  // 'mixed' checks just the start of the message, since which type is named first depends on the
  // order in which the sort compares. The last two cases are refused for their arguments, with the
  // wording of Lua's own library.
  const struct {
    const char* what;
    const char* message;
  } cases[] = {
      {"throws", "Test/1.lua:4: bad order"},
      {"spins", "script step limit reached"},
      {"mixed", "attempt to compare"},
      {"tables", "attempt to compare two table values"},
      {"notable", "bad argument #1 to 'sort' (table expected, got number)"},
      {"nofunction", "bad argument #2 to 'sort' (function expected, got number)"},
  };
  // The same function is called again after each failure. Run builds its table anew every time, so
  // a sort broken off halfway leaves nothing for the next case.
  for (const auto& c : cases) {
    try {
      run->Call({CommonLang::Str(c.what)});
      ADD_FAILURE() << c.what << " sorted";
    } catch (const LuaError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.what << " -> " << e.Message();
    }
  }
  // The state carries on.
  EXPECT_EQ(run->Call({CommonLang::Str("plain")}), LuaValue(CommonLang::Str("1,2,3,4,5")));
}

}  // namespace
}  // namespace Platform::Lua
