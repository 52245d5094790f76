#include "map_view/base_unit_obj.h"
#include "map_view/home_map_renderer.h"
#include "map_view/map_light.h"
#include "map_view/map_renderer.h"
#include "map_view/move_ctrl_comp.h"
#include "map_view/unit_obj_pos_comp.h"
#include "map_view/unit_play_act_comp.h"
#include "platform/engine/component_registry.h"

void RegisterMapUnitViewComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  registry.Register<BaseUnitObj, LifecycleComp>("BaseUnitObj", "Game.Map.BaseUnitObj");
  registry.Register<UnitObjPosComp, Behaviour>("UnitObjPosComp", "Game.Map.UnitObjPosComp");
  registry.Register<MoveCtrlComp, Behaviour>("MoveCtrlComp", "Game.Map.MoveCtrlComp");
  registry.Register<UnitPlayActComp, Behaviour>("UnitPlayActComp", "Game.Map.UnitPlayActComp");
  registry.Register<MapLight, Behaviour>("MapLight", "Game.Map.MapLight");
  registry.Register<MapRenderer, Behaviour>("MapRenderer", "Game.Map.MapRenderer");
  registry.Register<HomeMapRenderer, LifecycleComp>("HomeMapRenderer", "Game.Map.HomeMapRenderer");
}
