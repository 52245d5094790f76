/*
 * Shows looped effects on the marked cells of one map area and recycles them through idle queues.
 * SetCurrentChapter parks what is shown, reads the area's cells, then takes an effect for each
 * cell, from the idle queue of its key or newly played. View changes travel as cell numbers:
 * TaskDoSyncViewArea queues them and DoSyncViewArea looks the effects up again and switches them.
 * The registry of shown effects is shared between threads, so every access takes mShownLock; the
 * idle queues have no lock and belong to the main thread.
 */
#include "map_view/map_chapter_effect_objs.h"

#include <memory>
#include <utility>
#include <vector>

#include "anim/effects/client_effect_res_pool.h"
#include "game_utils/transform_helper.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_view_data.h"
#include "map_data/view_area.h"
#include "map_view/chapter_effect_obj.h"
#include "map_view/map_object.h"
#include "map_view/sorting_layer.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/resource_manager.h"

std::string MapChapterEffectObjs::EffectName(int32_t effectType, int32_t choiceType) {
  return "Stage_MapEffect_" + std::to_string(effectType) + "_" + std::to_string(choiceType);
}

// The path built here has to match the BasePath and EffectName pair that TakeEffect asks the
// effect pool for. Type 3 with choice 2 is named "Stage_MapEffect_3_2".
void MapChapterEffectObjs::RegisterEffectTemplate(int32_t effectType, int32_t choiceType) {
  Platform::Engine::ObjectDescription effect;
  effect.name = EffectName(effectType, choiceType);
  Platform::Engine::ComponentDescription renderer;
  renderer.type = "ParticleSystemRenderer";
  Platform::Engine::ComponentDescription particles;
  particles.type = "ParticleSystem";
  particles.params = {{"duration", 1}, {"loop", true}};
  effect.components.push_back(std::move(renderer));
  effect.components.push_back(std::move(particles));
  const std::string path = std::string(BasePath) + "/" + effect.name;
  ResourceManager::SetCodeTemplate(
      path, std::make_shared<const Platform::Engine::ObjectDescription>(std::move(effect)));
}

::MapViewData* MapChapterEffectObjs::ViewData() const {
  return mapObject.MapViewData();
}

::MapBasicData* MapChapterEffectObjs::BasicData() const {
  return mapObject.MapBasicData();
}

// Returns a copy of the handle, so the lock is already released when the caller uses the effect.
MapChapterEffectObjs::EffectHandle MapChapterEffectObjs::Shown(int32_t cell) const {
  std::lock_guard lock(mShownLock);
  const auto it = allChapterEffects.find(cell);
  return it != allChapterEffects.end() ? it->second : EffectHandle();
}

size_t MapChapterEffectObjs::ShownCount() const {
  std::lock_guard lock(mShownLock);
  return allChapterEffects.size();
}

size_t MapChapterEffectObjs::IdleCount(int32_t key) const {
  // Uses find, so asking about an unknown key does not add an empty queue. The count can include
  // effects destroyed while idle, since TakeEffect drops those only when it reaches them.
  const auto it = allEffectCompPool.find(key);
  return it != allEffectCompPool.end() ? it->second.size() : 0;
}

// Reuses the oldest idle effect of the key, otherwise plays a new one. The new effect's name comes
// from the choiceType member, so SetCurrentChapter must store the choice before calling this.
MapChapterEffectObjs::EffectHandle MapChapterEffectObjs::TakeEffect(int32_t key, int32_t effectType) {
  auto idle = allEffectCompPool.find(key);
  while (idle != allEffectCompPool.end() && !idle->second.empty()) {
    EffectHandle effect = std::move(idle->second.front());
    idle->second.pop_front();
    if (effect && !effect->IsDestroy) return effect;
  }
  ClientEffectResPool* pool = ClientEffectResPool::Shared();
  if (pool == nullptr || !MapMain::CacheRoot) return {};
  const EffectCompHandle comp = pool->PlayerEffectByLocalPath(
      EffectName(effectType, choiceType), BasePath,
      static_cast<int32_t>(AnimationTypeEnum::Particels),
      Platform::Engine::HandleOf(&MapMain::CacheRoot->GetTransform()), true);
  IClientEffectComp* played = comp.Get();
  if (played == nullptr) return {};
  EffectHandle effect = played->GetSceneObject().AddComponent<ChapterEffectObj>();
  effect->EffectComp = comp;
  return effect;
}

