#include "platform/lua/lua_state.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <lua.hpp>

#ifdef __linux__
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "battle_rules/scenes/debug_log.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_state_internal.h"

namespace Platform::Lua {

namespace {

constexpr const char* kTracebackKey = "Platform.Lua.Traceback";
// Weak-keyed: object -> the guard that queues its finaliser.
constexpr const char* kGuardsKey = "Platform.Lua.Guards";
// The objects whose finalisers are due, in the order they were found.
constexpr const char* kDueKey = "Platform.Lua.Due";
constexpr const char* kGuardMeta = "Platform.Lua.FinaliserGuard";

// C-side allocation is charged as work: one step per this many bytes.
constexpr size_t kBytesPerStep = 64;
// Between calls native code pushes arguments and keeps references outside
// any protected call, where a memory error could not be caught: it may go
// this far past the limit, so a script that filled its memory meets its
// error in its next call instead.
constexpr size_t kNativeSlack = size_t{1} << 20;

// What scripts may use of the base library. Loading code from text or
// files (load, dofile, loadfile, require) and the collector controls stay
// out.
// `next` stays out too: its order follows the run's string hashing, and
// `pairs` is our own. `setmetatable` (finalisers) and `xpcall` (limit
// errors) are our own as well.
constexpr const char* kBaseFunctions[] = {
    "assert", "error",  "getmetatable", "ipairs",   "pcall",  "rawequal",
    "rawget", "rawlen", "rawset",       "select",   "tonumber",
    "tostring", "type", "_VERSION"};
constexpr const char* kLibraries[] = {LUA_STRLIBNAME, LUA_TABLIBNAME, LUA_MATHLIBNAME};

// Every call reads it twice; a guard of seconds needs no fine clock, and
// the coarse one is several times cheaper. Summed over many short calls
// its readings still add up to the time spent.
std::chrono::nanoseconds CoarseNow() noexcept {
#ifdef CLOCK_MONOTONIC_COARSE
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#endif
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

class SystemClock final : public LuaClock {
 public:
  std::chrono::nanoseconds Now() override { return CoarseNow(); }
};

// The state's clock; the machine's without a virtual call.
inline std::chrono::nanoseconds ReadClock(const LuaCore& core) {
  return core.systemClock ? CoarseNow() : core.clock->Now();
}

}  // namespace

// The small blocks of a battle state: a battle's interpreter makes tens of
// thousands of them (strings, tables, closures, handles) and frees them
// all when it closes. Blocks of up to kMaxSmall bytes are cut from chunks
// the state owns, each size class keeping the blocks freed for reuse, so a
// block costs a few instructions and closing the state returns whole
// chunks. Lua tells the size of every block it frees or resizes, so
// blocks carry no header. One state, one thread: no locking.
class LuaArena {
 public:
  static constexpr size_t kGrain = 16;  // malloc's alignment, kept by every block
  static constexpr size_t kMaxSmall = 512;
  static constexpr size_t kChunkBytes = size_t{64} << 10;

  LuaArena() = default;
  ~LuaArena() {
    while (mChunks != nullptr) {
      Chunk* next = mChunks->next;
      std::free(mChunks);
      mChunks = next;
    }
  }
  LuaArena(const LuaArena&) = delete;
  LuaArena& operator=(const LuaArena&) = delete;

  // Lua makes no empty blocks; one would go to malloc.
  static bool IsSmall(size_t size) noexcept { return size - 1 < kMaxSmall; }
  static size_t ClassOf(size_t size) noexcept { return (size - 1) / kGrain; }

