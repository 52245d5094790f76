#pragma once

// SceneBaseInfo: a battle scene's script. It loads the scene file
// ("Scene/" + the scene's LuaFileName, or + its id when that is empty)
// into the scene's script state, looks the seven entry functions up once
// (each named with the scene's id, whatever the file is called) and calls
// them for the scene. Each battle kind derives its own.
//
// Threading: belongs to its scene's thread.

#include <cstdint>
#include <memory>
#include <string>

#include "base/lang/object.h"
#include "base/lang/routine.h"
#include "battle_rules/scenes/i_lua_state.h"

namespace CommonAI::Zone {
class UnitInfo;
}

namespace HalvoCommon {

class HalvoBaseScene;
class HalvoUnitView;

class SceneBaseInfo {
 public:
  explicit SceneBaseInfo(HalvoBaseScene* baseScene);
  virtual ~SceneBaseInfo();
  SceneBaseInfo(const SceneBaseInfo&) = delete;
  SceneBaseInfo& operator=(const SceneBaseInfo&) = delete;

  void Set(HalvoBaseScene* baseScene);
  // Clears the scene, the file and every function, for reuse.
  virtual void Reset();

  void InitBaseInfo();
  // Runs LoadLuaAsync to its end.
  CommonLang::CoRoutine InitBaseInfoAsync();
  // Loads the file at once and looks the functions up; without a file
  // every function stays null.
  void LoadLua();
  // The stepwise load: yields the state's load routine, then waits for
  // the file. Throws NullReferenceException
  // "luaFile = null luaName = " + name when there is no file.
  CommonLang::CoRoutine LoadLuaAsync();

  // The name after "Scene/": LuaFileName, or the id when it is empty.
  std::string LuaName() const;
  const std::shared_ptr<ILuaFile>& LuaFile() const noexcept { return luaFile; }
  bool HasLuaFuncTimeUpdate() const noexcept { return funcTimeUpdate != nullptr; }
  bool HasLuaFuncCheckFinish() const noexcept { return funcCheckFinish != nullptr; }

  // Call their function with the scene when the file defines it.
  void Lua_InitExpandInfo();
  void Lua_SceneStart();
  // False when the file does not define the function; otherwise it is
  // called with the scene, the template copy, the view and the force.
  bool Lua_UnitJoin(const CommonLang::Ref<CommonAI::Zone::UnitInfo>& unitTemplate,
                    const CommonLang::Ref<HalvoUnitView>& unitView, uint8_t force);
  bool Lua_PetJoin(const CommonLang::Ref<CommonAI::Zone::UnitInfo>& unitTemplate,
                   const CommonLang::Ref<HalvoUnitView>& petView, uint8_t force);
  bool LuaTriggerJoin(const CommonLang::Ref<CommonAI::Zone::UnitInfo>& unitTemplate,
                      const CommonLang::Ref<HalvoUnitView>& triggerView, uint8_t force);
  // The script's answer whether the battle is over; nil is false. Throws
  // InvalidOperationException when the file does not define the function
  // and InvalidCastException when it answers neither a boolean nor nil.
  bool Lua_CheckBattleFinish();
  void Lua_TimeUpdate(int32_t intervalMS, int64_t passMS);

 protected:
  HalvoBaseScene* baseScene = nullptr;
  std::shared_ptr<ILuaFile> luaFile;
  std::shared_ptr<ILuaFunction> funcStart;
  std::shared_ptr<ILuaFunction> funcUnitJoin;
  std::shared_ptr<ILuaFunction> funcPetJoin;
  std::shared_ptr<ILuaFunction> funcTriggerJoin;
  std::shared_ptr<ILuaFunction> funcCheckFinish;
  std::shared_ptr<ILuaFunction> funcTimeUpdate;
  std::shared_ptr<ILuaFunction> funcInitExpandInfo;

 private:
  std::string IdText() const;
  void ClearFunctions();
  void LookUpFunctions();
  bool CallJoin(const std::shared_ptr<ILuaFunction>& func,
                const CommonLang::Ref<CommonAI::Zone::UnitInfo>& unitTemplate,
                const CommonLang::Ref<HalvoUnitView>& view, uint8_t force);

  bool loadError = false;
};

}  // namespace HalvoCommon
