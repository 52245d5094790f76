#pragma once

// ActorAnimation: the operations map, home and battle views move a unit
// through, whatever draws it (a skeleton or a sequence of sprites). A view
// holds the base and plays idle, run, turn and signal acts alike for every
// kind; each kind says what it makes of the callbacks it is given.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Renderer;
class SceneObject;
}  // namespace Platform::Engine

enum class ActorAnimationResType : int32_t {
  Skelan = 0,
  Frames = 1,
};

class ActorAnimation {
 public:
  // Passed with play requests for key-frame actions; its result is
  // ignored by every kind so far.
  using ActKeyFrame = std::function<bool()>;
  using ActFinished = std::function<void()>;

  ActorAnimation() = default;
  virtual ~ActorAnimation() = default;
  ActorAnimation(const ActorAnimation&) = delete;
  ActorAnimation& operator=(const ActorAnimation&) = delete;

  virtual ActorAnimationResType ResType() const = 0;
  virtual std::string CurrentPlayActName() const = 0;
  // The object drawn; empty when nothing is bound.
  virtual Platform::Engine::Handle<Platform::Engine::SceneObject> GameObject() const = 0;
  virtual void PlayIdle(ActFinished actFinished, ActKeyFrame actKeyFrame) = 0;
  virtual void PlayRun(ActFinished actFinished, ActKeyFrame actKeyFrame) = 0;
  // Does nothing unless a kind has a turn of its own.
  virtual void PlayTurn(const std::string& /*actName*/, ActFinished /*actFinished*/) {}
  virtual void PlaySignalAct(const std::string& actName, bool isLoop, ActFinished actFinished,
                             ActKeyFrame actKeyFrame) = 0;
  virtual void PlaySignalActOnce(const std::string& actName, ActFinished actFinished,
                                 ActKeyFrame actKeyFrame) = 0;
  virtual void SetTimeScale(float timeScale) = 0;
  virtual void SetOrderIndex(int32_t index) = 0;
  virtual void SetOrderLayer(const std::string& name) = 0;
  virtual int32_t SortingOrder() const = 0;
  virtual Platform::Engine::Handle<Platform::Engine::Renderer> GetRenderer() const = 0;
  virtual bool RenderEnabled() const = 0;
  virtual void SetRenderEnabled(bool enabled) = 0;

  // The file name of the animation.
  std::string ResName;
  std::string RunActionName = "Move";
};
