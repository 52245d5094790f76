/*
 * Registers the timed and text widgets as engine components and exposes the timed ones to Lua.
 * Each binder function lists one widget's script-visible fields and methods on top of the engine's
 * behaviour binder, and RegisterUiTimedWidgetsLuaTypes hands those functions to the type registry.
 * Component and script registration are separate calls, so a widget added to one is not thereby
 * known to the other.
 */
#include "ui/widgets/timed_widgets.h"

#include "platform/engine/component_registry.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/widgets/customize_text_comp.h"
#include "ui/widgets/equip_enchantment_ani_helper.h"
#include "ui/widgets/item_horse_race_lamp.h"
#include "ui/widgets/num_to_pic_tools.h"
#include "ui/widgets/play_effect_by_step_helper.h"
#include "ui/widgets/progress_tools.h"

namespace {

using Platform::Lua::ClassBinder;

ClassBinder<Item_HorseRaceLamp> TimedLuaLampBinder() {
  using L = Item_HorseRaceLamp;
  ClassBinder<L> b("Item_HorseRaceLamp");
  // The behaviour binder serves as base in all four binders, so scripts get the common behaviour
  // members without their being listed again.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("SetInfo", &L::SetInfo, {"value", "time", "callBack"})
      .Method("Play", &L::Play)
      .Method("PlayEnd", &L::PlayEnd)
      .Method("ClearInfo", &L::ClearInfo)
      .Method("Dispose", &L::Dispose);
  return b;
}

// The interval, total time, count and item list are plain fields, so a script's write reaches the
// object without a setter being run. StartAni takes two callbacks, and the names in braces must
// stay in the order of the C++ parameters.
ClassBinder<Equip_EnchantmentAniHelper> TimedLuaRouletteBinder() {
  using E = Equip_EnchantmentAniHelper;
  ClassBinder<E> b("Equip_EnchantmentAniHelper");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("intervalTime", &E::intervalTime)
      .Field("totalTime", &E::totalTime)
      .Field("ShowCount", &E::ShowCount)
      .Field("itemList", &E::itemList)
      .Method("InitItems", &E::InitItems)
      .Method("SetShowMax", &E::SetShowMax, {"maxNum", "showSelected"})
      .Method("OnSelectedIndex", &E::OnSelectedIndex, {"selectNum"})
      .Method("StartAni", &E::StartAni, {"lockIDs", "selectNum", "callback", "callback_step"})
      .Method("StopAni", &E::StopAni)
      .Method("ResetAni", &E::ResetAni)
      .Method("OnFinishSet", &E::OnFinishSet);
  return b;
}

// The speed and both progress ends are written directly, while the total and the current progress
// go through methods.
ClassBinder<ProgressTools> TimedLuaProgressBinder() {
  using P = ProgressTools;
  ClassBinder<P> b("ProgressTools");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("progress_begin", &P::progress_begin)
      .Field("progress_end", &P::progress_end)
      .Field("addSpeed", &P::addSpeed)
      .Method("ResetTotal", &P::ResetTotal, {"total"})
      .Method("SetProgress", &P::SetProgress, {"progress", "showTween"});
  return b;
}

ClassBinder<PlayEffectByStepHelper> TimedLuaStepsBinder() {
  using S = PlayEffectByStepHelper;
  ClassBinder<S> b("PlayEffectByStepHelper");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("finishTime", &S::finishTime)
      .Field("playSteps", &S::playSteps)
      .Method("PlayEffect", &S::PlayEffect, {"callback"});
  return b;
}

}  // namespace

// The second template argument names the base each component is registered under. The lamp's is
// LifecycleComp, which therefore has to be registered beforehand; the other three sit directly on
// Behaviour.
void RegisterUiTimedWidgetsComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  registry.Register<Item_HorseRaceLamp, LifecycleComp>("Item_HorseRaceLamp", "Item_HorseRaceLamp");
  registry.Register<Equip_EnchantmentAniHelper, Behaviour>("Equip_EnchantmentAniHelper",
                                                          "Equip_EnchantmentAniHelper");
  registry.Register<ProgressTools, Behaviour>("ProgressTools", "ProgressTools");
  registry.Register<PlayEffectByStepHelper, Behaviour>("PlayEffectByStepHelper", "PlayEffectByStepHelper");
}

// These two are registered as components only; the Lua registration below has no binder for them.
void RegisterUiTextWidgetsComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  registry.Register<CustomizeTextComp, Behaviour>("CustomizeTextComp", "CustomizeTextComp");
  registry.Register<NumToPicTools, Behaviour>("NumToPicTools", "NumToPicTools");
}

// Each name is the one its binder was constructed with, so a rename has to be made in both places.
void RegisterUiTimedWidgetsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Item_HorseRaceLamp", &TimedLuaLampBinder);
  registry.AddBinder("Equip_EnchantmentAniHelper", &TimedLuaRouletteBinder);
  registry.AddBinder("ProgressTools", &TimedLuaProgressBinder);
  registry.AddBinder("PlayEffectByStepHelper", &TimedLuaStepsBinder);
}
