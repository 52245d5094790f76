// The engine's objects and life cycle: the order of every callback across
// scene loads, activation, destroys and quit; handles of destroyed
// objects; the hierarchy; component types by name.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {
namespace {

using TraceLines = std::vector<std::string>;

// Notes "<object>.<callback>" for every callback it gets.
class TraceBehaviour : public Behaviour {
 public:
  // Shared by every tracer, since AddComponent passes no argument that could name a log. While it
  // is null, callbacks go unrecorded.
  inline static TraceLines* sTrace = nullptr;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override {
    Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
  }
  void OnApplicationFocus(bool focused) override {
    Note(focused ? "OnApplicationFocus(true)" : "OnApplicationFocus(false)");
  }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const char* what) {
    if (sTrace != nullptr) sTrace->push_back(GetName() + "." + what);
  }
};

// These add no behaviour; they exist as distinct C++ types for the registry test, one to share a
// short name and one to claim a full name already taken.
class OtherTraceBehaviour : public TraceBehaviour {};
class ClashingTraceBehaviour : public TraceBehaviour {};

// Adds a traced object in its Start, and another in its first Update.
class SpawningBehaviour : public Behaviour {
 protected:
  // Runs inside the start phase, so the new object is expected to start in the same frame.
  void Start() override { Spawn("FromStart"); }
  void Update() override {
    // One spawn per behaviour; without the flag each later frame would add another object and
    // lengthen the expected traces.
    if (!mSpawned) Spawn("FromUpdate");
    mSpawned = true;
  }

 private:
  static void Spawn(const char* name) {
    Runtime::Current()->CreateObject(name)->AddComponent<TraceBehaviour>();
  }
  bool mSpawned = false;
};

class ThrowingBehaviour : public Behaviour {
 protected:
  void Update() override { throw std::runtime_error("update failed"); }
};

// Every test gets its own runtime and an empty trace. The tracer type is registered before the
// test body runs, so Make can add it at once.
class EngineLifecycleTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 32;

  EngineLifecycleTest() {
    TraceBehaviour::sTrace = &mTrace;
    mRuntime.Registry().Register<TraceBehaviour, Behaviour>("Tracer", "Tests.Engine.Tracer");
  }
  // Members are destroyed after this body, so a callback raised while the runtime goes down finds
  // null and writes nothing.
  ~EngineLifecycleTest() override { TraceBehaviour::sTrace = nullptr; }

  // Makes an object that carries a tracer.
  Handle<SceneObject> Make(std::string name, Transform* parent = nullptr) {
    Handle<SceneObject> object = mRuntime.CreateObject(std::move(name), parent);
    object->AddComponent<TraceBehaviour>();
    return object;
  }
  // Empties the trace as it returns it, so each expectation covers just the callbacks since the
  // previous Take.
  TraceLines Take() { return std::exchange(mTrace, {}); }

  // Declared before the runtime and therefore destroyed after it.
  TraceLines mTrace;
  Runtime mRuntime;
};

