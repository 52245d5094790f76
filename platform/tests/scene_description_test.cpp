// Scene and template descriptions: what a good document builds, the exact
// error of each malformed one, the order of the life cycle around params,
// all-or-nothing builds, templates read from resources.

#include "platform/engine/scene_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/resource_root.h"
#include "platform/engine/runtime.h"
#include "tolvane_paths.h"

namespace Platform::Engine {
namespace {

using SceneTraceLines = std::vector<std::string>;

// Notes its life cycle and its params as "<object>.<what>".
class SceneProbe : public Behaviour, public IDescribedComponent {
 public:
  // Shared by the probes of a test and pointing at the fixture's list. While it is null, nothing
  // is noted.
  inline static SceneTraceLines* sTrace = nullptr;
  std::string mLabel;

  // Params without a label are fine and leave the label as it was. A label that is not a string
  // throws before the note is written, so a refused call leaves no line in the trace; the rollback
  // test depends on that.
  void ApplyParams(const nlohmann::json& params) override {
    if (params.contains("label")) {
      // The build catches this and puts the place in the document in front of the message, as the
      // expected errors below show.
      if (!params["label"].is_string()) throw CommonLang::ArgumentException("label must be a string");
      mLabel = params["label"].get<std::string>();
    }
    Note("ApplyParams(" + mLabel + ")");
  }

