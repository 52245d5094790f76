#pragma once

// HalvoSceneBaseInfo: the grid scene's script access and its field grid (a
// NormalSceneData from the grid pool, returned when the info goes). The
// script is loaded only when the scene names a script file; its functions
// carry the scene's id. It also finds the eight cells around a unit that
// the plain move AI approaches a target through.
//
// Belongs to its scene's thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/lang/object.h"
#include "base/math/vector2.h"
#include "battle_rules/scenes/i_lua_state.h"

namespace CommonAI::Zone {
class UnitInfo;
}

namespace HalvoCommon {

class HalvoScene;
class HalvoUnit;
class HalvoUnitView;
class NormalSceneData;

class HalvoSceneBaseInfo {
 public:
  static constexpr int32_t AroundCount = 8;
  using AroundPositions = std::array<CommonLang::Vector::Vector2, AroundCount>;

  // Read by nothing here; kept with the scene's other layout values.
  static constexpr float OffsetX = 0.0f;
  static constexpr float OffsetY = 0.0f;

  // Takes a grid from the pool.
  explicit HalvoSceneBaseInfo(HalvoScene* scene);
  ~HalvoSceneBaseInfo();
  HalvoSceneBaseInfo(const HalvoSceneBaseInfo&) = delete;
  HalvoSceneBaseInfo& operator=(const HalvoSceneBaseInfo&) = delete;

  void InitBaseInfo();
  // Only for a scene with a LuaFileName: loads "Scene/" + that name at once
  // and looks up its check, time, expand-info and join functions (each
  // suffixed with the scene's id). Otherwise nothing is loaded.
  void LoadLua();

  const std::shared_ptr<ILuaFile>& LuaFile() const noexcept { return luaFile; }
  bool HasLuaFuncCheckFinish() const noexcept { return luaFuncCheckFinish != nullptr; }

  // Calls the expand-info function with the scene; false when there is
  // none.
  bool Lua_SceneExpandInfo();
  // False when there is no join function; otherwise it gets the scene, the
  // template copy, the view and the force.
  bool Lua_UnitJoin(const CommonLang::Ref<CommonAI::Zone::UnitInfo>& unitTemplate,
                    const CommonLang::Ref<HalvoUnitView>& unitView, uint8_t force);
  void Lua_TimeUpdate(int32_t intervalMS, int32_t passMS);
  // The script's answer whether the battle is over; nil is false. Throws
  // InvalidCastException when it answers neither a boolean nor nil.
  // REQUIRES: HasLuaFuncCheckFinish().
  bool Lua_CheckBattleFinish();
  // The script's "AppendHomeRelief_" / "AppendVisitRelief_" function with
  // the scene, when it has one.
  void Lua_AppendHomeRelief();
  void Lua_AppendVisitRelief();

  // The grid's.
  float PosX(int32_t col) const;
  float PosY(int32_t row) const;
  int32_t Col(float posX) const;
  int32_t Row(float posY) const;
  int32_t MaxCol() const;
  int32_t MaxRow() const;
  // 1 for force 0, else 0.
  static uint8_t GetEnemyForce(uint8_t force) noexcept { return force == 0 ? 1 : 0; }

  // The unit's position moved by one cell of width W and height H, in
  // this order: (x-W, y), (x+W, y), (x, y-H), (x, y+H), (x-W, y-H),
  // (x+W, y-H), (x+W, y+H), (x-W, y+H). `aroundDis` is not used.
  void TargetAroundByPos(const HalvoUnit& unit, AroundPositions& around, float aroundDis) const;
  void GetTargetAroundPos(const HalvoUnit& unit, AroundPositions& around, float aroundDis) const {
    TargetAroundByPos(unit, around, aroundDis);
  }

  HalvoScene* Scene() const noexcept { return scene; }
  const CommonLang::Ref<NormalSceneData>& SceneData() const noexcept { return sceneData; }

  // Read by nothing here.
  int32_t tempCol = 0;
  int32_t tempRow = 0;

 private:
  std::shared_ptr<ILuaFunction> SceneFunction(const std::string& prefix) const;
  void CallWithScene(const std::shared_ptr<ILuaFunction>& func);

  HalvoScene* scene;
  std::shared_ptr<ILuaFile> luaFile;
  std::shared_ptr<ILuaFunction> luaFuncCheckFinish;
  std::shared_ptr<ILuaFunction> luaFuncTimeUpdate;
  std::shared_ptr<ILuaFunction> luaFuncExpandInfo;
  std::shared_ptr<ILuaFunction> luaFuncUnitJoin;
  CommonLang::Ref<NormalSceneData> sceneData;
};

}  // namespace HalvoCommon
