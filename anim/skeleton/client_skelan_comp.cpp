/*
 * Drives one skeleton and the mesh drawn from it, with advancing the animation kept apart from
 * rebuilding the mesh. UpdateSkelanAnimation advances and raises NeedRefresh, and LateUpdate
 * consumes the flag and rebuilds; UpdateAnimation does both steps at once. The renderer, mesh
 * filter and material are looked up on first need and then kept.
 */
#include "anim/skeleton/client_skelan_comp.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/skeleton/skeleton_animation.h"

using Platform::Engine::Handle;
using Platform::Skeleton::Mesh;
using Platform::Skeleton::MeshFilter;

std::shared_ptr<ClientSkelanComp::SkeletonAnimation> ClientSkelanComp::Animation() const {
  // The lock covers only the copying of the pointer. Callers then work on their own reference, and
  // need the skeleton's lock to read its state.
  const std::lock_guard lock(mAnimationLock);
  return mAnimation;
}

void ClientSkelanComp::SetAnimation(std::shared_ptr<SkeletonAnimation> animation) {
  const std::lock_guard lock(mAnimationLock);
  mAnimation = std::move(animation);
}

bool ClientSkelanComp::UpdateAnimation(float deltaTime) {
  const std::shared_ptr<SkeletonAnimation> animation = Animation();
  if (animation == nullptr) return false;
  // Runs whatever the visibility and leaves NeedRefresh alone, so a flag raised earlier still
  // leads to a refresh in LateUpdate.
  animation->UpdateAnimation(deltaTime);
  animation->RefreshMesh();
  return true;
}

int32_t ClientSkelanComp::UpdateSkelanAnimation(float deltaTime) {
  const std::shared_ptr<SkeletonAnimation> animation = Animation();
  if (animation == nullptr) return 0;
  // Tested before visibility, so a destroyed skeleton reports 2 even when invisible ones are not
  // updated.
  if (animation->IsSkeletonDestroyed()) return 2;
  if (!UpdateAways.load() && !animation->IsVisible()) return 0;
  animation->UpdateAnimation(deltaTime);
  // Three advances before the next LateUpdate leave one raised flag and so cost one mesh refresh.
  NeedRefresh.store(true, std::memory_order_release);
  return 1;
}

void ClientSkelanComp::LateUpdate() {
  // Read before the exchange: most frames find nothing to do, and a plain
  // read costs no locked step.
  if (!NeedRefresh.load(std::memory_order_relaxed)) return;
  // Cleared before the refresh: an advance that ends meanwhile raises the flag again for the next
  // frame, whereas clearing afterwards could wipe out that request.
  if (!NeedRefresh.exchange(false, std::memory_order_acquire)) return;
  if (RenderEnable())
    if (const std::shared_ptr<SkeletonAnimation> animation = Animation()) animation->RefreshMesh();
}

bool ClientSkelanComp::RenderEnable() {
  const std::shared_ptr<SkeletonAnimation> animation = Animation();
  if (animation == nullptr || animation->IsSkeletonDestroyed() || !animation->IsVisible()) return false;
  // Activity is judged on this component's own object, while the renderer tested next is looked up
  // on the skeleton's object.
  if (!GetSceneObject().ActiveInHierarchy()) return false;
  Platform::Engine::MeshRenderer* meshRenderer = Renderer();
  return meshRenderer != nullptr && meshRenderer->IsEnabled();
}

void ClientSkelanComp::SetRenderEnable(bool enable) {
  if (Animation() == nullptr) return;
  if (Platform::Engine::MeshRenderer* meshRenderer = Renderer()) meshRenderer->SetEnabled(enable);
}

void ClientSkelanComp::EnableRender(bool enable) {
  if (Animation() == nullptr) return;
  if (Platform::Engine::MeshRenderer* meshRenderer = renderer.Get()) meshRenderer->SetEnabled(enable);
}

Platform::Engine::MeshRenderer* ClientSkelanComp::Renderer() {
  // A null handle leads to a new lookup, so a failed one is not remembered. The skeleton is asked
  // for its object only while it is not destroyed.
  if (renderer.Get() == nullptr) {
    const std::shared_ptr<SkeletonAnimation> animation = Animation();
    if (animation != nullptr && !animation->IsDestroyed())
      renderer = animation->GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>();
  }
  return renderer.Get();
}

