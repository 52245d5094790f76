/*
 * Owns the fog and cloud layers of a stage map and turns map positions, view areas and fixture
 * calls into what those layers need. The Create functions build a layer once and bind it to this
 * object; from then on calls are forwarded to whichever layers exist, and absent ones are skipped.
 * The layers reach the texel map, view and background flag through the shared object, so
 * SetBasicData has to come before calls that convert positions. View areas are copied and
 * converted under a lock, and the resulting vectors are written to the materials on the main
 * thread.
 */
#include "stage/fog/stage_map_fog_cloud_render.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game_utils/c_vector.h"
#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/view_area.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "stage/fog/stage_map_cloud_render_comp.h"
#include "stage/fog/stage_map_fog_render_comp.h"
#include "stage/fog/stage_map_render_cloud_comp.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::SceneObject;

// One buffer for the whole process, zeroed on first use and never resized. It belongs to no
// instance, so its values outlive any single stage.
std::vector<float>& StageMapFogCloudRender::CloudBuffer0() {
  static std::vector<float> buffer(static_cast<size_t>(Total));
  return buffer;
}

void StageMapFogCloudRender::ResetForTests() { std::fill(CloudBuffer0().begin(), CloudBuffer0().end(), 0.0f); }

void StageMapFogCloudRender::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<StageMapFogCloudRender, Platform::Engine::Behaviour>("StageMapFogCloudRender",
                                                                          "StageMapFogCloudRender");
}

