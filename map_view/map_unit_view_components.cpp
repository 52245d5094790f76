/*
 * Registers the unit, light and renderer components of the map with the engine's registry, each
 * under a short and a full name. Every registration goes through one guard, so calling the entry
 * point again adds nothing new.
 */
#include "map_view/base_unit_obj.h"
#include "map_view/home_map_renderer.h"
#include "map_view/map_light.h"
#include "map_view/map_renderer.h"
#include "map_view/move_ctrl_comp.h"
#include "map_view/unit_obj_pos_comp.h"
#include "map_view/unit_play_act_comp.h"
#include "platform/engine/component_registry.h"

namespace {

// Registers T once: a second start-up keeps what is there.
template <class T, class Base>
void UnitViewRegisterOnce(Platform::Engine::ComponentRegistry& registry, const char* shortName,
                          const char* fullName) {
  // The test is by C++ type, not by name: a type already present keeps its earlier names and base,
  // even if this call passes others.
  if (registry.Of(typeid(T)) == nullptr) registry.Register<T, Base>(shortName, fullName);
}

}  // namespace

void RegisterMapUnitViewComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  // The second template argument is the base recorded for the type: LifecycleComp here and for
  // HomeMapRenderer, Behaviour for the rest.
  UnitViewRegisterOnce<BaseUnitObj, LifecycleComp>(registry, "BaseUnitObj", "Game.Map.BaseUnitObj");
  UnitViewRegisterOnce<UnitObjPosComp, Behaviour>(registry, "UnitObjPosComp", "Game.Map.UnitObjPosComp");
  UnitViewRegisterOnce<MoveCtrlComp, Behaviour>(registry, "MoveCtrlComp", "Game.Map.MoveCtrlComp");
  UnitViewRegisterOnce<UnitPlayActComp, Behaviour>(registry, "UnitPlayActComp", "Game.Map.UnitPlayActComp");
  UnitViewRegisterOnce<MapLight, Behaviour>(registry, "MapLight", "Game.Map.MapLight");
  UnitViewRegisterOnce<MapRenderer, Behaviour>(registry, "MapRenderer", "Game.Map.MapRenderer");
  UnitViewRegisterOnce<HomeMapRenderer, LifecycleComp>(registry, "HomeMapRenderer", "Game.Map.HomeMapRenderer");
}
