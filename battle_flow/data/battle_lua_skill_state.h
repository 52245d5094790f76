#pragma once

// SkillLuaState: a script state over the game's own Lua state (the
// LuaEnvManager of the client's scripts) instead of a battle state of its
// own. The script "GameEditor/data/lua/" + name runs there as a script
// table. Nothing in the client makes one: it has none of the battle
// states' limits and shares the game's globals, so it suits tools, not
// verification runs.
//
// Threading: the game state's lock is held across every call into it.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "battle_rules/scenes/i_lua_state.h"
#include "platform/lua/lua_state.h"

class LuaEnvManager;

class SkillLuaState final : public HalvoCommon::ILuaState, public std::enable_shared_from_this<SkillLuaState> {
 public:
  static constexpr std::string_view ScriptPath = "GameEditor/data/lua/";

  // REQUIRES: `env` outlives the state and its files.
  explicit SkillLuaState(LuaEnvManager& env) : mEnv(&env) {}

  // The recorded file, else the script's table wrapped and recorded; none
  // for an empty name (an engine-log error), a script the game's
  // resources lack, a script that leaves no table (logged) and once
  // disposed. Throws LuaError when the script fails.
  std::shared_ptr<HalvoCommon::ILuaFile> Load(const std::string& fileName) override;
  void Disposed() override { Dispose(); }
  // Loads when first stepped and hands the result to `callback`.
  std::shared_ptr<CommonLang::IRoutine> LoadAsync(const std::string& fileName, LoadCallback callback) override;
  // Forgets the recorded files; later loads give none.
  void Dispose();

 private:
  LuaEnvManager* mEnv;
  bool mDisposed = false;
  std::map<std::string, std::shared_ptr<HalvoCommon::ILuaFile>> luaFileDic;
};

class SkillLuaFile final : public HalvoCommon::ILuaFile {
 public:
  SkillLuaFile(Platform::Lua::LuaRef table, std::shared_ptr<Platform::Lua::LuaCore> core, std::string fileName);

  // The table's function of that name, its wrapper cached; none when the
  // value is no function, or (logged) when reading it fails.
  std::shared_ptr<HalvoCommon::ILuaFunction> GetFunction(const std::string& funcName) override;

 private:
  std::mutex mLock;
  std::map<std::string, std::shared_ptr<HalvoCommon::ILuaFunction>> allLuaFuncs;
  Platform::Lua::LuaRef luaTable;
  std::shared_ptr<Platform::Lua::LuaCore> mCore;
  std::string fileName;
};

// A Lua error is logged ("调用函数(name) ,异常 = error") and then thrown
// to the caller as NotImplementedException.
class SkillLuaFunc final : public HalvoCommon::ILuaFunction {
 public:
  SkillLuaFunc(Platform::Lua::LuaRef func, std::string funcName) : func(std::move(func)), funcName(std::move(funcName)) {}

  // The first result; nil when there is none.
  HalvoCommon::LuaValue Call(const HalvoCommon::LuaArgs& args) override;
  HalvoCommon::LuaCallResult CallList(const HalvoCommon::LuaArgs& args) override;

 private:
  HalvoCommon::LuaArgs Run(const HalvoCommon::LuaArgs& args);

  Platform::Lua::LuaRef func;
  std::string funcName;
};
