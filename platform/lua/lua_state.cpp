#include "platform/lua/lua_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <lua.hpp>

#include "battle_rules/scenes/debug_log.h"
#include "platform/lua/lua_object.h"

namespace Platform::Lua {

namespace {

constexpr const char* kTracebackKey = "Platform.Lua.Traceback";

// What scripts may use of the base library. Loading code from text or
// files (load, dofile, loadfile, require) and the collector controls stay
// out.
// `next` stays out too: its order follows the run's string hashing, and
// `pairs` is our own.
constexpr const char* kBaseFunctions[] = {
    "assert", "error",  "getmetatable", "ipairs",   "pcall",  "rawequal",
    "rawget", "rawlen", "rawset",       "select",   "setmetatable", "tonumber",
    "tostring", "type", "xpcall",       "_VERSION"};
constexpr const char* kLibraries[] = {LUA_STRLIBNAME, LUA_TABLIBNAME, LUA_MATHLIBNAME};

// Error handler of every protected call: keeps the traceback aside and
// passes the message on.
int Traceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (message == nullptr) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
      message = lua_tostring(L, -1);
    } else {
      message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
  }
  luaL_traceback(L, L, nullptr, 1);
  lua_setfield(L, LUA_REGISTRYINDEX, kTracebackKey);
  lua_pushstring(L, message);
  return 1;
}

// print goes to the battle log: standard output belongs to the program.
int Print(lua_State* L) {
  return NativeGuard(L, [L]() -> int {
    const int n = lua_gettop(L);
    std::string line;
    for (int i = 1; i <= n; ++i) {
      size_t size = 0;
      const char* text = luaL_tolstring(L, i, &size);
      if (i > 1) line += '\t';
      line.append(text, size);
      lua_pop(L, 1);
    }
    HalvoCommon::DebugLog::Log(line);
    return 0;
  });
}

LuaCore* CoreOf(lua_State* L) {
  return *static_cast<LuaCore**>(lua_getextraspace(L));
}

// Counts instructions in ticks. Past the budget it raises at every
// instruction, so a script that catches the error with pcall cannot run
// on in its own loop.
void StepHook(lua_State* L, lua_Debug* ar) {
  LuaCore* core = CoreOf(L);
  if (core == nullptr || core->depth == 0) return;
  if (core->steps <= core->stepLimit) core->steps += LuaState::kStepTick;
  if (core->steps <= core->stepLimit) return;
  lua_sethook(L, StepHook, LUA_MASKCOUNT, 1);
  std::string where;
  if (lua_getinfo(L, "Sl", ar) != 0 && ar->currentline > 0)
    where = std::string(ar->short_src) + ":" + std::to_string(ar->currentline) + ": ";
  const std::string message = where + "script step limit reached (" +
                              std::to_string(core->stepLimit) + " instructions) in '" +
                              (core->callName.empty() ? std::string("?") : core->callName) + "'";
  lua_pushlstring(L, message.data(), message.size());
  lua_error(L);
}

// --- Ordered pairs ---

// Where a key sorts: numbers, then strings, then booleans.
int KeyRank(int type) {
  switch (type) {
    case LUA_TNUMBER: return 0;
    case LUA_TSTRING: return 1;
    case LUA_TBOOLEAN: return 2;
    default: return -1;
  }
}

// i < d for an integer and a float key (a float key is never integral
// within the integer range: Lua stores those as integers).
bool IntLessFloat(lua_Integer i, lua_Number d) {
  if (d >= 9223372036854775808.0) return true;
  if (d < -9223372036854775808.0) return false;
  const lua_Number f = std::floor(d);
  const auto fi = static_cast<lua_Integer>(f);  // in range: checked above
  return i < fi || (i == fi && d > f);
}

struct SortKey {
  int rank = 0;
  bool isInt = false;
  lua_Integer i = 0;
  lua_Number d = 0;
  std::string_view text;  // the string stays alive in the key table
  int slot = 0;           // index in the key table
};

