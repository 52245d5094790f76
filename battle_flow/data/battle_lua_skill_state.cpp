/*
 * Runs battle scripts in the game's Lua state through three layers: SkillLuaState loads a script
 * table by name, SkillLuaFile looks up functions in it, and SkillLuaFunc calls them. The first two
 * layers record what they hand out, so repeated requests share one object. Load and lookup
 * failures are logged through Fun::LogErr, call failures through DebugLog.
 */
#include "battle_flow/data/battle_lua_skill_state.h"

#include <lua.hpp>

#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "battle_rules/scenes/debug_log.h"
#include "frame/lua_env_manager.h"
#include "game_utils/fun.h"
#include "platform/lua/battle_lua_state.h"

using HalvoCommon::ILuaFile;
using HalvoCommon::ILuaFunction;
using HalvoCommon::LuaArgs;
using HalvoCommon::LuaValue;
using Platform::Lua::LuaError;
using Platform::Lua::LuaRef;

// The record is keyed by the bare file name, without ScriptPath. Failures are not recorded, so a
// later call tries the script again.
std::shared_ptr<ILuaFile> SkillLuaState::Load(const std::string& fileName) {
  if (fileName.empty()) {
    Fun::LogErr("load lua failure filename =  " + fileName);
    return nullptr;
  }
  if (mDisposed) return nullptr;
  if (const auto it = luaFileDic.find(fileName); it != luaFileDic.end()) return it->second;
  const std::string path = std::string(ScriptPath) + fileName;
  if (!mEnv->HasLuaFile(path)) return nullptr;
  LuaRef table = mEnv->LoadLuaByPath(path);
  if (!table.IsValid()) {
    Fun::LogErr(CommonLang::FormatOf("{0} 加载Lua失败 ", fileName));
    return nullptr;
  }
  auto file = std::make_shared<SkillLuaFile>(std::move(table), mEnv->LuaEnv().State().Core(), fileName);
  luaFileDic.emplace(fileName, file);
  return file;
}

namespace {

// The parameters are taken by value because the coroutine outlives the LoadAsync call that made
// it. The weak reference lets a pending load leave the state free to die; the callback then still
// runs, with null.
CommonLang::CoRoutine SkillLoadSteps(std::weak_ptr<SkillLuaState> weakState, std::string fileName,
                                     HalvoCommon::ILuaState::LoadCallback callback) {
  const std::shared_ptr<SkillLuaState> state = weakState.lock();
  std::shared_ptr<ILuaFile> file = state != nullptr ? state->Load(fileName) : nullptr;
  if (callback) callback(std::move(file));
  co_return;
}

}  // namespace

std::shared_ptr<CommonLang::IRoutine> SkillLuaState::LoadAsync(const std::string& fileName, LoadCallback callback) {
  return std::make_shared<CommonLang::CoRoutine>(SkillLoadSteps(weak_from_this(), fileName, std::move(callback)));
}

// Files already handed out stay usable through their holders' shared pointers. The flag keeps
// later loads from refilling the record.
void SkillLuaState::Dispose() {
  mDisposed = true;
  luaFileDic.clear();
}

SkillLuaFile::SkillLuaFile(LuaRef table, std::shared_ptr<Platform::Lua::LuaCore> core, std::string fileName)
    : luaTable(std::move(table)), mCore(std::move(core)), fileName(std::move(fileName)) {}

std::shared_ptr<ILuaFunction> SkillLuaFile::GetFunction(const std::string& funcName) {
  // Held through the whole lookup, so two threads asking for the same name get the same wrapper.
  const std::lock_guard guard(mLock);
  if (const auto it = allLuaFuncs.find(funcName); it != allLuaFuncs.end()) return it->second;
  LuaRef value;
  bool isFunction = false;
  try {
    // Covers the push, the type test and the pop together, so that index -1 is the value just
    // pushed.
    const auto lock = luaTable.Lock();
    value = Platform::Lua::GetTableValue(mCore, luaTable, funcName);
    lua_State* L = value.Push();
    isFunction = lua_type(L, -1) == LUA_TFUNCTION;
    lua_pop(L, 1);
  } catch (const LuaError& e) {
    Fun::LogErr(CommonLang::FormatOf("{0} 获取函数 {1} ,异常 = {2}", fileName, funcName, std::string(e.what())));
    return nullptr;
  }
  // Nothing is cached for a non-function, so a function the script assigns to that name later is
  // still found.
  if (!isFunction) return nullptr;
  auto wrapper = std::make_shared<SkillLuaFunc>(std::move(value), funcName);
  allLuaFuncs.emplace(funcName, wrapper);
  return wrapper;
}

LuaArgs SkillLuaFunc::Run(const LuaArgs& args) {
  // Carries the error text out of the catch block, so logging happens after the state's lock is
  // released.
  std::string failure;
  try {
    const auto lock = func.Lock();
    return Platform::Lua::CallLuaFunction(func, args, funcName);
  } catch (const LuaError& e) {
    failure = e.what();
  }
  HalvoCommon::DebugLog::Error(CommonLang::FormatOf("调用函数({0}) ,异常 = {1}", funcName, failure));
  // The exception carries no Lua text; the log line above is where the cause can be read.
  throw CommonLang::NotImplementedException();
}

// Results after the first are dropped; CallList passes them all to the conversion.
LuaValue SkillLuaFunc::Call(const LuaArgs& args) {
  LuaArgs results = Run(args);
  if (results.empty()) return {};
  return std::move(results.front());
}

HalvoCommon::LuaCallResult SkillLuaFunc::CallList(const LuaArgs& args) {
  return HalvoCommon::ToLuaCallResult(Run(args));
}
