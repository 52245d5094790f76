#include "home/view/home_view_components.h"

#include "home/view/building_occupy_area_obj.h"
#include "home/view/construction_area_obj.h"
#include "platform/engine/component_registry.h"

void RegisterHomeViewComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<BuildingOccupyAreaObj>();
  registry.RegisterOnce<ConstructionAreaObj>();
  registry.RegisterOnce<HomeBaseLayer>();
}