bool KeyLess(const SortKey& a, const SortKey& b) {
  if (a.rank != b.rank) return a.rank < b.rank;
  switch (a.rank) {
    case 0:
      if (a.isInt && b.isInt) return a.i < b.i;
      if (!a.isInt && !b.isInt) return a.d < b.d;
      if (a.isInt) return IntLessFloat(a.i, b.d);
      return !IntLessFloat(b.i, a.d) && !(a.d == static_cast<lua_Number>(b.i));
    case 1:
      return a.text < b.text;
    default:
      return a.i < b.i;
  }
}

// Upvalues: the table, its keys in visiting order, the position.
int OrderedNext(lua_State* L) {
  lua_Integer pos = lua_tointeger(L, lua_upvalueindex(3));
  for (;;) {
    ++pos;
    if (lua_rawgeti(L, lua_upvalueindex(2), pos) == LUA_TNIL) {
      lua_pushinteger(L, pos - 1);
      lua_replace(L, lua_upvalueindex(3));
      return 1;  // the nil: the end
    }
    lua_pushvalue(L, -1);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) break;
    lua_pop(L, 2);  // removed while visiting: skip
  }
  lua_pushinteger(L, pos);
  lua_replace(L, lua_upvalueindex(3));
  return 2;
}

int OrderedPairs(lua_State* L) {
  if (luaL_getmetafield(L, 1, "__pairs") != LUA_TNIL) {  // the table's own iteration
    lua_pushvalue(L, 1);
    lua_call(L, 1, 3);
    return 3;
  }
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_settop(L, 1);
  lua_newtable(L);  // 2: the keys in visiting order
  lua_Integer n = 0;
  while (lua_rawgeti(L, 1, n + 1) != LUA_TNIL) {
    lua_pop(L, 1);
    ++n;
    lua_pushinteger(L, n);
    lua_rawseti(L, 2, n);
  }
  lua_pop(L, 1);
  lua_newtable(L);  // 3: the other keys, unsorted
  std::vector<SortKey> rest;
  lua_pushnil(L);
  while (lua_next(L, 1) != 0) {
    lua_pop(L, 1);
    const int type = lua_type(L, -1);
    SortKey key;
    key.rank = KeyRank(type);
    if (key.rank < 0) {
      lua_pushfstring(L, "pairs: a key of type %s has no fixed visiting order", luaL_typename(L, -1));
      return lua_error(L);
    }
    if (type == LUA_TNUMBER) {
      key.isInt = lua_isinteger(L, -1) != 0;
      if (key.isInt) {
        key.i = lua_tointeger(L, -1);
        if (key.i >= 1 && key.i <= n) continue;  // visited with the array part
      } else {
        key.d = lua_tonumber(L, -1);
      }
    } else if (type == LUA_TBOOLEAN) {
      key.i = lua_toboolean(L, -1);
    }
    key.slot = static_cast<int>(rest.size()) + 1;
    lua_pushvalue(L, -1);
    lua_rawseti(L, 3, key.slot);
    if (type == LUA_TSTRING) {
      lua_rawgeti(L, 3, key.slot);
      size_t size = 0;
      const char* text = lua_tolstring(L, -1, &size);
      key.text = std::string_view(text, size);  // anchored in table 3
      lua_pop(L, 1);
    }
    rest.push_back(key);
  }
  std::sort(rest.begin(), rest.end(), KeyLess);  // keys are distinct: no ties
  for (const SortKey& key : rest) {
    lua_rawgeti(L, 3, key.slot);
    lua_rawseti(L, 2, ++n);
  }
  lua_pop(L, 1);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, OrderedNext, 3);
  lua_pushnil(L);
  lua_pushnil(L);
  return 3;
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

