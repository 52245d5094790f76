// The script type registry: where class tables stand, types added twice,
// members left out by the excluded-member filter (one overload or all),
// class-wide properties, and hook types made from script functions.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::AppLuaState;
using Platform::Lua::ClassBinder;
using Platform::Lua::LuaError;
using Platform::Lua::LuaTypeRegistry;
using Platform::Lua::LuaTypeTarget;

// Both overloads add to count and return the new total, so on a fresh probe Add(5) gives 5 and
// Add(2, 3) gives 6. The results tell which overload ran.
struct TypeRegProbe {
  int32_t count = 0;
  int32_t Add(int32_t a) { return count += a; }
  int32_t Add(int32_t a, int32_t b) { return count += a * b; }
};

// Shared by every test in the process, so a test that depends on its value sets it first.
int32_t gTypeRegLive = 3;

// Builds a new binder on each call, so every registration gets its own. Each Signature gives the
// parameter type names of the Add just before it, and these are what the excluded-member filter
// compares. Fixed has a getter and no setter, which makes it read-only to scripts.
ClassBinder<TypeRegProbe> TypeRegProbeBinder(std::string name = "Probe") {
  ClassBinder<TypeRegProbe> b(std::move(name));
  b.Constructor<>()
      .Method("Add", [](TypeRegProbe& p, int32_t a) { return p.Add(a); }, {"a"})
      .Signature({"System.Int32"})
      .Method("Add", [](TypeRegProbe& p, int32_t a, int32_t b) { return p.Add(a, b); }, {"a", "b"})
      .Signature({"System.Int32", "System.Int32"})
      .Static("Twice", [](int32_t v) { return v * 2; }, {"v"})
      .Field("count", &TypeRegProbe::count)
      .StaticProperty(
          "Live", [] { return gTypeRegLive; }, [](int32_t v) { gTypeRegLive = v; })
      .StaticProperty("Fixed", [] { return 9; });
  return b;
}

// The script lookup finds nothing, so these tests run only the chunks they pass to DoString.
AppLuaState TypeRegState() {
  return AppLuaState([](const std::string&) { return std::nullopt; });
}

// The result is turned into text, which is why numbers and booleans are compared as strings such
// as "8" and "true".
std::string TypeRegEval(AppLuaState& state, const std::string& expression) {
  return state.ToText(state.DoString("return " + expression, "probe").at(0));
}

// The text of the error `chunk` raises, or "no error".
std::string TypeRegError(AppLuaState& state, const std::string& chunk) {
  // The text may start with the chunk position, as in [string "probe"]:1:, so callers search in it
  // instead of comparing it whole.
  try {
    state.DoString(chunk, "probe");
  } catch (const LuaError& e) {
    return e.what();
  }
  return "no error";
}

TEST(LuaTypeRegistryTest, ScriptNamespaceIsTheFullNameUpToItsLastPart) {
  // Both '.' and '::' separate parts, and only the last part is cut off: ServerMain::Http leaves
  // ServerMain. A name of one part leaves an empty namespace.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Game.App.Lua.LuaScript", "Game.App.Lua"},
      {"CommonLang.CMath", "CommonLang"},
      {"Loom", ""},
      {"ServerMain::Http", "ServerMain"},
      {"CommonAI.Zone.SkillTemplate::CastTarget", "CommonAI.Zone.SkillTemplate"},
  };
  for (const auto& [full, ns] : cases) EXPECT_EQ(LuaTypeRegistry::ScriptNamespace(full), ns) << full;
}