float StageMapFogCloudRender::Distance(float x1, float y1, float x2, float y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// Fractions are cut off before the index is built: in rows of 1024, x 3.7 and y 2.2 give 3 + 2 *
// 1024 = 2051. Cutting y after the multiplication would land in the wrong column.
int32_t StageMapFogCloudRender::ToTexturePos(float x, float y) {
  return static_cast<int32_t>(x) + static_cast<int32_t>(y) * TextureSize;
}

int32_t StageMapFogCloudRender::VectorToTexturePos(const CVector3& v) { return ToTexturePos(v.X(), v.Y()); }

void StageMapFogCloudRender::SetBasicData(std::shared_ptr<const MapBasicData> data) {
  basicData = std::move(data);
  // Replaces the map used by later conversions; positions already sent to the layers are not
  // converted again.
  shared->SetTexelMap(FogTexelMap(basicData));
}

// U depends on the map's x alone, and V below on y alone; the other argument is ignored.
float StageMapFogCloudRender::MapPosToUV_X(float mapX, float /*mapY*/) const { return shared->TexelMap().U(mapX); }

float StageMapFogCloudRender::MapPosToUV_Y(float /*mapX*/, float mapY) const { return shared->TexelMap().V(mapY); }

void StageMapFogCloudRender::MapPosToTexturePos(float mapX, float mapY, int32_t& col, int32_t& row) const {
  const FogTexel texel = shared->TexelMap().ToTexel(mapX, mapY);
  col = texel.col;
  row = texel.row;
}

void StageMapFogCloudRender::GridToTexturePos(int32_t gridCol, int32_t gridRow, int32_t& col, int32_t& row) const {
  const FogTexel texel = shared->TexelMap().GridToTexel(gridCol, gridRow);
  col = texel.col;
  row = texel.row;
}

void StageMapFogCloudRender::SetPos(int32_t index, const CVector3& pos) {
  // The vector's Z is passed as the radius.
  SetDynamicItemPos(index, UseDynamicLayer_Fog | UseDynamicLayer_Cloud, pos.X(), pos.Y(), pos.Z());
}

void StageMapFogCloudRender::SetDynamicItemPos(int32_t index, int32_t validLayer, float mapX, float mapY, float r) {
  // Kept in map units, whatever validLayer says, and overwritten when the same index comes again.
  // The layers receive the UV version instead.
  allDynamicItemsPos[index] = Vector3{mapX, mapY, r};
  const FogTexelMap map = shared->TexelMap();
  const CVector3 uv(map.U(mapX), map.V(mapY), MapDisToUV_Dis(r));
  if ((validLayer & UseDynamicLayer_Fog) != 0)
    if (StageMapFogRenderComp* fog = FogRenderComp()) fog->SetDynamicItemPos(index, uv);
  // The cloud bit serves both cloud layers, each of them only if it has been created.
  if ((validLayer & UseDynamicLayer_Cloud) != 0) {
    if (StageMapCloudRenderComp* cloud = CloudRenderComp()) cloud->SetDynamicItemPos(index, uv);
    if (StageMapRenderCloudComp* cloud = RenderCloudComp()) cloud->SetDynamicItemPos(index, uv);
  }
}

void StageMapFogCloudRender::SetInBackGround(bool inBackGround) {
  shared->inBackGround.store(inBackGround);
  // Coming back to the foreground asks for a full texture write, so the picture does not rest on
  // partial updates alone.
  if (!inBackGround)
    if (StageMapCloudRenderComp* cloud = CloudRenderComp()) cloud->SetIsDirty(true);
}

void StageMapFogCloudRender::ResetMapFogCloud() {
  if (StageMapCloudRenderComp* cloud = CloudRenderComp()) cloud->ResetCloudComp();
}

Handle<SceneObject> StageMapFogCloudRender::LoadLayerObject() {
  Handle<SceneObject> object = MapResource::LoadSceneObject(FogPrefabPath, parent);
  if (object) return object;
  // Without the template (tools, tests) the layer gets a bare object of
  // the template's name with what the template carries: a mesh renderer.
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  // Without a runtime the handle is empty, and the Create functions return without making a layer,
  // so a later call can try again.
  if (runtime == nullptr) return {};
  object = runtime->CreateObject("StageMapFogRenderer", parent.Get());
  object->AddComponent<Platform::Engine::MeshRenderer>();
  return object;
}

void StageMapFogCloudRender::CreateFogComp() {
  // A repeated call keeps the existing component and only binds and places it again.
  if (!fogRenderComp) {
    Handle<SceneObject> object = LoadLayerObject();
    if (!object) return;
    fogRenderComp = object->AddComponent<StageMapFogRenderComp>();
  }
  fogRenderComp->SetFogCloudRender(this);
  Platform::Engine::Transform& transform = fogRenderComp->GetTransform();
  transform.SetPosition({0, -545, -300});
  transform.SetLocalScale({40, 28, 0});
}

void StageMapFogCloudRender::CreateCloudComp() {
  if (!cloudRenderComp) {
    Handle<SceneObject> object = LoadLayerObject();
    if (!object) return;
    // The layers all load the same template, so the object is renamed to tell them apart in the
    // scene.
    object->SetName("StageMapCloudRenderComp");
    cloudRenderComp = object->AddComponent<StageMapCloudRenderComp>();
  }
  cloudRenderComp->SetFogCloudRender(this);
  // Makes the layer upload the whole buffer, which may already hold values, rather than only the
  // texels that are changing.
  cloudRenderComp->SetIsDirty(true);
}

void StageMapFogCloudRender::CreateRenderCloudComp() {
  if (!renderCloudComp) {
    Handle<SceneObject> object = LoadLayerObject();
    if (!object) return;
    object->SetName("StageMapRenderCloudComp");
    renderCloudComp = object->AddComponent<StageMapRenderCloudComp>();
  }
  renderCloudComp->SetFogCloudRender(this);
}

void StageMapFogCloudRender::CreateOutside() {
  // A handle can still be set while its renderer is marked destroyed, so both are checked before
  // the old one is kept.
  if (outsideRenderer && !outsideRenderer->IsDestroy()) return;
  outsideRenderer = HandleOf(PersonalStageFogOutsideRenderer::Create(basicData, parent.Get()));
}

void StageMapFogCloudRender::AddFixtureItem(int32_t index) {
  if (StageMapCloudRenderComp* cloud = CloudRenderComp()) cloud->AddFixtureItem(index);
  if (StageMapRenderCloudComp* cloud = RenderCloudComp()) cloud->AddFixtureItem(index);
}

void StageMapFogCloudRender::AddFixtureItems(const std::vector<int32_t>& indexes) {
  if (StageMapCloudRenderComp* cloud = CloudRenderComp()) cloud->AddFixtureItems(indexes);
  if (StageMapRenderCloudComp* cloud = RenderCloudComp()) cloud->AddFixtureItems(indexes);
}

void StageMapFogCloudRender::CloseFixtureShow() {
  if (StageMapCloudRenderComp* cloud = CloudRenderComp()) cloud->CloseFixures();
}

void StageMapFogCloudRender::ResetFixtureShow() {
  if (StageMapCloudRenderComp* cloud = CloudRenderComp()) cloud->ReseFixures();
}

// Converts all four corner cells and takes the smallest and largest texel, because grid order need
// not match texel order. If the first row maps to texel row 700 and the last to 300, the result is
// still sy 300 and ey 700.
void StageMapFogCloudRender::AreaToTexels(ViewArea& area, FogTexelRect& rect, Vector4& pos) const {
  const FogTexelMap map = shared->TexelMap();
  const int32_t firstCol = area.Col, firstRow = area.Row;
  const int32_t lastCol = area.EndCol(), lastRow = area.EndRow();
  bool first = true;
  for (const int32_t col : {firstCol, lastCol}) {
    for (const int32_t row : {firstRow, lastRow}) {
      const FogTexel texel = map.GridToTexel(col, row);
      // The first corner seeds the rectangle; starting from zeros would pin sx and sy at 0.
      if (first) {
        rect = {texel.col, texel.row, texel.col, texel.row};
        first = false;
      }
      rect = {std::min(rect.sx, texel.col), std::min(rect.sy, texel.row), std::max(rect.ex, texel.col),
              std::max(rect.ey, texel.row)};
    }
  }
  const float last = static_cast<float>(FogTexelMap::kLast);
  // The order is x min, x max, y min, y max, not that of the rectangle's fields. Dividing by kLast
  // puts texel 0 at 0 and the last texel at 1.
  pos = {rect.sx / last, rect.ex / last, rect.sy / last, rect.ey / last};
}

void StageMapFogCloudRender::SyncViewArea(ViewArea* viewArea) {
  // A null or invalid area leaves the previous view in force.
  if (viewArea == nullptr || !viewArea->IsValid()) return;
  FogViewShared::View view;
  {
    // The lock covers the copy and the conversion, so two callers cannot mix their areas in
    // currentViewArea.
    std::lock_guard<std::mutex> guard(currentViewLock);
    if (currentViewArea == nullptr) currentViewArea = std::make_shared<ViewArea>();
    currentViewArea->Copy(*viewArea);
    AreaToTexels(*currentViewArea, view.view, view.viewPos);
  }
  view.valid = true;
  // The smoothing area equals the view, so the cloud layer eases texels inside it and sets those
  // outside at once.
  view.smooth = view.view;
  shared->SetView(view);
  // Materials are the main thread's: hand over the value only.
  const Vector4 value = view.viewPos;
  // The queued call may run after this object is gone, so it holds a handle and checks it, where a
  // captured this would dangle.
  const Handle<StageMapFogCloudRender> self = HandleOf(this);
  Loom::QueueOnMainThread([self, value] {
    StageMapFogCloudRender* render = self.Get();
    if (render == nullptr) return;
    if (StageMapCloudRenderComp* cloud = render->CloudRenderComp())
      if (cloud->Material()) cloud->Material()->SetVector(StrViewPos, value);
    if (StageMapRenderCloudComp* cloud = render->RenderCloudComp())
      if (cloud->Material()) cloud->Material()->SetVector(StrViewPos, value);
    if (StageMapFogRenderComp* fog = render->FogRenderComp())
      if (fog->Material()) fog->Material()->SetVector(StrViewPos, value);
  });
}

// Only stores the target area with its rectangle and vector; no material is written here. Readers
// fetch the results through MoveToViewTextureRect and MoveToViewPos.
void StageMapFogCloudRender::SyncMoveToViewArea(ViewArea* viewArea) {
  if (viewArea == nullptr || !viewArea->IsValid()) return;
  std::lock_guard<std::mutex> guard(moveToViewLock);
  if (moveToViewArea == nullptr) moveToViewArea = std::make_shared<ViewArea>();
  moveToViewArea->Copy(*viewArea);
  AreaToTexels(*moveToViewArea, moveToViewRect, moveToViewPos);
}

void StageMapFogCloudRender::ClearMoveToViewArea() {
  {
    std::lock_guard<std::mutex> guard(moveToViewLock);
    // If no target was ever set there is nothing to clear, and the materials are left alone.
    if (moveToViewArea == nullptr) return;
    moveToViewArea->Reset();
    moveToViewPos = {};
  }
  // Reached after the lock is released, so the material writes never run while moveToViewLock is
  // held.
  const Handle<StageMapFogCloudRender> self = HandleOf(this);
  Loom::RunOrQueueOnMainThread([self] {
    StageMapFogCloudRender* render = self.Get();
    if (render == nullptr) return;
    if (StageMapCloudRenderComp* cloud = render->CloudRenderComp())
      if (cloud->Material()) cloud->Material()->SetVector(StrMoveToViewPos, {});
    if (StageMapFogRenderComp* fog = render->FogRenderComp())
      if (fog->Material()) fog->Material()->SetVector(StrMoveToViewPos, {});
  });
}

// Returns a copy made under the lock. The rectangle and the vector come from separate calls, so an
// update in between can make them belong to different areas.
FogTexelRect StageMapFogCloudRender::MoveToViewTextureRect() const {
  std::lock_guard<std::mutex> guard(moveToViewLock);
  return moveToViewRect;
}

StageMapFogCloudRender::Vector4 StageMapFogCloudRender::MoveToViewPos() const {
  std::lock_guard<std::mutex> guard(moveToViewLock);
  return moveToViewPos;
}

StageMapFogRenderComp* StageMapFogCloudRender::FogRenderComp() const { return fogRenderComp.Get(); }
StageMapCloudRenderComp* StageMapFogCloudRender::CloudRenderComp() const { return cloudRenderComp.Get(); }
StageMapRenderCloudComp* StageMapFogCloudRender::RenderCloudComp() const { return renderCloudComp.Get(); }
PersonalStageFogOutsideRenderer* StageMapFogCloudRender::OutsideRenderer() const { return outsideRenderer.Get(); }

// The cloud layer holds the shared object too and can outlive this one, so the view is put back to
// its default rather than left at the last area.
void StageMapFogCloudRender::OnDestroy() { shared->SetView({}); }