// table.sort(t [, comp])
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
  // The slot lists first: running out of memory there is a plain error.
  return NativeGuard(L, [L, n]() -> int {
    SortRun run{L, 3, 2, std::vector<lua_Integer>(static_cast<size_t>(n)), {}};
    run.buffer.reserve(static_cast<size_t>(n / 2 + 1));
    lua_createtable(L, static_cast<int>(n), 0);  // 3: the elements as they were
    for (lua_Integer i = 1; i <= n; ++i) {
      run.slots[static_cast<size_t>(i - 1)] = i;
      lua_geti(L, 1, i);
      lua_rawseti(L, 3, i);
    }
    run.Sort(0, run.slots.size());
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(L, 3, run.slots[static_cast<size_t>(i - 1)]);
      lua_seti(L, 1, i);
    }
    return 0;
  });
}

[[noreturn]] int Panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  throw LuaError(message != nullptr ? message : "unprotected error in a script state");
}

// Builds the table environments are copied from: the allowed base
// functions and the libraries scripts use.
int BuildSandbox(lua_State* L) {
  luaL_openlibs(L);
  lua_getglobal(L, LUA_TABLIBNAME);
  lua_pushcfunction(L, StableSort);
  lua_setfield(L, -2, "sort");
  lua_pop(L, 1);
  lua_newtable(L);
  for (const char* name : kBaseFunctions) {
    lua_getglobal(L, name);
    lua_setfield(L, -2, name);
  }
  lua_pushcfunction(L, Print);
  lua_setfield(L, -2, "print");
  lua_pushcfunction(L, OrderedPairs);
  lua_setfield(L, -2, "pairs");
  for (const char* name : kLibraries) {
    lua_getglobal(L, name);
    lua_setfield(L, -2, name);
  }
  // Lua's generator seeds itself from the clock: battles draw only from
  // the scene's random source.
  lua_getfield(L, -1, LUA_MATHLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "random");
  lua_pushnil(L);
  lua_setfield(L, -2, "randomseed");
  lua_pop(L, 1);
  // Hide the shared string table behind the strings' metatable.
  lua_pushliteral(L, "");
  if (lua_getmetatable(L, -1) != 0) {
    lua_pushliteral(L, "string");
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  // No script reaches the real globals; drop the loaders from them too.
  for (const char* name :
       {"load", "loadfile", "dofile", "require", "package", "io", "os", "debug"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  InstallObjectBinding(L);
  return 1;
}

int MakeEnvironment(lua_State* L) {
  // Upvalue: the sandbox table.
  lua_newtable(L);
  lua_pushnil(L);
  while (lua_next(L, lua_upvalueindex(1)) != 0) {
    if (lua_type(L, -1) == LUA_TTABLE) {
      lua_newtable(L);
      lua_pushnil(L);
      while (lua_next(L, -3) != 0) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -4);
      }
      lua_replace(L, -2);
    }
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, -4);
  }
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "_G");
  return 1;
}

}  // namespace

// --- LuaRef ---

LuaRef LuaRef::Pop(const std::shared_ptr<LuaCore>& core) {
  LuaRef ref;
  ref.mCore = core;
  ref.mGeneration = core->generation;
  ref.mRef = luaL_ref(core->L, LUA_REGISTRYINDEX);
  return ref;
}

LuaRef::~LuaRef() {
  Release();
}

LuaRef::LuaRef(LuaRef&& other) noexcept
    : mCore(std::move(other.mCore)), mGeneration(other.mGeneration), mRef(other.mRef) {
  other.mRef = LUA_NOREF;
}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
  if (this != &other) {
    Release();
    mCore = std::move(other.mCore);
    mGeneration = other.mGeneration;
    mRef = other.mRef;
    other.mRef = LUA_NOREF;
  }
  return *this;
}

bool LuaRef::IsValid() const noexcept {
  return mCore != nullptr && mCore->L != nullptr && mCore->generation == mGeneration &&
         mRef != LUA_NOREF && mRef != LUA_REFNIL;
}

lua_State* LuaRef::Push() const {
  if (mCore == nullptr || mRef == LUA_NOREF) throw LuaError("empty script reference");
  if (!IsValid()) throw LuaError("the script state of this reference is closed");
  lua_State* L = mCore->L;
  if (!lua_checkstack(L, 1)) throw LuaError("script stack overflow");
  lua_rawgeti(L, LUA_REGISTRYINDEX, mRef);
  return L;
}