  // A block of `size` (1..kMaxSmall) bytes; null when no chunk can be had.
  void* Take(size_t size) noexcept {
    const size_t c = ClassOf(size);
    if (FreeBlock* block = mFree[c]) {
      mFree[c] = block->next;
      return block;
    }
    const size_t bytes = (c + 1) * kGrain;
    if (mLeft < bytes && !Grow()) return nullptr;
    void* block = mNext;
    mNext += bytes;
    mLeft -= bytes;
    return block;
  }
  // Takes back a block Take gave for `size` bytes (or for more).
  void Give(void* block, size_t size) noexcept {
    auto* free = static_cast<FreeBlock*>(block);
    const size_t c = ClassOf(size);
    free->next = mFree[c];
    mFree[c] = free;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct alignas(kGrain) Chunk {
    Chunk* next;
  };

  bool Grow() noexcept {
    auto* chunk = static_cast<Chunk*>(std::malloc(kChunkBytes));
    if (chunk == nullptr) return false;
    chunk->next = mChunks;
    mChunks = chunk;
    mNext = reinterpret_cast<char*>(chunk) + sizeof(Chunk);
    mLeft = kChunkBytes - sizeof(Chunk);
    return true;
  }

  FreeBlock* mFree[kMaxSmall / kGrain] = {};
  char* mNext = nullptr;
  size_t mLeft = 0;
  Chunk* mChunks = nullptr;
};

LuaCore::LuaCore() = default;
LuaCore::~LuaCore() = default;

namespace {

// Resizes `block` (of `held` bytes, null for none) to `newSize` bytes,
// from the arena for small sizes; null when the memory cannot be had.
void* Resize(LuaArena* arena, void* block, size_t held, size_t newSize) noexcept {
  if (arena == nullptr) return std::realloc(block, newSize);
  const bool wasSmall = block != nullptr && LuaArena::IsSmall(held);
  if (!LuaArena::IsSmall(newSize)) {
    if (block == nullptr || !wasSmall) return std::realloc(block, newSize);
    void* moved = std::malloc(newSize);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, block, held);
    arena->Give(block, held);
    return moved;
  }
  if (wasSmall && LuaArena::ClassOf(held) == LuaArena::ClassOf(newSize)) return block;
  void* moved = arena->Take(newSize);
  if (moved == nullptr) {
    // A shrink must not fail: the block stays, too large for its size
    // from now on (freed as a small block, a big one is never returned to
    // the system: only when memory has run out anyway).
    return newSize <= held ? block : nullptr;
  }
  if (block != nullptr) {
    std::memcpy(moved, block, std::min(held, newSize));
    if (wasSmall) {
      arena->Give(block, held);
    } else {
      std::free(block);
    }
  }
  return moved;
}

void Release(LuaArena* arena, void* block, size_t held) noexcept {
  if (block == nullptr) return;
  if (arena != nullptr && LuaArena::IsSmall(held)) {
    arena->Give(block, held);
  } else {
    std::free(block);
  }
}

// The state's allocator: counts the bytes the state holds and refuses
// growth past its limit. Lua never asks a shrink to fail.
void* Allocate(void* ud, void* block, size_t oldSize, size_t newSize) {
  auto* core = static_cast<LuaCore*>(ud);
  const size_t held = block != nullptr ? oldSize : 0;  // else oldSize tells the kind
  if (newSize == 0) {
    Release(core->arena.get(), block, held);
    core->memoryUsed -= held;
    return nullptr;
  }
  if (newSize > held) {
    const size_t growth = newSize - held;
    const size_t limit = core->depth > 0 ? core->memoryLimit : core->memoryLimit + kNativeSlack;
    if (growth > limit || core->memoryUsed > limit - growth) {
      // Lua collects everything and asks again before it gives up: that
      // is work over the whole heap, charged as such.
      core->steps += core->memoryUsed / kBytesPerStep;
      core->memoryRefused = true;
      return nullptr;
    }
  }
  ++core->allocations;
  void* moved = Resize(core->arena.get(), block, held, newSize);
  if (moved == nullptr) {
    if (newSize <= held) return block;
    core->memoryRefused = true;
    return nullptr;
  }
  if (newSize > held) {
    core->steps += (newSize - held) / kBytesPerStep;
  }
  core->memoryUsed = core->memoryUsed - held + newSize;
  return moved;
}

std::string CallDescription(const LuaCore& core) {
  return core.callName.empty() ? std::string("a script") : std::string(core.callName);
}

std::string StepLimitMessage(const LuaCore& core) {
  return "script step limit reached (" + std::to_string(core.stepLimit) + " instructions) in " +
         CallDescription(core);
}

std::string TimeLimitMessage(const LuaCore& core) {
  return "script time limit reached (" +
         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(core.timeLimit).count()) +
         " ms of wall-clock time for the state) in " + CallDescription(core);
}

std::string MemoryLimitMessage(const LuaCore& core) {
  return "script memory limit reached (" + std::to_string(core.memoryLimit) + " bytes) in " +
         CallDescription(core);
}

bool TimeIsSpent(LuaCore& core) {
  if (core.timeUsed + (ReadClock(core) - core.callStart) <= core.timeLimit) return false;
  return true;
}

void StepHook(lua_State* L, lua_Debug* ar);

// Raises the error of the budget that is spent, with the position of the
// running script code; from then on every instruction raises it again.
[[noreturn]] void RaiseLimit(lua_State* L, LuaCore& core, lua_Debug* ar) {
  core.limitRaised = true;
  lua_sethook(L, StepHook, LUA_MASKCOUNT, 1);
  std::string where;
  lua_Debug caller;
  if (ar == nullptr && lua_getstack(L, 1, &caller) != 0) ar = &caller;
  if (ar != nullptr && lua_getinfo(L, "Sl", ar) != 0 && ar->currentline > 0)
    where = std::string(ar->short_src) + ":" + std::to_string(ar->currentline) + ": ";
  const std::string message =
      where + (core.steps > core.stepLimit ? StepLimitMessage(core) : TimeLimitMessage(core));
  lua_pushlstring(L, message.data(), message.size());
  lua_error(L);
  std::abort();  // lua_error does not return
}

// Charges `steps` to the budget in progress and reads the clock once in a
// while; raises when either is spent.
void Spend(lua_State* L, LuaCore& core, uint64_t steps, lua_Debug* ar) {
  if (core.steps <= core.stepLimit) core.steps += steps;
  if (core.steps > core.stepLimit) RaiseLimit(L, core, ar);
  core.clockCountdown -= static_cast<int64_t>(std::min<uint64_t>(steps, INT32_MAX));
  if (core.clockCountdown > 0) return;
  core.clockCountdown = LuaState::kStepTick;
  if (TimeIsSpent(core)) {
    core.timeUsed = core.timeLimit + std::chrono::nanoseconds(1);  // spent for good
    core.callStart = ReadClock(core);
    RaiseLimit(L, core, ar);
  }
}

// Counts instructions in ticks, and in a watched call the functions it
// calls.
void StepHook(lua_State* L, lua_Debug* ar) {
  LuaCore* core = CoreOf(L);
  if (core == nullptr || core->depth == 0) return;  // no script code runs outside a call
  if (ar->event != LUA_HOOKCOUNT) {
    if (core->watch != nullptr) ++core->watch->calls;
    return;
  }
  Spend(L, *core, LuaState::kStepTick, ar);
}

// Lua runs a message handler before it unwinds, so for an error raised by
// the step hook it runs with the hooks still off. The script's handler of
// xpcall therefore never sees a limit error, which goes on as it is.
// Upvalue: the script's handler.
int GuardedHandler(lua_State* L) {
  if (CoreOf(L)->limitRaised) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// xpcall(f, msgh, ...)
int XPCall(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushvalue(L, 2);
  lua_pushcclosure(L, GuardedHandler, 1);
  lua_replace(L, 2);
  lua_pushboolean(L, 1);
  lua_pushvalue(L, 1);
  lua_rotate(L, 3, 2);  // true and f below f's arguments
  if (lua_pcall(L, n - 2, LUA_MULTRET, 2) != LUA_OK) {
    lua_pushboolean(L, 0);
    lua_pushvalue(L, -2);
    return 2;
  }
  return lua_gettop(L) - 2;  // true and f's results
}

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
    HalvoCommon::DebugLog::Log(PrintLine(L));
    return 0;
  });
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
    ChargeSteps(L, 1);
    lua_pushinteger(L, n);
    lua_rawseti(L, 2, n);
  }
  lua_pop(L, 1);
  lua_newtable(L);  // 3: the other keys, unsorted
  std::vector<SortKey> rest;
  lua_pushnil(L);
  while (lua_next(L, 1) != 0) {
    lua_pop(L, 1);
    ChargeSteps(L, 1);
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
  ChargeSteps(L, rest.size());  // the sort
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

// --- Finalisers ---

// The collector runs finalisers with the debug hooks off, so a script's
// __gc would escape the step budget, and it runs them wherever an
// allocation happens to step the collector. So a script's object never
// carries the __gc mark itself: a guard does, and when the collector
// finds the object garbage the guard only queues it; the queue runs at
// the end of the outermost call, as ordinary script code.

// __gc of a guard. Upvalue: none; the guard's user value is the object.
int QueueFinaliser(lua_State* L) {
  if (lua_getiuservalue(L, 1, 1) != LUA_TTABLE) return 0;  // 2: the object
  CoreOf(L)->finalisersDue = true;
  lua_getfield(L, LUA_REGISTRYINDEX, kDueKey);            // 3
  lua_pushvalue(L, 2);
  lua_rawseti(L, 3, static_cast<lua_Integer>(lua_rawlen(L, 3)) + 1);
  // A script may give a finalised object a finaliser again, as Lua allows.
  lua_getfield(L, LUA_REGISTRYINDEX, kGuardsKey);
  lua_pushvalue(L, 2);
  lua_pushnil(L);
  lua_rawset(L, -3);
  return 0;
}

// Gives the object at `idx` a guard unless it has one.
void GuardFinaliser(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  lua_getfield(L, LUA_REGISTRYINDEX, kGuardsKey);
  lua_pushvalue(L, idx);
  if (lua_rawget(L, -2) != LUA_TNIL) {
    lua_pop(L, 2);
    return;
  }
  lua_pop(L, 1);
  lua_pushvalue(L, idx);
  lua_newuserdatauv(L, 0, 1);
  lua_pushvalue(L, idx);
  lua_setiuservalue(L, -2, 1);
  luaL_setmetatable(L, kGuardMeta);  // marks the guard for finalisation
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

// setmetatable(t, mt): the base function's checks and result; a __gc in
// `mt` goes to a guard instead of marking `t`.
int SetMetatable(lua_State* L) {
  const int type = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_argexpected(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table");
  if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL)
    return luaL_error(L, "cannot change a protected metatable");
  lua_settop(L, 2);
  bool finalised = false;
  if (type == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    finalised = lua_rawget(L, 2) != LUA_TNIL;  // 3: the finaliser, put back below
  }
  if (finalised) {
    lua_pushliteral(L, "__gc");
    lua_pushnil(L);
    lua_rawset(L, 2);
    lua_pushvalue(L, 2);
    lua_setmetatable(L, 1);
    lua_pushliteral(L, "__gc");
    lua_pushvalue(L, 3);
    lua_rawset(L, 2);  // the key's slot is still there: no allocation
    GuardFinaliser(L, 1);
  } else {
    lua_pushvalue(L, 2);
    lua_setmetatable(L, 1);
  }
  lua_settop(L, 1);
  return 1;
}

// Runs the due finalisers, including those that become due meanwhile. A
// limit reached stops them with its error (the rest stay due); any other
// error of a finaliser is logged and dropped.
int RunFinalisers(lua_State* L) {
  LuaCore* core = CoreOf(L);
  for (;;) {
    lua_settop(L, 0);
    lua_getfield(L, LUA_REGISTRYINDEX, kDueKey);  // 1
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, 1));
    core->finalisersDue = false;
    if (count == 0) return 0;
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kDueKey);
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_settop(L, 1);
      lua_pushcfunction(L, Traceback);  // 2
      lua_rawgeti(L, 1, i);             // 3: the object
      if (!lua_getmetatable(L, 3)) continue;
      lua_pushliteral(L, "__gc");
      if (lua_rawget(L, 4) == LUA_TNIL) continue;  // 5: the finaliser
      lua_replace(L, 4);
      lua_insert(L, 3);  // 3: the finaliser, 4: the object
      const int status = lua_pcall(L, 1, 0, 2);
      if (status == LUA_OK) continue;
      std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "unknown error";
      if (core->limitRaised || status == LUA_ERRMEM) {
        lua_getfield(L, LUA_REGISTRYINDEX, kDueKey);  // the rest stay due
        for (lua_Integer j = i + 1; j <= count; ++j) {
          lua_rawgeti(L, 1, j);
          lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
        }
        core->finalisersDue = lua_rawlen(L, -1) > 0;
        if (status == LUA_ERRMEM) message = MemoryLimitMessage(*core);
        message = "in a finaliser (__gc): " + message;
        lua_pushlstring(L, message.data(), message.size());
        return lua_error(L);
      }
      HalvoCommon::DebugLog::Error("finaliser (__gc) error: " + message);
    }
  }
}

