/*
 * Dumps a scene object and its descendants, either as nested JSON or as indented text lines. Both
 * forms walk the tree depth first in child order, inactive objects included, and share the same
 * helpers for component names, rectangles and alpha, so their figures agree. The text form leaves
 * out an alpha of 1, which the JSON keeps.
 */
#include "app/start/scene_tree.h"

#include <optional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/text.h"
#include "platform/engine/transform.h"

namespace tolvane {

namespace {

using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;

// The components' short names, the transform left out.
std::vector<std::string> TreeComponentNames(const SceneObject& object) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < object.ComponentCount(); ++i) {
    const auto component = object.GetComponentAt(i);
    // Compared by address, so this drops the object's own transform whether it is a plain
    // Transform or a RectTransform.
    if (component.Get() == &object.GetTransform()) continue;
    names.push_back(component->GetComponentType().ShortName());
  }
  return names;
}

// Drops the float noise of "-0".
float TreeNumber(float value) { return value == 0 ? 0.0f : value; }

// The rectangle with its lower-left corner measured from the parent
// rectangle's lower-left corner (the parent's origin for no UI parent).
Platform::Engine::Rect TreeRectInParent(const RectTransform& rect) {
  Platform::Engine::Rect r = rect.GetRect();
  const Platform::Engine::Rect parent = rect.ParentRect();
  // Local position and both rectangles are measured from pivots, so subtracting the parent's
  // corner moves the origin there. A centred child 20 wide in a parent 100 wide, both with middle
  // pivots, gives 0 - 10 + 50 = 40. Rotation and scale do not enter.
  r.x = TreeNumber(rect.GetLocalPosition().x + r.x - parent.x);
  r.y = TreeNumber(rect.GetLocalPosition().y + r.y - parent.y);
  return r;
}

// What the object's own group and graphic multiply into what it draws;
// absent when it has neither.
std::optional<float> TreeOwnAlpha(const SceneObject& object) {
  // Group alpha 0.5 and graphic alpha 0.8 give 0.4; a graphic alone counts from 1. Groups on
  // ancestors are not included, so this is not the final opacity on screen.
  std::optional<float> alpha;
  if (const auto group = object.GetComponent<Platform::Engine::CanvasGroup>()) alpha = group->GetAlpha();
  if (const auto graphic = object.GetComponent<Platform::Engine::Graphic>())
    alpha = alpha.value_or(1.0f) * graphic->GetColor().a;
  return alpha;
}

void TreeLinesOf(const SceneObject& object, int depth, std::vector<std::string>& lines) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += object.GetName();
  // An object switched off itself shows [hidden] even under an inactive parent; [off] means its
  // own flag is on and an ancestor is inactive.
  if (!object.ActiveSelf())
    line += " [hidden]";
  else if (!object.ActiveInHierarchy())
    line += " [off]";
  // The cast gives null for a plain Transform, and the line then has no size or position.
  if (const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform())) {
    const Platform::Engine::Rect r = TreeRectInParent(*rect);
    line += fmt::format(" {:g}x{:g} at ({:g}, {:g})", TreeNumber(r.width), TreeNumber(r.height), r.x, r.y);
  }
  if (const auto alpha = TreeOwnAlpha(object); alpha && *alpha != 1.0f) line += fmt::format(" alpha {:g}", *alpha);
  const std::vector<std::string> components = TreeComponentNames(object);
  // Doubled braces print as literal ones, so the names come out as " {A, B}".
  if (!components.empty()) line += fmt::format(" {{{}}}", fmt::join(components, ", "));
  if (const auto text = object.GetComponent<Platform::Engine::Text>()) line += fmt::format(" \"{}\"", text->GetText());
  // Pushed before the recursion, so a parent's line stands directly above its children's.
  lines.push_back(std::move(line));
  const Platform::Engine::Transform& t = object.GetTransform();
  for (int32_t i = 0; i < t.ChildCount(); ++i) TreeLinesOf(t.GetChild(i)->GetSceneObject(), depth + 1, lines);
}

}  // namespace

nlohmann::json SceneTreeJson(const SceneObject& root) {
  nlohmann::json node = {{"name", root.GetName()},
                         {"active", root.ActiveSelf()},
                         {"activeInHierarchy", root.ActiveInHierarchy()},
                         {"components", TreeComponentNames(root)}};
  // Text, alpha and rect keys exist only when the object has them, so readers must test for the
  // key first.
  if (const auto text = root.GetComponent<Platform::Engine::Text>()) node["text"] = text->GetText();
  if (const auto alpha = TreeOwnAlpha(root)) node["alpha"] = *alpha;
  node["order"] = root.GetTransform().GetSiblingIndex();
  if (const auto* rect = dynamic_cast<const RectTransform*>(&root.GetTransform())) {
    const Platform::Engine::Rect r = TreeRectInParent(*rect);
    const Platform::Engine::Vector2 at = rect->GetAnchoredPosition();
    node["rect"] = {{"x", r.x},
                    {"y", r.y},
                    {"width", TreeNumber(r.width)},
                    {"height", TreeNumber(r.height)}};
    // Two bare numbers make a JSON array [x, y], unlike `rect` above, whose name and value pairs
    // make an object.
    node["anchoredPosition"] = {TreeNumber(at.x), TreeNumber(at.y)};
  }
  // Starts as an explicit array because a default json value is null; a leaf thus gets [] and not
  // null.
  nlohmann::json children = nlohmann::json::array();
  const Platform::Engine::Transform& t = root.GetTransform();
  for (int32_t i = 0; i < t.ChildCount(); ++i) children.push_back(SceneTreeJson(t.GetChild(i)->GetSceneObject()));
  node["children"] = std::move(children);
  return node;
}

std::vector<std::string> SceneTreeLines(const SceneObject& root) {
  std::vector<std::string> lines;
  TreeLinesOf(root, 0, lines);
  return lines;
}

}  // namespace tolvane
