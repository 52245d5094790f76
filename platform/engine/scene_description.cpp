/*
 * Turns JSON text into plain description values, and those values into live objects in a Runtime.
 * The text first becomes a size- and nesting-bounded JSON tree; DescriptionParser then walks it,
 * refusing unknown keys and storing each object's and component's place in the document. Building
 * checks the component types of the whole tree before it creates anything, then makes the root
 * inactive, fills it recursively and gives it its own active flag last. Errors found on the way go
 * through DescFail, which attaches the place, and ObjectTemplates throws them again with the file
 * name added.
 */
#include "platform/engine/scene_description.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "base/files/json_reader.h"
#include "platform/engine/component.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {
namespace {

using nlohmann::json;

std::string DescMessage(const std::string& where, const std::string& what, const std::string& file) {
  std::string message = file.empty() ? std::string() : file + ": ";
  message += where.empty() ? "document" : where;
  message += ": ";
  message += what;
  return message;
}

// A template's root has an empty place, so its member is plain "layer" with no leading dot; under
// "objects[2]" the same member is "objects[2].layer".
std::string DescMemberPath(const std::string& where, std::string_view key) {
  return where.empty() ? std::string(key) : where + "." + std::string(key);
}

std::string DescIndexPath(const std::string& where, size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

// Being noreturn lets DescParseJson end on this call without returning a value.
[[noreturn]] void DescFail(const std::string& where, std::string what) {
  throw SceneDescriptionException(where, std::move(what));
}

// The size is tested before the parser sees the text. All failures here carry an empty place, so
// they read as errors of the whole document.
json DescParseJson(std::string_view text, const DescriptionLimits& limits) {
  if (text.size() > limits.maxBytes)
    DescFail({}, "larger than the " + std::to_string(limits.maxBytes) + " bytes a description may hold");
  // Built from the parser's events with the nesting bound, in time linear
  // in the text. Two equal keys in one object are refused, so no value is
  // dropped unseen.
  CommonLang::JsonReader::Fault fault;
  json document = CommonLang::JsonReader::TryParse<json>(
      text, CommonLang::JsonReader::Rules{.maxDepth = limits.maxNesting, .uniqueKeys = true}, &fault);
  // A discarded value is how TryParse reports failure; `fault` then tells which message fits. The
  // specific causes are tried first and the line and column are worked out only for plain syntax
  // errors.
  if (!document.is_discarded()) return document;
  if (fault.tooDeep) DescFail({}, "nested deeper than " + std::to_string(limits.maxNesting) + " levels");
  if (fault.duplicateKey) DescFail({}, fault.cause);
  if (fault.id == 406) DescFail({}, "holds a number beyond the range of a double");
  // The parser counts from 1 and may point one past the end.
  const size_t offset = std::min(fault.byte == 0 ? 0 : fault.byte - 1, text.size());
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  DescFail({}, "not valid JSON (line " + std::to_string(line) + ", column " + std::to_string(column) + ")");
}

// Use one parser per document: the object count runs on across calls to Object and is not reset.
class DescriptionParser {
 public:
  explicit DescriptionParser(const DescriptionLimits& limits) : mLimits(limits) {}

  SceneDescription Scene(const json& document) {
    if (!document.is_object()) DescFail({}, "expected an object");
    SceneDescription scene;
    // nlohmann's json keeps an object's keys sorted, so they arrive in that order and not as
    // written. Of several errors in one object, the one reported need not be the first in the
    // text.
    for (const auto& [key, value] : document.items()) {
      if (key == "name") {
        scene.name = String(value, "name");
      } else if (key == "objects") {
        const json& objects = Array(value, "objects");
        scene.objects.reserve(objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
          scene.objects.push_back(Object(objects[i], DescIndexPath("objects", i), 1));
      } else {
        DescFail({}, "unknown key '" + key + "'");
      }
    }
    return scene;
  }

  // Callers pass depth 1 for a root, and each level of children adds one. Both limits are tested
  // before the members are read, so recursion stops at the first object too deep or too many.
  ObjectDescription Object(const json& value, const std::string& where, int32_t depth) {
    if (!value.is_object()) DescFail(where, "expected an object");
    // An object at depth 32 in a scene sits at JSON level 65 (the document, then an array and an
    // object per depth), so the default maxNesting of 100 still leaves room for its params.
    if (depth > mLimits.maxDepth)
      DescFail(where, "objects nested deeper than " + std::to_string(mLimits.maxDepth) + " levels");
    if (++mObjects > mLimits.maxObjects)
      DescFail(where, "more than " + std::to_string(mLimits.maxObjects) + " objects");
    ObjectDescription object;
    object.where = where;
    bool named = false;
    std::string rectKey;  // a UI-only key met, for the check after the loop
    for (const auto& [key, member] : value.items()) {
      const std::string at = DescMemberPath(where, key);
      if (key == "name") {
        object.name = String(member, at);
        named = true;
      } else if (key == "active") {
        object.active = Bool(member, at);
      } else if (key == "persistent") {
        object.persistent = Bool(member, at);
      } else if (key == "position") {
        object.position = Vector(member, at);
      } else if (key == "scale") {
        object.scale = Vector(member, at);
      } else if (key == "rotation") {
        const auto q = Floats<4>(member, at);
        object.rotation = Quaternion{q[0], q[1], q[2], q[3]};
      } else if (key == "layer") {
        object.layer = Layer(member, at);
      } else if (key == "ui") {
        object.ui = Bool(member, at);
      } else if (key == "anchorMin" || key == "anchorMax" || key == "pivot" || key == "sizeDelta" ||
                 key == "anchoredPosition") {
        const auto v = Floats<2>(member, at);
        const Vector2 value{v[0], v[1]};
        if (key == "anchorMin") object.anchorMin = value;
        else if (key == "anchorMax") object.anchorMax = value;
        else if (key == "pivot") object.pivot = value;
        else if (key == "sizeDelta") object.sizeDelta = value;
        else object.anchoredPosition = value;
        rectKey = key;
      } else if (key == "components") {
        const json& components = Array(member, at);
        if (components.size() > static_cast<size_t>(mLimits.maxComponents))
          DescFail(at, "more than " + std::to_string(mLimits.maxComponents) + " components");
        for (size_t i = 0; i < components.size(); ++i)
          object.components.push_back(Component(components[i], DescIndexPath(at, i)));
      } else if (key == "children") {
        const json& children = Array(member, at);
        for (size_t i = 0; i < children.size(); ++i)
          object.children.push_back(Object(children[i], DescIndexPath(at, i), depth + 1));
      } else {
        DescFail(where, "unknown key '" + key + "'");
      }
    }
    if (!named) DescFail(where, "missing 'name'");
    // This has to wait for the end of the loop: "ui" sorts after "anchorMin", "pivot" and the
    // others, so object.ui is not yet read when they are met.
    if (!rectKey.empty() && !object.ui)
      DescFail(DescMemberPath(where, rectKey), "only a UI object (\"ui\": true) has it");
    return object;
  }

 private:
  // Only the shape is checked here. Whether the type exists is left to DescCheckTypes, since
  // parsing has no registry at hand.
  ComponentDescription Component(const json& value, const std::string& where) {
    if (!value.is_object()) DescFail(where, "expected an object");
    ComponentDescription component;
    component.where = where;
    for (const auto& [key, member] : value.items()) {
      const std::string at = DescMemberPath(where, key);
      if (key == "type") {
        component.type = String(member, at);
        // Refusing an empty name here lets the check after the loop take an empty type to mean
        // that the key was absent.
        if (component.type.empty()) DescFail(at, "expected a component type name");
      } else if (key == "enabled") {
        component.enabled = Bool(member, at);
      } else if (key == "params") {
        if (!member.is_object()) DescFail(at, "expected an object");
        // A deep copy, because the parsed document is a local of the parse function and is gone
        // when the description is used.
        component.params = member;
      } else {
        DescFail(where, "unknown key '" + key + "'");
      }
    }
    if (component.type.empty()) DescFail(where, "missing 'type'");
    return component;
  }

  static std::string String(const json& value, const std::string& where) {
    if (!value.is_string()) DescFail(where, "expected a string");
    return value.get<std::string>();
  }

  static bool Bool(const json& value, const std::string& where) {
    if (!value.is_boolean()) DescFail(where, "expected true or false");
    return value.get<bool>();
  }

  // A value written as 3.0 is refused, being a floating-point number to the parser. An unsigned
  // value too large for int64_t turns negative in the conversion (18446744073709551615 becomes -1)
  // and so fails the range test as well.
  static int32_t Layer(const json& value, const std::string& where) {
    if (!value.is_number_integer()) DescFail(where, "expected an integer");
    const auto layer = value.get<int64_t>();
    if (layer < 0 || layer > 31) DescFail(where, "a layer is 0 to 31");
    return static_cast<int32_t>(layer);
  }

  static const json& Array(const json& value, const std::string& where) {
    if (!value.is_array()) DescFail(where, "expected an array");
    return value;
  }

  // Takes exactly N numbers, whole or fractional. An item such as 3.5e38 is a fine double but lies
  // above the largest float, about 3.4e38, and is refused with its own index, as in "scale[1]".
  template <size_t N>
  static std::array<float, N> Floats(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != N)
      DescFail(where, "expected an array of " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
      const json& item = value[i];
      if (!item.is_number()) DescFail(DescIndexPath(where, i), "expected a number");
      const double number = item.get<double>();
      // Converting a double outside float's range is undefined.
      if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        DescFail(DescIndexPath(where, i), "number out of float range");
      out[i] = static_cast<float>(number);
    }
    return out;
  }

  static Vector3 Vector(const json& value, const std::string& where) {
    const auto v = Floats<3>(value, where);
    return Vector3{v[0], v[1], v[2]};
  }

  // Held by reference, so the limits must outlive the parser.
  const DescriptionLimits& mLimits;
  // Counts objects at every depth of the document together, not per parent.
  int32_t mObjects = 0;
};

// Every component type known and addable, "enabled" only on behaviours.
void DescCheckTypes(const ComponentRegistry& registry, const ObjectDescription& object) {
  // Null when Behaviour is not registered; then no type can count as a behaviour and "enabled" is
  // refused everywhere.
  const ComponentType* behaviour = registry.Of<Behaviour>();
  for (const ComponentDescription& component : object.components) {
    const ComponentType* type = registry.Find(component.type);
    if (type == nullptr) DescFail(component.where, "unknown component type '" + component.type + "'");
    if (!type->CanCreate())
      DescFail(component.where, "component type '" + type->FullName() + "' cannot be added");
    // Tests whether the switch was written, not its value: "enabled": false on something that is
    // no behaviour is an error too.
    if (component.enabled && (behaviour == nullptr || !type->IsA(*behaviour)))
      DescFail(DescMemberPath(component.where, "enabled"), "'" + type->FullName() + "' is no behaviour");
  }
  for (const ObjectDescription& child : object.children) DescCheckTypes(registry, child);
}

// Call only from inside a catch block: it rethrows the exception being handled to find its type,
// and with none in flight `throw;` ends the process.
std::string DescExceptionText() {
  try {
    throw;
  } catch (const CommonLang::Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

void DescApplyComponent(Component& made, const ComponentDescription& component) {
  const std::string& typeName = made.GetComponentType().FullName();
  // A described component gets ApplyParams even when the document gives no params; it then
  // receives an empty object. Whatever it throws is turned into a SceneDescriptionException placed
  // at "params".
  if (auto* described = dynamic_cast<IDescribedComponent*>(&made)) {
    try {
      described->ApplyParams(component.params);
    } catch (...) {
      DescFail(DescMemberPath(component.where, "params"), DescExceptionText());
    }
  } else if (!component.params.empty()) {
    DescFail(DescMemberPath(component.where, "params"), "'" + typeName + "' takes no params");
  }
  // Set after the params, and left alone when the document does not mention it.
  if (component.enabled) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(&made)) behaviour->SetEnabled(*component.enabled);
  }
}

Handle<SceneObject> DescCreate(Runtime& runtime, const ObjectDescription& description,
                               Transform* parent) {
  return description.ui ? runtime.CreateUIObject(description.name, parent)
                        : runtime.CreateObject(description.name, parent);
}

// Places `object`, adds its components and builds its children under it.
void DescFill(Runtime& runtime, SceneObject& object, const ObjectDescription& description) {
  Transform& transform = object.GetTransform();
  auto* rect = dynamic_cast<RectTransform*>(&transform);
  if (rect != nullptr) {
    rect->SetAnchorMin(description.anchorMin);
    rect->SetAnchorMax(description.anchorMax);
    rect->SetPivot(description.pivot);
    rect->SetSizeDelta(description.sizeDelta);
  }
  // For a UI object the anchored position must be set after this: it replaces the x and y written
  // here. Position [5, 6, 7] without "anchoredPosition" ends up anchored at (0, 0) with z 7.
  transform.SetLocalPosition(description.position);
  if (rect != nullptr) rect->SetAnchoredPosition(description.anchoredPosition.value_or(Vector2{}));
  transform.SetLocalRotation(description.rotation);
  transform.SetLocalScale(description.scale);
  object.SetLayer(description.layer);
  object.SetPersistent(description.persistent);
  // All components are added and given their params before any described child exists. Each pass
  // tests the object again because the hooks of an earlier component may have destroyed it.
  for (const ComponentDescription& component : description.components) {
    if (object.IsDestroyed()) DescFail(description.where, "destroyed while it was built");
    const ComponentType& type = *runtime.Registry().Find(component.type);  // checked before
    const Handle<Component> made = object.AddComponent(type);
    if (!made) DescFail(component.where, "component '" + type.FullName() + "' was gone once added");
    DescApplyComponent(*made, component);
  }
  for (const ObjectDescription& child : description.children) {
    if (object.IsDestroyed()) DescFail(description.where, "destroyed while it was built");
    const Handle<SceneObject> made = DescCreate(runtime, child, &transform);
    made->SetActive(child.active);  // under an inactive root: no callbacks yet
    DescFill(runtime, *made, child);
  }
}

// The description must have passed DescCheckTypes, since DescFill uses the registry's answer
// without testing it for null. The parent must be live.
Handle<SceneObject> DescBuildChecked(Runtime& runtime, const ObjectDescription& description, Transform* parent) {
  const Handle<SceneObject> root = DescCreate(runtime, description, parent);
  root->SetActive(false);  // held off until built, so OnEnable sees the params
  try {
    DescFill(runtime, *root, description);
    // Covers what the tests inside DescFill cannot: the last component or child destroying the
    // root after the final pass of the loop.
    if (root->IsDestroyed()) DescFail(description.where, "destroyed while it was built");
  } catch (...) {
    // Takes the half-built tree down with its root, then passes the original error on.
    runtime.DestroyImmediate(root.Get());
    throw;
  }
  root->SetActive(description.active);
  return root;
}

// A null parent passes, and means that the object becomes a root.
void DescRequireLive(const Transform* parent) {
  if (parent != nullptr && parent->IsDestroyed())
    throw CommonLang::ArgumentException("The parent is destroyed.", "parent");
}

}  // namespace

// The base class is initialised before the members, so DescMessage still reads the strings whole
// before they are moved from.
SceneDescriptionException::SceneDescriptionException(std::string where, std::string what, std::string file)
    : FormatException(DescMessage(where, what, file)),
      mWhere(std::move(where)),
      mWhat(std::move(what)),
      mFile(std::move(file)) {}

SceneDescription ParseSceneDescription(std::string_view text, const DescriptionLimits& limits) {
  const json document = DescParseJson(text, limits);
  return DescriptionParser(limits).Scene(document);
}

// The root's place is empty, so paths inside a template start at its members, as in
// "children[0].name".
ObjectDescription ParseObjectTemplate(std::string_view text, const DescriptionLimits& limits) {
  const json document = DescParseJson(text, limits);
  return DescriptionParser(limits).Object(document, {}, 1);
}

Handle<SceneObject> BuildObject(Runtime& runtime, const ObjectDescription& object, Transform* parent) {
  DescRequireLive(parent);
  DescCheckTypes(runtime.Registry(), object);
  return DescBuildChecked(runtime, object, parent);
}

std::vector<Handle<SceneObject>> BuildObjects(Runtime& runtime, const SceneDescription& scene,
                                              Transform* parent) {
  DescRequireLive(parent);
  // The whole scene is checked before the first object is created, so an unknown type in the last
  // object leaves the runtime untouched.
  for (const ObjectDescription& object : scene.objects) DescCheckTypes(runtime.Registry(), object);
  std::vector<Handle<SceneObject>> built;
  // With the room reserved, push_back cannot fail on memory after a root was built, which would
  // leave that root out of the list the catch block destroys.
  built.reserve(scene.objects.size());
  try {
    for (const ObjectDescription& object : scene.objects) {
      DescRequireLive(parent);  // a component's Awake may have destroyed it
      built.push_back(DescBuildChecked(runtime, object, parent));
    }
  } catch (...) {
    // The root that failed is not in the list; DescBuildChecked has already destroyed it.
    for (const Handle<SceneObject>& object : built) runtime.DestroyImmediate(object.Get());
    throw;
  }
  return built;
}

// Each factory holds its own share of the description, which therefore lives as long as the Scene
// or any copy of it. `scene` must not be null. Component types are checked when a factory runs,
// not here.
Scene MakeScene(std::shared_ptr<const SceneDescription> scene) {
  Scene out;
  out.name = scene->name;
  for (size_t i = 0; i < scene->objects.size(); ++i)
    out.objects.emplace_back([scene, i](Runtime& runtime) { BuildObject(runtime, scene->objects[i]); });
  return out;
}

// The root is kept by reference and must outlive this object; the limits are copied.
ObjectTemplates::ObjectTemplates(const ResourceRoot& root, DescriptionLimits limits)
    : mRoot(root), mLimits(limits) {}

// The cache is searched first, by path without ".json". Only paths that passed CheckPath and
// parsed well are stored, so a hit needs neither check nor read, and a malformed template is read
// afresh on the next call.
std::shared_ptr<const ObjectDescription> ObjectTemplates::Find(std::string_view path) {
  if (const auto it = mTemplates.find(path); it != mTemplates.end()) return it->second;
  ResourceRoot::CheckPath(path);
  const std::string file = std::string(path) + ".json";
  const std::optional<std::string> text = mRoot.ReadText(file);
  if (!text) return nullptr;  // not kept: it may appear later
  std::shared_ptr<const ObjectDescription> parsed;
  try {
    parsed = std::make_shared<const ObjectDescription>(ParseObjectTemplate(*text, mLimits));
  } catch (const SceneDescriptionException& e) {
    // Built from the place and the bare reason, not the finished message, which would repeat the
    // place after the file name.
    throw SceneDescriptionException(e.Where(), e.What(), file);
  }
  mTemplates.emplace(std::string(path), parsed);
  return parsed;
}

Handle<SceneObject> ObjectTemplates::Instantiate(Runtime& runtime, std::string_view path, Transform* parent) {
  const std::shared_ptr<const ObjectDescription> found = Find(path);
  if (found == nullptr) return {};
  try {
    return BuildObject(runtime, *found, parent);
  } catch (const SceneDescriptionException& e) {
    // Errors from building gain the file name here, as Find does for parse errors; other
    // exceptions, such as that for a destroyed parent, pass unchanged.
    throw SceneDescriptionException(e.Where(), e.What(), std::string(path) + ".json");
  }
}

}  // namespace Platform::Engine
