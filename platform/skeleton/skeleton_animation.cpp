/*
 * Builds a skeleton component from a data asset, advances its animation and writes the pose out as
 * a mesh. Initialize creates the skeleton and the animation state, UpdateAnimation moves both
 * forward, and RefreshMesh copies the resulting bone positions. These steps and OnDestroy take the
 * same lock, so an update on another thread cannot overlap them. Once the component is destroyed,
 * updates and refreshes return without effect.
 */
#include "platform/skeleton/skeleton_animation.h"

#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/skeleton/skeleton_async.h"

namespace Platform::Skeleton {

using Engine::Handle;

Handle<SkeletonAnimation> SkeletonAnimation::NewSkeletonAnimationGameObject(Engine::Runtime& runtime,
                                                                             std::shared_ptr<SkeletonDataAsset> data) {
  // Parsing happens here, before any object is made, so missing or bad data leaves no half-built
  // object in the scene.
  if (data == nullptr || data->GetSkeletonData() == nullptr) return {};
  Handle<Engine::SceneObject> object = runtime.CreateObject("New Game Object");
  object->AddComponent<MeshFilter>();
  Handle<Engine::MeshRenderer> renderer = object->AddComponent<Engine::MeshRenderer>();
  if (std::shared_ptr<Engine::Material> material = data->GetMaterial()) renderer->SetSharedMaterial(material);
  Handle<SkeletonAnimation> animation = object->AddComponent<SkeletonAnimation>();
  // Initialize reads the asset from the component, so it has to be set first; the material was
  // fetched above because data is moved from here.
  animation->SetSkeletonDataAsset(std::move(data));
  animation->Initialize(false);
  return animation;
}

void SkeletonAnimation::NewSkeletonAnimationGameObjectAsync(std::shared_ptr<SkeletonDataAsset> data, Created done) {
  SkeletonAsync::Post([data = std::move(data), done = std::move(done)] {
    // Stays empty when no engine runs or creation throws, and done is called with it all the same,
    // so the requester gets an answer either way.
    Handle<SkeletonAnimation> made;
    try {
      if (Engine::Runtime* runtime = Engine::Runtime::Current()) made = NewSkeletonAnimationGameObject(*runtime, data);
    } catch (const std::exception& e) {
      Engine::EngineLog::Error(std::string("skeleton object: ") + e.what());
    }
    if (done) done(made);
  });
}

void SkeletonAnimation::Initialize(bool overwrite) {
  const auto lock = Lock();
  // The lock is recursive, so a caller that already holds it may call Initialize.
  if (mValid.load() && !overwrite) return;
  if (mDataAsset == nullptr) return;
  // May throw on bad data. Nothing has been replaced yet, so an earlier skeleton and state remain
  // usable.
  std::shared_ptr<const SkeletonData> data = mDataAsset->GetSkeletonData();
  if (data == nullptr) return;
  mSkeleton = std::make_unique<Skeleton>(data);
  if (const SkinData* skin = data->DefaultSkin()) mSkeleton->SetSkin(skin);
  auto state = std::make_unique<AnimationState>(data);
  // Handlers are carried over before the old state is dropped; otherwise a rebuild would lose
  // those registered on it.
  if (mState != nullptr) state->CopyHandlersFrom(*mState);
  mState = std::move(state);
  mValid.store(true);
}

void SkeletonAnimation::UpdateAnimation(float dt) {
  const auto lock = Lock();
  if (mState == nullptr || mDestroyed.load()) return;
  // The time scale is atomic and can be set without the lock: dt 0.02 at scale 0.5 advances the
  // state by 0.01.
  mState->Update(dt * mTimeScale.load());
  mState->Apply(*mSkeleton);
  // World values derive from local ones, so this follows the posing; RefreshMesh and bone
  // followers read the result.
  mSkeleton->UpdateWorldTransform();
  // Written under the lock alone: a plain store, read from any thread.
  mUpdates.store(mUpdates.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void SkeletonAnimation::RefreshMesh() {
  const auto lock = Lock();
  if (mSkeleton == nullptr || mDestroyed.load()) return;
  const std::vector<Bone>& bones = mSkeleton->Bones();
  std::vector<float>& vertices = mMesh->vertices;
  // Two floats for each bone, in bone order: bone 3 fills entries 6 and 7.
  vertices.resize(2 * bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    vertices[2 * i] = bones[i].worldX;
    vertices[2 * i + 1] = bones[i].worldY;
  }
  // The mesh object stays the same between refreshes, so the version is what shows that its
  // contents changed.
  ++mMesh->version;
  mRefreshes.store(mRefreshes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  MeshFilter* filter = mFilter.Get();
  if (filter == nullptr) {
    mFilter = GetSceneObject().GetComponent<MeshFilter>();
    filter = mFilter.Get();
  }
  // Handed over once: the filter keeps the same mesh, rewritten in place.
  if (filter != nullptr && filter->GetMesh() != mMesh) filter->SetMesh(mMesh);
}

void SkeletonAnimation::OnDestroy() {
  // Waits for an update under way on another thread.
  const auto lock = Lock();
  // Set under the lock, so an update that starts later sees it and returns. The skeleton itself is
  // not freed here, which is why readers check the flag.
  mDestroyed.store(true);
}

void RegisterSkeletonComponents(Engine::ComponentRegistry& registry) {
  if (registry.Of(typeid(MeshFilter)) == nullptr)
    registry.Register<MeshFilter, Engine::Component>("MeshFilter", "Skeleton.MeshFilter");
  if (registry.Of(typeid(SkeletonAnimation)) == nullptr)
    registry.Register<SkeletonAnimation, Engine::Behaviour>("SkeletonAnimation", "Skeleton.SkeletonAnimation");
}

}  // namespace Platform::Skeleton
