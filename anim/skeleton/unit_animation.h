#pragma once

// UnitAnimation: the skeletal kind of ActorAnimation. It drives one pooled
// skeleton object: animations named after unit states, one at a time on
// track 0 from the setup pose, queued follow-ups, counted plays, speed,
// and the reset that readies the object for reuse.
//
// Completions: the skeleton may be advanced on the map render thread, so
// the complete handler only takes the finished entry's animation name and
// posts it through Loom. On the main thread the name is compared with
// curAnimationName and the callback set at that moment runs. A posted
// completion of a controller gone meanwhile does nothing (the handler
// holds a weak token, never the controller).
//
// Threading: main thread only (plays hold the skeleton's lock).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/unit_animation_interface.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/renderer.h"

class ClientSkelanComp;
namespace Platform::Engine {
class Transform;
}  // namespace Platform::Engine
namespace Platform::Skeleton {
class SkeletonAnimation;
class SkeletonDataAsset;
}  // namespace Platform::Skeleton

enum class UnitAnimationState : int32_t {
  Idle = 0,
  Run = 1,
  Attack = 2,
  Skill_0 = 3,
  Skill_1 = 4,
  Skill_2 = 5,
  Skill_3 = 6,
  Dizzy = 7,
  Dead = 8,
  Victory = 9,
  Hurt = 10,
  Fall = 11,
  Cheer = 12,
};

// One entry of a skill's action queue.
struct PlayerActionData {
  std::string actionName;
  bool isLoop = false;
};

// A counted play.
class PlayLoopCountAction {
 public:
  using Callback = std::function<void()>;
  PlayLoopCountAction(std::string name, int32_t loopCount, Callback finished)
      : name(std::move(name)), loopCount(loopCount), playFinishedCallback(std::move(finished)) {}

  // Counts one play; true (after running the callback) once the count is
  // reached. A count of 0 or below is reached by the first play.
  bool OnPlayed();

  std::string name;
  int32_t loopCount = 0;
  int32_t playCount = 0;
  Callback playFinishedCallback;
};

class UnitAnimation : public ActorAnimation {
 public:
  using SkeletonComp = Platform::Skeleton::SkeletonAnimation;
  using SkeletonHandle = Platform::Engine::Handle<SkeletonComp>;
  using SkeletonData = std::shared_ptr<Platform::Skeleton::SkeletonDataAsset>;
  using Action = std::function<void()>;

  UnitAnimation();
  ~UnitAnimation() override;

  static std::string GetAnimationName(UnitAnimationState state);

  // --- the ActorAnimation slots ---
  ActorAnimationResType ResType() const override { return ActorAnimationResType::Skelan; }
  // The name of State, not of what is playing.
  std::string CurrentPlayActName() const override { return GetAnimationName(State); }
  Platform::Engine::Handle<Platform::Engine::SceneObject> GameObject() const override;
  void PlayIdle(ActFinished actFinished, ActKeyFrame actKeyFrame) override;
  void PlayRun(ActFinished actFinished, ActKeyFrame actKeyFrame) override;
  void PlaySignalAct(const std::string& actName, bool isLoop, ActFinished actFinished,
                     ActKeyFrame actKeyFrame) override;
  void PlaySignalActOnce(const std::string& actName, ActFinished actFinished, ActKeyFrame actKeyFrame) override;
  void SetTimeScale(float ts) override;
  void SetOrderIndex(int32_t index) override;
  void SetOrderLayer(const std::string& name) override;
  int32_t SortingOrder() const override;
  Platform::Engine::Handle<Platform::Engine::Renderer> GetRenderer() const override;
  bool RenderEnabled() const override;
  void SetRenderEnabled(bool enabled) override;

  // --- binding and plays ---
  void SetSkeletonAnimation(const SkeletonHandle& skeleton);
  void PlayAnimation(int32_t track, const std::string& name, bool loop, Action callback);
  void PlayAnimation(int32_t track, UnitAnimationState state, bool loop, Action callback);
  void AddAnimation(int32_t track, const std::string& name, bool loop, float delay);
  void PlayHurt();
  void PlayDead();
  void PlayFall();
  void PlayCheer();
  void PlayAct(const std::string& name, bool loop, ActFinished actFinished);
  void PlaySignalActUseLoopCount(const std::string& name, int32_t loopCount, ActFinished actFinished);
  void PlayQueueActs(const std::vector<std::string>& names);
  void PlayQueueActs(const std::vector<PlayerActionData>& actions);
  void PlayMoreAni(const std::vector<std::string>& names, int32_t index);

  // --- speed, looks ---
  void ChangeTimeScale(float actionSpeed);
  void ResetTimeScale();
  float TimeScale() const noexcept { return timeScale; }
  std::string SortingLayerName() const;
  void SetSkin(const std::string& name);
  Platform::Engine::Vector3 GetBonePosition(const std::string& boneName) const;
  void ChangeRender(const SkeletonData& data);
  void DOFade(float time, float value, Action callback);
  void SetColor(const Platform::Engine::Color&) {}

  // --- reuse cycle ---
  void Reset();
  void Resume() { IsReset = false; }
  // Resets and hands the object back to the pool.
  void Destroy();
  void ClearSkeletonAnimation();

  // --- queries ---
  bool IsValid() const;
  Platform::Engine::Transform* Transform() const;
  UnitAnimationState UnitState() const noexcept { return State; }
  int32_t GetID() const noexcept { return ID; }
  const SkeletonHandle& SkeletonAnimation() const noexcept { return skeletonAnimation; }
  Platform::Engine::MeshRenderer* Renderer() const { return meshRenderer.Get(); }
  ClientSkelanComp* SkelanComp() const;
  const std::string& CurAnimationName() const noexcept { return curAnimationName; }

  UnitAnimationState State = UnitAnimationState::Idle;
  bool IsDead = false;
  bool IsReset = false;
  int32_t ID = 0;

 private:
  // The posted half of a completion, on the main thread.
  void OnCompleted(const std::string& name);
  void CountedStep();

  SkeletonHandle skeletonAnimation;
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> meshRenderer;
  Platform::Engine::Handle<ClientSkelanComp> skelanComp;
  std::string curAnimationName;
  Action curAnimationCallBack;
  float timeScale = 1;
  std::shared_ptr<PlayLoopCountAction> loopAction;
  // What the skeleton's handlers hold: dies with the controller.
  std::shared_ptr<UnitAnimation*> mToken;
};
