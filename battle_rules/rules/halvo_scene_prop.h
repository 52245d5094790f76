#pragma once

// HalvoSceneProp: the game's extension block of a scene template: the
// scene's name and seed, its script and battle map files, and the scene's
// battle switches. The game's factory makes one for every scene.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/properties.h"

namespace HalvoCommon {

class HalvoSceneProp : public CommonLang::Object, public CommonAI::Zone::ISceneProperties {
  CL_REFLECT(HalvoSceneProp)
  HalvoSceneProp() = default;

  CommonLang::Str sceneName = "test";
  int32_t randomSeed = 10000;
  // From the wait state to the fight, ms.
  int32_t UnitWaitToGuardMS = 198;
  CommonLang::Str LuaFileName;  // the scene's script file
  CommonLang::Str MapFileName;  // the battle map file
  // Summoned units count as valid units and give kill rage.
  bool SummonIsValidUnit = false;
  int32_t KillUnitAddMP = 200;
  bool OpenTouchDrag = true;
  bool ShowBorderSideEffect = false;
  bool OpenBigSkillFeature = true;

  // A scene that names a battle map file is a map battle.
  bool IsMapBattle() const noexcept { return !MapFileName.IsNullOrEmpty(); }
  bool IsOpenBigSkillFeature() const noexcept { return OpenBigSkillFeature; }

  void OnInit(CommonAI::Zone::Instance::InstanceZone&) override {}
  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Ref<HalvoSceneProp> CloneHalvoSceneProp() const;
  CommonLang::Str ToString() const override;

  // KillUnitAddMP travels before UnitWaitToGuardMS, unlike its declared
  // place.
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
