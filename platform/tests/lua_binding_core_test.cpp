/*
 * Checks the layer that carries native values, functions, objects and containers into Lua scripts
 * and back. The fixture opens a state, installs the marshalling and registers a probe class and
 * its child in a private environment. Tests put native values there with Set, run script text with
 * Run and read results back with Eval. Failures on the script side arrive as LuaError, whose
 * wording is compared, so a changed message shows up here. Several tests end by comparing the
 * stack height with kBaseStackHeight, which catches values left behind by a push.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"
#include "platform/tests/lua_test_kit.h"

namespace Platform::Lua {
namespace {

using CommonLang::Str;

// The values leave a gap, so an enum that crossed as a position instead of its number would be
// noticed: Large has to arrive as 7, not as 2.
enum class BindCoreKind : int16_t { Small = 1, Large = 7 };

// The native class behind most tests. It offers a property whose setter raises an event, a
// writable and a const field, a static field, a method with a result and one that throws.
class BindCoreProbe {
 public:
  BindCoreProbe() = default;
  explicit BindCoreProbe(int32_t start) : count(start) {}

  int32_t GetLevel() const { return mLevel; }
  // The level is stored before the event fires, so a handler that reads it sees the new value. The
  // event also fires when the level is unchanged.
  void SetLevel(int32_t level) {
    mLevel = level;
    changed.Invoke(level);
  }
  // Returns the new total, not the amount added: with count 6, Add(1) gives 7.
  int32_t Add(int32_t amount) { return count += amount; }
  void Fail(const std::string& why) { throw CommonLang::InvalidOperationException(why); }

  int32_t count = 0;
  // Being const makes the bound field "Tag" read-only for scripts; assigning it gives the "no
  // settable property" error.
  const std::string tag = "probe";
  NativeEvent<int32_t> changed;
  // Shared by the whole process, so a value a script stores here stays after that test's state is
  // closed.
  static inline int32_t sMade = 0;

 private:
  int32_t mLevel = 0;
};

// Has little of its own, so that scripts using Count, Level or Tripled on it go through the base
// binder.
class BindCoreProbeChild : public BindCoreProbe {
 public:
  int32_t Twice() const { return count * 2; }
};

// A free function bound as an extension: its first parameter becomes the object, so scripts write
// p:Tripled().
int32_t BindCoreTripled(const BindCoreProbe& p) {
  return p.count * 3;
}

// Built once, on the first call, and then reused for each state or table it is registered into.
// The child's binder refers to the same object as its base.
const ClassBinder<BindCoreProbe>& BindCoreProbeBinder() {
  static const ClassBinder<BindCoreProbe> binder = [] {
    ClassBinder<BindCoreProbe> b("Probe");
    // Names in braces appear in argument errors, as in "#1 'amount'"; a method bound without them
    // is reported by number alone. The Which overload taking any value stands between the int and
    // string ones, so a string call that picks "string" cannot be explained by the order of
    // declaration.
    b.Constructor<>()
        .Constructor<int32_t>({"start"})
        .Method("Add", &BindCoreProbe::Add, {"amount"})
        .Method("Fail", &BindCoreProbe::Fail)
        .Method("Pick", [](BindCoreProbe&, int32_t) { return std::string("int"); })
        .Method("Pick", [](BindCoreProbe&, double) { return std::string("double"); })
        .Method("Pick", [](BindCoreProbe&, const std::string&) { return std::string("string"); })
        .Method("Pick", [](BindCoreProbe&, int32_t, int32_t) { return std::string("int,int"); })
        .Method("Pick", [](BindCoreProbe&, const std::shared_ptr<BindCoreProbe>&) { return std::string("probe"); })
        .Method("Pick", [](BindCoreProbe&, const std::function<int32_t()>&) { return std::string("function"); })
        .Method("Which", [](BindCoreProbe&, int32_t) { return std::string("int"); })
        .Method("Which", [](BindCoreProbe&, const LuaRef&) { return std::string("any"); })
        .Method("Which", [](BindCoreProbe&, const std::string&) { return std::string("string"); })
        .Extension("Tripled", &BindCoreTripled)
        .Property("Level", &BindCoreProbe::GetLevel, &BindCoreProbe::SetLevel)
        .Property("Broken", [](const BindCoreProbe&) -> int32_t { throw CommonLang::ArgumentException("no level"); })
        .Field("Count", &BindCoreProbe::count)
        .Field("Tag", &BindCoreProbe::tag)
        .Event("Changed", &BindCoreProbe::changed)
        .Static("TakeInt", [](int32_t v) { return v; }, {"count"})
        .Static("TakeByte", [](uint8_t v) { return v; }, {"byte"})
        .Static("TakeText", [](const std::string& s) { return s; }, {"text"})
        .Static("TakeFlag", [](bool f) { return f; })
        .Static("Size", [] { return std::string("none"); })
        .Static("Size", [](int32_t) { return std::string("one"); })
        .Static("Sum", [](const std::vector<int32_t>& v) {
          int32_t sum = 0;
          for (const int32_t x : v) sum += x;
          return sum;
        })
        .Static("Range", [](int32_t n) {
          // Returned by value, so the script ends up as the holder of the list. Range(3) gives 1,
          // 2, 3; an n below 1 gives an empty list.
          std::vector<int32_t> out;
          for (int32_t i = 1; i <= n; ++i) out.push_back(i);
          return out;
        })
        .StaticField("Made", &BindCoreProbe::sMade)
        .Constant("Max", int32_t{9})
        .Enum<BindCoreKind>("Kind", {{"Small", BindCoreKind::Small}, {"Large", BindCoreKind::Large}});
    return b;
  }();
  return binder;
}

// The child's Add multiplies by 10, so the tests can tell which one ran: on a fresh child Add(1)
// gives 10, while the base's would give 1.
void BindCoreRegisterAll(LuaState& state, const LuaRef& env) {
  BindCoreProbeBinder().Register(state, env);
  ClassBinder<BindCoreProbeChild>("ProbeChild")
      .Base(BindCoreProbeBinder())
      .Constructor<>()
      .Method("Twice", &BindCoreProbeChild::Twice)
      .Method("Add", [](BindCoreProbeChild& c, int32_t a) { return c.count += 10 * a; })  // replaces the base's
      .Register(state, env);
}

// A state whose scripts run in one environment holding the test classes.
class BindCoreTest : public ::testing::Test {
 protected:
  // Marshalling is installed before classes are registered or values pushed. The classes go into
  // the environment and not into the globals, which one test relies on.
  BindCoreTest() {
    InstallMarshal(mState);
    mEnv = mState.NewEnvironment();
    BindCoreRegisterAll(mState, mEnv);
  }

  // The chunk name shows up in tracebacks as "test:1".
  void Run(const std::string& code) { mState.RunChunk(code, "test", mEnv); }
  // Expects `code` to run when `error` is empty, else to fail with a
  // message holding `error`.
  void ExpectOutcome(const std::string& code, const char* error) {
    SCOPED_TRACE(code);
    const std::string message = ErrorOf(code);
    if (*error == '\0') {
      EXPECT_EQ(message, "no error");
    } else {
      EXPECT_NE(message.find(error), std::string::npos) << message;
    }
  }
  // The message of the error `code` raises, or "no error".
  std::string ErrorOf(const std::string& code) {
    // Only LuaError is caught; any other exception leaving the script call escapes and fails the
    // test.
    try {
      Run(code);
    } catch (const LuaError& e) {
      return e.Message();
    }
    return "no error";
  }
  template <class T>
  void Set(const std::string& name, const T& value) {
    // Push leaves the environment table on the stack and returns the state. The value goes on top
    // of it, lua_setfield takes the value off again, and the last pop removes the table.
    lua_State* L = mEnv.Push();
    Push(L, value);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
  }
  // Evaluates `expr` in the environment and reads it as a T.
  template <class T>
  T Eval(const std::string& expr) {
    lua_State* L = mState.Raw();
    // The "return" turns an expression into a chunk with a result; plain statements have to go
    // through Run.
    const std::string code = "return " + expr;
    if (luaL_loadbufferx(L, code.data(), code.size(), "=eval", "t") != LUA_OK) {
      // The text is copied before the pop, because the pointer belongs to a Lua string that may be
      // collected once it leaves the stack.
      std::string why = lua_tostring(L, -1);
      lua_pop(L, 1);
      throw LuaError(why);
    }
    mEnv.Push();
    // The first upvalue of a loaded chunk is its _ENV. Replacing it makes names resolve in the
    // test environment; without this the chunk would look in the globals, where Probe is not
    // registered. The call also pops the table.
    lua_setupvalue(L, -2, 1);
    // Asks for exactly one result: further ones are dropped, and a missing one becomes nil.
    ProtectedCall(L, 0, 1, "eval");
    try {
      // Read while the result is still on the stack, which keeps it alive. Read may throw, so the
      // slot is popped on both paths and the stack height stays right for later checks.
      T value = Read<T>(L, -1);
      lua_pop(L, 1);
      return value;
    } catch (...) {
      lua_pop(L, 1);
      throw;
    }
  }
  template <class T>
  std::string EvalError(const std::string& expr) {
    // Covers both an expression that fails to run and one whose result does not fit T.
    try {
      Eval<T>(expr);
    } catch (const LuaError& e) {
      return e.Message();
    }
    return "no error";
  }

  // Declared before mEnv, so the environment reference is released while its state is still open.
  LuaState mState;
  LuaRef mEnv;
};

// Each kind both ways: the native value reaches the script as `literal`
// does, and `literal` reads back as the value.
TEST_F(BindCoreTest, MarshalsEachKindBothWays) {
  auto roundTrip = [this](const auto& value, const std::string& literal) {
    using T = std::remove_cvref_t<decltype(value)>;
    SCOPED_TRACE(literal);
    Set("v", value);
    // In Lua 3 == 3.0 is true, so equality alone would miss an integer that arrived as a float;
    // math.type tells them apart and gives nil for both sides when they are not numbers.
    EXPECT_TRUE(Eval<bool>("v == " + literal + " and math.type(v) == math.type(" + literal + ")"));
    EXPECT_EQ(Eval<T>(literal), value);
  };
  roundTrip(true, "true");
  roundTrip(false, "false");
  roundTrip(int32_t{-5}, "-5");
  roundTrip(std::numeric_limits<int64_t>::max(), "math.maxinteger");
  roundTrip(uint8_t{200}, "200");
  roundTrip(2.5, "2.5");
  roundTrip(0.5f, "0.5");
  // The explicit length keeps the zero byte in the middle, so a string cut at its first zero would
  // fail.
  roundTrip(std::string("a\0b", 3), "'a\\0b'");
  roundTrip(Str("text"), "'text'");
  // A null Str is not an empty string: it reaches the script as nil, and nil reads back as null.
  roundTrip(Str(), "nil");
  roundTrip(std::optional<int32_t>(), "nil");
  roundTrip(std::optional<int32_t>(4), "4");
  roundTrip(BindCoreKind::Large, "7");
  roundTrip(BindCoreKind::Small, "Probe.Kind.Small");
}

// Integer parameters take integral numbers in range only; no kind is
// coerced into another. The message names the function and parameter.
TEST_F(BindCoreTest, RefusesValuesThatDoNotFit) {
  struct Case {
    const char* call;
    const char* error;  // "" when it fits
  };
  // 2^31 is a float in Lua, whole but one above the int32 maximum, so it is out of range and not
  // unrepresentable. 2^63 does not even fit 64 bits and gets the same message, while 3.5 and 0/0
  // have no integer value at all. The object of a colon call is not counted, so Add(1.5) reports
  // argument #1.
  const Case cases[] = {
      {"Probe.TakeInt(3)", ""},
      {"Probe.TakeInt(3.0)", ""},
      {"Probe.TakeInt(3.5)",
       "bad argument #1 'count' to 'Probe.TakeInt' (number has no integer representation)"},
      {"Probe.TakeInt(2^31)", "bad argument #1 'count' to 'Probe.TakeInt' (integer out of range)"},
      {"Probe.TakeInt(math.mininteger)", "bad argument #1 'count' to 'Probe.TakeInt' (integer out of range)"},
      {"Probe.TakeInt(2^63)", "bad argument #1 'count' to 'Probe.TakeInt' (integer out of range)"},
      {"Probe.TakeInt(0/0)", "(number has no integer representation)"},
      {"Probe.TakeInt('3')", "(integer expected, got string)"},
      {"Probe.TakeInt(nil)", "(integer expected, got nil)"},
      {"Probe.TakeByte(255)", ""},
      {"Probe.TakeByte(256)", "bad argument #1 'byte' to 'Probe.TakeByte' (integer out of range)"},
      {"Probe.TakeByte(-1)", "(integer out of range)"},
      {"Probe.TakeText(nil)", "bad argument #1 'text' to 'Probe.TakeText' (string expected, got nil)"},
      {"Probe.TakeText(12)", "(string expected, got number)"},
      {"Probe.TakeFlag(0)", "bad argument #1 to 'Probe.TakeFlag' (boolean expected, got number)"},
      {"Probe.TakeFlag(Probe.New())", "(boolean expected, got Probe)"},
      {"Probe.New():Add(1.5)", "bad argument #1 'amount' to 'Probe.Add' (number has no integer representation)"},
      {"Probe.TakeInt(1, 2)", "'Probe.TakeInt' takes 1 argument(s), got 2"},
  };
  for (const Case& c : cases) ExpectOutcome(std::string("local _ = ") + c.call, c.error);
  // The same checks on values native code reads.
  EXPECT_EQ(EvalError<int32_t>("1.25"), "bad value for a value (number has no integer representation)");
  // 70000 is above the uint16 maximum of 65535. No function is involved, so the message speaks
  // only of "a value".
  EXPECT_EQ(EvalError<uint16_t>("70000"), "bad value for a value (integer out of range)");
}

TEST_F(BindCoreTest, ResolvesOverloadsByArityAndKind) {
  Set("p", std::make_shared<BindCoreProbe>());
  struct Case {
    const char* call;
    const char* result;  // or the start of the error
  };
  // The argument count is settled first, then the kinds. Pick(1, {}) leaves a single candidate, so
  // its own argument error is given; Pick(true) fails against several, so the message lists the
  // kinds passed. A ProbeChild is accepted where a Probe is wanted.
  const Case cases[] = {
      {"p:Pick(3)", "int"},
      {"p:Pick(3.0)", "double"},  // a float is a float even when integral
      {"p:Pick(3.5)", "double"},
      {"p:Pick(2^40)", "double"},  // no int32 holds it
      {"p:Pick('3')", "string"},
      {"p:Pick(1, 2)", "int,int"},
      {"p:Pick(p)", "probe"},
      {"p:Pick(ProbeChild.New())", "probe"},
      {"p:Pick(function() return 1 end)", "function"},
      {"p:Pick(true)", "no overload of 'Probe.Pick' takes (boolean)"},
      {"p:Pick(1, {})", "bad argument #2 to 'Probe.Pick' (integer expected, got table)"},  // the only one of two
      {"p:Pick()", "'Probe.Pick' takes 1 or 2 argument(s), got 0"},
      {"p.Pick()", "'Probe.Pick' needs its object"},
      {"Probe.Size()", "none"},
      {"Probe.Size(4)", "one"},
      {"Probe.New(5).Count", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The pcall stores either the result or the error in "out", so successes and failures can
    // share one table.
    Run(std::string("ok, out = pcall(function() return tostring(") + c.call + ") end)");
    const std::string out = Eval<std::string>("out");
    // The text has to match from its first character, so these errors carry no chunk name or line
    // in front.
    EXPECT_EQ(out.find(c.result), 0u) << out;
  }
}

// Properties, fields, statics, constants, enums, extensions and base
// members, as scripts use them.
TEST_F(BindCoreTest, BindsMembersDeclaratively) {
  struct Case {
    const char* script;
    const char* error;  // "" when it runs
  };
  // Writing a read-only member and writing an unknown one give different messages, as Tag and
  // Missing show. The child rows reach Count, Level and Tripled through the base but get the
  // child's own Add. The metatable query yields a string, so scripts cannot get hold of the real
  // metatable.
  const Case cases[] = {
      {"local p = Probe.New(2); p.Level = 4; assert(p.Level == 4 and p.Count == 2)", ""},
      {"local p = Probe.New(); p.Count = 6; assert(p:Add(1) == 7 and p.Count == 7)", ""},
      {"assert(Probe.New(2):Tripled() == 6)", ""},
      {"assert(Probe.New().Tag == 'probe')", ""},
      {"Probe.New().Tag = 'x'", "'Probe' has no settable property 'Tag'"},
      {"local _ = Probe.New().Missing", "'Probe' has no member 'Missing'"},
      {"Probe.New().Missing = 1", "'Probe' has no property 'Missing'"},
      {"Probe.New().Count = 'many'", "bad argument #1 to 'Probe.Count' (integer expected, got string)"},
      {"Probe.Made = 3; assert(Probe.Made == 3)", ""},
      {"Probe.Made = 1.5", "number has no integer representation"},
      {"assert(Probe.Max == 9 and Probe.Kind.Large == 7)", ""},
      {"Probe.Max = 1", "'Probe' has no settable static field 'Max'"},
      {"local _ = Probe.Nothing", "'Probe' has no static member 'Nothing'"},
      {"local c = ProbeChild.New(); c.Count = 2; assert(c:Twice() == 4 and c:Tripled() == 6)", ""},
      {"local c = ProbeChild.New(); c.Level = 3; assert(c.Level == 3 and c:Add(1) == 10)", ""},
      {"assert(getmetatable(Probe.New()) == 'native object')", ""},
  };
  for (const Case& c : cases) ExpectOutcome(c.script, c.error);
  // The script's assignment reached the native static, and the refused 1.5 of the following row
  // left the 3 in place.
  EXPECT_EQ(BindCoreProbe::sMade, 3);
}

TEST_F(BindCoreTest, RegistersIntoGlobalsOrANamedTable) {
  lua_State* L = mState.Raw();
  // The fixture registered into its environment only, so the globals do not know the class yet.
  // The nil is pushed all the same and has to be popped.
  EXPECT_EQ(lua_getglobal(L, "Probe"), LUA_TNIL);
  lua_pop(L, 1);
  // Without a table the class goes into the globals of the state.
  BindCoreProbeBinder().Register(mState);
  EXPECT_EQ(lua_getglobal(L, "Probe"), LUA_TTABLE);
  lua_pop(L, 1);

  Run("Native = {}");
  mEnv.Push();
  lua_getfield(L, -1, "Native");
  // Takes the table "Native" off the stack into a reference; the environment below it still needs
  // the pop that follows.
  LuaRef native = LuaRef::Pop(mState.Core());
  lua_pop(L, 1);
  BindCoreProbeBinder().Register(mState, native);
  EXPECT_TRUE(Eval<bool>("Native.Probe.New(2):Add(1) == 3"));

  lua_pushinteger(L, 5);
  LuaRef number = LuaRef::Pop(mState.Core());
  // The target has to be a table, so a reference to the number 5 is refused.
  EXPECT_THROW(BindCoreProbeBinder().Register(mState, number), LuaError);
  LuaState other;
  // The table belongs to mState, and a class cannot be registered for one state into a table of
  // another.
  EXPECT_THROW(BindCoreProbeBinder().Register(other, native), LuaError);
  // The two refused registrations must leave nothing on the stack either.
  EXPECT_EQ(lua_gettop(L), LuaState::kBaseStackHeight);
}

TEST_F(BindCoreTest, NativeExceptionBecomesScriptError) {
  // One exception comes from a method and one from a property getter; scripts can catch both with
  // pcall.
  Run(R"(
    local p = Probe.New()
    ok1, e1 = pcall(p.Fail, p, 'boom')
    ok2, e2 = pcall(function() return p.Broken end)
  )");
  EXPECT_FALSE(Eval<bool>("ok1 or ok2"));
  // The error text is the exception's type name without its namespace, followed by its message.
  EXPECT_EQ(Eval<std::string>("e1"), "InvalidOperationException: boom");
  EXPECT_EQ(Eval<std::string>("e2"), "ArgumentException: no level");
  try {
    Run("Probe.New():Fail('uncaught')");
    FAIL() << "no error";
  } catch (const LuaError& e) {
    // The message itself has no position; where the script failed is found in the traceback.
    EXPECT_EQ(e.Message(), "InvalidOperationException: uncaught");
    EXPECT_NE(e.Traceback().find("test:1"), std::string::npos) << e.Traceback();
  }
}

TEST_F(BindCoreTest, EngineObjectsAreWeak) {
  Engine::Runtime runtime;
  Engine::Handle<Engine::SceneObject> crate = runtime.CreateObject("Crate");
  Engine::Handle<Engine::SceneObject> shelf = runtime.CreateObject("Shelf");
  ClassBinder<Engine::SceneObject>("SceneObject")
      .Property("Name", &Engine::SceneObject::GetName)
      .Register(mState, mEnv);
  Set("crate", crate);
  Set("shelf", shelf);
  // Three ways for native code to take an engine object. A handle accepts a destroyed one and
  // arrives empty; the reference of Touch and the pointer of Exact refuse it before the function
  // is entered.
  Set("NameOf", std::function<std::string(Engine::Handle<Engine::SceneObject>)>(
                    [](Engine::Handle<Engine::SceneObject> h) { return h ? h->GetName() : std::string("absent"); }));
  Set("Touch", std::function<std::string(Engine::SceneObject&)>([](Engine::SceneObject& o) { return o.GetName(); }));
  Set("Exact", std::function<bool(Engine::SceneObject*)>(
                   [&crate](Engine::SceneObject* o) { return o == crate.Get(); }));
  EXPECT_EQ(Eval<std::string>("NameOf(crate) .. Touch(crate) .. tostring(crate == crate)"), "CrateCratetrue");
  EXPECT_TRUE(Eval<bool>("Exact(crate)"));
  EXPECT_EQ(Eval<std::string>("tostring(crate) .. crate.Name"), "SceneObject: CrateCrate");
  EXPECT_FALSE(Eval<bool>("crate == shelf"));

  // Takes effect at once, so the script's existing values can be checked without stepping a frame.
  runtime.DestroyImmediate(crate.Get());
  EXPECT_EQ(Eval<std::string>("NameOf(crate) .. shelf.Name"), "absentShelf");
  // The script's value remains after the object is gone: it can still be printed, but reading a
  // member raises an error.
  EXPECT_EQ(Eval<std::string>("tostring(crate)"), "SceneObject (destroyed)");
  EXPECT_EQ(ErrorOf("local _ = crate.Name"), "bad self for 'SceneObject.Name' (destroyed object)");
  // Read back as a handle, the dead object is no error; the handle is just empty.
  EXPECT_FALSE(Eval<Engine::Handle<Engine::SceneObject>>("crate"));
  EXPECT_NE(ErrorOf("Touch(crate)").find("(destroyed object)"), std::string::npos);
  EXPECT_NE(ErrorOf("Exact(crate)").find("(destroyed object)"), std::string::npos);
  Set("gone", crate);  // a dead handle pushes as nil
  EXPECT_TRUE(Eval<bool>("gone == nil"));
}

// native -> script -> native: a script function called through a delegate
// calls a native function it was handed.
TEST_F(BindCoreTest, DelegatesRoundTrip) {
  Run("function Apply(f, x) return f(x) * 2 end\nfunction Same(f) return f end");
  lua_State* L = mEnv.Push();
  lua_getfield(L, -1, "Apply");
  // The environment table is now at -2, since Apply was pushed above it. Pop takes the top, so
  // Same comes off first and Apply second.
  lua_getfield(L, -2, "Same");
  LuaRef same = LuaRef::Pop(mState.Core());
  LuaRef apply = LuaRef::Pop(mState.Core());
  lua_pop(L, 1);

  using Step = std::function<int32_t(int32_t)>;
  auto applyFn = Delegate<int32_t(Step, int32_t)>::FromLua(apply, "'Apply'");
  // The script function calls the native lambda: (5 + 1) * 2 = 12.
  EXPECT_EQ(applyFn([](int32_t x) { return x + 1; }, 5), 12);

  // A script function handed to native code and back is the same function.
  auto sameFn = Delegate<Step(Step)>::FromLua(same);
  Step scripted = Eval<Step>("function(x) return x * 3 end");
  EXPECT_EQ(scripted(4), 12);
  // The function goes out to the script, comes back, and is then called with 2, giving 2 * 3 = 6.
  EXPECT_EQ(sameFn(scripted)(2), 6);
  Set("g", scripted);
  EXPECT_TRUE(Eval<bool>("g == g and type(g) == 'function'"));
  EXPECT_FALSE(sameFn(Step())) << "an empty function travels as nil";

  // A result that does not fit, and an error of the script: logged with
  // the script's stack, and the caller gets the failure value; a caller
  // with its own rule for failures asks for the error instead.
  {
    const Platform::Engine::LogCapture log;
    auto text = Eval<std::function<int32_t()>>("function() return 'x' end");
    // The string does not fit an int32, so the caller gets 0 and the failure is only logged.
    EXPECT_EQ(text(), 0);
    auto failing = Eval<std::function<void()>>("function() error('inside') end");
    failing();
    const auto entries = log.Entries();
    // One entry for each of the two failed calls, in the order they were made.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, Platform::Engine::LogType::Error);
    EXPECT_EQ(entries[0].text,
              "a script function failed: bad result of a script function (integer expected, got string)");
    EXPECT_EQ(entries[1].type, Platform::Engine::LogType::Error);
    EXPECT_NE(entries[1].text.find("inside"), std::string::npos) << entries[1].text;
    EXPECT_NE(entries[1].stackTrace.find("stack traceback"), std::string::npos) << entries[1].stackTrace;
  }
  {
    const Platform::Engine::LogCapture log;
    // With Propagate the same misfit is thrown as LuaError and nothing is logged. The label given
    // here takes the place of "a script function" in the message.
    auto text = Delegate<int32_t()>::FromLua(Eval<LuaRef>("function() return 'x' end"), "'Probe.Count'",
                                             ScriptErrors::Propagate);
    try {
      text();
      FAIL() << "no error";
    } catch (const LuaError& e) {
      EXPECT_EQ(e.Message(), "bad result of 'Probe.Count' (integer expected, got string)");
    }
    EXPECT_TRUE(log.Entries().empty());
  }

  // Nested: a script calls native code that calls a script function back;
  // the inner error reaches the outer script's pcall.
  Set("Call", std::function<int32_t(std::function<int32_t()>)>([](const std::function<int32_t()>& f) {
        return f() + 1;
      }));
  // Level 0 keeps Lua from adding a position, so the text is exactly "deep". When called from
  // within a script, the inner function raises instead of logging and answering 0; otherwise okc
  // would be true. The second call gives 4 + 1 = 5.
  Run("okc, ec = pcall(Call, function() error('deep', 0) end); v = Call(function() return 4 end)");
  EXPECT_EQ(Eval<std::string>("tostring(okc) .. ec .. v"), "falsedeep5");
  EXPECT_EQ(lua_gettop(L), LuaState::kBaseStackHeight) << "calls leave the stack as they found it";
}

// A coroutine hands functions and values to native code as the main
// thread does: kept from the coroutine's stack, they outlive it, and a
// kept function handed back inside the coroutine is that function again.
TEST_F(BindCoreTest, CoroutinesHandFunctionsAndValuesToNativeCode) {
  using Step = std::function<int32_t(int32_t)>;
  // Held by shared pointers that the lambdas copy, because the functions stay in mState after this
  // test's locals are gone.
  auto keptFn = std::make_shared<Step>();
  auto keptRef = std::make_shared<LuaRef>();
  Set("KeepFn", std::function<void(Step)>([keptFn](Step f) { *keptFn = std::move(f); }));
  Set("KeptFn", std::function<Step()>([keptFn] { return *keptFn; }));
  Set("KeepRef", std::function<void(LuaRef)>([keptRef](LuaRef v) { *keptRef = std::move(v); }));
  lua_State* L = mState.Raw();
  const int base = lua_gettop(L);
  lua_State* co = lua_newthread(L);  // anchored on L's stack while it runs
  const std::string code =
      "local f = function(x) return x + 1 end\n"
      "KeepFn(f); KeepRef({ 7 })\n"
      "return KeptFn() == f, KeptFn()(2)";
  ASSERT_EQ(luaL_loadbufferx(co, code.data(), code.size(), "=co", "t"), LUA_OK);
  mEnv.Push();
  // The environment was pushed on the main stack, but lua_setupvalue needs it on the coroutine's,
  // above the loaded chunk.
  lua_xmove(L, co, 1);
  lua_setupvalue(co, -2, 1);
  int results = 0;
  // LUA_OK means the coroutine ran to its end; a yield would give another status.
  ASSERT_EQ(lua_resume(co, L, 0, &results), LUA_OK) << lua_tostring(co, -1);
  ASSERT_EQ(results, 2);
  EXPECT_TRUE(lua_toboolean(co, -2)) << "a kept function comes back as itself";
  // The second result is KeptFn()(2), so 2 + 1 = 3.
  EXPECT_EQ(lua_tointeger(co, -1), 3);
  lua_settop(L, base);  // the coroutine goes
  // With its anchor dropped, a full collection can free the coroutine. What was kept must
  // therefore not depend on the coroutine's stack.
  lua_gc(L, LUA_GCCOLLECT);
  ASSERT_TRUE(*keptFn);
  EXPECT_EQ((*keptFn)(4), 5);
  ASSERT_TRUE(keptRef->IsValid());
  keptRef->Push();
  // Reads the first element of the kept table { 7 }, to show that its contents survived too.
  EXPECT_EQ(lua_rawgeti(L, -1, 1), LUA_TNUMBER);
  EXPECT_EQ(lua_tointeger(L, -1), 7);
  lua_settop(L, base);
}

TEST_F(BindCoreTest, EventsTakeScriptHandlers) {
  auto probe = std::make_shared<BindCoreProbe>();
  Set("p", probe);
  // Handlers can be added with a colon or with a dot. The second one negates the level, so "seen"
  // tells which handler ran and in what order.
  Run(R"(
    seen = {}
    function OnChanged(level) seen[#seen + 1] = level end
    p.Changed:Add(OnChanged)
    p.Changed.Add(function(level) seen[#seen + 1] = -level end)
  )");
  probe->SetLevel(3);
  EXPECT_EQ(probe->changed.Count(), 2u);
  // The handler is found again by its script function. The second Remove finds nothing and answers
  // false without raising an error.
  Run("removed = p.Changed:Remove(OnChanged); again = p.Changed:Remove(OnChanged)");
  EXPECT_TRUE(Eval<bool>("removed and not again"));
  probe->SetLevel(5);
  // Level 3 reached both handlers and gave 3 and -3; level 5 reached only the unnamed one, which
  // gave -5.
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ',')"), "3,-3,-5");
  EXPECT_NE(ErrorOf("p.Changed:Add(5)").find("'handler' to 'Probe.Changed' (function expected, got number)"),
            std::string::npos);
}

// References, delegates and handlers into a closed state fail cleanly.
TEST_F(BindCoreTest, StaleReferencesRaiseAfterClose) {
  auto probe = std::make_shared<BindCoreProbe>();
  Set("p", probe);
  Run("p.Changed:Add(function() end)");
  auto fn = Eval<std::function<int32_t(int32_t)>>("function(x) return x end");
  // Moved out of the fixture, so that a live reference is held here across the close.
  LuaRef env = std::move(mEnv);
  mState.Close();
  EXPECT_FALSE(env.IsValid());
  // Using a reference after the close raises LuaError; it does not touch the closed state.
  EXPECT_THROW(env.Push(), LuaError);
  {
    const Platform::Engine::LogCapture log;
    EXPECT_EQ(fn(1), 0) << "a closed script answers the failure value";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Error: a script function failed: the script state of this reference is closed");
  }
  {
    const Platform::Engine::LogCapture log;
    // The handler the script added is still attached to the native event. Its failure is logged,
    // and SetLevel returns normally to its caller.
    probe->SetLevel(1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("the script state of this reference is closed"), std::string::npos);
  }
  // A delegate cannot even be made from a stale reference, whereas one made earlier fails only
  // when called.
  EXPECT_THROW(Delegate<void()>::FromLua(env), LuaError);
}

TEST_F(BindCoreTest, ProxiesReadAndWriteThrough) {
  auto numbers = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{4, 5});
  auto names = std::make_shared<CommonLang::List<Str>>();
  auto scores = std::make_shared<std::map<std::string, double>>(std::map<std::string, double>{{"b", 2}, {"a", 1}});
  Set("numbers", numbers);
  Set("names", names);
  Set("scores", scores);
  // numbers goes from 4, 5 to 40, 5, then 6 is appended by writing one past the end and 7 by Add,
  // and removing 5 leaves 40, 6, 7. The values sum to 53, and the indexes 1 + 2 + 3 to 6. Writing
  // nil at names[2] appends a null element, while writing nil to a map key erases that key.
  Run(R"(
    assert(#numbers == 2 and numbers.Count == 2 and numbers[1] == 4 and numbers[3] == nil)
    numbers[1] = 40
    numbers[#numbers + 1] = 6
    numbers:Add(7)
    assert(numbers:Contains(5) and numbers:Remove(5) and not numbers:Remove(5))
    local sum, count = 0, 0
    for _, v in ipairs(numbers) do sum = sum + v end
    for i, v in pairs(numbers) do count = count + i end
    assert(sum == 53 and count == 6)
    local r = Probe.Range(3)
    assert(#r == 3 and r[3] == 3 and Probe.Sum(r) == 6 and Probe.Sum({4, 5}) == 9)
    names:Add('x'); names[2] = nil; names:Add('z')
    scores.c = 3; scores.b = nil
    local keys = {}
    for k, v in pairs(scores) do keys[#keys + 1] = k .. '=' .. v end
    order = table.concat(keys, ',')
  )");
  // The native containers show the script's changes, so the script worked on them and not on
  // copies.
  EXPECT_EQ(*numbers, (std::vector<int32_t>{40, 6, 7}));
  ASSERT_EQ(names->Count(), 3);
  EXPECT_EQ((*names)[0], "x");
  EXPECT_TRUE((*names)[1].IsNull());
  EXPECT_EQ((*names)[2], "z");
  EXPECT_EQ(*scores, (std::map<std::string, double>{{"a", 1}, {"c", 3}}));
  // The keys come in the order of the std::map, and the doubles are printed as floats.
  EXPECT_EQ(Eval<std::string>("order"), "a=1.0,c=3.0");

  struct Case {
    const char* script;
    const char* error;
  };
  // numbers holds three elements by now, so 1 to 4 may be written, 4 being the append; 5 would
  // leave a hole. Sum takes a script table or a native list, but not a map.
  const Case cases[] = {
      {"numbers[5] = 1", "list index out of range (1 to 4)"},
      {"numbers[1] = 1.5", "bad argument #1 to 'a list element' (number has no integer representation)"},
      {"numbers:Add('x')", "(integer expected, got string)"},
      {"numbers.Add(5)", "list method 'Add' needs its list"},
      {"local _ = numbers.Sum", "'native list' has no member 'Sum'"},
      {"Probe.Sum({1, 'x'})", "bad value for element 2 of argument #1 to 'Probe.Sum' (integer expected, got string)"},
      {"Probe.Sum(scores)", "(table or native list expected, got native map)"},
      {"scores.a = 'x'", "bad value for map entry 'a' (number expected, got string)"},
      {"scores[1] = 1", "string key expected, got number"},
  };
  for (const Case& c : cases) ExpectOutcome(c.script, c.error);

  // The script keeps the container alive, and hands back the same one.
  std::weak_ptr<std::vector<int32_t>> weak = numbers;
  auto same = Eval<std::shared_ptr<std::vector<int32_t>>>("numbers");
  EXPECT_EQ(same, numbers);
  same.reset();
  // The last native owner lets go here, so from now on only the script's value keeps the vector
  // alive.
  numbers.reset();
  EXPECT_FALSE(weak.expired());
  EXPECT_EQ(Eval<int32_t>("numbers[1]"), 40);
  // A list of another element type is refused and not converted element by element.
  EXPECT_NE(EvalError<std::shared_ptr<std::vector<int32_t>>>("names").find("native list expected"),
            std::string::npos);
}

// Any value crosses as a reference to it: nil as an empty reference,
// everything else as the value itself, kept alive by native code.
TEST_F(BindCoreTest, ReferencesCarryAnyValue) {
  auto slot = std::make_shared<LuaRef>();
  Set("Keep", std::function<void(LuaRef)>([slot](LuaRef v) { *slot = std::move(v); }));
  // The return type is spelled out because a lambda would otherwise return a copy, and the
  // std::function would hand on a reference to a temporary.
  Set("Kept", std::function<const LuaRef&()>([slot]() -> const LuaRef& { return *slot; }));
  struct Case {
    const char* value;
    bool valid;  // what native code sees
  };
  // Only nil gives an empty reference; false is a value like any other.
  const Case cases[] = {
      {"nil", false},   {"false", true},         {"3", true},           {"3.0", true},
      {"'text'", true}, {"{ a = { 5 } }", true}, {"function() end", true}, {"Probe.New(4)", true},
  };
  lua_State* L = mState.Raw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Run(std::string("v = ") + c.value + "; Keep(v)");
    EXPECT_EQ(slot->IsValid(), c.valid);
    Run("saved = v; v = nil");
    lua_gc(L, LUA_GCCOLLECT);
    // rawequal treats 3 and 3.0 as equal, so math.type is compared as well, to see that the kind
    // was kept.
    EXPECT_TRUE(Eval<bool>("rawequal(Kept(), saved) and math.type(Kept()) == math.type(saved)"));
    // Counts results: an empty reference comes back as one nil, not as no value at all.
    EXPECT_EQ(Eval<int32_t>("select('#', Kept())"), 1);
    Run("saved = nil");
  }
  // No script variable holds this table, so after the collection only the native reference can
  // have kept it and its inner table.
  Run("Keep({ a = { 5 } })");
  lua_gc(L, LUA_GCCOLLECT);
  EXPECT_EQ(Eval<int32_t>("Kept().a[1]"), 5) << "the native side keeps the table alive";

  // A reference takes any kind, so an overload naming the kind wins.
  Set("p", std::make_shared<BindCoreProbe>());
  // 3.5 fits no int32 and is not turned into a string, so it falls to the overload that takes
  // anything; so do tables, nil and objects.
  const std::pair<const char*, const char*> picks[] = {
      {"p:Which(3)", "int"},  {"p:Which(3.5)", "any"}, {"p:Which('3')", "string"},
      {"p:Which({})", "any"}, {"p:Which(nil)", "any"}, {"p:Which(p)", "any"},
  };
  for (const auto& [call, which] : picks) EXPECT_EQ(Eval<std::string>(call), which) << call;

  // A script function taking and giving references.
  auto same = Delegate<LuaRef(const LuaRef&)>::FromLua(Eval<LuaRef>("function(x) return x end"));
  EXPECT_FALSE(same(LuaRef()).IsLive()) << "an empty reference goes as nil and nil comes back empty";
  EXPECT_TRUE(same(*slot).IsValid());
  EXPECT_EQ(lua_gettop(L), LuaState::kBaseStackHeight);
}

// A reference into another state, or into a closed one, fails as
// LuaError wherever it is pushed, and leaves both stacks as they were.
TEST_F(BindCoreTest, ForeignAndStaleReferencesRaise) {
  LuaState other;
  InstallMarshal(other);
  lua_newtable(other.Raw());
  // The function stored in mState below shares this reference, so it is released only after
  // "other" has closed.
  auto foreign = std::make_shared<LuaRef>(LuaRef::Pop(other.Core()));
  auto stale = std::make_shared<LuaRef>();
  {
    // This state closes at the end of the block, while the reference taken from it lives on.
    LuaState closed;
    lua_newtable(closed.Raw());
    *stale = LuaRef::Pop(closed.Core());
  }
  // The reference is pushed only when the script calls the function, so the failure occurs inside
  // the script and pcall can catch it.
  Set("Foreign", std::function<const LuaRef&()>([foreign]() -> const LuaRef& { return *foreign; }));
  Set("Stale", std::function<const LuaRef&()>([stale]() -> const LuaRef& { return *stale; }));
  struct Case {
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {"Foreign", "a script reference of another state"},
      {"Stale", "the script state of this reference is closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Run(std::string("ok, e = pcall(") + c.call + ")");  // a script may catch it
    EXPECT_FALSE(Eval<bool>("ok"));
    EXPECT_NE(Eval<std::string>("e").find(c.error), std::string::npos) << Eval<std::string>("e");
  }
  // Propagate is needed for the throws below; by default the failure would be logged and not reach
  // the caller.
  auto take = Delegate<void(const LuaRef&)>::FromLua(Eval<LuaRef>("function(x) end"), "'take'",
                                                     ScriptErrors::Propagate);
  // Here it is the argument that fails, pushed from native code before the script function runs.
  EXPECT_THROW(take(*foreign), LuaError);
  EXPECT_THROW(take(*stale), LuaError);
  // Both states are checked, because pushing a foreign reference involves the stack of each.
  EXPECT_EQ(lua_gettop(mState.Raw()), LuaState::kBaseStackHeight);
  EXPECT_EQ(lua_gettop(other.Raw()), LuaState::kBaseStackHeight);
}

// A described object whose type has no class binder is one kind of value
// whichever way it reaches a script: a bound function's result shows its
// described members, goes back into native code, and a new one the
// function made is the script's to keep.
TEST_F(BindCoreTest, DescribedObjectsWithoutABinderTravelAsDescribedHandles) {
  using Testing::ScriptProbe;
  // Kept on the native side for the whole test, unlike the objects Fresh makes, whose only owner
  // after the return is the script.
  auto held = CommonLang::New<ScriptProbe>();
  held->Label = "held";
  Set("Held", std::function<std::shared_ptr<ScriptProbe>()>([held] { return held; }));
  Set("Fresh", std::function<std::shared_ptr<ScriptProbe>(std::string)>([](std::string label) {
        auto p = CommonLang::New<ScriptProbe>();
        p->Label = label;
        return p;
      }));
  // nil arrives as a null pointer, which answers "none".
  Set("LabelOf", std::function<std::string(std::shared_ptr<ScriptProbe>)>(
                     [](const std::shared_ptr<ScriptProbe>& p) { return p ? p->Label.str() : "none"; }));
  EXPECT_EQ(Eval<std::string>("Held().Label"), "held");
  Run("fresh = Fresh('new')");
  EXPECT_EQ(Eval<std::string>("fresh.Label"), "new") << "the script owns what nobody else holds";
  Run("fresh.Count = 5");
  EXPECT_EQ(Eval<std::string>("LabelOf(fresh) .. LabelOf(Held()) .. LabelOf(nil)"), "newheldnone");
  // Separate calls give values that compare equal, because they stand for the same native object.
  EXPECT_TRUE(Eval<bool>("Held() == Held()"));
  ExpectOutcome("LabelOf(5)", "native object expected");
  // Written on the native side after the script has used the object; the next read from the script
  // sees it.
  held->Count = 3;
  EXPECT_EQ(Eval<int32_t>("Held().Count"), 3) << "a held object is the native one, not a copy";
}

}  // namespace
}  // namespace Platform::Lua
