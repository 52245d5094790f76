#include "home/view/map_home_object_render.h"

#include <algorithm>
#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/material.h"

void MapHomeObjectRender::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapHomeObjectRender, LifecycleComp>("MapHomeObjectRender",
                                                        "Game.Map.MapHomeObjectRender");
}

void MapHomeObjectRender::SetStaticLightCount(int32_t count) noexcept {
  staticLightCount = std::clamp(count, 0, TexSizeStaticTotal);
}

int32_t MapHomeObjectRender::StaticBufferIndexOf(int64_t lightId) const {
  const auto found = staticBuffersIndex.find(lightId);
  return found != staticBuffersIndex.end() ? found->second : -1;
}

void MapHomeObjectRender::SetColorLampType() {
  if (MapBaseRendererMat == nullptr) return;
  MapBaseRendererMat->SetColor(Tag_ColorLampType_1, ColorLampType_1);
  MapBaseRendererMat->SetColor(Tag_ColorLampType_2, ColorLampType_2);
  MapBaseRendererMat->SetColor(Tag_ColorLampType_3, ColorLampType_3);
}

void MapHomeObjectRender::SetStaticLightCountToMat() {
  if (MapBaseRendererMat != nullptr)
    MapBaseRendererMat->SetInt(Tag_StaticLightCount, staticLightCount);
}

void MapHomeObjectRender::SetStaticLightsToMat() {
  if (MapBaseRendererMat != nullptr)
    MapBaseRendererMat->SetVectorArray(
        Tag_StaticLightsArray,
        std::vector<Vector4>(bufferStaticLights.begin(), bufferStaticLights.end()));
  SetStaticLightCountToMat();
}

void MapHomeObjectRender::SetStaticLights(std::vector<MapObjectLight>* lights) {
  // Ids of the earlier set would otherwise point at entries that now hold
  // other lights.
  staticBuffersIndex.clear();
  if (lights == nullptr || lights->empty()) {
    staticLightCount = 0;
    SetStaticLightCountToMat();
    return;
  }
  const int32_t given = static_cast<int32_t>(std::min<size_t>(lights->size(), INT32_MAX));
  const int32_t kept = std::min(given, TexSizeStaticTotal);
  if (given > kept)
    Platform::Engine::EngineLog::Error(
        "MapHomeObjectRender static lights over " + std::to_string(TexSizeStaticTotal) + ": " +
        std::to_string(given) + " given, " + std::to_string(given - kept) + " dropped");
  for (int32_t i = 0; i < kept; ++i) {
    const MapObjectLight& light = (*lights)[static_cast<size_t>(i)];
    bufferStaticLights[static_cast<size_t>(i)] = light.mapPos;
    staticBuffersIndex[light.LightID] = i;
  }
  staticLightCount = kept;
  SetStaticLightsToMat();
  lights->clear();
}

void MapHomeObjectRender::ForceUpdateStaticLight(const MapObjectLight& light) {
  if (const auto found = staticBuffersIndex.find(light.LightID);
      found != staticBuffersIndex.end()) {
    bufferStaticLights[static_cast<size_t>(found->second)] = light.mapPos;
  } else if (staticLightCount < TexSizeStaticTotal) {
    bufferStaticLights[static_cast<size_t>(staticLightCount)] = light.mapPos;
    staticBuffersIndex[light.LightID] = staticLightCount;
    ++staticLightCount;
  } else {
    Platform::Engine::EngineLog::Error("MapHomeObjectRender static lights full at " +
                                       std::to_string(TexSizeStaticTotal) + ": light " +
                                       std::to_string(light.LightID) + " dropped");
    return;
  }
  SetStaticLightsToMat();
}

void MapHomeObjectRender::SyncViewLights() {
  staticBuffersIndex.clear();
  SetStaticLights(&syncStaticLights);
}
