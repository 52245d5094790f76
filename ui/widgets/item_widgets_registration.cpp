/*
 * Makes the item widgets and tab toggles known to two separate registries. The component functions
 * record each class with its base class; the Lua functions hand over binder functions, which
 * describe the members scripts can reach. Binders are passed as pointers and not called here, so a
 * class table is built when the Lua registry asks for it. A class bound for scripts names the same
 * base on both sides: UIBase goes with UIBaseClassBinder, and Behaviour with
 * EngineBehaviourBinder.
 */
#include "ui/widgets/item_widgets_registration.h"

#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/widgets/fly_target_layer_helper.h"
#include "ui/widgets/item_badges.h"
#include "ui/widgets/item_hero_star.h"
#include "ui/widgets/item_toggle.h"
#include "ui/widgets/union_helpers.h"

namespace {

using Platform::Lua::ClassBinder;
using Color = Platform::Engine::Color;

// The strings are the names scripts call by, separate from the C++ identifiers: renaming a method
// in C++ leaves scripts working, while changing a string breaks them. That holds for
// "ShowSarEffect" too, whose spelling is part of the script interface. The star lists and grids
// are not bound.
ClassBinder<Item_HeroStar> ItemWidgetsStarBinder() {
  ClassBinder<Item_HeroStar> b("Item_HeroStar");
  b.Base(UIBaseClassBinder())
      .Method("ShowStar", &Item_HeroStar::ShowStar, {"starNum", "maxStar"})
      .Method("GetStarPath", &Item_HeroStar::GetStarPath, {"num"})
      .Method("GetStarEffectParent", &Item_HeroStar::GetStarEffectParent, {"starNum", "callback"})
      .Method("ShowSarEffect", &Item_HeroStar::ShowSarEffect, {"starNum", "effectPath", "filePath"});
  return b;
}

// Derives from the engine's behaviour binder rather than the panel's, matching its registration
// below, so scripts get no UIBase members on this class.
ClassBinder<Item_CommonTitleBg> ItemWidgetsTitleBgBinder() {
  ClassBinder<Item_CommonTitleBg> b("Item_CommonTitleBg");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("ChangeColorByQuality", &Item_CommonTitleBg::ChangeColorByQuality, {"quality"});
  return b;
}

// ChangeShow takes the frame path first and the icon path second; the names in each list follow
// the order of the C++ parameters.
ClassBinder<HeadPortraitHelper> ItemWidgetsHeadBinder() {
  ClassBinder<HeadPortraitHelper> b("HeadPortraitHelper");
  b.Base(UIBaseClassBinder())
      .Method("ChangeShow", &HeadPortraitHelper::ChangeShow, {"framePath", "iconPath"})
      .Method("ChangeHead", &HeadPortraitHelper::ChangeHead, {"iconPath"})
      .Method("ChangeFrame", &HeadPortraitHelper::ChangeFrame, {"framePath"});
  return b;
}

// PlayDOScaleLoops has no name list because it takes no arguments.
ClassBinder<Item_HomelandAltar> ItemWidgetsAltarBinder() {
  ClassBinder<Item_HomelandAltar> b("Item_HomelandAltar");
  b.Base(UIBaseClassBinder())
      .Method("PlayDOScaleLoops", &Item_HomelandAltar::PlayDOScaleLoops)
      .Method("Dispose", [](Item_HomelandAltar& altar) { altar.Dispose(); });
  return b;
}

// Two overloads share the script name "ChangeShow". Lambdas are used because
// &UnionFlagHelper::ChangeShow alone does not say which overload is meant. The calls differ in
// count and in the third argument: three arguments with a mark colour, or four with a background
// path and a panel.
ClassBinder<UnionFlagHelper> ItemWidgetsFlagBinder() {
  ClassBinder<UnionFlagHelper> b("UnionFlagHelper");
  b.Base(UIBaseClassBinder())
      .Method("ChangeShow",
              [](UnionFlagHelper& f, const std::string& iconPath, const Color& iconColor, const Color& markColor) {
                f.ChangeShow(iconPath, iconColor, markColor);
              },
              {"iconPath", "iconColor", "markColor"})
      .Method("ChangeShow",
              [](UnionFlagHelper& f, const std::string& iconPath, const Color& iconColor, const std::string& bgPath,
                 UIBase* uIBase) { f.ChangeShow(iconPath, iconColor, bgPath, uIBase); },
              {"iconPath", "iconColor", "bgPath", "uIBase"});
  return b;
}

ClassBinder<UnionNameHelper> ItemWidgetsNameBinder() {
  ClassBinder<UnionNameHelper> b("UnionNameHelper");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("ChangeName", &UnionNameHelper::ChangeName, {"hadUnion", "mName", "sName"});
  return b;
}

// Scripts get the plain data fields and the calls that fill and drive a tab; the handles to
// children and effects stay on the C++ side, as do ShowSelectEffect, HideSelectEffect and
// CheckToggleIsOn. A script that wants a child tab has to set toggleType to 1 before InitSelect,
// because the effects are chosen by it and it starts at 0.
ClassBinder<Item_Toggle> TabTogglesItemBinder() {
  ClassBinder<Item_Toggle> b("Item_Toggle");
  b.Base(UIBaseClassBinder())
      .Field("toggleType", &Item_Toggle::toggleType)
      .Field("dataVaue", &Item_Toggle::dataVaue)
      .Field("startTime", &Item_Toggle::startTime)
      .Field("endTime", &Item_Toggle::endTime)
      .Field("checkTime", &Item_Toggle::checkTime)
      .Field("EffectOrder_1", &Item_Toggle::EffectOrder_1)
      .Field("EffectOrder_2", &Item_Toggle::EffectOrder_2)
      .Method("SetData", &Item_Toggle::SetData,
              {"bgSprite", "markSprite", "content", "value", "callback", "selectValue", "startTime", "endTime",
               "checkTime"})
      .Method("InitSelect", &Item_Toggle::InitSelect, {"selectedValue"})
      .Method("AddListener", &Item_Toggle::AddListener, {"canClick"})
      .Method("InitListener", &Item_Toggle::InitListener)
      .Method("RemoveListener", &Item_Toggle::RemoveListener)
      .Method("BindGroup", &Item_Toggle::BindGroup, {"group"})
      .Method("Dispose", [](Item_Toggle& t) { t.Dispose(); });
  return b;
}

}  // namespace