 protected:
  void Awake() override { Note("Awake"); }
  // The label is part of the note to prove the order: it can appear here just because ApplyParams
  // ran earlier.
  void OnEnable() override { Note("OnEnable(" + mLabel + ")"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Lines from several objects end up in one list, so the object's name in front tells them apart.
  void Note(const std::string& what) {
    if (sTrace != nullptr) sTrace->push_back(GetName() + "." + what);
  }
};

// A plain component that takes no params.
class SceneMarker : public Component {};

class SceneDescriptionTest : public ::testing::Test {
 protected:
  // A power of two, so the frame time is exact in a float.
  static constexpr float kFrame = 1.0f / 32;

  // Both types are registered under a short and a full name, and documents may use either. Errors
  // quote the full name, for instance 'Tests.Scene.Marker'.
  SceneDescriptionTest() {
    SceneProbe::sTrace = &mTrace;
    mRuntime.Registry().Register<SceneProbe, Behaviour>("SceneProbe", "Tests.Scene.Probe");
    mRuntime.Registry().Register<SceneMarker, Component>("SceneMarker", "Tests.Scene.Marker");
  }
  // Runs before the members are destroyed, so probes that go down with the runtime find a null
  // pointer and note nothing.
  ~SceneDescriptionTest() override { SceneProbe::sTrace = nullptr; }

  // Parsing finishes before the runtime is touched, so a document with a wrong shape cannot leave
  // half a tree. Errors that need the registry or the components come from BuildObjects.
  std::vector<Handle<SceneObject>> Build(std::string_view text, const DescriptionLimits& limits = {}) {
    return BuildObjects(mRuntime, ParseSceneDescription(text, limits));
  }
  // The error text of parsing and building `text`; "" when it builds.
  std::string ErrorOf(std::string_view text, const DescriptionLimits& limits = {}) {
    // Other kinds of exception are not caught and fail the test. When the build succeeds, its
    // objects stay in the runtime.
    try {
      (void)Build(text, limits);
    } catch (const SceneDescriptionException& e) {
      return e.what();
    }
    return "";
  }
  // Hands over the lines so far and leaves the list empty, so a check sees just what happened
  // since the last call.
  SceneTraceLines Take() { return std::exchange(mTrace, {}); }

  // Prints numbers briefly for the expected trees. std::to_string gives six decimals: 40.5 becomes
  // "40.500000" and is cut to "40.5", while 20 becomes "20." and then loses its point as well.
  static std::string Floats(std::initializer_list<float> values) {
    std::string text = "(";
    for (const float v : values) {
      if (text.size() > 1) text += ",";
      std::string number = std::to_string(v);
      // The search always finds something, because the decimal point itself is not a zero.
      number.erase(number.find_last_not_of('0') + 1);
      if (number.back() == '.') number.pop_back();
      text += number;
    }
    return text + ")";
  }
  // One line per object, indented by depth: name, flags, placement where
  // not the default, components with their state.
  static void Dump(const SceneObject& object, int depth, std::vector<std::string>& out) {
    const Transform& t = object.GetTransform();
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += object.GetName();
    if (!object.ActiveSelf()) line += " inactive";
    if (object.IsPersistent()) line += " persistent";
    // Placement is printed just where it differs from the default, so a plain object is its name
    // alone, and a value that was set by accident shows up as an extra word.
    if (t.GetLocalPosition() != Vector3{})
      line += " pos" + Floats({t.GetLocalPosition().x, t.GetLocalPosition().y, t.GetLocalPosition().z});
    if (t.GetLocalRotation() != Quaternion{})
      line += " rot" + Floats({t.GetLocalRotation().x, t.GetLocalRotation().y, t.GetLocalRotation().z,
                               t.GetLocalRotation().w});
    if (t.GetLocalScale() != Vector3{1, 1, 1})
      line += " scale" + Floats({t.GetLocalScale().x, t.GetLocalScale().y, t.GetLocalScale().z});
    // Starts at 1: the components listed in a document follow the one in slot 0, which is not
    // printed.
    for (int32_t i = 1; i < object.ComponentCount(); ++i) {
      const Handle<Component> c = object.GetComponentAt(i);
      line += " [" + c->GetComponentType().ShortName();
      // Label and enabled state are known for probes; a marker prints its type name alone.
      if (const auto* probe = dynamic_cast<const SceneProbe*>(c.Get())) {
        if (!probe->mLabel.empty()) line += " " + probe->mLabel;
        if (!probe->IsEnabled()) line += " off";
      }
      line += "]";
    }
    out.push_back(line);
    // The parent's line is already in the list, so the output is depth first with children in
    // order and two spaces per level.
    for (int32_t i = 0; i < t.ChildCount(); ++i) Dump(t.GetChild(i)->GetSceneObject(), depth + 1, out);
  }
  std::vector<std::string> DumpRoots() const {
    std::vector<std::string> out;
    for (const Handle<SceneObject>& root : mRuntime.RootObjects()) Dump(*root, 0, out);
    return out;
  }

  // Declared before the runtime, so it is destroyed after it.
  SceneTraceLines mTrace;
  Runtime mRuntime;
};

// Builds good documents and compares the whole runtime with the expected lines, in the order of
// the document.
TEST_F(SceneDescriptionTest, GoodDocumentsBuildTheirTrees) {
  struct Case {
    const char* text;
    std::vector<std::string> tree;
  };
  // Names need not be unique, as the two roots called "A" show, and numbers may use an exponent:
  // the scale 2e1 is printed as 20. A component may appear twice on one object.
  const Case cases[] = {
      {R"({})", {}},
      {R"({"name": "Empty", "objects": []})", {}},
      {R"({"objects": [{"name": "A"}, {"name": "B", "active": false}, {"name": "A"}]})",
       {"A", "B inactive", "A"}},
      {R"({"objects": [{"name": "Placed", "position": [1, -2.5, 3], "rotation": [0, 0.5, 0, 0.75],
                         "scale": [2, 2, 2e1], "persistent": true}]})",
       {"Placed persistent pos(1,-2.5,3) rot(0,0.5,0,0.75) scale(2,2,20)"}},
      {R"({"objects": [{"name": "Root", "children": [
            {"name": "C1", "children": [{"name": "C11"}, {"name": "C12", "active": false}]},
            {"name": "C2", "persistent": true}]}]})",
       {"Root", "  C1", "    C11", "    C12 inactive", "  C2 persistent"}},
      // Full and short names; params and the enabled switch; no params is {}.
      {R"({"objects": [{"name": "Ui", "components": [
            {"type": "Tests.Scene.Probe", "params": {"label": "full"}},
            {"type": "SceneMarker"},
            {"type": "SceneProbe", "enabled": false, "params": {"label": "short"}},
            {"type": "SceneProbe"},
            {"type": "SceneMarker", "params": {}}]}]})",
       {"Ui [SceneProbe full] [SceneMarker] [SceneProbe short off] [SceneProbe] [SceneMarker]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Handle<SceneObject>> built = Build(c.text);
    EXPECT_EQ(DumpRoots(), c.tree);
    // BuildObjects returns the roots, not their descendants: the tree under "Root" has five
    // objects but gives one handle.
    EXPECT_EQ(built.size(), mRuntime.RootObjects().size());
    // The next case compares the full list of roots, so this one's roots have to go first.
    for (const Handle<SceneObject>& root : mRuntime.RootObjects()) mRuntime.DestroyImmediate(root.Get());
  }
}

