/*
 * Runs short Lua scripts against native objects and checks both what the script gets back and what
 * the object holds afterwards. The first group of tests puts a native object in as the script's
 * argument p and covers member access, conversion, error text, object lifetime, lists and plain
 * values. The later ones cover the state itself: cached compilation, routine-driven loading, the
 * installed factory, modules loaded through require, and calls that keep several results. Scripts
 * are held as text in memory. Errors reach the native side as LuaError, and the tests usually
 * match a part of its message. Many tables of cases share one object and one order, so a case may
 * rely on what an earlier one wrote.
 */
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/lang/routine.h"
#include "battle_rules/rules/lua_values.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/halvo_lua_factory.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"
#include "platform/tests/lua_test_kit.h"

namespace Platform::Lua {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using HalvoCommon::LuaObject;
using HalvoCommon::LuaArgs;
using HalvoCommon::LuaValue;
using Testing::FunctionOf;
using Testing::MakeState;
using Testing::ScriptProbe;
using Testing::ScriptProbeChild;

// Runs `body` as the body of Run(p) on `probe`; returns its result or the
// script error's message prefixed with "error: ".
LuaValue RunOn(const Ref<CommonLang::Object>& probe, const std::string& body) {
  auto s = FunctionOf("function Run(p)\n" + body + "\nend\n", "Run");
  try {
    return s.fn->Call({probe});
  } catch (const LuaError& e) {
    // Errors are folded into an ordinary text value so that a table of cases can list results and
    // failures in the same column. A script that itself returned text starting with "error: "
    // would look the same as a failure.
    return Str("error: " + e.Message());
  }
}

// A value that isn't text gives a fixed marker instead of throwing, so a search for an expected
// message fails with something readable in the output.
std::string TextOf(const LuaValue& v) {
  const auto* s = std::get_if<Str>(&v);
  return s != nullptr ? s->str() : std::string("<not text>");
}

TEST(LuaBindingTest, ScriptsReadWriteAndCallRegisteredMembers) {
  // The child type is needed for p:Twice, which plain ScriptProbe refuses in the next test. Count,
  // Label, Partner and Add are reached through the same object.
  auto probe = New<ScriptProbeChild>();
  probe->Label = "left";
  auto partner = New<ScriptProbe>();
  partner->Label = "right";
  probe->Partner = partner;

  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"p.Count = 5; return p.Count", int64_t{5}},
      {"p.Level = 9; return p.Level", int64_t{9}},
      {"return p.Serial", int64_t{77}},
      {"p.Rate = 0.25; return p.Rate", 0.25},
      {"return p.Label", Str("left")},
      {"p.Label = nil; return p.Label == nil", true},
      {"return p.Partner.Label", Str("right")},
      {"p.Count = 1; return p:Add(4)", int64_t{5}},
      {"p.Count = 1; return p:Add(2, 3)", int64_t{7}},
      {"return p:Twice(21)", int64_t{42}},
      {"return p:NameOf(p.Partner)", Str("right")},
      {"return p:NameOf(nil)", Str("none")},
      {"return p.Partner == p.Partner", true},
      {"return p.Partner == p", false},
  };
  // All cases run on the one probe, in table order. The Label case that expects "left" must come
  // before the one that sets Label to nil.
  for (const auto& c : cases) EXPECT_EQ(RunOn(probe, c.body), c.expected) << c.body;
  // The last case to touch Count set it to 1 and called Add(2, 3), so finding 7 here shows that
  // Add stored its result in the object. The two-argument form is not a plain sum, which would
  // give 1 + 2 + 3 = 6.
  EXPECT_EQ(probe->Count, 7);
  // The script wrote Level with plain field syntax, and the native getter sees the value.
  EXPECT_EQ(probe->GetLevel(), 9);
  // Assigning nil to a string member leaves a null Str, not an empty one.
  EXPECT_TRUE(probe->Label.IsNull());
}

