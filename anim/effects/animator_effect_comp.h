#pragma once

// AnimatorEffectComp: plays the animator states of a sprite effect and
// ends a pass when the state's length has gone by (or its normalised time
// reaches 1 when no length is known). Looping effects restart each
// animator at its recorded state; the pass limit applies only while a
// time limit is set too.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/engine_object.h"

namespace Platform::Assets {
class Texture;
}
namespace Platform::Engine {
struct AnimationClip;
class Animator;
class Material;
class SpriteRenderer;
}  // namespace Platform::Engine

class AnimatorEffectRes;

class AnimatorEffectComp final : public IClientEffectComp {
 public:
  // Finds the texture a sprite is drawn from; none by default (sprites are
  // names in the engine stand-in), so nothing is recorded.
  static inline std::function<std::shared_ptr<Platform::Assets::Texture>(const std::string& sprite)>
      SpriteTexture;

  bool IsDestroy() const override { return isDestroy; }
  bool IsPlaying() const override { return isPlaying; }
  void SetIsPlaying(bool playing) noexcept { isPlaying = playing; }
  std::shared_ptr<AClientEffectRes> Res() const override { return res; }
  void SetRes(std::shared_ptr<AClientEffectRes> value) override;

  void OnInit() override;
  void SetSortingOrder(const std::string& sortingLayer, int32_t order) override;
  void SetLifePlayCount(int32_t count) override { configLifePlayCount = count; }
  void SetLifeTime(float time) override { configLifeTime = time; }
  bool Play(bool isLoop) override;
  void Play(const std::string& clipName, bool isLoop);
  void Play(int32_t clipIndex, bool isLoop);
  void PlayClip(const std::shared_ptr<Platform::Engine::AnimationClip>& clip);
  void Stop() override;
  void OnUpdate() override;
  void StopAndClear() override;
  void Destroy() override;
  bool EnableRender(bool enable) override;
  void ResetEffectComp() override;
  EffectCompHandle Copy(Platform::Engine::Transform* parent) override;
  void SetTimeScale(float) override {}
  void SetMaterial(const std::shared_ptr<Platform::Engine::Material>& mat);
  void SetResTexture();

  int32_t LifePlayCount() const noexcept { return lifePlayCount; }
  float LifeTime() const noexcept { return lifeTime; }

 protected:
  void Awake() override { OnInit(); }
  void Update() override { OnUpdate(); }
  void MarkEngineDestroyed() override;

 private:
  bool isDestroy = false;
  bool isPlaying = false;
  bool isLoop = false;
  std::shared_ptr<AClientEffectRes> res;
  std::shared_ptr<AnimatorEffectRes> animatorEffectRes;
  int32_t configLifePlayCount = 0;
  float configLifeTime = 0;
  int32_t lifePlayCount = 0;
  float lifeTime = 0;
  std::vector<Platform::Engine::Handle<Platform::Engine::Animator>> animators;
  std::vector<std::string> playClipName;
  float playClipLength = 0;
  std::vector<int32_t> playNameHash;
  std::vector<Platform::Engine::Handle<Platform::Engine::SpriteRenderer>> renders;
  bool collected = false;
  bool setRenderComplete = false;
};
