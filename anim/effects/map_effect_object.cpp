/*
 * Runs the life, placement and draw order of a map effect around the effect component it holds. A
 * scene effect is placed once by SetLocation, while a bound one starts at its item's position
 * through SetSortingOrder and is then eased along by Update. The map and the item are held weakly
 * and locked on use, so a step that needs one of them ends early once it is gone.
 */
#include "anim/effects/map_effect_object.h"

#include "anim/ports/map_effect_ports.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

// A LifeMS of 2500 gives 2.5 seconds; a LifeMS of 0 with a LifeTime of 800 gives 0.8.
float LaunchMapEffect::LifeSeconds() const {
  const double ms = LifeMS >= 1 ? static_cast<double>(LifeMS) : static_cast<double>(EffectParam->LifeTime);
  return static_cast<float>(ms / 1000.0);
}

int32_t MapEffectObject::SceneSortingOrder(int32_t layer) {
  switch (static_cast<MapEffectLayerEnum>(layer)) {
    case MapEffectLayerEnum::MapEffectLayer_Scene:
      return 5;
    case MapEffectLayerEnum::MapEffectLayer_SceneFogDowner:
      return 310;
    case MapEffectLayerEnum::MapEffectLayer_SceneFogUpper:
      return 335;
    default:
      return 0;
  }
}

// Reports the end once: 0.03 less 0.02 returns false, the next 0.02 takes it below zero and
// returns true, and later calls stop at the first test.
bool MapEffectObject::UpdateLife(float deltaTime) {
  if (lifeTime <= 0) return false;  // endless
  lifeTime -= deltaTime;
  return lifeTime <= 0;
}

void MapEffectObject::Dispose() {
  bindObject.reset();
  mapObject.reset();
  if (IClientEffectComp* comp = effectComp.Get(); comp != nullptr && !comp->IsDestroy()) comp->StopAndClear();
  effectComp = {};
}

void MapEffectObject::SetLocation(int32_t newLocation) {
  location = newLocation;
  const auto map = mapObject.lock();
  const MapEffectBasicData* data = map != nullptr ? map->BasicData() : nullptr;
  if (data == nullptr) return;  // no map to place it on
  const float x = data->PosX(location, false);
  const float y = data->PosY(location, false);
  // A slightly smaller z, the same direction SetSortingOrder uses for the upper bound layer.
  posZ = data->PosZ1_1(location) - 0.001f;
  GetTransform().SetPosition({x, y, posZ});
}

void MapEffectObject::RenderEnable(bool enable) {
  if (IClientEffectComp* comp = effectComp.Get()) comp->EnableRender(enable);
  GetSceneObject().SetActive(enable);
}

void MapEffectObject::BindObject(const std::shared_ptr<IMapEffectItem>& mapItemObj, int64_t id) {
  bindObject = mapItemObj;
  bindUnitId = id;
  // Has to follow the assignment of bindObject, which SetSortingOrder reads to find the item's
  // position.
  SetSortingOrder(mapItemObj != nullptr ? mapItemObj->ItemSortingOrder() : 0);
}

void MapEffectObject::SetSortingOrder(int32_t sortingOrder) {
  IClientEffectComp* comp = effectComp.Get();
  if (comp == nullptr || comp->IsDestroy()) return;
  comp->SetSortingOrder(kSortingLayer, sortingOrder);
  const auto item = bindObject.lock();
  const auto itemObject = item != nullptr ? item->ItemObject() : nullptr;
  if (!itemObject) return;  // scene effects end here
  Platform::Engine::Vector3 pos = itemObject->GetTransform().GetPosition();
  const int32_t layer = mapEffect != nullptr ? mapEffect->EffectParam->Layer : 0;
  switch (static_cast<MapEffectLayerEnum>(layer)) {
    case MapEffectLayerEnum::MapEffectLayer_SceneFogUpper:
      // This layer overrides the order passed in, so the item's own order has no effect on it.
      comp->SetSortingOrder(kSortingLayer, 330);
      break;
    case MapEffectLayerEnum::MapEffectLayer_BindObject:
    case MapEffectLayerEnum::MapEffectLayer_BindObjectDowner:
      pos.z += 0.0001f;
      break;
    case MapEffectLayerEnum::MapEffectLayer_BindObjectUpper:
      pos.z -= 0.0001f;
      break;
    default:
      break;
  }
  GetTransform().SetPosition(pos);
}

void MapEffectObject::Update() {
  const auto item = bindObject.lock();
  if (item == nullptr || !item->Moveable()) return;
  const auto itemObject = item->ItemObject();
  const auto map = mapObject.lock();
  if (!itemObject || map == nullptr) return;
  const MapEffectBasicData* data = map->BasicData();
  const float offX = mapEffect != nullptr ? mapEffect->OffX() : 0;
  const float offY = mapEffect != nullptr ? mapEffect->OffY() : 0;
  const float tileHW = data != nullptr ? data->viewTiledHW() : 0;
  const float tileHH = data != nullptr ? data->viewTiledHH() : 0;
  const float zoom = data != nullptr ? data->zoomFactor() : 0;
  const Platform::Engine::Vector3 itemPos = itemObject->GetTransform().GetPosition();
  Platform::Engine::Transform& own = GetTransform();
  Platform::Engine::Vector3 pos = own.GetPosition();
  const float dx = itemPos.x + offX * tileHW - pos.x;
  // The target is raised by body height: a bodyHeight of 80 at zoom 0.5 adds 80 / 40 * 0.5 = 1.
  // Without map data the tile sizes and zoom are 0, leaving the item's own position.
  const float dy = itemPos.y + offY * tileHH + bodyHeight / 40 * zoom - pos.y;
  if (dx * dx + dy * dy < 1e-10f) return;
  const float m = MapMainPort::Current().MoveTweenTime();
  // MoveTweenTime works as a fraction: at 0.2, a gap of 10 shrinks by 2, then by 1.6. The z from
  // SetSortingOrder is kept.
  pos.x += dx * m;
  pos.y += dy * m;
  own.SetPosition(pos);
}
