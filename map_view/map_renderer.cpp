/*
 * Spreads shader parameters over shared materials and per-unit property blocks, and keeps the
 * visible map area for the map material. The setters funnel through one push routine, which also
 * clears out units whose renderer has died. The view area takes another path: it is stored under a
 * lock on the calling thread, then written to the material by a task queued for the main thread.
 * Base materials should be set before parameters are pushed, since earlier pushes are not replayed
 * onto new ones.
 */
#include "map_view/map_renderer.h"

#include "anim/skeleton/game_skelan_res.h"
#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"
#include "map/frame/map_main.h"
#include "map_view/map_object.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

void MapRenderer::SetBaseMaterials(MaterialPtr mapMat, MaterialPtr unitMat) {
  mMapBaseRendererMat = std::move(mapMat);
  mUnitBaseRendererMat = std::move(unitMat);
}

template <class OnMaterial, class OnBlock>
void MapRenderer::PushEverywhere(bool unitMaterials, OnMaterial onMaterial, OnBlock onBlock) {
  if (mMapBaseRendererMat != nullptr) onMaterial(*mMapBaseRendererMat);
  if (mUnitBaseRendererMat != nullptr) onMaterial(*mUnitBaseRendererMat);
  if (unitMaterials)
    for (auto& [name, material] : allUnitMat)
      if (material != nullptr) onMaterial(*material);
  // Ids are collected first and erased after the loop, because erasing the current entry would
  // invalidate the iterator the range-for is about to advance.
  std::vector<int64_t> gone;
  for (auto& [unitId, unit] : allRenderUnits) {
    // The unit pointer needs no null test: AppendUnitDayNight, the one place that adds entries,
    // fills the slot at once.
    onBlock(unit->propertyBlock);
    if (Platform::Engine::Renderer* renderer = unit->renderer.Get()) {
      // The block is the unit's own copy, so a changed value reaches the renderer only when the
      // block is handed over again.
      renderer->SetPropertyBlock(unit->propertyBlock);
    } else {
      gone.push_back(unitId);
    }
  }
  for (int64_t unitId : gone) allRenderUnits.erase(unitId);
}

void MapRenderer::SetLampColor(std::string_view tag, const Platform::Engine::Color& color) {
  // True includes the cached unit materials; the count and array setters pass false and reach
  // units through their blocks alone.
  PushEverywhere(
      true, [&](Platform::Engine::Material& m) { m.SetColor(tag, color); },
      [&](Platform::Engine::MaterialPropertyBlock& b) { b.SetColor(tag, color); });
}

void MapRenderer::SetStaticLightsCount(int32_t lightsCount) {
  PushEverywhere(
      false, [&](Platform::Engine::Material& m) { m.SetInt(Tag_StaticLightCount, lightsCount); },
      [&](Platform::Engine::MaterialPropertyBlock& b) { b.SetInt(Tag_StaticLightCount, lightsCount); });
}

void MapRenderer::SetStaticLightsArray(std::string_view tag, const std::vector<Vector4>& colors) {
  PushEverywhere(
      false, [&](Platform::Engine::Material& m) { m.SetVectorArray(tag, colors); },
      [&](Platform::Engine::MaterialPropertyBlock& b) { b.SetVectorArray(tag, colors); });
}

void MapRenderer::SetDynamicLightArray(std::string_view tag, const std::vector<Vector4>& colors) {
  SetStaticLightsArray(tag, colors);
}

UnitDayNightRenderer* MapRenderer::AppendUnitDayNight(
    int64_t unitId, Platform::Engine::Handle<Platform::Engine::Renderer> renderer) {
  // An id already present keeps its first renderer and the one passed in is ignored, so switching
  // renderers takes a RemoveUnitDayNight first. The map owns the returned record; the pointer is
  // valid until the unit is removed or dropped by a push.
  auto& slot = allRenderUnits[unitId];
  if (slot == nullptr) {
    slot = std::make_unique<UnitDayNightRenderer>();
    slot->renderer = renderer;
    // Starting from the renderer's current block keeps its existing values when the whole block is
    // set later.
    if (Platform::Engine::Renderer* r = renderer.Get()) r->GetPropertyBlock(slot->propertyBlock);
  }
  return slot.get();
}

