// The string functions whose work the instructions calling them do not
// bound: the pattern functions over our own matcher, whose steps are
// charged to the call's budget, plain find (charged per candidate), byte
// (charged per result) and rep (which builds nothing for an empty result
// instead of looping n times). The manual's interfaces and results.

#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "platform/lua/lua_pattern.h"
#include "platform/lua/lua_state_internal.h"

namespace Platform::Lua {

namespace {

constexpr const char* kSpecials = "^$*+?.([%-";

class LuaPatternHost final : public PatternHost {
 public:
  explicit LuaPatternHost(lua_State* L) : mL(L) {}
  void Charge(uint64_t steps) override { ChargeSteps(mL, steps); }
  [[noreturn]] void Fail(const std::string& message) override {
    luaL_error(mL, "%s", message.c_str());
    std::terminate();  // luaL_error does not return
  }

 private:
  lua_State* mL;
};

std::string_view CheckText(lua_State* L, int arg) {
  size_t size = 0;
  const char* text = luaL_checklstring(L, arg, &size);
  return {text, size};
}

// A 1-based position that may count from the end, as an offset clamped at
// the start; past the end stays past the end.
size_t StartOffset(lua_Integer pos, size_t length) {
  if (pos > 0) return static_cast<size_t>(pos) - 1;
  if (pos == 0) return 0;
  if (pos < -static_cast<lua_Integer>(length)) return 0;
  return length - static_cast<size_t>(-pos);
}

bool HasSpecials(std::string_view pattern) {
  return pattern.find_first_of(kSpecials) != std::string_view::npos;
}

// The offset of `needle` in `text` from `from`, or npos; charged per
// candidate position and per 64 bytes compared.
size_t PlainFind(lua_State* L, std::string_view text, std::string_view needle, size_t from) {
  if (needle.empty()) return from;
  if (needle.size() > text.size() - from) return std::string_view::npos;
  const size_t last = text.size() - needle.size();
  size_t at = from;
  while (at <= last) {
    const void* hit = std::memchr(text.data() + at, needle[0], last - at + 1);
    const size_t next = hit != nullptr ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : last + 1;
    ChargeSteps(L, (next - at) / 64 + 1 + needle.size() / 64);
    if (hit == nullptr) return std::string_view::npos;
    if (std::memcmp(text.data() + next + 1, needle.data() + 1, needle.size() - 1) == 0) return next;
    at = next + 1;
  }
  return std::string_view::npos;
}

// Pushes capture `i` of a match [start, end): the whole match when the
// pattern has no captures and `i` is 0.
void PushCapture(lua_State* L, const PatternMatcher& m, std::string_view subject, int i, size_t start,
                 size_t end) {
  if (i >= m.CaptureCount()) {
    if (i != 0) luaL_error(L, "invalid capture index %%%d", i + 1);
    lua_pushlstring(L, subject.data() + start, end - start);
    return;
  }
  const PatternMatcher::Capture c = m.GetCapture(i);
  if (c.position) {
    lua_pushinteger(L, static_cast<lua_Integer>(c.start) + 1);
  } else {
    lua_pushlstring(L, subject.data() + c.start, c.length);
  }
}

// Pushes every capture, or the whole match when there are none and
// `wholeIfNone`; returns how many.
int PushCaptures(lua_State* L, const PatternMatcher& m, std::string_view subject, size_t start, size_t end,
                 bool wholeIfNone) {
  const int count = m.CaptureCount() == 0 && wholeIfNone ? 1 : m.CaptureCount();
  luaL_checkstack(L, count, "too many captures");
  for (int i = 0; i < count; ++i) PushCapture(L, m, subject, i, start, end);
  return count;
}

int FindOrMatch(lua_State* L, bool find) {
  const std::string_view subject = CheckText(L, 1);
  const std::string_view pattern = CheckText(L, 2);
  const size_t from = StartOffset(luaL_optinteger(L, 3, 1), subject.size());
  if (from > subject.size()) {
    luaL_pushfail(L);
    return 1;
  }
  if (find && (lua_toboolean(L, 4) || !HasSpecials(pattern))) {
    const size_t at = PlainFind(L, subject, pattern, from);
    if (at == std::string_view::npos) {
      luaL_pushfail(L);
      return 1;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(at) + 1);
    lua_pushinteger(L, static_cast<lua_Integer>(at + pattern.size()));
    return 2;
  }
  LuaPatternHost host(L);
  PatternMatcher m(subject, pattern, host);
  const bool anchor = !pattern.empty() && pattern[0] == '^';
  size_t at = from;
  for (;;) {
    const size_t end = m.MatchAt(at, anchor ? 1 : 0);
    if (end != PatternMatcher::kNoMatch) {
      if (!find) return PushCaptures(L, m, subject, at, end, true);
      lua_pushinteger(L, static_cast<lua_Integer>(at) + 1);
      lua_pushinteger(L, static_cast<lua_Integer>(end));
      return PushCaptures(L, m, subject, at, end, false) + 2;
    }
    if (anchor || at >= subject.size()) break;
    ++at;
  }
  luaL_pushfail(L);
  return 1;
}

int Find(lua_State* L) {
  return FindOrMatch(L, true);
}

int Match(lua_State* L) {
  return FindOrMatch(L, false);
}

// Upvalues: subject, pattern, where the next search starts, the end of
// the last match (-1 before the first), so an empty match right after a
// match is skipped.
int GMatchNext(lua_State* L) {
  size_t size = 0;
  const char* text = lua_tolstring(L, lua_upvalueindex(1), &size);
  const std::string_view subject(text, size);
  text = lua_tolstring(L, lua_upvalueindex(2), &size);
  const std::string_view pattern(text, size);
  const auto from = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3)));
  const lua_Integer last = lua_tointeger(L, lua_upvalueindex(4));
  LuaPatternHost host(L);
  PatternMatcher m(subject, pattern, host);
  for (size_t at = from; at <= subject.size(); ++at) {
    const size_t end = m.MatchAt(at, 0);
    if (end == PatternMatcher::kNoMatch || static_cast<lua_Integer>(end) == last) continue;
    lua_pushinteger(L, static_cast<lua_Integer>(end));
    lua_replace(L, lua_upvalueindex(3));
    lua_pushinteger(L, static_cast<lua_Integer>(end));
    lua_replace(L, lua_upvalueindex(4));
    return PushCaptures(L, m, subject, at, end, true);
  }
  return 0;
}

