#pragma once

// The bridges through which battle code runs its scene, skill and buff
// scripts. The battle code owns no interpreter: the battle flow implements
// these interfaces over its script binding and registers them through
// HalvoLuaFactory.
//
// Threading: a state and everything loaded into it belong to one thread
// (one per headless run); a state is never shared between threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/routine.h"
#include "base/lang/str.h"

namespace HalvoCommon {

// One argument or result of a script call: nil, a boolean, a number of its
// declared width (forces as u8, times and ids as s32, elapsed times as
// s64), a script number, a text, or a battle object passed by reference so
// the script can call its operations.
using LuaValue = std::variant<std::monostate, bool, uint8_t, int32_t, int64_t, double,
                              CommonLang::Str, CommonLang::Ref<CommonLang::Object>>;
using LuaArgs = std::vector<LuaValue>;
// What the list form of a call gives: none (the call failed), the value of
// a call with exactly one result, or every result of a call with none or
// several.
using LuaCallResult = std::variant<std::monostate, LuaValue, LuaArgs>;

// The list form's answer for the results of a call that succeeded.
inline LuaCallResult ToLuaCallResult(LuaArgs results) {
  if (results.size() == 1) return LuaCallResult(std::in_place_index<1>, std::move(results.front()));
  return LuaCallResult(std::in_place_index<2>, std::move(results));
}

inline bool IsNil(const LuaValue& v) noexcept { return std::holds_alternative<std::monostate>(v); }

// A battle object as a script argument, by reference; nil for none and for
// one not held by a Ref.
inline LuaValue LuaObject(const CommonLang::Object* obj) {
  if (obj == nullptr) return {};
  CommonLang::Ref<CommonLang::Object> ref =
      std::const_pointer_cast<CommonLang::Object>(obj->weak_from_this().lock());
  if (ref == nullptr) return {};
  return ref;
}

// One function of a loaded file.
class ILuaFunction {
 public:
  virtual ~ILuaFunction() = default;
  // Calls the function with the arguments in order; its first result: a
  // boolean, a number, a text, a battle object, nil for nil or no result,
  // or a LuaScriptValue (battle_rules/rules/lua_values.h) standing for a
  // table or function, which no caller takes for a number or a flag.
  virtual LuaValue Call(const LuaArgs& args) = 0;
  // Calls the function as Call does; all its results, as LuaCallResult
  // tells.
  virtual LuaCallResult CallList(const LuaArgs& args) = 0;
  // Calls the function with `obj` alone, as Call({LuaObject(obj)}) does.
  // For the calls made every frame with the same object: a state may keep
  // the object's script handle at hand between them.
  virtual LuaValue CallWith(const CommonLang::Object* obj) { return Call({LuaObject(obj)}); }
};

// One loaded script file.
class ILuaFile {
 public:
  virtual ~ILuaFile() = default;
  // The global function of that name the file defines; null when none.
  virtual std::shared_ptr<ILuaFunction> GetFunction(const std::string& funcName) = 0;
};

// A script state in which battle scripts run.
class ILuaState {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<ILuaFile>)>;

  virtual ~ILuaState() = default;
  // Loads the script of that resource path ("Scene/9001", "Buff/12") at
  // once; null when there is no such file.
  virtual std::shared_ptr<ILuaFile> Load(const std::string& fileName) = 0;
  // Releases the state; it is not used afterwards.
  virtual void Disposed() = 0;
  // A routine the caller's driver runs; it hands the loaded file (null when
  // none) to `callback`.
  virtual std::shared_ptr<CommonLang::IRoutine> LoadAsync(const std::string& fileName,
                                                          LoadCallback callback) = 0;
};

}  // namespace HalvoCommon
