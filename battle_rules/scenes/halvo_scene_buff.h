#pragma once

// HalvoSceneBuff: an effect on a whole battle scene, run by a script file
// of its own ("Buff/" + its template id) that is told when the buff begins
// and whenever a unit joins alive or dies. Scene scripts add and remove
// scene buffs through the scene; buffs are pooled process-wide.
//
// Threading: a buff belongs to its scene's thread; the pool is locked.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "battle_rules/scenes/i_lua_state.h"

namespace CommonAI::Zone::Instance {
class InstanceUnit;
}

namespace HalvoCommon {

class HalvoBaseScene;

class HalvoSceneBuff : public CommonLang::Object {
  CL_REFLECT(HalvoSceneBuff)
 public:
  HalvoSceneBuff() = default;

  // A pooled buff set to the scene and id, or a new one; either way its
  // file is loaded. Put clears the scene, file, id and function cache and
  // pools the buff; null is ignored.
  static CommonLang::Ref<HalvoSceneBuff> Get(HalvoBaseScene* scene, int32_t templateId);
  static void Put(const CommonLang::Ref<HalvoSceneBuff>& buff);

  // Sets the scene and id, loads the file, empties the function cache and
  // zeroes both values.
  void Set(HalvoBaseScene* scene, int32_t templateId);
  void Reset();
  void LoadFile();
  // Null without a file; a found function is cached, a missing one is
  // looked up again next time.
  std::shared_ptr<ILuaFunction> GetFunction(const std::string& funName);

  // Call their script function when the file defines it; results ignored.
  void OnBegin();
  void OnUnitAlive(CommonAI::Zone::Instance::InstanceUnit& unit);
  void OnUnitDead(CommonAI::Zone::Instance::InstanceUnit& unit);

  bool UsedLimit() const noexcept { return LimitValue > 0; }
  bool IsLimit() const noexcept { return EffectValue == LimitValue; }

  HalvoBaseScene* HalvoScene() const noexcept { return mScene; }
  int32_t TemplateID() const noexcept { return mTemplateID; }
  const std::shared_ptr<ILuaFile>& LuaFile() const noexcept { return luaFile; }

  int32_t EffectValue = 0;
  int32_t LimitValue = 0;  // 0: no cap

 private:
  HalvoBaseScene* mScene = nullptr;
  int32_t mTemplateID = 0;
  std::map<std::string, std::shared_ptr<ILuaFunction>> luaFuncs;
  std::shared_ptr<ILuaFile> luaFile;
};

}  // namespace HalvoCommon