// Follows one run from scene load to quit. The expected lists are exact, so an extra, missing or
// reordered callback fails.
TEST_F(EngineLifecycleTest, GoldenFrameTrace) {
  Handle<SceneObject> app, level, child;
  // The steps capture the handles by reference because they are filled in when LoadScene runs the
  // steps, in list order.
  const Scene first{"First",
                    {[&](Runtime&) {
                       app = Make("App");
                       app->SetPersistent(true);
                     },
                     [&](Runtime&) {
                       level = Make("Level");
                       child = Make("Child", &level->GetTransform());
                     }}};
  // Awake and OnEnable come during the load, object by object; Start waits for the next Step.
  mRuntime.LoadScene(first);
  EXPECT_EQ(Take(), (TraceLines{"App.Awake", "App.OnEnable", "Level.Awake", "Level.OnEnable",
                                "Child.Awake", "Child.OnEnable"}));

  // Each phase finishes for all objects before the next begins: three Starts, three Updates, three
  // LateUpdates.
  EXPECT_TRUE(mRuntime.Step(kFrame));
  EXPECT_EQ(Take(),
            (TraceLines{"App.Start", "Level.Start", "Child.Start", "App.Update", "Level.Update",
                        "Child.Update", "App.LateUpdate", "Level.LateUpdate", "Child.LateUpdate"}));

  // Takes effect at once and reaches the child, whose own active flag was not touched.
  level->SetActive(false);
  EXPECT_EQ(Take(), (TraceLines{"Level.OnDisable", "Child.OnDisable"}));
  mRuntime.Step(kFrame);
  EXPECT_EQ(Take(), (TraceLines{"App.Update", "App.LateUpdate"}));

  // Switching Level back on enables both tracers again, with no second Awake. Child's is then
  // disabled on its own, which accounts for the Child.OnDisable after its OnEnable.
  level->SetActive(true);
  child->GetComponent<TraceBehaviour>()->SetEnabled(false);
  Make("Late");
  EXPECT_EQ(Take(), (TraceLines{"Level.OnEnable", "Child.OnEnable", "Child.OnDisable", "Late.Awake",
                                "Late.OnEnable"}));

  mRuntime.Destroy(level.Get());  // at the end of the frame; no second Start for Level
  // Level still gets its Update and LateUpdate in this frame. Child was disabled already, so it
  // goes with OnDestroy and no second OnDisable.
  mRuntime.Step(kFrame);
  EXPECT_EQ(Take(), (TraceLines{"Late.Start", "App.Update", "Level.Update", "Late.Update",
                                "App.LateUpdate", "Level.LateUpdate", "Late.LateUpdate",
                                "Level.OnDisable", "Level.OnDestroy", "Child.OnDestroy"}));

  // The old scene's Late is torn down before the new steps run. App is persistent and hears
  // nothing.
  mRuntime.LoadScene(Scene{"Second", {[&](Runtime&) { Make("Fresh"); }}});
  EXPECT_EQ(Take(),
            (TraceLines{"Late.OnDisable", "Late.OnDestroy", "Fresh.Awake", "Fresh.OnEnable"}));
  EXPECT_EQ(mRuntime.SceneName(), "Second");

  // Both calls reach the tracers without a Step, and Fresh is told although it has not started
  // yet.
  mRuntime.Pause(true);
  mRuntime.Focus(false);
  EXPECT_EQ(Take(),
            (TraceLines{"App.OnApplicationPause(true)", "Fresh.OnApplicationPause(true)",
                        "App.OnApplicationFocus(false)", "Fresh.OnApplicationFocus(false)"}));

  mRuntime.AddQuitting([this] { mTrace.push_back("quitting"); });
  // Quit takes effect at the end of the next Step: that frame still runs in full, including
  // Fresh.Start, then tears everything down and returns false. The quitting handler comes after
  // every OnApplicationQuit and before the first OnDisable.
  mRuntime.Quit();
  EXPECT_FALSE(mRuntime.Step(kFrame));
  EXPECT_EQ(Take(), (TraceLines{"Fresh.Start", "App.Update", "Fresh.Update", "App.LateUpdate",
                                "Fresh.LateUpdate", "App.OnApplicationQuit",
                                "Fresh.OnApplicationQuit", "quitting", "App.OnDisable",
                                "Fresh.OnDisable", "App.OnDestroy", "Fresh.OnDestroy"}));
  EXPECT_FALSE(mRuntime.IsPlaying());
  EXPECT_FALSE(mRuntime.Step(kFrame));
  EXPECT_EQ(Take(), TraceLines{});
  // The four Steps up to and including the quitting one; the Step after it does not count.
  EXPECT_EQ(mRuntime.FrameCount(), 4);
}

// FromStart joins the start phase that is still running and is updated in the same frame.
// FromUpdate arrives after that phase, so it wakes at once but gets Start and Update in the second
// frame.
TEST_F(EngineLifecycleTest, BehavioursAddedInTheStartPhaseStartInItOthersInTheNextFrame) {
  mRuntime.Registry().Register<SpawningBehaviour, Behaviour>("Spawner", "Tests.Engine.Spawner");
  mRuntime.CreateObject("Spawner")->AddComponent<SpawningBehaviour>();
  mRuntime.Step(kFrame);
  // The spawner was added first and so updates first, which puts FromUpdate.Awake ahead of
  // FromStart.Update.
  EXPECT_EQ(Take(), (TraceLines{"FromStart.Awake", "FromStart.OnEnable", "FromStart.Start",
                                "FromUpdate.Awake", "FromUpdate.OnEnable", "FromStart.Update",
                                "FromStart.LateUpdate"}));
  mRuntime.Step(kFrame);
  EXPECT_EQ(Take(), (TraceLines{"FromUpdate.Start", "FromStart.Update", "FromUpdate.Update",
                                "FromStart.LateUpdate", "FromUpdate.LateUpdate"}));
}

