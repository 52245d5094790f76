#pragma once

// The scene tree under an object, as `tolvane start --tree` shows it: each
// object with its name, its own and its hierarchy's active flag, the short
// names of its components and, for a UI object, its rectangle (its size,
// and its lower-left corner measured from its parent rectangle's) and its
// anchored position; and the text of a text label. Children follow in
// sibling order.
//
// Threading: main thread, while the objects live.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/scene_object.h"

namespace tolvane {

// { "name", "active", "activeInHierarchy", "components": [...],
//   "rect": {"x", "y", "width", "height"}, "anchoredPosition": [x, y]
//   (UI objects only), "text" (labels only), "children": [...] }.
nlohmann::json SceneTreeJson(const Platform::Engine::SceneObject& root);

// One line per object, indented two blanks a level:
// "Name [off] 860x110 at (20, 0) {Text} "S1""; "[off]" marks an
// object inactive in the hierarchy, "[hidden]" one inactive itself.
std::vector<std::string> SceneTreeLines(const Platform::Engine::SceneObject& root);

}  // namespace tolvane
