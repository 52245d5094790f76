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
//   "order" (its sibling index), "alpha" (its canvas group's alpha times
//   its graphic's colour alpha; only with either), "rect": {"x", "y",
//   "width", "height"}, "anchoredPosition": [x, y] (UI objects only),
//   "text" (labels only), "children": [...] }.
nlohmann::json SceneTreeJson(const Platform::Engine::SceneObject& root);

// One line per object, indented two blanks a level:
// "Name [off] 860x110 at (20, 0) alpha 0.6 {Text} "S1""; "[off]" marks an
// object inactive in the hierarchy, "[hidden]" one inactive itself; the
// alpha shows only when it is not 1; numbers have six significant digits.
std::vector<std::string> SceneTreeLines(const Platform::Engine::SceneObject& root);

}  // namespace tolvane
