/*
 * Keeps a process-wide table of 32 layer names and turns lists of names into bit masks. Every
 * lookup and rename goes through the one array behind LayerMaskNames, so a rename shows in the
 * next GetMask. Resetting assigns a fresh built-in table over it.
 */
#include "platform/engine/layer_mask.h"

#include <array>

#include "base/lang/exceptions.h"

namespace Platform::Engine {

namespace {

constexpr int32_t kLayerCount = 32;

std::array<std::string, kLayerCount> LayerMaskBuiltinNames() {
  std::array<std::string, kLayerCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

std::array<std::string, kLayerCount>& LayerMaskNames() {
  static std::array<std::string, kLayerCount> names = LayerMaskBuiltinNames();
  return names;
}

}  // namespace

int32_t LayerMask::GetMask(const std::vector<std::string>& layerNames) {
  uint32_t mask = 0;
  for (const std::string& name : layerNames) {
    const int32_t layer = NameToLayer(name);
    // Unsigned, so layer 31 can use the top bit. For example, "Water" and "UI" give 16 | 32 = 48;
    // a repeated name changes nothing.
    if (layer >= 0) mask |= uint32_t{1} << layer;
  }
  return static_cast<int32_t>(mask);
}

int32_t LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this an empty name would match layer 3.
  if (name.empty()) return -1;
  const auto& names = LayerMaskNames();
  // When two layers share a name, the lower one is found.
  for (int32_t layer = 0; layer < kLayerCount; ++layer)
    if (names[static_cast<size_t>(layer)] == name) return layer;
  return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return LayerMaskNames()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int32_t layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount)
    throw CommonLang::ArgumentOutOfRangeException("layer", "A layer is 0 to 31.");
  LayerMaskNames()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() { LayerMaskNames() = LayerMaskBuiltinNames(); }

}  // namespace Platform::Engine
