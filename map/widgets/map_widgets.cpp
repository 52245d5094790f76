#include "map/widgets/map_widgets.h"

#include <typeinfo>

#include "map/widgets/arrow_tracking.h"
#include "map/widgets/edit_map_tools.h"
#include "map/widgets/map_progress_tip.h"
#include "map/widgets/map_ui_text_title.h"
#include "map/widgets/map_unit_title.h"
#include "map/widgets/map_widget_templates_internal.h"
#include "map/widgets/move_line_obj.h"
#include "platform/engine/component_registry.h"

namespace MapWidgetTemplates {

Platform::Engine::ObjectDescription Object(const char* name, const char* type, bool ui) {
  Platform::Engine::ObjectDescription object;
  object.name = name;
  object.ui = ui;
  if (type != nullptr) {
    Platform::Engine::ComponentDescription comp;
    comp.type = type;
    object.components.push_back(std::move(comp));
  }
  return object;
}

}  // namespace MapWidgetTemplates

namespace {

template <class T>
void MapWidgetRegisterOnce(Platform::Engine::ComponentRegistry& registry) {
  if (registry.Of(typeid(T)) == nullptr) T::RegisterType(registry);
}

}  // namespace

void RegisterMapWidgetComponents(Platform::Engine::ComponentRegistry& registry) {
  MapWidgetRegisterOnce<MapProgressTip>(registry);
  MapWidgetRegisterOnce<MapUITextTitle>(registry);
  MapWidgetRegisterOnce<MapUnitTitle>(registry);
  MapWidgetRegisterOnce<MoveLineObj>(registry);
  MapWidgetRegisterOnce<ArrowTracking>(registry);
  MapWidgetRegisterOnce<EditMapTools>(registry);
}

void RegisterMapWidgetTemplates() {
  MapProgressTip::RegisterTemplate();
  MapUITextTitle::RegisterTemplate();
  MoveLineObj::RegisterTemplate();
}