[[noreturn]] int Panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  throw LuaError(message != nullptr ? message : "unprotected error in a script state");
}

// Builds the table environments are copied from: the allowed base
// functions and the libraries scripts use.
int BuildSandbox(lua_State* L) {
  // Only what the sandbox hands on: a state is made for every battle run.
  constexpr luaL_Reg kOpened[] = {{LUA_GNAME, luaopen_base},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_MATHLIBNAME, luaopen_math}};
  for (const luaL_Reg& lib : kOpened) {
    luaL_requiref(L, lib.name, lib.func, 1);
    lua_pop(L, 1);
  }
  lua_getglobal(L, LUA_STRLIBNAME);
  InstallStringFunctions(L);
  lua_pop(L, 1);
  lua_getglobal(L, LUA_TABLIBNAME);
  InstallTableFunctions(L);
  lua_pop(L, 1);

  lua_newtable(L);  // guards: an object's entry lives as long as the object
  lua_newtable(L);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_setfield(L, LUA_REGISTRYINDEX, kGuardsKey);
  lua_newtable(L);
  lua_setfield(L, LUA_REGISTRYINDEX, kDueKey);
  luaL_newmetatable(L, kGuardMeta);
  lua_pushcfunction(L, QueueFinaliser);
  lua_setfield(L, -2, "__gc");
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
  lua_pushcfunction(L, SetMetatable);
  lua_setfield(L, -2, "setmetatable");
  lua_pushcfunction(L, XPCall);
  lua_setfield(L, -2, "xpcall");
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

