/*
 * Puts the component types of the home view into the engine's registry with one call from
 * start-up. Plain types go in through RegisterOnce, some through a RegisterType of their own, and
 * the UI, prop and unit views through their own registration functions, all sharing the registry
 * passed in.
 */
#include "home/view/home_view_components.h"

#include "game_utils/lifecycle_comp.h"
#include "home/view/building_occupy_area_obj.h"
#include "home/view/construction_area_obj.h"
#include "home/view/home_base_unit_obj.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_fish_ground_building_effect.h"
#include "home/view/home_map_object.h"
#include "home/view/home_prop_host.h"
#include "home/view/home_ui.h"
#include "home/view/map_home_construction_range.h"
#include "home/view/map_home_object.h"
#include "home/view/map_home_object_render.h"
#include "home/view/other_home_object.h"
#include "platform/engine/component_registry.h"

void RegisterHomeViewComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<BuildingOccupyAreaObj>();
  registry.RegisterOnce<ConstructionAreaObj>();
  registry.RegisterOnce<HomeBaseLayer>();
  registry.RegisterOnce<MeshObjMapConstructionRange>();
  registry.RegisterOnce<MeshObjBuildingConstructionRange>();
  registry.RegisterOnce<HomeMapObject>();
  registry.RegisterOnce<MapHomeObject>();
  registry.RegisterOnce<OtherHomeObject>();
  registry.RegisterOnce<MapBuildingLayer>();
  HomeBuildingObj::RegisterType(registry);
  // The light renderer is a lifecycle component; it needs its base.
  GameUtils::EnsureLifecycleCompRegistered(registry);
  // RegisterType runs only when the lookup by name finds nothing, which lets this function be
  // called again. The literal has to stay equal to the name the type registers under, or the
  // lookup would miss it.
  if (registry.Find("MapHomeObjectRender") == nullptr) MapHomeObjectRender::RegisterType(registry);
  if (registry.Find("HomeFishGroundBuildingEffect") == nullptr) HomeFishGroundBuildingEffect::RegisterType(registry);
  RegisterHomeUIComponents(registry);
  RegisterHomePropViewComponents(registry);
  RegisterHomeUnitViewComponents(registry);
}
