/*
 * Feeds the shaders of the stage map's fog layer and builds the frame mesh drawn around the map.
 * Lights live in an array mirrored texel by texel into a small texture, so the two must be written
 * together. The fog layer reaches its map data and view vector through a handle to the
 * fog-and-cloud component, and view values are pushed both when that link is set and in Start, so
 * either order works. The outside frame is a single live instance kept in a static handle; its map
 * data must be in place before its Start builds the mesh.
 */
#include "stage/fog/stage_map_fog_render_comp.h"

#include <utility>

#include "game_utils/c_vector.h"
#include "map_data/map_basic_data.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/res_main.h"
#include "stage/fog/fog_layer_common.h"
#include "stage/fog/map_day_night_comp.h"
#include "stage/fog/stage_map_fog_cloud_render.h"

using Platform::Assets::TextureFormat;
using Platform::Engine::Handle;
using Platform::Engine::Vector3;

// ---- StageMapLightRenderToFogRender ----

StageMapLightRenderToFogRender::StageMapLightRenderToFogRender(StageMapFogRenderComp* forRenderComp)
    : lightTexture(std::make_shared<Platform::Assets::Texture>("StageMapFogLight", TextureCols, TextureRows, TextureFormat::RGBA32, false)),
      forRenderComp(forRenderComp) {}

// Sole path by which single slots change, keeping the array and the texture in step. The slot is
// not checked here, so callers must pass 0-511. Slot 502, for example, lands on column 502 % 32 =
// 22 of row 502 / 32 = 15.
void StageMapLightRenderToFogRender::Write(int32_t slot, const Color& color) {
  allLights[static_cast<size_t>(slot)] = color;
  if (lightTexture != nullptr) lightTexture->SetPixel(slot % TextureCols, slot / TextureCols, color);
}

// Empties fixed and dynamic slots alike and restarts fixed allotment at 0. Slot numbers handed out
// earlier are stale after this, because the next append reuses them.
void StageMapLightRenderToFogRender::Clear() {
  fixedLightCount = 0;
  willAllotFixedIndex = LightIndex_AllotFixedStart;
  allLights.fill(Color{});
  if (lightTexture != nullptr)
    for (int32_t slot = 0; slot < TotalLightCount; ++slot) Write(slot, Color{});
}

// Fixed slots are handed out by a rising counter and are not given back singly. The slot 501
// append succeeds and moves the counter to 502; the next call returns -1 and writes nothing.
int32_t StageMapLightRenderToFogRender::AppendFixedLight(float u, float v, float r, int32_t lightType) {
  if (willAllotFixedIndex >= LightIndex_AllotDynamicStart) return -1;
  const int32_t slot = willAllotFixedIndex;
  Write(slot, {u, v, r, static_cast<float>(lightType)});
  ++fixedLightCount;
  ++willAllotFixedIndex;
  return slot;
}

// Rewrites a slot without touching the counter or the light count. The range test keeps a dynamic
// index, or the -1 of a failed append, from changing anything.
void StageMapLightRenderToFogRender::UpdateFixedLight(int32_t textureIndex, float u, float v, float r,
                                                      int32_t lightType) {
  if (textureIndex < LightIndex_AllotFixedStart || textureIndex >= LightIndex_AllotDynamicStart) return;
  Write(textureIndex, {u, v, r, static_cast<float>(lightType)});
}

// Searches from slot 502 upward, so a removed light's slot is reused before higher free ones.
// Occupancy is read from the array's red value, with no separate list to maintain.
int32_t StageMapLightRenderToFogRender::AppendDynamicLight(float u, float v, float r, int32_t lightType) {
  for (int32_t slot = LightIndex_AllotDynamicStart; slot < TotalLightCount; ++slot) {
    if (allLights[static_cast<size_t>(slot)].r != 0) continue;
    Write(slot, {u, v, r, static_cast<float>(lightType)});
    return slot;
  }
  return -1;
}

void StageMapLightRenderToFogRender::UpdateDynamicLight(int32_t textureIndex, float u, float v, float r,
                                                        int32_t lightType) {
  if (textureIndex < LightIndex_AllotDynamicStart || textureIndex >= TotalLightCount) return;
  Write(textureIndex, {u, v, r, static_cast<float>(lightType)});
}