// Room for what a sandbox table and each of its libraries hold, so the
// copies made for every file of every battle grow their tables once.
constexpr int kSandboxSlots = 32;

int MakeEnvironment(lua_State* L) {
  // Upvalue: the sandbox table.
  lua_createtable(L, 0, kSandboxSlots);
  lua_pushnil(L);
  while (lua_next(L, lua_upvalueindex(1)) != 0) {
    if (lua_type(L, -1) == LUA_TTABLE) {
      lua_createtable(L, 0, kSandboxSlots);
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

// One protected call in progress; the outermost one opens the budget and
// adds its time to the state's when it ends.
class CallScope {
 public:
  // A call refused (the state's time is spent) drops the function and
  // its `nargs` arguments.
  CallScope(lua_State* L, LuaCore& core, std::string_view callName, int nargs)
      : mCore(core), mOutermost(core.depth == 0) {
    if (mOutermost && core.budgeted) {
      try {
        OpenBudget(L, callName);
      } catch (...) {
        lua_pop(L, nargs + 1);
        throw;
      }
    }
    ++core.depth;
  }
  ~CallScope() {
    --mCore.depth;
    if (mOutermost && mCore.budgeted) mCore.timeUsed += ReadClock(mCore) - mCore.callStart;
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

  bool Outermost() const noexcept { return mOutermost; }

 private:
  void OpenBudget(lua_State* L, std::string_view callName) {
    LuaCore& core = mCore;
    ++core.callsBegun;
    core.callName = callName;
    if (core.timeUsed > core.timeLimit) throw LuaError(TimeLimitMessage(core));
    core.steps = 0;
    core.clockCountdown = LuaState::kStepTick;
    core.memoryRefused = false;
    core.limitRaised = false;
    core.callStart = ReadClock(core);
    // A fresh count; a watched call also hears every function it calls,
    // which moves no count.
    lua_sethook(L, StepHook, core.watch != nullptr ? LUA_MASKCOUNT | LUA_MASKCALL : LUA_MASKCOUNT,
                LuaState::kStepTick);
  }

  LuaCore& mCore;
  bool mOutermost;
};

// Lua's message for an overflow of its stack, with the limit added.
std::string DescribeOverflow(std::string message, const LuaCore& core) {
  if (message.ends_with("C stack overflow")) {
    message += " (nested native calls) in " + CallDescription(core);
  } else if (message.ends_with("stack overflow")) {
    message += " (script stack limit: " + std::to_string(LUAI_MAXSTACK) + " slots) in " + CallDescription(core);
  }
  return message;
}

}  // namespace

std::shared_ptr<LuaClock> SystemLuaClock() {
  static const std::shared_ptr<LuaClock> clock = std::make_shared<SystemClock>();
  return clock;
}

std::string PrintLine(lua_State* L) {
  const int n = lua_gettop(L);
  std::string line;
  for (int i = 1; i <= n; ++i) {
    size_t size = 0;
    const char* text = luaL_tolstring(L, i, &size);
    if (i > 1) line += '\t';
    line.append(text, size);
    lua_pop(L, 1);
  }
  return line;
}

void ChargeSteps(lua_State* L, uint64_t steps) {
  LuaCore* core = CoreOf(L);
  if (core != nullptr && core->budgeted && core->depth > 0) Spend(L, *core, steps, nullptr);
}

// --- LuaCallLock ---

namespace {

// Names the calling thread, never 0: the address of a variable of its own,
// which no thread alive at the same time shares.
uintptr_t LuaCallThread() noexcept {
  thread_local constinit char self = 0;
  return reinterpret_cast<uintptr_t>(&self);
}

// Whether this process may run LuaCallBarrier (asked once).
bool LuaCallBarrierReady() noexcept {
  static const bool ready = [] {
#ifdef __linux__
    const long commands = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0);
    return commands > 0 && (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0 &&
           syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0) == 0;
#else
    return false;
#endif
  }();
  return ready;
}

// A full memory barrier on every running thread of the process: a store
// before it and a load after it pair with any thread's plain store and
// load as if both threads had fenced.
void LuaCallBarrier() noexcept {
#ifdef __linux__
  // Registered in LuaCallBarrierReady; it fails for nothing else.
  if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0) == 0) return;
#endif
  std::abort();
}

}  // namespace

