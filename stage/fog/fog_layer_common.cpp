/*
 * Holds the steps shared by the fog and cloud layers as free functions over state the caller owns:
 * the material, the list of enabled indexes and the stored position. Item indexes count from 0,
 * while the shader's slot vectors count from 1.
 */
#include "stage/fog/fog_layer_common.h"

#include <algorithm>

#include "game_utils/c_vector.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "resources/res_main.h"
#include "stage/fog/map_day_night_comp.h"

namespace FogLayer {

std::shared_ptr<Platform::Assets::MaterialAsset> LoadMaterial(const std::string& path) {
  return MapDayNightComp::LoadMaterial ? MapDayNightComp::LoadMaterial(path) : Resource::ResMain::LoadMaterial(path);
}

Platform::Engine::MeshRenderer& PrepareRenderer(Platform::Engine::SceneObject& object, int32_t order) {
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> renderer = object.GetComponent<Platform::Engine::MeshRenderer>();
  // Adding one just when it is missing lets the call be repeated on the same object without
  // stacking renderers.
  if (!renderer) renderer = object.AddComponent<Platform::Engine::MeshRenderer>();
  renderer->SetSortingLayerName(kSortingLayer);
  renderer->SetSortingOrder(order);
  return *renderer;
}

void SetDynamicItemPos(Platform::Engine::Material& material, std::vector<int32_t>& enabledSlots,
                       Platform::Engine::Vector3& position, int32_t index, const CVector3& pos) {
  position = {pos.X(), pos.Y(), pos.Z()};
  const auto found = std::find(enabledSlots.begin(), enabledSlots.end(), index);
  // The list holds an index at most once. With indexes 0 and 3 enabled, a z of 0 for index 3
  // leaves 0 in the list and the flag at 1; a z of 0 for index 0 then empties the list and clears
  // the flag.
  if (pos.Z() > 0) {
    if (found == enabledSlots.end()) enabledSlots.push_back(index);
    material.SetFloat("_DynamicEnable", 1);
  } else {
    if (found != enabledSlots.end()) enabledSlots.erase(found);
    if (enabledSlots.empty()) material.SetFloat("_DynamicEnable", 0);
  }
  material.SetVector(MapDayNightComp::DynamicStr(index + 1), {pos.X(), pos.Y(), pos.Z(), 0});
}

void ResetAllDynamicPos(Platform::Engine::Material& material, std::vector<int32_t>& enabledSlots) {
  for (int32_t slot = 1; slot <= MapDayNightComp::MAX_DYNAMIC_COUNT; ++slot)
    material.SetVector(MapDayNightComp::DynamicStr(slot), {});
  enabledSlots.clear();
  material.SetFloat("_DynamicEnable", 0);
}

}  // namespace FogLayer
