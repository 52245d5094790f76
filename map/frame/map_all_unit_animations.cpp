/*
 * A two-state machine kept in isSetState: a rebuild turns the queued changes and the per-file
 * groups into one flat queue of act groups, and a later cycle drains that queue. AppendAnimation
 * and RemoveAnimation only fill queues, so their changes wait for RebuildPlan. The per-file plans
 * serve only within a rebuild, while the act groups live on in allUpdateActAnimations. passMS
 * carries the gathered time between passes and becomes the interval handed to UpdateOnce. Progress
 * sits in members, so a pass that ends early is continued by the next one.
 */
#include "map/frame/map_all_unit_animations.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/unit_animation.h"
#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "game_utils/class_obj_pool.h"
#include "game_utils/fun.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/skeleton/skeleton_animation.h"

namespace {

// The length of the frame under way in whole milliseconds; 0 without an
// engine.
int32_t UnitAnimGroupsFrameMS() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime == nullptr ? 0 : CommonLang::SaturateCast<int32_t>(runtime->DeltaTime() * 1000.0f);
}

}  // namespace

// --- one act of one cycle ---

std::shared_ptr<UpdateUnitAnimationsByAct> UpdateUnitAnimationsByAct::Get() {
  return ClassObjPool<UpdateUnitAnimationsByAct>::Get();
}

void UpdateUnitAnimationsByAct::Put(std::shared_ptr<UpdateUnitAnimationsByAct> group) {
  if (group != nullptr) group->Release();
}

void UpdateUnitAnimationsByAct::Reset() {
  updateAnimations.clear();
  shareMesh = nullptr;
  shareMaterial = nullptr;
}

// Each entry is popped before it is used, so a call made after a false return resumes with the
// next animation. The shared mesh and material stay in the group between those calls. When the
// 40th own-mesh advance also empties the queue, the result is still false, and the next call
// returns true at once.
bool UpdateUnitAnimationsByAct::UpdateOnce(float intervalTime) {
  int32_t selfMeshUpdates = 0;
  while (!updateAnimations.empty()) {
    const std::shared_ptr<UnitAnimation> animation = updateAnimations.front().lock();
    updateAnimations.pop_front();
    ClientSkelanComp* comp = animation != nullptr ? animation->SkelanComp() : nullptr;
    if (comp == nullptr) continue;
    if (comp->UseSelfMesh) {
      comp->UpdateAnimation(intervalTime);
      // The count is local to the call: 100 own-mesh animations take three calls, advancing 40, 40
      // and 20.
      if (++selfMeshUpdates == kSelfMeshUpdatesPerFrame) return false;
    } else if (shareMesh != nullptr) {
      comp->SetCurrentMesh(shareMesh);
      comp->SetCurrentMaterial(shareMaterial);
    } else if (comp->UpdateAnimation(intervalTime)) {
      // When UpdateAnimation returns false, shareMesh stays null and the next shared-mesh
      // animation gets its turn to supply the mesh.
      shareMesh = comp->GetCurrentMesh();
      shareMaterial = comp->GetMaterial();
    }
  }
  return true;
}

// --- the acts of one file in one cycle ---

std::shared_ptr<SameResUpdateUnitAnimations> SameResUpdateUnitAnimations::Get() {
  return ClassObjPool<SameResUpdateUnitAnimations>::Get();
}

void SameResUpdateUnitAnimations::Put(std::shared_ptr<SameResUpdateUnitAnimations> plan) {
  if (plan != nullptr) plan->Release();
}

UpdateUnitAnimationsByAct& SameResUpdateUnitAnimations::ActGroup(const std::string& act) {
  if (std::shared_ptr<UpdateUnitAnimationsByAct>* known = allActAnimations.Find(act)) return **known;
  std::shared_ptr<UpdateUnitAnimationsByAct> made = UpdateUnitAnimationsByAct::Get();
  // Taken before the pointer is moved into the map; the reference stays good because the group
  // itself does not move.
  UpdateUnitAnimationsByAct& group = *made;
  allActAnimations.Add(act, std::move(made));
  return group;
}

// --- the animations of one file ---

void UnitAnimationGroup::AppendAnimation(const std::shared_ptr<UnitAnimation>& animation) {
  if (animation != nullptr) allAnimations.TryAdd(animation->ID, animation);
}

void UnitAnimationGroup::RemoveAnimation(int32_t id) { allAnimations.Remove(id); }

void UnitAnimationGroup::SetUpdateAnimations(SameResUpdateUnitAnimations& plan) {
  // Expired IDs are gathered first and removed after the loop, so the map is not changed while it
  // is being walked.
  std::vector<int32_t> gone;
  for (auto entry : allAnimations) {
    const std::shared_ptr<UnitAnimation> animation = entry.Value.lock();
    if (animation == nullptr) {
      gone.push_back(entry.Key);
      continue;
    }
    // The act is read once per rebuild: an animation that switches acts afterwards keeps its place
    // in this group until the next plan.
    if (animation->IsValid() && animation->RenderEnabled())
      plan.ActGroup(animation->CurrentPlayActName()).updateAnimations.push_back(animation);
  }
  for (int32_t id : gone) allAnimations.Remove(id);
}

