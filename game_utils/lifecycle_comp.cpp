/*
 * Drives the destroyed flag of LifecycleComp and enters the component types of this layer in the
 * engine's registry. The engine's Awake and OnDestroy arrive here through OnCreate and OnRemoved,
 * which subclasses can override. LifecycleCompPool reads the flag through IsDestroy to refuse dead
 * items.
 */
#include "game_utils/lifecycle_comp.h"

#include "game_utils/binding_map_to_ui_comp.h"
#include "game_utils/client_graphics_raycaster.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/particels_order_set.h"
#include "game_utils/scale_button.h"
#include "game_utils/ui_adapt_screen_safe_area.h"
#include "game_utils/ui_animation_com.h"
#include "game_utils/un_change_size_infinity_scroll.h"
#include "platform/engine/component_registry.h"

void LifecycleComp::OnCreate() {
  // A mark made with SetIsDestroy before Awake is lost here.
  mIsDestroy = false;
}

void LifecycleComp::OnRemoved() {
  // Set before Dispose, so an override of Dispose already sees IsDestroy return true.
  mIsDestroy = true;
  Dispose();
}

namespace GameUtils {

void RegisterGameUtilsComponents(Platform::Engine::ComponentRegistry& registry) {
  // The second type argument names the base; UIAnimationCom below names LifecycleComp, which is
  // registered ahead of it.
  registry.Register<LifecycleComp, Platform::Engine::Behaviour>("LifecycleComp", "LifecycleComp");
  registry.Register<BindingMapToUIComp, Platform::Engine::Behaviour>("BindingMapToUIComp",
                                                                     "BindingMapToUIComp");
  registry.Register<UIAdaptScreenSafeArea, Platform::Engine::Behaviour>("UIAdaptScreenSafeArea",
                                                                        "UIAdaptScreenSafeArea");
  registry.Register<ClientGraphicsRaycaster, Platform::Engine::GraphicRaycaster>(
      "ClientGraphicsRaycaster", "ClientGraphicsRaycaster");
  registry.Register<ParticelsOrderSet, Platform::Engine::Behaviour>("ParticelsOrderSet",
                                                                    "ParticelsOrderSet");
  registry.Register<LangTextBase, Platform::Engine::RichText>("LangTextBase", "LangTextBase");
  registry.Register<ScaleButton, Platform::Engine::Button>("ScaleButton", "ScaleButton");
  registry.Register<UIAnimationCom, LifecycleComp>("UIAnimationCom", "UIAnimationCom");
  registry.Register<UnChangeSizeInfinityScroll, Platform::Engine::Behaviour>(
      "UnChangeSizeInfinityScroll", "UnChangeSizeInfinityScroll");
}

void EnsureLifecycleCompRegistered(Platform::Engine::ComponentRegistry& registry) {
  // The lookup is by the registered name, so several layers can call this in turn and the type is
  // entered once.
  if (registry.Find("LifecycleComp") == nullptr)
    registry.Register<LifecycleComp, Platform::Engine::Behaviour>("LifecycleComp", "LifecycleComp");
}

}  // namespace GameUtils
