/*
 * Holds default times, positions, scales, alphas and eases for scripted UI effects as public
 * fields of engine behaviours, next to one empty behaviour. The classes carry values and no logic,
 * so nothing here starts or sequences an effect. Two free functions enter the types into two
 * separate registries, one for components and one for script types. Because scripts find a field
 * by its name, renaming one breaks its readers without a compile error.
 */
#pragma once

// Tuning values of script-driven effects: engine components whose fields
// the script layer reads by name (values set in the editor). Eases are
// the tweening library's ease values (1: linear); times in seconds.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/placement.h"

namespace Platform::Lua {
// Forward declarations are enough here, since the registries appear below only as reference
// parameters.
class LuaTypeRegistry;
}
namespace Platform::Engine {
class ComponentRegistry;
}

class HomeSmithyEffectParam : public Platform::Engine::Behaviour {
 public:
  // An initialiser is what an instance holds until a value is set on it, so changing one also
  // shifts the instances that never got their own.
  float FlyEffectTime = 1.0f;
  float FlyEndWaitTime = 2.0f;
};

class HomeStatueEffectParam : public Platform::Engine::Behaviour {
 public:
  float UpgradeEffectTime = 2.0f;
  float RefreshEffectWaitTime = 2.0f;
  float RefreshEffectInterval = 0.5f;
  float RefreshEffectTime = 0.5f;
  float CanClickWaitTime = 1.0f;
};

class AltarLotteryEffectParam : public Platform::Engine::Behaviour {
 public:
  // Many fields form groups of target, time and ease that should be tuned together: here 500, 0.5
  // s and ease 1.
  float TopMovePosY = 500.0f;
  float TopMoveTime = 0.5f;
  // Eases are plain integers, so the compiler accepts any number; only values the tweening library
  // knows make sense.
  int32_t TopMoveEase = 1;
  float RightMovePosX = 250.0f;
  float RightMoveTime = 0.5f;
  int32_t RightMoveEase = 1;
  float BottomMovePosY = -730.0f;
  float BottomMoveTime = 0.5f;
  int32_t BottomMoveEase = 1;
  float KowtowTimePlayBGScale = 1.0f;
  float BGEndScale = 1.6f;
  float BGScaleTime = 0.5f;
  int32_t BGScaleEase = 1;
  float BGMovePosY = -230.0f;
  float BGMoveTime = 0.5f;
  int32_t BGMoveEase = 1;
  // The fields ending in 1 add a second time and ease for scale and move, but no second target
  // value.
  float BGScaleTime1 = 0.5f;
  int32_t BGScaleEase1 = 1;
  float BGMoveTime1 = 0.5f;
  int32_t BGMoveEase1 = 1;
  float NormalKowtow = 1.0f;
  float SpeedKowtow = 5.0f;
  // The WaitTime numbers run from 1 to 23 through the whole class with other fields in between.
  // The number is part of the name scripts read, so a new wait must not renumber the old ones.
  float WaitTime_1 = 0.5f;
  float WaitTime_2 = 0.2f;
  float WaitTime_3 = 0.5f;
  float WaitTime_4 = 1.0f;
  float WaitTime_5 = 0.2f;
  float WaitTime_6 = 0.5f;
  float WaitTime_7 = 1.5f;
  float WaitTime_8 = 0.5f;
  float WaitTime_9 = 0.5f;
  float WaitTime_10 = 0.2f;
  float WaitTime_11 = 0.5f;
  float WaitTime_12 = 1.0f;
  float WaitTime_13 = 0.25f;
  int32_t CardDropEase = 1;
  float WaitTime_14 = 0.2f;
  float WaitTime_15 = 0.2f;
  float WaitTime_16 = 0.5f;
  // These two scales are in the hundreds (100 to 150 is a factor of 1.5), while IceBreakingScale
  // below is near 1; the values are not interchangeable.
  float IceStartScale = 100.0f;
  float IceEndScale = 150.0f;
  float IceScaleTime = 0.2f;
  int32_t IceScaleEase = 1;
  float IceBreakingScale = 1.2f;
  float IceBreakingTime = 0.2f;
  int32_t IceBreakingEase = 1;
  Platform::Engine::Vector2 NewHeroMoveCenterPos = {0, 0};
  float NewHeroMoveCenterTime = 0.2f;
  int32_t NewHeroMoveCenterEase = 1;
  float NewHeroMoveCenterWaitTime = 0.2f;
  float NewHeroIceBreakingTime = 0.2f;
  float WaitTime_17 = 0.2f;
  float WaitTime_18 = 1.0f;
  float WaitMainShakeTime_1 = 0.5f;
  float MainShakeTime_1 = 2.0f;
  float MainShakeStrength_1 = 10.0f;
  int32_t WaitMainShakeEase_1 = 1;
  float ShakeWhiteWaitTime = 0.5f;
  Platform::Engine::Color WhiteFadeValue_1 = {1, 1, 1, 1};
  Platform::Engine::Color WhiteFadeValue_2 = {1, 1, 1, 1};
  float WhiteFadeTime_1 = 10.0f;
  int32_t WhiteFadeEase_1 = 1;
  float WaitTime_19 = 1.0f;
  float WaitTime_20 = 0.2f;
  float WaitTime_21 = 0.3f;
  float WaitTime_22 = 0.3f;
  float WaitTime_23 = 0.3f;
};

