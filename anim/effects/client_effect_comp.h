#pragma once

// IClientEffectComp: the handle of a played client effect, the base of the
// animator, particle and line effect components. Callers hold it by a weak
// engine handle (EffectCompHandle), so a component gone with its object
// reads as absent.
//
// Use of the resource: the resource adds one use per component it makes;
// the use is given back exactly once, by the pool's destroy queue or, for
// a component the engine destroys some other way (with its parent), when
// it is destroyed.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class SceneObject;
}

class AClientEffectRes;
class IClientEffectComp;
class ClientEffectResPool;

enum class AnimationTypeEnum : int32_t { Animator = 0, Particels = 1, Line = 2 };

using EffectCompHandle = Platform::Engine::Handle<IClientEffectComp>;

namespace GameEffectPlay {
using EffectPlayFinishedHandler = std::function<void(const EffectCompHandle& comp)>;
}

class IClientEffectComp : public Platform::Engine::Behaviour {
 public:
  const std::string& FileName() const noexcept { return mFileName; }
  void SetFileName(std::string fileName) { mFileName = std::move(fileName); }
  virtual bool IsDestroy() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual std::shared_ptr<AClientEffectRes> Res() const = 0;
  virtual void SetRes(std::shared_ptr<AClientEffectRes> res) = 0;
  // The kind of its resource; Animator without one.
  AnimationTypeEnum EffectType() const;
  // Its engine object; empty once the component is gone.
  Platform::Engine::Handle<Platform::Engine::SceneObject> Object() const;
  const GameEffectPlay::EffectPlayFinishedHandler& PlayFinished() const noexcept { return mPlayFinished; }
  void SetPlayFinished(GameEffectPlay::EffectPlayFinishedHandler handler) { mPlayFinished = std::move(handler); }

  virtual void OnInit() = 0;
  virtual void SetSortingOrder(const std::string& sortingLayer, int32_t order) = 0;
  virtual void SetLifePlayCount(int32_t count) = 0;
  virtual void SetLifeTime(float time) = 0;
  virtual bool Play(bool isLoop) = 0;
  virtual void Stop() = 0;
  virtual void OnUpdate() = 0;
  virtual void StopAndClear() = 0;
  virtual void Destroy() = 0;
  virtual bool EnableRender(bool enable) = 0;
  virtual void ResetEffectComp() = 0;
  virtual EffectCompHandle Copy(Platform::Engine::Transform* parent) = 0;
  virtual void SetTimeScale(float timeScale) = 0;

  // True iff this component's use of its resource was given back; the
  // first call returns false and marks it.
  bool TakeUseRelease() noexcept {
    const bool was = mUseReleased;
    mUseReleased = true;
    return was;
  }
  // Whether a ready-component pool holds it now (so it is never parked
  // twice).
  bool IsParked() const noexcept { return mParked; }
  void SetParked(bool parked) noexcept { mParked = parked; }

  EffectCompHandle Self() { return Platform::Engine::HandleOf<IClientEffectComp>(this); }

 protected:
  // Calls the finished handler, when set, with this component.
  void CallPlayFinished();
  // Hands this component to its resource's pool's destroy queue.
  void QueueDestroy();
  // The engine destroys the component: gives its use back unless the
  // destroy queue did.
  void OnDestroy() override;
  // Marks the component destroyed (the kinds' own flags).
  virtual void MarkEngineDestroyed() = 0;
  bool Alive() const noexcept { return !IsDestroyed(); }

 private:
  std::string mFileName;
  GameEffectPlay::EffectPlayFinishedHandler mPlayFinished;
  bool mUseReleased = false;
  bool mParked = false;
};
