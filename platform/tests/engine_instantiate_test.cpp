// Copies of scene objects: the shape, names, placement and flags of the
// copied subtree, components made by type with their settings carried
// over, the life cycle of the copy, and refused models and parents.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {
namespace {

using CopyTraceLines = std::vector<std::string>;

// Notes "<object>.<callback>" for each life-cycle callback, and carries a
// setting that copies take over through CloneInto.
class CopyTracer : public Behaviour {
 public:
  // Points at the running fixture's trace. It is static because the runtime makes the components
  // itself, so no trace can be handed to them; while it is null, callbacks go unrecorded.
  inline static CopyTraceLines* sTrace = nullptr;
  int mSpeed = 0;
  // Stays -1 until Awake runs, which tells "not yet awake" from "awake with speed 0".
  int mSpeedSeenInAwake = -1;

 protected:
  // Runs on the model's component with the copy as argument, so the noted name is the model's. The
  // cast relies on the copy having the same type as this component. mSpeedSeenInAwake is left out
  // on purpose: the copy must fill it in its own Awake.
  void CloneInto(Component& copy) const override {
    static_cast<CopyTracer&>(copy).mSpeed = mSpeed;
    Note("CloneInto");
  }
  // Keeps the speed as it was at this moment, so a test can tell whether CloneInto ran earlier.
  void Awake() override {
    mSpeedSeenInAwake = mSpeed;
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) const {
    if (sTrace != nullptr) sTrace->push_back(GetName() + "." + what);
  }
};

// A plain component with the default hook: its copy keeps its own defaults.
class CopyMarker : public Component {
 public:
  // Set to 7 on a model to show that a copy falls back to 0.
  int mMark = 0;
};

// In its Awake, switches on the behaviour of its object's first child,
// which must not hear anything before its own Awake.
class CopyChildWaker : public Behaviour {
 protected:
  // A model gets this component before its child, so its own Awake finds no children and the check
  // skips it. In a copy the children are already in place when Awake runs, and the first one must
  // carry a CopyTracer, as the result is used unchecked.
  void Awake() override {
    Transform& self = GetTransform();
    if (self.ChildCount() > 0)
      self.GetChild(0)->GetSceneObject().GetComponent<CopyTracer>()->SetEnabled(true);
  }
};

// Ties a runtime, the registered test components and the trace together. mTrace is declared before
// mRuntime and so is destroyed after it.
class EngineInstantiateTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 32;

  EngineInstantiateTest() {
    CopyTracer::sTrace = &mTrace;
    ComponentRegistry& registry = mRuntime.Registry();
    registry.Register<CopyTracer, Behaviour>("CopyTracer", "Tests.Copy.Tracer");
    registry.Register<CopyMarker, Component>("CopyMarker", "Tests.Copy.Marker");
    registry.Register<CopyChildWaker, Behaviour>("CopyChildWaker", "Tests.Copy.ChildWaker");
  }
  // Runs before the members are destroyed, so callbacks fired while mRuntime is torn down are not
  // recorded.
  ~EngineInstantiateTest() override { CopyTracer::sTrace = nullptr; }

  // The speed is set after AddComponent, when Awake has already run, so an original sees 0 in its
  // Awake. A value above 0 seen there can only have come through CloneInto.
  Handle<SceneObject> Traced(std::string name, Transform* parent, int speed) {
    Handle<SceneObject> object = mRuntime.CreateObject(std::move(name), parent);
    object->AddComponent<CopyTracer>()->mSpeed = speed;
    return object;
  }
  // "name(child,child(...))" of the subtree, in sibling order.
  static std::string Shape(const Transform& t) {
    // A leaf is just its name. Children are added by recursion, so Model with B, A and C, where A
    // holds A1, reads "Model(B,A(A1),C)".
    std::string text = t.GetSceneObject().GetName();
    if (t.ChildCount() == 0) return text;
    text += "(";
    for (int32_t i = 0; i < t.ChildCount(); ++i) text += (i > 0 ? "," : "") + Shape(*t.GetChild(i));
    return text + ")";
  }
  // The registered short names of the object's components, in order.
  static std::vector<std::string> ComponentNames(const SceneObject& object) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < object.ComponentCount(); ++i)
      names.push_back(object.GetComponentAt(i)->GetComponentType().ShortName());
    return names;
  }
  // Returns the lines so far and leaves the trace empty, so each check sees what happened since
  // the last Take.
  CopyTraceLines Take() { return std::exchange(mTrace, {}); }

  CopyTraceLines mTrace;
  Runtime mRuntime;
};

