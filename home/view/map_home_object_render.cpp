/*
 * Pushes the home's static lights and lamp colours into the map's base material. A change to the
 * light set goes into staticLights first and is uploaded afterwards, so buffer and count stay
 * current while no material is set. A material assigned later receives nothing until one of the
 * upload methods runs again.
 */
#include "home/view/map_home_object_render.h"

#include <string_view>

#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"

void MapHomeObjectRender::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapHomeObjectRender, LifecycleComp>("MapHomeObjectRender",
                                                        "Game.Map.MapHomeObjectRender");
}

void MapHomeObjectRender::SetColorLampType() {
  if (MapBaseRendererMat == nullptr) return;
  MapBaseRendererMat->SetColor(Tag_ColorLampType_1, ColorLampType_1);
  MapBaseRendererMat->SetColor(Tag_ColorLampType_2, ColorLampType_2);
  MapBaseRendererMat->SetColor(Tag_ColorLampType_3, ColorLampType_3);
}

namespace {
constexpr std::string_view kLightsOwner = "MapHomeObjectRender static";
}  // namespace

void MapHomeObjectRender::SetStaticLightCountToMat() {
  if (MapBaseRendererMat != nullptr)
    MapBaseRendererMat->SetInt(Tag_StaticLightCount, staticLights.Count());
}

void MapHomeObjectRender::SetStaticLightsToMat() {
  if (MapBaseRendererMat != nullptr) MapBaseRendererMat->SetVectorArray(Tag_StaticLightsArray, staticLights.ToVector());
  SetStaticLightCountToMat();
}

void MapHomeObjectRender::SetStaticLights(std::vector<MapObjectLight>* lights) {
  // Ids of the earlier set would otherwise point at entries that now hold
  // other lights.
  staticLights.ClearIndex();
  if (lights == nullptr || lights->empty()) {
    staticLights.SetCount(0);
    SetStaticLightCountToMat();
    return;
  }
  staticLights.Fill(*lights, kLightsOwner);
  SetStaticLightsToMat();
  // Emptying the list makes SyncViewLights consume its pending lights once: a second call without
  // a refill finds the list empty and sets the count to 0.
  lights->clear();
}

void MapHomeObjectRender::ForceUpdateStaticLight(const MapObjectLight& light) {
  // A false result skips the upload, array and count alike.
  if (!staticLights.Force(light, kLightsOwner)) return;
  SetStaticLightsToMat();
}

void MapHomeObjectRender::SyncViewLights() {
  staticLights.ClearIndex();
  SetStaticLights(&syncStaticLights);
}
