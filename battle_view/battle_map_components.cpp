/*
 * Registers the battle map's component types and stores the parsed border effect template under
 * the path that BattleMapSceneObject::LoadBorderEffect asks for, so it must run before the first
 * border effect is loaded.
 */
#include "battle_view/battle_map_components.h"

#include <memory>

#include "battle_view/battle_map_scene_object.h"
#include "battle_view/battle_map_suface_layer.h"
#include "battle_view/map_battle_object.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

namespace {

// The air wall drawn on a map battle's border: one sprite to sort.
constexpr const char* kBorderEffectTemplate = R"({
  "name": "VicePlay_AirWall_Effect",
  "components": [{"type": "SpriteRenderer"}]
})";

}  // namespace

void RegisterBattleMapComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<MapBattleObject>();
  registry.RegisterOnce<BattleMapSceneObject>();
  registry.RegisterOnce<BattleMapSufaceLayer>();
  // Unlike the registrations, this runs again on each call. The path is read at that moment, so a
  // later change to Path_BorderEffect needs another call.
  ResourceManager::SetCodeTemplate(BattleMapSceneObject::Path_BorderEffect,
                                   std::make_shared<const Platform::Engine::ObjectDescription>(
                                       Platform::Engine::ParseObjectTemplate(kBorderEffectTemplate)));
}
