#pragma once

// ParticelsEffectComp: plays the particle systems of a particle effect. A
// pass lasts the duration of the first system; at each pass end the pass
// limit, the time limit and the loop flag decide whether it stops. The
// systems themselves run on by their own settings.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ParticleSystem;
}

class ParticelsEffectRes;

struct ParticelsAnimationParam {
  std::vector<Platform::Engine::Handle<Platform::Engine::ParticleSystem>> particles;
  Platform::Engine::Handle<Platform::Engine::ParticleSystem> main;
  float totalTime = 0;
  float playTime = 0;
  std::vector<bool> fristRenderEnabled;
};

class ParticelsEffectComp final : public IClientEffectComp {
 public:
  bool IsDestroy() const override { return isDestroy; }
  bool IsPlaying() const override { return isPlaying; }
  std::shared_ptr<AClientEffectRes> Res() const override;
  void SetRes(std::shared_ptr<AClientEffectRes> value) override;

  // Throws CommonLang::InvalidOperationException at the first
  // initialisation of an object without particle systems.
  void OnInit() override;
  void SetSortingOrder(const std::string& sortingLayer, int32_t order) override;
  void SetLifePlayCount(int32_t count) override { configLifePlayCount = count; }
  void SetLifeTime(float time) override { configLifeTime = time; }
  bool Play(bool isLoop) override;
  void Stop() override;
  void OnUpdate() override;
  void StopAndClear() override;
  void Destroy() override { isDestroy = true; }
  bool EnableRender(bool enable) override;
  void ResetEffectComp() override;
  EffectCompHandle Copy(Platform::Engine::Transform* parent) override;
  void SetTimeScale(float timeScale) override;

  const std::shared_ptr<ParticelsAnimationParam>& ParticelsParam() const noexcept { return particelsParam; }
  void SetParticelsParam(std::shared_ptr<ParticelsAnimationParam> param) { particelsParam = std::move(param); }
  int32_t LifePlayCount() const noexcept { return lifePlayCount; }

 protected:
  void Update() override { OnUpdate(); }
  void MarkEngineDestroyed() override { isDestroy = true; }

 private:
  void StopSystems();

  bool isDestroy = false;
  bool isPlaying = false;
  bool isLoop = false;
  int32_t configLifePlayCount = 0;
  float configLifeTime = 0;
  int32_t lifePlayCount = 0;
  float lifeTime = 0;
  std::shared_ptr<ParticelsEffectRes> effectRes;
  std::shared_ptr<ParticelsAnimationParam> particelsParam;
  std::vector<Platform::Engine::Handle<Platform::Engine::ParticleSystem>> particles;
  std::optional<std::vector<float>> baseSpeed;
};
