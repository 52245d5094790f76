#pragma once

// StageMapObjRenderer: the stage view's renderer component. It loads the
// cloud and outside materials, builds the "Outside" band (a mesh around
// the map's four corners drawn with the outside material), and keeps
// three buffers of map lights for the shaders (static 64, dynamic 9 and
// cloud 9 vectors of x, y, radius, lamp kind) with the operations that
// fill them from MapObjectLight lists and hand them to the cloud material
// or to a unit's animation.
//
// A light past a buffer's end is dropped and logged; nothing is written
// outside a buffer. Until a material is there, buffers and counts still
// change but nothing reaches it.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game_utils/lifecycle_comp.h"
#include "map_view/map_light_buffer.h"
#include "map_view/map_object_light.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/vector4.h"

class MapBasicData;
class StageMapObject;
class UnitAnimation;
namespace Platform::Assets {
class MaterialAsset;
}
namespace Platform::Engine {
class ComponentRegistry;
class Material;
class MeshFilter;
class MeshRenderer;
class Transform;
}  // namespace Platform::Engine

class StageMapObjRenderer final : public LifecycleComp {
 public:
  using Vector4 = Platform::Engine::Vector4;
  using Color = Platform::Engine::Color;
  using MaterialAssetPtr = std::shared_ptr<Platform::Assets::MaterialAsset>;
  using MaterialLoader = std::function<MaterialAssetPtr(const std::string& path)>;

  static constexpr std::string_view Tag_DynamicLightsArray = "_DynamicLightArray";
  static constexpr std::string_view Tag_StaticLightsArray = "_StaticLightArray";
  static constexpr std::string_view Tag_CloudLightsArray = "_CloudLightArray";
  static constexpr std::string_view Tag_StaticLightCount = "_StaticLightsCount";
  static constexpr std::string_view Tag_DynamicLightCount = "_DynamicLightsCount";
  static constexpr std::string_view Tag_ColorLampType_1 = "_ColorLampType_1";
  static constexpr std::string_view Tag_ColorLampType_2 = "_ColorLampType_2";
  static constexpr std::string_view Tag_ColorLampType_3 = "_ColorLampType_3";
  static constexpr Color ColorLampType_1{1.0f, 212.0f / 255, 186.0f / 255, 1.0f};
  static constexpr Color ColorLampType_2{1.0f, 212.0f / 255, 186.0f / 255, 1.0f};
  static constexpr Color ColorLampType_3{1.0f, 212.0f / 255, 186.0f / 255, 1.0f};
  static constexpr int32_t TexSizeStatic = 8;
  static constexpr int32_t TexSizeDynamic = 3;
  static constexpr int32_t TexSize_Cloud = 3;
  static constexpr int32_t TexSizeStaticTotal = TexSizeStatic * TexSizeStatic;
  static constexpr int32_t TexSizeDynamicTotal = TexSizeDynamic * TexSizeDynamic;
  static constexpr int32_t TexSizeTotal_Cloud = TexSize_Cloud * TexSize_Cloud;

  static constexpr const char* kCloudMatPath = "Materials/Map/MapCloudRenderer";
  static constexpr const char* kOutsideMatPath = "Materials/Cloud_Outside";
  static constexpr const char* kFogLayerName = "FogLayer";
  static constexpr const char* kOutsideName = "Outside";
  static constexpr const char* kSortingLayer = "MapSorting";
  static constexpr int32_t kOutsideSortingOrder = 350;
  static constexpr float kOutsideSideWidth = 300;
  static constexpr float kOutsideEndHeight = 150;

  // How materials are loaded; empty means Resource::ResMain::LoadMaterial.
  static inline MaterialLoader LoadMaterial;
  static void ResetForTests() { LoadMaterial = nullptr; }

  // Registers the component as "StageMapObjRenderer"
  // ("Game.GameMap.StageMapObjRenderer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Binds the owning view and the data of the map it shows (the outside
  // band is built from `basicData`'s corner cells).
  void SetMapObject(StageMapObject* mapObject, const MapBasicData* basicData);
  StageMapObject* MapObject() const noexcept { return mapObject; }

