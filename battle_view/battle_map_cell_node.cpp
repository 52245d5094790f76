/*
 * Puts the sprite of one map cell on a spawned template copy and decides when it is drawn. Awake
 * caches the renderer handle that the other methods draw through, and they skip the drawing part
 * while that handle is empty. SetSprite stores a show layer, and each later CameraLayerChange
 * compares the new camera layer with it.
 */
#include "battle_view/battle_map_cell_node.h"

#include <string>

#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

using Platform::Engine::SpriteRenderer;

void BattleMapCellNode::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleMapCellNode, Platform::Engine::Behaviour>(
      "BattleMapCellNode", "Game.Battle.BattleMapCellNode");
}

Platform::Engine::Handle<BattleMapCellNode> BattleMapCellNode::Create(
    AssetLoader& assetLoader, Platform::Engine::Transform* parent) {
  const AssetLoader::GameObject made =
      assetLoader.LoadGameObjectSync(kTemplatePath, Platform::Engine::HandleOf(parent));
  Platform::Engine::SceneObject* object = made.Get();
  if (object == nullptr) return {};
  return object->AddComponent<BattleMapCellNode>();
}

void BattleMapCellNode::Awake() {
  spriteRenderer = GetSceneObject().GetComponent<SpriteRenderer>();
  if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetSortingLayerName(kSortingLayer);
}

void BattleMapCellNode::OnDestroy() {
  IsDestroy = true;
}

void BattleMapCellNode::SetSprite(const std::shared_ptr<Sprite>& sprite, int32_t layer,
                                  int32_t sortingOrder, int32_t cameraLayer) {
  if (SpriteRenderer* renderer = spriteRenderer.Get()) {
    renderer->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
    // Turned on before the layer test because CameraLayerChange leaves show layer 0 alone; without
    // this, a node switched off by ResetNode would stay hidden when reused for such a sprite.
    renderer->SetEnabled(true);
    renderer->SetSortingOrder(sortingOrder);
  }
  // Must be stored before the next call, which reads it. With layer 2, the renderer stays on at
  // camera layers up to 2 and goes off at 3.
  showLayer = layer;
  CameraLayerChange(cameraLayer);
}

void BattleMapCellNode::CameraLayerChange(int32_t camerLayer) {
  if (showLayer == 0) return;
  if (SpriteRenderer* renderer = spriteRenderer.Get())
    renderer->SetEnabled(showLayer >= camerLayer);
}

void BattleMapCellNode::Enable() {
  if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetEnabled(true);
}

void BattleMapCellNode::ResetNode() {
  pos = {};
  spriteIndex = 0;
  gridIndex = -1;
  if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetEnabled(false);
  Platform::Engine::Transform& trans = GetTransform();
  trans.SetLocalPosition({0, 0, 0});
  trans.SetLocalScale({1, 1, 1});
}

void BattleMapCellNode::SetColor(const Platform::Engine::Color& color) {
  if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetColor(color);
}

void BattleMapCellNode::ClearSprite() {
  // Looks the renderer up itself, so the sprite can be cleared even when Awake has not filled the
  // handle.
  if (!spriteRenderer) spriteRenderer = GetSceneObject().GetComponent<SpriteRenderer>();
  if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetSprite({});
}
