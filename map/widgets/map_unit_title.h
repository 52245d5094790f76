#pragma once

// MapUnitTitle: a unit's title object whose drawing its script supplies
// through hooks; mirrored (x scale ∓0.02) with the unit's facing.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "map_data/map_basic_data.h"
#include "platform/engine/component.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class MapUnitTitle : public Platform::Engine::Behaviour {
 public:
  using HandlerSetMonsterUnitObject = std::function<void()>;
  using HandlerEnableRender = std::function<void(bool enable)>;
  using HandlerResetUnitTitle = std::function<void()>;
  using ForceEnum = MapBasicData::ForceEnum;

  // Registers "MapUnitTitle" ("Game.Map.MapUnitTitle").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Unless destroyed, the render hook with `enable` (when set).
  void RenderEnable(bool enable);
  // Unless destroyed, the render hook with false (when set).
  void ResetUnitTitle();
  // Faces left (ForceDown, ForceLeftUp, ForceLeftDown, ForceLeft) with a
  // negative x scale, else positive; nothing for ForceNone.
  void OnForceChange(ForceEnum force);
  void OnWakeUp() {}

  HandlerSetMonsterUnitObject SetMonsterUnitObjectHandler;
  HandlerEnableRender EnableRenderHandler;
  HandlerResetUnitTitle ResetUnitTitleHandler;
  float baseScale = 0.02f;
  bool IsDestroy = false;
  gamepb::VentureType VentureType = gamepb::Venture_None;
  int32_t MonsterConfigId = 0;

 protected:
  void OnDestroy() override { IsDestroy = true; }
};