  void LoadMat();
  // Builds the "Outside" object under FogTransform (under this object when
  // there is no "FogLayer"), once; its mesh needs the map's data.
  void CreateOutside();
  void CreateOutsideMesh();
  void SetColorLampType();

  // Rebuilds the buffers from the sync lists and empties them.
  void SyncViewLights();
  void SetStaticLights(MapObjectLightList* lights);
  void SetDynamicLights(MapObjectLightList* lights);
  void SetCloudLights(MapObjectLightList* lights);
  void ForceUpdateStaticLight(const MapObjectLight& light);
  void ForceUpdateDynamicLight(const MapObjectLight& light);
  void ForceUpdateCloudLight(const MapObjectLight& light);

  void SetCloudLightCountToMat();
  void SetCloudLightsToMat();
  // Nothing on the stage map: its base material takes no lights.
  void SetStaticLightCountToMat() {}
  void SetStaticLightsToMat() {}
  void SetDynamicLightCountToMat() {}
  void SetDynamicLighsToMat() {}

  // Puts the static and dynamic lights on `animation`'s renderer through
  // its property block; nothing for an absent or invalid animation.
  void SyncLightsToUnitAnimation(UnitAnimation* animation) const;

  const std::array<Vector4, TexSizeStaticTotal>& BufferStaticLights() const noexcept {
    return staticLights.Buffer();
  }
  const std::array<Vector4, TexSizeDynamicTotal>& BufferDynamicLights() const noexcept {
    return dynamicLights.Buffer();
  }
  const std::array<Vector4, TexSizeTotal_Cloud>& BufferCloudLights() const noexcept {
    return cloudLights.Buffer();
  }
  int32_t CloudLightCount() const noexcept { return cloudLights.Count(); }
  int32_t StaticLightCount() const noexcept { return staticLights.Count(); }
  int32_t DynamicLightCount() const noexcept { return dynamicLights.Count(); }
  // Buffer slot of a light id; -1 for none.
  int32_t StaticSlotOf(int64_t lightId) const { return staticLights.IndexOf(lightId); }
  int32_t DynamicSlotOf(int64_t lightId) const { return dynamicLights.IndexOf(lightId); }
  int32_t CloudSlotOf(int64_t lightId) const { return cloudLights.IndexOf(lightId); }

  // Lights waiting for the next SyncViewLights; filled from outside.
  const std::shared_ptr<MapObjectLightList>& SyncStaticLights() const noexcept { return syncStaticLights; }
  const std::shared_ptr<MapObjectLightList>& SyncDynamicLights() const noexcept { return syncDynamicLights; }
  const std::shared_ptr<MapObjectLightList>& SyncCloudLights() const noexcept { return syncCloudLights; }

  Platform::Engine::Transform* FogTransform() const;
  Platform::Engine::MeshRenderer* OutsideRenderer() const;
  Platform::Engine::MeshFilter* OutsideFilter() const;

  // Set from outside; the surface layer's pools draw with it.
  std::shared_ptr<Platform::Engine::Material> MapBaseRendererMat;
  // Held for the script layer.
  MaterialAssetPtr FogMat;
  MaterialAssetPtr CloudMat;
  MaterialAssetPtr OutsideMat;

 protected:
  void OnCreate() override;
  void Start() override { OnFirstRun(); }
  void OnFirstRun();

 private:
  MaterialAssetPtr Load(const std::string& path) const;
  Platform::Engine::Material* CloudMaterial() const;

  MapLightBuffer<TexSizeStaticTotal> staticLights;
  MapLightBuffer<TexSizeDynamicTotal> dynamicLights;
  MapLightBuffer<TexSizeTotal_Cloud> cloudLights;
  StageMapObject* mapObject = nullptr;
  const MapBasicData* basicData = nullptr;
  std::shared_ptr<MapObjectLightList> syncStaticLights = std::make_shared<MapObjectLightList>();
  std::shared_ptr<MapObjectLightList> syncDynamicLights = std::make_shared<MapObjectLightList>();
  std::shared_ptr<MapObjectLightList> syncCloudLights = std::make_shared<MapObjectLightList>();
  Platform::Engine::Handle<Platform::Engine::Transform> fogTransform;
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> outsideRenderer;
  Platform::Engine::Handle<Platform::Engine::MeshFilter> outsideFilter;
};
