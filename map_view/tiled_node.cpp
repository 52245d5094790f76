/*
 * Registers the tile component, finds its sprite renderer on demand and returns a node to its
 * blank state.
 */
#include "map_view/tiled_node.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

void TiledNode::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<TiledNode, Platform::Engine::Behaviour>("TiledNode", "Game.Map.TiledNode");
}

Platform::Engine::SpriteRenderer* TiledNode::SpriteRenderer() {
  if (!spriteRenderer)
    spriteRenderer = GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  return spriteRenderer.Get();
}

// Keeps the renderer already found. A new node holds 0 in both indices, not these markers, until
// this runs.
void TiledNode::resetValue() {
  Layer = 0;
  NotToCache = false;
  ViewIndex = kNoViewIndex;
  SpriteIndex = kNoSpriteIndex;
}