class NewHeroAnimationParam : public Platform::Engine::Behaviour {
 public:
  float MoveFinishWaitTime_1 = 0.0f;
  // Normal and Change fields pair up as two ends of one value. A linear run from 0.3 to 1.0 over
  // TopScaleTime 0.5 s stands at 0.65 after 0.25 s.
  float NormalTopScaleValue = 0.3f;
  float ChangeTopScaleValue = 1.0f;
  float TopScaleTime = 0.5f;
  float NormalTopAlphaValue = 0.5f;
  float ChangeTopAlphaValue = 1.0f;
  float TopAlphaTime = 0.5f;
  float MoveFinishWaitTime_2 = 0.0f;
  float NormalNewScaleValue = 100.0f;
  float ChangeNewScaleValue = 1.0f;
  float NewScaleTime = 0.5f;
  int32_t NewScaleEase = 1;
  float NormalNewAlphaValue = 0.0f;
  float ChangeNewAlphaValue = 1.0f;
  float NewAlphaTime = 0.5f;
  int32_t NewAlphaEase = 1;
  float WaitMainShakeTime_1 = 0.0f;
  // The defaults form a pulse: 1.0, then 1.1, then 1.0 again, with 0.2 s for each step.
  // ChangeShakeScaleValue_2 equals this value, so change both together or the pulse no longer ends
  // at its starting size.
  float NormalShakeScaleValue = 1.0f;
  float ChangeShakeScaleValue_1 = 1.1f;
  float ChangeShakeScaleTime_1 = 0.2f;
  int32_t WaitMainShakeEase_1 = 1;
  float ChangeShakeScaleValue_2 = 1.0f;
  float ChangeShakeScaleTime_2 = 0.2f;
  int32_t WaitMainShakeEase_2 = 1;
  float MoveFinishWaitTime_3 = 0.0f;
  // The two X pairs mirror each other: -300 and 300, each paired with 0.
  float NormalSkillPoxXValue_1 = -300.0f;
  float ChangeSkillPoxXValue_1 = 0.0f;
  float MoveSkillPoxXTime_1 = 0.5f;
  float NormalSkillPoxXValue_2 = 300.0f;
  float ChangeSkillPoxXValue_2 = 0.0f;
  float MoveSkillPoxXTime_2 = 0.5f;
  float NormalUIScaleValue = 0.5f;
  float ChangeUIScaleValue = 1.0f;
  float UIScaleTime = 0.5f;
  int32_t UIScaleEase = 1;
  float NormalUIFadeValue = 0.5f;
  float ChangeUIFadeValue = 1.0f;
  float UIFadeTime = 0.5f;
  float NormalBGFadeValue = 0.5f;
  float ChangeBGFadeValue = 1.0f;
  float ChangeBGFadeTime = 0.5f;
  float NormalRoleScaleValue = 0.5f;
  float ChangeRoleScaleValue = 1.0f;
  float ChangeRoleScaleTime = 0.5f;
  int32_t ChangeRoleScaleEase = 1;
  float NormalRoleIntroFadeValue = 0.5f;
  float ChangeRoleIntroFadeValue = 1.0f;
  float ChangeRoleIntroFadeTime = 0.5f;
  float NormalRoleFadeValue = 0.5f;
  float ChangeRoleFadeValue = 1.0f;
  float ChangeRoleFadeTime = 0.5f;
  float MoveFinishWaitTime_4 = 0.0f;
};

// Marks objects for the script layer; no fields.
class RoleEffectObject : public Platform::Engine::Behaviour {};

// Registers the four components, RoleEffectObject and their script
// classes.
void RegisterEffectParamComponents(Platform::Engine::ComponentRegistry& registry);
void RegisterEffectParamLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
