/*
 * Describes five UI animation components to Lua. For each component, one builder function starts a
 * binder under the script name, sets the engine behaviour binder as its base, and adds the fields
 * and methods that scripts may use. The registration function at the end hands those builders to
 * the type registry under the same names, together with one callback type. Nothing is registered
 * until that function is called.
 */
#include "ui/animation/animation_components_lua_types.h"

#include <string>
#include <utility>

#include "platform/engine/render/canvas_group.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/animation/box_shake_animation.h"
#include "ui/animation/menus_animation_tools.h"
#include "ui/animation/once_animator_comp.h"
#include "ui/animation/text_wave_animation.h"
#include "ui/animation/ui_image_animation.h"

namespace {

using Platform::Lua::ClassBinder;

ClassBinder<UIImageAnimation> AnimLuaImageBinder() {
  ClassBinder<UIImageAnimation> b("UIImageAnimation");
  // ChangeAtlas goes through a lambda where ReStart is bound by member pointer. The lambda fixes
  // the script's view of it as one string argument and no result, whatever the member itself
  // returns.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("Framerate", &UIImageAnimation::Framerate)
      .Field("isLoop", &UIImageAnimation::isLoop)
      .Field("isSetSnap", &UIImageAnimation::isSetSnap)
      .Field("atlasName", &UIImageAnimation::atlasName)
      .Method("ReStart", &UIImageAnimation::ReStart, {"callback"})
      .Method("ChangeAtlas", [](UIImageAnimation& a, const std::string& path) { a.ChangeAtlas(path); },
              {"atlasPath"});
  return b;
}

ClassBinder<OnceAnimatorComp> AnimLuaOnceBinder() {
  ClassBinder<OnceAnimatorComp> b("OnceAnimatorComp");
  // HandlerPlayFinish is bound as a field, so scripts assign a callback to it instead of passing
  // one to Play. The handler type is registered separately, as a hook, in the registration
  // function below.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("HandlerPlayFinish", &OnceAnimatorComp::HandlerPlayFinish)
      .Method("Play", &OnceAnimatorComp::Play)
      .Method("Close", &OnceAnimatorComp::Close)
      .Method("SetTimeScale", &OnceAnimatorComp::SetTimeScale, {"timeScale"});
  return b;
}

ClassBinder<MenusAnimationTools> AnimLuaMenusBinder() {
  using Menus = MenusAnimationTools;
  ClassBinder<Menus> b("MenusAnimationTools");
  // The names in braces go with the method's arguments, so a change to a parameter list here needs
  // the same change in its names. A finish callback can come in through either
  // SetPlayFinishCallback or PlayShow.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("ResetMenus", &Menus::ResetMenus)
      .Method("AppendMenusItem", &Menus::AppendMenusItem,
              {"targetTrans", "targetPosX", "targetPosY", "updateAction", "finishAction"})
      .Method("AppendMenusPanel", &Menus::AppendMenusPanel, {"menusPanel"})
      .Method("SetPlayFinishCallback", &Menus::SetPlayFinishCallback, {"finishCallback"})
      .Method("PlayShow", &Menus::PlayShow, {"finishCallback"})
      .Method("PlayHide", &Menus::PlayHide);
  return b;
}

ClassBinder<BoxShakeAnimation> AnimLuaShakeBinder() {
  using Shake = BoxShakeAnimation;
  ClassBinder<Shake> b("BoxShakeAnimation");
  // The quoted names are what scripts see and are independent of the C++ members: renaming a
  // member leaves scripts working as long as its string stays. Steps 4, 7, 8 and 9 expose only a
  // time, while step 10 exposes a cycle count and a wait.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("step1_UpPos", &Shake::step1_UpPos)
      .Field("step1_Time", &Shake::step1_Time)
      .Field("step2_CCWRotate", &Shake::step2_CCWRotate)
      .Field("step2_Time", &Shake::step2_Time)
      .Field("step3_CWRotate", &Shake::step3_CWRotate)
      .Field("step3_Time", &Shake::step3_Time)
      .Field("step4_Time", &Shake::step4_Time)
      .Field("step5_CCWRotate", &Shake::step5_CCWRotate)
      .Field("step5_Time", &Shake::step5_Time)
      .Field("step6_CWRotate", &Shake::step6_CWRotate)
      .Field("step6_Time", &Shake::step6_Time)
      .Field("step7_Time", &Shake::step7_Time)
      .Field("step8_Time", &Shake::step8_Time)
      .Field("step9_Time", &Shake::step9_Time)
      .Field("step10_CycleNum", &Shake::step10_CycleNum)
      .Field("step10_CycleWaitTime", &Shake::step10_CycleWaitTime)
      .Field("isUI", &Shake::isUI)
      .Method("StartAni", &Shake::StartAni)
      .Method("StopAni", &Shake::StopAni)
      .Method("ResetNormalPos", &Shake::ResetNormalPos, {"pos"});
  return b;
}

ClassBinder<TextWaveAnimation> AnimLuaWaveBinder() {
  ClassBinder<TextWaveAnimation> b("TextWaveAnimation");
  // Scripts must use the exact spelling "StarAni" here, which differs from "StartAni" on
  // BoxShakeAnimation.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("txtWeight", &TextWaveAnimation::txtWeight)
      .Method("SetContent", &TextWaveAnimation::SetContent, {"content"})
      .Method("StarAni", &TextWaveAnimation::StarAni)
      .Method("StopAni", &TextWaveAnimation::StopAni);
  return b;
}

}  // namespace

void RegisterUiAnimationComponentsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // Each call passes the builder's address, not a finished binder. The name given here repeats the
  // one inside the builder, so keep the two in step when renaming a class.
  registry.AddBinder("UIImageAnimation", &AnimLuaImageBinder);
  registry.AddBinder("OnceAnimatorComp", &AnimLuaOnceBinder);
  registry.AddBinder("MenusAnimationTools", &AnimLuaMenusBinder);
  registry.AddBinder("BoxShakeAnimation", &AnimLuaShakeBinder);
  registry.AddBinder("TextWaveAnimation", &AnimLuaWaveBinder);
  // This registers a callback type, not a class, hence AddHook with the type as template argument
  // and no builder.
  registry.AddHook<OnceAnimatorComp::PlayFinishHandler>("OnceAnimatorComp::PlayFinishHandler");
}
