/*
 * Registers the map editing aid as a Behaviour under its short and full names.
 */
#include "map/widgets/edit_map_tools.h"

#include "platform/engine/component_registry.h"

void EditMapTools::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<EditMapTools, Platform::Engine::Behaviour>("EditMapTools", "Game.Map.EditMapTools");
}