TEST(LuaTypeRegistryTest, ClassTablesStandInNamespaceTablesAndAliases) {
  LuaTypeRegistry registry;
  // The binder calls itself just "Probe"; the full name given to the registry decides where its
  // table stands. That lets the next line register a second Probe at the top level.
  registry.AddBinder("Deep.Space.Probe", [] { return TypeRegProbeBinder(); });
  registry.AddBinder("Probe", [] { return TypeRegProbeBinder(); });
  // The '::' becomes a '.' in the script path, so Inner ends up inside the class table of
  // Deep.Space.Probe.
  registry.AddBinder("Deep.Space.Probe::Inner", [] { return TypeRegProbeBinder("Inner"); });
  // This entry's name is not a script path. With an empty second argument, the class stands under
  // the binder's own name, EngineProbe, at the top level.
  registry.Add("engine: probe", "", [](LuaTypeTarget& target) {
    target.Bind(TypeRegProbeBinder("EngineProbe"));
    target.Alias("Deep.Alias.Probe");
  });
  AppLuaState state = TypeRegState();
  const std::vector<Platform::Lua::LuaTypePlacement> placed = registry.RegisterAll(state.State());

  // Four entries give four placements; the alias adds none of its own. The check is fatal because
  // the loop below indexes into the result.
  ASSERT_EQ(placed.size(), 4u);
  const std::vector<std::string> paths = {"Deep.Space.Probe", "Probe", "Deep.Space.Probe.Inner", "EngineProbe"};
  // Placements and registry names share the order of adding, so one index serves for both.
  // Twice(4) giving 8 shows that a working class table stands at the path.
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(placed[i].fullName, registry.Names()[i]);
    EXPECT_EQ(placed[i].scriptPath, paths[i]);
    EXPECT_EQ(TypeRegEval(state, paths[i] + ".Twice(4)"), "8") << paths[i];
  }
  EXPECT_EQ(TypeRegEval(state, "Deep.Space.Probe.New():Add(5)"), "5");
  // Lua compares tables by identity, so the alias is the very same table and not a copy.
  EXPECT_EQ(TypeRegEval(state, "Deep.Alias.Probe == EngineProbe"), "true");
  // The same binder function made both, yet they are two separate class tables.
  EXPECT_EQ(TypeRegEval(state, "Deep.Space.Probe ~= Probe"), "true");
}

// Adds a field of its own, so one expression can reach both an inherited member and a derived one.
struct TypeRegDerived : TypeRegProbe {
  int32_t extra = 7;
};

TEST(LuaTypeRegistryTest, ExtensionsAddMethodsToATypeAndTheSubtypesNamed) {
  LuaTypeRegistry registry;
  registry.AddBinder("Probe", [] { return TypeRegProbeBinder(); });
  registry.AddBinder("Derived", [] {
    ClassBinder<TypeRegDerived> b("Derived");
    // Base takes a binder of the parent type, here a fresh one made only for this purpose.
    b.Base(TypeRegProbeBinder()).Constructor<>().Field("extra", &TypeRegDerived::extra);
    return b;
  });
  // Added after the types, applied when they register; an existing name
  // gains an overload.
  registry.AddExtension<TypeRegProbe, TypeRegDerived>([](auto& binder) {
    binder.Extension("Doubled", [](const TypeRegProbe& p) { return p.count * 2; })
        .Extension("Add", [](TypeRegProbe& p, int32_t a, int32_t b, int32_t c) {
          return p.count += a + b + c;
        });
  });
  AppLuaState state = TypeRegState();
  registry.RegisterAll(state.State());
  // Add(4) brings count to 4, and Doubled returns 8 without changing it.
  EXPECT_EQ(TypeRegEval(state, "(function() local p = Probe.New(); p:Add(4); return p:Doubled() end)()"), "8");
  // Three arguments reach the added overload: 1 + 2 + 3 is 6.
  EXPECT_EQ(TypeRegEval(state, "Probe.New():Add(1, 2, 3)"), "6");
  // Two arguments still reach the original overload, 2 * 3, so the extension joined the existing
  // Add and did not replace it.
  EXPECT_EQ(TypeRegEval(state, "Probe.New():Add(2, 3)"), "6");
  // The sum 1 + 2 + 2 makes count 5, Doubled gives 10, and extra adds 7, which makes 17.
  EXPECT_EQ(TypeRegEval(state, "(function() local d = Derived.New(); d:Add(1, 2, 2); return d:Doubled() + d.extra end)()"),
            "17");
}