TEST(LuaBindingTest, WrongUseOfMembersIsAScriptError) {
  auto probe = New<ScriptProbe>();
  // Numbers are refused for two separate reasons. 1.5 has no integer form at all, while 2^40 is a
  // float in Lua with a whole value, so it gets past that check and fails on range instead. Force
  // accepts neither 256 nor -1. Add() fails because no overload takes zero arguments, and p.Add(1)
  // because the dot form passes 1 where the object belongs.
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {"p.Count = 1.5", "bad argument #1 to 'Count' (number has no integer representation)"},
      {"p:Add(2.5)", "bad argument #1 to 'Add' (number has no integer representation)"},
      {"p.Count = '3'", "integer expected, got string"},
      {"p.Count = nil", "integer expected, got nil"},
      {"p.Force = 256", "bad argument #1 to 'Force' (integer out of range)"},
      {"p.Force = -1", "integer out of range"},
      {"p.Count = 2^40", "integer out of range"},
      {"p.Rate = 'x'", "number expected, got string"},
      {"p.Label = 4", "string expected, got number"},
      {"p.Partner = {}", "Platform.Lua.Testing.ScriptProbe expected, got table"},
      {"p.Serial = 1", "member 'Serial' of 'Platform.Lua.Testing.ScriptProbe' is read-only"},
      {"return p.Hidden", "'Platform.Lua.Testing.ScriptProbe' has no member 'Hidden'"},
      {"p.Hidden = 1", "has no member 'Hidden'"},
      {"return p:Twice(1)", "has no member 'Twice'"},
      {"return p:Add()",
       "no method 'Add' of 'Platform.Lua.Testing.ScriptProbe' takes 0 argument(s)"},
      {"return p.Add(1)", "call it as obj:Add(...)"},
      {"return p[1]", "only named members"},
  };
  for (const auto& c : cases) {
    const std::string text = TextOf(RunOn(probe, c.body));
    EXPECT_NE(text.find(c.message), std::string::npos) << c.body << " -> " << text;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // It proves the text came from a thrown error and not from a script's return value.
    EXPECT_EQ(text.rfind("error: ", 0), 0u) << c.body;
  }
  // Lua returns the metatable's __metatable field here in place of the table, so scripts see a
  // string and can't reach the real metatable.
  EXPECT_EQ(RunOn(probe, "return getmetatable(p)"), LuaValue(Str("native object")));
  // A float with a whole value is accepted and read back as an integer: 2.0 goes in and math.type
  // reports "integer".
  EXPECT_EQ(RunOn(probe, "p.Count = 2.0; return math.type(p.Count)"), LuaValue(Str("integer")));
  EXPECT_EQ(probe->Count, 2);
  // The refused writes left nothing behind. Had -1 been cut down to a byte, Force would now be
  // 255.
  EXPECT_EQ(probe->Force, 0);
}

TEST(LuaBindingTest, NativeFailureBecomesAScriptError) {
  // In the first script p.Fail is fetched as a function value, so pcall has to be given p
  // explicitly as the first argument.
  auto probe = New<ScriptProbe>();
  // Caught inside the script: the script goes on.
  EXPECT_EQ(RunOn(probe,
                  "local ok, err = pcall(p.Fail, p, 'no mana'); return tostring(ok) .. '|' .. err"),
            LuaValue(Str("false|InvalidOperationException: no mana")));
  // Not caught: the caller gets it with the script stack.
  auto s = FunctionOf(
      "function Run(p)\n  p:Fail('blocked')\nend\nfunction Ok(p) return p.Count end\n", "Run");
  try {
    s.fn->Call({probe});
    FAIL() << "no error";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.Message(), "InvalidOperationException: blocked");
    // The call to Fail is on the second line of the source, hence the 2 in the expected position.
    // The message itself carries no position; that is found in the traceback.
    EXPECT_NE(e.Traceback().find("Test/1.lua:2:"), std::string::npos) << e.Traceback();
  }
  // The state is still usable afterwards.
  probe->Count = 3;
  // Ok is defined in the same source as Run, so it is called in the very state that has just seen
  // the failure.
  EXPECT_EQ(s.state->Load("Test/1")->GetFunction("Ok")->Call({probe}), LuaValue(int64_t{3}));
}