TEST_F(EngineInstantiateTest, CopiesShapeNamesFlagsPlacementAndComponents) {
  Handle<SceneObject> holder = mRuntime.CreateObject("Holder");
  Handle<SceneObject> model = Traced("Model", nullptr, 1);
  Transform& top = model->GetTransform();
  Handle<SceneObject> a = Traced("A", &top, 2);
  Traced("A1", &a->GetTransform(), 3);
  Handle<SceneObject> b = Traced("B", &top, 4);
  Traced("C", &top, 5)->SetActive(false);
  // Moves B ahead of A, so sibling order differs from creation order and a copy made in creation
  // order would be noticed.
  b->GetTransform().SetSiblingIndex(0);
  model->SetPersistent(true);
  a->GetComponent<CopyTracer>()->SetEnabled(false);
  a->AddComponent<CopyMarker>()->mMark = 7;
  a->GetTransform().SetLocalPosition({1, 2, 3});
  // Not of unit length (about 0.9). The copy is compared with these same numbers, so the rotation
  // has to be carried over without normalising.
  a->GetTransform().SetLocalRotation({0, 0.5f, 0, 0.75f});
  a->GetTransform().SetLocalScale({2, 2, 0.5f});
  ASSERT_EQ(a->ComponentCount(), 3);  // Transform, CopyTracer, CopyMarker

  const Handle<SceneObject> copy = mRuntime.Instantiate(*model, &holder->GetTransform());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, model);
  EXPECT_EQ(copy->GetTransform().GetParent(), HandleOf(&holder->GetTransform()));
  EXPECT_EQ(Shape(copy->GetTransform()), "Model(B,A(A1),C)");
  EXPECT_EQ(Shape(top), "Model(B,A(A1),C)");  // the model is untouched
  // The persistent flag was set on the model but is not taken over, unlike the active and enabled
  // flags checked below.
  EXPECT_FALSE(copy->IsPersistent());

  // Index 1 is A, because B was moved to the front.
  const Transform& copiedA = *copy->GetTransform().GetChild(1);
  const SceneObject& objectA = copiedA.GetSceneObject();
  EXPECT_NE(objectA.GetInstanceID(), a->GetInstanceID());
  EXPECT_EQ(ComponentNames(objectA),
            (std::vector<std::string>{"Transform", "CopyTracer", "CopyMarker"}));
  EXPECT_EQ(copiedA.GetLocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(copiedA.GetLocalRotation(), (Quaternion{0, 0.5f, 0, 0.75f}));
  EXPECT_EQ(copiedA.GetLocalScale(), (Vector3{2, 2, 0.5f}));
  EXPECT_EQ(objectA.GetComponent<CopyMarker>()->mMark, 0);  // the default hook copies nothing
  EXPECT_FALSE(objectA.GetComponent<CopyTracer>()->IsEnabled());
  EXPECT_EQ(objectA.GetComponent<CopyTracer>()->mSpeed, 2);

  const Transform& copiedC = *copy->GetTransform().GetChild(2);
  EXPECT_FALSE(copiedC.GetSceneObject().ActiveSelf());
  EXPECT_TRUE(copy->GetTransform().GetChild(0)->GetSceneObject().ActiveSelf());
  // Untouched placement reads as the defaults.
  EXPECT_EQ(copiedC.GetLocalPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(copiedC.GetLocalRotation(), (Quaternion{0, 0, 0, 1}));
  EXPECT_EQ(copiedC.GetLocalScale(), (Vector3{1, 1, 1}));

  std::vector<int> speeds;
  // True includes inactive objects, so C is found too. The order is depth first, parent before
  // children: Model 1, B 4, A 2, A1 3, C 5. Neither the disabled A nor the inactive C reads -1, so
  // both were awakened.
  for (const Handle<CopyTracer>& t : copy->GetComponentsInChildren<CopyTracer>(true))
    speeds.push_back(t->mSpeedSeenInAwake);
  EXPECT_EQ(speeds, (std::vector<int>{1, 4, 2, 3, 5}));  // settings were in before each Awake
}

TEST_F(EngineInstantiateTest, CopyLifeCycleFollowsTheFrameOrder) {
  Handle<SceneObject> model = Traced("Model", nullptr, 1);
  Traced("Kid", &model->GetTransform(), 2);
  Traced("Off", &model->GetTransform(), 3)->SetActive(false);
  // Lets the model's own Start and first Update pass, and Take drops them, so the next trace holds
  // the copy's callbacks alone.
  mRuntime.Step(kFrame);
  Take();

  // Between frames: every hook, then Awake/OnEnable depth first; Start next frame.
  const Handle<SceneObject> copy = mRuntime.Instantiate(*model);
  // The hooks for the whole subtree come before the first Awake, so an Awake may look at any part
  // of the copy with its settings in place. Off is awakened but, being inactive, gets no OnEnable.
  EXPECT_EQ(Take(),
            (CopyTraceLines{"Model.CloneInto", "Kid.CloneInto", "Off.CloneInto", "Model.Awake",
                            "Model.OnEnable", "Kid.Awake", "Kid.OnEnable", "Off.Awake"}));
  // Model and copy share their names, so the model is silenced to keep its updates out of the
  // trace.
  model->SetActive(false);
  Take();
  mRuntime.Step(kFrame);
  EXPECT_EQ(Take(), (CopyTraceLines{"Model.Start", "Kid.Start", "Model.Update", "Kid.Update"}));

  // Destroy waits for the end of the frame: both behaviours update once more, then the enabled
  // ones hear OnDisable, and OnDestroy follows for the three. Off was not enabled, so it has no
  // OnDisable.
  mRuntime.Destroy(copy.Get());
  mRuntime.Step(kFrame);
  EXPECT_EQ(Take(),
            (CopyTraceLines{"Model.Update", "Kid.Update", "Model.OnDisable", "Kid.OnDisable",
                            "Model.OnDestroy", "Kid.OnDestroy", "Off.OnDestroy"}));
  // The handle turns false once its object is gone.
  EXPECT_FALSE(copy);
}

// Copies made inside a frame start where behaviours added at that point would.
class CopySpawner : public Behaviour {
 public:
  // Borrowed from the test, which sets it before the first step and clears it at the end, so it
  // does not outlast the model.
  inline static SceneObject* sModel = nullptr;

 protected:
  void Start() override { Spawn(); }
  // The flag allows one copy from Update. With the one from Start that makes two per spawner, and
  // later frames add none.
  void Update() override {
    if (!mSpawned) Spawn();
    mSpawned = true;
  }

 private:
  static void Spawn() { Runtime::Current()->Instantiate(*sModel); }
  bool mSpawned = false;
};

TEST_F(EngineInstantiateTest, CopiesMadeInTheStartPhaseStartInItOthersInTheNextFrame) {
  mRuntime.Registry().Register<CopySpawner, Behaviour>("CopySpawner", "Tests.Copy.Spawner");
  Handle<SceneObject> model = Traced("M", nullptr, 1);
  mRuntime.CreateObject("Spawner")->AddComponent<CopySpawner>();
  CopySpawner::sModel = model.Get();
  Take();
  mRuntime.Step(kFrame);
  // The spawner's Start copies M: that copy starts in this phase. The copy
  // made in the spawner's Update waits for the next frame.
  EXPECT_EQ(Take(),
            (CopyTraceLines{"M.Start", "M.CloneInto", "M.Awake", "M.OnEnable", "M.Start",
                            "M.Update", "M.CloneInto", "M.Awake", "M.OnEnable", "M.Update"}));
  mRuntime.Step(kFrame);
  // The single Start belongs to the copy made in the last Update. The three updates are the model
  // and its two copies.
  EXPECT_EQ(Take(), (CopyTraceLines{"M.Start", "M.Update", "M.Update", "M.Update"}));
  CopySpawner::sModel = nullptr;
}

TEST_F(EngineInstantiateTest, NothingReachesACopiedBehaviourBeforeItsAwake) {
  Handle<SceneObject> model = mRuntime.CreateObject("Top");
  model->AddComponent<CopyChildWaker>();
  Handle<SceneObject> kid = Traced("Kid", &model->GetTransform(), 1);
  // The kid is switched off in the model, so the copy begins disabled and only the top's Awake can
  // have enabled it.
  kid->GetComponent<CopyTracer>()->SetEnabled(false);
  Take();
  const Handle<SceneObject> copy = mRuntime.Instantiate(*model);
  // The top's Awake enabled the kid's copy before the kid's Awake ran.
  EXPECT_EQ(Take(), (CopyTraceLines{"Kid.CloneInto", "Kid.Awake", "Kid.OnEnable"}));
  EXPECT_TRUE(
      copy->GetTransform().GetChild(0)->GetSceneObject().GetComponent<CopyTracer>()->IsEnabled());
}

TEST_F(EngineInstantiateTest, CopyUnderAnObjectInsideTheModelIsNotCopiedIntoItself) {
  Handle<SceneObject> model = Traced("Model", nullptr, 1);
  Handle<SceneObject> kid = Traced("Kid", &model->GetTransform(), 2);
  const Handle<SceneObject> copy = mRuntime.Instantiate(*model, &kid->GetTransform());
  // The new subtree shows Kid without children. Had the copy walked the model after being attached
  // beneath Kid, it would have met itself there.
  EXPECT_EQ(Shape(model->GetTransform()), "Model(Kid(Model(Kid)))");
  EXPECT_EQ(copy->GetTransform().GetParent(), HandleOf(&kid->GetTransform()));
}

TEST_F(EngineInstantiateTest, RefusesDestroyedModelOrParent) {
  Handle<SceneObject> model = Traced("Model", nullptr, 1);
  Handle<SceneObject> gone = mRuntime.CreateObject("Gone");
  // Taken while the handle is still good; after the destruction these references are the way to
  // hand the dead object and its transform to Instantiate.
  SceneObject& goneObject = *gone;
  Transform& goneTransform = gone->GetTransform();
  mRuntime.DestroyImmediate(gone.Get());  // memory held until the end of the frame
  const size_t roots = mRuntime.RootObjects().size();
  Take();
  EXPECT_THROW(mRuntime.Instantiate(goneObject), CommonLang::ArgumentException);
  EXPECT_THROW(mRuntime.Instantiate(*model, &goneTransform), CommonLang::ArgumentException);
  // A refused call leaves nothing behind: the number of roots is unchanged, and the empty trace
  // below shows that no hook or callback ran on the tracer.
  EXPECT_EQ(mRuntime.RootObjects().size(), roots);
  EXPECT_EQ(Take(), CopyTraceLines{});
}

class ThrowingCloner : public Behaviour {
 protected:
  // Stands for a component whose hook fails, so the test can see what the rest of the copy does.
  void CloneInto(Component&) const override { throw CommonLang::InvalidOperationException("no"); }
};

TEST_F(EngineInstantiateTest, HookExceptionIsLoggedAndTheCopyGoesOn) {
  mRuntime.Registry().Register<ThrowingCloner, Behaviour>("ThrowingCloner", "Tests.Copy.Thrower");
  Handle<SceneObject> model = Traced("Model", nullptr, 1);
  model->AddComponent<ThrowingCloner>();
  // Created before Instantiate, so that it is listening when the hook throws.
  const LogCapture log;
  const Handle<SceneObject> copy = mRuntime.Instantiate(*model);
  // Transform, CopyTracer and ThrowingCloner: the component whose hook threw is kept in the copy.
  // The exception becomes one log entry that names the component and the hook, and does not reach
  // the caller.
  EXPECT_EQ(copy->ComponentCount(), 3);
  EXPECT_EQ(log.Entries(),
            (std::vector<LogEntry>{{LogType::Exception, "InvalidOperationException: no",
                                    "ThrowingCloner.CloneInto"}}));
}

TEST_F(EngineInstantiateTest, SetParentKeepsLocalPlacement) {
  Handle<SceneObject> a = mRuntime.CreateObject("A");
  Handle<SceneObject> b = mRuntime.CreateObject("B");
  Transform& t = b->GetTransform();
  t.SetLocalPosition({4, 5, 6});
  t.SetLocalRotation({1, 0, 0, 0});
  t.SetLocalScale({3, 3, 3});
  // Attached and then detached again; neither move may rewrite the local position, rotation or
  // scale.
  t.SetParent(&a->GetTransform());
  t.SetParent(nullptr);
  EXPECT_EQ(t.GetLocalPosition(), (Vector3{4, 5, 6}));
  EXPECT_EQ(t.GetLocalRotation(), (Quaternion{1, 0, 0, 0}));
  EXPECT_EQ(t.GetLocalScale(), (Vector3{3, 3, 3}));
}

}  // namespace
}  // namespace Platform::Engine