// An error names its place as a path of keys and zero-based indices, and "document" stands for the
// whole text. After each case the runtime must be empty, including those that fail while objects
// are being built.
TEST_F(SceneDescriptionTest, MalformedDocumentsNameTheirPlaceAndBuildNothing) {
  struct Case {
    // A std::string, since one case is put together at run time: 101 opening brackets and as many
    // closing ones, one more than the 100 levels allowed.
    std::string text;
    const char* error;
  };
  // Lines and columns count from 1 and point at the character that cannot be accepted: in "{} {}"
  // that is the second opening brace, column 4. Numbers have two limits. 1e400 does not fit a
  // double and is reported for the document, while 1e39 fits a double but not a float and is
  // reported at its own element. Repeated keys are refused inside params as well, and key names
  // are case-sensitive.
  const Case cases[] = {
      // The document as a whole.
      {"", "document: not valid JSON (line 1, column 1)"},
      {"{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "document: not valid JSON (line 3, column 18)"},
      {"{\"name\": \"\xff\"}", "document: not valid JSON (line 1, column 11)"},
      {"{} {}", "document: not valid JSON (line 1, column 4)"},
      {std::string(101, '[') + std::string(101, ']'), "document: nested deeper than 100 levels"},
      {R"({"objects": [{"name": "A", "scale": [1, -1e400, 1]}]})",
       "document: holds a number beyond the range of a double"},
      {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "params": {"a": 1, "a": 2}}]}]})",
       "document: key 'a' appears twice in one object"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B"}], "name": "C"}]})",
       "document: key 'name' appears twice in one object"},
      {"[]", "document: expected an object"},
      {R"({"objects": [], "objcts": []})", "document: unknown key 'objcts'"},
      {R"({"name": 7})", "name: expected a string"},
      // Objects.
      {R"({"objects": 3})", "objects: expected an array"},
      {R"({"objects": [{"name": "A"}, 3]})", "objects[1]: expected an object"},
      {R"({"objects": [{}]})", "objects[0]: missing 'name'"},
      {R"({"objects": [{"name": null}]})", "objects[0].name: expected a string"},
      {R"({"objects": [{"name": "A", "Name": "B"}]})", "objects[0]: unknown key 'Name'"},
      {R"({"objects": [{"name": "A", "active": "yes"}]})", "objects[0].active: expected true or false"},
      {R"({"objects": [{"name": "A", "persistent": 1}]})", "objects[0].persistent: expected true or false"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})",
       "objects[0].position: expected an array of 3 numbers"},
      {R"({"objects": [{"name": "A", "scale": {"x": 1}}]})", "objects[0].scale: expected an array of 3 numbers"},
      {R"({"objects": [{"name": "A", "position": [1, "2", 3]}]})", "objects[0].position[1]: expected a number"},
      {R"({"objects": [{"name": "A", "scale": [1, 1, 1e39]}]})", "objects[0].scale[2]: number out of float range"},
      {R"({"objects": [{"name": "A", "rotation": [0, 0, 0]}]})",
       "objects[0].rotation: expected an array of 4 numbers"},
      {R"({"objects": [{"name": "A", "children": {}}]})", "objects[0].children: expected an array"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C", "children": [{}]}]}]})",
       "objects[0].children[1].children[0]: missing 'name'"},
      // Components.
      {R"({"objects": [{"name": "A", "components": {}}]})", "objects[0].components: expected an array"},
      {R"({"objects": [{"name": "A", "components": ["SceneProbe"]}]})",
       "objects[0].components[0]: expected an object"},
      {R"({"objects": [{"name": "A", "components": [{}]}]})", "objects[0].components[0]: missing 'type'"},
      {R"({"objects": [{"name": "A", "components": [{"type": ""}]}]})",
       "objects[0].components[0].type: expected a component type name"},
      {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "param": {}}]}]})",
       "objects[0].components[0]: unknown key 'param'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "params": []}]}]})",
       "objects[0].components[0].params: expected an object"},
      {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "enabled": 0}]}]})",
       "objects[0].components[0].enabled: expected true or false"},
      // Against the registry, before anything is built.
      {R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C", "components": [{"type": "Foo"}]}]})",
       "objects[2].components[0]: unknown component type 'Foo'"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
            {"type": "SceneProbe"}, {"type": "Tests.Scene.probe"}]}]}]})",
       "objects[0].children[0].components[1]: unknown component type 'Tests.Scene.probe'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
       "objects[0].components[0]: component type 'Engine.Transform' cannot be added"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Behaviour"}]}]})",
       "objects[0].components[0]: component type 'Engine.Behaviour' cannot be added"},
      {R"({"objects": [{"name": "A", "components": [{"type": "SceneMarker", "enabled": true}]}]})",
       "objects[0].components[0].enabled: 'Tests.Scene.Marker' is no behaviour"},
      // While building: the params.
      {R"({"objects": [{"name": "A", "components": [{"type": "SceneMarker", "params": {"x": 1}}]}]})",
       "objects[0].components[0].params: 'Tests.Scene.Marker' takes no params"},
      {R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C", "components": [
            {"type": "SceneProbe", "params": {"label": 5}}]}]}]})",
       "objects[1].children[0].components[0].params: label must be a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorOf(c.text), c.error);
    // For the last case this proves a rollback: "A", "B" and "C" have to exist before C's probe
    // can refuse its label.
    EXPECT_TRUE(mRuntime.RootObjects().empty());
  }
}

