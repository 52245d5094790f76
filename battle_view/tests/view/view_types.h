#pragma once

// The component types a battle view test world registers: the skeletons,
// the utilities, the script components, the labels and everything the
// views are made of.

#include "battle_view/audio_feature_components.h"
#include "battle_view/bar_word_components.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/view_host_components.h"
#include "config/lang_text.h"
#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component_registry.h"
#include "platform/skeleton/skeleton_animation.h"

inline void RegisterViewTestTypes(Platform::Engine::ComponentRegistry& registry) {
  Platform::Skeleton::RegisterSkeletonComponents(registry);
  GameUtils::RegisterGameUtilsComponents(registry);
  RegisterLuaScriptComponents(registry);
  LangText::RegisterType(registry);
  RegisterViewHostComponents(registry);
  RegisterAudioFeatureComponents(registry);
  RegisterBarWordComponents(registry);
  RegisterRenderUnitComponents(registry);
}
