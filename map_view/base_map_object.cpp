/*
 * Gives a map's view object access to its data, its camera layer and its effect player. The layer
 * and the effect player are looked up together on the first MapBasicLayer call, and the area and
 * readiness queries go through that call, so they may trigger the set-up. The data getters return
 * null until SetBaseMap has supplied a map.
 */
#include "map_view/base_map_object.h"

#include <string>

#include "anim/effects/named_map_effect_play.h"
#include "frame/lua_script.h"
#include "map/frame/game_base_map.h"
#include "map_view/map_basic_layer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void BaseMapObject::OnCreate() {
  LifecycleComp::OnCreate();
  luaScript = GetSceneObject().GetComponent<::LuaScript>();
}

::MapBasicData* BaseMapObject::MapBasicData() const { return map != nullptr ? map->BasicData() : nullptr; }

::MapViewData* BaseMapObject::MapViewData() const { return map != nullptr ? map->ViewData() : nullptr; }

::MapBasicLayer* BaseMapObject::MapBasicLayer() {
  // The search is repeated on later calls until a layer is found, and is skipped once the object
  // is destroyed.
  if (basicLayer.Get() == nullptr && !IsDestroyed()) {
    basicLayer = GetSceneObject().GetComponent<::MapBasicLayer>();
    // Without this child effectPlay stays as it was, null at first, so users of the player must
    // check it.
    if (Platform::Engine::Handle<Platform::Engine::Transform> child = GetTransform().Find(kEffectLayerChild))
      effectPlay = MapEffectPlay::CreateEffectPlay(child, std::string(LAYER_SORTING_MAPSORTING), LAYER_EFFECT);
  }
  return basicLayer.Get();
}

bool BaseMapObject::IsBasicLayerReady() {
  ::MapBasicLayer* layer = MapBasicLayer();
  return layer != nullptr && layer->IsReady;
}

::ViewArea* BaseMapObject::ViewArea() {
  ::MapBasicLayer* layer = MapBasicLayer();
  // The pointer refers into the layer, so it must not outlive it.
  return layer != nullptr ? &layer->CurrentArea() : nullptr;
}

::ViewArea* BaseMapObject::MoveToArea() {
  ::MapBasicLayer* layer = MapBasicLayer();
  return layer != nullptr ? &layer->MoveToArea() : nullptr;
}

MapEffectObject* BaseMapObject::ShowMapEffect(const std::shared_ptr<LaunchMapEffect>& /*launchEffect*/,
                                              const std::shared_ptr<IMapEffectItem>& /*itemObj*/) {
  return nullptr;
}

MapEffectObject* BaseMapObject::ShowSceneEffect(const std::shared_ptr<LaunchMapEffect>& /*launchEffect*/) {
  return nullptr;
}

MapEffectObject* BaseMapObject::ShowBindItemEffect(const std::shared_ptr<LaunchMapEffect>& /*launchEffect*/,
                                                   const std::shared_ptr<IMapEffectItem>& /*itemObj*/) {
  return nullptr;
}