// A document with "ui" gives an object a RectTransform, whose rectangle is worked out from the
// parent's rectangle, the anchors, the pivot and the size delta.
TEST_F(SceneDescriptionTest, UiObjectsAreLaidOutFromTheirAnchorsAndTakeLayers) {
  const std::vector<Handle<SceneObject>> built = Build(R"({"objects": [
    {"name": "Canvas", "ui": true, "sizeDelta": [800, 600], "layer": 5, "position": [0, 0, 7],
     "children": [{"name": "Bar", "ui": true, "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                   "sizeDelta": [-20, 50], "anchoredPosition": [0, -10]},
                  {"name": "Badge", "ui": true}]},
    {"name": "World", "layer": 31}]})");
  ASSERT_EQ(built.size(), 2u);
  // The cast to a reference throws if the transform is of another type, so the test fails here
  // instead of reading a wrong object. The pointer form used for "World" further down gives null
  // instead.
  const auto& canvas = dynamic_cast<const RectTransform&>(built[0]->GetTransform());
  // With no parent rectangle the size is the size delta, 800 by 600. The default pivot is the
  // middle, so the rectangle starts at (-400, -300).
  EXPECT_EQ(canvas.GetRect(), (Rect{-400, -300, 800, 600}));
  EXPECT_EQ(canvas.GetAnchoredPosition3D(), (Vector3{0, 0, 7}));
  EXPECT_EQ(built[0]->GetLayer(), 5);
  const auto& bar = dynamic_cast<const RectTransform&>(*canvas.GetChild(0));
  // The anchors span the canvas from left to right at its top edge, so the anchored size is 800 by
  // 0. Adding the size delta (-20, 50) gives 780 by 50. The pivot (0.5, 1) puts the origin at the
  // middle of the top side, hence -390 and -50.
  EXPECT_EQ(bar.GetRect(), (Rect{-390, -50, 780, 50}));
  EXPECT_EQ(bar.GetAnchoredPosition(), (Vector2{0, -10}));
  // The canvas's top edge is at 300 from its centre, and the anchored position moves the bar down
  // by 10, which gives 290.
  EXPECT_EQ(bar.GetLocalPosition(), (Vector3{0, 290, 0}));
  // Layers are not inherited: the canvas is on layer 5, but a child that names none is on 0.
  EXPECT_EQ(bar.GetSceneObject().GetLayer(), 0);
  const auto& badge = dynamic_cast<const RectTransform&>(*canvas.GetChild(1));
  EXPECT_EQ(badge.GetRect(), (Rect{-50, -50, 100, 100}));  // the defaults
  EXPECT_EQ(badge.GetAnchoredPosition(), (Vector2{0, 0}));
  EXPECT_EQ(dynamic_cast<const RectTransform*>(&built[1]->GetTransform()), nullptr);
  // 31 is the highest layer accepted, and 32 is refused below.
  EXPECT_EQ(built[1]->GetLayer(), 31);

  // Keys for UI placement are errors on a plain object, so they cannot be ignored silently. A
  // layer of 2.5 is refused and not rounded.
  const std::pair<const char*, const char*> errors[] = {
      {R"({"objects": [{"name": "A", "pivot": [0, 0]}]})", "objects[0].pivot: only a UI object (\"ui\": true) has it"},
      {R"({"objects": [{"name": "A", "ui": true, "sizeDelta": [1]}]})",
       "objects[0].sizeDelta: expected an array of 2 numbers"},
      {R"({"objects": [{"name": "A", "ui": 1}]})", "objects[0].ui: expected true or false"},
      {R"({"objects": [{"name": "A", "layer": 32}]})", "objects[0].layer: a layer is 0 to 31"},
      {R"({"objects": [{"name": "A", "layer": 2.5}]})", "objects[0].layer: expected an integer"},
  };
  for (const auto& [text, error] : errors) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrorOf(text), error);
  }
}

