/*
 * Links a component to its scene object and passes a behaviour's enabled switch and routines on to
 * that object's runtime. Access goes through GetSceneObject, which throws once the object is gone,
 * whereas IsActiveAndEnabled answers false in that case.
 */
#include "platform/engine/component.h"

#include <utility>

#include "platform/engine/routine_scheduler.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

SceneObject& Component::GetSceneObject() const {
  // The raw pointer can outlive its object, so the weak owner is checked before it is
  // dereferenced.
  if (mSceneObject == nullptr || mOwner.expired()) ThrowAbsentObject(0);
  return *mSceneObject;
}

Transform& Component::GetTransform() const {
  return GetSceneObject().GetTransform();
}

const std::string& Component::GetName() const {
  return GetSceneObject().GetName();
}

void Behaviour::SetEnabled(bool enabled) {
  if (mEnabled == enabled) return;
  // Stored before the refresh, so whatever runs during it sees the new state.
  mEnabled = enabled;
  GetSceneObject().GetRuntime().RefreshLive(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
  if (!mEnabled || mDestroyed || mDestroying || mSceneObject == nullptr || mOwner.expired())
    return false;
  return !mSceneObject->mDestroying && mSceneObject->ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string name) {
  return GetSceneObject().GetRuntime().mRoutines->Start(*this, std::move(routine), std::move(name));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  GetSceneObject().GetRuntime().mRoutines->Stop(handle);
}

void Behaviour::StopAllRoutines() {
  GetSceneObject().GetRuntime().mRoutines->StopAll(*this);
}

}  // namespace Platform::Engine
