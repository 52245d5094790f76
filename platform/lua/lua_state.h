#pragma once

// One Lua interpreter state and references into it.
//
// Every call from native code into Lua goes through ProtectedCall, which
// runs it under a traceback handler and turns a failure into a LuaError.
// Scripts see only the base functions, string, table and math; they
// cannot load code from text or files, and each loaded file runs in an
// environment table of its own (NewEnvironment).
//
// Battles must not hang on a runaway script, exhaust the machine, or
// replay differently. A state has three limits (LuaLimits):
// - steps: each call from native code may run at most StepLimit()
//   instructions, counted in ticks of kStepTick across the script calls
//   nested inside it, script finalisers included; C-side library work is
//   charged as instructions too (pattern matching per elementary step,
//   the table functions per element, pairs per key, one per 64 bytes the
//   state allocates, a refused allocation as much as the whole heap, which
//   Lua collects before it gives up). Past it every instruction fails and
//   a script's xpcall handler no longer runs, so a script that catches the
//   error cannot run on in its own loop;
// - memory: the bytes the state holds; an allocation past it fails with
//   Lua's memory error (between calls native code may go 1 MiB past it);
// - time: the wall-clock time all calls of the state take together, a
//   last guard for work the other two do not see; once spent, every later
//   call fails at once.
// Steps and memory are counted alike on every build and run; the clock is
// not, and only matters for a script that is broken anyway. A limit error
// is a LuaError naming the call (script file and function) and the limit
// with its value.
//
// `pairs` visits a table's keys in a fixed order, whatever the string
// hashing of the run: 1..n of the array part first, then the other keys
// sorted, numbers ascending, then strings bytewise, then false before
// true; a key of another type is an error. `next`, whose order follows
// the hashing, is not offered. `table.sort(t [, comp])` is a stable merge
// sort: one order for one input whatever the array size, equal elements
// in their input order; an error of the order function (or of comparing
// with `<`) is the sort's error. The pattern functions of `string` are our
// own matcher (lua_pattern.h) with the manual's semantics.
//
// Finalisers (`__gc` in a metatable given to setmetatable) run at call
// boundaries rather than inside the collector: an object found garbage is
// queued, and the queue runs when the outermost call from native code
// ends, under that call's budget (a limit reached there fails the call),
// and when the state closes, under a fresh budget (errors go to the
// battle log). An error a finaliser raises otherwise is logged and
// dropped, as Lua drops it. Objects still reachable when the state closes
// are not finalised.
//
// A LuaRef remembers the state and its generation: once the state is
// closed, using the reference throws LuaError instead of touching freed
// memory. A battle state belongs to one thread.
//
// An application state (LuaStateKind::Application) is the client's own:
// its scripts are the game's resources, not data from a peer, so it has
// none of the three limits, runs on Lua's standard libraries (no io, os,
// debug or file loading), and its globals are the state's real global
// table. Its calls may come from more than one thread: one recursive lock
// (Lock()) serialises every protected call and every reference release;
// callers that push values before a call hold it across the whole
// sequence.
//
// The main thread of a state keeps the traceback handler of protected
// calls in its lowest stack slot, so native code outside any call sees one
// value on that stack, not an empty one (lua_gettop is then
// LuaState::kBaseStackHeight). Native code must not pop below it; a call
// made when it is gone still works, only slower.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/lua/lua_error.h"

struct lua_State;

namespace Platform::Lua {

class LuaArena;
struct CallWatch;

// Where a state reads the time its calls take. Tests pass a fake.
class LuaClock {
 public:
  virtual ~LuaClock() = default;
  // Returns a monotonic time.
  virtual std::chrono::nanoseconds Now() = 0;
};

// The monotonic clock of the machine.
std::shared_ptr<LuaClock> SystemLuaClock();

enum class LuaStateKind {
  Battle,       // sandboxed, with the limits below
  Application,  // the client's scripts: no limits, locked calls
};

struct LuaLimits {
  // Instructions one call from native code may run.
  uint64_t steps = 50'000'000;
  // Bytes a state may hold: 64 MiB, so eight battle runs at once stay
  // within half a gibibyte of scripts. A battle's scripts hold well under
  // one.
  size_t memoryBytes = size_t{64} << 20;
  // Wall-clock time all calls of one state (one battle run) may take; a
  // battle's scripts take milliseconds.
  std::chrono::milliseconds time{30'000};
};

// The call lock of an application state: recursive, and cheap for the
// thread that holds it. Any thread may lock; only the holder unlocks.
// Usable with std::unique_lock.
//
// Most calls come from one thread, the one that made the lock: until
// another thread locks it, that thread takes and lets go of it with plain
// loads and stores, no atomic read-modify-write. The first other thread
// turns the lock shared for good, once: it raises a flag and runs a
// process-wide memory barrier (membarrier), so the first thread either
// sees the flag or is seen inside, and then waits for it to leave. From
// then on the first lock of a call is one compare-exchange and the last
// unlock a store. A nested lock is always a load and an increment.
// Without membarrier the lock is shared from the start.
//
// A thread that has to wait sleeps until the holder lets go. It also
// looks again each millisecond: the first thread's quick unlock, having
// no fence, may miss a thread that is turning the lock shared.
class LuaCallLock {
 public:
  LuaCallLock();
  void lock();
  bool try_lock();
  void unlock() noexcept;