TEST_F(EngineLifecycleTest, CallbackExceptionIsLoggedAndTheFrameGoesOn) {
  mRuntime.Registry().Register<ThrowingBehaviour, Behaviour>("Thrower", "Tests.Engine.Thrower");
  // Opened before the frame so that it catches what the frame logs.
  const LogCapture log;
  mRuntime.CreateObject("A")->AddComponent<ThrowingBehaviour>();
  Make("B");
  // Drops B's Awake and OnEnable, leaving the frame's own callbacks to compare.
  Take();
  mRuntime.Step(kFrame);
  EXPECT_EQ(Take(), (TraceLines{"B.Start", "B.Update", "B.LateUpdate"}));
  // The source is the registered short name plus the callback, not the object's name "A".
  EXPECT_EQ(log.Entries(),
            (std::vector<LogEntry>{{LogType::Exception, "update failed", "Thrower.Update"}}));
}

TEST_F(EngineLifecycleTest, HandlesReadAbsentOnceDestroyed) {
  Handle<SceneObject> parent = Make("Parent");
  Handle<SceneObject> child = Make("Child", &parent->GetTransform());
  const Handle<TraceBehaviour> behaviour = child->GetComponent<TraceBehaviour>();
  const Handle<Transform> transform = HandleOf(&child->GetTransform());
  const int32_t id = child->GetInstanceID();
  // Ids grow in order of creation: parent, child, then the child's tracer.
  EXPECT_GT(id, parent->GetInstanceID());
  EXPECT_GT(behaviour->GetInstanceID(), id);

  mRuntime.Destroy(parent.Get());
  EXPECT_TRUE(child);  // until the end of the frame
  mRuntime.Step(kFrame);
  // Destroying the parent takes the child, its tracer and its transform along.
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  EXPECT_FALSE(behaviour);
  EXPECT_EQ(transform.Get(), nullptr);
  // The id is still readable from a dead handle, while going through the handle to the object
  // throws.
  EXPECT_EQ(child.InstanceId(), id);
  EXPECT_THROW((void)child->GetName(), CommonLang::NullReferenceException);
  EXPECT_FALSE(mRuntime.FindObject("Child"));
  mRuntime.Step(kFrame);  // the memory is gone now
  EXPECT_FALSE(behaviour);

  Handle<SceneObject> solo = Make("Solo");
  const Handle<TraceBehaviour> part = solo->GetComponent<TraceBehaviour>();
  // Needs no Step, and removes the component while leaving its object alive.
  mRuntime.DestroyImmediate(part.Get());
  EXPECT_FALSE(part);
  EXPECT_TRUE(solo);
  EXPECT_EQ(solo->ComponentCount(), 1);  // its Transform
  EXPECT_EQ(Handle<SceneObject>(), Handle<SceneObject>(nullptr));
}

