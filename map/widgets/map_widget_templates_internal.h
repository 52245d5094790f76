#pragma once

// Object templates of the map widgets, built in code.

#include "platform/engine/scene_description.h"

namespace MapWidgetTemplates {

// An object `name` with one component of `type` (none for null), a UI
// object when `ui`.
Platform::Engine::ObjectDescription Object(const char* name, const char* type, bool ui);

}  // namespace MapWidgetTemplates
