/*
 * Makes a set of parameter components known in two places: the engine's component registry and the
 * script type registry. The classes hold tuning values as plain members, and the binder functions
 * map each listed member to a script name. RegisterEffectParamComponents and
 * RegisterEffectParamLuaTypes are separate calls that use the same "Game.UI." names, so a
 * component added to one usually needs its line in the other. RoleEffectObject has no fields to
 * bind and gets its binder inline.
 */
#include "ui/panels/effect_params.h"

#include "platform/engine/component_registry.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

// Each Field pairs a script name with a pointer to a member. The compiler checks the pointer, so
// renaming a member breaks the build until it is changed here, but it can't check the text: a
// misspelt string would compile and leave scripts without the expected name.
ClassBinder<HomeSmithyEffectParam> HomeSmithyEffectParamBinder() {
  using P = HomeSmithyEffectParam;
  // This is the short class name; the "Game.UI." name is given where the binder is added to the
  // registry.
  ClassBinder<HomeSmithyEffectParam> b("HomeSmithyEffectParam");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("FlyEffectTime", &P::FlyEffectTime)
      .Field("FlyEndWaitTime", &P::FlyEndWaitTime);
  // The chained calls work on `b` itself and their result is dropped, so returning `b` hands over
  // the complete binding.
  return b;
}

// Follows the same pattern as the binder above. The alias P is local to each function, so a copied
// Field line binds to the class of the function it is pasted into.
ClassBinder<HomeStatueEffectParam> HomeStatueEffectParamBinder() {
  using P = HomeStatueEffectParam;
  ClassBinder<HomeStatueEffectParam> b("HomeStatueEffectParam");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("UpgradeEffectTime", &P::UpgradeEffectTime)
      .Field("RefreshEffectWaitTime", &P::RefreshEffectWaitTime)
      .Field("RefreshEffectInterval", &P::RefreshEffectInterval)
      .Field("RefreshEffectTime", &P::RefreshEffectTime)
      .Field("CanClickWaitTime", &P::CanClickWaitTime);
  return b;
}

// The script names equal the member names throughout, number suffixes included. The WaitTime
// series runs from 1 to 23 but is broken up by other fields, such as CardDropEase between 13 and
// 14, so look through the whole chain before adding a number.
ClassBinder<AltarLotteryEffectParam> AltarLotteryEffectParamBinder() {
  using P = AltarLotteryEffectParam;
  // Some names occur with and without a suffix, such as BGScaleTime and BGScaleTime1. They are
  // separate members, and both need their own line.
  ClassBinder<AltarLotteryEffectParam> b("AltarLotteryEffectParam");
  // A new value needs a member in the class and a Field line in this chain; without the line the
  // member exists in C++ but has no script name from this binder.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("TopMovePosY", &P::TopMovePosY)
      .Field("TopMoveTime", &P::TopMoveTime)
      .Field("TopMoveEase", &P::TopMoveEase)
      .Field("RightMovePosX", &P::RightMovePosX)
      .Field("RightMoveTime", &P::RightMoveTime)
      .Field("RightMoveEase", &P::RightMoveEase)
      .Field("BottomMovePosY", &P::BottomMovePosY)
      .Field("BottomMoveTime", &P::BottomMoveTime)
      .Field("BottomMoveEase", &P::BottomMoveEase)
      .Field("KowtowTimePlayBGScale", &P::KowtowTimePlayBGScale)
      .Field("BGEndScale", &P::BGEndScale)
      .Field("BGScaleTime", &P::BGScaleTime)
      .Field("BGScaleEase", &P::BGScaleEase)
      .Field("BGMovePosY", &P::BGMovePosY)
      .Field("BGMoveTime", &P::BGMoveTime)
      .Field("BGMoveEase", &P::BGMoveEase)
      .Field("BGScaleTime1", &P::BGScaleTime1)
      .Field("BGScaleEase1", &P::BGScaleEase1)
      .Field("BGMoveTime1", &P::BGMoveTime1)
      .Field("BGMoveEase1", &P::BGMoveEase1)
      .Field("NormalKowtow", &P::NormalKowtow)
      .Field("SpeedKowtow", &P::SpeedKowtow)
      .Field("WaitTime_1", &P::WaitTime_1)
      .Field("WaitTime_2", &P::WaitTime_2)
      .Field("WaitTime_3", &P::WaitTime_3)
      .Field("WaitTime_4", &P::WaitTime_4)
      .Field("WaitTime_5", &P::WaitTime_5)
      .Field("WaitTime_6", &P::WaitTime_6)
      .Field("WaitTime_7", &P::WaitTime_7)
      .Field("WaitTime_8", &P::WaitTime_8)
      .Field("WaitTime_9", &P::WaitTime_9)
      .Field("WaitTime_10", &P::WaitTime_10)
      .Field("WaitTime_11", &P::WaitTime_11)
      .Field("WaitTime_12", &P::WaitTime_12)
      .Field("WaitTime_13", &P::WaitTime_13)
      .Field("CardDropEase", &P::CardDropEase)
      .Field("WaitTime_14", &P::WaitTime_14)
      .Field("WaitTime_15", &P::WaitTime_15)
      .Field("WaitTime_16", &P::WaitTime_16)
      .Field("IceStartScale", &P::IceStartScale)
      .Field("IceEndScale", &P::IceEndScale)
      .Field("IceScaleTime", &P::IceScaleTime)
      .Field("IceScaleEase", &P::IceScaleEase)
      .Field("IceBreakingScale", &P::IceBreakingScale)
      .Field("IceBreakingTime", &P::IceBreakingTime)
      .Field("IceBreakingEase", &P::IceBreakingEase)
      .Field("NewHeroMoveCenterPos", &P::NewHeroMoveCenterPos)
      .Field("NewHeroMoveCenterTime", &P::NewHeroMoveCenterTime)
      .Field("NewHeroMoveCenterEase", &P::NewHeroMoveCenterEase)
      .Field("NewHeroMoveCenterWaitTime", &P::NewHeroMoveCenterWaitTime)
      .Field("NewHeroIceBreakingTime", &P::NewHeroIceBreakingTime)
      .Field("WaitTime_17", &P::WaitTime_17)
      .Field("WaitTime_18", &P::WaitTime_18)
      .Field("WaitMainShakeTime_1", &P::WaitMainShakeTime_1)
      .Field("MainShakeTime_1", &P::MainShakeTime_1)
      .Field("MainShakeStrength_1", &P::MainShakeStrength_1)
      .Field("WaitMainShakeEase_1", &P::WaitMainShakeEase_1)
      .Field("ShakeWhiteWaitTime", &P::ShakeWhiteWaitTime)
      .Field("WhiteFadeValue_1", &P::WhiteFadeValue_1)
      .Field("WhiteFadeValue_2", &P::WhiteFadeValue_2)
      .Field("WhiteFadeTime_1", &P::WhiteFadeTime_1)
      .Field("WhiteFadeEase_1", &P::WhiteFadeEase_1)
      .Field("WaitTime_19", &P::WaitTime_19)
      .Field("WaitTime_20", &P::WaitTime_20)
      .Field("WaitTime_21", &P::WaitTime_21)
      .Field("WaitTime_22", &P::WaitTime_22)
      .Field("WaitTime_23", &P::WaitTime_23);
  return b;
}

