#pragma once

// ClientSkelanComp: the component on every skeletal object the pool makes.
// Map, battle and UI code advance, draw and share meshes through it.
//
// Render-thread hand-off: UpdateSkelanAnimation may run on the map render
// thread. It reads the skeleton through a shared reference taken under
// the component's lock (so a skeleton cleared or destroyed on the main
// thread meanwhile is still there to finish on, and freed after), advances
// it under the skeleton's own lock, and sets NeedRefresh with release
// order. The main thread's late-frame step takes the flag with acquire
// order and refreshes the mesh under the same skeleton lock, so a mesh is
// never rebuilt while the skeleton is advanced. A render queue keeps the
// component itself by shared ownership (shared_from_this).
//
// Threading: UpdateSkelanAnimation, IsDestroy and the atomics on any
// thread; the rest on the main thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "base/lang/str.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
class Material;
class MeshRenderer;
}  // namespace Platform::Engine
namespace Platform::Skeleton {
struct Mesh;
class MeshFilter;
class SkeletonAnimation;
}  // namespace Platform::Skeleton

class ClientSkelanComp final : public Platform::Engine::Behaviour {
 public:
  using SkeletonAnimation = Platform::Skeleton::SkeletonAnimation;

  int32_t InstanceId() const noexcept { return instanceId; }
  bool IsDestroy() const noexcept { return mIsDestroy.load(); }

  // The skeleton; null once cleared.
  std::shared_ptr<SkeletonAnimation> Animation() const;
  void SetAnimation(std::shared_ptr<SkeletonAnimation> animation);
  // Forgets the skeleton.
  void Clear() { SetAnimation(nullptr); }

  // Main thread: advances the skeleton and refreshes its mesh at once;
  // false without skeleton.
  bool UpdateAnimation(float deltaTime);
  // Render thread: 0 without skeleton, 2 for a destroyed skeleton, 0 when
  // not updating invisible ones and not visible; else advances it (no mesh
  // work), sets NeedRefresh and returns 1.
  int32_t UpdateSkelanAnimation(float deltaTime);

  bool RenderEnable();
  void SetRenderEnable(bool enable);
  // SetRenderEnable, only once the renderer has been looked up.
  void EnableRender(bool enable);
  Platform::Engine::MeshRenderer* Renderer();
  std::shared_ptr<Platform::Skeleton::Mesh> GetCurrentMesh();
  void SetCurrentMesh(std::shared_ptr<Platform::Skeleton::Mesh> mesh);
  std::shared_ptr<Platform::Engine::Material> GetMaterial();
  void SetCurrentMaterial(std::shared_ptr<Platform::Engine::Material> material);
  // The object now counts against `fileName`; the kept material is dropped.
  void Change(std::string fileName);
  // The animation on track 0; null without skeleton or entry.
  CommonLang::Str CurrentPlayActName() const;
  // Only when the data has `name`: setup pose, all tracks cleared, `name`
  // on `track` (attachment threshold 0.5, mix duration 0).
  void PlayAnimation(int32_t track, const std::string& name, bool loop);
  bool IsActive() const;

  std::string fileName;
  bool UseSelfMesh = true;
  std::atomic<bool> UpdateAways{false};
  std::atomic<bool> NeedRefresh{false};

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Platform::Skeleton::MeshFilter* MeshFilterOf();

  int32_t instanceId = 0;
  std::atomic<bool> mIsDestroy{false};
  mutable std::mutex mAnimationLock;
  std::shared_ptr<SkeletonAnimation> mAnimation;
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> renderer;
  Platform::Engine::Handle<Platform::Skeleton::MeshFilter> meshFilter;
  std::shared_ptr<Platform::Engine::Material> material;
};