TEST(LuaBindingTest, HandleOfADestroyedObjectActsDestroyed) {
  // Keep stores the handle in two globals, so the script still has it after the call returns and
  // later functions can use it without being passed anything.
  auto state = MakeState({{"Test/1.lua",
                           "function Keep(p) kept = p; other = p end\n"
                           "function Read() return kept.Count end\n"
                           "function Write() kept.Count = 1 end\n"
                           "function Call() return kept:Add(1) end\n"
                           "function Give() return kept end\n"
                           "function Same() return kept == other end\n"
                           "function Text() return tostring(kept) end\n"}});
  auto file = state->Load("Test/1");
  auto probe = New<ScriptProbe>();
  probe->Count = 4;
  file->GetFunction("Keep")->Call({probe});
  EXPECT_EQ(file->GetFunction("Read")->Call({}), LuaValue(int64_t{4}));
  // A handle passed back to native code turns into a reference to the same object, not a copy.
  EXPECT_EQ(file->GetFunction("Give")->Call({}), LuaValue(Ref<CommonLang::Object>(probe)));
  probe.reset();  // the script held no strong reference

  // The Call case reports a read because kept:Add(1) first looks up Add on the handle, and that
  // lookup already fails.
  const struct {
    const char* fn;
    const char* message;
  } cases[] = {
      {"Read", "attempt to read 'Count' of a destroyed object"},
      {"Write", "attempt to write 'Count' of a destroyed object"},
      {"Call", "attempt to read 'Add' of a destroyed object"},
  };
  for (const auto& c : cases) {
    try {
      file->GetFunction(c.fn)->Call({});
      // This records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.fn;
    } catch (const LuaError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
  }
  // A handle whose object is gone comes out as nil, so native code never receives a dangling
  // reference from it.
  EXPECT_EQ(file->GetFunction("Give")->Call({}), LuaValue());
  // Both globals hold the same handle value, and Lua treats a value as equal to itself without
  // needing the object.
  EXPECT_EQ(file->GetFunction("Same")->Call({}), LuaValue(true));
  EXPECT_EQ(file->GetFunction("Text")->Call({}), LuaValue(Str("destroyed object")));
}

TEST(LuaBindingTest, ACallWithOneObjectSeesThatObjectEveryTime) {
  // Same uses rawequal, which skips metamethods, so it tells whether two calls were given the
  // identical handle and not merely equal ones.
  auto state = MakeState({{"Test/1.lua",
                           "function Count(p) if p == nil then return -1 end return p.Count end\n"
                           "function Same(p) local same = rawequal(p, last); last = p; return same end\n"}});
  auto file = state->Load("Test/1");
  const auto count = file->GetFunction("Count");
  const auto same = file->GetFunction("Same");
  auto probe = New<ScriptProbe>();
  probe->Count = 1;
  EXPECT_EQ(count->CallWith(probe.get()), LuaValue(int64_t{1}));
  probe->Count = 2;
  EXPECT_EQ(count->CallWith(probe.get()), LuaValue(int64_t{2}));
  // The first call compares with the global last while it is still nil, so it is false. The second
  // gets the same handle again and is true.
  EXPECT_EQ(same->CallWith(probe.get()), LuaValue(false));
  EXPECT_EQ(same->CallWith(probe.get()), LuaValue(true));
  // A new object, perhaps where the last one was, is passed as itself.
  for (int32_t i = 0; i < 4; ++i) {
    // The old object is released before the new one is made, so the allocator is free to reuse its
    // address. A handle remembered by address alone would then show the wrong object; the distinct
    // counts 10 to 13 would reveal it.
    probe.reset();
    probe = New<ScriptProbe>();
    probe->Count = 10 + i;
    EXPECT_EQ(count->CallWith(probe.get()), LuaValue(int64_t{10 + i}));
  }
  // As LuaObject: none, and an object no Ref holds, are nil.
  EXPECT_EQ(count->CallWith(nullptr), LuaValue(int64_t{-1}));
  // This object lives on the stack with no Ref owning it, so the script is given nil and Count
  // returns its -1 answer.
  ScriptProbe unheld;
  EXPECT_EQ(count->CallWith(&unheld), LuaValue(int64_t{-1}));
  // The nil calls in between did not disturb the handle for the live object, which still has 10 +
  // 3 = 13 from the last pass of the loop.
  EXPECT_EQ(count->CallWith(probe.get()), LuaValue(int64_t{13}));
}

TEST(LuaBindingTest, ANewObjectHandedOutBelongsToTheScript) {
  auto state = MakeState({{"Test/1.lua",
                           "function Make(p) made = p:Spawn('kid'); return made.Label end\n"
                           "function Later() made.Count = 5; return made.Count .. made.Label end\n"
                           "function Same(p) local a = p.Partner; return a == p.Partner end\n"}});
  auto file = state->Load("Test/1");
  auto probe = New<ScriptProbe>();
  EXPECT_EQ(file->GetFunction("Make")->Call({probe}), LuaValue(Str("kid")));
  // With the spawning object gone, the child can be alive in Later only because the script's own
  // handle keeps it. This is the opposite of an object that native code already holds, whose
  // handle dies with it.
  probe.reset();
  EXPECT_EQ(file->GetFunction("Later")->Call({}), LuaValue(Str("5kid")));
  // An object held elsewhere stays a weak handle, equal to another one.
  auto held = New<ScriptProbe>();
  // Partner is owned by held, and the script reads it twice. The two reads must compare equal even
  // if they produce separate handles.
  held->Partner = New<ScriptProbe>();
  EXPECT_EQ(file->GetFunction("Same")->Call({held}), LuaValue(true));
}

TEST(LuaBindingTest, NativeListsAreSequences) {
  auto formation = New<HalvoCommon::Formation>();
  formation->UnitList = New<HalvoCommon::UnitViewList>();
  // The levels differ so that the weighted sum in the first script depends on the order of the
  // elements.
  for (int32_t level : {1, 2}) {
    auto view = New<HalvoCommon::HalvoUnitView>();
    view->Level = level;
    formation->UnitList->Add(view);
  }
  // The first script adds level times index: 1 * 1 + 2 * 2 = 5. Both # and Count give 2, and
  // indexes 0 and 3 read as nil because script positions run from 1 to the length. Writing is
  // stricter than reading: index 3 is an error and does not append. These errors are compared
  // whole, so their messages carry no script position.
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"local n = 0\n"
       "for i, v in ipairs(p.UnitList) do n = n + v.Level * i end\n"
       "return n .. ' ' .. #p.UnitList .. ' ' .. p.UnitList.Count .. ' ' .. tostring(p.UnitList[3]) .. ' ' .. "
       "tostring(p.UnitList[0])",
       Str("5 2 2 nil nil")},
      {"p.UnitList[1] = p.UnitList[2]; return p.UnitList[1] == p.UnitList[2]", true},
      {"p.UnitList[3] = p.UnitList[1]", Str("error: index out of range for 'CommonLang.List`1[HalvoCommon.HalvoUnitView]'")},
      {"p.UnitList[1] = 5", Str("error: bad argument #1 to '[]' (HalvoCommon.HalvoUnitView expected, got number)")},
      {"p.UnitList[2] = nil", Str("error: cannot set an element of 'CommonLang.List`1[HalvoCommon.HalvoUnitView]' to nil")},
      {"return #p", Str("error: 'HalvoCommon.Formation' has no length")},
      {"return p[1]", Str("error: native objects have only named members (lists and arrays also 1..#)")},
  };
  for (const auto& c : cases) EXPECT_EQ(RunOn(formation, c.body), c.expected) << c.body;
  // Script positions 1 and 2 are native positions 0 and 1. The second case copied one element over
  // the other, and the refused writes of 5 and nil that followed did not change either slot.
  EXPECT_EQ((*formation->UnitList)[0], (*formation->UnitList)[1]);
}

