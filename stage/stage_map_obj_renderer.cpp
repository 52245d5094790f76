/*
 * Builds the mesh band around the map's edge and passes map lights on to materials and unit
 * renderers. SetMapObject and LoadMat belong before the first run, because CreateOutside then
 * needs the map data for its mesh and takes the outside material just once. Lights arrive in
 * lists, which the Set...Lights methods empty, or one at a time through the ForceUpdate methods.
 * Cloud lights are pushed to the cloud material when they change, while the other two buffers are
 * read when SyncLightsToUnitAnimation is called for a unit.
 */
#include "stage/stage_map_obj_renderer.h"

#include <vector>

#include "anim/skeleton/unit_animation.h"
#include "map_data/map_basic_data.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/res_main.h"

using Platform::Engine::Handle;
using Platform::Engine::Material;
using Platform::Engine::MeshFilter;
using Platform::Engine::MeshRenderer;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

namespace {

constexpr std::string_view kStaticOwner = "StageMapObjRenderer static";
constexpr std::string_view kDynamicOwner = "StageMapObjRenderer dynamic";
constexpr std::string_view kCloudOwner = "StageMapObjRenderer cloud";

// Two triangles a side, joining the map's corners (0-3) to their
// pushed-out copies (4-7).
const std::vector<int32_t> kOutsideTriangles = {0, 4, 7, 7, 3, 0, 1, 5, 4, 4, 0, 1,
                                                1, 2, 6, 6, 5, 1, 3, 7, 2, 2, 7, 6};

}  // namespace

void StageMapObjRenderer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // The base type goes first, because the registration below names LifecycleComp as the parent.
  GameUtils::EnsureLifecycleCompRegistered(registry);
  registry.Register<StageMapObjRenderer, LifecycleComp>("StageMapObjRenderer",
                                                        "Game.GameMap.StageMapObjRenderer");
}

// Both pointers are borrowed, so nothing here keeps the view or the map data alive. Setting new
// data does not rebuild the band; CreateOutsideMesh has to be called again for that.
void StageMapObjRenderer::SetMapObject(StageMapObject* owner, const MapBasicData* data) {
  mapObject = owner;
  basicData = data;
}

StageMapObjRenderer::MaterialAssetPtr StageMapObjRenderer::Load(const std::string& path) const {
  return LoadMaterial ? LoadMaterial(path) : Resource::ResMain::LoadMaterial(path);
}

void StageMapObjRenderer::LoadMat() {
  CloudMat = Load(kCloudMatPath);
  OutsideMat = Load(kOutsideMatPath);
}

// The result is a plain pointer into what CloudMat holds. Fetch it again for each use, since
// LoadMat can replace the asset. Null means the material is not there yet, and callers then skip
// their write.
Material* StageMapObjRenderer::CloudMaterial() const {
  return CloudMat != nullptr ? CloudMat->GetMaterial().get() : nullptr;
}

void StageMapObjRenderer::OnCreate() {
  LifecycleComp::OnCreate();
  // Has to be known before the first run, as CreateOutside picks the band's parent from this
  // handle.
  fogTransform = GetTransform().Find(kFogLayerName);
}

void StageMapObjRenderer::OnFirstRun() { CreateOutside(); }

Transform* StageMapObjRenderer::FogTransform() const { return fogTransform.Get(); }
MeshRenderer* StageMapObjRenderer::OutsideRenderer() const { return outsideRenderer.Get(); }
MeshFilter* StageMapObjRenderer::OutsideFilter() const { return outsideFilter.Get(); }

void StageMapObjRenderer::CreateOutside() {
  // A repeated call keeps the existing object and goes straight to rebuilding the mesh.
  if (!outsideRenderer) {
    Transform* parent = fogTransform ? fogTransform.Get() : &GetTransform();
    const Handle<Platform::Engine::SceneObject> outside =
        GetSceneObject().GetRuntime().CreateObject(kOutsideName, parent);
    outside->SetLayer(GetSceneObject().GetLayer());
    outsideRenderer = outside->AddComponent<MeshRenderer>();
    outsideFilter = outside->AddComponent<MeshFilter>();
    outsideRenderer->SetSortingLayerName(kSortingLayer);
    outsideRenderer->SetSortingOrder(kOutsideSortingOrder);
    // Assigned only while the object is being built. Materials loaded after that do not reach the
    // band through this method.
    if (OutsideMat != nullptr) outsideRenderer->SetSharedMaterial(OutsideMat->GetMaterial());
  }
  CreateOutsideMesh();
}

// Vertices 0 to 3 are the centres or edges of the corner cells as ToPos gives them, in the order
// (0, last row), (last column, last row), (last column, 0), (0, 0). The order must match
// kOutsideTriangles, which joins each corner n to its outer copy n + 4.
void StageMapObjRenderer::CreateOutsideMesh() {
  if (!outsideFilter) return;
  if (basicData == nullptr || basicData->TotalCells() <= 0) {
    Platform::Engine::EngineLog::Warning("StageMapObjRenderer Outside: no map data, no mesh");
    return;
  }
  // Cells count from 0, so a map of 100 columns has its last corner in column 99.
  const int32_t lastCol = basicData->MaxCols() - 1;
  const int32_t lastRow = basicData->MaxRows() - 1;
  std::vector<Vector3> vertices(8);
  basicData->ToPos(basicData->ToIndex(0, lastRow), vertices[0], true);
  basicData->ToPos(basicData->ToIndex(lastCol, lastRow), vertices[1], true);
  basicData->ToPos(basicData->ToIndex(lastCol, 0), vertices[2], true);
  basicData->ToPos(basicData->ToIndex(0, 0), vertices[3], true);
  // Each corner moves along one axis only: 0 and 2 sideways by 300, 1 and 3 vertically by 150. A
  // corner 0 at x = -1000, y = 50 gives vertex 4 at x = -1300, y = 50. The outer ring is placed at
  // z = 0.
  vertices[4] = {vertices[0].x - kOutsideSideWidth, vertices[0].y, 0};
  vertices[5] = {vertices[1].x, vertices[1].y - kOutsideEndHeight, 0};
  vertices[6] = {vertices[2].x + kOutsideSideWidth, vertices[2].y, 0};
  vertices[7] = {vertices[3].x, vertices[3].y + kOutsideEndHeight, 0};
  auto mesh = std::make_shared<Platform::Engine::Mesh>(kOutsideName);
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(kOutsideTriangles);
  mesh->RecalculateNormals();
  outsideFilter->SetMesh(std::move(mesh));
}

