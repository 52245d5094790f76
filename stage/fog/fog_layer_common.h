#pragma once

// What the fog and cloud layers do alike: load a material, write a dynamic
// item slot, and set up their mesh renderer.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/placement.h"

class CVector3;
namespace Platform::Assets {
class MaterialAsset;
}
namespace Platform::Engine {
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace Platform::Engine

namespace FogLayer {

inline constexpr const char* kSortingLayer = "MapSorting";

// Through the day-and-night component's loader hook when one is set, else
// Resource::ResMain::LoadMaterial; null when missing.
std::shared_ptr<Platform::Assets::MaterialAsset> LoadMaterial(const std::string& path);

// The object's mesh renderer, added when it has none, put on the fog
// sorting layer with `order`.
Platform::Engine::MeshRenderer& PrepareRenderer(Platform::Engine::SceneObject& object, int32_t order);

// Stores `pos`, keeps `enabledSlots` and "_DynamicEnable" in step with
// the sign of its z, and writes (x, y, z, 0) to the vector of slot
// index + 1.
void SetDynamicItemPos(Platform::Engine::Material& material, std::vector<int32_t>& enabledSlots,
                       Platform::Engine::Vector3& position, int32_t index, const CVector3& pos);

// Zeroes the ten slot vectors and "_DynamicEnable".
void ResetAllDynamicPos(Platform::Engine::Material& material, std::vector<int32_t>& enabledSlots);

}  // namespace FogLayer