void MapChapterEffectObjs::SetCurrentChapter(int32_t chapter, int32_t choice,
                                             int64_t /*choiceFinishTime*/) {
  // Runs first so that the old effects are back in the idle queues and can serve the new chapter
  // when their keys match.
  ClearAllEffects();
  chapterId = chapter;
  choiceType = choice;
  configEffectPoints.clear();
  if (const ::MapViewData* viewData = ViewData()) {
    if (const auto* cells = viewData->GetAreaAllEffectCells(static_cast<uint8_t>(chapter)))
      for (const auto& [cell, type] : *cells) configEffectPoints.emplace(cell, type);
  }
  // Choice 0 still updates the chapter and its configured cells, but shows nothing.
  if (choice == 0) return;
  ::MapBasicData* data = BasicData();
  ::SortingLayer* sorting = mapObject.SortingLayer();
  Platform::Engine::Transform* parent = sorting != nullptr ? sorting->Transform() : nullptr;
  ::ViewArea* area = mapObject.ViewArea();
  // Layers up to 2 show the effects, layer 3 and above hide them.
  const bool layerShows = ShowLayer >= mapObject.CameraLayer();
  for (const auto& [cell, type] : configEffectPoints) {
    // Choice 2 with type 3 gives key 203. Keys stay distinct between choices as long as types are
    // below 100.
    const int32_t key = choice * 100 + type;
    EffectHandle effect = TakeEffect(key, type);
    if (!effect) continue;
    effect->Key = key;
    effect->Point = cell;
    Platform::Engine::Transform& trans = effect->GetTransform();
    // The parent is set before the position because the position is local to the sorting layer.
    trans.SetParent(parent);
    Platform::Engine::Vector3 pos;
    if (data != nullptr) data->ToPos(cell, pos, true);
    trans.SetLocalPosition(pos);
    effect->SetSortingOrder(kEffectOrder);
    TransformHelper::SetLayer(trans, kShownLayer);
    {
      // The lock covers only the insertion, since TaskDoSyncViewArea may be walking the map on
      // another thread.
      std::lock_guard lock(mShownLock);
      allChapterEffects[cell] = effect;
    }
    // Applies the current view area and camera layer at once, so a new effect does not wait for
    // the next sync to get its visibility.
    if (area != nullptr) effect->OnSyncViewArea(*area);
    effect->OnCameraLayerVisible(layerShows);
  }
}

void MapChapterEffectObjs::ClearAllEffects() {
  std::map<int32_t, EffectHandle> shown;
  {
    std::lock_guard lock(mShownLock);
    // Swapping empties the registry in one short locked step; the engine calls below then run
    // without the lock.
    shown.swap(allChapterEffects);
  }
  for (const auto& [cell, handle] : shown) {
    ChapterEffectObj* effect = handle.Get();
    // Destroyed effects are left out of the idle queues and simply forgotten.
    if (effect == nullptr || effect->IsDestroy) continue;
    if (MapMain::CacheRoot) effect->GetTransform().SetParent(&MapMain::CacheRoot->GetTransform());
    TransformHelper::SetLayer(effect->GetTransform(), kParkedLayer);
    // Relies on the Key that SetCurrentChapter wrote when the effect was shown; it returns to the
    // queue it can be reused from.
    allEffectCompPool[effect->Key].push_back(handle);
  }
}

void MapChapterEffectObjs::TaskDoSyncViewArea(ViewArea& area) {
  std::lock_guard lock(mShownLock);
  for (const auto& [cell, handle] : allChapterEffects) {
    ChapterEffectObj* effect = handle.Get();
    if (effect == nullptr) continue;
    // Cell numbers are queued instead of handles, and no engine state is switched here; that is
    // left to the main thread.
    if (effect->IsInViewArea(area)) inViewObjs.Enqueue(cell);
    else outViewObjs.Enqueue(cell);
  }
}

void MapChapterEffectObjs::DoSyncViewArea() {
  const auto apply = [this](bool visible) {
    return [this, visible](int32_t cell) {
      // The cell is looked up afresh because the chapter may have changed since it was queued; a
      // cell with no effect by now is skipped.
      ChapterEffectObj* effect = Shown(cell).Get();
      if (effect != nullptr && !effect->IsDestroy) effect->OnVisible(visible);
    };
  };
  inViewObjs.ProcessMessages(apply(true));
  outViewObjs.ProcessMessages(apply(false));
}

void MapChapterEffectObjs::OnCameraLayerChanged(int32_t layer) {
  std::vector<EffectHandle> shown;
  {
    std::lock_guard lock(mShownLock);
    // Handles are copied under the lock and notified after it is released, so the callbacks do not
    // hold up the sync task.
    for (const auto& [cell, handle] : allChapterEffects) shown.push_back(handle);
  }
  for (const EffectHandle& handle : shown)
    if (ChapterEffectObj* effect = handle.Get()) effect->OnCameraLayerVisible(ShowLayer >= layer);
}
