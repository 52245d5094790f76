#pragma once

// StageMapFogCloudRender: ties the stage map's fog and cloud layers
// together. It fixes the texel geometry they share (1024 x 1024 texels
// over the stage map, texel index = column + row x 1024; see
// fog_texel_space.h for how map positions land on texels), owns the
// process-wide cloud buffer, keeps the view and move-to areas as texel
// rectangles and shader vectors, and makes the layers: the fog layer, the
// cloud layer, the rendered cloud layer and the outside frame.
//
// Shader vectors: "_ViewPos" and "_MoveToViewPos" are (least u, greatest
// u, least v, greatest v) of the area's texel rectangle; a dynamic item
// reaches the layers as (u, v, MapDisToUV_Dis(radius)).
//
// Threading: the view syncs (SyncViewArea, SyncMoveToViewArea,
// ClearMoveToViewArea) may run on any thread; they copy the area under its
// lock and post material writes to the main thread. Everything else runs
// on the main thread. The layers read the view state through the shared
// FogViewShared, never through this component.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/vector4.h"
#include "stage/fog/fog_texel_space.h"

class CVector3;
class MapBasicData;
class PersonalStageFogOutsideRenderer;
class StageMapCloudRenderComp;
class StageMapFogRenderComp;
class StageMapRenderCloudComp;
class ViewArea;
namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class StageMapFogCloudRender final : public Platform::Engine::Behaviour {
 public:
  using Color = Platform::Engine::Color;
  using Vector3 = Platform::Engine::Vector3;
  using Vector4 = Platform::Engine::Vector4;

  static constexpr std::string_view FogPrefabPath = "Prefabs/Map/StageMapFogRenderer";
  static constexpr std::string_view CloudPrefabPath = "Prefabs/Map/StageMapFogRenderer";
  static constexpr std::string_view FormatDynamic = "_DynamicPos{0}";
  static constexpr std::string_view StrViewPos = "_ViewPos";
  static constexpr std::string_view StrMoveToViewPos = "_MoveToViewPos";
  static constexpr int32_t TextureSize = FogTexelMap::kSize;
  static constexpr int32_t Total = TextureSize * TextureSize;
  static constexpr int32_t HalfSize = 512;
  static constexpr int32_t CloudSize = 32;
  static constexpr int32_t Size = 1;
  static constexpr float OffsetX = 0.0f;
  static constexpr float OffsetY = -49.44f;
  static constexpr float BasePosOffset = 1.1064f;
  static constexpr float Scale = 2.8f;
  static constexpr float BaseOffsetScale = 2.9898f;
  static constexpr float PosOffset = 8.37144f;
  // Dynamic item layers (as the day-and-night component numbers them).
  static constexpr int32_t UseDynamicLayer_Fog = 2;
  static constexpr int32_t UseDynamicLayer_Cloud = 4;

  // The shared cloud buffer, one value per texel index (the texture's red;
  // its other channels are never written, so they are not kept); made
  // zero on first use. The cloud layer's passes are its only writers.
  static std::vector<float>& CloudBuffer0();
  // Zeroes the cloud buffer.
  static void ResetForTests();

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  static void StaticAwake() {}

  // ---- conversions ----
  static float Distance(float x1, float y1, float x2, float y2);
  static float MapDisToUV_Dis(float dis) { return PosOffset * dis * 1.1064f / TextureSize; }
  static int32_t ToTexturePos(float x, float y);
  static int32_t VectorToTexturePos(const CVector3& v);

  // The stage map; the layers take the texel geometry from it.
  const std::shared_ptr<const MapBasicData>& BasicData() const noexcept { return basicData; }
  void SetBasicData(std::shared_ptr<const MapBasicData> data);
  float MapPosToUV_X(float mapX, float mapY) const;
  float MapPosToUV_Y(float mapX, float mapY) const;
  void MapPosToTexturePos(float mapX, float mapY, int32_t& col, int32_t& row) const;
  void GridToTexturePos(int32_t gridCol, int32_t gridRow, int32_t& col, int32_t& row) const;
  // `pos` is a map position and radius (x, y, r): hands (u, v, uv radius)
  // to the fog and cloud layers as dynamic slot `index`.
  void SetPos(int32_t index, const CVector3& pos);

  // ---- state ----
  bool InBackGround() const noexcept { return shared->inBackGround.load(); }
  void SetInBackGround(bool inBackGround);
  const std::shared_ptr<FogViewShared>& Shared() const noexcept { return shared; }
  void SetParent(Platform::Engine::Transform* transform) { parent = Platform::Engine::HandleOf(transform); }

  void ResetMapFogCloud();
  void CreateFogComp();
  void CreateCloudComp();
  void CreateRenderCloudComp();
  void CreateOutside();
  void AddFixtureItem(int32_t index);
  void AddFixtureItems(const std::vector<int32_t>& indexes);
  void CloseFixtureShow();
  void ResetFixtureShow();

  int32_t TextureValidSX() const { return shared->ValidViewRect().sx; }
  int32_t TextureValidSY() const { return shared->ValidViewRect().sy; }
  int32_t TextureValidEX() const { return shared->ValidViewRect().ex; }
  int32_t TextureValidEY() const { return shared->ValidViewRect().ey; }
  bool IsValidViewArea() const { return shared->Snapshot().valid; }
  // The view rectangle as last synced (unclamped).
  FogTexelRect ViewTextureRect() const { return shared->Snapshot().view; }
  Vector4 ViewPos() const { return shared->Snapshot().viewPos; }
  // The rectangle inside which the cloud layer eases; each view sync sets
  // it to the view rectangle.
  void SetSmoothRect(const FogTexelRect& rect) { shared->SetSmooth(rect); }

  void SyncViewArea(ViewArea* viewArea);
  void SyncMoveToViewArea(ViewArea* viewArea);
  void ClearMoveToViewArea();
  FogTexelRect MoveToViewTextureRect() const;
  Vector4 MoveToViewPos() const;

  // Keeps the slot's map position and hands (u, v, uv radius) to the fog
  // layer when `validLayer` holds UseDynamicLayer_Fog and to the cloud
  // layers when it holds UseDynamicLayer_Cloud.
  void SetDynamicItemPos(int32_t index, int32_t validLayer, float mapX, float mapY, float r);
  const std::map<int32_t, Vector3>& AllDynamicItemsPos() const noexcept { return allDynamicItemsPos; }

  StageMapFogRenderComp* FogRenderComp() const;
  StageMapCloudRenderComp* CloudRenderComp() const;
  StageMapRenderCloudComp* RenderCloudComp() const;
  PersonalStageFogOutsideRenderer* OutsideRenderer() const;

 protected:
  void OnDestroy() override;

 private:
  // Converts `area` to its texel rectangle and shader vector.
  void AreaToTexels(ViewArea& area, FogTexelRect& rect, Vector4& pos) const;
  Platform::Engine::Handle<Platform::Engine::SceneObject> LoadLayerObject();

  std::shared_ptr<FogViewShared> shared = std::make_shared<FogViewShared>();
  std::shared_ptr<const MapBasicData> basicData;
  Platform::Engine::Handle<StageMapFogRenderComp> fogRenderComp;
  Platform::Engine::Handle<StageMapCloudRenderComp> cloudRenderComp;
  Platform::Engine::Handle<StageMapRenderCloudComp> renderCloudComp;
  Platform::Engine::Handle<PersonalStageFogOutsideRenderer> outsideRenderer;
  Platform::Engine::Handle<Platform::Engine::Transform> parent;
  std::map<int32_t, Vector3> allDynamicItemsPos;

  // The areas' own locks: each guards its copy of the area.
  std::mutex currentViewLock;
  std::shared_ptr<ViewArea> currentViewArea;
  mutable std::mutex moveToViewLock;
  std::shared_ptr<ViewArea> moveToViewArea;
  FogTexelRect moveToViewRect;
  Vector4 moveToViewPos;
};