// The second template argument is the base class, which is why LifecycleComp and UIBase have to be
// registered first. Item_RedPoint, UnionPosTagHelper, OrdinaryCardEffect and FlyTargetLayerHelper
// are registered as components only; they get no class table in RegisterUiItemWidgetsLuaTypes.
void RegisterUiItemWidgetsComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<Item_HeroStar, UIBase>("Item_HeroStar", "Item_HeroStar");
  registry.Register<Item_CommonTitleBg, Platform::Engine::Behaviour>("Item_CommonTitleBg", "Item_CommonTitleBg");
  registry.Register<Item_RedPoint, LifecycleComp>("Item_RedPoint", "Item_RedPoint");
  registry.Register<HeadPortraitHelper, UIBase>("HeadPortraitHelper", "HeadPortraitHelper");
  registry.Register<UnionFlagHelper, UIBase>("UnionFlagHelper", "UnionFlagHelper");
  registry.Register<UnionNameHelper, Platform::Engine::Behaviour>("UnionNameHelper", "UnionNameHelper");
  registry.Register<UnionPosTagHelper, Platform::Engine::Behaviour>("UnionPosTagHelper", "UnionPosTagHelper");
  registry.Register<Item_HomelandAltar, UIBase>("Item_HomelandAltar", "Item_HomelandAltar");
  registry.Register<OrdinaryCardEffect, Platform::Engine::Behaviour>("OrdinaryCardEffect", "OrdinaryCardEffect");
  registry.Register<FlyTargetLayerHelper, Platform::Engine::Behaviour>("FlyTargetLayerHelper",
                                                                      "FlyTargetLayerHelper");
}

// ToggleExpandComp is a component without a binder, since it follows its toggle by itself; only
// Item_Toggle is given to scripts.
void RegisterUiTabTogglesComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<Item_Toggle, UIBase>("Item_Toggle", "Item_Toggle");
  registry.Register<ToggleExpandComp, LifecycleComp>("ToggleExpandComp", "ToggleExpandComp");
}

// The name passed here repeats the one inside the binder, so a rename for scripts has to change
// both.
void RegisterUiItemWidgetsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Item_HeroStar", &ItemWidgetsStarBinder);
  registry.AddBinder("Item_CommonTitleBg", &ItemWidgetsTitleBgBinder);
  registry.AddBinder("HeadPortraitHelper", &ItemWidgetsHeadBinder);
  registry.AddBinder("Item_HomelandAltar", &ItemWidgetsAltarBinder);
  registry.AddBinder("UnionFlagHelper", &ItemWidgetsFlagBinder);
  registry.AddBinder("UnionNameHelper", &ItemWidgetsNameBinder);
}

void RegisterUiTabTogglesLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Item_Toggle", &TabTogglesItemBinder);
}