UnitDayNightRenderer* MapRenderer::UnitDayNight(int64_t unitId) const {
  auto it = allRenderUnits.find(unitId);
  return it != allRenderUnits.end() ? it->second.get() : nullptr;
}

MapRenderer::MaterialPtr MapRenderer::GetUnitDayNightMat(const std::string& fileName, const GameSkelanRes& res) {
  auto& slot = allUnitMat[fileName];
  // Without a unit base material the slot stays null and a later call tries again. Once made, the
  // copy is returned as it is and `res` is no longer looked at.
  if (slot == nullptr && mUnitBaseRendererMat != nullptr) {
    slot = std::make_shared<Platform::Engine::Material>(*mUnitBaseRendererMat);
    if (!res.textures.empty()) slot->SetTexture(kMainTex, res.textures.front());
  }
  return slot;
}

void MapRenderer::SetViewArea(MapObject* mapObject, ViewArea* viewArea) {
  if (mapObject == nullptr || viewArea == nullptr || !viewArea->IsValid()) return;
  ::MapBasicData* basic = mapObject->MapBasicData();
  if (basic == nullptr) return;
  {
    std::lock_guard<std::mutex> guard(mViewLock);
    // An unchanged area returns before anything is queued, so repeated calls while the view rests
    // cost no material write.
    if (viewArea->Equals(currentViewArea)) return;
    currentViewArea = *viewArea;
    const int32_t endCol = viewArea->EndCol();
    const int32_t endRow = viewArea->EndRow();
    // Packed as two x values, then two y values: x from the start and end columns, y from the end
    // and start rows.
    viewPos = {basic->PosX(viewArea->Col, endRow, true), basic->PosX(endCol, viewArea->Row, true),
               basic->PosY(endCol, endRow, true), basic->PosY(viewArea->Col, viewArea->Row, true)};
  }
  // The lock is released by now, which matters because ViewPos takes the same non-recursive mutex.
  // The task holds a handle instead of `this`, as the component may be destroyed before it runs;
  // it reads the newest stored position, not the one from this call.
  Platform::Engine::Handle<MapRenderer> self = Platform::Engine::HandleOf(this);
  Loom::QueueOnMainThread([self] {
    if (MapRenderer* renderer = self.Get()) renderer->SetMapViewAreaPos();
  });
}

MapRenderer::Vector4 MapRenderer::ViewPos() const {
  std::lock_guard<std::mutex> guard(mViewLock);
  return viewPos;
}

void MapRenderer::SetMapViewAreaPos() {
  if (mMapBaseRendererMat != nullptr) mMapBaseRendererMat->SetVector(StrViewPos, ViewPos());
}

void InstallMapRendererSlot() {
  MapMainSlots::MakeMapRenderer = [](Platform::Engine::SceneObject& root) -> std::shared_ptr<IMapRenderer> {
    Platform::Engine::Handle<MapRenderer> made = root.GetComponent<MapRenderer>();
    // An existing component is reused, so asking twice for the same root does not add a second
    // renderer.
    if (made.Get() == nullptr) made = root.AddComponent<MapRenderer>();
    MapRenderer* renderer = made.Get();
    if (renderer == nullptr) return nullptr;
    std::shared_ptr<Platform::Engine::EngineObject> owner = renderer->weak_from_this().lock();
    // Shares the engine object's reference count while pointing at its IMapRenderer part; a
    // shared_ptr made from the raw pointer would start a second count and delete the object twice.
    return std::shared_ptr<IMapRenderer>(owner, static_cast<IMapRenderer*>(renderer));
  };
}
