#pragma once

// MapHomeObjectRender: the older home view's light renderer. It keeps the
// static point lights of the home in a buffer of TexSizeStaticTotal (64)
// four-component vectors (x, y, radius, lamp kind), the lights in use at
// its front, and feeds them to the map's base material as one vector
// array "_StaticLightArray" with the count "_StaticLightsCount"; it also
// gives the material the three lamp colours "_ColorLampType_1..3".
//
// The buffer never grows past 64: lights beyond it are dropped with an
// error log line. Setting the lights again (SetStaticLights,
// SyncViewLights) forgets every earlier light id, so a later update of an
// old id appends rather than overwriting another light's entry.
//
// Until MapBaseRendererMat is set (the script layer supplies it) the
// buffer and the count still change, but nothing reaches a material.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "map_view/map_light_buffer.h"
#include "map_view/map_object_light.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/vector4.h"

namespace Platform::Engine {
class ComponentRegistry;
class Material;
}  // namespace Platform::Engine

class IMapHomeObject;

class MapHomeObjectRender final : public LifecycleComp {
 public:
  using Vector4 = Platform::Engine::Vector4;
  using Color = Platform::Engine::Color;

  static constexpr std::string_view Tag_StaticLightsArray = "_StaticLightArray";
  static constexpr std::string_view Tag_StaticLightCount = "_StaticLightsCount";
  static constexpr std::string_view Tag_ColorLampType_1 = "_ColorLampType_1";
  static constexpr std::string_view Tag_ColorLampType_2 = "_ColorLampType_2";
  static constexpr std::string_view Tag_ColorLampType_3 = "_ColorLampType_3";
  static constexpr Color ColorLampType_1{1.0f, 212.0f / 255, 186.0f / 255, 1.0f};
  static constexpr Color ColorLampType_3{1.0f, 212.0f / 255, 186.0f / 255, 1.0f};
  static constexpr Color ColorLampType_2{1.0f, 212.0f / 255, 186.0f / 255, 1.0f};
  static constexpr int32_t TexSizeStatic = 8;
  static constexpr int32_t TexSizeStaticTotal = TexSizeStatic * TexSizeStatic;

  // Registers the component as "MapHomeObjectRender"
  // ("Game.Map.MapHomeObjectRender").
  // REQUIRES: LifecycleComp is registered.
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Gives the material the three lamp colours.
  void SetColorLampType();
  // Gives the material the count of lights in use.
  void SetStaticLightCountToMat();
  // Gives the material the whole buffer, then the count.
  void SetStaticLightsToMat();
  // Replaces the lights in use with `lights` (null or empty: none, and
  // only the count reaches the material; the buffer keeps its contents),
  // then empties `lights`. Earlier light ids are forgotten.
  void SetStaticLights(std::vector<MapObjectLight>* lights);
  // Rewrites the entry of a known light id, else appends the light (when
  // the buffer has room), then gives the material the buffer.
  void ForceUpdateStaticLight(const MapObjectLight& light);
  // Forgets the light ids and sets the pending lights (SyncStaticLights),
  // which leaves the pending list empty.
  void SyncViewLights();
  // The lights waiting for the next SyncViewLights; filled from outside.
  std::vector<MapObjectLight>& SyncStaticLights() noexcept { return syncStaticLights; }

  void LoadMat() {}
  void OuterMap() {}

  int32_t StaticLightCount() const noexcept { return staticLights.Count(); }
  // Clamped to 0 .. TexSizeStaticTotal.
  void SetStaticLightCount(int32_t count) noexcept { staticLights.SetCount(count); }
  const std::array<Vector4, TexSizeStaticTotal>& BufferStaticLights() const noexcept {
    return staticLights.Buffer();
  }
  // The buffer entry of a light id; -1 for an id not in use.
  int32_t StaticBufferIndexOf(int64_t lightId) const { return staticLights.IndexOf(lightId); }

  // The view (a back link; not owned).
  IMapHomeObject* MapObject = nullptr;
  // The map's base material, shared by every cell node and sort object.
  std::shared_ptr<Platform::Engine::Material> MapBaseRendererMat;

 private:
  MapLightBuffer<TexSizeStaticTotal> staticLights;
  std::vector<MapObjectLight> syncStaticLights;
};