// Writing a zero color is what frees the slot, since the append search looks for red 0. Fixed
// slots and -1 are ignored.
void StageMapLightRenderToFogRender::RemoveDynamicLight(int32_t textureIndex) {
  if (textureIndex < LightIndex_AllotDynamicStart || textureIndex >= TotalLightCount) return;
  Write(textureIndex, Color{});
}

// ---- StageMapFogRenderComp ----

void StageMapFogRenderComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<StageMapFogRenderComp, Platform::Engine::Behaviour>("StageMapFogRenderComp",
                                                                         "StageMapFogRenderComp");
}

StageMapFogCloudRender* StageMapFogRenderComp::FogCloudRender() const { return fogCloudRender.Get(); }

// Keeps a handle, not the raw pointer. If Start has not yet found a material, the view vector is
// not lost: Start pushes it again.
void StageMapFogRenderComp::SetFogCloudRender(StageMapFogCloudRender* render) {
  fogCloudRender = Platform::Engine::HandleOf(render);
  if (material != nullptr && render != nullptr) material->SetVector(StageMapFogCloudRender::StrViewPos, render->ViewPos());
}

// Asks the linked component on each call, so replaced map data is seen at once. Null when no link
// is live.
std::shared_ptr<const MapBasicData> StageMapFogRenderComp::BasicData() const {
  const StageMapFogCloudRender* render = FogCloudRender();
  return render != nullptr ? render->BasicData() : nullptr;
}

// A material given through SetMaterial before this runs wins over the renderer's own; otherwise
// the renderer's shared one is adopted. The view vector and texture go in afterwards, as both need
// the material settled.
void StageMapFogRenderComp::Start() {
  if (fogLightRender == nullptr) fogLightRender = std::make_unique<StageMapLightRenderToFogRender>(this);
  Platform::Engine::MeshRenderer& renderer = FogLayer::PrepareRenderer(GetSceneObject(), SortingOrder);
  if (material != nullptr)
    renderer.SetSharedMaterial(material);
  else
    material = renderer.GetSharedMaterial();
  if (material != nullptr)
    if (const StageMapFogCloudRender* render = FogCloudRender())
      material->SetVector(StageMapFogCloudRender::StrViewPos, render->ViewPos());
  mTexture = std::make_shared<Platform::Assets::Texture>(std::string(TextureName), StageMapFogCloudRender::TextureSize,
                                       StageMapFogCloudRender::TextureSize, TextureFormat::RGB565, false);
  if (material != nullptr) material->SetTexture("_MainTex", mTexture);
}

// Shader slots are numbered one above the caller's index, so index 0 writes DynamicStr(1). Without
// a material the call is dropped and the position is not kept for later.
void StageMapFogRenderComp::SetDynamicItemPos(int32_t index, const CVector3& pos) {
  if (material == nullptr) return;
  position = {pos.X(), pos.Y(), pos.Z()};
  material->SetVector(MapDayNightComp::DynamicStr(index + 1), {pos.X(), pos.Y(), pos.Z(), 0});
}

// ---- PersonalStageFogOutsideRenderer ----

void PersonalStageFogOutsideRenderer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<PersonalStageFogOutsideRenderer, Platform::Engine::Behaviour>("PersonalStageFogOutsideRenderer",
                                                                                   "PersonalStageFogOutsideRenderer");
}

// Function-local static, so the handle is built on first use and shared by Create, Instance and
// ResetForTests.
Handle<PersonalStageFogOutsideRenderer>& PersonalStageFogOutsideRenderer::instance() {
  static Handle<PersonalStageFogOutsideRenderer> live;
  return live;
}

// The flag test hides a component whose OnDestroy has run even if its handle still resolves, which
// lets Create make a new one.
PersonalStageFogOutsideRenderer* PersonalStageFogOutsideRenderer::Instance() {
  PersonalStageFogOutsideRenderer* live = instance().Get();
  return live != nullptr && !live->isDestroy ? live : nullptr;
}

void PersonalStageFogOutsideRenderer::ResetForTests() { instance() = {}; }

