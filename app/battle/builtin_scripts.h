#pragma once

// The battle scripts of the bundled battle data, written natively: the
// scene files "Scene/9001" and "Scene/9101" (the map battle) and the skill
// files "<unit template>/<skill>".
// Each function does what its twin in testdata/battle/LuaScripts does, with
// the same random draws in the same order and the same integer arithmetic,
// so a battle run with this pack and one run with the Lua files give the
// same course and digest.
//
// A state belongs to one battle run on one thread, like a Lua state.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle_rules/scenes/i_lua_state.h"

namespace tolvane {

class BuiltinScriptFile final : public HalvoCommon::ILuaFile {
 public:
  using Body = std::function<HalvoCommon::LuaValue(const HalvoCommon::LuaArgs&)>;

  BuiltinScriptFile(std::string fileName, std::map<std::string, Body> functions,
                    std::shared_ptr<const bool> disposed);
  std::shared_ptr<HalvoCommon::ILuaFunction> GetFunction(const std::string& funcName) override;
  // The names of the functions the file defines, in name order.
  std::vector<std::string> FunctionNames() const;

 private:
  std::string mFileName;
  std::map<std::string, std::shared_ptr<HalvoCommon::ILuaFunction>> mFunctions;
};

class BuiltinScripts final : public HalvoCommon::ILuaState {
 public:
  BuiltinScripts();
  ~BuiltinScripts() override;

  // Null for a file the pack does not have; throws
  // InvalidOperationException once disposed.
  std::shared_ptr<HalvoCommon::ILuaFile> Load(const std::string& fileName) override;
  // Every file and function of the state refuses to run afterwards.
  void Disposed() override;
  std::shared_ptr<CommonLang::IRoutine> LoadAsync(const std::string& fileName,
                                                  LoadCallback callback) override;

  // The resource paths of the files the pack has, in name order.
  static std::vector<std::string> FileNames();

 private:
  using Files = std::map<std::string, std::shared_ptr<BuiltinScriptFile>>;
  static std::shared_ptr<HalvoCommon::ILuaFile> Find(const Files& files, bool disposed,
                                                     const std::string& fileName);

  std::shared_ptr<bool> mDisposed;
  std::shared_ptr<const Files> mFiles;
};

}  // namespace tolvane
