#pragma once

// Functions across the boundary.
//
// Delegate<R(Args...)>::FromLua turns a script function into a
// std::function of that signature: a call pushes the arguments through
// the marshaller, runs the function in a protected call and reads its
// result as an R. Copies share the one reference; the last to go
// releases it.
//
// A script's failure inside such a call (an error it raises, a result
// that does not fit R, a call after its state closed) is by default the
// script's own trouble, not the native caller's: it is written to the
// engine log at error level with the script's stack, and the call returns
// R's failure value (R{}: false, 0, empty, null), as an unset hook would
// answer. Where a script of the same state runs below the native caller
// (a script called native code that called back), the error goes on to
// that script instead, as a Lua error would; it is reported where it
// leaves the outermost script. A caller that has its own rule for a
// failing handler (the reply bridge drops it) asks for
// ScriptErrors::Propagate and always gets the LuaError.
//
// The std::function holding a script call may be replaced by the very
// script it calls (a hook clearing itself); the call keeps what it needs
// on its own stack, so that is safe.
//
// The other way, a std::function (or any bound callable) reaches scripts
// as a function whose arguments are read by the marshaller; a native
// exception inside it becomes a script error. A script function that went
// to native code and comes back is the same function again.
//
// NativeEvent<Args...> is a multicast event native classes can expose to
// scripts (ClassBinder::Event).
//
// REQUIRES: InstallMarshal ran for the state of a function made into a
// delegate. Threading: a delegate is called on its state's thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/lua/lua_marshal.h"

namespace Platform::Lua {

// What a failing script function does to its native caller.
enum class ScriptErrors {
  Report,     // logged with the script's stack; the call returns R{}
  Propagate,  // the caller gets the LuaError
};

namespace detail {

template <class... A>
struct TypeList {};

// Return and parameter types of a callable.
template <class F>
struct FnTraits : FnTraits<decltype(&std::remove_cvref_t<F>::operator())> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  using Result = R;
  using Params = TypeList<A...>;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> : FnTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

// One callable of a name, as scripts call it.
struct Overload {
  int arity = 0;  // Lua arguments, self included
  // The sum of the arguments' fits (lua_marshal.h Match), -1 when one
  // does not fit.
  int (*score)(lua_State* L) = nullptr;
  // Reads the arguments from index 1, calls, pushes the results.
  int (*call)(lua_State* L, const Overload& self) = nullptr;
  std::shared_ptr<const void> fn;
  std::string function;             // "Probe.Scale", for messages
  std::vector<std::string> params;  // names of the parameters, may be short
  bool method = false;              // argument 1 is the object

