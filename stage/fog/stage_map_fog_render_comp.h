#pragma once

// The stage map's fog layer (StageMapFogRenderComp) with its light texture
// (StageMapLightRenderToFogRender), and the outside frame around the map
// (PersonalStageFogOutsideRenderer).
//
// Light texture: 512 slots of one texel each (slot s is texel (s mod 32,
// s div 32)), red u, green v, blue radius, alpha the light type. Fixed
// lights take slots 0-501 in order until the next clear; dynamic lights
// take the first free slot of 502-511 (free: red 0). Writing a slot does
// not upload the texture.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class CVector3;
class MapBasicData;
class StageMapFogCloudRender;
class StageMapFogRenderComp;
namespace Platform::Assets {
class MaterialAsset;
class Texture;
}  // namespace Platform::Assets
namespace Platform::Engine {
class ComponentRegistry;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Transform;
}  // namespace Platform::Engine

class StageMapLightRenderToFogRender {
 public:
  using Color = Platform::Engine::Color;

  static constexpr int32_t TextureCols = 32;
  static constexpr int32_t TextureRows = 16;
  static constexpr int32_t TotalLightCount = 512;
  static constexpr int32_t LightIndex_AllotFixedStart = 0;
  static constexpr int32_t LightIndex_AllotDynamicStart = 502;

  explicit StageMapLightRenderToFogRender(StageMapFogRenderComp* forRenderComp);

  void Clear();
  // The slot taken, or -1 when all fixed slots are taken.
  int32_t AppendFixedLight(float u, float v, float r, int32_t lightType);
  void UpdateFixedLight(int32_t textureIndex, float u, float v, float r, int32_t lightType);
  // The slot taken, or -1 when all ten dynamic slots are taken.
  int32_t AppendDynamicLight(float u, float v, float r, int32_t lightType);
  void UpdateDynamicLight(int32_t textureIndex, float u, float v, float r, int32_t lightType);
  void RemoveDynamicLight(int32_t textureIndex);

  int32_t FixedLightCount() const noexcept { return fixedLightCount; }
  const std::shared_ptr<Platform::Assets::Texture>& LightTexture() const noexcept { return lightTexture; }
  const Color& Light(int32_t slot) const { return allLights.at(static_cast<size_t>(slot)); }

 private:
  void Write(int32_t slot, const Color& color);

  std::array<Color, TotalLightCount> allLights{};
  int32_t fixedLightCount = 0;
  int32_t willAllotFixedIndex = LightIndex_AllotFixedStart;
  std::shared_ptr<Platform::Assets::Texture> lightTexture;
  StageMapFogRenderComp* forRenderComp;
};

class StageMapFogRenderComp final : public Platform::Engine::Behaviour {
 public:
  static constexpr std::string_view TextureName = "StageMapFog";
  static constexpr int32_t SortingOrder = 320;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  StageMapFogCloudRender* FogCloudRender() const;
  void SetFogCloudRender(StageMapFogCloudRender* render);
  const std::shared_ptr<Platform::Engine::Material>& Material() const noexcept { return material; }
  void SetMaterial(std::shared_ptr<Platform::Engine::Material> value) { material = std::move(value); }
  std::shared_ptr<const MapBasicData> BasicData() const;
  // Made before the first frame.
  StageMapLightRenderToFogRender* FogLightRender() const noexcept { return fogLightRender.get(); }
  const std::shared_ptr<Platform::Assets::Texture>& Texture() const noexcept { return mTexture; }
  const Platform::Engine::Vector3& Position() const noexcept { return position; }

  void SetDynamicItemPos(int32_t index, const CVector3& pos);

 protected:
  void Start() override;

 private:
  Platform::Engine::Handle<StageMapFogCloudRender> fogCloudRender;
  std::unique_ptr<StageMapLightRenderToFogRender> fogLightRender;
  std::shared_ptr<Platform::Assets::Texture> mTexture;
  std::shared_ptr<Platform::Engine::Material> material;
  Platform::Engine::Vector3 position;
};

class PersonalStageFogOutsideRenderer final : public Platform::Engine::Behaviour {
 public:
  static constexpr std::string_view ObjectName = "OutsideLayer";
  static constexpr std::string_view MaterialPath = "Materials/Cloud_Outside";
  static constexpr int32_t SortingOrder = 350;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The live outside layer, made under `transform` when there is none.
  static PersonalStageFogOutsideRenderer* Create(std::shared_ptr<const MapBasicData> basicData,
                                                 Platform::Engine::Transform* transform);
  static PersonalStageFogOutsideRenderer* Instance();
  static void ResetForTests();

  bool IsDestroy() const noexcept { return isDestroy; }
  const std::shared_ptr<const MapBasicData>& BasicData() const noexcept { return basicData; }
  const std::shared_ptr<Platform::Engine::Mesh>& Mesh() const noexcept { return mesh; }
  int32_t Offsize() const noexcept { return offsize; }

  // The eight frame corners and 24 indices over them.
  static std::array<Platform::Engine::Vector3, 8> FrameVertices(const MapBasicData& data, int32_t offsize);
  static const std::array<int32_t, 24>& FrameTriangles();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static Platform::Engine::Handle<PersonalStageFogOutsideRenderer>& instance();

  bool isDestroy = false;
  std::shared_ptr<const MapBasicData> basicData;
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> meshRenderer;
  Platform::Engine::Handle<Platform::Engine::MeshFilter> meshFilter;
  std::shared_ptr<Platform::Engine::Mesh> mesh;
  std::shared_ptr<Platform::Assets::MaterialAsset> material;
  int32_t offsize = 300;
};
