/*
 * Light calls are forwarded to the HomeMapLightComp made in OnCreate, which queues them and later
 * calls back into SetStaticLightsArray and SetDynamicLightsArray with finished arrays. Those go on
 * to the frame's MapRenderer, looked up anew for each push, so a push with no such renderer sends
 * nothing. Units take a second path: SetUnitDayNightLights copies the same arrays into the unit's
 * own property block.
 */
#include "map_view/home_map_renderer.h"

#include "map/frame/all_map_lights_comp.h"
#include "map/frame/map_main.h"
#include "map_view/home_map_light_comp.h"
#include "map_view/map_object.h"
#include "platform/engine/render/renderer.h"

HomeMapRenderer::HomeMapRenderer() = default;
HomeMapRenderer::~HomeMapRenderer() = default;

void HomeMapRenderer::OnCreate() {
  LifecycleComp::OnCreate();
  lightComp = std::make_shared<HomeMapLightComp>(this);
  // Without a frame the lights are not registered and the index stays -1.
  if (MapMain* frame = MapMain::Instance()) playRendererIndex = frame->AllMapLightsComp().AppendMapRenderer(lightComp);
}

void HomeMapRenderer::SetHomeObject(MapObject* object) { homeObject = Platform::Engine::HandleOf(object); }

MapObject* HomeMapRenderer::HomeObject() const { return homeObject.Get(); }

MapRenderer* HomeMapRenderer::BaseMapRenderer() const {
  MapMain* frame = MapMain::Instance();
  // The cast gives null both when the frame has no renderer and when it is of another type, so
  // callers need one check.
  return frame != nullptr ? dynamic_cast<MapRenderer*>(frame->BaseMapRenderer()) : nullptr;
}

void HomeMapRenderer::ToForeGround() {
  if (MapMain* frame = MapMain::Instance()) frame->AllMapLightsComp().PlayMapRenderer(playRendererIndex);
  // Pushes both light arrays through this object, ahead of the lamp colours.
  if (lightComp != nullptr) lightComp->OnStart();
  SetColorLampType();
}

void HomeMapRenderer::Dispose() {
  // The component is emptied but kept, so forwarded calls still have a target and ToForeGround can
  // start it again.
  if (lightComp != nullptr) lightComp->DisposeAll();
}

void HomeMapRenderer::SetColorLampType() {
  MapRenderer* base = BaseMapRenderer();
  if (base == nullptr) return;
  base->SetLampColor(MapRenderer::Tag_ColorLampType_1, ColorLampType_1);
  base->SetLampColor(MapRenderer::Tag_ColorLampType_2, ColorLampType_2);
  base->SetLampColor(MapRenderer::Tag_ColorLampType_3, ColorLampType_3);
}

void HomeMapRenderer::SetStaticLightsArray(const std::vector<Vector4>& colors, int32_t lightsCount) {
  // The light component compares this with its own count to decide whether a push is due.
  StaticLightsCount = lightsCount;
  MapRenderer* base = BaseMapRenderer();
  if (base == nullptr) return;
  base->SetStaticLightsCount(lightsCount);
  base->SetStaticLightsArray(MapRenderer::Tag_StaticLightsArray, colors);
}

void HomeMapRenderer::SetDynamicLightsArray(const std::vector<Vector4>& colors) {
  if (MapRenderer* base = BaseMapRenderer()) base->SetDynamicLightArray(MapRenderer::Tag_DynamicLightsArray, colors);
}

void HomeMapRenderer::AddOrUpdateStaticLight(int64_t lightId, float mapX, float mapY, float r, int32_t lightType) {
  // REQUIRES: OnCreate has run. This and the other forwarding calls use lightComp without a null
  // check.
  lightComp->AddOrUpdateHomeMapStaticLight(lightId, mapX, mapY, r, lightType);
}

void HomeMapRenderer::RemoveStaticLight(int64_t lightId) { lightComp->RemoveHomeMapStaticLight(lightId); }

void HomeMapRenderer::AddOrUpdateDynamicLight(int64_t lightId, float mapX, float mapY, float r, int32_t lightType) {
  lightComp->AddOrUpdateHomeMapDynamicLight(lightId, mapX, mapY, r, lightType);
}

void HomeMapRenderer::RemoveDynamicLight(int64_t lightId) { lightComp->RemoveHomeMapDynamicLight(lightId); }

void HomeMapRenderer::CloseAllStaticLights() { lightComp->RemoveAllStaticLights(); }

void HomeMapRenderer::CloseAllDynamicLights() { lightComp->RemoveAllDynamicLights(); }

void HomeMapRenderer::SetLightsToRenderer() { lightComp->SetLightsToRenderer(); }

void HomeMapRenderer::SetUnitDayNightLights(UnitDayNightRenderer& unit) {
  // These are the main thread's copies, so no lock is taken. The count goes with the static array
  // because entries past it may be stale.
  unit.propertyBlock.SetVectorArray(MapRenderer::Tag_StaticLightsArray, lightComp->StaticLights());
  unit.propertyBlock.SetInt(MapRenderer::Tag_StaticLightCount, lightComp->StaticLightCount());
  unit.propertyBlock.SetVectorArray(MapRenderer::Tag_DynamicLightsArray, lightComp->DynamicLights());
  // The block is filled even if the unit's renderer is gone; only handing it over is skipped.
  if (Platform::Engine::Renderer* renderer = unit.renderer.Get()) renderer->SetPropertyBlock(unit.propertyBlock);
}