  ArgContext Context(int index) const {
    const int position = method ? index - 1 : index;
    std::string_view name;
    if (position >= 1 && static_cast<size_t>(position) <= params.size())
      name = params[static_cast<size_t>(position - 1)];
    return ArgContext{function, position, name};
  }
};

template <class T>
using ReadType = decltype(MarshalOf<T>::Read(std::declval<lua_State*>(), 0, std::declval<const ArgContext&>()));

template <class F, class R, class... A, size_t... I>
int CallOverload(lua_State* L, const Overload& o, std::index_sequence<I...>) {
  const F& f = *static_cast<const F*>(o.fn.get());
  // Braced: the arguments are read in order.
  std::tuple<ReadType<A>...> args{MarshalOf<A>::Read(L, static_cast<int>(I) + 1, o.Context(static_cast<int>(I) + 1))...};
  if constexpr (std::is_void_v<R>) {
    std::invoke(f, static_cast<ReadType<A>&&>(std::get<I>(args))...);
    return 0;
  } else {
    decltype(auto) result = std::invoke(f, static_cast<ReadType<A>&&>(std::get<I>(args))...);
    MarshalOf<R>::Push(L, result);
    return 1;
  }
}

template <class... A, size_t... I>
int ScoreOverload([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
  int total = 0;
  bool fits = true;
  ((fits = fits && [&] {
     const int s = MarshalOf<A>::Match(L, static_cast<int>(I) + 1);
     total += s;
     return s > 0;
   }()),
   ...);
  return fits ? total : -1;
}

template <class F, class R, class... A>
Overload MakeOverloadOf(F f, TypeList<A...>, std::string function, std::vector<std::string> params, bool method) {
  Overload o;
  o.arity = static_cast<int>(sizeof...(A));
  o.score = [](lua_State* L) { return ScoreOverload<A...>(L, std::index_sequence_for<A...>{}); };
  o.call = [](lua_State* L, const Overload& self) {
    return CallOverload<F, R, A...>(L, self, std::index_sequence_for<A...>{});
  };
  o.fn = std::make_shared<const F>(std::move(f));
  o.function = std::move(function);
  o.params = std::move(params);
  o.method = method;
  return o;
}

// An overload of the callable `f`, its parameters deduced.
template <class F>
Overload MakeOverload(F f, std::string function, std::vector<std::string> params = {}, bool method = false) {
  using Traits = FnTraits<std::decay_t<F>>;
  return MakeOverloadOf<std::decay_t<F>, typename Traits::Result>(std::move(f), typename Traits::Params{},
                                                                   std::move(function), std::move(params), method);
}

using OverloadSet = std::vector<Overload>;

// Picks the overload for the arguments on the stack and calls it: by
// arity, then, among several, the best fit of the argument kinds (an exact
// kind beats a conversion; the first declared wins a tie). Raises a Lua
// error when none fits. Lua-called code only.
int CallOverloads(lua_State* L, const OverloadSet& set);
// A C closure calling CallOverloads for the set its upvalue 1 points at.
int DispatchOverloads(lua_State* L);
// Pushes a function over `set`, which outlives the function.
void PushOverloads(lua_State* L, const OverloadSet* set);
// Pushes a function owning `set`.
void PushOwnedOverloads(lua_State* L, OverloadSet set);

// A script function kept for native callers.
class ScriptFunction {
 public:
  ScriptFunction(std::shared_ptr<LuaRef> ref, std::string name, ScriptErrors errors = ScriptErrors::Report)
      : mRef(std::move(ref)), mName(std::move(name)), mErrors(errors) {}
  // Pushes the function; throws LuaError when its state is closed.
  lua_State* Push() const { return mRef->Push(); }
  // Holds the call lock of its state (LuaRef::Lock) for a push and a call.
  std::unique_lock<LuaCallLock> Lock() const { return mRef->Lock(); }
  // Calls the function with no arguments, dropping its results
  // (LuaRef::Call).
  void Call() const { mRef->Call(mName); }
  // Pushes the function onto L iff it lives in L's state (and that is
  // open); L may be a coroutine.
  bool PushInto(lua_State* L) const;
  // True iff the value at `idx` of L is this function.
  bool Is(lua_State* L, int idx) const;
  const std::string& Name() const noexcept { return mName; }
  ScriptErrors Errors() const noexcept { return mErrors; }
  // True while a script of this function's state runs on its main thread
  // (native code called from a script); false once the state is closed.
  bool ScriptRunning() const;

 private:
  std::shared_ptr<LuaRef> mRef;
  std::string mName;
  ScriptErrors mErrors;
};

// Keeps the function at `idx` of L (the main thread or a coroutine);
// throws LuaError when it is no function.
ScriptFunction KeepFunction(lua_State* L, int idx, std::string name, ScriptErrors errors = ScriptErrors::Report);
ScriptFunction KeepFunction(const LuaRef& fn, std::string name, ScriptErrors errors = ScriptErrors::Report);
// Writes a failed script call to the engine log (error level, the
// script's stack as the entry's trace).
void ReportScriptError(const std::string& name, const LuaError& error);
// A second reference to the function `fn` holds; throws LuaError when it
// is no function or its state is closed.
LuaRef KeepFunctionRef(const LuaRef& fn);

template <class Sig>
struct ScriptCall;

// The callable inside a delegate's std::function.
template <class R, class... A>
struct ScriptCall<R(A...)> {
  ScriptFunction fn;

  R operator()(A... args) const {
    // A copy: the script may replace the std::function that holds *this.
    const ScriptFunction f = fn;
    if (f.Errors() == ScriptErrors::Propagate) return Run(f, args...);
    try {
      return Run(f, args...);
    } catch (const LuaError& e) {
      if (f.ScriptRunning()) throw;
      ReportScriptError(f.Name(), e);
      if constexpr (!std::is_void_v<R>) return R{};
    }
  }

  static R Run(const ScriptFunction& fn, const A&... args) {
    const auto guard = fn.Lock();
    lua_State* L = fn.Push();
    const int base = lua_gettop(L) - 1;
    try {
      if (!lua_checkstack(L, static_cast<int>(sizeof...(A)) + 2)) throw LuaError("script stack overflow");
      (MarshalOf<A>::Push(L, args), ...);
    } catch (const std::exception&) {  // Lua's own errors reset the stack
      lua_settop(L, base);
      throw;
    }
    ProtectedCall(L, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1, fn.Name());
    if constexpr (!std::is_void_v<R>) {
      try {
        R result = MarshalOf<R>::Read(L, -1, ArgContext{fn.Name(), ArgContext::kResult, {}});
        lua_settop(L, base);
        return result;
      } catch (const std::exception&) {  // Lua's own errors reset the stack
        lua_settop(L, base);
        throw;
      }
    }
  }
};

}  // namespace detail

template <class Sig>
struct Delegate;

template <class R, class... A>
struct Delegate<R(A...)> {
  using Function = std::function<R(A...)>;