// --- the driver's instance ---

MapAllUnitAnimations::MapAllUnitAnimations(int32_t interval, const CommonLang::Clock& clock)
    : intervalMS(interval), sw(clock) {}

void MapAllUnitAnimations::AppendAnimation(const std::shared_ptr<UnitAnimation>& animation) {
  if (animation != nullptr && animation->IsValid()) appendAnimations.push_back(animation);
}

void MapAllUnitAnimations::RemoveAnimation(const std::shared_ptr<UnitAnimation>& animation) {
  if (animation != nullptr && animation->IsValid()) removeAnimations.push_back(animation);
}

void MapAllUnitAnimations::AppendAnimationToGroup(const std::shared_ptr<UnitAnimation>& animation) {
  if (animation == nullptr) return;
  std::shared_ptr<UnitAnimationGroup> group;
  if (!allRunningAnimations.TryGetValue(animation->ResName, group)) {
    group = std::make_shared<UnitAnimationGroup>(animation->ResName);
    allRunningAnimations.Add(animation->ResName, group);
  }
  group->AppendAnimation(animation);
}

void MapAllUnitAnimations::RemoveAnimationToGroup(const std::shared_ptr<UnitAnimation>& animation) {
  if (animation == nullptr) return;
  if (std::shared_ptr<UnitAnimationGroup>* group = allRunningAnimations.Find(animation->ResName))
    (*group)->RemoveAnimation(animation->ID);
}

// Leaves run before joins, so an animation waiting in both queues is in its group afterwards.
// Validity is tested again here because it may have changed since the animation was queued.
void MapAllUnitAnimations::RebuildPlan() {
  while (!removeAnimations.empty()) {
    const std::shared_ptr<UnitAnimation> leaving = removeAnimations.front().lock();
    removeAnimations.pop_front();
    if (leaving != nullptr && leaving->IsValid()) RemoveAnimationToGroup(leaving);
  }
  while (!appendAnimations.empty()) {
    const std::shared_ptr<UnitAnimation> joining = appendAnimations.front().lock();
    appendAnimations.pop_front();
    if (joining != nullptr && joining->IsValid()) AppendAnimationToGroup(joining);
  }
  allUpdateAnimations.Clear();
  for (auto entry : allRunningAnimations) {
    std::shared_ptr<SameResUpdateUnitAnimations> plan = SameResUpdateUnitAnimations::Get();
    entry.Value->SetUpdateAnimations(*plan);
    allUpdateAnimations.Put(entry.Value->animationName, std::move(plan));
  }
  for (auto entry : allUpdateAnimations) {
    // The act groups must be queued before the plan is returned: returning it clears its act map,
    // and from then on the queue's pointers keep the groups alive.
    for (auto act : entry.Value->allActAnimations) allUpdateActAnimations.push_back(act.Value);
    SameResUpdateUnitAnimations::Put(entry.Value);
  }
  allUpdateAnimations.Clear();
  isSetState = false;
  sw.Restart();
}

Platform::Engine::Routine MapAllUnitAnimations::UpdateAnimations() {
  try {
    sw.Stop();
    deltaMS = static_cast<int32_t>(std::clamp<int64_t>(sw.ElapsedMilliseconds(), 0, INT32_MAX));
    passMS = CommonLang::WrapAdd(passMS, deltaMS);
    if (isSetState) {
      RebuildPlan();
      co_return;
    }
    // With passMS at 0 and reads of 16 ms, successive passes reach 16, 32 and 48; the first two
    // end here and the third runs the cycle.
    if (passMS < kMinCycleMS) {
      sw.Restart();
      co_return;
    }
    updateCount = 0;
    while (!allUpdateActAnimations.empty()) {
      // The local pointer keeps the group alive across the frame waits below. As it is already off
      // the queue, an error in it makes the next pass go on with the group after it.
      const std::shared_ptr<UpdateUnitAnimationsByAct> act = std::move(allUpdateActAnimations.front());
      allUpdateActAnimations.pop_front();
      while (!act->UpdateOnce(static_cast<float>(passMS) / 1000.0f)) {
        // Later advances of the cycle get a longer interval. With passMS at 48, frames of 16 ms
        // and 100 own-mesh animations, the first 40 advance by 0.048 s, the next 40 by 0.064 s and
        // the last 20 by 0.080 s.
        passMS = CommonLang::WrapAdd(passMS, UnitAnimGroupsFrameMS());
        co_await Platform::Engine::NextFrame{};
      }
    }
    // The stopwatch stays stopped: the next pass, a rebuild, reads the same
    // time once more.
    isSetState = true;
    passMS = 0;
    updateCount = 0;
  } catch (...) {
    // Building or writing the log text may itself throw; that is swallowed too, because
    // MapCtrlSteps::Animation awaits the pass without a guard of its own.
    try {
      Fun::LogErr("MapAllUnitAnimations.UpdateAnimations", CommonLang::ErrorTextWithCauses(std::current_exception()));
    } catch (...) {
    }
  }
}
