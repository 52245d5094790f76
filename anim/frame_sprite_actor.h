#pragma once

// ActorFrameAnimation: the frame-sprite kind of ActorAnimation, driving one
// FrameAnimation. Run plays a looping "Run" act, a turn plays "IdleTurn"
// once over everything, idle drops the act played over the base act.
// Without a bound component every operation does nothing (queries give
// empty, 0 or false). The speed has no effect on this kind, and the
// render switch is only stored.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "anim/frame_sprite_animation.h"
#include "anim/unit_animation_interface.h"

class ActorFrameAnimation final : public ActorAnimation {
 public:
  static constexpr const char* kRunActName = "Run";
  static constexpr const char* kTurnActName = "IdleTurn";

  void SetFrameAnimation(Platform::Engine::Handle<::FrameAnimation> component) { frameAnimation = component; }
  Platform::Engine::Handle<::FrameAnimation> FrameAnimation() const { return frameAnimation; }

  ActorAnimationResType ResType() const override { return ActorAnimationResType::Frames; }
  std::string CurrentPlayActName() const override;
  Platform::Engine::Handle<Platform::Engine::SceneObject> GameObject() const override;
  void PlayIdle(ActFinished actFinished, ActKeyFrame actKeyFrame) override;
  void PlayRun(ActFinished actFinished, ActKeyFrame actKeyFrame) override;
  void PlayTurn(const std::string& actName, ActFinished actFinished) override;
  void PlaySignalAct(const std::string& actName, bool isLoop, ActFinished actFinished,
                     ActKeyFrame actKeyFrame) override;
  void PlaySignalActOnce(const std::string& actName, ActFinished actFinished, ActKeyFrame actKeyFrame) override;
  void SetTimeScale(float /*timeScale*/) override {}
  void SetOrderIndex(int32_t index) override;
  void SetOrderLayer(const std::string& name) override;
  int32_t SortingOrder() const override;
  Platform::Engine::Handle<Platform::Engine::Renderer> GetRenderer() const override;
  bool RenderEnabled() const override { return renderEnabled; }
  void SetRenderEnabled(bool enabled) override { renderEnabled = enabled; }

  Platform::Engine::Handle<::FrameAnimation> frameAnimation;
  bool renderEnabled = false;
};