TEST(LuaTypeRegistryTest, ATypeAddedTwiceKeepsItsFirstRegistrarAndRegistersOnce) {
  LuaTypeRegistry registry;
  // The registrars note their runs here, which shows both which of them ran and in what order.
  std::vector<std::string> calls;
  EXPECT_TRUE(registry.Add("A.One", [&](LuaTypeTarget&) { calls.push_back("one"); }));
  EXPECT_TRUE(registry.Add("Two", [&](LuaTypeTarget&) { calls.push_back("two"); }));
  // A repeated name is reported by the return value, not by an exception, and this registrar must
  // never run.
  EXPECT_FALSE(registry.Add("A.One", [&](LuaTypeTarget&) { calls.push_back("again"); }));
  EXPECT_TRUE(registry.Has("A.One"));
  // Lookup goes by the full name; the last part alone does not match.
  EXPECT_FALSE(registry.Has("One"));
  EXPECT_EQ(registry.Names(), (std::vector<std::string>{"A.One", "Two"}));
  AppLuaState state = TypeRegState();
  registry.RegisterAll(state.State());
  // Nothing ran at the time of adding; RegisterAll calls each kept registrar once, in the order
  // they were added.
  EXPECT_EQ(calls, (std::vector<std::string>{"one", "two"}));
  // An empty name and an empty registrar are caller errors and throw at once, unlike a duplicate.
  EXPECT_THROW(registry.Add("", [](LuaTypeTarget&) {}), CommonLang::ArgumentException);
  EXPECT_THROW(registry.Add("Three", LuaTypeRegistry::Registrar{}), CommonLang::ArgumentException);
}

TEST(LuaTypeRegistryTest, APathThroughANonTableFailsCleanly) {
  LuaTypeRegistry registry;
  // The order matters: this type is placed before the next one fails, so the checks after the
  // throw can find it still in use.
  registry.AddBinder("string.Probe", [] { return TypeRegProbeBinder(); });  // a library table: fine
  registry.AddBinder("print.Probe", [] { return TypeRegProbeBinder(); });   // a function: refused
  AppLuaState state = TypeRegState();
  try {
    registry.RegisterAll(state.State());
    ADD_FAILURE() << "a path through a function was taken";
  } catch (const LuaError& e) {
    // The text is compared whole, as this error comes from the registering code and not from a
    // running chunk, so no position precedes it.
    EXPECT_EQ(std::string(e.what()), "script path 'print' holds a function, not a table");
  }
  EXPECT_EQ(TypeRegEval(state, "string.Probe.Twice(2)"), "4");
  // The refused path must leave the function it ran into as it was.
  EXPECT_EQ(TypeRegEval(state, "type(print)"), "function");
}

// Each case: what the filter excludes of type "Probe", and what a script
// then reaches.
TEST(LuaTypeRegistryTest, ExcludedMembersLeaveOutOneOverloadOrEveryOne) {
  // The filter receives the member name and its parameter type names. In reach, each chunk is
  // paired with text its error must contain, or with "no error" when it must run.
  struct Case {
    const char* name;
    std::function<bool(std::string_view, std::span<const std::string_view>)> excluded;
    std::vector<std::pair<std::string, std::string>> reach;  // chunk -> error text or "no error"
  };
  const std::string noAdd1 = "[string \"probe\"]:1: no overload of 'Probe.Add' takes 1 argument";
  const std::vector<Case> cases = {
      {"nothing",
       [](std::string_view, std::span<const std::string_view>) { return false; },
       {{"return Probe.New():Add(1)", "no error"}, {"return Probe.New():Add(1, 2)", "no error"}}},
      {"the one-argument overload",
       [](std::string_view m, std::span<const std::string_view> p) {
         // The parameter names are those given through Signature in the binder, so the spelling
         // must match: one "System.Int32" picks out Add(a) and leaves Add(a, b).
         return m == "Add" && p.size() == 1 && p[0] == "System.Int32";
       },
       {{"return Probe.New():Add(1, 2)", "no error"}, {"return Probe.Twice(1)", "no error"}}},
      {"every overload",
       [](std::string_view m, std::span<const std::string_view>) { return m == "Add"; },
       {{"return Probe.New():Add(1, 2)", "'Probe' has no member 'Add'"}}},
      {"a field, a static and a class-wide property",
       [](std::string_view m, std::span<const std::string_view>) {
         return m == "count" || m == "Twice" || m == "Live";
       },
       {{"return Probe.New().count", "'Probe' has no member 'count'"},
        {"return Probe.Twice(1)", "'Probe' has no static member 'Twice'"},
        {"return Probe.Live", "'Probe' has no static member 'Live'"},
        {"return Probe.New():Add(1)", "no error"}}},
  };
  for (const Case& c : cases) {
    // Each case starts with a new registry and state, so members left out in one case can't affect
    // the next.
    LuaTypeRegistry registry;
    std::vector<std::string> askedTypes;
    // The filter is set before RegisterAll, which consults it. It captures askedTypes and the case
    // by reference, and both live until the end of the loop body.
    registry.SetExcludedMembers([&](std::string_view type, std::string_view member,
                                    std::span<const std::string_view> params) {
      askedTypes.emplace_back(type);
      return c.excluded(member, params);
    });
    registry.AddBinder("Probe", [] { return TypeRegProbeBinder(); });
    AppLuaState state = TypeRegState();
    registry.RegisterAll(state.State());
    EXPECT_FALSE(askedTypes.empty());
    // The filter must be asked with the name the type was registered under.
    for (const std::string& type : askedTypes) EXPECT_EQ(type, "Probe") << c.name;
    for (const auto& [chunk, expected] : c.reach) {
      const std::string error = TypeRegError(state, chunk);
      // Searching covers both kinds of case: a chunk that runs gives exactly "no error", and a
      // failing one has its message after the position.
      EXPECT_NE(error.find(expected), std::string::npos) << c.name << ": " << chunk << " -> " << error;
    }
    // The table only lists what this case must keep, so the call that must now fail is checked
    // apart. Any error text will do.
    if (std::string(c.name) == "the one-argument overload") {
      const std::string error = TypeRegError(state, "return Probe.New():Add(1)");
      EXPECT_NE(error, "no error") << "the excluded overload is still reached";
    }
  }
}

