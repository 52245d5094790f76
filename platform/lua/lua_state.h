#pragma once

// One Lua interpreter state and references into it.
//
// Every call from native code into Lua goes through ProtectedCall, which
// runs it under a traceback handler and turns a failure into a LuaError.
// Scripts see only the base functions, string, table and math; they
// cannot load code from text or files, and each loaded file runs in an
// environment table of its own (NewEnvironment).
//
// Battles must not hang on a runaway script and must replay alike: each
// call from native code may run at most StepLimit() Lua instructions
// (counted in ticks of kStepTick, calls nested inside it included) and
// then fails with LuaError "script step limit reached ...". `pairs`
// visits a table's keys in a fixed order, whatever the string hashing
// of the run: 1..n of the array part first, then the other keys sorted,
// numbers ascending, then strings bytewise, then false before true; a key
// of another type is an error. `next`, whose order follows the hashing,
// is not offered. `table.sort(t [, comp])` is a stable merge sort: one
// order for one input whatever the array size, equal elements in their
// input order; an error of the order function (or of comparing with `<`)
// is the sort's error.
//
// A LuaRef remembers the state and its generation: once the state is
// closed, using the reference throws LuaError instead of touching freed
// memory. A state belongs to one thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/lua/lua_error.h"

struct lua_State;

namespace Platform::Lua {

// What references share with their state; outlives the state itself.
struct LuaCore {
  lua_State* L = nullptr;   // null once closed
  uint64_t generation = 0;  // changes when the state closes
  // The step budget of one call from native code, counted across the
  // script calls nested inside it.
  uint64_t stepLimit = 0;
  uint64_t steps = 0;
  int depth = 0;          // protected calls in progress
  std::string callName;   // what the outermost one runs, for the error
};

// A Lua value kept alive in the registry of its state.
class LuaRef {
 public:
  LuaRef() = default;
  // Pops the value on top of `core`'s stack and keeps it.
  static LuaRef Pop(const std::shared_ptr<LuaCore>& core);
  ~LuaRef();
  LuaRef(const LuaRef&) = delete;
  LuaRef& operator=(const LuaRef&) = delete;
  LuaRef(LuaRef&& other) noexcept;
  LuaRef& operator=(LuaRef&& other) noexcept;

  // False for an empty reference and for one into a closed state.
  bool IsValid() const noexcept;
  // Pushes the value and returns its state; throws LuaError when the
  // reference is empty or its state is closed.
  lua_State* Push() const;

 private:
  void Release() noexcept;

  std::shared_ptr<LuaCore> mCore;
  uint64_t mGeneration = 0;
  int mRef = -2;  // LUA_NOREF
};

class LuaState {
 public:
  static constexpr uint64_t kDefaultStepLimit = 50'000'000;
  static constexpr int kStepTick = 1000;

  LuaState();
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  // Closes the interpreter; references into it fail from now on.
  void Close() noexcept;
  bool IsOpen() const noexcept { return mCore->L != nullptr; }
  // The interpreter; throws LuaError once closed.
  lua_State* Raw() const;
  const std::shared_ptr<LuaCore>& Core() const noexcept { return mCore; }

  // Instructions one call from native code may run; at least one tick.
  uint64_t StepLimit() const noexcept { return mCore->stepLimit; }
  void SetStepLimit(uint64_t steps) noexcept;

  // A new environment table holding the functions and libraries scripts
  // may use; library tables are copies, so a script changing them changes
  // only its own.
  LuaRef NewEnvironment();
  // Compiles `text` (source text only, never precompiled chunks) as a
  // function whose globals are `env`, and runs it once. Throws LuaError on
  // a syntax or run-time error.
  void RunChunk(std::string_view text, const std::string& chunkName, const LuaRef& env);

 private:
  std::shared_ptr<LuaCore> mCore;
  int mSandboxRef = -2;
};

// Calls the function below `nargs` arguments on top of L's stack, leaving
// `nresults` results. Throws LuaError{message, traceback} on failure; the
// stack is then as before the function was pushed.
// `callName` names the call in a step-limit error when it is the
// outermost one.
void ProtectedCall(lua_State* L, int nargs, int nresults, std::string_view callName = {});

}  // namespace Platform::Lua