 private:
  // The first thread's outermost lock, taken and let go inline
  // (lua_state.cpp).
  friend struct LuaCallLockFirst;

  enum Mode : int { kFirstThread, kTurning, kShared };

  // A nested lock, or the first thread's while the lock is not shared;
  // false when a compare-exchange has to take it.
  bool LockQuick(uintptr_t self) noexcept;
  // Turns the lock shared; false when `wait` is false and the first
  // thread is inside.
  bool Share(bool wait);
  void Wait(uintptr_t self);
  void WakeWaiters() noexcept;

  const uintptr_t mFirst;               // names the thread that made the lock
  std::atomic<int> mMode;
  std::atomic<bool> mFirstInside{false};  // written by the first thread alone
  std::atomic<uintptr_t> mOwner{0};     // the shared holder's thread; 0 when free
  std::atomic<uint32_t> mWaiters{0};
  uint32_t mDepth = 0;  // the holder's locks; only the holder touches it
  std::mutex mSleep;
  std::condition_variable mFree;
};

// What references share with their state; outlives the state itself.
// The fields every call reads and writes come first, so a call from
// native code touches the fewest cache lines.
struct LuaCore {
  lua_State* L = nullptr;   // null once closed
  uint64_t generation = 0;  // changes when the state closes
  // Serialises the calls of an application state; null for a battle one.
  std::unique_ptr<LuaCallLock> callLock;

  // The budget of the call from native code in progress: counted across
  // the script calls nested inside it.
  uint64_t stepLimit = 0;
  uint64_t steps = 0;
  int64_t clockCountdown = 0;  // steps until the clock is read again
  int depth = 0;               // protected calls in progress
  // The main thread's stack slot holding the traceback handler; 0 for none.
  int handlerSlot = 0;
  // False for an application state: no steps, time or memory are counted.
  bool budgeted = true;
  bool limitRaised = false;    // a step or time limit error was raised in it
  bool memoryRefused = false;  // since the outermost call began
  bool finalisersDue = false;
  // The clock is SystemLuaClock(), read without a virtual call.
  bool systemClock = true;
  // What the outermost call runs, for errors: the caller's text, valid
  // while that call runs (only then is it read).
  std::string_view callName;
  // The outermost call of a battle state being watched (lua_object.h);
  // null for any other. Set before the call, cleared after it.
  CallWatch* watch = nullptr;
  std::chrono::nanoseconds timeLimit{0};
  std::chrono::nanoseconds timeUsed{0};  // by calls that have ended
  std::chrono::nanoseconds callStart{0};
  // Outermost calls begun in a battle state, and blocks the allocator
  // handed out (below), ever: while both stand still no script code ran
  // and the collector did not run.
  uint64_t callsBegun = 0;

  LuaCore();
  ~LuaCore();
  LuaCore(const LuaCore&) = delete;
  LuaCore& operator=(const LuaCore&) = delete;

  size_t memoryLimit = 0;
  size_t memoryUsed = 0;
  uint64_t allocations = 0;
  // Where a battle state's small blocks live; null for an application
  // state and once the state is closed.
  std::unique_ptr<LuaArena> arena;

  std::shared_ptr<LuaClock> clock;

  // Registry slots of the object binding's tables (lua_object.cpp): an
  // integer key finds them faster than an address key would.
  int handleMetaSlot = 0;
  int handlesSlot = 0;
  int membersSlot = 0;
};

// A Lua value kept alive in the registry of its state.
class LuaRef {
 public:
  LuaRef() = default;
  // Pops the value on top of `core`'s stack and keeps it.
  static LuaRef Pop(const std::shared_ptr<LuaCore>& core);
  // The same from L, the main thread or a coroutine of `core`'s state.
  static LuaRef Pop(const std::shared_ptr<LuaCore>& core, lua_State* L);
  ~LuaRef();
  LuaRef(const LuaRef&) = delete;
  LuaRef& operator=(const LuaRef&) = delete;
  LuaRef(LuaRef&& other) noexcept;
  LuaRef& operator=(LuaRef&& other) noexcept;

