// The application Lua state: its libraries, its one module searcher, no
// limits, and the lock that lets several threads share it.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <lua.hpp>

#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_error.h"

namespace {

using Platform::Lua::AppLuaState;
using Platform::Lua::LuaError;
using Platform::Lua::LuaRef;

// Evaluates one expression and returns its first result as text, so tests can compare any Lua
// value as a string. A Lua error leaves as an exception and fails the calling test.
std::string AppLuaEval(AppLuaState& state, const std::string& expression) {
  return state.ToText(state.DoString("return " + expression, "probe").at(0));
}

TEST(AppLuaStateTest, OffersTheStandardLibrariesWithoutFilesAndOneSearcher) {
  AppLuaState state([](const std::string&) { return std::nullopt; });
  // Each row is an expression and the text it must give. Concatenating nil is an error in Lua, so
  // the last row also requires both path fields to exist.
  const std::map<std::string, std::string> expected = {
      {"type(require)", "function"},     {"type(coroutine.wrap)", "function"},
      {"type(utf8.char)", "function"},   {"type(string.format)", "function"},
      {"type(load)", "function"},        {"#package.searchers", "1"},
      {"type(loadfile)", "nil"},         {"type(dofile)", "nil"},
      {"type(io)", "nil"},               {"type(os)", "nil"},
      {"type(debug)", "nil"},            {"type(package.loadlib)", "nil"},
      {"package.path .. package.cpath", ""},
  };
  for (const auto& [expression, value] : expected) EXPECT_EQ(AppLuaEval(state, expression), value) << expression;
}

TEST(AppLuaStateTest, RequireAsksTheSourceOncePerModule) {
  std::vector<std::string> asked;
  // The source records each name it is asked for and answers in three ways: a script, no script,
  // or a C++ exception.
  AppLuaState state([&asked](const std::string& name) -> std::optional<std::string> {
    asked.push_back(name);
    if (name == "Boom") throw std::runtime_error("source failed");
    if (name != "A.B") return std::nullopt;
    // The script counts its own runs in a global and returns the name it was loaded with, so both
    // the number of runs and the loader's argument can be checked afterwards.
    return "Runs = (Runs or 0) + 1; return ..., Runs";
  });
  state.Require("A.B");
  state.Require("A.B");
  EXPECT_EQ(AppLuaEval(state, "Runs"), "1");
  EXPECT_EQ(AppLuaEval(state, "package.loaded['A.B']"), "A.B");  // the loader's argument
  try {
    // A missing module must throw; reaching the next line is itself the failure.
    state.Require("Nope");
    ADD_FAILURE() << "a missing module was found";
  } catch (const LuaError& e) {
    EXPECT_NE(std::string(e.what()).find("module 'Nope' not found:\n\tno script for module 'Nope'"),
              std::string::npos)
        << e.what();
  }
  try {
    state.Require("Boom");
    ADD_FAILURE() << "a failing source was ignored";
  } catch (const LuaError& e) {
    // The source's C++ exception has to arrive as a LuaError that still carries its text.
    EXPECT_NE(std::string(e.what()).find("source failed"), std::string::npos) << e.what();
  }
  // One entry for "A.B" despite two calls shows that the second was answered from the loaded
  // modules.
  EXPECT_EQ(asked, (std::vector<std::string>{"A.B", "Nope", "Boom"}));
}

TEST(AppLuaStateTest, HasNoStepBudget) {
  const std::string loop = "local n = 0 for i = 1, 200000 do n = n + i end return n";
  Platform::Lua::LuaLimits tight;
  tight.steps = 10'000;
  AppLuaState app([](const std::string&) { return std::nullopt; });
  // The sum of 1 to 200000 is 200000 * 200001 / 2 = 20000100000, so the loop must have run to its
  // end.
  EXPECT_EQ(app.ToText(app.DoString(loop, "loop").at(0)), "20000100000");

  // The same loop in a state limited to 10000 steps has to fail, which shows that it is long
  // enough to exhaust a budget.
  Platform::Lua::LuaState battle(tight);
  EXPECT_THROW(battle.RunChunk(loop, "loop", battle.NewEnvironment()), LuaError);
}

TEST(AppLuaStateTest, ThreadsShareTheStateThroughItsLock) {
  AppLuaState state([](const std::string&) { return std::nullopt; });
  constexpr int kAppLuaThreads = 4;
  constexpr int kAppLuaRounds = 300;
  // Each round reads and writes the global counter and also creates and releases references, so
  // both kinds of work compete for the state.
  auto rounds = [&state] {
    for (int i = 0; i < kAppLuaRounds; ++i) {
      std::vector<LuaRef> results = state.DoString("Count = (Count or 0) + 1 return {Count}", "count");
      results.clear();  // releases the reference on this thread
      LuaRef table = state.NewEnvironmentTable();
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kAppLuaThreads; ++t) threads.emplace_back(rounds);
  // The thread that made the state calls too, while the others first come
  // in and the lock turns shared.
  rounds();
  for (std::thread& thread : threads) thread.join();
  // Five threads with 300 rounds each make 1500; an update lost between a read and its write would
  // leave the count lower.
  EXPECT_EQ(AppLuaEval(state, "Count"), std::to_string((kAppLuaThreads + 1) * kAppLuaRounds));
}

// While one thread holds the lock (and calls again, nested), another
// thread's call waits: it neither gets in nor runs before the holder lets go.
TEST(AppLuaStateTest, AnotherThreadWaitsForTheHolder) {
  AppLuaState state([](const std::string&) { return std::nullopt; });
  state.DoString("Log = ''", "init");
  std::atomic<bool> started{false};
  // Declared outside the block so that it is joined after the guard is gone. Joining while the
  // lock is held would wait forever, as the thread needs that lock to finish.
  std::thread other;
  {
    const auto guard = state.Lock();
    // Starts as true, so the check passes only if the probe really ran and was refused. The probe
    // needs a thread of its own because the holder may enter its lock again.
    bool entered = true;
    std::thread([&] {
      Platform::Lua::LuaCallLock* probe = state.State().Core()->callLock.get();
      entered = probe->try_lock();
      // Should the lock be granted after all, it is given back, so that the test fails on its
      // expectation and does not hang later.
      if (entered) probe->unlock();
    }).join();
    EXPECT_FALSE(entered) << "the lock is held";
    // The flag is raised before the call, so it tells that the thread runs, not that it is already
    // waiting. The order of the log holds either way, because the guard outlives the loop below.
    other = std::thread([&] {
      started = true;
      state.DoString("Log = Log .. 'b'", "other");
    });
    while (!started) std::this_thread::yield();
    for (int i = 0; i < 50; ++i) state.DoString("Log = Log .. 'a'", "holder");
  }
  other.join();
  // All 50 letters of the holder come before the other thread's one, so its call did not slip in
  // between two nested ones.
  EXPECT_EQ(AppLuaEval(state, "Log"), std::string(50, 'a') + "b");
}

// Calls native code makes into Lua through a reference (from inside a
// function Lua called, too).
int AppLuaCallBoomNested(lua_State* L) {
  // The closure carries a bare pointer to the reference, which must outlive the call. The
  // exception is caught here and returned as a string, so it does not unwind through Lua's own
  // frames.
  const auto* boom = static_cast<const LuaRef*>(lua_touserdata(L, lua_upvalueindex(1)));
  try {
    boom->Call("Boom");
  } catch (const LuaError& e) {
    lua_pushstring(L, (e.Message() + "\n" + e.Traceback()).c_str());
    return 1;
  }
  lua_pushliteral(L, "no error");
  return 1;
}

// The first thread's calls into its state take a short way in; every other
// way (nested in native code Lua called, with the handler popped, from
// another thread, with results) gives the same message and traceback and
// leaves the stack as it was.
TEST(AppLuaStateTest, ErrorsCarryTheTracebackOnEveryWayIn) {
  // `call` makes Boom fail in one particular way and returns the message and the traceback as one
  // text.
  struct Case {
    const char* name;
    std::function<std::string(AppLuaState&, const LuaRef&)> call;
  };
  // A call that does not throw gives "no error", which contains none of the texts looked for below
  // and so fails its case.
  auto text = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const LuaError& e) {
      return e.Message() + "\n" + e.Traceback();
    }
    return std::string("no error");
  };
  const Case cases[] = {
      {"a reference, outermost", [&](AppLuaState&, const LuaRef& boom) { return text([&] { boom.Call("Boom"); }); }},
      {"a pushed function, outermost",
       [&](AppLuaState& state, const LuaRef& boom) {
         return text([&] {
           boom.Push();
           Platform::Lua::ProtectedCall(state.State().Raw(), 0, 0, "Boom");
         });
       }},
      {"a pushed function with its results kept",
       [&](AppLuaState& state, const LuaRef& boom) {
         // LUA_MULTRET asks for all results, unlike the case above, which asks for none; the error
         // must look the same.
         return text([&] {
           boom.Push();
           Platform::Lua::ProtectedCall(state.State().Raw(), 0, LUA_MULTRET, "Boom");
         });
       }},
      {"from native code Lua called",
       [&](AppLuaState& state, const LuaRef& boom) {
         lua_State* L = state.State().Raw();
         // A light userdata holds only the address; `boom` lives in the loop below until the case
         // is over.
         lua_pushlightuserdata(L, const_cast<LuaRef*>(&boom));
         lua_pushcclosure(L, AppLuaCallBoomNested, 1);
         lua_pushnumber(L, 1);  // its argument, no handler
         Platform::Lua::ProtectedCall(L, 1, 1, "nested");
         // Copied before the pop, since Lua may free the string once it has left the stack.
         std::string nested = lua_tostring(L, -1);
         lua_pop(L, 1);
         return nested;
       }},
      {"after the handler was popped",
       [&](AppLuaState& state, const LuaRef& boom) {
         // Clears the whole stack, including what the state itself keeps at the bottom, so this
         // case expects a height of 0 afterwards.
         lua_settop(state.State().Raw(), 0);
         return text([&] { boom.Call("Boom"); });
       }},
      {"from another thread",
       [&](AppLuaState&, const LuaRef& boom) {
         std::string other;
         // The thread is joined before the first one calls, so the two calls follow each other.
         std::thread([&] { other = text([&] { boom.Call("Boom"); }); }).join();
         return other + text([&] { boom.Call("Boom"); });  // and the first thread once the lock is shared
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a fresh state, because some change it for good, by emptying its stack or by
    // using it from a second thread.
    AppLuaState state([](const std::string&) { return std::nullopt; });
    // The error stands on the chunk's second line, hence the "Boom.lua:2" expected in both the
    // message and the traceback.
    state.DoString("function Boom()\n  error('boom')\nend\n", "Test/Boom.lua");
    const LuaRef boom = state.GetGlobal("Boom");
    lua_State* L = state.State().Raw();
    // Measured after the global was fetched, so that any difference at the end comes from the call
    // alone.
    const int top = std::string(c.name) == "after the handler was popped" ? 0 : lua_gettop(L);
    const std::string got = c.call(state, boom);
    EXPECT_NE(got.find("Boom.lua:2: boom"), std::string::npos) << got;
    EXPECT_NE(got.find("stack traceback:"), std::string::npos) << got;
    EXPECT_NE(got.find("Boom.lua:2: in "), std::string::npos) << got;
    EXPECT_EQ(lua_gettop(L), top);
  }
  // A reference to nil calls nil, and says so.
  AppLuaState state([](const std::string&) { return std::nullopt; });
  try {
    // Fetching a missing global is no error; it gives a reference to nil, and only the call
    // throws.
    state.GetGlobal("Missing").Call("Missing");
    ADD_FAILURE() << "nil was called";
  } catch (const LuaError& e) {
    EXPECT_NE(std::string(e.what()).find("attempt to call a nil value"), std::string::npos) << e.what();
  }
  // The failed call must leave neither its function nor its error message on the stack.
  EXPECT_EQ(lua_gettop(state.State().Raw()), Platform::Lua::LuaState::kBaseStackHeight);
}

TEST(AppLuaStateTest, ReferencesFailOnceTheStateIsClosed) {
  AppLuaState state([](const std::string&) { return std::nullopt; });
  // A reference to nil is not valid, yet it is live: the two questions are about the value and
  // about the state it belongs to.
  const LuaRef nil = state.GetGlobal("Missing");
  EXPECT_FALSE(nil.IsValid());
  EXPECT_TRUE(nil.IsLive());
  EXPECT_EQ(state.ToText(nil), "nil");
  // Made before the state closes and used after it, so Push has to notice the closed state and
  // throw.
  const LuaRef table = state.NewTable();
  state.Close();
  EXPECT_FALSE(nil.IsLive());
  EXPECT_THROW(table.Push(), LuaError);
  // The state object itself still exists after Close, and its calls report the closed state with a
  // LuaError as well.
  EXPECT_THROW(state.DoString("return 1", "late"), LuaError);
  EXPECT_THROW(state.Require("A"), LuaError);
}

}  // namespace