// Each of the five limits is exceeded by one document while the other four hold, so the error
// shows which limit was met.
TEST_F(SceneDescriptionTest, LimitsBoundDepthCountsAndSize) {
  DescriptionLimits limits;
  limits.maxDepth = 2;
  limits.maxObjects = 4;
  limits.maxComponents = 2;
  limits.maxNesting = 12;
  limits.maxBytes = 200;
  struct Case {
    std::string text;
    const char* error;
  };
  // With the limits above, C is on the third level where two are allowed. The object limit counts
  // children too: A, B, C and D make four, so E is the fifth and is reported at objects[2]. The
  // nested params open 6 levels down to their own brace and 8 more for the arrays, 14 against 12.
  // The long name makes 212 bytes with its wrapping, against 200.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]}]}]})",
       "objects[0].children[0].children[0]: objects nested deeper than 2 levels"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C"}]}, {"name": "D"}, {"name": "E"}]})",
       "objects[2]: more than 4 objects"},
      {R"({"objects": [{"name": "A", "components": [{"type": "SceneMarker"}, {"type": "SceneMarker"},
            {"type": "SceneMarker"}]}]})",
       "objects[0].components: more than 2 components"},
      {R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "params": {"a": [[[[[[[[1]]]]]]]]}}]}]})",
       "document: nested deeper than 12 levels"},
      {R"({"name": ")" + std::string(200, 'x') + R"("})",
       "document: larger than the 200 bytes a description may hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorOf(c.text, limits), c.error);
  }
  // Brackets inside strings are no nesting.
  EXPECT_EQ(ErrorOf(R"({"objects": [{"name": "[[[[[[[[[[[[[[\"{{{{{{{{{{{{{"}]})", limits), "");
  // At the limits themselves it builds.
  EXPECT_EQ(ErrorOf(R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C"}]}, {"name": "D"}]})",
                    limits),
            "");
}

// The tree is set up in two passes. The first goes through it in document order and runs Awake and
// ApplyParams on each component; the second runs OnEnable where the object is active and the
// component enabled. A component's OnEnable can therefore count on its params and on the whole
// tree below the root.
TEST_F(SceneDescriptionTest, ParamsComeAfterAwakeAndBeforeOnEnable) {
  Build(R"({"objects": [{"name": "Root", "components": [{"type": "SceneProbe", "params": {"label": "r"}}],
            "children": [
              {"name": "On", "components": [{"type": "SceneProbe", "params": {"label": "on"}}]},
              {"name": "Off", "components": [{"type": "SceneProbe", "enabled": false}]},
              {"name": "Hidden", "active": false, "components": [{"type": "SceneProbe"}]}]}]})");
  // "Off" and "Hidden" still get Awake and ApplyParams, the latter with empty params as their
  // entries name none. They do not get OnEnable, and so no Start in the step below.
  EXPECT_EQ(Take(), (SceneTraceLines{"Root.Awake", "Root.ApplyParams(r)", "On.Awake", "On.ApplyParams(on)",
                                     "Off.Awake", "Off.ApplyParams()", "Hidden.Awake", "Hidden.ApplyParams()",
                                     "Root.OnEnable(r)", "On.OnEnable(on)"}));
  // Start waits for the first step and does not run during the build.
  mRuntime.Step(kFrame);
  EXPECT_EQ(Take(), (SceneTraceLines{"Root.Start", "On.Start"}));
}

TEST_F(SceneDescriptionTest, BuildsUnderAParentAsItsLastChild) {
  const Handle<SceneObject> holder = mRuntime.CreateObject("Holder");
  // An existing child makes the position visible: the built objects must come after it and keep
  // their own order.
  mRuntime.CreateObject("First", &holder->GetTransform());
  holder->SetActive(false);
  // The parsed description is not used up by a build: the same one is passed again further down.
  const SceneDescription scene = ParseSceneDescription(
      R"({"objects": [{"name": "P", "components": [{"type": "SceneProbe"}]}, {"name": "Q"}]})");
  const auto built = BuildObjects(mRuntime, scene, &holder->GetTransform());
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0]->GetTransform().GetParent()->GetSceneObject().GetName(), "Holder");
  EXPECT_EQ(DumpRoots(), (std::vector<std::string>{"Holder inactive", "  First", "  P [SceneProbe]", "  Q"}));
  EXPECT_EQ(Take(), (SceneTraceLines{"P.Awake", "P.ApplyParams()"}));  // not live under an inactive holder
  // Activating the holder runs the delayed OnEnable. Awake and ApplyParams already ran during the
  // build and do not run again.
  holder->SetActive(true);
  EXPECT_EQ(Take(), (SceneTraceLines{"P.OnEnable()"}));

  mRuntime.DestroyImmediate(holder.Get());
  // Throws away the lines from destroying the holder, so the last check of this test sees just the
  // two refused builds.
  Take();
  const Handle<SceneObject> gone = mRuntime.CreateObject("Gone");
  Transform& goneTransform = gone->GetTransform();
  mRuntime.DestroyImmediate(gone.Get());
  // Both entry points refuse a destroyed parent with an argument error, not a description error,
  // as the document itself is fine. No root appears and no probe notes anything, so the refusal
  // comes before the first component wakes.
  EXPECT_THROW(BuildObjects(mRuntime, scene, &goneTransform), CommonLang::ArgumentException);
  EXPECT_THROW(BuildObject(mRuntime, scene.objects[0], &goneTransform), CommonLang::ArgumentException);
  EXPECT_TRUE(mRuntime.RootObjects().empty());
  EXPECT_TRUE(Take().empty());
}

// Roots are built one after another, so A is complete and enabled before B begins. B's second
// probe then refuses its label, and everything built so far is destroyed, the newest root first.
TEST_F(SceneDescriptionTest, AFailingObjectUndoesTheWholeBuild) {
  EXPECT_EQ(ErrorOf(R"({"objects": [
      {"name": "A", "components": [{"type": "SceneProbe"}]},
      {"name": "B", "components": [{"type": "SceneProbe"}, {"type": "SceneProbe", "params": {"label": []}}]}]})"),
            "objects[1].components[1].params: label must be a string");
  // The second "B.Awake" has no ApplyParams after it, since the refused call notes nothing. B's
  // probes were not enabled yet and get OnDestroy alone, while A was live and gets OnDisable
  // first.
  EXPECT_EQ(Take(), (SceneTraceLines{"A.Awake", "A.ApplyParams()", "A.OnEnable()", "B.Awake", "B.ApplyParams()",
                                     "B.Awake", "B.OnDestroy", "B.OnDestroy", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_TRUE(mRuntime.RootObjects().empty());
}

// Loading a scene is more lenient than BuildObjects: the root that fails is logged and left out,
// and the roots before and after it stay.
TEST_F(SceneDescriptionTest, LoadedSceneLogsAFailingRootAndKeepsTheOthers) {
  const Handle<SceneObject> kept = mRuntime.CreateObject("Kept");
  kept->SetPersistent(true);
  mRuntime.CreateObject("Dropped");
  auto scene = std::make_shared<const SceneDescription>(ParseSceneDescription(R"({"name": "Lobby", "objects": [
      {"name": "A", "persistent": true},
      {"name": "B", "components": [{"type": "SceneProbe", "params": {"label": false}}]},
      {"name": "C", "children": [{"name": "C1"}]}]})"));
  // Has to exist before the load, because the failure goes to the log and is not thrown to the
  // caller.
  LogCapture log;
  mRuntime.LoadScene(MakeScene(scene));
  EXPECT_EQ(mRuntime.SceneName(), "Lobby");
  // "Kept" survives the change of scene because it is persistent, and "Dropped" does not. B is
  // missing as a whole, not left behind without its component.
  EXPECT_EQ(DumpRoots(), (std::vector<std::string>{"Kept persistent", "A persistent", "C", "  C1"}));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Exception);
  // The same place and message as a direct build would give, with the exception's type name in
  // front.
  EXPECT_EQ(log.Entries()[0].text,
            "SceneDescriptionException: objects[1].components[0].params: label must be a string");
  EXPECT_EQ(log.Entries()[0].stackTrace, "scene \"Lobby\"");
  // The next scene drops what is not persistent.
  mRuntime.LoadScene(MakeScene(std::make_shared<const SceneDescription>()));
  // "A" stays because its own document marked it persistent, so the flag has the same effect as
  // SetPersistent on "Kept".
  EXPECT_EQ(DumpRoots(), (std::vector<std::string>{"Kept persistent", "A persistent"}));
}

// A template is one object in its own file, found by a path without extension. It is parsed once
// and can be instantiated repeatedly.
TEST_F(SceneDescriptionTest, TemplatesComeFromTheResourceFolderParsedOnce) {
  const FolderResourceRoot resources(std::filesystem::path(tolvane::paths::Testdata()) / "app" / "res");
  ObjectTemplates templates(resources);
  const auto demo = templates.Find("Templates/Demo");
  ASSERT_NE(demo, nullptr);
  // The same pointer comes back the second time, which shows that the parsed template is kept.
  EXPECT_EQ(templates.Find("Templates/Demo"), demo);
  EXPECT_EQ(demo->where, "");
  // Places are counted from the template's root. The second child of the second child is "Cancel",
  // as the tree below shows.
  EXPECT_EQ(demo->children[1].children[1].where, "children[1].children[1]");

  const Handle<SceneObject> holder = mRuntime.CreateObject("Holder");
  const Handle<SceneObject> first = templates.Instantiate(mRuntime, "Templates/Demo", &holder->GetTransform());
  // Without a parent the instance becomes a root of its own, next to "Holder".
  const Handle<SceneObject> second = templates.Instantiate(mRuntime, "Templates/Demo");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(DumpRoots(), (std::vector<std::string>{
                             "Holder",
                             "  DemoPanel pos(0,120,0)",
                             "    Title pos(0,40.5,0)",
                             "    Buttons",
                             "      Ok pos(-64,0,0) scale(2,2,1)",
                             "      Cancel pos(64,0,0) rot(0,0,0.5,0.75)",
                             "    Hint inactive",
                             "DemoPanel pos(0,120,0)",
                             "  Title pos(0,40.5,0)",
                             "  Buttons",
                             "    Ok pos(-64,0,0) scale(2,2,1)",
                             "    Cancel pos(64,0,0) rot(0,0,0.5,0.75)",
                             "  Hint inactive",
                         }));

  // A missing template is a plain null, from Find as well as from Instantiate. A path that the
  // resource root refuses throws instead, so the two cases can be told apart.
  EXPECT_EQ(templates.Find("Templates/Missing"), nullptr);
  EXPECT_FALSE(templates.Instantiate(mRuntime, "Templates/Missing"));
  EXPECT_THROW(templates.Find("../Templates/Demo"), CommonLang::PathRefusedException);
  EXPECT_THROW(templates.Find("/Templates/Demo"), CommonLang::PathRefusedException);
}

// A template's errors begin with the file, including the extension that was found, and then name
// the place inside it.
TEST_F(SceneDescriptionTest, TemplateErrorsNameTheFileAndThePlace) {
  MemoryResourceRoot resources;
  resources.Add("Prefabs/NoName.json", R"({"children": [{"name": "A"}]})");
  resources.Add("Prefabs/BadChild.json", R"({"name": "Top", "children": [{"name": "A"}, {"nam": "B"}]})");
  resources.Add("Prefabs/Broken.json", R"({"name": )");
  resources.Add("Prefabs/Unknown.json", R"({"name": "Top", "components": [{"type": "Nope"}]})");
  resources.Add("Prefabs/Refusing.json",
                R"({"name": "Top", "children": [{"name": "A", "components": [
                    {"type": "SceneProbe", "params": {"label": 1}}]}]})");
  resources.Add("Prefabs/Probe.json",
                R"({"name": "Top", "active": false, "components": [{"type": "SceneProbe", "params": {"label": "t"}}]})");
  ObjectTemplates templates(resources);
  struct Case {
    const char* path;
    const char* error;
  };
  // The root of a template is the document itself, so its missing name is reported for "document"
  // and its components start the path without an objects index. The broken text has 9 characters,
  // and the error points at column 10, just past the end.
  const Case cases[] = {
      {"Prefabs/NoName", "Prefabs/NoName.json: document: missing 'name'"},
      {"Prefabs/BadChild", "Prefabs/BadChild.json: children[1]: unknown key 'nam'"},
      {"Prefabs/Broken", "Prefabs/Broken.json: document: not valid JSON (line 1, column 10)"},
      {"Prefabs/Unknown", "Prefabs/Unknown.json: components[0]: unknown component type 'Nope'"},
      {"Prefabs/Refusing", "Prefabs/Refusing.json: children[0].components[0].params: label must be a string"},
  };
  for (const Case& c : cases) {
    try {
      (void)templates.Instantiate(mRuntime, c.path);
      // Reached when the call returns instead of throwing.
      ADD_FAILURE() << c.path;
    } catch (const SceneDescriptionException& e) {
      EXPECT_STREQ(e.what(), c.error);
      EXPECT_EQ(e.File(), std::string(c.path) + ".json");
    }
  }
  // "Refusing" fails after "Top" and "A" were created, so this also proves that a template is
  // undone as a whole.
  EXPECT_TRUE(mRuntime.RootObjects().empty());
  // Drops what the failed attempts noted, since the probe in "Refusing" was already awake when its
  // label was refused.
  Take();
  const Handle<SceneObject> probe = templates.Instantiate(mRuntime, "Prefabs/Probe");
  ASSERT_TRUE(probe);
  EXPECT_EQ(DumpRoots(), (std::vector<std::string>{"Top inactive [SceneProbe t]"}));
  // The template is inactive from the start, so its probe wakes and takes its params but is not
  // enabled.
  EXPECT_EQ(Take(), (SceneTraceLines{"Top.Awake", "Top.ApplyParams(t)"}));
}

}  // namespace
}  // namespace Platform::Engine