  // A std::function calling `fn`; `name` names it in errors ("'OnFocus'
  // handler"). Throws LuaError when `fn` is no function or its state is
  // closed.
  static Function FromLua(const LuaRef& fn, std::string name = "a script function",
                          ScriptErrors errors = ScriptErrors::Report) {
    return Function(detail::ScriptCall<R(A...)>{detail::KeepFunction(fn, std::move(name), errors)});
  }
  static Function FromStack(lua_State* L, int idx, std::string name = "a script function",
                            ScriptErrors errors = ScriptErrors::Report) {
    return Function(detail::ScriptCall<R(A...)>{detail::KeepFunction(L, idx, std::move(name), errors)});
  }
  // The script function behind `f`, or null when it wraps none.
  static const detail::ScriptFunction* ScriptOf(const Function& f) {
    const auto* call = f.template target<detail::ScriptCall<R(A...)>>();
    return call != nullptr ? &call->fn : nullptr;
  }
};

// Drops `hook` when a script installed it (its state is going away); a
// native hook stays.
template <class R, class... A>
void ForgetScriptHook(std::function<R(A...)>& hook) {
  if (Delegate<R(A...)>::ScriptOf(hook) != nullptr) hook = nullptr;
}

// A function value: nil <-> empty.
template <class R, class... A>
struct Marshal<std::function<R(A...)>> {
  using Function = std::function<R(A...)>;
  static void Push(lua_State* L, const Function& f) {
    if (!f) {
      lua_pushnil(L);
      return;
    }
    const detail::ScriptFunction* script = Delegate<R(A...)>::ScriptOf(f);
    if (script != nullptr && script->PushInto(L)) return;
    detail::PushOwnedOverloads(
        L, {detail::MakeOverloadOf<Function, R>(f, detail::TypeList<A...>{}, "a native function", {}, false)});
  }
  static Function Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_isnoneornil(L, idx)) return {};
    if (lua_type(L, idx) != LUA_TFUNCTION) ThrowBadValue(ctx, ExpectedText(L, idx, "function"));
    return Delegate<R(A...)>::FromStack(L, idx);
  }
  static int Match(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return 1;
    return lua_type(L, idx) == LUA_TFUNCTION ? 2 : 0;
  }
};

// A multicast event: handlers run in the order they were added. A handler
// added or removed during Invoke takes effect from the next Invoke; an
// exception of a handler stops the call and goes to the caller.
template <class... A>
class NativeEvent {
 public:
  using Handler = std::function<void(A...)>;

  void Add(Handler handler) {
    if (handler) mHandlers.push_back(std::make_shared<Handler>(std::move(handler)));
  }
  // Removes the last handler `same` accepts; returns whether there was one.
  template <class Pred>
  bool RemoveLast(Pred same) {
    for (size_t i = mHandlers.size(); i-- > 0;) {
      if (same(*mHandlers[i])) {
        mHandlers.erase(mHandlers.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  void Clear() { mHandlers.clear(); }
  size_t Count() const noexcept { return mHandlers.size(); }
  void Invoke(A... args) const {
    const auto handlers = mHandlers;
    for (const auto& h : handlers) (*h)(args...);
  }

 private:
  std::vector<std::shared_ptr<Handler>> mHandlers;
};

}  // namespace Platform::Lua
