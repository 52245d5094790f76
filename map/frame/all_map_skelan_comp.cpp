/*
 * Lets skeletons that show the same act of the same file animate once and share the resulting mesh
 * and material, and tracks which unit animations are in use. A file group maps act names to act
 * groups; both kinds come from object pools, and resetting a file group puts its act groups back.
 * Unit animations join and leave through two queues that take effect only when ApplyQueues runs.
 */
#include "map/frame/all_map_skelan_comp.h"

#include <algorithm>
#include <utility>

#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/unit_animation.h"
#include "game_utils/app_quit_state.h"
#include "game_utils/class_obj_pool.h"
#include "map/frame/map_render_tasks.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/skeleton/skeleton_animation.h"

// --- one act of one file ---

std::shared_ptr<AllSameActShareRenderSkelans> AllSameActShareRenderSkelans::Get() {
  return ClassObjPool<AllSameActShareRenderSkelans>::Get();
}

void AllSameActShareRenderSkelans::Put(std::shared_ptr<AllSameActShareRenderSkelans> group) {
  // While the app is quitting, the call just drops its reference and skips Release.
  if (group == nullptr || GameUtils::AppQuitState::IsQuitting()) return;
  group->Release();
}

void AllSameActShareRenderSkelans::Reset() {
  allRenderSkelans.clear();
  // A leftover mesh or material would make DoUpdate hand it to the next skeletons instead of
  // animating one.
  mesh = nullptr;
  material = nullptr;
}

void AllSameActShareRenderSkelans::AppendClientSkelanComp(const SkelanHandle& comp) {
  allRenderSkelans.push_back(comp);
}

void AllSameActShareRenderSkelans::DoUpdate(float deltaTime) {
  // Handles are consumed as they are read, so a component must be appended again for each update.
  while (!allRenderSkelans.empty()) {
    ClientSkelanComp* comp = allRenderSkelans.front().Get();
    allRenderSkelans.pop_front();
    if (comp == nullptr) continue;
    // The first live component whose update succeeds becomes the source. With a dead handle, then
    // A, then B: A animates and B receives A's mesh and material; if A's update returns false, B
    // is tried as the source.
    if (mesh == nullptr && material == nullptr) {
      if (comp->UpdateAnimation(deltaTime)) {
        mesh = comp->GetCurrentMesh();
        material = comp->GetMaterial();
      }
      continue;
    }
    comp->SetCurrentMaterial(material);
    comp->SetCurrentMesh(mesh);
  }
}

// --- the acts of one file ---

std::shared_ptr<AllSameFileShareRenderSkelans> AllSameFileShareRenderSkelans::Get() {
  return ClassObjPool<AllSameFileShareRenderSkelans>::Get();
}

void AllSameFileShareRenderSkelans::Put(std::shared_ptr<AllSameFileShareRenderSkelans> group) {
  if (group == nullptr || GameUtils::AppQuitState::IsQuitting()) return;
  group->Release();
}

void AllSameFileShareRenderSkelans::Reset() {
  // The act groups are put back first, because clearing the map drops its references to them.
  for (auto entry : allSameFileShareRenderSkelans) AllSameActShareRenderSkelans::Put(entry.Value);
  allSameFileShareRenderSkelans.Clear();
  TotalSkelanCount = 0;
}

bool AllSameFileShareRenderSkelans::TryGetValue(const std::string& act, ActGroup& group) const {
  return allSameFileShareRenderSkelans.TryGetValue(act, group);
}

void AllSameFileShareRenderSkelans::Add(const std::string& act, ActGroup group) {
  allSameFileShareRenderSkelans.Add(act, std::move(group));
}

// --- the holder ---

AllMapSkelanComp::AllMapSkelanComp() : skelanTask(std::make_shared<MapRenderTask_Skelan>()) {}

void AllMapSkelanComp::AppendUnitAnimation(const std::shared_ptr<UnitAnimation>& animation) {
  if (animation != nullptr) appendAnimations.push_back(animation);
}

void AllMapSkelanComp::RemoveUnitAnimation(const std::shared_ptr<UnitAnimation>& animation) {
  if (animation != nullptr) removeAnimations.push_back(animation);
}

void AllMapSkelanComp::ApplyQueues() {
  if (appendAnimations.empty() && removeAnimations.empty()) return;
  const auto isUsed = [this](const UnitAnimation* animation) {
    return std::any_of(allUsedAnimation.begin(), allUsedAnimation.end(),
                       [animation](const std::weak_ptr<UnitAnimation>& used) { return used.lock().get() == animation; });
  };
  // Removals run before additions, so an animation waiting in both queues ends up in use.
  while (!removeAnimations.empty()) {
    const std::shared_ptr<UnitAnimation> leaving = removeAnimations.front().lock();
    removeAnimations.pop_front();
    if (leaving == nullptr) continue;
    std::erase_if(allUsedAnimation,
                  [&leaving](const std::weak_ptr<UnitAnimation>& used) { return used.lock() == leaving; });
  }
  std::erase_if(allUsedAnimation, [](const std::weak_ptr<UnitAnimation>& used) { return used.expired(); });
  while (!appendAnimations.empty()) {
    const std::shared_ptr<UnitAnimation> joining = appendAnimations.front().lock();
    appendAnimations.pop_front();
    // An animation queued twice is listed once, since the second pass finds it already used.
    if (joining != nullptr && !isUsed(joining.get())) allUsedAnimation.push_back(joining);
  }
}

std::vector<std::shared_ptr<UnitAnimation>> AllMapSkelanComp::UsedAnimations() const {
  std::vector<std::shared_ptr<UnitAnimation>> used;
  used.reserve(allUsedAnimation.size());
  // Entries may have expired since the last ApplyQueues and are skipped; the returned pointers
  // keep the rest alive while the caller holds them.
  for (const std::weak_ptr<UnitAnimation>& entry : allUsedAnimation)
    if (std::shared_ptr<UnitAnimation> animation = entry.lock()) used.push_back(std::move(animation));
  return used;
}
