#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_rules/scenes/i_lua_state.h"
#include "platform/tests/lua_test_kit.h"

namespace Platform::Lua {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using HalvoCommon::LuaValue;
using Testing::MakeState;
using Testing::ScriptProbe;
using Testing::ScriptProbeChild;

// Calls `fn` of `file`; a script error as "error: ...".
LuaValue CallOf(HalvoCommon::ILuaFile& file, const std::string& fn,
                const HalvoCommon::LuaArgs& args) {
  try {
    return file.GetFunction(fn)->Call(args);
  } catch (const LuaError& e) {
    return Str("error: " + e.Message());
  }
}

// Names resolve once per type and state, so every case runs in one state,
// in order, each seeing what the earlier ones resolved.
TEST(LuaMemberResolutionTest, NamesResolvePerTypeInOneState) {
  const struct {
    const char* body;
    LuaValue expected;
  } cases[] = {
      {"return c:Twice(4)", int64_t{8}},
      {"return b.Twice", Str("error: 'Platform.Lua.Testing.ScriptProbe' has no member 'Twice'")},
      {"return b:Twice(4)", Str("error: 'Platform.Lua.Testing.ScriptProbe' has no member 'Twice'")},
      {"return b:Add(1) .. ',' .. c:Add(2, 3)", Str("1,6")},
      // A method taken from one type and called on an object of another.
      {"local add = c.Add; return add(b, 2)", int64_t{3}},
      {"local add = b.Add; return add(c, 1, 1)", int64_t{7}},
      {"local twice = c.Twice; return twice(b, 1)",
       Str("error: no method 'Twice' of 'Platform.Lua.Testing.ScriptProbe' takes 1 argument(s)")},
      {"return b:Add()",
       Str("error: no method 'Add' of 'Platform.Lua.Testing.ScriptProbe' takes 0 argument(s)")},
      {"return c:Add(1, 2, 3)", Str("error: no method 'Add' of "
                                    "'Platform.Lua.Testing.ScriptProbeChild' takes 3 argument(s)")},
      {"b.Add = 1", Str("error: 'Platform.Lua.Testing.ScriptProbe' has no member 'Add'")},
      {"c.Level = 3; return c.Level * 10 + b.Level", int64_t{30}},
      {"c.Serial = 1",
       Str("error: member 'Serial' of 'Platform.Lua.Testing.ScriptProbeChild' is read-only")},
      {"return b.Count + c.Count", int64_t{10}},
      {"return c.Hidden",
       Str("error: 'Platform.Lua.Testing.ScriptProbeChild' has no member 'Hidden'")},
      {"return c.Twice ~= nil and b:NameOf(c)", Str("child")},
  };
  std::string text;
  for (size_t i = 0; i < std::size(cases); ++i)
    text += "function Case" + std::to_string(i) + "(b, c)\n" + cases[i].body + "\nend\n";
  auto state = MakeState({{"Test/1.lua", text}});
  auto file = state->Load("Test/1");
  auto base = New<ScriptProbe>();
  auto child = New<ScriptProbeChild>();
  child->Label = "child";
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(CallOf(*file, "Case" + std::to_string(i), {base, child}), cases[i].expected)
        << cases[i].body;
  EXPECT_EQ(base->Count, 3);
  EXPECT_EQ(child->Count, 7);
}

// Names made while the script runs, many of them no member and gone
// again soon, never read as a member they are not, and members read by
// made names read right among them.
TEST(LuaMemberResolutionTest, MadeNamesReadOnlyTheirOwnMembers) {
  auto state = MakeState({{"Test/1.lua",
                           "function Mixed(p, rounds)\n"
                           "  local sum = 0\n"
                           "  for i = 1, rounds do\n"
                           "    local unknown = 'Missing' .. i\n"
                           "    if pcall(function() return p[unknown] end) then return 'read ' .. unknown end\n"
                           "    local junk = {}\n"
                           "    for j = 1, 8 do junk[j] = 'n' .. (i * 8 + j) end\n"
                           "    sum = sum + p['Cou' .. 'nt'] + p[i % 2 == 0 and 'Level' or 'Serial']\n"
                           "  end\n"
                           "  return sum\n"
                           "end\n"}});
  auto file = state->Load("Test/1");
  auto probe = New<ScriptProbe>();
  probe->Count = 1;
  probe->SetLevel(3);
  // Each round reads Count (1) and, in turn, Level (3) or Serial (77).
  EXPECT_EQ(CallOf(*file, "Mixed", {probe, int64_t{3000}}), LuaValue(int64_t{3000 + 1500 * 3 + 1500 * 77}));
}

// A kept handle stays equal to its object's, however many other objects
// scripts saw meanwhile.
TEST(LuaMemberResolutionTest, AKeptHandleEqualsItsObjectAfterManyOthers) {
  auto state = MakeState({{"Test/1.lua",
                           "function Keep(p) kept = p end\n"
                           "function Touch(p) return p.Count end\n"
                           "function IsKept(p) return kept == p and kept.Label == p.Label end\n"}});
  auto file = state->Load("Test/1");
  auto probe = New<ScriptProbe>();
  probe->Label = "kept";
  CallOf(*file, "Keep", {probe});
  EXPECT_EQ(CallOf(*file, "IsKept", {probe}), LuaValue(true));
  std::vector<Ref<ScriptProbe>> others;
  for (int32_t i = 0; i < 1000; ++i) {
    others.push_back(New<ScriptProbe>());
    CallOf(*file, "Touch", {others.back()});
  }
  EXPECT_EQ(CallOf(*file, "IsKept", {probe}), LuaValue(true));
  EXPECT_EQ(CallOf(*file, "IsKept", {others.front()}), LuaValue(false));
}

// The handle of a destroyed object is never handed out for another one,
// even one at the same address (where the allocator usually puts it).
TEST(LuaMemberResolutionTest, ANewObjectWhereAGoneOneWasGetsAHandleOfItsOwn) {
  auto state = MakeState({{"Test/1.lua",
                           "function Keep(p) kept = p end\n"
                           "function Fresh(p) return p.Label .. ',' .. tostring(kept == p) .. ',' "
                           ".. tostring(kept) end\n"
                           "function Old() return kept.Label end\n"}});
  auto file = state->Load("Test/1");
  // Objects of their own allocation: their memory goes back as they go.
  Ref<ScriptProbe> first(new ScriptProbe);
  first->Label = "first";
  CallOf(*file, "Keep", {first});
  first.reset();
  Ref<ScriptProbe> second(new ScriptProbe);
  second->Label = "second";
  EXPECT_EQ(CallOf(*file, "Fresh", {second}), LuaValue(Str("second,false,destroyed object")));
  EXPECT_EQ(CallOf(*file, "Old", {}),
            LuaValue(Str("error: attempt to read 'Label' of a destroyed object")));
}

// Handles are kept for their objects only while the script holds them.
TEST(LuaMemberResolutionTest, HandlesOfGoneObjectsDoNotPileUp) {
  auto state = MakeState({{"Test/1.lua", "function Touch(p) return p.Count + #p.Label end\n"}});
  auto touch = state->Load("Test/1")->GetFunction("Touch");
  const size_t before = state->State().MemoryUsed();
  for (int32_t i = 0; i < 20000; ++i) {
    auto probe = New<ScriptProbe>();
    probe->Count = i;
    probe->Label = "p";
    ASSERT_EQ(touch->Call({probe}), LuaValue(int64_t{i + 1}));
  }
  // Kept for good, 20000 handles would hold megabytes.
  EXPECT_LT(state->State().MemoryUsed(), before + (size_t{512} << 10));
}

}  // namespace
}  // namespace Platform::Lua