TEST(LuaTypeRegistryTest, ClassWidePropertiesReadAndWriteThroughTheClassTable) {
  LuaTypeRegistry registry;
  registry.AddBinder("Probe", [] { return TypeRegProbeBinder(); });
  AppLuaState state = TypeRegState();
  registry.RegisterAll(state.State());
  // Another test or a repeated run may have left a different value in the global.
  gTypeRegLive = 3;
  EXPECT_EQ(TypeRegEval(state, "Probe.Live"), "3");
  // The assignment in the script goes through the setter, so the C++ variable itself changes.
  state.DoString("Probe.Live = 11", "probe");
  EXPECT_EQ(gTypeRegLive, 11);
  EXPECT_EQ(TypeRegEval(state, "Probe.Fixed"), "9");
  // A property without a setter can be read, but writing it raises an error instead of putting a
  // plain value into the class table.
  EXPECT_NE(TypeRegError(state, "Probe.Fixed = 1").find("'Probe' has no settable static field 'Fixed'"),
            std::string::npos);
}

TEST(LuaTypeRegistryTest, AHookTypeTurnsAScriptFunctionIntoItsCallback) {
  using Lookup = std::function<std::string(int32_t)>;
  using Step = std::function<bool()>;
  LuaTypeRegistry registry;
  EXPECT_TRUE(registry.AddHook<Lookup>("Owner::DelegateLookup"));
  EXPECT_TRUE(registry.AddHook<Step>("Owner::HandlerStep"));
  // The name alone decides, so a second hook type under it is refused even with a different
  // signature. The first stays in force, as MakeHook<Lookup> shows below.
  EXPECT_FALSE(registry.AddHook<Step>("Owner::DelegateLookup"));
  EXPECT_EQ(registry.HookNames(), (std::vector<std::string>{"Owner::DelegateLookup", "Owner::HandlerStep"}));

  AppLuaState state = TypeRegState();
  registry.RegisterAll(state.State());
  auto fn = state.DoString("return function(id) return 'text' .. id end", "probe");
  // The script function becomes an ordinary std::function, whose argument and result are converted
  // on each call.
  const Lookup lookup = registry.MakeHook<Lookup>("Owner::DelegateLookup", fn.at(0));
  // The id arrives in Lua as an integer; as a float it would be joined to the text as 42.0.
  EXPECT_EQ(lookup(42), "text42");
  // Asking for a signature other than the registered one fails, as does an unknown name on the
  // next line. Both are mistakes of the native caller, so they throw ArgumentException.
  EXPECT_THROW(registry.MakeHook<Step>("Owner::DelegateLookup", fn.at(0)), CommonLang::ArgumentException);
  EXPECT_THROW(registry.MakeHook<Step>("Owner::Missing", fn.at(0)), CommonLang::ArgumentException);
  auto notFn = state.DoString("return 3", "probe");
  // Here the name and signature are right but the script value is no function, so the error is a
  // LuaError.
  EXPECT_THROW(registry.MakeHook<Step>("Owner::HandlerStep", notFn.at(0)), LuaError);
}

}  // namespace