MeshFilter* ClientSkelanComp::MeshFilterOf() {
  if (meshFilter.Get() == nullptr) {
    const std::shared_ptr<SkeletonAnimation> animation = Animation();
    if (animation != nullptr && !animation->IsDestroyed())
      meshFilter = animation->GetSceneObject().GetComponent<MeshFilter>();
  }
  return meshFilter.Get();
}

std::shared_ptr<Mesh> ClientSkelanComp::GetCurrentMesh() {
  // A filter found earlier still gives its mesh after Clear, whereas SetCurrentMesh does nothing
  // without a skeleton.
  MeshFilter* filter = MeshFilterOf();
  return filter != nullptr ? filter->GetMesh() : nullptr;
}

void ClientSkelanComp::SetCurrentMesh(std::shared_ptr<Mesh> mesh) {
  if (Animation() == nullptr) return;
  if (MeshFilter* filter = MeshFilterOf()) filter->SetMesh(std::move(mesh));
}

std::shared_ptr<Platform::Engine::Material> ClientSkelanComp::GetMaterial() {
  // The first material found is kept. SetCurrentMaterial changes only the renderer, so this goes
  // on returning the kept one until Change drops it.
  if (material == nullptr)
    if (Platform::Engine::MeshRenderer* meshRenderer = Renderer()) material = meshRenderer->GetSharedMaterial();
  return material;
}

void ClientSkelanComp::SetCurrentMaterial(std::shared_ptr<Platform::Engine::Material> newMaterial) {
  if (Animation() == nullptr) return;
  if (Platform::Engine::MeshRenderer* meshRenderer = Renderer()) meshRenderer->SetSharedMaterial(std::move(newMaterial));
}

void ClientSkelanComp::Change(std::string newFileName) {
  fileName = std::move(newFileName);
  material = nullptr;
}

CommonLang::Str ClientSkelanComp::CurrentPlayActName() const {
  const std::shared_ptr<SkeletonAnimation> animation = Animation();
  if (animation == nullptr) return CommonLang::Str::Null();
  // Held until the return, so the render thread cannot advance the state between finding the entry
  // and reading its name.
  const auto lock = animation->Lock();
  Platform::Skeleton::AnimationState* state = animation->GetAnimationState();
  if (state == nullptr) return CommonLang::Str::Null();
  const std::shared_ptr<Platform::Skeleton::TrackEntry> entry = state->GetCurrent(0);
  return entry != nullptr ? CommonLang::Str(entry->AnimationName()) : CommonLang::Str::Null();
}

void ClientSkelanComp::PlayAnimation(int32_t track, const std::string& name, bool loop) {
  const std::shared_ptr<SkeletonAnimation> animation = Animation();
  if (animation == nullptr) return;
  const auto lock = animation->Lock();
  Platform::Skeleton::AnimationState* state = animation->GetAnimationState();
  // An unknown name leaves before anything is reset, so the current animation plays on.
  if (state == nullptr || state->Data()->FindAnimation(name) == nullptr) return;
  // Clearing tracks does not undo the pose they left, so the setup pose is restored too; otherwise
  // bones that the new animation does not key would stay where the old one put them.
  animation->GetSkeleton()->SetToSetupPose();
  state->ClearTracks();
  const std::shared_ptr<Platform::Skeleton::TrackEntry> entry = state->SetAnimation(track, name, loop);
  if (entry == nullptr) return;
  entry->SetAttachmentThreshold(0.5f);
  // With no mix time the new animation takes over at once, without a cross-fade.
  entry->SetMixDuration(0);
}

bool ClientSkelanComp::IsActive() const {
  // Both destroyed tests come first, so the scene object is not asked for once the component is
  // gone.
  return !IsDestroy() && !IsDestroyed() && GetSceneObject().ActiveInHierarchy();
}

// Stored as a plain number, so InstanceId() does not have to reach the scene object.
void ClientSkelanComp::Awake() { instanceId = GetSceneObject().GetInstanceID(); }

void ClientSkelanComp::OnDestroy() { mIsDestroy.store(true); }

void ClientSkelanComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // A type already in the registry is skipped, so calling this again changes nothing.
  if (registry.Of(typeid(ClientSkelanComp)) == nullptr)
    registry.Register<ClientSkelanComp, Platform::Engine::Behaviour>("ClientSkelanComp", "ClientSkelanComp");
}
