#pragma once

// LayerMask: a set of the 32 engine layers as one bit a layer (bit n for
// layer n, SceneObject::GetLayer), the form ray casts and cameras take,
// and the names layers go by.
//
// Names: layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" are the engine's own; the host names the others
// (SetLayerName). A name is matched exactly.
//
// Threading: main thread only (the names are process-wide).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engine {

struct LayerMask {
  int32_t value = 0;

  // The mask of the named layers; names of no layer add nothing.
  static int32_t GetMask(const std::vector<std::string>& layerNames);
  // The layer named `name`; -1 for none.
  static int32_t NameToLayer(std::string_view name);
  // The name of `layer`; empty for an unnamed layer or one outside 0..31.
  static std::string LayerToName(int32_t layer);
  // Names `layer` (empty: unnamed). Throws
  // CommonLang::ArgumentOutOfRangeException outside 0 to 31.
  static void SetLayerName(int32_t layer, std::string name);
  // Back to the engine's own names only.
  static void ResetLayerNames();

  friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

}  // namespace Platform::Engine
