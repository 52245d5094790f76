// The string and table functions the sandbox replaces, against Lua's own
// over tables of cases: the same results, the same errors.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "platform/tests/lua_test_kit.h"

namespace Platform::Lua {
namespace {

using CommonLang::Str;
using HalvoCommon::LuaArgs;
using HalvoCommon::LuaValue;

// Runs one library call and describes every result by type and value, or
// the error. Both states run this same text under the same chunk name, so
// even error positions agree.
constexpr const char* kHarness = R"(
local function show(...)
  local t = {}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    t[i] = type(v) .. ':' .. tostring(v)
  end
  return table.concat(t, ',')
end
local function tagged(...) return '<' .. table.concat({...}, '|') .. '>' end
local lookup = {hello = 'HI', a = 'A', [3] = 'three', quick = false}
local ops = {
  find = function(s, p, a, b) return show(string.find(s, p, a, b)) end,
  match = function(s, p, a) return show(string.match(s, p, a)) end,
  gmatch = function(s, p, a)
    local out = {}
    for x, y in string.gmatch(s, p, a) do
      out[#out + 1] = show(x, y)
      if #out > 50 then break end
    end
    return table.concat(out, ' ; ')
  end,
  gsub = function(s, p, a, b) return show(string.gsub(s, p, a, b)) end,
  gsubf = function(s, p, a, b) return show(string.gsub(s, p, tagged, b)) end,
  gsubt = function(s, p, a, b) return show(string.gsub(s, p, lookup, b)) end,
  method = function(s, p) return show(s:find(p)) .. ' / ' .. show(s:match(p)) end,
  rep = function(s, n, sep) return show(string.rep(s, n, sep)) end,
  byte = function(s, i, j) return show(string.byte(s, i, j)) end,
  concat = function(sep, i, j) return show(table.concat({1, 'b', 3.5, 'd'}, sep, i, j)) end,
  concatbad = function() return show(table.concat({1, {}, 3})) end,
  insert = function(pos, v)
    local t = {'a', 'b', 'c'}
    if v == nil then table.insert(t, pos) else table.insert(t, pos, v) end
    return show(table.unpack(t, 1, 5))
  end,
  insert4 = function() table.insert({}, 1, 2, 3) end,
  remove = function(pos, size)
    local t = {}
    for i = 1, size do t[i] = i * 10 end
    local r = pos == nil and table.remove(t) or table.remove(t, pos)
    return show(r, #t, table.unpack(t, 1, size))
  end,
  move = function(f, e, t, other)
    local a = {1, 2, 3, 4, 5}
    local b = other and {} or nil
    local r = table.move(a, f, e, t, b)
    return show(table.unpack(r, 1, 8))
  end,
  unpack = function(i, j) return show(table.unpack({'a', 'b', 'c'}, i, j)) end,
  proxy = function()
    local backing = {10, 20, 30}
    local p = setmetatable({}, {__index = backing, __newindex = backing, __len = function() return #backing end})
    table.insert(p, 1, 5)
    local removed = table.remove(p, 2)
    table.move(p, 1, 2, 3)
    return show(removed, table.concat(p, ','), table.unpack(p))
  end,
}
function Run(op, ...)
  local ok, r = pcall(ops[op], ...)
  if ok then return r end
  return 'error: ' .. tostring(r)
end
)";

using Arg = std::variant<std::monostate, int64_t, std::string, bool>;

struct Case {
  std::vector<Arg> args;  // the op first
};

// Lua's own library in a plain state.
class StockLua {
 public:
  // The leading @ marks the chunk name as a file name, so Lua starts its messages with
  // "Test/1.lua:" and the line, as the sandbox does for a file loaded from that path. Running the
  // chunk once defines the global Run.
  StockLua() : mL(luaL_newstate()) {
    luaL_openlibs(mL);
    if (luaL_loadbuffer(mL, kHarness, std::char_traits<char>::length(kHarness), "@Test/1.lua") != LUA_OK ||
        lua_pcall(mL, 0, 0, 0) != LUA_OK)
      ADD_FAILURE() << lua_tostring(mL, -1);
  }
  ~StockLua() { lua_close(mL); }
  // The destructor closes mL, so a copy would close the same state twice.
  StockLua(const StockLua&) = delete;
  StockLua& operator=(const StockLua&) = delete;

  // Lua expects the function on the stack first and its arguments above it in order. Run catches
  // the errors of an op with pcall and returns them as text, so a failure reported by lua_pcall
  // here comes from the harness and not from the case.
  std::string Run(const std::vector<Arg>& args) {
    lua_getglobal(mL, "Run");
    for (const Arg& a : args) {
      if (const auto* i = std::get_if<int64_t>(&a)) {
        lua_pushinteger(mL, *i);
      } else if (const auto* s = std::get_if<std::string>(&a)) {
        // The length is passed along because a subject may hold zero bytes, at which
        // lua_pushstring would stop.
        lua_pushlstring(mL, s->data(), s->size());
      } else if (const auto* b = std::get_if<bool>(&a)) {
        lua_pushboolean(mL, *b ? 1 : 0);
      } else {
        lua_pushnil(mL);
      }
    }
    if (lua_pcall(mL, static_cast<int>(args.size()), 1, 0) != LUA_OK) return "harness failed";
    size_t size = 0;
    const char* text = lua_tolstring(mL, -1, &size);
    // The text is copied before the pop, because Lua may free a string once it is off the stack.
    std::string out(text, size);
    lua_pop(mL, 1);
    return out;
  }

 private:
  lua_State* mL;
};

// Runs the same harness text through the sandboxed state, by the route native code uses for a
// script: load the file, fetch the function, call it. It offers the same Run as StockLua, so a
// case can be handed to both unchanged.
class SandboxLua {
 public:
  SandboxLua() : mState(Testing::MakeState({{"Test/1.lua", kHarness}})) {
    // The state is a member and not a local, so it lives as long as the function fetched from it.
    // Members are destroyed in reverse order, so mRun goes first.
    mRun = mState->Load("Test/1")->GetFunction("Run");
  }
  std::string Run(const std::vector<Arg>& args) {
    LuaArgs in;
    for (const Arg& a : args) {
      if (const auto* i = std::get_if<int64_t>(&a)) {
        in.emplace_back(*i);
      } else if (const auto* s = std::get_if<std::string>(&a)) {
        in.emplace_back(Str(*s));
      } else if (const auto* b = std::get_if<bool>(&a)) {
        in.emplace_back(*b);
      } else {
        // A default LuaValue takes the place of the nil that StockLua pushes, which keeps the
        // number and order of the arguments equal on both sides.
        in.emplace_back();
      }
    }
    const LuaValue r = mRun->Call(in);
    // Run returns a string on both of its paths, so any other type means that the harness broke.
    const auto* text = std::get_if<Str>(&r);
    return text != nullptr ? text->str() : "harness failed";
  }

 private:
  std::shared_ptr<BattleLuaState> mState;
  std::shared_ptr<HalvoCommon::ILuaFunction> mRun;
};

// The expected text comes from Lua itself, so a new case needs only its op and arguments. One
// state of each kind serves the whole list: the ops build their tables afresh on each call, so
// cases do not affect one another.
void ExpectSameAsStock(const std::vector<std::vector<Arg>>& cases) {
  StockLua stock;
  SandboxLua sandbox;
  for (const auto& args : cases) {
    const std::string expected = stock.Run(args);
    // The label names the op and its string and integer arguments in a failure. Booleans are left
    // out of it.
    std::string name;
    for (const Arg& a : args) {
      if (const auto* s = std::get_if<std::string>(&a)) name += "'" + *s + "' ";
      if (const auto* i = std::get_if<int64_t>(&a)) name += std::to_string(*i) + " ";
    }
    EXPECT_EQ(sandbox.Run(args), expected) << name;
  }
}

// Crosses every subject with every pattern over five ops, then adds cases for start positions,
// replacement texts and counts. With 13 subjects and 67 patterns the cross alone gives 13 * 67 * 5
// = 4355 calls.
TEST(LuaLibraryTest, PatternFunctionsMatchLikeLuasOwn) {
  // The subject with zero bytes needs its length of 4 spelled out, or the string would end after
  // the first a. The bytes above 0x7F check that character classes handle values which are
  // negative in a signed char.
  const std::vector<std::string> subjects = {
      "hello world",  "  trim me  ",      "key=value, k2=v2", "THE (quick) fox", "a,b,,c",
      "1.25 and -300", "aaa",             "",                 std::string("a\0b\0", 4),
      "caf\xC3\xA9 \x80\xFF!", "f(a(b)c)d)", "x^y$z%w", "[tag]:  12:34:56",
  };
  // Many of these match the empty string, such as x*, .- and (), where a matcher must step on by
  // itself or it would never end. Others put special characters where they are plain: in x^y the ^
  // is no anchor, and in []] the first ] belongs to the set.
  const std::vector<std::string> patterns = {
      "%d+",        "(%a+)=(%w+)", "^%s*(.-)%s*$", "[%w_]+",    "%.",       "[^,]*",
      "(%d+)%.(%d+)", "%f[%w]%w+", "%f[%W]",       "%b()",      "()",       "a-b",
      "a?b",        "x*",          "[a-c]+",       "%S+",       "%u%l*",    "%p",
      "%c",         "%x+",         "%X",           "%g+",       "[%]]",     "[]]",
      "[^]]+",      "[a-]",        "[-a]",         "(a)(b)",    "((%a)(%a))", "(%a)%1",
      "$",          "^a",          "a$",           "x^y",       "y$z",      "^",
      "",           ".-",          ".*",           "%%",        "%z",       "[%z]",
      "()a()",      "(.)(.)(.)%3", "%s+$",         "[%d%.%-]+", "%-?%d+",   "[^%s]+%s*",
      ".-(%d+)",    "[\x80-\xFF]+", "(h)(e)(l)(l)(o)", "%bxy",   "(%w+)%s*:%s*(%w+)",
      // malformed: the same errors
      "%",          "[a",          "(a",           "a)",        "%1",       "%b",
      "%bx",        "%f",          "%fa",          "(()",       "[",        "[^",
      "%0",         "(a)%2",
  };
  std::vector<std::vector<Arg>> cases;
  for (const std::string& s : subjects) {
    for (const std::string& p : patterns) {
      cases.push_back({std::string("find"), s, p});
      cases.push_back({std::string("match"), s, p});
      cases.push_back({std::string("gmatch"), s, p});
      // %0 stands for the whole match, so this shows where each match starts and ends, empty ones
      // included.
      cases.push_back({std::string("gsub"), s, p, std::string("<%0>")});
      // The function receives the captures, or the whole match where the pattern has none, and
      // joins them with a bar.
      cases.push_back({std::string("gsubf"), s, p});
    }
  }
  // The text is 24 bytes long, which the start positions below rely on: 25 is just past the end,
  // where an empty pattern still matches, and 26 is beyond it, where nothing does. A start of -5
  // means 24 - 5 + 1 = 20, the h of the last hello.
  const std::string text = "hello quick world, hello";
  // A true as the last argument of find turns patterns off, so "l+" is then sought as those two
  // characters. An anchor holds at the start position and not at the start of the text: ^(%a+)
  // from 7 gives quick. In gmatch a leading ^ is no anchor. A replacement may be a number but not
  // a boolean, and a lookup that gives false or nil leaves the match as it was.
  const std::vector<std::vector<Arg>> more = {
      {std::string("find"), text, std::string("o"), int64_t{6}},
      {std::string("find"), text, std::string("o"), int64_t{-5}},
      {std::string("find"), text, std::string("o"), int64_t{-100}},
      {std::string("find"), text, std::string("o"), int64_t{0}},
      {std::string("find"), text, std::string("o"), int64_t{100}},
      {std::string("find"), text, std::string(""), int64_t{25}},
      {std::string("find"), text, std::string(""), int64_t{26}},
      {std::string("find"), text, std::string("l+"), int64_t{1}, true},
      {std::string("find"), std::string("a.b(c"), std::string(".b("), int64_t{1}, true},
      {std::string("find"), std::string("a.b(c"), std::string("(c"), int64_t{1}, true},
      {std::string("find"), std::string("aaab"), std::string("aab")},
      {std::string("find"), std::string("aaab"), std::string("^aab")},
      {std::string("match"), text, std::string("(%a+)"), int64_t{-5}},
      {std::string("match"), text, std::string("^(%a+)"), int64_t{7}},
      {std::string("gmatch"), text, std::string("%a+"), int64_t{8}},
      {std::string("gmatch"), text, std::string("%a+"), int64_t{-5}},
      {std::string("gmatch"), text, std::string("%a*")},
      {std::string("gmatch"), text, std::string("^hello")},
      {std::string("gsub"), text, std::string("(%w+)"), std::string("%1-%1")},
      {std::string("gsub"), text, std::string("%w+"), std::string("%%%0%%")},
      {std::string("gsub"), text, std::string("(h)(e)"), std::string("%2%1")},
      {std::string("gsub"), text, std::string("o"), std::string("0"), int64_t{2}},
      {std::string("gsub"), text, std::string("o"), std::string("0"), int64_t{0}},
      {std::string("gsub"), text, std::string("o"), std::string("0"), int64_t{-1}},
      {std::string("gsub"), text, std::string("^hello"), std::string("bye")},
      {std::string("gsub"), text, std::string(""), std::string("-")},
      {std::string("gsub"), text, std::string("%w*"), std::string("x")},
      {std::string("gsub"), text, std::string("()"), std::string("%1")},
      {std::string("gsub"), text, std::string("l"), int64_t{7}},
      {std::string("gsub"), text, std::string("(l)"), std::string("%2")},
      {std::string("gsub"), text, std::string("l"), std::string("%x")},
      {std::string("gsub"), text, std::string("l"), std::string("50%")},
      {std::string("gsub"), text, std::string("l")},
      {std::string("gsub"), text, std::string("l"), true},
      {std::string("gsubt"), text, std::string("%w+")},
      {std::string("gsubt"), text, std::string("()ll")},
      {std::string("gsubf"), text, std::string("(%w)(%w*)")},
      {std::string("gsubf"), text, std::string("()o()"), int64_t{1}},
      {std::string("method"), text, std::string("q(u)")},
      {std::string("method"), std::string("12"), std::string("%d")},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  ExpectSameAsStock(cases);
}

TEST(LuaLibraryTest, TableAndStringFunctionsKeepLuasResults) {
  // The std::string is spelled out because a const char* also converts to bool, which is another
  // alternative of Arg.
  const auto op = [](const char* name) { return Arg(std::string(name)); };
  // Most rows sit on a boundary. The list for insert has three items, so position 4 appends while
  // 0 and 5 are errors. The list for concat has four, so the range 3 to 6 meets a nil at 5.
  // Repeating "ab" 2^62 times would take 2^63 bytes, which must be refused before any copying. The
  // extreme ranges for move and unpack must fail on their size alone, without walking the range.
  ExpectSameAsStock({
      {op("rep"), std::string("ab"), int64_t{3}},
      {op("rep"), std::string("ab"), int64_t{3}, std::string(", ")},
      {op("rep"), std::string("ab"), int64_t{1}, std::string(", ")},
      {op("rep"), std::string(""), int64_t{4}, std::string("-")},
      {op("rep"), std::string("ab"), int64_t{0}},
      {op("rep"), std::string("ab"), int64_t{-3}},
      {op("rep"), std::string("ab"), int64_t{1} << 62},
      {op("rep"), std::string("ab")},
      {op("byte"), std::string("hello"), int64_t{2}, int64_t{4}},
      {op("byte"), std::string("hello"), int64_t{-2}},
      {op("byte"), std::string("hello"), int64_t{0}, int64_t{100}},
      {op("byte"), std::string("hello"), int64_t{4}, int64_t{2}},
      {op("concat")},
      {op("concat"), std::string(", ")},
      {op("concat"), std::string("-"), int64_t{2}, int64_t{3}},
      {op("concat"), std::string("-"), int64_t{3}, int64_t{2}},
      {op("concat"), std::string("-"), int64_t{3}, int64_t{6}},
      {op("concatbad")},
      {op("insert"), std::string("d")},
      {op("insert"), int64_t{1}, std::string("z")},
      {op("insert"), int64_t{4}, std::string("z")},
      {op("insert"), int64_t{5}, std::string("z")},
      {op("insert"), int64_t{0}, std::string("z")},
      {op("insert4")},
      {op("remove")},
      {op("remove"), int64_t{1}, int64_t{3}},
      {op("remove"), int64_t{3}, int64_t{3}},
      {op("remove"), int64_t{4}, int64_t{3}},
      {op("remove"), int64_t{0}, int64_t{0}},
      {op("remove"), int64_t{7}, int64_t{3}},
      {op("move"), int64_t{1}, int64_t{3}, int64_t{2}},
      {op("move"), int64_t{2}, int64_t{5}, int64_t{1}},
      {op("move"), int64_t{1}, int64_t{3}, int64_t{3}, true},
      {op("move"), int64_t{3}, int64_t{1}, int64_t{1}},
      {op("move"), int64_t{1}, INT64_MAX, int64_t{2}},
      {op("move"), INT64_MIN, int64_t{1}, int64_t{2}},
      {op("unpack")},
      {op("unpack"), int64_t{2}},
      {op("unpack"), int64_t{2}, int64_t{5}},
      {op("unpack"), int64_t{3}, int64_t{1}},
      {op("unpack"), int64_t{1}, int64_t{100'000'000}},
      {op("proxy")},
  });
  // Lua's own rep copies nothing 2^62 times here; ours returns at once.
  EXPECT_EQ(SandboxLua().Run({op("rep"), std::string(""), int64_t{1} << 62}), "string:");
}

}  // namespace
}  // namespace Platform::Lua