LuaCallLock::LuaCallLock()
    : mFirst(LuaCallThread()), mMode(LuaCallBarrierReady() ? kFirstThread : kShared) {}

// Nested, or the first thread while the lock is its alone: taken without
// an atomic read-modify-write. The first thread says it is inside, then
// looks at the mode; a thread turning the lock shared sets the mode, runs
// the barrier, then looks at mFirstInside. So one of them sees the other
// (a compiler fence suffices here: the barrier orders this thread's store
// and load).
bool LuaCallLock::LockQuick(uintptr_t self) noexcept {
  // The first thread's outermost lock is the one laid out straight.
  if (self == mFirst) [[likely]] {
    if (mFirstInside.load(std::memory_order_relaxed)) [[unlikely]] {  // only this thread stores it
      ++mDepth;
      return true;
    }
    if (mMode.load(std::memory_order_relaxed) == kFirstThread) [[likely]] {
      mFirstInside.store(true, std::memory_order_relaxed);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (mMode.load(std::memory_order_relaxed) == kFirstThread) [[likely]] {
        mDepth = 1;
        return true;
      }
      mFirstInside.store(false, std::memory_order_release);
      WakeWaiters();
    }
  }
  if (mOwner.load(std::memory_order_relaxed) == self) {  // only this thread stores its own name
    ++mDepth;
    return true;
  }
  return false;
}

bool LuaCallLock::Share(bool wait) {
  std::unique_lock<std::mutex> sleep(mSleep);
  if (mMode.load(std::memory_order_relaxed) == kShared) return true;
  if (mMode.load(std::memory_order_relaxed) == kFirstThread) {
    mMode.store(kTurning, std::memory_order_relaxed);
    LuaCallBarrier();
  }
  while (mFirstInside.load(std::memory_order_acquire)) {
    if (!wait) return false;
    mFree.wait_for(sleep, std::chrono::milliseconds(1));
  }
  mMode.store(kShared, std::memory_order_release);
  return true;
}

void LuaCallLock::lock() {
  const uintptr_t self = LuaCallThread();
  if (LockQuick(self)) [[likely]] return;
  if (mMode.load(std::memory_order_acquire) != kShared) Share(true);
  uintptr_t expected = 0;
  if (!mOwner.compare_exchange_strong(expected, self, std::memory_order_acquire, std::memory_order_relaxed))
    Wait(self);
  mDepth = 1;
}

bool LuaCallLock::try_lock() {
  const uintptr_t self = LuaCallThread();
  if (LockQuick(self)) return true;
  if (mMode.load(std::memory_order_acquire) != kShared && !Share(false)) return false;
  uintptr_t expected = 0;
  if (!mOwner.compare_exchange_strong(expected, self, std::memory_order_acquire, std::memory_order_relaxed))
    return false;
  mDepth = 1;
  return true;
}

void LuaCallLock::unlock() noexcept {
  if (--mDepth > 0) [[unlikely]] return;
  if (mFirstInside.load(std::memory_order_relaxed) && LuaCallThread() == mFirst) [[likely]] {
    mFirstInside.store(false, std::memory_order_release);
    if (mMode.load(std::memory_order_relaxed) != kFirstThread) [[unlikely]] WakeWaiters();  // one turns it shared
    return;
  }
  // Sequentially consistent with the waiter's count and its look at the
  // owner, so one of the two sees the other: no wake-up is lost.
  mOwner.store(0, std::memory_order_seq_cst);
  if (mWaiters.load(std::memory_order_seq_cst) != 0) WakeWaiters();
}

void LuaCallLock::Wait(uintptr_t self) {
  std::unique_lock<std::mutex> sleep(mSleep);
  mWaiters.fetch_add(1, std::memory_order_seq_cst);
  for (;;) {
    uintptr_t owner = 0;
    if (mOwner.compare_exchange_strong(owner, self, std::memory_order_seq_cst, std::memory_order_seq_cst)) break;
    mFree.wait_for(sleep, std::chrono::milliseconds(1));
  }
  mWaiters.fetch_sub(1, std::memory_order_relaxed);
}

void LuaCallLock::WakeWaiters() noexcept {
  // Under mSleep: a waiter is either still to look, or asleep.
  { const std::lock_guard<std::mutex> sleep(mSleep); }
  mFree.notify_all();
}

// --- LuaRef ---

LuaRef LuaRef::Pop(const std::shared_ptr<LuaCore>& core) {
  return Pop(core, core->L);
}

LuaRef LuaRef::Pop(const std::shared_ptr<LuaCore>& core, lua_State* L) {
  LuaRef ref;
  ref.mCore = core;
  ref.mGeneration = core->generation;
  ref.mRef = luaL_ref(L, LUA_REGISTRYINDEX);  // one registry for all threads of the state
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
  return IsLive() && mRef != LUA_REFNIL;
}

bool LuaRef::IsLive() const noexcept {
  return mCore != nullptr && mCore->L != nullptr && mCore->generation == mGeneration && mRef != LUA_NOREF;
}

lua_State* LuaRef::Push() const {
  if (mCore == nullptr || mRef == LUA_NOREF) throw LuaError("empty script reference");
  lua_State* L = mCore->L;
  if (L == nullptr || mCore->generation != mGeneration)
    throw LuaError("the script state of this reference is closed");
  if (!lua_checkstack(L, 1)) throw LuaError("script stack overflow");
  if (mRef == LUA_REFNIL) {
    lua_pushnil(L);
  } else {
    lua_rawgeti(L, LUA_REGISTRYINDEX, mRef);
  }
  return L;
}