// When an instance is already live it is returned as it is, and both arguments are ignored.
// Returns null when there is no current runtime to make the object.
PersonalStageFogOutsideRenderer* PersonalStageFogOutsideRenderer::Create(std::shared_ptr<const MapBasicData> basicData,
                                                                         Platform::Engine::Transform* transform) {
  if (PersonalStageFogOutsideRenderer* live = Instance()) return live;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  Handle<Platform::Engine::SceneObject> object = runtime->CreateObject(std::string(ObjectName), transform);
  Handle<PersonalStageFogOutsideRenderer> comp = object->AddComponent<PersonalStageFogOutsideRenderer>();
  comp->basicData = std::move(basicData);
  instance() = comp;
  return comp.Get();
}

void PersonalStageFogOutsideRenderer::Awake() {
  meshRenderer = GetSceneObject().AddComponent<Platform::Engine::MeshRenderer>();
  meshFilter = GetSceneObject().AddComponent<Platform::Engine::MeshFilter>();
  meshRenderer->SetSortingLayerName(FogLayer::kSortingLayer);
  meshRenderer->SetSortingOrder(SortingOrder);
  material = FogLayer::LoadMaterial(std::string(MaterialPath));
  if (material != nullptr) meshRenderer->SetSharedMaterial(material->GetMaterial());
}

// Points 0-3 are the map's corner cells; points 4-7 are the same corners pushed outward along one
// axis each. With offsize 300, point 4 moves 300 left, 5 moves 150 down in y, 6 moves 300 right
// and 7 moves 150 up. FrameTriangles relies on this order.
std::array<Vector3, 8> PersonalStageFogOutsideRenderer::FrameVertices(const MapBasicData& data, int32_t offsize) {
  constexpr bool kNoStagger = true;
  const int32_t lastCol = data.MaxCols() - 1;
  const int32_t lastRow = data.MaxRows() - 1;
  std::array<Vector3, 8> p{};
  data.ToPos(0, lastRow, p[0], kNoStagger);
  data.ToPos(lastCol, lastRow, p[1], kNoStagger);
  data.ToPos(lastCol, 0, p[2], kNoStagger);
  data.ToPos(0, 0, p[3], kNoStagger);
  const auto size = static_cast<float>(offsize);
  const auto half = static_cast<float>(offsize / 2);
  p[4] = {p[0].x - size, p[0].y, 0};
  p[5] = {p[1].x, p[1].y - half, 0};
  p[6] = {p[2].x + size, p[2].y, 0};
  p[7] = {p[3].x, p[3].y + half, 0};
  return p;
}

// Four bands of two triangles, each joining an inner edge to its outer edge: 0-4-7-3, 1-5-4-0,
// 1-2-6-5 and 3-7-6-2. The inner quad 0-1-2-3 is left open so the map shows through.
const std::array<int32_t, 24>& PersonalStageFogOutsideRenderer::FrameTriangles() {
  static const std::array<int32_t, 24> triangles = {0, 4, 7, 7, 3, 0, 1, 5, 4, 4, 0, 1,
                                                    1, 2, 6, 6, 5, 1, 3, 7, 2, 2, 7, 6};
  return triangles;
}

// Takes the parent's layer when there is a parent. Without map data there are no corners to
// measure, so the mesh filter stays empty.
void PersonalStageFogOutsideRenderer::Start() {
  if (Handle<Platform::Engine::Transform> up = GetTransform().GetParent())
    meshRenderer->GetSceneObject().SetLayer(up->GetSceneObject().GetLayer());
  if (basicData == nullptr) return;
  const std::array<Vector3, 8> vertices = FrameVertices(*basicData, offsize);
  mesh = std::make_shared<Platform::Engine::Mesh>();
  mesh->SetVertices({vertices.begin(), vertices.end()});
  mesh->SetTriangles({FrameTriangles().begin(), FrameTriangles().end()});
  mesh->RecalculateNormals();
  meshFilter->SetMesh(mesh);
}

// Releases the material loaded in Awake and raises the flag that Instance checks.
void PersonalStageFogOutsideRenderer::OnDestroy() {
  if (material != nullptr) Resource::ResMain::DestroyMaterial(material);
  material = nullptr;
  isDestroy = true;
}
