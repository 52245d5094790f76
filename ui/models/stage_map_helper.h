#pragma once

// StageMapHelper: carries the editor-set layout records of a stage map's
// areas. Nothing here reads or changes them; the stage map takes the list.
//
// A description's params: "areaInfoList", an array of objects with "pos",
// "size", "scale", "fogScale" and "fogOffset" (number arrays of 3, 2, 3, 2
// and 3 elements; an absent key keeps zeros).
//
// Threading: main thread only.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
}

struct StageAreaInfoForMap {
  Platform::Engine::Vector3 pos;
  Platform::Engine::Vector2 size;
  Platform::Engine::Vector3 scale;
  Platform::Engine::Vector2 fogScale;
  Platform::Engine::Vector3 fogOffset;
};

class StageMapHelper final : public Platform::Engine::Behaviour, public Platform::Engine::IDescribedComponent {
 public:
  const std::vector<StageAreaInfoForMap>& AreaInfoList() const noexcept { return areaInfoList; }
  // Throws CommonLang::FormatException for a record of the wrong shape.
  void ApplyParams(const nlohmann::json& params) override;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  std::vector<StageAreaInfoForMap> areaInfoList;
};