TEST(LuaBindingTest, BattleObjectsExposeTheirRegisteredMembers) {
  // Own fields and fields of the base event type.
  auto hp = New<HalvoCommon::HalvoModifyHPEvent>(12u, int64_t{-340});
  EXPECT_EQ(RunOn(hp, "return p.hp + p.object_id"), LuaValue(int64_t{-328}));
  EXPECT_EQ(RunOn(hp, "p.hp = p.hp * 2; return p.hp"), LuaValue(int64_t{-680}));
  EXPECT_EQ(hp->hp, -680);

  auto army = New<HalvoCommon::BattleArmy>();
  army->force = 1;
  army->unitAliveCount = 6;
  // Force 1 and six living units give 1 * 100 + 6 = 106.
  EXPECT_EQ(RunOn(army, "return p.force * 100 + p.unitAliveCount"), LuaValue(int64_t{106}));
  // An object member that was not set reads as nil.
  EXPECT_EQ(RunOn(army, "return p.currentFormation"), LuaValue());
  EXPECT_NE(TextOf(RunOn(army, "p.force = 2.5")).find("no integer representation"),
            std::string::npos);
}

TEST(LuaBindingTest, LuaValuesRoundTrip) {
  auto s = FunctionOf(
      "function Echo(v) return v end\n"
      "function Kind(v) return math.type(v) or type(v) end\n",
      "Echo");
  // math.type gives nil for anything that is not a number, so Kind falls back to type there and
  // tells integer from float otherwise.
  auto kind = s.state->Load("Test/1")->GetFunction("Kind");
  auto probe = New<ScriptProbe>();
  const Ref<CommonLang::Object> object = probe;
  // In and out differ where conversion is not one to one: narrow integers come back as int64_t,
  // and a null Str or a null Ref becomes nil. An empty Str stays a string, 3.0 stays a float, and
  // the text with a zero byte is built with an explicit length of 3 so that nothing after the zero
  // is lost.
  const struct {
    LuaValue in;
    LuaValue out;
    const char* kind;
  } cases[] = {
      {LuaValue(), LuaValue(), "nil"},
      {true, true, "boolean"},
      {false, false, "boolean"},
      {uint8_t{200}, int64_t{200}, "integer"},
      {int32_t{-5}, int64_t{-5}, "integer"},
      {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min(), "integer"},
      {2.5, 2.5, "float"},
      {3.0, 3.0, "float"},
      {Str("h\xC3\xA9llo"), Str("h\xC3\xA9llo"), "string"},
      {Str(""), Str(""), "string"},
      {Str(std::string("a\0b", 3)), Str(std::string("a\0b", 3)), "string"},
      {Str(), LuaValue(), "nil"},
      {object, object, "userdata"},
      {Ref<CommonLang::Object>(), LuaValue(), "nil"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(s.fn->Call({cases[i].in}), cases[i].out) << "case " << i;
    EXPECT_EQ(kind->Call({cases[i].in}), LuaValue(Str(cases[i].kind))) << "case " << i;
  }
  // Only the first result comes back; tables and functions come as values
  // that name their type, so a conversion can refuse them.
  auto more = MakeState({{"Test/1.lua",
                          "function Two() return 1, 2 end\n"
                          "function Table() return {} end\n"
                          "function Fn() return print end\n"
                          "function Args(...) return select('#', ...) end\n"}});
  auto file = more->Load("Test/1");
  EXPECT_EQ(file->GetFunction("Two")->Call({}), LuaValue(int64_t{1}));
  EXPECT_EQ(HalvoCommon::LuaKindOf(file->GetFunction("Table")->Call({})), "a table");
  EXPECT_EQ(HalvoCommon::LuaKindOf(file->GetFunction("Fn")->Call({})), "a function");
  // Leading nil arguments still take up places: two nils and a 1 count as three.
  EXPECT_EQ(file->GetFunction("Args")->Call({LuaValue(), LuaValue(), int32_t{1}}),
            LuaValue(int64_t{3}));
  // Asking for an undefined function gives null and raises no error, so callers must check before
  // calling.
  EXPECT_EQ(file->GetFunction("Missing"), nullptr);
  // LuaObject starts from a raw pointer, yet its value equals one built from a Ref to the same
  // object.
  EXPECT_EQ(LuaObject(probe.get()), LuaValue(object));
}

TEST(BattleLuaStateTest, StatesOverACachedRootCompileEachFileOnceAndRunItAfresh) {
  auto source = std::make_shared<MemoryScriptRoot>();
  source->Add("Test/1.lua",
              "n = (n or 0) + 1\n"
              "function Runs() return n end\n"
              "function Boom()\n"
              "  error('boom')\n"
              "end\n");
  const auto root = std::make_shared<CachedScriptRoot>(source);
  // Holds the address of the compiled code from the first pass, for comparison in the second.
  const std::string* first = nullptr;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Each pass has a new state but the same cached root. If globals leaked from one state to the
    // next, n would reach 2 on the second pass.
    auto state = std::make_shared<BattleLuaState>(root);
    auto file = state->Load("Test/1");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetFunction("Runs")->Call({}), LuaValue(int64_t{1}));  // its own globals each time
    try {
      file->GetFunction("Boom")->Call({});
      ADD_FAILURE() << "no error";
    } catch (const LuaError& e) {
      // error('boom') is on the fourth line of the source. Code taken from the cache must still
      // carry its file name and line numbers, so this is checked on both passes.
      EXPECT_NE(e.Message().find("Test/1.lua:4: boom"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(state->Load("Test/2"), nullptr);
    // The state is disposed before the root is asked, which shows that the compiled code belongs
    // to the root and outlives the states that ran it.
    state->Disposed();
    const auto compiled = root->Compiled("Test/1");
    ASSERT_NE(compiled, nullptr);
    if (i == 0) first = compiled;
    // Comparing addresses, not contents, shows that the second state reused the stored code. On
    // the first pass this holds trivially.
    EXPECT_EQ(compiled, first);
  }
}

TEST(BattleLuaStateTest, LoadAsyncHandsTheFileOver) {
  auto state = MakeState({{"Scene/1.lua", "function Id() return 1 end"}});
  std::shared_ptr<HalvoCommon::ILuaFile> loaded;
  bool called = false;
  // The callback writes to locals by reference, so they have to outlive the routine.
  auto routine = state->LoadAsync("Scene/1", [&](std::shared_ptr<HalvoCommon::ILuaFile> f) {
    called = true;
    loaded = std::move(f);
  });
  EXPECT_FALSE(called);  // nothing happens before the driver runs it
  CommonLang::RunToEnd(*routine);
  ASSERT_TRUE(called);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetFunction("Id")->Call({}), LuaValue(int64_t{1}));

  // Only called is reset. The variable loaded still holds the first file, so finding it null later
  // proves that the callback ran and was handed null for a name with no script.
  called = false;
  auto missing = state->LoadAsync("Scene/2", [&](std::shared_ptr<HalvoCommon::ILuaFile> f) {
    called = true;
    loaded = std::move(f);
  });
  CommonLang::RunToEnd(*missing);
  EXPECT_TRUE(called);
  EXPECT_EQ(loaded, nullptr);

  auto orphan = state->LoadAsync("Scene/1", nullptr);
  // The state is released after the routine is made but before it runs. Running it must then end
  // in a LuaError.
  state.reset();
  EXPECT_THROW(CommonLang::RunToEnd(*orphan), LuaError);
}

TEST(BattleLuaStateTest, InstalledFactoryMakesAStatePerRequest) {
  auto root = std::make_shared<MemoryScriptRoot>();
  root->Add("Scene/9001.lua", "n = (n or 0) + 1\nfunction Runs() return n end\n");
  {
    auto factory = InstallBattleLua(root);
    ASSERT_EQ(HalvoCommon::HalvoLuaFactory::Instance(), factory.get());
    auto first = HalvoCommon::HalvoLuaFactory::Get();
    auto second = HalvoCommon::HalvoLuaFactory::Get();
    // Each Get gives a separate state, and both report one run of the file, so they share no
    // globals.
    ASSERT_NE(first, second);
    EXPECT_EQ(first->Load("Scene/9001")->GetFunction("Runs")->Call({}), LuaValue(int64_t{1}));
    EXPECT_EQ(second->Load("Scene/9001")->GetFunction("Runs")->Call({}), LuaValue(int64_t{1}));
  }
  // Leaving the block destroyed the factory, which also took it out of the global slot. Without
  // that, later code could reach a dead factory through Instance.
  EXPECT_EQ(HalvoCommon::HalvoLuaFactory::Instance(), nullptr);
}

// --- files sharing one table of globals ---
// A state with globals whose `require` serves `modules` and counts asks.
class BattleLuaModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mGlobals = mState.NewEnvironment();
    // The loader captures the fixture, so tests may fill mModules after SetUp and still have the
    // scripts found.
    InstallModuleLoader(mGlobals, [this](const std::string& name) -> std::optional<std::string> {
      // Counted before the lookup, so asks that throw or find nothing are included.
      ++mAsked[name];
      if (name == "Throws") throw CommonLang::InvalidOperationException("source failed");
      // Uses find because operator[] would insert an empty module under an unknown name and make
      // the require succeed.
      const auto it = mModules.find(name);
      if (it == mModules.end()) return std::nullopt;
      return it->second;
    });
  }

  // Runs `text` in a file table over the globals; returns the table.
  LuaRef RunFile(const std::string& text) {
    // Names the chunk defines stay in the new table, while names it lacks are looked up in
    // mGlobals.
    LuaRef env = NewFallbackEnvironment(mState.Core(), mGlobals);
    mState.RunChunk(text, "File", env);
    return env;
  }
  // Returns the full list of results, so a test can check several values from one call.
  LuaArgs Call(const LuaRef& table, const std::string& fn, const LuaArgs& args = {}) {
    return CallLuaFunction(GetTableValue(mState.Core(), table, fn), args, fn);
  }

  // Declared first so that it is destroyed last, after mGlobals, which refers into it.
  LuaState mState;
  LuaRef mGlobals;
  std::map<std::string, std::string> mModules;
  std::map<std::string, int> mAsked;
};