lua_State* LuaRef::PushWith(const LuaRef& second) const {
  if (mCore == nullptr || mRef == LUA_NOREF || second.mCore != mCore || second.mRef == LUA_NOREF ||
      second.mGeneration != mGeneration) {
    lua_State* L = Push();
    try {
      if (second.mCore != mCore) throw LuaError("a script reference of another state");
      second.Push();
    } catch (...) {
      lua_pop(L, 1);
      throw;
    }
    return L;
  }
  lua_State* L = mCore->L;
  if (L == nullptr || mCore->generation != mGeneration) throw LuaError("the script state of this reference is closed");
  if (!lua_checkstack(L, 2)) throw LuaError("script stack overflow");
  for (const int ref : {mRef, second.mRef}) {
    if (ref == LUA_REFNIL) {
      lua_pushnil(L);
    } else {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    }
  }
  return L;
}

void LuaRef::Release() noexcept {
  if (mCore != nullptr && mCore->callLock != nullptr) {
    // Another thread may be inside a call of an application state.
    const std::lock_guard<LuaCallLock> guard(*mCore->callLock);
    if (IsValid()) luaL_unref(mCore->L, LUA_REGISTRYINDEX, mRef);
  } else if (IsValid()) {
    luaL_unref(mCore->L, LUA_REGISTRYINDEX, mRef);
  }
  mRef = LUA_NOREF;
  mCore.reset();
}

// --- LuaState ---

LuaState::LuaState(const LuaLimits& limits) : LuaState(LuaStateKind::Battle, limits) {}

LuaState::LuaState(LuaStateKind kind, const LuaLimits& limits) : mCore(std::make_shared<LuaCore>()) {
  const bool application = kind == LuaStateKind::Application;
  if (application) {
    mCore->budgeted = false;
    mCore->callLock = std::make_unique<LuaCallLock>();
    mCore->stepLimit = UINT64_MAX;
    mCore->memoryLimit = SIZE_MAX / 2;  // room for the native slack
    mCore->timeLimit = std::chrono::nanoseconds::max();
  } else {
    mCore->stepLimit = std::max<uint64_t>(limits.steps, kStepTick);
    mCore->memoryLimit = limits.memoryBytes;
    mCore->timeLimit = limits.time;
    mCore->arena = std::make_unique<LuaArena>();
  }
  mCore->clock = SystemLuaClock();
  lua_State* L = lua_newstate(Allocate, mCore.get());
  if (L == nullptr) throw LuaError("cannot create a script state: out of memory");
  lua_atpanic(L, Panic);
  mCore->L = L;
  *static_cast<LuaCore**>(lua_getextraspace(L)) = mCore.get();
  if (!application) lua_sethook(L, StepHook, LUA_MASKCOUNT, kStepTick);
  lua_pushcfunction(L, Traceback);  // stays at the bottom for every call
  mCore->handlerSlot = lua_gettop(L);
  lua_pushcfunction(L, application ? OpenApplicationLibraries : BuildSandbox);
  try {
    ProtectedCall(L, 0, 1, application ? "opening the application libraries" : "building the script sandbox");
  } catch (...) {
    Close();
    throw;
  }
  if (application) {
    lua_pop(L, 1);  // an application state's globals are its own
  } else {
    mSandboxRef = luaL_ref(L, LUA_REGISTRYINDEX);
  }
}

LuaState::~LuaState() {
  Close();
}

void LuaState::SetStepLimit(uint64_t steps) noexcept {
  mCore->stepLimit = std::max<uint64_t>(steps, kStepTick);
}

void LuaState::SetMemoryLimit(size_t bytes) noexcept {
  mCore->memoryLimit = bytes;
}

std::chrono::milliseconds LuaState::TimeLimit() const noexcept {
  return std::chrono::duration_cast<std::chrono::milliseconds>(mCore->timeLimit);
}

void LuaState::SetTimeLimit(std::chrono::milliseconds time) noexcept {
  mCore->timeLimit = time;
}

void LuaState::SetClock(std::shared_ptr<LuaClock> clock) {
  if (clock == nullptr) throw LuaError("a script state needs a clock");
  mCore->systemClock = clock == SystemLuaClock();
  mCore->clock = std::move(clock);
}

std::unique_lock<LuaCallLock> LuaState::Lock() const {
  if (mCore->callLock == nullptr) return {};
  return std::unique_lock<LuaCallLock>(*mCore->callLock);
}

void LuaState::Close() noexcept {
  const std::unique_lock<LuaCallLock> guard = Lock();
  if (mCore->L == nullptr) return;
  lua_State* L = mCore->L;
  // Finalisers already due run under a budget of their own; a failure only
  // goes to the log, since the state goes anyway.
  try {
    if (mCore->finalisersDue && lua_checkstack(L, 2)) {
      lua_pushcfunction(L, RunFinalisers);
      ProtectedCall(L, 0, 0, "the finalisers (__gc) run as the state closed");
    }
  } catch (const std::exception& e) {
    HalvoCommon::DebugLog::Error(std::string("closing a script state: ") + e.what());
  }
  mCore->L = nullptr;
  ++mCore->generation;
  lua_close(L);  // a guard found now only queues its object
  mCore->arena.reset();
}

lua_State* LuaState::Raw() const {
  if (mCore->L == nullptr) throw LuaError("the script state is closed");
  return mCore->L;
}

LuaRef LuaState::NewEnvironment() {
  lua_State* L = Raw();
  if (!mCore->budgeted) throw LuaError("an application state has no sandbox environments");
  if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
  lua_rawgeti(L, LUA_REGISTRYINDEX, mSandboxRef);
  lua_pushcclosure(L, MakeEnvironment, 1);
  ProtectedCall(L, 0, 1, "making a script environment");
  return LuaRef::Pop(mCore);
}

