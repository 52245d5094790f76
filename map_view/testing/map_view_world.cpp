/*
 * Brings up a headless map-view world in a fixed order: class-wide state is reset, component types
 * are registered with the frame world's runtime, the template, pool slot and shared effect pool
 * are put in place, and after that the map module is made and one frame is run. The accessors
 * dereference what that start leaves in the frame's statics, so they need a living world. The
 * destructor runs the same reset as the constructor.
 */
#include "map_view/testing/map_view_world.h"

#include <memory>
#include <utility>

#include "anim/effects/client_effect_res_pool.h"
#include "map/frame/map_main.h"
#include "map/frame/map_main_slots.h"
#include "map_view/cell_node.h"
#include "map_view/map_atlas_effect_comp.h"
#include "map_view/map_atlas_effect_pool.h"
#include "map_view/map_sort_object.h"
#include "map_view/water_node.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/resource_manager.h"

namespace MapViewTesting {

namespace {

void MapViewWorldResetStatics() {
  CellNode::TEST_Reset();
  MapSortObject::TEST_Reset();
  ClientEffectResPool::ClearReadyPool();
  ClientEffectResPool::SetShared(nullptr);
}

}  // namespace

MapViewWorld::MapViewWorld() {
  MapViewWorldResetStatics();
  auto& registry = frameWorld.runtime.Registry();
  MapAtlasEffectPool::RegisterType(registry);
  MapAtlasEffectComp::RegisterType(registry);
  CellNode::RegisterType(registry);
  WaterNode::RegisterType(registry);
  MapSortObject::RegisterType(registry);
  CellNode::RegisterTemplate();
  MapAtlasEffectPool::InstallSlot();
  // The runtime owns the pool's object; effectResPool and the shared pointer are plain pointers
  // into it and hold nothing alive.
  effectResPool =
      ClientEffectResPool::CreateEffectResPool(*frameWorld.runtime.CreateObject("EffectResPool"))
          .Get();
  ClientEffectResPool::SetShared(effectResPool);
  frameWorld.CreateModule();
  Step();
}

MapViewWorld::~MapViewWorld() {
  // A destructor's body runs before its members are destroyed, so the shared pool pointer is
  // dropped while frameWorld still holds the pool.
  MapViewWorldResetStatics();
}

void MapViewWorld::Step(int32_t frames) {
  frameWorld.Step(frames, kFrame);
}

MapMain& MapViewWorld::Frame() const {
  return *MapMain::Instance();
}

MapCtrl& MapViewWorld::Ctrl() const {
  return *frameWorld.Ctrl();
}

MapAtlasEffectPool& MapViewWorld::AtlasEffectPool() const {
  return *MapAtlasEffectPool::Current();
}

Platform::Engine::Transform& MapViewWorld::CacheRoot() const {
  return MapMain::CacheRoot->GetTransform();
}

Platform::Engine::Transform& MapViewWorld::MakeParent(const std::string& name) {
  Platform::Engine::Transform& root = MapMain::Root->GetTransform();
  const auto object = frameWorld.runtime.CreateObject(name, &root);
  object->SetLayer(kMapLayer);
  return object->GetTransform();
}

void MapViewWorld::AddAtlasEffect(const std::string& name) {
  Platform::Engine::ObjectDescription effect;
  effect.name = name;
  Platform::Engine::ComponentDescription renderer;
  renderer.type = "SpriteRenderer";
  Platform::Engine::ComponentDescription animator;
  animator.type = "Animator";
  animator.params = {{"controller", name + "_Ctrl"},
                     {"states", {{{"name", "Idle"}, {"length", 0.5}}}}};
  effect.components.push_back(std::move(renderer));
  effect.components.push_back(std::move(animator));
  // An effect named "Glow" is served as AtlasEffectBasePath/Glow/Glow, with the controller
  // "Glow_Ctrl".
  const std::string folder = std::string(MapAtlasEffectPool::AtlasEffectBasePath) + "/" + name;
  ResourceManager::SetCodeTemplate(folder + "/" + name,
                                   std::make_shared<const Platform::Engine::ObjectDescription>(
                                       std::move(effect)));
}

}  // namespace MapViewTesting