TEST_F(BattleLuaModulesTest, AModuleRunsOnceInTheGlobalsAndKeepsItsValue) {
  // A module receives its own name through the varargs, which is how M.name becomes "M". Loads is
  // a global counter that would show a second run.
  mModules["M"] = "Loads = (Loads or 0) + 1\nM = {name = ...}\nreturn M";
  mModules["Quiet"] = "QuietRan = true";
  const LuaRef file = RunFile(
      "function Get() local a = require('M'); local b = require('M'); return a == b, a.name, Loads end\n"
      "function GetQuiet() return require('Quiet'), QuietRan end");
  const LuaArgs got = Call(file, "Get");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(std::get<bool>(got[0]));
  EXPECT_EQ(std::get<CommonLang::Str>(got[1]).view(), "M");
  // Loads is set by the module and read by the file, so it also shows that the module ran in the
  // shared globals.
  EXPECT_EQ(std::get<int64_t>(got[2]), 1);
  // The second require was answered from the remembered value without asking the source again.
  EXPECT_EQ(mAsked["M"], 1);
  const LuaArgs quiet = Call(file, "GetQuiet");
  EXPECT_TRUE(std::get<bool>(quiet[0]));  // true for a module that returns nothing
  EXPECT_TRUE(std::get<bool>(quiet[1]));
}