namespace {

// Loads `chunk` as the function on top of L; throws LuaError naming
// `chunkName` when it does not load.
void LoadChunk(lua_State* L, const LuaCore& core, std::string_view chunk, const char* mode,
               const std::string& chunkName) {
  if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
  const std::string name = "@" + chunkName;
  const int status = luaL_loadbufferx(L, chunk.data(), chunk.size(), name.c_str(), mode);
  if (status == LUA_OK) return;
  std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "cannot load script";
  lua_pop(L, 1);
  if (status == LUA_ERRMEM)
    message = "script memory limit reached (" + std::to_string(core.memoryLimit) + " bytes) loading " + chunkName;
  throw LuaError(std::move(message));
}

int AppendDump(lua_State*, const void* bytes, size_t size, void* out) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
  return 0;
}

}  // namespace

void LuaState::RunChunk(std::string_view text, const std::string& chunkName, const LuaRef& env) {
  LoadAndRun(text, "t", chunkName, env);
}

void LuaState::RunCompiledChunk(std::string_view compiled, const std::string& chunkName, const LuaRef& env) {
  LoadAndRun(compiled, "b", chunkName, env);
}

std::string LuaState::CompileChunk(std::string_view text, const std::string& chunkName) {
  const std::unique_lock<LuaCallLock> guard = Lock();
  lua_State* L = Raw();
  LoadChunk(L, *mCore, text, "t", chunkName);
  std::string compiled;
  lua_dump(L, AppendDump, &compiled, 0);
  lua_pop(L, 1);
  return compiled;
}

void LuaState::LoadAndRun(std::string_view chunk, const char* mode, const std::string& chunkName,
                          const LuaRef& env) {
  const std::unique_lock<LuaCallLock> guard = Lock();
  lua_State* L = Raw();
  LoadChunk(L, *mCore, chunk, mode, chunkName);
  try {
    env.Push();
  } catch (...) {
    lua_pop(L, 1);
    throw;
  }
  // A main chunk's first upvalue is its globals table.
  if (lua_setupvalue(L, -2, 1) == nullptr) lua_pop(L, 1);
  ProtectedCall(L, 0, 0, "the main chunk of " + chunkName);
}

namespace {

// Turns the failed call's error (on top, the results gone) and the
// traceback its handler kept into the LuaError ProtectedCall throws.
[[noreturn]] [[gnu::noinline]] void ThrowCallError(lua_State* L, const LuaCore& core, int status) {
  std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "unknown script error";
  lua_pop(L, 1);
  std::string traceback;
  if (lua_getfield(L, LUA_REGISTRYINDEX, kTracebackKey) == LUA_TSTRING) traceback = lua_tostring(L, -1);
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setfield(L, LUA_REGISTRYINDEX, kTracebackKey);
  if (status == LUA_ERRMEM || (core.memoryRefused && message.ends_with("not enough memory"))) {
    message = MemoryLimitMessage(core);
  } else if (status == LUA_ERRRUN) {
    message = DescribeOverflow(std::move(message), core);
  }
  throw LuaError(std::move(message), std::move(traceback));
}

// The finalisers the outermost call made due run as part of it; its
// results stay above `base` unless they fail. Returns the status.
[[gnu::noinline]] int RunDueFinalisers(lua_State* L, int base) {
  if (!lua_checkstack(L, 2)) return LUA_OK;
  const int top = lua_gettop(L);
  lua_pushcfunction(L, Traceback);
  lua_pushcfunction(L, RunFinalisers);
  const int status = lua_pcall(L, 0, 0, top + 1);
  if (status == LUA_OK) {
    lua_settop(L, top);
    return status;
  }
  lua_remove(L, top + 1);
  lua_rotate(L, base, 1);  // the error below the results, then drop them
  lua_settop(L, base);
  return status;
}

}  // namespace

namespace {

// Holds an application state's call lock, nothing for a battle state.
class HeldCallLock {
 public:
  explicit HeldCallLock(const LuaCore& core) : mLock(core.callLock.get()) {
    if (mLock != nullptr) mLock->lock();
  }
  ~HeldCallLock() {
    if (mLock != nullptr) mLock->unlock();
  }
  HeldCallLock(const HeldCallLock&) = delete;
  HeldCallLock& operator=(const HeldCallLock&) = delete;

 private:
  LuaCallLock* mLock;
};

// ProtectedCall with the call lock held.
void CallHeld(lua_State* L, LuaCore& core, int nargs, int nresults, std::string_view callName) {
  // The function's index, read where it is needed; a call keeping every
  // result has to know it before the call.
  int function = nresults == LUA_MULTRET ? lua_gettop(L) - nargs : 0;
  int status = LUA_OK;
  {
    CallScope scope(L, core, callName, nargs);
    // The main thread's handler serves when it is there in its slot (it is
    // not inside a native function that Lua called); else one is pushed
    // below the function for this call. Only this file pushes the handler,
    // so the slot holding it is never the function or an argument.
    const int slot = core.handlerSlot;
    if (L == core.L && slot > 0 && lua_tocfunction(L, slot) == Traceback) {
      status = lua_pcall(L, nargs, nresults, slot);
    } else {
      if (function == 0) function = lua_gettop(L) - nargs;
      if (!lua_checkstack(L, 2)) {
        lua_settop(L, function - 1);
        throw LuaError("script stack overflow");
      }
      lua_pushcfunction(L, Traceback);
      lua_insert(L, function);
      status = lua_pcall(L, nargs, nresults, function);
      lua_remove(L, function);
    }
    if (status == LUA_OK && scope.Outermost() && core.finalisersDue) {
      if (function == 0) function = lua_gettop(L) - nresults + 1;
      status = RunDueFinalisers(L, function);
    }
    if (status == LUA_OK) return;
  }
  ThrowCallError(L, core, status);
}

}  // namespace

