/*
 * Makes battle views on demand from a template held in code. Registration stores the parsed
 * template under a resource path, and the installed factory loads a copy from that same path and
 * adds the view component for the requested scene type to it. Registration therefore has to run
 * before the first view is requested, while installing the factory loads nothing by itself.
 */
#include "battle_view/view_host_components.h"

#include <memory>
#include <string>

#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/feature_card_effect.h"
#include "battle_view/map_battle_object.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/render_base.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"

namespace {

constexpr const char* kBattleObjectPath = "Prefabs/Battle/MapBattleObject";

// The view's tree; the view kind itself is added by the factory.
constexpr const char* kBattleObjectTemplate = R"({
  "name": "MapBattleObject",
  "children": [
    {"name": "Scene"},
    {"name": "Mark", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Units"},
    {"name": "Effects"},
    {"name": "uiRoot", "ui": true, "components": [{"type": "Canvas"}]},
    {"name": "FlyTextLayer", "ui": true, "components": [{"type": "Canvas"}]}
  ]
})";

// Gives null when the template cannot be loaded or the component cannot be added, so callers must
// check the result.
template <class View>
std::shared_ptr<IBattleView> MakeBattleObject() {
  Platform::Engine::SceneObject* back = BattleMain::Back.Get();
  AssetLoader::Parent parent;
  // With no Back object the parent keeps its default value and the load still goes ahead.
  if (back != nullptr) parent = Platform::Engine::HandleOf(&back->GetTransform());
  Platform::Engine::Handle<Platform::Engine::SceneObject> object =
      BattleMain::assetLoader().LoadGameObjectSync(kBattleObjectPath, parent);
  if (!object) return nullptr;
  Platform::Engine::Handle<View> view = object->AddComponent<View>();
  View* raw = view.Get();
  if (raw == nullptr) return nullptr;
  // Shares the engine's ownership of the component.
  return std::shared_ptr<IBattleView>(raw->shared_from_this(), static_cast<IBattleView*>(raw));
}

}  // namespace

void RegisterViewHostComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<RenderBase>();
  registry.RegisterOnce<BaseBattleObject>();
  registry.RegisterOnce<NormalBattleObject>();
  registry.RegisterOnce<BattleEffectObject>();
  registry.RegisterOnce<BoneEffectObject>();
  registry.RegisterOnce<RenderSpellEffect>();
  registry.RegisterOnce<FeatureCardEffect>();
  // The JSON is parsed once, here, into a const description.
  ResourceManager::SetCodeTemplate(
      kBattleObjectPath,
      std::make_shared<const Platform::Engine::ObjectDescription>(
          Platform::Engine::ParseObjectTemplate(kBattleObjectTemplate)));
}

void InstallBattleViews() {
  // Captures nothing: Back and the asset loader are looked up on each call, so they may be set or
  // replaced after installation.
  BattleMain::CreateBattleObject = [](int32_t sceneType) -> std::shared_ptr<IBattleView> {
    if (sceneType == BattlePlay::BattleSceneType_Normal) return MakeBattleObject<NormalBattleObject>();
    if (sceneType == BattlePlay::BattleSceneType_Map) return MakeBattleObject<MapBattleObject>();
    // An unknown scene type looks the same to the caller as a failed load.
    return nullptr;
  };
}
