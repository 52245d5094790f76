#pragma once

// EditMapTools: an editing aid with no run-time behaviour beyond copying
// its block-grid switch.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class EditMapTools : public Platform::Engine::Behaviour {
 public:
  // Registers "EditMapTools" ("Game.Map.EditMapTools").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  void CheckBlock() { changStage = ShowBlockGrids; }
  void OnClickJump() {}

  bool ShowBlockGrids = false;
  int32_t AreaNum = 12;
  bool changStage = false;
  int32_t jumpPosCol = 0;
  int32_t jumpPosRow = 0;

 protected:
  void Update() override { CheckBlock(); }
};
