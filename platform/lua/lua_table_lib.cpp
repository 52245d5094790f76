// The table functions that walk a range a script chooses. Lua's own ones
// read and write through metamethods in C, where no instruction is
// counted, so a table whose __index and __newindex are library functions
// and whose __len is huge keeps them busy without end. These have the
// manual's interfaces and results, and charge one step per element.
// table.sort is a stable merge sort (lua_state.h).

#include <climits>
#include <cstdint>
#include <vector>

#include <lua.hpp>

#include "platform/lua/lua_object.h"
#include "platform/lua/lua_state_internal.h"

namespace Platform::Lua {

namespace {

enum Access : int { kRead = 1, kWrite = 2, kLength = 4 };

bool HasRawField(lua_State* L, int table, const char* name) {
  lua_pushstring(L, name);
  const bool has = lua_rawget(L, table) != LUA_TNIL;
  lua_pop(L, 1);
  return has;
}

// A table, or a value whose metatable gives every access in `what`.
void CheckTable(lua_State* L, int arg, int what) {
  if (lua_type(L, arg) == LUA_TTABLE) return;
  if (lua_getmetatable(L, arg)) {
    const int mt = lua_gettop(L);
    const bool fits = (!(what & kRead) || HasRawField(L, mt, "__index")) &&
                      (!(what & kWrite) || HasRawField(L, mt, "__newindex")) &&
                      (!(what & kLength) || HasRawField(L, mt, "__len"));
    lua_pop(L, 1);
    if (fits) return;
  }
  luaL_checktype(L, arg, LUA_TTABLE);  // raises
}

lua_Integer CheckedLength(lua_State* L, int arg, int what) {
  CheckTable(L, arg, what | kLength);
  return luaL_len(L, arg);
}

// concat(list [, sep [, i [, j]]])
int Concat(lua_State* L) {
  lua_Integer last = CheckedLength(L, 1, kRead);
  size_t sepSize = 0;
  const char* sep = luaL_optlstring(L, 2, "", &sepSize);
  lua_Integer i = luaL_optinteger(L, 3, 1);
  last = luaL_optinteger(L, 4, last);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (; i <= last; ++i) {
    ChargeSteps(L, 1);
    lua_geti(L, 1, i);
    if (!lua_isstring(L, -1))
      luaL_error(L, "invalid value (%s) at index %I in table for 'concat'", luaL_typename(L, -1),
                 static_cast<LUAI_UACINT>(i));
    luaL_addvalue(&b);
    if (i == last) break;  // also keeps i from passing the largest integer
    luaL_addlstring(&b, sep, sepSize);
  }
  luaL_pushresult(&b);
  return 1;
}

// insert(list, [pos,] value)
int Insert(lua_State* L) {
  const lua_Integer firstEmpty = luaL_intop(+, CheckedLength(L, 1, kRead | kWrite), 1);
  lua_Integer pos = firstEmpty;
  switch (lua_gettop(L)) {
    case 2:
      break;
    case 3:
      pos = luaL_checkinteger(L, 2);
      // 1 <= pos <= firstEmpty, in unsigned arithmetic so no bound overflows.
      luaL_argcheck(L, static_cast<lua_Unsigned>(pos) - 1u < static_cast<lua_Unsigned>(firstEmpty), 2,
                    "position out of bounds");
      for (lua_Integer i = firstEmpty; i > pos; --i) {
        ChargeSteps(L, 1);
        lua_geti(L, 1, i - 1);
        lua_seti(L, 1, i);
      }
      break;
    default:
      return luaL_error(L, "wrong number of arguments to 'insert'");
  }
  lua_seti(L, 1, pos);
  return 0;
}

// remove(list [, pos])
int Remove(lua_State* L) {
  const lua_Integer size = CheckedLength(L, 1, kRead | kWrite);
  lua_Integer pos = luaL_optinteger(L, 2, size);
  // 1 <= pos <= size + 1; Lua's own message names argument 1, and so
  // does this one, so scripts see one text.
  if (pos != size)
    luaL_argcheck(L, static_cast<lua_Unsigned>(pos) - 1u <= static_cast<lua_Unsigned>(size), 1,
                  "position out of bounds");
  lua_geti(L, 1, pos);
  for (; pos < size; ++pos) {
    ChargeSteps(L, 1);
    lua_geti(L, 1, pos + 1);
    lua_seti(L, 1, pos);
  }
  lua_pushnil(L);
  lua_seti(L, 1, pos);
  return 1;
}

// move(a1, f, e, t [, a2])
int Move(lua_State* L) {
  const lua_Integer first = luaL_checkinteger(L, 2);
  const lua_Integer last = luaL_checkinteger(L, 3);
  const lua_Integer to = luaL_checkinteger(L, 4);
  const int target = lua_isnoneornil(L, 5) ? 1 : 5;
  CheckTable(L, 1, kRead);
  CheckTable(L, target, kWrite);
  if (last >= first) {
    luaL_argcheck(L, first > 0 || last < LUA_MAXINTEGER + first, 3, "too many elements to move");
    const lua_Integer count = last - first + 1;
    luaL_argcheck(L, to <= LUA_MAXINTEGER - count + 1, 4, "destination wrap around");
    const bool forward =
        to > last || to <= first || (target != 1 && !lua_compare(L, 1, target, LUA_OPEQ));
    for (lua_Integer k = 0; k < count; ++k) {
      ChargeSteps(L, 1);
      const lua_Integer i = forward ? k : count - 1 - k;
      lua_geti(L, 1, first + i);
      lua_seti(L, target, to + i);
    }
  }
  lua_pushvalue(L, target);
  return 1;
}

// unpack(list [, i [, j]])
int Unpack(lua_State* L) {
  lua_Integer i = luaL_optinteger(L, 2, 1);
  const lua_Integer last = lua_isnoneornil(L, 3) ? luaL_len(L, 1) : luaL_checkinteger(L, 3);
  if (i > last) return 0;
  const lua_Unsigned span = static_cast<lua_Unsigned>(last) - static_cast<lua_Unsigned>(i);
  if (span >= static_cast<lua_Unsigned>(INT_MAX) || !lua_checkstack(L, static_cast<int>(span + 1)))
    return luaL_error(L, "too many results to unpack");
  const int count = static_cast<int>(span + 1);
  ChargeSteps(L, static_cast<uint64_t>(count));
  for (; i < last; ++i) lua_geti(L, 1, i);
  lua_geti(L, 1, last);
  return count;
}

// --- Stable sort ---

// Lua's own table.sort picks a clock-seeded pivot for large arrays, so equal
// elements could land differently from run to run. This one is a merge sort:
// the same input gives the same order, and equal elements keep theirs.

// The default order: a < b, metamethods included.
int DefaultLess(lua_State* L) {
  lua_pushboolean(L, lua_compare(L, 1, 2, LUA_OPLT));
  return 1;
}

struct SortRun {
  lua_State* L;
  int values;  // stack index of the table holding the elements, 1..n
  int order;   // stack index of the order function
  std::vector<lua_Integer> slots;
  std::vector<lua_Integer> buffer;

