/*
 * Fans two start-up calls out to the UI's subsystems, from animation, manager and audio to
 * widgets, guide and rewards. One pass hands each subsystem the script type registry, the other
 * the component registry. Nothing is kept here: the registries belong to the caller and are passed
 * on by reference, so the effect lies wholly in the functions called.
 */
#include "ui/ui_lua_types.h"

#include "platform/engine/component_registry.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/animation/animation_components_lua_types.h"
#include "ui/animation/item_custom_animation.h"
#include "ui/animation/ui_animation_components.h"
#include "ui/animation/ui_animation_tools_lua_types.h"
#include "ui/audio/audio_lua_types.h"
#include "ui/audio/audio_manager.h"
#include "ui/guide/guide_registration.h"
#include "ui/manager/ui_manager_lua_types.h"
#include "ui/manager/ui_tools_lua_types.h"
#include "ui/models/ui_model_components.h"
#include "ui/models/ui_models_lua_types.h"
#include "ui/panels/floats_lua_types.h"
#include "ui/panels/main_panel_lua_types.h"
#include "ui/panels/model_cache_manager.h"
#include "ui/render/ui_render_lua_types.h"
#include "ui/rewards/rewards_registration.h"
#include "ui/render/ui_render_order_components.h"
#include "ui/widgets/array_tools.h"
#include "ui/widgets/buttons2_registration.h"
#include "ui/widgets/buttons_registration.h"
#include "ui/widgets/customize_text_comp.h"
#include "ui/widgets/item_widgets_registration.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/ravel_scroller_helper.h"
#include "ui/widgets/ravel_scroller_lua_types.h"
#include "ui/widgets/timed_widgets.h"

// The list differs from the one in RegisterUiComponents: the animation tools, UI tools and array
// tools have a call here only. A new subsystem that scripts must reach needs its own line here,
// even when its components are already registered.
void RegisterUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  RegisterUiAnimationToolsLuaTypes(registry);
  RegisterUiAnimationComponentsLuaTypes(registry);
  RegisterUiManagerLuaTypes(registry);
  RegisterAudioLuaTypes(registry);
  RegisterUiFloatsLuaTypes(registry);
  RegisterUiToolsLuaTypes(registry);
  RegisterMainPanelLuaTypes(registry);
  RegisterUiRenderLuaTypes(registry);
  RegisterUiModelsLuaTypes(registry);
  RegisterUiItemWidgetsLuaTypes(registry);
  RegisterUiTabTogglesLuaTypes(registry);
  RegisterUiTimedWidgetsLuaTypes(registry);
  RegisterUiListLuaTypes(registry);
  RegisterUiButtonsLuaTypes(registry);
  RegisterUiGuideLuaTypes(registry);
  RegisterUiButtons2LuaTypes(registry);
  RegisterUiRewardsLuaTypes(registry);
  // ArrayTools has only static functions and is not a component, so its script binding is its
  // whole registration.
  RegisterUiArrayToolsLuaTypes(registry);
}

// Item animation, text widgets, layout helpers and damage have a call in this pass only.
void RegisterUiComponents(Platform::Engine::ComponentRegistry& registry) {
  RegisterItemAnimationComponents(registry);
  RegisterUiAnimationComponents(registry);
  RegisterUiManagerComponents(registry);
  RegisterAudioComponents(registry);
  RegisterUiFloatsComponents(registry);
  RegisterMainPanelComponents(registry);
  RegisterUiRenderOrderComponents(registry);
  RegisterUiModelComponents(registry);
  RegisterUiItemWidgetsComponents(registry);
  RegisterUiTabTogglesComponents(registry);
  RegisterUiTextWidgetsComponents(registry);
  RegisterUiTimedWidgetsComponents(registry);
  RegisterUiListComponents(registry);
  RegisterUiLayoutHelperComponents(registry);
  RegisterUiButtonsComponents(registry);
  RegisterUiDamageComponents(registry);
  RegisterUiGuideComponents(registry);
  // Does more than register components: it also installs the port for scale buttons, so leaving
  // this call out would affect more than the templates.
  RegisterUiButtons2Components(registry);
  RegisterUiRewardsComponents(registry);
}
