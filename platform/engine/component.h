#pragma once

// Component: a part of one scene object, made only by the object's
// AddComponent or by Runtime::Instantiate (Transform, made with the object,
// aside). Behaviour: a component with an enabled switch, the life-cycle
// callbacks and routines.
//
// Life cycle of a behaviour (the engine calls these; see runtime.h for when
// in a frame):
// - Awake: inside AddComponent, before it returns (also on an inactive
//   object); for a copy made by Runtime::Instantiate, once the whole copy
//   is built, inside Instantiate;
// - OnEnable / OnDisable: whenever "enabled and its object active in the
//   hierarchy" becomes true / false, the first time right after Awake;
// - Start: once, before its first Update, in the start phase of the first
//   frame in which it is enabled on an active object;
// - Update, LateUpdate: every frame while enabled on an active object,
//   from the frame of its Start on;
// - OnDestroy: when it or its object is destroyed, after OnDisable (not
//   for one destroyed before its Awake);
// - OnApplicationPause, OnApplicationFocus, OnApplicationQuit: to every
//   behaviour not destroyed, when the host reports it (Runtime::Pause,
//   Runtime::Focus, Runtime::Quit).
// An exception that leaves a callback is written to the engine log as an
// exception entry and goes no further.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {

class ComponentType;
class Runtime;
class SceneObject;
class Transform;

class Component : public EngineObject {
 public:
  // Returns the object this component is part of.
  // REQUIRES: the object still exists; throws CommonLang::NullReferenceException
  // once the engine has freed it (a component kept past its object's end).
  SceneObject& GetSceneObject() const;
  Transform& GetTransform() const;
  // The object's name.
  const std::string& GetName() const override;
  // The registered type this component was made as.
  const ComponentType& GetComponentType() const noexcept { return *mType; }

 protected:
  Component() = default;

  // Copies this component's settings into `copy`, a new component of the
  // same type made for a copy of this component's object
  // (Runtime::Instantiate). Runs before the copy's Awake, while the copy is
  // being built: copy values only; touch no other object. Copies nothing
  // by default. An exception is logged and the copy goes on.
  virtual void CloneInto(Component& /*copy*/) const {}

 private:
  friend class Behaviour;
  friend class Runtime;
  friend class RoutineScheduler;
  friend class SceneObject;
  SceneObject* mSceneObject = nullptr;
  std::weak_ptr<SceneObject> mOwner;  // tells whether mSceneObject is still there
  const ComponentType* mType = nullptr;
};

class Behaviour : public Component {
 public:
  bool IsEnabled() const noexcept { return mEnabled; }
  // Switches the behaviour on or off; runs OnEnable/OnDisable as needed.
  void SetEnabled(bool enabled);
  // Returns true iff enabled, not being destroyed, on an object active in
  // the hierarchy.
  bool IsActiveAndEnabled() const;

  // Starts `routine` under `name` and runs its first step. Refused (logged
  // as an error; the routine is dropped unrun) when this behaviour is
  // destroyed or its object is not active in the hierarchy. Returns the
  // handle, empty when refused or when the routine ended in its first step.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  // Stops the routine of `handle` (any behaviour's); nothing for an empty
  // or ended one.
  void StopRoutine(const RoutineHandle& handle);
  // Stops every routine started on this behaviour.
  void StopAllRoutines();

 protected:
  Behaviour() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults mark the behaviour so the engine stops calling them: an
  // override never calls these.
  virtual void Update() { mNoUpdate = true; }
  virtual void LateUpdate() { mNoLateUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Runtime;
  friend class RoutineScheduler;
  bool mEnabled = true;
  bool mAwoken = false;      // Awake has been called; no other callback before it
  bool mEnableSent = false;  // OnEnable ran with no OnDisable after it
  bool mStarted = false;
  bool mStartQueued = false;
  bool mNoUpdate = false;      // Update is the default one
  bool mNoLateUpdate = false;  // LateUpdate is the default one
  int32_t mRoutineCount = 0;  // routines running on this behaviour
};

}  // namespace Platform::Engine
