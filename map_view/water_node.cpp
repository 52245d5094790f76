/*
 * Registers the water node component and returns a used node to its unassigned state.
 */
#include "map_view/water_node.h"

#include "map/frame/map_main.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void WaterNode::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<WaterNode, Platform::Engine::Behaviour>("WaterNode", "Game.Map.WaterNode");
}

void WaterNode::Clear() {
  // The same values a new node starts with, so cleared and fresh nodes look alike.
  gridIndex = -1;
  pos = kClearPos;
  if (Platform::Engine::SceneObject* cache = MapMain::CacheRoot.Get())
    GetTransform().SetParent(&cache->GetTransform());
}