void LuaRef::Release() noexcept {
  if (IsValid()) luaL_unref(mCore->L, LUA_REGISTRYINDEX, mRef);
  mRef = LUA_NOREF;
  mCore.reset();
}

// --- LuaState ---

LuaState::LuaState() : mCore(std::make_shared<LuaCore>()) {
  lua_State* L = luaL_newstate();
  if (L == nullptr) throw LuaError("cannot create a script state: out of memory");
  lua_atpanic(L, Panic);
  mCore->L = L;
  mCore->stepLimit = kDefaultStepLimit;
  *static_cast<LuaCore**>(lua_getextraspace(L)) = mCore.get();
  lua_sethook(L, StepHook, LUA_MASKCOUNT, kStepTick);
  lua_pushcfunction(L, BuildSandbox);
  try {
    ProtectedCall(L, 0, 1);
  } catch (...) {
    Close();
    throw;
  }
  mSandboxRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaState::~LuaState() {
  Close();
}

void LuaState::SetStepLimit(uint64_t steps) noexcept {
  mCore->stepLimit = std::max<uint64_t>(steps, kStepTick);
}

void LuaState::Close() noexcept {
  if (mCore->L == nullptr) return;
  lua_State* L = mCore->L;
  mCore->L = nullptr;
  ++mCore->generation;
  lua_close(L);
}

lua_State* LuaState::Raw() const {
  if (mCore->L == nullptr) throw LuaError("the script state is closed");
  return mCore->L;
}

LuaRef LuaState::NewEnvironment() {
  lua_State* L = Raw();
  if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
  lua_rawgeti(L, LUA_REGISTRYINDEX, mSandboxRef);
  lua_pushcclosure(L, MakeEnvironment, 1);
  ProtectedCall(L, 0, 1);
  return LuaRef::Pop(mCore);
}

void LuaState::RunChunk(std::string_view text, const std::string& chunkName, const LuaRef& env) {
  lua_State* L = Raw();
  if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
  const std::string name = "@" + chunkName;
  if (luaL_loadbufferx(L, text.data(), text.size(), name.c_str(), "t") != LUA_OK) {
    std::string message =
        lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "cannot load script";
    lua_pop(L, 1);
    throw LuaError(std::move(message));
  }
  try {
    env.Push();
  } catch (...) {
    lua_pop(L, 1);
    throw;
  }
  // A main chunk's first upvalue is its globals table.
  if (lua_setupvalue(L, -2, 1) == nullptr) lua_pop(L, 1);
  ProtectedCall(L, 0, 0, chunkName);
}

void ProtectedCall(lua_State* L, int nargs, int nresults, std::string_view callName) {
  LuaCore* core = CoreOf(L);
  struct Depth {
    LuaCore* core;
    ~Depth() {
      if (core != nullptr) --core->depth;
    }
  } depth{core};
  if (core != nullptr && core->depth++ == 0) {
    if (core->steps > core->stepLimit) lua_sethook(L, StepHook, LUA_MASKCOUNT, LuaState::kStepTick);
    core->steps = 0;
    core->callName.assign(callName.data(), callName.size());
  }
  const int handler = lua_gettop(L) - nargs;
  if (!lua_checkstack(L, 2)) {
    lua_settop(L, handler - 1);
    throw LuaError("script stack overflow");
  }
  lua_pushcfunction(L, Traceback);
  lua_insert(L, handler);
  const int status = lua_pcall(L, nargs, nresults, handler);
  lua_remove(L, handler);
  if (status == LUA_OK) return;
  std::string message =
      lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "unknown script error";
  lua_pop(L, 1);
  std::string traceback;
  if (lua_getfield(L, LUA_REGISTRYINDEX, kTracebackKey) == LUA_TSTRING)
    traceback = lua_tostring(L, -1);
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setfield(L, LUA_REGISTRYINDEX, kTracebackKey);
  if (status == LUA_ERRMEM) message = "not enough memory: " + message;
  throw LuaError(std::move(message), std::move(traceback));
}

}  // namespace Platform::Lua
