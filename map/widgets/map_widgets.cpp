/*
 * Registers the map widgets' component types and code-built templates, and holds the description
 * builder those templates share.
 */
#include "map/widgets/map_widgets.h"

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
    // With a null type the component list stays empty. Callers may extend the result, as
    // MoveLineObj::RegisterTemplate does by inserting a sprite in front.
    object.components.push_back(std::move(comp));
  }
  return object;
}

}  // namespace MapWidgetTemplates

void RegisterMapWidgetComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<MapProgressTip>();
  registry.RegisterOnce<MapUITextTitle>();
  registry.RegisterOnce<MapUnitTitle>();
  registry.RegisterOnce<MoveLineObj>();
  registry.RegisterOnce<ArrowTracking>();
  registry.RegisterOnce<EditMapTools>();
}

// MapUnitTitle, ArrowTracking and EditMapTools get no template here, only their component
// registration.
void RegisterMapWidgetTemplates() {
  MapProgressTip::RegisterTemplate();
  MapUITextTitle::RegisterTemplate();
  MoveLineObj::RegisterTemplate();
}