TEST_F(BattleLuaModulesTest, AFileKeepsWhatItDefinesAndReadsTheGlobals) {
  mModules["G"] = "Shared = 41";
  const LuaRef first = RunFile("require('G')\nMine = 1\nfunction Read() return Shared + 1, Mine end");
  // This file never requires G itself. It sees Shared only because the first file's require put it
  // into the common globals.
  const LuaRef second = RunFile("function Read() return Shared, Mine end");
  const LuaArgs a = Call(first, "Read");
  EXPECT_EQ(std::get<int64_t>(a[0]), 42);
  EXPECT_EQ(std::get<int64_t>(a[1]), 1);
  const LuaArgs b = Call(second, "Read");
  EXPECT_EQ(std::get<int64_t>(b[0]), 41);
  // Mine was assigned in the first file's own table, so it is nil here.
  EXPECT_TRUE(HalvoCommon::IsNil(b[1]));
}

TEST_F(BattleLuaModulesTest, RefusedModulesFailTheRequire) {
  // The length is given explicitly because the text ends in a zero byte, which a plain C string
  // would drop. The leading escape character and "Lua" mark a precompiled chunk, and the loader
  // must accept source text only.
  mModules["Bytecode"] = std::string("\x1bLua\x54\x00", 6);
  mModules["Broken"] = "return (";
  const LuaRef file = RunFile("function Need(name) return require(name) end");
  struct Case {
    const char* name;
    const char* error;
  };
  for (const Case& c : {Case{"Missing", "module 'Missing' not found"}, Case{"Throws", "source failed"},
                        Case{"Bytecode", "attempt to load a binary chunk"}, Case{"Broken", "Broken:1:"}}) {
    SCOPED_TRACE(c.name);
    try {
      Call(file, "Need", {CommonLang::Str(c.name)});
      ADD_FAILURE() << "no error";
    } catch (const LuaError& e) {
      EXPECT_NE(e.Message().find(c.error), std::string::npos) << e.Message();
    }
  }
}

TEST(BattleLuaStateTest, TheListFormKeepsEveryResult) {
  auto root = std::make_shared<MemoryScriptRoot>();
  root->Add("Test/1.lua", "function One() return 5 end\nfunction Two() return 1, 2 end\nfunction None() end");
  BattleLuaState state(root);
  const auto file = state.Load("Test/1");
  const auto one = file->GetFunction("One")->CallList({});
  // A single result is stored bare as alternative 1, while two results or none come as a list in
  // alternative 2. Code reading a CallList result must therefore check the index before using it.
  ASSERT_EQ(one.index(), 1u);
  EXPECT_EQ(std::get<int64_t>(std::get<1>(one)), 5);
  EXPECT_EQ(std::get<2>(file->GetFunction("Two")->CallList({})).size(), 2u);
  EXPECT_EQ(std::get<2>(file->GetFunction("None")->CallList({})).size(), 0u);
  // The same function through Call gives just its first result, so the second is dropped there.
  EXPECT_EQ(std::get<int64_t>(file->GetFunction("Two")->Call({})), 1);
}

}  // namespace
}  // namespace Platform::Lua