// gmatch(s, pattern [, init]); a leading '^' is a plain character here.
int GMatch(lua_State* L) {
  const std::string_view subject = CheckText(L, 1);
  CheckText(L, 2);
  size_t from = StartOffset(luaL_optinteger(L, 3, 1), subject.size());
  if (from > subject.size()) from = subject.size() + 1;
  lua_settop(L, 2);
  lua_pushinteger(L, static_cast<lua_Integer>(from));
  lua_pushinteger(L, -1);
  lua_pushcclosure(L, GMatchNext, 4);
  return 1;
}

// Adds the replacement text (argument 3) for a match, with %0..%9 and %%.
void AddReplacementText(lua_State* L, luaL_Buffer* b, const PatternMatcher& m, std::string_view subject,
                        size_t start, size_t end) {
  size_t size = 0;
  const char* text = lua_tolstring(L, 3, &size);
  for (size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c != '%') {
      luaL_addchar(b, c);
      continue;
    }
    const char next = ++i < size ? text[i] : '\0';
    if (next == '%') {
      luaL_addchar(b, '%');
    } else if (next == '0') {
      luaL_addlstring(b, subject.data() + start, end - start);
    } else if (next >= '1' && next <= '9') {
      PushCapture(L, m, subject, next - '1', start, end);
      luaL_tolstring(L, -1, nullptr);
      lua_remove(L, -2);
      luaL_addvalue(b);
    } else {
      luaL_error(L, "invalid use of '%c' in replacement string", '%');
    }
  }
}