void StageMapObjRenderer::SetColorLampType() {
  // MapBaseRendererMat is set from outside, so a call made before that has no effect and must be
  // repeated once the material is there.
  if (MapBaseRendererMat == nullptr) return;
  MapBaseRendererMat->SetColor(Tag_ColorLampType_1, ColorLampType_1);
  MapBaseRendererMat->SetColor(Tag_ColorLampType_2, ColorLampType_2);
  MapBaseRendererMat->SetColor(Tag_ColorLampType_3, ColorLampType_3);
}

void StageMapObjRenderer::SyncViewLights() {
  staticLights.ClearIndex();
  dynamicLights.ClearIndex();
  cloudLights.ClearIndex();
  SetStaticLights(syncStaticLights.get());
  SetDynamicLights(syncDynamicLights.get());
  SetCloudLights(syncCloudLights.get());
  // The lists are emptied in place and never replaced, so code that holds one of the shared
  // pointers goes on filling the list that the next sync reads.
  syncStaticLights->clear();
  syncDynamicLights->clear();
  syncCloudLights->clear();
}

void StageMapObjRenderer::SetStaticLights(MapObjectLightList* lights) {
  // kept: the stage's static lights never reach the buffer; a given list
  // is only emptied and leaves the count as it was.
  if (lights == nullptr || lights->empty()) {
    staticLights.SetCount(0);
    return;
  }
  lights->clear();
}

void StageMapObjRenderer::SetDynamicLights(MapObjectLightList* lights) {
  // A stale id would otherwise rewrite whichever light now holds its slot.
  dynamicLights.ClearIndex();
  if (lights == nullptr || lights->empty()) {
    dynamicLights.SetCount(0);
    return;
  }
  // The list is used up by the call, so pass one that may be emptied. Nothing goes to a material
  // here; units get the new lights at their next SyncLightsToUnitAnimation.
  dynamicLights.Fill(*lights, kDynamicOwner);
  lights->clear();
}

void StageMapObjRenderer::SetCloudLights(MapObjectLightList* lights) {
  cloudLights.ClearIndex();
  if (lights == nullptr || lights->empty()) {
    cloudLights.SetCount(0);
    // The zero has to reach the material too, or it would go on using the count from the previous
    // lights.
    SetCloudLightCountToMat();
    return;
  }
  cloudLights.Fill(*lights, kCloudOwner);
  lights->clear();
  SetCloudLightsToMat();
}

void StageMapObjRenderer::ForceUpdateStaticLight(const MapObjectLight& light) {
  staticLights.Force(light, kStaticOwner);
}

void StageMapObjRenderer::ForceUpdateDynamicLight(const MapObjectLight& light) {
  dynamicLights.Force(light, kDynamicOwner);
}

void StageMapObjRenderer::ForceUpdateCloudLight(const MapObjectLight& light) {
  // The material is written only when Force reports success, which spares an upload for a light
  // that was not taken.
  if (cloudLights.Force(light, kCloudOwner)) SetCloudLightsToMat();
}

void StageMapObjRenderer::SetCloudLightCountToMat() {
  if (Material* material = CloudMaterial()) material->SetInt(Tag_StaticLightCount, cloudLights.Count());
}

void StageMapObjRenderer::SetCloudLightsToMat() {
  SetCloudLightCountToMat();
  if (Material* material = CloudMaterial()) material->SetVectorArray(Tag_StaticLightsArray, cloudLights.ToVector());
}

void StageMapObjRenderer::SyncLightsToUnitAnimation(UnitAnimation* animation) const {
  if (animation == nullptr || !animation->IsValid()) return;
  MeshRenderer* renderer = animation->Renderer();
  if (renderer == nullptr) return;
  Platform::Engine::MaterialPropertyBlock block;
  // The renderer's present block is read first, so that values put there by other code survive
  // when the block is set again below.
  renderer->GetPropertyBlock(block);
  block.SetInt(Tag_StaticLightCount, staticLights.Count());
  // The count is written even when it is 0, which overrides an older count in the block, while the
  // array is left alone. With 0 static and 2 dynamic lights, the block gets both counts but only
  // the dynamic array.
  if (staticLights.Count() > 0) block.SetVectorArray(Tag_StaticLightsArray, staticLights.ToVector());
  block.SetInt(Tag_DynamicLightCount, dynamicLights.Count());
  if (dynamicLights.Count() > 0) block.SetVectorArray(Tag_DynamicLightsArray, dynamicLights.ToVector());
  renderer->SetPropertyBlock(block);
}