TEST_F(EngineLifecycleTest, HierarchyKeepsOrderAndMovesChangeActivity) {
  Handle<SceneObject> root = Make("Root");
  Transform& top = root->GetTransform();
  Handle<SceneObject> a = Make("A", &top);
  Make("B", &top);
  Handle<SceneObject> c = Make("C", &top);
  EXPECT_EQ(top.ChildCount(), 3);
  EXPECT_EQ(top.GetChild(1)->GetName(), "B");
  EXPECT_EQ(top.Find("C"), HandleOf(&c->GetTransform()));
  EXPECT_FALSE(top.Find("D"));
  // With three children the valid indices are 0 to 2.
  EXPECT_THROW((void)top.GetChild(3), CommonLang::ArgumentOutOfRangeException);
  // The order becomes C, A, B, so A moves from index 0 to 1.
  c->GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(top.GetChild(0)->GetName(), "C");
  EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1);
  // A is a child of Root, so this would close a loop in the hierarchy.
  EXPECT_THROW(top.SetParent(&a->GetTransform()), CommonLang::ArgumentException);

  Handle<SceneObject> shelf = Make("Shelf");
  shelf->SetActive(false);
  Take();
  // Moving under an inactive parent disables A at once, though its own active flag stays true.
  a->GetTransform().SetParent(&shelf->GetTransform());
  EXPECT_EQ(Take(), TraceLines{"A.OnDisable"});
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(a->ActiveInHierarchy());
  EXPECT_EQ(root->GetComponentsInChildren<TraceBehaviour>().size(), 3u);
  // Passing true counts inactive objects too, here Shelf itself and A.
  EXPECT_EQ(shelf->GetComponentsInChildren<TraceBehaviour>(true).size(), 2u);
  EXPECT_EQ(mRuntime.FindObjectsOfType<TraceBehaviour>().size(), 3u);  // Root, B, C

  a->GetTransform().SetParent(nullptr);
  EXPECT_EQ(Take(), TraceLines{"A.OnEnable"});
  EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 2);  // after Root and Shelf
  EXPECT_EQ(mRuntime.RootObjects().size(), 3u);
}

TEST_F(EngineLifecycleTest, RegistryFindsTypesByShortAndFullName) {
  ComponentRegistry& registry = mRuntime.Registry();
  // Sharing a short name is allowed. The full name must be unique, and so must the C++ type, as
  // the two throwing registrations below show.
  const ComponentType& other =
      registry.Register<OtherTraceBehaviour, TraceBehaviour>("Tracer", "Tests.Other.Tracer");
  const ComponentType* tracer = registry.FindFullName("Tests.Engine.Tracer");
  // Stops the test here on null, because the pointer is dereferenced below.
  ASSERT_NE(tracer, nullptr);
  EXPECT_EQ(registry.Find("Tracer"), tracer);  // the first one with the short name
  EXPECT_EQ(registry.Find("Tests.Other.Tracer"), &other);
  EXPECT_EQ(registry.Of<OtherTraceBehaviour>(), &other);
  EXPECT_EQ(other.ShortName(), "Tracer");
  EXPECT_TRUE(other.IsA(*tracer));
  // Holds across two steps of the base chain, through TraceBehaviour to Behaviour.
  EXPECT_TRUE(other.IsA(*registry.Find("Engine.Behaviour")));
  EXPECT_FALSE(tracer->IsA(other));
  EXPECT_THROW((registry.Register<OtherTraceBehaviour, TraceBehaviour>("Again", "Tests.Again")),
               CommonLang::ArgumentException);
  EXPECT_THROW(
      (registry.Register<ClashingTraceBehaviour, TraceBehaviour>("Clash", "Tests.Other.Tracer")),
      CommonLang::ArgumentException);

  Handle<SceneObject> object = mRuntime.CreateObject("O");
  const Handle<Component> added = object->AddComponent("Tests.Other.Tracer");
  EXPECT_EQ(Take(), (TraceLines{"O.Awake", "O.OnEnable"}));  // before AddComponent returned
  EXPECT_TRUE(HandleCast<OtherTraceBehaviour>(added));
  // An unknown name, the transform and the base types all give an empty handle and no exception.
  for (const char* name : {"Nope", "Transform", "Behaviour", "Component"})
    EXPECT_FALSE(object->AddComponent(name)) << name;
  // A base type's name finds a component of a derived type.
  EXPECT_EQ(object->GetComponent("Behaviour"), added);
  EXPECT_EQ(object->GetComponent("Transform"), HandleOf<Component>(&object->GetTransform()));

  Handle<SceneObject> kid = mRuntime.CreateObject("Kid", &object->GetTransform());
  EXPECT_TRUE(kid->AddComponent("Tracer"));
  kid->SetActive(false);
  // The inactive kid is left out. The one found is the object's own component, whose type derives
  // from the one named.
  EXPECT_EQ(object->GetComponentsInChildren("Tracer").size(), 1u);
  EXPECT_EQ(object->GetComponentsInChildren("Tracer", true).size(), 2u);
  EXPECT_EQ(mRuntime.FindObjectOfType<OtherTraceBehaviour>(),
            HandleCast<OtherTraceBehaviour>(added));
}

}  // namespace
}  // namespace Platform::Engine