// Adds what replaces a match: from the text, the table or the function
// in argument 3; false or nil keeps the match.
void AddReplacement(lua_State* L, luaL_Buffer* b, const PatternMatcher& m, std::string_view subject,
                    size_t start, size_t end, int kind) {
  if (kind == LUA_TFUNCTION) {
    lua_pushvalue(L, 3);
    const int count = PushCaptures(L, m, subject, start, end, true);
    lua_call(L, count, 1);
  } else if (kind == LUA_TTABLE) {
    PushCapture(L, m, subject, 0, start, end);
    lua_gettable(L, 3);
  } else {
    AddReplacementText(L, b, m, subject, start, end);
    return;
  }
  if (!lua_toboolean(L, -1)) {
    lua_pop(L, 1);
    luaL_addlstring(b, subject.data() + start, end - start);
    return;
  }
  if (!lua_isstring(L, -1)) luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  luaL_addvalue(b);
}

// gsub(s, pattern, repl [, n])
int GSub(lua_State* L) {
  const std::string_view subject = CheckText(L, 1);
  const std::string_view pattern = CheckText(L, 2);
  const int kind = lua_type(L, 3);
  const lua_Integer most = luaL_optinteger(L, 4, static_cast<lua_Integer>(subject.size()) + 1);
  luaL_argexpected(L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE,
                   3, "string/function/table");
  const bool anchor = !pattern.empty() && pattern[0] == '^';
  LuaPatternHost host(L);
  PatternMatcher m(subject, pattern, host);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  size_t at = 0;
  size_t last = PatternMatcher::kNoMatch;
  lua_Integer count = 0;
  while (count < most) {
    const size_t end = m.MatchAt(at, anchor ? 1 : 0);
    if (end != PatternMatcher::kNoMatch && end != last) {
      ++count;
      AddReplacement(L, &b, m, subject, at, end, kind);
      at = last = end;
    } else if (at < subject.size()) {
      luaL_addchar(&b, subject[at++]);
    } else {
      break;
    }
    if (anchor) break;
  }
  luaL_addlstring(&b, subject.data() + at, subject.size() - at);
  luaL_pushresult(&b);
  lua_pushinteger(L, count);
  return 2;
}

// rep(s, n [, sep])
int Rep(lua_State* L) {
  const std::string_view text = CheckText(L, 1);
  const lua_Integer n = luaL_checkinteger(L, 2);
  size_t sepSize = 0;
  const char* sep = luaL_optlstring(L, 3, "", &sepSize);
  if (n <= 0 || (text.empty() && (sepSize == 0 || n == 1))) {
    lua_pushliteral(L, "");
    return 1;
  }
  const auto copies = static_cast<size_t>(n);
  constexpr size_t kMax = static_cast<size_t>(LUA_MAXINTEGER);
  if (text.size() + sepSize < text.size() || text.size() + sepSize > kMax / copies)
    return luaL_error(L, "resulting string too large");
  const size_t total = copies * text.size() + (copies - 1) * sepSize;
  luaL_Buffer b;
  char* out = luaL_buffinitsize(L, &b, total);
  for (size_t i = 0; i < copies; ++i) {
    if (i > 0 && sepSize > 0) {
      std::memcpy(out, sep, sepSize);
      out += sepSize;
    }
    if (!text.empty()) {
      std::memcpy(out, text.data(), text.size());
      out += text.size();
    }
  }
  luaL_pushresultsize(&b, total);
  return 1;
}

// byte(s [, i [, j]]): the stock function, charged per result.
int Byte(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  ChargeSteps(L, static_cast<uint64_t>(lua_gettop(L)));
  return lua_gettop(L);
}

}  // namespace

void InstallStringFunctions(lua_State* L) {
  const luaL_Reg functions[] = {{"find", Find}, {"match", Match}, {"gmatch", GMatch},
                                {"gsub", GSub}, {"rep", Rep},     {nullptr, nullptr}};
  luaL_setfuncs(L, functions, 0);
  lua_getfield(L, -1, "byte");
  lua_pushcclosure(L, Byte, 1);
  lua_setfield(L, -2, "byte");
}

}  // namespace Platform::Lua
