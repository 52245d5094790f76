/*
 * Wires the map view's UI into the engine in three separate steps: component types into the
 * registry, object templates served from code, and the map frame's slots and hooks. The work
 * itself is left to each class's own static functions or to the registry. A new overlay usually
 * needs an entry in more than one of them.
 */
#include "map_view/map_view_ui.h"

#include "map/widgets/move_line_obj.h"
#include "map_view/assist_comp.h"
#include "map_view/blocks_layer.h"
#include "map_view/chapter_effect_obj.h"
#include "map_view/lines_layer.h"
#include "map_view/map_bind_effect.h"
#include "map_view/map_custom_lines_comp.h"
#include "map_view/map_drop_item_object.h"
#include "map_view/map_object.h"
#include "map_view/map_ui_base.h"
#include "map_view/map_ui_element_sync_pos_comp.h"
#include "map_view/map_ui_reminder.h"
#include "map_view/map_ui_text_bubble.h"
#include "map_view/move_line_layer.h"
#include "platform/engine/component_registry.h"

void RegisterMapViewUiComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<AssistComp>();
  registry.RegisterOnce<LinesLayer>();
  registry.RegisterOnce<BlocksLayer>();
  registry.RegisterOnce<MoveLineLayer>();
  registry.RegisterOnce<MapCustomLinesComp>();
  registry.RegisterOnce<MapUIElementSyncPosComp>();
  // MapUIBase registers through its own RegisterTypes instead of RegisterOnce, so this lookup does
  // the once-only check. Finding MapUIBase skips the whole call.
  if (registry.Of(typeid(MapUIBase)) == nullptr) MapUIBase::RegisterTypes(registry);
  registry.RegisterOnce<MapBindEffect>();
  registry.RegisterOnce<MapDropItemObject>();
  registry.RegisterOnce<ChapterEffectObj>();
}

void RegisterMapViewUiTemplates() {
  LinesLayer::RegisterTemplate();
  MoveLineLayer::RegisterTemplate();
  MapUIReminder::RegisterTemplate();
  MapUITextBubble::RegisterTemplate();
  MapDropItemObject::RegisterTemplate();
}

void InstallMapViewUiSlots() {
  InstallAssistSlot();
  InstallDropItemSlot();
  // The widget asks for scales through this function, which keeps no map object and resolves the
  // handle on each call. A handle that yields no MapObject gives an empty optional, not a default
  // scale.
  MoveLineObj::ViewScales =
      [](const MapViewObjectHandle& handle) -> std::optional<MoveLineObj::ViewScale> {
    const MapObject* object = Platform::Engine::HandleCast<MapObject>(handle).Get();
    if (object == nullptr) return std::nullopt;
    return MoveLineObj::ViewScale{object->ConfigParam().ScaleMoveLine(),
                                  object->ConfigParam().ZoomFactor()};
  };
}
