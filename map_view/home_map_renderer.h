#pragma once

// HomeMapRenderer: the home map's renderer component. It owns the home
// lights (HomeMapLightComp), registered with the frame's lights task when
// the component is made, and the three lamp colours, and pushes both
// through the frame's MapRenderer. It fills the lights of the home units
// registered for day-night colouring.
//
// Threading: main thread only (the light component's rebuild runs on the
// render thread).

#include <cstdint>
#include <memory>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "map_view/map_renderer.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class HomeMapLightComp;
class MapObject;

class HomeMapRenderer : public LifecycleComp, public IMapDayNightRenderer {
 public:
  using Vector4 = Platform::Engine::Vector4;
  using Color = Platform::Engine::Color;

  static constexpr Color ColorLampType_1{255.0f / 255, 212.0f / 255, 186.0f / 255, 255.0f / 255};
  static constexpr Color ColorLampType_2{253.0f / 255, 170.0f / 255, 248.0f / 255, 255.0f / 255};
  static constexpr Color ColorLampType_3{100.0f / 255, 209.0f / 255, 233.0f / 255, 255.0f / 255};

  HomeMapRenderer();
  ~HomeMapRenderer() override;

  void SetHomeObject(MapObject* homeObject);
  MapObject* HomeObject() const;
  HomeMapLightComp* LightComp() const noexcept { return lightComp.get(); }
  // The frame's shared renderer; null while the frame has none.
  MapRenderer* BaseMapRenderer() const;
  int32_t PlayRendererIndex() const noexcept { return playRendererIndex; }

  // The lights task now rebuilds these lights; they start, and the lamp
  // colours are pushed.
  void ToForeGround();
  void ToBackGround() {}
  void Dispose() override;
  void SetColorLampType();
  void SetStaticLightsArray(const std::vector<Vector4>& colors, int32_t lightsCount);
  void SetDynamicLightsArray(const std::vector<Vector4>& colors);

  void AddOrUpdateStaticLight(int64_t lightId, float mapX, float mapY, float r, int32_t lightType);
  void RemoveStaticLight(int64_t lightId);
  void AddOrUpdateDynamicLight(int64_t lightId, float mapX, float mapY, float r, int32_t lightType);
  void RemoveDynamicLight(int64_t lightId);
  void CloseAllStaticLights();
  void CloseAllDynamicLights();
  void SetLightsToRenderer();

  // ---- IMapDayNightRenderer ----
  void SetUnitDayNightLights(UnitDayNightRenderer& unitDayNightRenderer) override;

  // The static count last pushed.
  int32_t StaticLightsCount = 0;

 protected:
  void OnCreate() override;

 private:
  Platform::Engine::Handle<MapObject> homeObject;
  std::shared_ptr<HomeMapLightComp> lightComp;
  int32_t playRendererIndex = -1;
};