  // True when nothing was taken, or the reference was moved from.
  bool IsEmpty() const noexcept { return mCore == nullptr; }
  // False for an empty reference, for nil and for one into a closed state.
  bool IsValid() const noexcept;
  // True when the reference was taken (nil included) and its state is
  // still the one it was taken in.
  bool IsLive() const noexcept;
  // Pushes the value (nil for a reference to nil) and returns its state;
  // throws LuaError when the reference is empty or its state is closed or
  // replaced.
  lua_State* Push() const;
  // Pushes the value, then `second`'s, with one stack check; throws as
  // Push, and when `second` is of another state.
  lua_State* PushWith(const LuaRef& second) const;
  // Holds the call lock of the reference's state (as LuaState::Lock);
  // an empty lock for an empty reference or a battle state.
  std::unique_lock<LuaCallLock> Lock() const {
    if (mCore == nullptr || mCore->callLock == nullptr) return {};
    return std::unique_lock<LuaCallLock>(*mCore->callLock);
  }
  // Pushes the value and calls it with no arguments, dropping its
  // results: ProtectedCall under the state's call lock. Throws as Push and
  // ProtectedCall.
  void Call(std::string_view callName = {}) const;

 private:
  void Release() noexcept;

  std::shared_ptr<LuaCore> mCore;
  uint64_t mGeneration = 0;
  int mRef = -2;  // LUA_NOREF
};

class LuaState {
 public:
  static constexpr uint64_t kDefaultStepLimit = LuaLimits{}.steps;
  static constexpr int kStepTick = 1000;
  // Values on the main thread's stack outside any call: the handler.
  static constexpr int kBaseStackHeight = 1;

  explicit LuaState(const LuaLimits& limits = {});
  // An application state ignores `limits`.
  explicit LuaState(LuaStateKind kind, const LuaLimits& limits = {});
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  // Runs the finalisers already due, then closes the interpreter;
  // references into it fail from now on.
  void Close() noexcept;
  bool IsOpen() const noexcept { return mCore->L != nullptr; }
  // The interpreter; throws LuaError once closed.
  lua_State* Raw() const;
  const std::shared_ptr<LuaCore>& Core() const noexcept { return mCore; }
  LuaStateKind Kind() const noexcept {
    return mCore->budgeted ? LuaStateKind::Battle : LuaStateKind::Application;
  }
  // Holds the call lock of an application state; an empty lock for a
  // battle state, which has none.
  std::unique_lock<LuaCallLock> Lock() const;

  // Instructions one call from native code may run; at least one tick.
  uint64_t StepLimit() const noexcept { return mCore->stepLimit; }
  void SetStepLimit(uint64_t steps) noexcept;
  // Bytes the state may hold; lowering it below MemoryUsed() makes every
  // growth fail until enough is freed.
  size_t MemoryLimit() const noexcept { return mCore->memoryLimit; }
  void SetMemoryLimit(size_t bytes) noexcept;
  size_t MemoryUsed() const noexcept { return mCore->memoryUsed; }
  // Wall-clock time all calls may take together, and the time they took.
  std::chrono::milliseconds TimeLimit() const noexcept;
  void SetTimeLimit(std::chrono::milliseconds time) noexcept;
  std::chrono::nanoseconds TimeUsed() const noexcept { return mCore->timeUsed; }
  // REQUIRES: no call is in progress; `clock` is not null.
  void SetClock(std::shared_ptr<LuaClock> clock);

  // Battle states only. A new environment table holding the functions
  // and libraries scripts may use; library tables are copies, so a script changing them changes
  // only its own.
  LuaRef NewEnvironment();
  // Compiles `text` (source text only, never precompiled chunks) as a
  // function whose globals are `env`, and runs it once. Throws LuaError on
  // a syntax or run-time error. The chunk is named "@" + chunkName, so
  // messages name it as it stands ("Test/Boom.lua:3: boom").
  void RunChunk(std::string_view text, const std::string& chunkName, const LuaRef& env);
  // Compiles `text` as RunChunk does, without running it, and returns the
  // chunk in Lua's binary form, line information kept, for
  // RunCompiledChunk in any state of this program. Throws as RunChunk.
  std::string CompileChunk(std::string_view text, const std::string& chunkName);
  // Runs a chunk CompileChunk gave as RunChunk runs its text.
  // REQUIRES: `compiled` comes from CompileChunk of this program, never
  // from outside (a damaged binary chunk is not checked).
  void RunCompiledChunk(std::string_view compiled, const std::string& chunkName, const LuaRef& env);

 private:
  // Loads `chunk` (text or, for `mode` "b", binary) and runs it in `env`.
  void LoadAndRun(std::string_view chunk, const char* mode, const std::string& chunkName, const LuaRef& env);

  std::shared_ptr<LuaCore> mCore;
  int mSandboxRef = -2;
};

// Calls the function below `nargs` arguments on top of L's stack, leaving
// `nresults` results. Throws LuaError{message, traceback} on failure; the
// stack is then as before the function was pushed.
// `callName` names the call in a limit error when it is the outermost
// one ("'OH_1001' of 1001/1001.lua").
void ProtectedCall(lua_State* L, int nargs, int nresults, std::string_view callName = {});

}  // namespace Platform::Lua