// The first thread's outermost lock while the lock is its alone, the way
// every per-frame forward of a scripted component comes, taken and let go
// with no call.
struct LuaCallLockFirst {
  // True when taken; false, taking nothing, in any other case (lock()
  // then).
  [[gnu::always_inline]] static bool TryLock(LuaCallLock& lock) noexcept {
    if (LuaCallThread() != lock.mFirst || lock.mFirstInside.load(std::memory_order_relaxed) ||
        lock.mMode.load(std::memory_order_relaxed) != LuaCallLock::kFirstThread) [[unlikely]]
      return false;
    // As LockQuick: say so, then look at the mode again.
    lock.mFirstInside.store(true, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (lock.mMode.load(std::memory_order_relaxed) != LuaCallLock::kFirstThread) [[unlikely]] {
      lock.mFirstInside.store(false, std::memory_order_release);
      lock.WakeWaiters();
      return false;
    }
    lock.mDepth = 1;
    return true;
  }
  [[gnu::always_inline]] static void Unlock(LuaCallLock& lock) noexcept {
    lock.mDepth = 0;
    lock.mFirstInside.store(false, std::memory_order_release);
    if (lock.mMode.load(std::memory_order_relaxed) != LuaCallLock::kFirstThread) [[unlikely]]
      lock.WakeWaiters();  // one turns it shared
  }
};

namespace {

// Lets go of what LuaCallLockFirst::TryLock took.
class FirstCallLock {
 public:
  explicit FirstCallLock(LuaCallLock& lock) noexcept : mLock(lock) {}
  ~FirstCallLock() { LuaCallLockFirst::Unlock(mLock); }
  FirstCallLock(const FirstCallLock&) = delete;
  FirstCallLock& operator=(const FirstCallLock&) = delete;

 private:
  LuaCallLock& mLock;
};

// ProtectedCall with the lock held; flattened, so a battle state's calls
// make no calls between their entry and the Lua API.
[[gnu::flatten]] [[gnu::noinline]] void CallLocked(lua_State* L, LuaCore& core, int nargs, int nresults,
                                                  std::string_view callName) {
  const HeldCallLock guard(core);
  CallHeld(L, core, nargs, nresults, callName);
}

// LuaRef::Call with the lock taken the usual way; flattened as CallLocked.
[[gnu::flatten]] [[gnu::noinline]] void CallRefLocked(const LuaRef& ref, LuaCore& core, std::string_view callName) {
  const HeldCallLock guard(core);
  CallHeld(ref.Push(), core, 0, 0, callName);
}

[[gnu::noinline]] void CallHeldApart(lua_State* L, LuaCore& core, int nargs, int nresults,
                                     std::string_view callName) {
  CallHeld(L, core, nargs, nresults, callName);
}

// CallHeld for the first thread's outermost call into its application
// state (the lock taken by LuaCallLockFirst): its main thread with the handler
// in its slot, no budget, no call in progress. That is every per-frame
// forward, so this makes no calls but the interpreter's; any other case
// goes to CallHeld.
[[gnu::always_inline]] inline void CallFirst(lua_State* L, LuaCore& core, int nargs, int nresults,
                                             std::string_view callName) {
  const int slot = core.handlerSlot;
  if (L != core.L || core.budgeted || core.depth != 0 || nresults == LUA_MULTRET || slot <= 0 ||
      lua_tocfunction(L, slot) != Traceback) [[unlikely]] {
    CallHeldApart(L, core, nargs, nresults, callName);
    return;
  }
  core.depth = 1;
  int status = lua_pcall(L, nargs, nresults, slot);
  if (status == LUA_OK && core.finalisersDue) [[unlikely]]
    status = RunDueFinalisers(L, lua_gettop(L) - nresults + 1);
  core.depth = 0;
  if (status != LUA_OK) [[unlikely]] ThrowCallError(L, core, status);
}

// ProtectedCall into an application state.
[[gnu::noinline]] void CallApplication(lua_State* L, LuaCore& core, int nargs, int nresults,
                                       std::string_view callName) {
  if (!LuaCallLockFirst::TryLock(*core.callLock)) [[unlikely]] {
    CallLocked(L, core, nargs, nresults, callName);
    return;
  }
  const FirstCallLock held(*core.callLock);
  CallFirst(L, core, nargs, nresults, callName);
}

}  // namespace

// Flattened for a battle state's calls, as CallLocked.
[[gnu::flatten]] void ProtectedCall(lua_State* L, int nargs, int nresults, std::string_view callName) {
  LuaCore* core = CoreOf(L);
  if (core->callLock != nullptr) {
    CallApplication(L, *core, nargs, nresults, callName);
    return;
  }
  CallHeld(L, *core, nargs, nresults, callName);
}

void LuaRef::Call(std::string_view callName) const {
  LuaCore* core = mCore.get();
  if (core == nullptr) throw LuaError("empty script reference");
  if (LuaCallLock* lock = core->callLock.get(); lock != nullptr && LuaCallLockFirst::TryLock(*lock)) [[likely]] {
    const FirstCallLock held(*lock);
    lua_State* L = core->L;
    if (L != nullptr && core->generation == mGeneration && mRef != LUA_NOREF && mRef != LUA_REFNIL &&
        lua_checkstack(L, 1)) [[likely]] {
      lua_rawgeti(L, LUA_REGISTRYINDEX, mRef);
      CallFirst(L, *core, 0, 0, callName);
      return;
    }
    CallHeldApart(Push(), *core, 0, 0, callName);  // Push throws for what the test above refused
    return;
  }
  CallRefLocked(*this, *core, callName);
}

}  // namespace Platform::Lua
