#pragma once

// Scene descriptions: scenes and object templates written as JSON, parsed
// into plain values and built into a Runtime.
//
// A scene document:
//   { "name": "Lobby",                       (optional)
//     "objects": [ <object>, ... ] }         (optional; the roots, in order)
// An object template document is one <object>:
//   { "name": "Panel",                       (required, a string)
//     "active": true, "persistent": false,   (optional; these defaults)
//     "position": [x, y, z], "rotation": [x, y, z, w], "scale": [x, y, z],
//     "layer": 0,                            (optional; 0 to 31)
//     "ui": false,                           (optional; true: a UI object,
//                                             with a RectTransform)
//     "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//     "sizeDelta": [w, h], "anchoredPosition": [x, y],
//                                            (UI objects only; the
//                                             RectTransform's defaults)
//     "components": [ { "type": "Game.Ui.Panel",  (full or short name)
//                       "enabled": true,          (behaviours only)
//                       "params": { ... } }, ... ],
//     "children": [ <object>, ... ] }
// Every key outside these is an error, so a misspelt key is never dropped
// unseen. Numbers must fit a float. A UI object is laid out from its
// anchors, pivot and size; its x and y are its anchored position
// ("anchoredPosition", (0, 0) when absent) and only the z of "position"
// counts.
//
// Errors: a malformed document throws SceneDescriptionException naming the
// place in the document, "objects[2].components[0]: unknown component type
// 'Foo'", or "document: ..." for the document as a whole; for a template
// read from resources the file comes first, "Templates/Demo.json:
// children[0]: missing 'name'". Inputs are bounded by DescriptionLimits;
// no input crashes or exhausts the process.
//
// Building checks every component type first, so a document with an
// unknown type builds nothing. Each object's tree is built while its root
// is held inactive: every component gets Awake inside AddComponent, then
// its params (IDescribedComponent) and its enabled switch; once the whole
// tree is built the root takes its own active flag, and the behaviours
// that are live then get OnEnable, with their params already applied. An
// error while building (a hook refusing its params) destroys what was
// built (the failing root first, then those before it) and throws.
//
// Threading: parsing anywhere; building and ObjectTemplates on the main
// thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/engine/described_component.h"
#include "platform/engine/placement.h"
#include "platform/engine/resource_root.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {

// A document that cannot be parsed or built.
class SceneDescriptionException : public CommonLang::FormatException {
 public:
  // `where` is the place in the document, empty for the whole document;
  // `file` names the resource it came from, when it did.
  SceneDescriptionException(std::string where, std::string what, std::string file = {});
  const std::string& Where() const noexcept { return mWhere; }
  const std::string& What() const noexcept { return mWhat; }
  const std::string& File() const noexcept { return mFile; }
  const char* KindName() const noexcept override { return "SceneDescriptionException"; }

 private:
  std::string mWhere;
  std::string mWhat;
  std::string mFile;
};

struct DescriptionLimits {
  size_t maxBytes = ResourceRoot::kDefaultMaxBytes;  // of the document text
  int32_t maxNesting = 100;                          // JSON arrays and objects, params included
  int32_t maxDepth = 32;                             // objects; a root is at depth 1
  int32_t maxObjects = 4096;                         // in one document
  int32_t maxComponents = 32;                        // on one object
};

struct ComponentDescription {
  std::string type;              // as written: a full or short name
  std::optional<bool> enabled;   // none: as the type makes it
  nlohmann::json params = nlohmann::json::object();
  std::string where;             // its place in the document
};

struct ObjectDescription {
  std::string name;
  bool active = true;
  bool persistent = false;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
  int32_t layer = 0;
  bool ui = false;  // made with a RectTransform, laid out by the values below
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  std::optional<Vector2> anchoredPosition;  // none: (0, 0)
  std::vector<ComponentDescription> components;
  std::vector<ObjectDescription> children;
  std::string where;  // its place in the document, empty for a template's root
};

struct SceneDescription {
  std::string name;
  std::vector<ObjectDescription> objects;
};

// Parse a scene document / an object template document. Throw
// SceneDescriptionException.
SceneDescription ParseSceneDescription(std::string_view text, const DescriptionLimits& limits = {});
ObjectDescription ParseObjectTemplate(std::string_view text, const DescriptionLimits& limits = {});

// Builds the object as a root, or as the last child of `parent`, and
// returns it. Throws SceneDescriptionException (nothing is left built), and
// CommonLang::ArgumentException for a destroyed parent.
Handle<SceneObject> BuildObject(Runtime& runtime, const ObjectDescription& object,
                                Transform* parent = nullptr);
// Builds every object of the scene, in order, and returns them; all or
// none (an error destroys the ones built before it).
std::vector<Handle<SceneObject>> BuildObjects(Runtime& runtime, const SceneDescription& scene,
                                              Transform* parent = nullptr);
// Returns a scene for Runtime::LoadScene: one factory per root object, so a
// root that fails is logged and the others still load.
Scene MakeScene(std::shared_ptr<const SceneDescription> scene);

// Object templates read from a resource root: "Templates/Demo" is the file
// "Templates/Demo.json". A template is parsed once and kept.
class ObjectTemplates {
 public:
  explicit ObjectTemplates(const ResourceRoot& root, DescriptionLimits limits = {});

  // Returns the template at `path`; null when there is no such file.
  // Throws CommonLang::PathRefusedException for a path the root refuses,
  // SceneDescriptionException naming the file for a malformed template,
  // CommonLang::IOException for a file that cannot be read.
  std::shared_ptr<const ObjectDescription> Find(std::string_view path);
  // Builds the template at `path` under `parent` (a root for null); empty
  // when there is no such file. Throws as Find and BuildObject do.
  Handle<SceneObject> Instantiate(Runtime& runtime, std::string_view path, Transform* parent = nullptr);

 private:
  const ResourceRoot& mRoot;
  DescriptionLimits mLimits;
  std::map<std::string, std::shared_ptr<const ObjectDescription>, std::less<>> mTemplates;
};

}  // namespace Platform::Engine