// Many values come as a Normal and a Change member with a time beside them, but the pattern is not
// strict: NormalShakeScaleValue stands alone against ChangeShakeScaleValue_1 and
// ChangeShakeScaleValue_2. Scripts must use the spelling given here, for example
// NormalSkillPoxXValue_1.
ClassBinder<NewHeroAnimationParam> NewHeroAnimationParamBinder() {
  using P = NewHeroAnimationParam;
  // WaitMainShakeTime_1 and WaitMainShakeEase_1 also exist in AltarLotteryEffectParam. They are
  // different members of unrelated classes, so changing one binding leaves the other as it is.
  ClassBinder<NewHeroAnimationParam> b("NewHeroAnimationParam");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("MoveFinishWaitTime_1", &P::MoveFinishWaitTime_1)
      .Field("NormalTopScaleValue", &P::NormalTopScaleValue)
      .Field("ChangeTopScaleValue", &P::ChangeTopScaleValue)
      .Field("TopScaleTime", &P::TopScaleTime)
      .Field("NormalTopAlphaValue", &P::NormalTopAlphaValue)
      .Field("ChangeTopAlphaValue", &P::ChangeTopAlphaValue)
      .Field("TopAlphaTime", &P::TopAlphaTime)
      .Field("MoveFinishWaitTime_2", &P::MoveFinishWaitTime_2)
      .Field("NormalNewScaleValue", &P::NormalNewScaleValue)
      .Field("ChangeNewScaleValue", &P::ChangeNewScaleValue)
      .Field("NewScaleTime", &P::NewScaleTime)
      .Field("NewScaleEase", &P::NewScaleEase)
      .Field("NormalNewAlphaValue", &P::NormalNewAlphaValue)
      .Field("ChangeNewAlphaValue", &P::ChangeNewAlphaValue)
      .Field("NewAlphaTime", &P::NewAlphaTime)
      .Field("NewAlphaEase", &P::NewAlphaEase)
      .Field("WaitMainShakeTime_1", &P::WaitMainShakeTime_1)
      .Field("NormalShakeScaleValue", &P::NormalShakeScaleValue)
      .Field("ChangeShakeScaleValue_1", &P::ChangeShakeScaleValue_1)
      .Field("ChangeShakeScaleTime_1", &P::ChangeShakeScaleTime_1)
      .Field("WaitMainShakeEase_1", &P::WaitMainShakeEase_1)
      .Field("ChangeShakeScaleValue_2", &P::ChangeShakeScaleValue_2)
      .Field("ChangeShakeScaleTime_2", &P::ChangeShakeScaleTime_2)
      .Field("WaitMainShakeEase_2", &P::WaitMainShakeEase_2)
      .Field("MoveFinishWaitTime_3", &P::MoveFinishWaitTime_3)
      .Field("NormalSkillPoxXValue_1", &P::NormalSkillPoxXValue_1)
      .Field("ChangeSkillPoxXValue_1", &P::ChangeSkillPoxXValue_1)
      .Field("MoveSkillPoxXTime_1", &P::MoveSkillPoxXTime_1)
      .Field("NormalSkillPoxXValue_2", &P::NormalSkillPoxXValue_2)
      .Field("ChangeSkillPoxXValue_2", &P::ChangeSkillPoxXValue_2)
      .Field("MoveSkillPoxXTime_2", &P::MoveSkillPoxXTime_2)
      .Field("NormalUIScaleValue", &P::NormalUIScaleValue)
      .Field("ChangeUIScaleValue", &P::ChangeUIScaleValue)
      .Field("UIScaleTime", &P::UIScaleTime)
      .Field("UIScaleEase", &P::UIScaleEase)
      .Field("NormalUIFadeValue", &P::NormalUIFadeValue)
      .Field("ChangeUIFadeValue", &P::ChangeUIFadeValue)
      .Field("UIFadeTime", &P::UIFadeTime)
      .Field("NormalBGFadeValue", &P::NormalBGFadeValue)
      .Field("ChangeBGFadeValue", &P::ChangeBGFadeValue)
      .Field("ChangeBGFadeTime", &P::ChangeBGFadeTime)
      .Field("NormalRoleScaleValue", &P::NormalRoleScaleValue)
      .Field("ChangeRoleScaleValue", &P::ChangeRoleScaleValue)
      .Field("ChangeRoleScaleTime", &P::ChangeRoleScaleTime)
      .Field("ChangeRoleScaleEase", &P::ChangeRoleScaleEase)
      .Field("NormalRoleIntroFadeValue", &P::NormalRoleIntroFadeValue)
      .Field("ChangeRoleIntroFadeValue", &P::ChangeRoleIntroFadeValue)
      .Field("ChangeRoleIntroFadeTime", &P::ChangeRoleIntroFadeTime)
      .Field("NormalRoleFadeValue", &P::NormalRoleFadeValue)
      .Field("ChangeRoleFadeValue", &P::ChangeRoleFadeValue)
      .Field("ChangeRoleFadeTime", &P::ChangeRoleFadeTime)
      .Field("MoveFinishWaitTime_4", &P::MoveFinishWaitTime_4);
  return b;
}

}  // namespace

