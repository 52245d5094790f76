#pragma once

// Skeletal map units built in code for the render-thread and animation-group
// tests: a one-bone skeleton playing "Idle", each unit with a material of
// its own so that sharing shows.

#include <memory>
#include <string>
#include <vector>

#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/unit_animation.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace MapRenderTesting {

inline constexpr const char* kRenderSkeletonText =
    R"({"skeleton": {"name": "unit"}, "bones": [{"name": "root"}],)"
    R"( "skins": [{"name": "default", "attachments": ["body"]}],)"
    R"( "animations": [{"name": "Idle", "duration": 8,)"
    R"( "timelines": [{"bone": "root", "type": "rotate", "keys": [[0, 0], [8, 90]]}]}]})";

struct RenderUnit {
  std::shared_ptr<UnitAnimation> animation;
  Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation> skeleton;
  ClientSkelanComp* comp = nullptr;
  std::shared_ptr<Platform::Engine::Material> material;

  // Advances of the skeleton so far (main or render thread).
  int64_t Advances() const { return skeleton->UpdateCount(); }
  // The time "Idle" has been advanced by.
  float PlayedTime() const { return skeleton->GetAnimationState()->GetCurrent(0)->TrackTime(); }
  const std::shared_ptr<Platform::Skeleton::Mesh>& DrawnMesh() const {
    return skeleton->GetSceneObject().GetComponent<Platform::Skeleton::MeshFilter>()->GetMesh();
  }
  std::shared_ptr<Platform::Engine::Material> DrawnMaterial() const {
    return skeleton->GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>()->GetSharedMaterial();
  }
};

// Registers what the units need on `runtime`.
inline void RegisterRenderUnitTypes(Platform::Engine::Runtime& runtime) {
  Platform::Skeleton::RegisterSkeletonComponents(runtime.Registry());
  ClientSkelanComp::RegisterType(runtime.Registry());
}

// A unit of file `resName` playing "Idle" (state Idle), drawing with its
// own mesh or a shared one.
inline RenderUnit MakeRenderUnit(Platform::Engine::Runtime& runtime, const std::string& resName, bool useSelfMesh) {
  static int made = 0;
  RenderUnit unit;
  unit.material = std::make_shared<Platform::Engine::Material>(nullptr, "unit_" + std::to_string(++made));
  auto atlas = std::make_shared<Platform::Skeleton::Atlas>(
      "body", std::vector<std::shared_ptr<Platform::Assets::Texture>>{}, unit.material);
  unit.skeleton = Platform::Skeleton::SkeletonAnimation::NewSkeletonAnimationGameObject(
      runtime, Platform::Skeleton::SkeletonDataAsset::CreateRuntimeInstance(kRenderSkeletonText, {atlas}, false, 1));
  Platform::Engine::SceneObject& object = unit.skeleton->GetSceneObject();
  unit.comp = object.AddComponent<ClientSkelanComp>().Get();
  unit.comp->fileName = resName;
  unit.comp->UseSelfMesh = useSelfMesh;
  unit.comp->SetAnimation(
      std::static_pointer_cast<Platform::Skeleton::SkeletonAnimation>(unit.skeleton->shared_from_this()));
  unit.skeleton->GetAnimationState()->SetAnimation(0, "Idle", true);
  unit.animation = std::make_shared<UnitAnimation>();
  unit.animation->SetSkeletonAnimation(unit.skeleton);
  unit.animation->ResName = resName;
  return unit;
}

}  // namespace MapRenderTesting
