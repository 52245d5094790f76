/*
 * Makes the style helper and the two sound components known to templates, and gives scripts the
 * style helper plus extra methods on ScaleButton. The component pass also installs the port behind
 * scale buttons.
 */
#include "ui/widgets/buttons2_registration.h"

#include <memory>

#include "game_utils/scale_button.h"
#include "platform/engine/component_registry.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/widgets/audio_comp.h"
#include "ui/widgets/button_sound.h"
#include "ui/widgets/button_style_helper.h"
#include "ui/widgets/scale_button_ui_port.h"

namespace {

using Platform::Lua::ClassBinder;

ClassBinder<ButtonStyleHelper> Buttons2StyleBinder() {
  using T = ButtonStyleHelper;
  ClassBinder<T> b("ButtonStyleHelper");
  // ColorType is a property, so assigning it from a script restyles the button at once through
  // SetColorTypeProperty. scaleType is a plain field: a new value shows only after ResetParam and
  // then SetNativeSize.
  b.Base(UIBaseClassBinder())
      .Field("scaleType", &T::scaleType)
      .Property("ColorType", &T::GetColorType, &T::SetColorTypeProperty)
      .Method("InitNode", &T::InitNode)
      .Method("ResetParam", &T::ResetParam)
      .Method("SetNativeSize", &T::SetNativeSize)
      .Method("SetColorType", &T::SetColorType, {"colorType", "uiBase"})
      .Method("SetButtonImageGray", &T::SetButtonImageGray, {"isGray", "btnImg"})
      .Method("SetOnlyChangeImage", &T::SetOnlyChangeImage, {"status"});
  return b;
}

}  // namespace

void RegisterUiButtons2Components(Platform::Engine::ComponentRegistry& registry) {
  // Stands before the early return, so a repeated call installs a new port even though the
  // components are already there.
  ScaleButtonPort::Install(std::make_shared<ScaleButtonUiPort>());
  // One check covers all three components, since they are registered together below; a component
  // added here falls under the same check.
  if (registry.Of<ButtonStyleHelper>() != nullptr) return;
  registry.Register<ButtonStyleHelper, UIBase>("ButtonStyleHelper", "ButtonStyleHelper");
  registry.Register<AudioComp, LifecycleComp>("AudioComp", "AudioComp");
  registry.Register<ButtonSound, Platform::Engine::Behaviour>("ButtonSound", "ButtonSound");
}

void RegisterUiButtons2LuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("ButtonStyleHelper", &Buttons2StyleBinder);
  // Adds to the ScaleButton binder instead of creating one. Each lambda takes the button as its
  // first parameter, and the name lists cover only the arguments after it.
  registry.AddExtension<ScaleButton>([](ClassBinder<ScaleButton>& b) {
    b.Extension("ResetButton", [](ScaleButton& t) { t.ResetButton(); })
        .Extension("SetBaseScale", [](ScaleButton& t, float v) { t.SetBaseScale(v); }, {"v"})
        .Extension("SetClickWait", [](ScaleButton& t, bool wait) { t.SetClickWait(wait); }, {"wait"})
        .Extension("SetButtonScale", [](ScaleButton& t, float scale) { t.SetButtonScale(scale); }, {"scale"})
        .Extension("StopAni", [](ScaleButton& t) { t.StopAni(); })
        .Extension("IsInRange", [](const ScaleButton& t, Platform::Engine::Vector2 p) { return t.IsInRange(p); },
                   {"screenPoint"});
  });
}