// Registers each class with Behaviour as its base, under a short name and a "Game.UI." name.
// Unlike StageMapHelper::RegisterType, nothing here looks for an earlier registration first, so a
// second call with the same registry registers everything again.
void RegisterEffectParamComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<RoleEffectObject, Platform::Engine::Behaviour>("RoleEffectObject", "Game.UI.RoleEffectObject");
  registry.Register<HomeSmithyEffectParam, Platform::Engine::Behaviour>("HomeSmithyEffectParam", "Game.UI.HomeSmithyEffectParam");
  registry.Register<HomeStatueEffectParam, Platform::Engine::Behaviour>("HomeStatueEffectParam", "Game.UI.HomeStatueEffectParam");
  registry.Register<AltarLotteryEffectParam, Platform::Engine::Behaviour>("AltarLotteryEffectParam", "Game.UI.AltarLotteryEffectParam");
  registry.Register<NewHeroAnimationParam, Platform::Engine::Behaviour>("NewHeroAnimationParam", "Game.UI.NewHeroAnimationParam");
}

// The keys are the full "Game.UI." names, whereas the binders carry the short ones. The two have
// to be kept in step by hand, since nothing in this function compares them.
void RegisterEffectParamLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A lambda without captures serves where the other types pass a function address. It sets only
  // the base, so this binder adds no members of its own.
  registry.AddBinder("Game.UI.RoleEffectObject", [] {
    ClassBinder<RoleEffectObject> b("RoleEffectObject");
    b.Base(Platform::Lua::EngineBehaviourBinder());
    return b;
  });
  // From here on the binder functions are passed by address and are not called in this function.
  // Each key must stand beside the binder of its own class, because the functions differ only in
  // their return type.
  registry.AddBinder("Game.UI.HomeSmithyEffectParam", &HomeSmithyEffectParamBinder);
  registry.AddBinder("Game.UI.HomeStatueEffectParam", &HomeStatueEffectParamBinder);
  registry.AddBinder("Game.UI.AltarLotteryEffectParam", &AltarLotteryEffectParamBinder);
  registry.AddBinder("Game.UI.NewHeroAnimationParam", &NewHeroAnimationParamBinder);
}