  // order(values[a], values[b]) in a protected call; a failure goes on
  // as the order function's own error.
  bool Less(lua_Integer a, lua_Integer b) {
    ChargeSteps(L, 1);
    lua_pushvalue(L, order);
    lua_rawgeti(L, values, a);
    lua_rawgeti(L, values, b);
    if (lua_pcall(L, 2, 1, 0) != LUA_OK) lua_error(L);
    const bool less = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return less;
  }

  // Sorts slots[lo, hi).
  void Sort(size_t lo, size_t hi) {
    if (hi - lo < 2) return;
    const size_t mid = lo + (hi - lo) / 2;
    Sort(lo, mid);
    Sort(mid, hi);
    if (!Less(slots[mid], slots[mid - 1])) return;  // already in order
    buffer.assign(slots.begin() + static_cast<ptrdiff_t>(lo), slots.begin() + static_cast<ptrdiff_t>(mid));
    size_t left = 0;
    size_t right = mid;
    size_t out = lo;
    while (left < buffer.size() && right < hi) {
      // The right one goes first only when strictly less: ties keep their order.
      if (Less(slots[right], buffer[left])) {
        slots[out++] = slots[right++];
      } else {
        slots[out++] = buffer[left++];
      }
    }
    while (left < buffer.size()) slots[out++] = buffer[left++];
  }
};

// sort(t [, comp])
int StableSort(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const lua_Integer n = luaL_len(L, 1);
  if (n < 2) return 0;
  luaL_argcheck(L, n < INT32_MAX, 1, "array too big");
  if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  if (lua_isnil(L, 2)) {
    lua_pushcfunction(L, DefaultLess);
    lua_replace(L, 2);
  }
  luaL_checkstack(L, 8, "table.sort");
  // The copy first: it holds the state's memory limit against a length
  // the table does not have, before the native lists of the same size.
  lua_createtable(L, static_cast<int>(n), 0);  // 3: the elements as they were
  for (lua_Integer i = 1; i <= n; ++i) {
    ChargeSteps(L, 1);
    lua_geti(L, 1, i);
    lua_rawseti(L, 3, i);
  }
  return NativeGuard(L, [L, n]() -> int {
    SortRun run{L, 3, 2, std::vector<lua_Integer>(static_cast<size_t>(n)), {}};
    run.buffer.reserve(static_cast<size_t>(n / 2 + 1));
    for (lua_Integer i = 1; i <= n; ++i) run.slots[static_cast<size_t>(i - 1)] = i;
    run.Sort(0, run.slots.size());
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(L, 3, run.slots[static_cast<size_t>(i - 1)]);
      lua_seti(L, 1, i);
    }
    return 0;
  });
}

}  // namespace

void InstallTableFunctions(lua_State* L) {
  const luaL_Reg functions[] = {{"concat", Concat}, {"insert", Insert},   {"remove", Remove},
                                {"move", Move},     {"unpack", Unpack},   {"sort", StableSort},
                                {nullptr, nullptr}};
  luaL_setfuncs(L, functions, 0);
}

}  // namespace Platform::Lua
